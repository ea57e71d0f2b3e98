/*
 * Ranks every ordered pair of top and bottom legs by how close bottom / (top + bottom) comes to a
 * requested ratio. AllLegs lists the candidate legs, and BruteForceDividers takes such a list with
 * the value set it came from, because the stock check looks leg values up in that set. Each leg is
 * worked out once as a double and once as an exact fraction. The doubles find a cutoff distance
 * and narrow the pairs, then big-integer cross products settle order and ties without rounding.
 */
#include "divider_brute_force.h"

#include "exact_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <queue>

namespace ohmpair::testing_support {
namespace {

BigUnsigned Big(MicroOhms value) { return BigUnsigned(static_cast<std::uint64_t>(value)); }

// A leg's value as numerator / denominator in micro-ohms, written out per kind.
Fraction LegValue(const Network& leg) {
    const BigUnsigned a = Big(leg.Resistors[0]);
    const BigUnsigned b = Big(leg.Resistors[1]);
    switch (leg.Kind) {
    case Topology::Series:
        return {a + b, BigUnsigned(1)};
    case Topology::Parallel:
        // The fraction stays unreduced: 100 and 300 in parallel give 30000 / 400, which is 75.
        // Comparisons therefore have to cross-multiply and not compare numerators.
        return {a * b, a + b};
    default:
        return {a, BigUnsigned(1)};
    }
}

double LegApprox(const Network& leg) {
    const double a = static_cast<double>(leg.Resistors[0]);
    const double b = static_cast<double>(leg.Resistors[1]);
    switch (leg.Kind) {
    case Topology::Series:
        return a + b;
    case Topology::Parallel:
        return a * b / (a + b);
    default:
        return a;
    }
}

// Holds for legs of at most two resistors, the only ones AllLegs builds.
int Parts(const Network& leg) { return leg.Kind == Topology::Single ? 1 : 2; }

// Moves the decimal point by extraExponent, 6 turning ohms into micro-ohms. Digits 47 with
// exponent 2 and a shift of 6 become 47 * 10^8 over 1; digits 15 with exponent -1 and no shift
// become 15 / 10.
Fraction Decimal(const ExactDecimal& value, int extraExponent) {
    Fraction fraction{BigUnsigned::FromDecimal(value.Digits), BigUnsigned(1)};
    const int exponent = value.Exponent + extraExponent;
    if (exponent >= 0)
        fraction.Numerator = fraction.Numerator * BigUnsigned::PowerOfTen(static_cast<unsigned>(exponent));
    else
        fraction.Denominator = BigUnsigned::PowerOfTen(static_cast<unsigned>(-exponent));
    return fraction;
}

bool Less(const Fraction& a, const Fraction& b) {
    return a.Numerator * b.Denominator < b.Numerator * a.Denominator;
}

// The pieces of every value both legs use, against the counts.
bool Fits(const ValueSet& set, const Network& top, const Network& bottom) {
    if (std::all_of(set.Counts.begin(), set.Counts.end(), [](int count) { return count == Unlimited; }))
        return true;
    // Uses are summed over both legs: 100 + 100 above a single 100 needs three pieces, so a count
    // of 2 rejects the pair.
    std::map<MicroOhms, int> used;
    for (const Network* leg : {&top, &bottom})
        for (int p = 0; p < Parts(*leg); ++p)
            ++used[leg->Resistors[static_cast<std::size_t>(p)]];
    for (const auto& [value, uses] : used) {
        // The binary search needs set.Values ascending and holding every leg value; the position
        // found then indexes Counts.
        const auto place = std::lower_bound(set.Values.begin(), set.Values.end(), value);
        const int count = set.Counts[static_cast<std::size_t>(place - set.Values.begin())];
        if (count != Unlimited && uses > count)
            return false;
    }
    return true;
}

struct Ranked {
    Divider Pick;
    BigUnsigned Gap; // |u q - p s|, the distance times q s
    BigUnsigned Sum; // s = u + w: the ratio is u / s
    Fraction Total;
};

} // namespace

// Starting j at i takes each unordered pair once, equal values included: three values give 3
// single legs and 6 pairs in two kinds, 15 legs in all.
std::vector<Network> AllLegs(const ValueSet& set, int partsPerLeg) {
    std::vector<Network> legs;
    const std::size_t n = set.Values.size();
    for (std::size_t i = 0; i < n; ++i)
        legs.push_back({Topology::Single, {set.Values[i], 0, 0}});
    if (partsPerLeg >= 2) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i; j < n; ++j) {
                legs.push_back({Topology::Series, {set.Values[i], set.Values[j], 0}});
                legs.push_back({Topology::Parallel, {set.Values[i], set.Values[j], 0}});
            }
        }
    }
    return legs;
}

