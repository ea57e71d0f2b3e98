#include "brute_force.h"

#include "exact_number.h"
#include "network_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <span>

namespace ohmpair::testing_support {
namespace {

// Pieces of each value a network uses, checked against the set's counts.
bool Fits(const ValueSet& set, std::span<const std::size_t> used) {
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

// The value as numerator / denominator in micro-ohms, from the shape's tree: a series join
// adds its members, a parallel join their conductances.
Fraction ValueOf(const ShapePart& part, const Network& n) {
    if (part.What == ShapePart::Join::Resistor)
        return {BigUnsigned(static_cast<std::uint64_t>(n.Resistors[static_cast<std::size_t>(part.Place)])),
                BigUnsigned(1)};
    Fraction total = ValueOf(part.Parts[0], n);
    for (std::size_t m = 1; m < part.Parts.size(); ++m) {
        const Fraction member = ValueOf(part.Parts[m], n);
        if (part.What == ShapePart::Join::Series)
            total = {total.Numerator * member.Denominator + member.Numerator * total.Denominator,
                     total.Denominator * member.Denominator};
        else
            total = {total.Numerator * member.Numerator,
                     total.Numerator * member.Denominator + member.Numerator * total.Denominator};
    }
    return total;
}

// The shape as a postfix program over the resistors' doubles, so that millions of networks
// are worked out without walking the tree each time: a resistor pushes its value, a join
// replaces its members' values with theirs.
struct Step {
    ShapePart::Join What;
    int Place;   // a resistor's
    int Members; // a join's
};

void Compile(const ShapePart& part, std::vector<Step>& program) {
    for (const ShapePart& member : part.Parts)
        Compile(member, program);
    program.push_back({part.What, part.Place, static_cast<int>(part.Parts.size())});
}

double Evaluate(const std::vector<Step>& program, const std::array<double, 4>& r) {
    std::array<double, 8> stack{};
    std::size_t top = 0;
    for (const Step& step : program) {
        if (step.What == ShapePart::Join::Resistor) {
            stack[top++] = r[static_cast<std::size_t>(step.Place)];
            continue;
        }
        const std::size_t first = top - static_cast<std::size_t>(step.Members);
        double value = 0;
        if (step.What == ShapePart::Join::Series) {
            for (std::size_t m = first; m < top; ++m)
                value += stack[m];
        } else {
            for (std::size_t m = first; m < top; ++m)
                value += 1 / stack[m];
            value = 1 / value;
        }
        top = first;
        stack[top++] = value;
    }
    return stack[0];
}

bool SameBuild(const ShapePart& a, const ShapePart& b) {
    if (a.What != b.What || a.Parts.size() != b.Parts.size())
        return false;
    for (std::size_t m = 0; m < a.Parts.size(); ++m)
        if (!SameBuild(a.Parts[m], b.Parts[m]))
            return false;
    return true;
}

void PlacesOf(const ShapePart& part, std::vector<std::size_t>& places) {
    if (part.What == ShapePart::Join::Resistor)
        places.push_back(static_cast<std::size_t>(part.Place));
    for (const ShapePart& member : part.Parts)
        PlacesOf(member, places);
}

// Members of one join built alike stand in ascending order: single resistors by value,
// compound members by their resistors compared in order, as places in the network.
struct Ordered {
    std::vector<std::size_t> Earlier;
    std::vector<std::size_t> Later;
};

void Orders(const ShapePart& part, std::vector<Ordered>& orders) {
    for (std::size_t m = 0; m < part.Parts.size(); ++m) {
        Orders(part.Parts[m], orders);
        for (std::size_t earlier = 0; earlier < m; ++earlier) {
            if (!SameBuild(part.Parts[earlier], part.Parts[m]))
                continue;
            Ordered order;
            PlacesOf(part.Parts[earlier], order.Earlier);
            PlacesOf(part.Parts[m], order.Later);
            orders.push_back(order);
        }
    }
}

bool Wanted(const NetworkShape& shape, const NetworkRequest& request) {
    if (shape.Parts > request.MaxParts)
        return false;
    if (shape.Parts == 1 || request.Topologies == TopologyFilter::Any)
        return true;
    const ShapePart::Join join =
        request.Topologies == TopologyFilter::Series ? ShapePart::Join::Series : ShapePart::Join::Parallel;
    for (const ShapePart& member : shape.Tree.Parts)
        if (member.What != ShapePart::Join::Resistor)
            return false;
    return shape.Tree.What == join;
}

// Calls visit(network, value) for every network the request allows whose value may lie
// within reach: the value grows with every resistor, so the places stop growing once
// beyond(value) holds of the lowest value they can still give, and skip ahead while
// below(value) holds of the highest.
template <class Visit, class Beyond, class Below>
void ForEachNetwork(const NetworkRequest& request, const ValueSet& set, Visit visit, Beyond beyond,
                    Below below) {
    const std::size_t n = set.Values.size();
    for (const NetworkShape& shape : AllShapes()) {
        if (!Wanted(shape, request))
            continue;
        std::vector<Step> program;
        Compile(shape.Tree, program);
        std::vector<Ordered> orders;
        Orders(shape.Tree, orders);
        const auto parts = static_cast<std::size_t>(shape.Parts);
        std::array<std::size_t, 4> index{};
        Network network{shape.Kind, {}};
        std::array<double, 4> r{};
        // The lowest index each place may take once the places before it are set.
        const auto firstOf = [&](std::size_t place) {
            std::size_t first = 0;
            for (const Ordered& order : orders)
                if (order.Later[0] == place)
                    first = std::max(first, index[order.Earlier[0]]);
            return first;
        };
        // The value with the places after place at their lowest or their highest: every network
        // that begins with the places set so far lies between the two.
        const auto bound = [&](std::size_t place, bool highest) {
            const std::array<std::size_t, 4> saved = index;
            for (std::size_t later = place + 1; later < parts; ++later) {
                index[later] = highest ? n - 1 : firstOf(later);
                r[later] = static_cast<double>(set.Values[index[later]]);
            }
            const double value = Evaluate(program, r);
            index = saved;
            return value;
        };
        const auto fill = [&](auto& self, std::size_t place) -> void {
            for (std::size_t i = firstOf(place); i < n; ++i) {
                index[place] = i;
                network.Resistors[place] = set.Values[i];
                r[place] = static_cast<double>(set.Values[i]);
                if (place + 1 < parts) {
                    // The value grows with every resistor: once the lowest is beyond the
                    // target, so is everything with a larger value here.
                    if (beyond(bound(place, false)))
                        break;
                    if (!below(bound(place, true)))
                        self(self, place + 1);
                    continue;
                }
                const double value = Evaluate(program, r);
                if (beyond(value))
                    break;
                const auto inOrder = [&index](const Ordered& order) {
                    for (std::size_t p = 0; p < order.Earlier.size(); ++p)
                        if (index[order.Earlier[p]] != index[order.Later[p]])
                            return index[order.Earlier[p]] < index[order.Later[p]];
                    return true;
                };
                if (!std::all_of(orders.begin(), orders.end(), inOrder) ||
                    !Fits(set, {index.begin(), index.begin() + parts}))
                    continue;
                visit(network, value);
            }
        };
        fill(fill, 0);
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
    const auto beyond = [&cut, approxTarget](double value) { return value - approxTarget > cut; };
    const auto below = [&cut, approxTarget](double value) { return approxTarget - value > cut; };
    ForEachNetwork(
        request, set,
        [&](const Network& network, double value) {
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
        },
        beyond, below);
    std::erase_if(kept, [cut](const auto& entry) { return entry.first > cut; });

    struct Ranked {
        Network Net;
        BigUnsigned Gap; // |N q - p D|
        BigUnsigned Denominator;
    };
    std::vector<Ranked> ranked;
    for (const auto& [distance, network] : kept) {
        const Fraction value = ValueOf(ShapeOf(network.Kind).Tree, network);
        const BigUnsigned left = value.Numerator * target.Denominator;
        const BigUnsigned right = target.Numerator * value.Denominator;
        ranked.push_back({network, left >= right ? left - right : right - left, value.Denominator});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
        const BigUnsigned lhs = x.Gap * y.Denominator;
        const BigUnsigned rhs = y.Gap * x.Denominator;
        if (lhs != rhs)
            return lhs < rhs;
        if (PartCount(x.Net.Kind) != PartCount(y.Net.Kind))
            return PartCount(x.Net.Kind) < PartCount(y.Net.Kind);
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
