#include "brute_force.h"

#include "exact_number.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace ohmpair::testing_support {
namespace {

// Pieces of each value a network uses, checked against the set's counts.
bool Fits(const ValueSet& set, std::initializer_list<std::size_t> used) {
    for (const std::size_t index : used) {
        const int count = set.Counts[index];
        if (count == Unlimited)
            continue;
        const auto uses = std::count(used.begin(), used.end(), index);
        if (uses > count)
            return false;
    }
    return true;
}

// The value as numerator / denominator in micro-ohms, written out per topology.
Fraction ValueOf(const Network& n) {
    const BigUnsigned a(static_cast<std::uint64_t>(n.Resistors[0]));
    const BigUnsigned b(static_cast<std::uint64_t>(n.Resistors[1]));
    const BigUnsigned c(static_cast<std::uint64_t>(n.Resistors[2]));
    switch (n.Kind) {
    case Topology::Single:
        return {a, BigUnsigned(1)};
    case Topology::Series:
        return {a + b, BigUnsigned(1)};
    case Topology::Parallel:
        return {a * b, a + b};
    case Topology::Series3:
        return {a + b + c, BigUnsigned(1)};
    case Topology::Parallel3: // 1 / (1/a + 1/b + 1/c)
        return {a * b * c, b * c + a * c + a * b};
    case Topology::SeriesParallel: // a + bc / (b + c)
        return {a * b + a * c + b * c, b + c};
    case Topology::ParallelSeries: // a (b + c) / (a + b + c)
        return {a * b + a * c, a + b + c};
    }
    return {};
}

int Parts(Topology kind) {
    if (kind == Topology::Single)
        return 1;
    return kind == Topology::Series || kind == Topology::Parallel ? 2 : 3;
}

// Calls visit(network, value) for every network the request allows, value in double.
template <class Visit> void ForEachNetwork(const NetworkRequest& request, const ValueSet& set, Visit visit) {
    const bool any = request.Topologies == TopologyFilter::Any;
    const bool series = any || request.Topologies == TopologyFilter::Series;
    const bool parallel = any || request.Topologies == TopologyFilter::Parallel;
    const std::size_t n = set.Values.size();
    const auto v = [&set](std::size_t i) { return set.Values[i]; };
    const auto d = [&set](std::size_t i) { return static_cast<double>(set.Values[i]); };
    for (std::size_t i = 0; i < n; ++i)
        visit(Network{Topology::Single, {v(i), 0, 0}}, d(i));
    if (request.MaxParts >= 2) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i; j < n; ++j) {
                if (!Fits(set, {i, j}))
                    continue;
                if (series)
                    visit(Network{Topology::Series, {v(i), v(j), 0}}, d(i) + d(j));
                if (parallel)
                    visit(Network{Topology::Parallel, {v(i), v(j), 0}}, d(i) * d(j) / (d(i) + d(j)));
            }
        }
    }
    if (request.MaxParts < 3)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i; j < n; ++j) {
            for (std::size_t k = j; k < n; ++k) {
                if (!Fits(set, {i, j, k}))
                    continue;
                if (series)
                    visit(Network{Topology::Series3, {v(i), v(j), v(k)}}, d(i) + d(j) + d(k));
                if (parallel)
                    visit(Network{Topology::Parallel3, {v(i), v(j), v(k)}},
                          1 / (1 / d(i) + 1 / d(j) + 1 / d(k)));
            }
        }
    }
    if (!any)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            for (std::size_t k = j; k < n; ++k) {
                if (!Fits(set, {i, j, k}))
                    continue;
                visit(Network{Topology::SeriesParallel, {v(i), v(j), v(k)}},
                      d(i) + d(j) * d(k) / (d(j) + d(k)));
                const double sum = d(j) + d(k);
                visit(Network{Topology::ParallelSeries, {v(i), v(j), v(k)}}, d(i) * sum / (d(i) + sum));
            }
        }
    }
}

} // namespace

std::vector<Network> BruteForceBest(const NetworkRequest& request, const ValueSet& set) {
    // The target in micro-ohms as an exact fraction p / q.
    Fraction target;
    target.Numerator = BigUnsigned::FromDecimal(request.Target.Digits);
    const int exponent = request.Target.Exponent + 6;
    if (exponent >= 0)
        target.Numerator = target.Numerator * BigUnsigned::PowerOfTen(static_cast<unsigned>(exponent));
    else
        target.Denominator = BigUnsigned::PowerOfTen(static_cast<unsigned>(-exponent));
    const double approxTarget = NearestDouble(target);
    if (request.Top == 0)
        return {};

    // A generous double pre-selection: every network within a billionth of the scale of
    // the Top-th smallest double distance seen so far is kept for the exact ranking.
    std::priority_queue<double> smallest; // the Top smallest distances
    std::vector<std::pair<double, Network>> kept;
    double cut = std::numeric_limits<double>::infinity();
    const auto margin = [approxTarget](double distance) {
        return distance + 1e-9 * (distance + approxTarget);
    };
    ForEachNetwork(request, set, [&](const Network& network, double value) {
        const double distance = std::abs(value - approxTarget);
        if (distance > cut)
            return;
        kept.emplace_back(distance, network);
        smallest.push(distance);
        if (smallest.size() > request.Top)
            smallest.pop();
        if (smallest.size() == request.Top)
            cut = margin(smallest.top());
        if (kept.size() > 2 * request.Top + 4096)
            std::erase_if(kept, [cut](const auto& entry) { return entry.first > cut; });
    });
    std::erase_if(kept, [cut](const auto& entry) { return entry.first > cut; });

    struct Ranked {
        Network Net;
        BigUnsigned Gap; // |N q - p D|
        BigUnsigned Denominator;
    };
    std::vector<Ranked> ranked;
    for (const auto& [distance, network] : kept) {
        const Fraction value = ValueOf(network);
        const BigUnsigned left = value.Numerator * target.Denominator;
        const BigUnsigned right = target.Numerator * value.Denominator;
        ranked.push_back({network, left >= right ? left - right : right - left, value.Denominator});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
        const BigUnsigned lhs = x.Gap * y.Denominator;
        const BigUnsigned rhs = y.Gap * x.Denominator;
        if (lhs != rhs)
            return lhs < rhs;
        if (Parts(x.Net.Kind) != Parts(y.Net.Kind))
            return Parts(x.Net.Kind) < Parts(y.Net.Kind);
        if (x.Net.Kind != y.Net.Kind)
            return x.Net.Kind < y.Net.Kind;
        return x.Net.Resistors < y.Net.Resistors;
    });
    std::vector<Network> best;
    for (std::size_t r = 0; r < ranked.size() && best.size() < request.Top; ++r)
        best.push_back(ranked[r].Net);
    return best;
}

} // namespace ohmpair::testing_support