std::vector<Divider> BruteForceDividers(const DividerRequest& request, const ValueSet& set,
                                        const std::vector<Network>& legs) {
    const Fraction& r = request.Ratio;
    const double approxRatio = NearestDouble(r);

    // The total range in micro-ohms, exactly.
    std::optional<Fraction> lowest;
    if (request.TotalMin.Digits != "0")
        lowest = Decimal(request.TotalMin, 6);
    // The current limit is a second lower bound on the total, Vin / MaxCurrent, and the larger
    // bound wins. Vin must be set whenever MaxCurrent is. Only Vin is scaled by 10^6, so 5 V at
    // 0.001 A gives 5 * 10^9 micro-ohms.
    if (request.MaxCurrent) {
        Fraction quotient = Decimal(*request.Vin, 6);
        const Fraction current = Decimal(*request.MaxCurrent, 0);
        quotient = {quotient.Numerator * current.Denominator, quotient.Denominator * current.Numerator};
        if (!lowest || Less(*lowest, quotient))
            lowest = quotient;
    }
    std::optional<Fraction> highest;
    if (request.TotalMax)
        highest = Decimal(*request.TotalMax, 6);
    // A missing limit becomes 0 or infinity, so the double comparisons need no special case.
    const double approxLowest = lowest ? NearestDouble(*lowest) : 0;
    const double approxHighest = highest ? NearestDouble(*highest) : INFINITY;

    std::vector<double> approx;
    std::vector<Fraction> exact;
    for (const Network& leg : legs) {
        approx.push_back(LegApprox(leg));
        exact.push_back(LegValue(leg));
    }
    // Doubles decide totals clearly outside or inside the limits; only those within a billionth of
    // a limit, 10 micro-ohms at 10 kilohms, need the exact sum. Both limits are inclusive.
    const auto inRange = [&](std::size_t t, std::size_t b) {
        const double total = approx[t] + approx[b];
        if (total < approxLowest * (1 - 1e-9) || total > approxHighest * (1 + 1e-9))
            return false;
        if (total > approxLowest * (1 + 1e-9) && total < approxHighest * (1 - 1e-9))
            return true;
        const Fraction sum{exact[t].Numerator * exact[b].Denominator +
                               exact[b].Numerator * exact[t].Denominator,
                           exact[t].Denominator * exact[b].Denominator};
        return !(lowest && Less(sum, *lowest)) && !(highest && Less(*highest, sum));
    };

    // Two plain passes in double: the Top-th smallest distance, then everything within a
    // billionth of it, which the exact ranking then orders.
    std::priority_queue<double> smallest;
    for (std::size_t b = 0; b < legs.size(); ++b) {
        for (std::size_t t = 0; t < legs.size(); ++t) {
            const double distance = std::abs(approx[b] / (approx[t] + approx[b]) - approxRatio);
            if (smallest.size() == request.Top && distance > smallest.top())
                continue;
            // A pair that cannot be returned must not enter the heap, or it would tighten the
            // cutoff and push out valid pairs.
            if (!inRange(t, b) || !Fits(set, legs[t], legs[b]))
                continue;
            smallest.push(distance);
            if (smallest.size() > request.Top)
                smallest.pop();
        }
    }
    if (smallest.empty() || request.Top == 0)
        return {};
    // The slack scales with the ratio, so an exact hit at distance 0 still leaves room for double
    // rounding. With fewer than Top valid pairs, the heap's top is their largest distance and all
    // of them pass.
    const double cut = smallest.top() + 1e-9 * approxRatio;
    std::vector<Ranked> ranked;
    for (std::size_t b = 0; b < legs.size(); ++b) {
        for (std::size_t t = 0; t < legs.size(); ++t) {
            const double distance = std::abs(approx[b] / (approx[t] + approx[b]) - approxRatio);
            if (distance > cut || !inRange(t, b) || !Fits(set, legs[t], legs[b]))
                continue;
            // The legs' common denominator cancels out of the ratio. Top 300 / 1 over bottom 30000
            // / 400 gives u = 30000 and s = 150000, a ratio of 0.2.
            const BigUnsigned u = exact[b].Numerator * exact[t].Denominator;
            const BigUnsigned s = exact[t].Numerator * exact[b].Denominator + u;
            const BigUnsigned left = u * r.Denominator;
            const BigUnsigned right = r.Numerator * s;
            ranked.push_back({{legs[t], legs[b]},
                              left >= right ? left - right : right - left,
                              s,
                              {s, exact[t].Denominator * exact[b].Denominator}});
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
        // The true distance is Gap / (q s). The target's q is the same for every pair, so
        // cross-multiplying by the other pair's Sum is enough.
        const BigUnsigned lhs = x.Gap * y.Sum;
        const BigUnsigned rhs = y.Gap * x.Sum;
        if (lhs != rhs)
            return lhs < rhs;
        const int xParts = Parts(x.Pick.Top) + Parts(x.Pick.Bottom);
        const int yParts = Parts(y.Pick.Top) + Parts(y.Pick.Bottom);
        if (xParts != yParts)
            return xParts < yParts;
        // Less is asked both ways because equal totals can be written as different fractions, such
        // as 150000 / 400 and 375 / 1.
        if (Less(x.Total, y.Total) || Less(y.Total, x.Total))
            return Less(x.Total, y.Total);
        if (x.Pick.Bottom.Resistors != y.Pick.Bottom.Resistors)
            return x.Pick.Bottom.Resistors < y.Pick.Bottom.Resistors;
        if (x.Pick.Bottom.Kind != y.Pick.Bottom.Kind)
            return x.Pick.Bottom.Kind < y.Pick.Bottom.Kind;
        if (x.Pick.Top.Kind != y.Pick.Top.Kind)
            return x.Pick.Top.Kind < y.Pick.Top.Kind;
        return x.Pick.Top.Resistors < y.Pick.Top.Resistors;
    });
    std::vector<Divider> best;
    for (std::size_t k = 0; k < ranked.size() && best.size() < request.Top; ++k)
        best.push_back(ranked[k].Pick);
    return best;
}

} // namespace ohmpair::testing_support
