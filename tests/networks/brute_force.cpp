#include "brute_force.h"

#include "exact_number.h"

#include <algorithm>
#include <cmath>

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

double Approx(const Network& n) {
    const double a = static_cast<double>(n.Resistors[0]);
    const double b = static_cast<double>(n.Resistors[1]);
    const double c = static_cast<double>(n.Resistors[2]);
    switch (n.Kind) {
    case Topology::Single:
        return a;
    case Topology::Series:
        return a + b;
    case Topology::Parallel:
        return a * b / (a + b);
    case Topology::Series3:
        return a + b + c;
    case Topology::Parallel3:
        return 1 / (1 / a + 1 / b + 1 / c);
    case Topology::SeriesParallel:
        return a + b * c / (b + c);
    case Topology::ParallelSeries:
        return a * (b + c) / (a + b + c);
    }
    return 0;
}

int Parts(Topology kind) {
    if (kind == Topology::Single)
        return 1;
    return kind == Topology::Series || kind == Topology::Parallel ? 2 : 3;
}

} // namespace

std::vector<Network> AllNetworks(const NetworkRequest& request, const ValueSet& set) {
    const bool any = request.Topologies == TopologyFilter::Any;
    const bool series = any || request.Topologies == TopologyFilter::Series;
    const bool parallel = any || request.Topologies == TopologyFilter::Parallel;
    const std::size_t n = set.Values.size();
    const auto v = [&set](std::size_t i) { return set.Values[i]; };
    std::vector<Network> all;
    for (std::size_t i = 0; i < n; ++i)
        all.push_back({Topology::Single, {v(i), 0, 0}});
    if (request.MaxParts >= 2) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i; j < n; ++j) {
                if (!Fits(set, {i, j}))
                    continue;
                if (series)
                    all.push_back({Topology::Series, {v(i), v(j), 0}});
                if (parallel)
                    all.push_back({Topology::Parallel, {v(i), v(j), 0}});
            }
        }
    }
    if (request.MaxParts >= 3) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i; j < n; ++j) {
                for (std::size_t k = j; k < n; ++k) {
                    if (!Fits(set, {i, j, k}))
                        continue;
                    if (series)
                        all.push_back({Topology::Series3, {v(i), v(j), v(k)}});
                    if (parallel)
                        all.push_back({Topology::Parallel3, {v(i), v(j), v(k)}});
                }
            }
        }
        if (any) {
            for (std::size_t i = 0; i < n; ++i) {
                for (std::size_t j = 0; j < n; ++j) {
                    for (std::size_t k = j; k < n; ++k) {
                        if (!Fits(set, {i, j, k}))
                            continue;
                        all.push_back({Topology::SeriesParallel, {v(i), v(j), v(k)}});
                        all.push_back({Topology::ParallelSeries, {v(i), v(j), v(k)}});
                    }
                }
            }
        }
    }
    return all;
}

std::vector<Network> BruteForceBest(const NetworkRequest& request, const ValueSet& set,
                                    const std::vector<Network>& all) {
    (void)set;
    // The target in micro-ohms as an exact fraction p / q.
    Fraction target;
    target.Numerator = BigUnsigned::FromDecimal(request.Target.Digits);
    const int exponent = request.Target.Exponent + 6;
    if (exponent >= 0)
        target.Numerator = target.Numerator * BigUnsigned::PowerOfTen(static_cast<unsigned>(exponent));
    else
        target.Denominator = BigUnsigned::PowerOfTen(static_cast<unsigned>(-exponent));
    const double approxTarget = NearestDouble(target);

    // A generous double pre-selection (a billionth of the scale beyond the Top-th
    // distance), then the exact ranking of what is left.
    std::vector<std::pair<double, const Network*>> near;
    near.reserve(all.size());
    for (const Network& network : all)
        near.emplace_back(std::abs(Approx(network) - approxTarget), &network);
    const std::size_t top = std::min(request.Top, near.size());
    if (top == 0)
        return {};
    std::nth_element(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(top - 1), near.end());
    const double cut = near[top - 1].first + 1e-9 * (near[top - 1].first + approxTarget);
    std::vector<const Network*> chosen;
    for (const auto& [distance, network] : near)
        if (distance <= cut)
            chosen.push_back(network);

    struct Ranked {
        const Network* Net;
        BigUnsigned Gap; // |N q - p D|
        BigUnsigned Denominator;
    };
    std::vector<Ranked> ranked;
    for (const Network* network : chosen) {
        const Fraction value = ValueOf(*network);
        const BigUnsigned left = value.Numerator * target.Denominator;
        const BigUnsigned right = target.Numerator * value.Denominator;
        ranked.push_back({network, left >= right ? left - right : right - left, value.Denominator});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
        const BigUnsigned lhs = x.Gap * y.Denominator;
        const BigUnsigned rhs = y.Gap * x.Denominator;
        if (lhs != rhs)
            return lhs < rhs;
        if (Parts(x.Net->Kind) != Parts(y.Net->Kind))
            return Parts(x.Net->Kind) < Parts(y.Net->Kind);
        if (x.Net->Kind != y.Net->Kind)
            return x.Net->Kind < y.Net->Kind;
        return x.Net->Resistors < y.Net->Resistors;
    });
    std::vector<Network> best;
    for (std::size_t r = 0; r < ranked.size() && best.size() < request.Top; ++r)
        best.push_back(*ranked[r].Net);
    return best;
}

} // namespace ohmpair::testing_support
