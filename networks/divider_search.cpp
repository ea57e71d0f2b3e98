#include "divider_search.h"

#include "double_bits.h"
#include "smallest_bounds.h"
#include "table_memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

namespace ohmpair {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

using Wide = WideUnsigned;

// A leg's double value is within two units in the last place of the exact one, a ratio
// B / (T + B) within five more; its distance to the double target, itself rounded once, is
// therefore within 1e-15 (ratio + r). The bound used is ten times that. Totals and leg
// values get the same relative bound.
constexpr double SlackFactor = 1e-14;

// The search ratio stays inside [10^-13, 1 - 10^-13]: every divider of values from 10 mΩ to
// 1 GΩ lies inside [2.5 x 10^-12, 1 - 2.5 x 10^-12], so a ratio beyond ranks them alike.
constexpr unsigned SearchRatioMargin = 13;

BigUnsigned Big(std::uint64_t value) { return BigUnsigned(value); }

// value x 10^extraExponent as a fraction; the caller keeps the exponent within bounds.
Fraction DecimalFraction(const ExactDecimal& value, long long extraExponent) {
    Fraction fraction;
    fraction.Numerator = BigUnsigned::FromDecimal(value.Digits);
    const long long exponent = static_cast<long long>(value.Exponent) + extraExponent;
    if (exponent >= 0)
        fraction.Numerator = fraction.Numerator * BigUnsigned::PowerOfTen(static_cast<unsigned>(exponent));
    else
        fraction.Denominator = BigUnsigned::PowerOfTen(static_cast<unsigned>(-exponent));
    return fraction;
}

bool IsZero(const ExactDecimal& value) { return value.Digits == "0"; }

// The decimal exponent of the leading digit: 1234 -> 3, 0.05 -> -2.
long long Magnitude(const ExactDecimal& value) {
    return static_cast<long long>(value.Exponent) + static_cast<long long>(value.Digits.size()) - 1;
}

Fraction Lowest(const Fraction& value) {
    const BigUnsigned divisor = Gcd(value.Numerator, value.Denominator);
    Fraction lowest;
    BigUnsigned remainder;
    DivideWithRemainder(value.Numerator, divisor, lowest.Numerator, remainder);
    DivideWithRemainder(value.Denominator, divisor, lowest.Denominator, remainder);
    return lowest;
}

int Compare(const Fraction& a, const Fraction& b) {
    return CompareFractions(a.Numerator, a.Denominator, b.Numerator, b.Denominator);
}

// A leg network in the sorted table: its value in micro-ohms (the double nearest, exact for
// a single value or a sum) and which network it is, in 16 bytes.
struct Leg {
    double Value = 0;
    std::int32_t First = 0; // index in the set
    // -1 for a single value, the second index j for a series pair, -2 - j for a parallel one
    std::int32_t Code = -1;
};

Leg MakeLeg(double value, Topology kind, std::int32_t first, std::int32_t second) {
    const std::int32_t code = kind == Topology::Single ? -1 : kind == Topology::Series ? second : -2 - second;
    return {value, first, code};
}

Topology KindOf(const Leg& leg) {
    return leg.Code == -1 ? Topology::Single : leg.Code >= 0 ? Topology::Series : Topology::Parallel;
}

std::int32_t SecondOf(const Leg& leg) { return leg.Code >= 0 ? leg.Code : -2 - leg.Code; }

Network LegNetwork(const Leg& leg, const ValueSet& set) {
    Network network;
    network.Kind = KindOf(leg);
    network.Resistors[0] = set.Values[static_cast<std::size_t>(leg.First)];
    if (network.Kind != Topology::Single)
        network.Resistors[1] = set.Values[static_cast<std::size_t>(SecondOf(leg))];
    return network;
}

int Parts(const Leg& leg) { return leg.Code == -1 ? 1 : 2; }

bool ExactInDouble(const Leg& leg) { return leg.Code >= -1; }

// Entries (legs, or dividers by ratio) by their positive Value. Positive doubles order as
// their bits, so the entries are sorted by the top 30 bits of their distance from the lowest,
// least significant ten bits first: three stable passes, each through a thousand counters
// that stay in the cache. Entries whose keys are equal lie within a millionth of a percent of
// one another; each such run is sorted at the end.
template <typename Entries> Entries SortedByValue(Entries legs) {
    using Entry = typename Entries::value_type;
    if (legs.size() < 2)
        return legs;
    const auto bits = [](const Entry& leg) { return DoubleBits(leg.Value); };
    std::uint64_t lowest = bits(legs.front());
    std::uint64_t highest = lowest;
    for (const Entry& leg : legs) {
        lowest = std::min(lowest, bits(leg));
        highest = std::max(highest, bits(leg));
    }
    constexpr unsigned digitBits = 10;
    constexpr unsigned passes = 3;
    constexpr std::size_t radix = std::size_t{1} << digitBits;
    unsigned shift = 0;
    while (((highest - lowest) >> shift) >> (digitBits * passes) != 0)
        ++shift;
    const auto key = [&](const Entry& leg) {
        return static_cast<std::uint32_t>((bits(leg) - lowest) >> shift);
    };
    std::vector<std::uint32_t> counts(passes * radix, 0);
    for (const Entry& leg : legs) {
        const std::uint32_t k = key(leg);
        for (unsigned pass = 0; pass < passes; ++pass)
            ++counts[pass * radix + ((k >> (pass * digitBits)) & (radix - 1))];
    }
    Entries other(legs.size());
    for (unsigned pass = 0; pass < passes; ++pass) {
        const auto next = counts.begin() + static_cast<std::ptrdiff_t>(pass * radix);
        std::exclusive_scan(next, next + static_cast<std::ptrdiff_t>(radix), next, std::uint32_t{0});
        for (const Entry& leg : legs)
            other[next[(key(leg) >> (pass * digitBits)) & (radix - 1)]++] = leg;
        legs.swap(other);
    }
    // Only legs of one key can still be out of order: sort each run of a key where it is.
    const auto byValue = [](const Entry& x, const Entry& y) { return x.Value < y.Value; };
    for (std::size_t k = 1; k < legs.size(); ++k) {
        if (legs[k].Value >= legs[k - 1].Value)
            continue;
        const std::uint32_t runKey = key(legs[k]);
        std::size_t begin = k - 1;
        while (begin > 0 && key(legs[begin - 1]) == runKey)
            --begin;
        std::size_t end = k + 1;
        while (end < legs.size() && key(legs[end]) == runKey)
            ++end;
        std::sort(legs.begin() + static_cast<std::ptrdiff_t>(begin),
                  legs.begin() + static_cast<std::ptrdiff_t>(end), byValue);
        k = end - 1;
    }
    return legs;
}

// Every leg network of the set whose value does not exceed maxLeg (micro-ohms), by value.
std::vector<Leg> LegTable(const ValueSet& set, int partsPerLeg, double maxLeg) {
    const auto count = static_cast<std::int32_t>(set.Values.size());
    const auto value = [&set](std::int32_t i) {
        return static_cast<double>(set.Values[static_cast<std::size_t>(i)]);
    };
    const auto pieces = [&set](std::int32_t i) { return set.Counts[static_cast<std::size_t>(i)]; };
    const auto has = [&pieces](std::int32_t i, int wanted) {
        return pieces(i) == Unlimited || pieces(i) >= wanted;
    };
    std::vector<Leg> legs;
    // Room for every leg at once: the pages a search never fills are never touched.
    const auto n = static_cast<std::size_t>(count);
    legs.reserve(partsPerLeg < 2 ? n : n + n * (n + 1));
    for (std::int32_t i = 0; i < count && value(i) <= maxLeg; ++i)
        if (has(i, 1))
            legs.push_back(MakeLeg(value(i), Topology::Single, i, i));
    if (partsPerLeg < 2)
        return legs; // the set is sorted already
    for (std::int32_t i = 0; i < count; ++i) {
        if (!has(i, 1))
            continue;
        const double a = value(i);
        for (std::int32_t j = i; j < count && a + value(j) <= maxLeg; ++j)
            if (has(j, i == j ? 2 : 1))
                legs.push_back(MakeLeg(a + value(j), Topology::Series, i, j));
        // a ‖ b grows with b towards a: from the first b that keeps it within maxLeg, none.
        for (std::int32_t j = i; j < count; ++j) {
            const double b = value(j);
            const double parallel = a * b / (a + b);
            if (parallel > maxLeg)
                break;
            if (has(j, i == j ? 2 : 1))
                legs.push_back(MakeLeg(parallel, Topology::Parallel, i, j));
        }
    }
    return SortedByValue(std::move(legs));
}

// The search's fixed inputs, exact and in double.
struct Basis {
    Fraction Ratio; // the search ratio p / q, kept inside the margin
    double RatioApprox = 0;
    std::optional<Fraction> TotalMin; // micro-ohms; nothing when no divider can fall below it
    std::optional<Fraction> TotalMax; // micro-ohms; nothing for no upper limit
    double TotalMinApprox = 0;
    double TotalMaxApprox = Infinity;
};

struct Candidate {
    double Distance = 0; // |ratio - r| in double
    double Ratio = 0;
    double Total = 0; // micro-ohms, in double
    std::int32_t Top = 0;
    std::int32_t Bottom = 0; // indices in the leg table
    bool Hit = false;        // proven an exact hit
};

// A divider's exact ratio u / (w + u), with u = Bn Td and w = Tn Bd for legs Tn / Td and
// Bn / Bd, and its exact total (w + u) / (Td Bd).
struct ExactDivider {
    BigUnsigned U;
    BigUnsigned Sum; // w + u
    BigUnsigned W;
    BigUnsigned LegDenominators; // Td Bd
};

// A leg of one resistor, or two in series, is a whole number of micro-ohms: below 2^53, so
// exact in double too. Most dividers are of such legs, and integers spare the fractions.
std::optional<std::uint64_t> WholeValue(const Network& leg) {
    if (leg.Kind == Topology::Single)
        return static_cast<std::uint64_t>(leg.Resistors[0]);
    if (leg.Kind == Topology::Series)
        return static_cast<std::uint64_t>(leg.Resistors[0]) + static_cast<std::uint64_t>(leg.Resistors[1]);
    return std::nullopt;
}

ExactDivider MakeExact(const Network& top, const Network& bottom) {
    const std::optional<std::uint64_t> wholeTop = WholeValue(top);
    const std::optional<std::uint64_t> wholeBottom = WholeValue(bottom);
    if (wholeTop && wholeBottom) {
        ExactDivider exact;
        exact.U = Big(*wholeBottom);
        exact.W = Big(*wholeTop);
        exact.Sum = Big(*wholeTop + *wholeBottom);
        exact.LegDenominators = Big(1);
        return exact;
    }
    const Fraction t = ExactNetworkValue(top);
    const Fraction b = ExactNetworkValue(bottom);
    ExactDivider exact;
    exact.U = b.Numerator * t.Denominator;
    exact.W = t.Numerator * b.Denominator;
    exact.Sum = exact.W + exact.U;
    exact.LegDenominators = t.Denominator * b.Denominator;
    return exact;
}

// The leg table a search over the set needs for the total range of the basis.
std::vector<Leg> LegTableFor(const ValueSet& set, int partsPerLeg, const Basis& basis) {
    return LegTable(set, partsPerLeg, basis.TotalMaxApprox * (1 + SlackFactor));
}

bool LimitedCounts(const ValueSet& set) {
    return std::any_of(set.Counts.begin(), set.Counts.end(), [](int c) { return c != Unlimited; });
}

// The pieces both legs use together fit the counts.
bool Fits(const Leg& top, const Leg& bottom, const ValueSet& set) {
    std::array<std::int32_t, 4> used{top.First, -1, bottom.First, -1};
    if (KindOf(top) != Topology::Single)
        used[1] = SecondOf(top);
    if (KindOf(bottom) != Topology::Single)
        used[3] = SecondOf(bottom);
    for (const std::int32_t index : used) {
        if (index < 0)
            continue;
        const int count = set.Counts[static_cast<std::size_t>(index)];
        if (count != Unlimited && std::count(used.begin(), used.end(), index) > count)
            return false;
    }
    return true;
}

// A total near an end of the range is admitted or refused exactly; the caller has placed it
// inside the range's double bounds, widened by their slack.
bool InTotalRange(const Leg& top, const Leg& bottom, double total, const ValueSet& set, const Basis& basis) {
    const bool nearLow = basis.TotalMin && total <= basis.TotalMinApprox * (1 + SlackFactor);
    const bool nearHigh = basis.TotalMax && total >= basis.TotalMaxApprox * (1 - SlackFactor);
    if (!nearLow && !nearHigh)
        return true;
    const ExactDivider exact = MakeExact(LegNetwork(top, set), LegNetwork(bottom, set));
    const Fraction sum{exact.Sum, exact.LegDenominators};
    if (nearLow && Compare(sum, *basis.TotalMin) < 0)
        return false;
    return !(nearHigh && Compare(sum, *basis.TotalMax) > 0);
}

// Whether the divider's total lies in the range, where the caller knows nothing of it yet.
bool TotalAdmitted(const Leg& top, const Leg& bottom, double total, const ValueSet& set, const Basis& basis) {
    if (total < basis.TotalMinApprox * (1 - SlackFactor) || total > basis.TotalMaxApprox * (1 + SlackFactor))
        return false;
    return InTotalRange(top, bottom, total, set, basis);
}

int PartsOf(const Candidate& c, const std::vector<Leg>& legs) {
    return Parts(legs[static_cast<std::size_t>(c.Top)]) + Parts(legs[static_cast<std::size_t>(c.Bottom)]);
}

// Ties of distance: fewer resistors, the smaller total, Rbottom's resistors, Rbottom's kind,
// Rtop's kind and resistors.
bool TieLess(const Candidate& a, const Candidate& b, const std::vector<Leg>& legs, const ValueSet& set) {
    const Leg& at = legs[static_cast<std::size_t>(a.Top)];
    const Leg& ab = legs[static_cast<std::size_t>(a.Bottom)];
    const Leg& bt = legs[static_cast<std::size_t>(b.Top)];
    const Leg& bb = legs[static_cast<std::size_t>(b.Bottom)];
    const int aParts = Parts(at) + Parts(ab);
    const int bParts = Parts(bt) + Parts(bb);
    if (aParts != bParts)
        return aParts < bParts;
    const bool exactTotals = ExactInDouble(at) && ExactInDouble(ab) && ExactInDouble(bt) && ExactInDouble(bb);
    if (a.Total != b.Total &&
        (exactTotals || std::abs(a.Total - b.Total) > SlackFactor * (a.Total + b.Total))) {
        return a.Total < b.Total;
    }
    const Network aTop = LegNetwork(at, set);
    const Network aBottom = LegNetwork(ab, set);
    const Network bTop = LegNetwork(bt, set);
    const Network bBottom = LegNetwork(bb, set);
    if (!exactTotals) {
        const ExactDivider x = MakeExact(aTop, aBottom);
        const ExactDivider y = MakeExact(bTop, bBottom);
        const int order = CompareFractions(x.Sum, x.LegDenominators, y.Sum, y.LegDenominators);
        if (order != 0)
            return order < 0;
    }
    if (aBottom.Resistors != bBottom.Resistors)
        return aBottom.Resistors < bBottom.Resistors;
    if (aBottom.Kind != bBottom.Kind)
        return aBottom.Kind < bBottom.Kind;
    if (aTop.Kind != bTop.Kind)
        return aTop.Kind < bTop.Kind;
    return aTop.Resistors < bTop.Resistors;
}

// The first `count` entries in their order; less orders every two dividers one way (the ties
// end in TieLess), so no sort need be stable. Runs of near ties mostly hold two to four
// dividers, for an insertion sort; a ratio next to 1/2 meets hundreds of exact halves, of
// which only the first few are listed.
template <typename Entry, typename Less>
void SortFirst(std::vector<Entry>& entries, std::size_t count, const Less& less) {
    constexpr std::size_t Few = 16;
    if (entries.size() > Few) {
        const auto end = entries.begin() + static_cast<std::ptrdiff_t>(std::min(count, entries.size()));
        std::partial_sort(entries.begin(), end, entries.end(), less);
        return;
    }
    for (std::size_t i = 1; i < entries.size(); ++i) {
        std::size_t j = i;
        while (j > 0 && less(entries[i], entries[j - 1]))
            --j;
        if (j != i)
            std::rotate(entries.begin() + static_cast<std::ptrdiff_t>(j),
                        entries.begin() + static_cast<std::ptrdiff_t>(i),
                        entries.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
}

// The candidates in their exact order; only the first `keep` of them are kept.
void OrderExactly(std::vector<Candidate>& candidates, const std::vector<Leg>& legs, const ValueSet& set,
                  const Basis& basis, std::size_t keep);

class Search {
public:
    // legs: LegTableFor the set and the basis; they outlive the search.
    Search(const DividerRequest& request, const ValueSet& set, const Basis& basis,
           const std::vector<Leg>& legs)
        : set_(set), basis_(basis), top_(request.Top), legs_(legs), limitedCounts_(LimitedCounts(set)),
          uppers_(request.Top) {
        Sweep();
    }

    std::vector<Candidate> Take() {
        Prune();
        return std::move(kept_);
    }

private:
    double V(std::size_t x) const { return legs_[x].Value; }
    double Slack(double ratio) const { return SlackFactor * (ratio + basis_.RatioApprox); }
    double Reach() const { return limit_ == Infinity ? Infinity : limit_ + SlackFactor * 4; }
    bool Admits(double ratio) const { return std::abs(ratio - basis_.RatioApprox) - Slack(ratio) <= limit_; }

    // Each bottom leg B in ascending order: the top legs of the window the total range leaves,
    // walked outward from the place of B (1 - r) / r. First the bottoms whose wanted top lies
    // inside their window: their dividers come near r and set the list's bound at once. Then
    // the rest, whose walks start at an end of the window and mostly stop at their first step;
    // done first, every one of them would improve on the last and enter the list.
    void Sweep() {
        const std::size_t size = legs_.size();
        SweepBottoms(0, size, false);
        // A bottom whose wanted top lies below its window has the ratio B / Lmin at best, so it
        // lies in [(r - L) Lmin, r Lmin]; one whose wanted top lies above, in [r Lmax, (r + L) Lmax].
        const double r = basis_.RatioApprox;
        const double lowTotal = basis_.TotalMinApprox;
        const double highTotal = basis_.TotalMaxApprox;
        const double margin = 1e-12;
        const std::size_t lowBegin = LowerBound((r - Reach()) * lowTotal * (1 - margin));
        const std::size_t lowEnd = LowerBound(r * lowTotal * (1 + margin));
        SweepBottoms(lowBegin, std::max(lowBegin, lowEnd), true);
        if (highTotal != Infinity)
            SweepBottoms(std::max(lowEnd, LowerBound(r * highTotal * (1 - margin))), size, true);
    }

    // The first leg whose value is not below x.
    std::size_t LowerBound(double x) const {
        const auto place = std::lower_bound(legs_.begin(), legs_.end(), x,
                                            [](const Leg& leg, double value) { return leg.Value < value; });
        return static_cast<std::size_t>(place - legs_.begin());
    }

    // The bottoms in [begin, end): with clamped false those whose wanted top lies inside their
    // window, with clamped true the others.
    void SweepBottoms(std::size_t begin, std::size_t end, bool clamped) {
        if (begin >= end)
            return;
        const std::size_t size = legs_.size();
        const double r = basis_.RatioApprox;
        const double wantedFactor = (1 - r) / r;
        const double lowTotal = basis_.TotalMinApprox * (1 - SlackFactor);
        const double highTotal = basis_.TotalMaxApprox * (1 + SlackFactor);
        const double first = V(begin);
        std::size_t wanted = LowerBound(first * wantedFactor); // first top not below B (1 - r) / r
        std::size_t low = LowerBound(lowTotal - first);        // first top not below lowTotal - B
        std::size_t high = size;                               // first top above highTotal - B
        if (highTotal != Infinity)
            high = static_cast<std::size_t>(
                std::upper_bound(legs_.begin(), legs_.end(), highTotal - first,
                                 [](double value, const Leg& leg) { return value < leg.Value; }) -
                legs_.begin());
        for (std::size_t bottom = begin; bottom < end; ++bottom) {
            const double b = V(bottom);
            // B / (T + B) >= B / highTotal: nothing within reach once that exceeds r + L.
            if (highTotal != Infinity && b > (r + Reach()) * highTotal * (1 + SlackFactor))
                break;
            const double target = b * wantedFactor;
            while (wanted < size && V(wanted) < target)
                ++wanted;
            while (low > 0 && V(low - 1) >= lowTotal - b)
                --low;
            while (high > 0 && V(high - 1) > highTotal - b)
                --high;
            if (low >= high || clamped == (wanted >= low && wanted <= high) || !CanEnter(bottom))
                continue;
            Walk(bottom, low, high, std::clamp(wanted, low, high));
        }
    }

    // Once the list holds its number of exact hits, only a hit of no more resistors than its
    // last can still enter; a bottom leg of two resistors makes at least three.
    bool CanEnter(std::size_t bottom) const {
        return hits_.size() < top_ || Parts(legs_[bottom]) + 1 <= hitParts_;
    }

    int PartsOf(const Candidate& c) const { return ohmpair::PartsOf(c, legs_); }

    // The ratio falls as the top leg grows, so the tops whose dividers the list can still admit
    // lie between two multiples of the bottom; each side of the walk ends at its bound.
    void Walk(std::size_t bottom, std::size_t low, std::size_t high, std::size_t start) {
        const double b = V(bottom);
        for (std::size_t x = start; x < high && V(x) <= b * topsUpTo_; ++x) {
            const double total = V(x) + b;
            const double ratio = b / total;
            if (Admits(ratio))
                Offer(x, bottom, ratio, total);
        }
        for (std::size_t x = start; x-- > low && V(x) >= b * topsFrom_;) {
            const double total = V(x) + b;
            const double ratio = b / total;
            if (Admits(ratio))
                Offer(x, bottom, ratio, total);
        }
    }

    // The bounds of the walk for the list's present limit L: a divider is admitted only with a
    // ratio within L plus its slack of r, so with a top between B / (r + L') - B and
    // B / (r - L') - B, L' = L with twice that slack. The roundings of B / (T + B) and of the
    // bounds are each a few units in the last place of T + B; the bounds give way by a
    // millionth of a millionth of it.
    void SetLimit(double limit) {
        limit_ = limit;
        const double r = basis_.RatioApprox;
        const double reach = limit + 2 * SlackFactor * (2 * r + limit);
        constexpr double widen = 1e-12;
        topsFrom_ = (1 - widen) / (r + reach) - 1;
        topsUpTo_ = r - reach > 0 ? (1 + widen) / (r - reach) - 1 : Infinity;
    }

    bool Fits(const Leg& top, const Leg& bottom) const {
        return !limitedCounts_ || ohmpair::Fits(top, bottom, set_);
    }

    bool InTotalRange(std::size_t top, std::size_t bottom, double total) const {
        return ohmpair::InTotalRange(legs_[top], legs_[bottom], total, set_, basis_);
    }

    bool IsExactHit(const Candidate& c) const {
        const ExactDivider exact = MakeExact(LegNetwork(legs_[static_cast<std::size_t>(c.Top)], set_),
                                             LegNetwork(legs_[static_cast<std::size_t>(c.Bottom)], set_));
        return exact.U * basis_.Ratio.Denominator == basis_.Ratio.Numerator * exact.Sum;
    }

    bool TieLess(const Candidate& a, const Candidate& b) const { return ohmpair::TieLess(a, b, legs_, set_); }

private:
    void Offer(std::size_t top, std::size_t bottom, double ratio, double total) {
        // A full list of exact hits takes no divider of more resistors than its last.
        if (hits_.size() >= top_ && Parts(legs_[top]) + Parts(legs_[bottom]) > hitParts_)
            return;
        if (!Fits(legs_[top], legs_[bottom]) || !InTotalRange(top, bottom, total))
            return;
        Candidate candidate;
        candidate.Distance = std::abs(ratio - basis_.RatioApprox);
        candidate.Ratio = ratio;
        candidate.Total = total;
        candidate.Top = static_cast<std::int32_t>(top);
        candidate.Bottom = static_cast<std::int32_t>(bottom);
        const double slack = Slack(ratio);
        const bool full = hits_.size() >= top_;
        if (candidate.Distance <= slack) {
            // Top exact hits listed already: only a hit that wins their tie can enter.
            if (full && !TieLess(candidate, hits_.back()))
                return;
            candidate.Hit = IsExactHit(candidate);
            if (!candidate.Hit && full)
                return;
            if (candidate.Hit)
                candidate.Distance = 0; // exactly, so it needs no slack from here on
        }
        if (candidate.Hit) {
            const auto place =
                std::upper_bound(hits_.begin(), hits_.end(), candidate,
                                 [this](const Candidate& x, const Candidate& y) { return TieLess(x, y); });
            hits_.insert(place, candidate);
            if (hits_.size() > top_)
                hits_.pop_back();
            if (hits_.size() == top_)
                hitParts_ = PartsOf(hits_.back());
        }
        kept_.push_back(candidate);
        if (uppers_.Add(candidate.Hit ? 0.0 : candidate.Distance + slack))
            SetLimit(uppers_.Largest());
        if (kept_.size() >= pruneAt_) {
            Prune();
            // Ties can keep many; prune again only when the list has doubled since.
            pruneAt_ = std::max(pruneAt_, 2 * kept_.size());
        }
    }

    void Prune() {
        const bool full = hits_.size() >= top_;
        std::erase_if(kept_, [this, full](const Candidate& c) {
            if (full)
                return !c.Hit || TieLess(hits_.back(), c);
            return !c.Hit && c.Distance - Slack(c.Ratio) > limit_;
        });
        // Many left means many dividers at one distance that doubles cannot tell apart (a ratio a
        // hair from one that hundreds of thousands of dividers meet exactly). Whatever has top_
        // others before it in the exact order can never be listed: keep only the first top_.
        if (kept_.size() > PruneExactlyAbove)
            OrderExactly(kept_, legs_, set_, basis_, top_);
    }

    const ValueSet& set_;
    const Basis& basis_;
    std::size_t top_;
    const std::vector<Leg>& legs_;
    bool limitedCounts_ = false;
    double limit_ = Infinity;
    double topsFrom_ = -Infinity; // the walk's bounds for limit_, as multiples of the bottom
    double topsUpTo_ = Infinity;
    SmallestBounds uppers_;       // of the distances seen
    std::vector<Candidate> hits_; // the best top_ proven exact hits, in tie order
    int hitParts_ = 0;            // the resistors of the last of them, once there are top_
    std::vector<Candidate> kept_;
    std::size_t pruneAt_ = 4096;
    static constexpr std::size_t PruneExactlyAbove = 1024;
};

// The candidates in their exact order: by double distance, then every run of distances too
// close for doubles to tell apart re-ordered by exact fractions. Runs that start beyond `keep`
// are left as they are, and cut off.
void OrderExactly(std::vector<Candidate>& candidates, const std::vector<Leg>& legs, const ValueSet& set,
                  const Basis& basis, std::size_t keep) {
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.Distance < b.Distance; });
    const auto slack = [&basis](const Candidate& c) {
        return c.Hit ? 0.0 : SlackFactor * (c.Ratio + basis.RatioApprox);
    };
    double widest = 0;
    for (const Candidate& candidate : candidates)
        widest = std::max(widest, slack(candidate));
    const Fraction& r = basis.Ratio;
    std::size_t begin = 0;
    while (begin < candidates.size() && begin < keep) {
        std::size_t end = begin + 1;
        while (end < candidates.size() &&
               candidates[end].Distance - candidates[end - 1].Distance <= 2 * widest)
            ++end;
        if (end - begin > 1) {
            struct Entry {
                Candidate Source;
                std::uint64_t U = 0; // whole legs: the ratio u / s in integers
                std::uint64_t S = 0;
                std::size_t Exact = 0; // else the place of its exact distance
            };
            // A run of dividers of whole legs (the common run: one ratio met in several decades)
            // that all lie clearly on one side of r orders by the ratio alone, compared in 128-bit
            // integers; any other run by exact distances.
            const auto sideOf = [&](const Candidate& c) {
                if (c.Hit)
                    return 0;
                return c.Ratio - basis.RatioApprox > slack(c)   ? 1
                       : basis.RatioApprox - c.Ratio > slack(c) ? -1
                                                                : 0;
            };
            const int side = sideOf(candidates[begin]);
            bool whole = side != 0;
            std::vector<Entry> run;
            run.reserve(end - begin);
            for (std::size_t c = begin; c < end; ++c) {
                const Candidate& candidate = candidates[c];
                const Leg& top = legs[static_cast<std::size_t>(candidate.Top)];
                const Leg& bottom = legs[static_cast<std::size_t>(candidate.Bottom)];
                Entry entry{candidate};
                entry.Exact = c - begin;
                if (ExactInDouble(top) && ExactInDouble(bottom)) {
                    entry.U = static_cast<std::uint64_t>(bottom.Value);
                    entry.S = static_cast<std::uint64_t>(top.Value) + entry.U;
                } else {
                    whole = false;
                }
                whole = whole && sideOf(candidate) == side;
                run.push_back(entry);
            }
            // Doubles too far apart to be confused settle an order at once.
            const auto apart = [&](const Entry& a, const Entry& b) {
                const double gap = std::abs(a.Source.Distance - b.Source.Distance);
                return a.Source.Distance != b.Source.Distance && gap > slack(a.Source) + slack(b.Source);
            };
            if (whole) {
                SortFirst(run, keep - begin, [&](const Entry& a, const Entry& b) {
                    if (apart(a, b))
                        return a.Source.Distance < b.Source.Distance;
                    // Above r the smaller ratio is nearer, below it the larger.
                    const Wide x = static_cast<Wide>(a.U) * b.S;
                    const Wide y = static_cast<Wide>(b.U) * a.S;
                    if (x != y)
                        return side > 0 ? x < y : x > y;
                    return TieLess(a.Source, b.Source, legs, set);
                });
            } else {
                // |u / (w + u) - p / q| = |u q - p (w + u)| / (q (w + u)); q is common to all.
                std::vector<std::pair<BigUnsigned, BigUnsigned>> exacts; // the gap and w + u
                exacts.reserve(run.size());
                for (const Entry& entry : run) {
                    const ExactDivider exact =
                        MakeExact(LegNetwork(legs[static_cast<std::size_t>(entry.Source.Top)], set),
                                  LegNetwork(legs[static_cast<std::size_t>(entry.Source.Bottom)], set));
                    const BigUnsigned left = exact.U * r.Denominator;
                    const BigUnsigned right = r.Numerator * exact.Sum;
                    exacts.emplace_back(left >= right ? left - right : right - left, exact.Sum);
                }
                SortFirst(run, keep - begin, [&](const Entry& a, const Entry& b) {
                    if (apart(a, b))
                        return a.Source.Distance < b.Source.Distance;
                    const auto& [aGap, aSum] = exacts[a.Exact];
                    const auto& [bGap, bSum] = exacts[b.Exact];
                    const int order = CompareFractions(aGap, aSum, bGap, bSum);
                    if (order != 0)
                        return order < 0;
                    return TieLess(a.Source, b.Source, legs, set);
                });
            }
            for (std::size_t c = begin; c < end; ++c)
                candidates[c] = run[c - begin].Source;
        }
        begin = end;
    }
    if (candidates.size() > keep)
        candidates.resize(keep);
}

// What every result's figures share, exactly.
struct FigureBasis {
    Fraction Ratio;     // the ratio asked for
    Fraction Tolerance; // a fraction of one
    std::optional<Fraction> Vin;
    std::optional<Fraction> Vref;
};

DividerFigures Figures(const Network& top, const Network& bottom, const FigureBasis& basis) {
    // The exact legs in big numbers only where a figure needs them: legs of whole micro-ohms
    // without a supply need none.
    std::optional<ExactDivider> exactLegs;
    const auto exact = [&]() -> const ExactDivider& {
        if (!exactLegs)
            exactLegs = MakeExact(top, bottom);
        return *exactLegs;
    };
    const std::optional<std::uint64_t> wholeTop = WholeValue(top);
    const std::optional<std::uint64_t> wholeBottom = WholeValue(bottom);
    const bool whole = wholeTop && wholeBottom;
    DividerFigures figures;
    // Of two whole numbers below 2^53, one division of their doubles rounds as NearestDouble.
    figures.Ratio = whole ? static_cast<double>(*wholeBottom) / static_cast<double>(*wholeTop + *wholeBottom)
                          : NearestDouble({exact().U, exact().Sum});

    // 100 (u / s - p / q) / (p / q) = 100 (u q - p s) / (s p).
    // With t = n / d: low = u (d - n) / (w (d + n) + u (d - n)), high the other way round.
    const Fraction& r = basis.Ratio;
    const Fraction& t = basis.Tolerance;
    const bool supplied = basis.Vin || basis.Vref;
    Fraction low;
    Fraction high;
    // Whole legs (below 2^53) and a ratio and a tolerance of 64-bit terms keep every product
    // below 2^125: the same fractions in 128-bit integers.
    if (whole && r.Denominator.BitLength() <= 64 && t.Denominator.BitLength() <= 64) {
        const Wide u = *wholeBottom;
        const Wide w = *wholeTop;
        const Wide p = r.Numerator.Low64(); // p < q
        const Wide q = r.Denominator.Low64();
        const Wide left = u * q;
        const Wide right = p * (u + w);
        const bool below = left < right;
        const Wide gap = below ? right - left : left - right;
        const double error = NearestDouble(gap * 100, (u + w) * p);
        figures.ErrorPercent = below ? -error : error;
        const Wide minus = t.Denominator.Low64() - t.Numerator.Low64(); // n <= d
        const Wide plus = static_cast<Wide>(t.Denominator.Low64()) + t.Numerator.Low64();
        figures.WorstLow = NearestDouble(u * minus, w * plus + u * minus);
        figures.WorstHigh = NearestDouble(u * plus, w * minus + u * plus);
        if (supplied) {
            low = {FromWide(u * minus), FromWide(w * plus + u * minus)};
            high = {FromWide(u * plus), FromWide(w * minus + u * plus)};
        }
    } else {
        const BigUnsigned left = exact().U * r.Denominator;
        const BigUnsigned right = r.Numerator * exact().Sum;
        const bool below = left < right;
        const BigUnsigned gap = below ? right - left : left - right;
        const double error = NearestDouble({gap * Big(std::uint64_t{100}), exact().Sum * r.Numerator});
        figures.ErrorPercent = below ? -error : error;
        const BigUnsigned minus = t.Denominator - t.Numerator;
        const BigUnsigned plus = t.Denominator + t.Numerator;
        low = {exact().U * minus, exact().W * plus + exact().U * minus};
        high = {exact().U * plus, exact().W * minus + exact().U * plus};
        figures.WorstLow = NearestDouble(low);
        figures.WorstHigh = NearestDouble(high);
    }

    const BigUnsigned perOhm(static_cast<std::uint64_t>(MicroOhmsPerOhm));
    figures.Total = whole
                        ? static_cast<double>(*wholeTop + *wholeBottom) / static_cast<double>(MicroOhmsPerOhm)
                        : NearestDouble({exact().Sum, exact().LegDenominators * perOhm});

    const auto times = [](const Fraction& a, const Fraction& b) {
        return NearestDouble({a.Numerator * b.Numerator, a.Denominator * b.Denominator});
    };
    const auto over = [](const Fraction& a, const Fraction& b) {
        return NearestDouble({a.Numerator * b.Denominator, a.Denominator * b.Numerator});
    };
    if (basis.Vin) {
        figures.Vout = times(*basis.Vin, {exact().U, exact().Sum});
        figures.VoutLow = times(*basis.Vin, low);
        figures.VoutHigh = times(*basis.Vin, high);
        const double vin = NearestDouble(*basis.Vin);
        const double current = vin / figures.Total;
        const double square = current * current;
        figures.Current = current;
        const Fraction topValue = ExactNetworkValue(top);
        const Fraction bottomValue = ExactNetworkValue(bottom);
        const double topOhms = NearestDouble({topValue.Numerator, topValue.Denominator * perOhm});
        const double bottomOhms = NearestDouble({bottomValue.Numerator, bottomValue.Denominator * perOhm});
        figures.TopPower = square * topOhms;
        figures.BottomPower = square * bottomOhms;
    } else if (basis.Vref) {
        // Vout = Vref / ratio: the highest ratio gives the lowest output.
        figures.Vout = over(*basis.Vref, {exact().U, exact().Sum});
        figures.VoutLow = over(*basis.Vref, high);
        figures.VoutHigh = over(*basis.Vref, low);
    }
    return figures;
}

bool FitsDigits(const ExactDecimal& value) { return value.Digits.size() <= MaxSignificantDigits; }

// A voltage or a current the figures can hold: positive, from 10^-100 to 10^100.
bool SensibleQuantity(const std::optional<ExactDecimal>& value) {
    if (!value)
        return true;
    if (value->Negative || IsZero(*value) || !FitsDigits(*value))
        return false;
    const long long magnitude = Magnitude(*value);
    if (magnitude < -101 || magnitude > 100)
        return false;
    const double approx = NearestDouble(*value);
    return approx >= 1e-100 && approx <= 1e100;
}

// The total range in micro-ohms. Totals lie between 10^3 and 10^17 µΩ whatever the set, so a
// bound beyond them is held there, which keeps every fraction small. False when no total
// can fit.
bool TotalRange(const DividerRequest& request, Basis& basis) {
    const auto micro = [](const ExactDecimal& ohms) { return Magnitude(ohms) + 6; };
    constexpr long long LowestTotal = 3;   // 10^3 µΩ
    constexpr long long HighestTotal = 17; // 10^17 µΩ
    if (!IsZero(request.TotalMin) && micro(request.TotalMin) >= LowestTotal) {
        if (micro(request.TotalMin) >= HighestTotal)
            return false;
        basis.TotalMin = DecimalFraction(request.TotalMin, 6);
    }
    if (request.MaxCurrent) {
        // Vin / I, as a fraction of micro-ohms.
        const long long magnitude = Magnitude(*request.Vin) - Magnitude(*request.MaxCurrent) + 6;
        if (magnitude >= HighestTotal)
            return false;
        if (magnitude >= LowestTotal - 1) {
            Fraction quotient = DecimalFraction(*request.Vin, 6 - request.MaxCurrent->Exponent);
            quotient.Denominator =
                quotient.Denominator * BigUnsigned::FromDecimal(request.MaxCurrent->Digits);
            if (!basis.TotalMin || Compare(quotient, *basis.TotalMin) > 0)
                basis.TotalMin = quotient;
        }
    }
    if (request.TotalMax && micro(*request.TotalMax) < HighestTotal) {
        if (IsZero(*request.TotalMax) || micro(*request.TotalMax) < LowestTotal - 1)
            return false;
        basis.TotalMax = DecimalFraction(*request.TotalMax, 6);
    }
    if (basis.TotalMin && basis.TotalMax && Compare(*basis.TotalMin, *basis.TotalMax) > 0)
        return false;
    basis.TotalMinApprox = basis.TotalMin ? NearestDouble(*basis.TotalMin) : 0;
    basis.TotalMaxApprox = basis.TotalMax ? NearestDouble(*basis.TotalMax) : Infinity;
    return true;
}

bool RatioFits(const Fraction& ratio) {
    static const Fraction smallest{Big(std::uint64_t{1}), BigUnsigned::PowerOfTen(-MinimumRatioExponent)};
    return !ratio.Denominator.IsZero() && ratio.Numerator < ratio.Denominator &&
           ratio.Denominator.BitLength() <= 800 && Compare(ratio, smallest) >= 0;
}

// A total range and a leg shape the search can take over the set: the checks that do not
// depend on the ratio.
bool ShapeFits(const DividerRequest& request, const ValueSet& set) {
    const bool totalsFit =
        !request.TotalMin.Negative && FitsDigits(request.TotalMin) &&
        (!request.TotalMax || (!request.TotalMax->Negative && FitsDigits(*request.TotalMax)));
    const bool partsFit =
        request.PartsPerLeg == 1 || (request.PartsPerLeg == 2 && set.Values.size() <= MaxValuesForPairs);
    return !set.Values.empty() && totalsFit && partsFit;
}

// Whether the search answers the request at all (the header lists what it refuses).
bool Answerable(const DividerRequest& request, const ValueSet& set) {
    const double toleranceApprox = NearestDouble(request.Tolerance);
    const bool toleranceFits = !request.Tolerance.Negative && toleranceApprox < 1 &&
                               (IsZero(request.Tolerance) || Magnitude(request.Tolerance) >= -100) &&
                               FitsDigits(request.Tolerance);
    const bool suppliesFit = SensibleQuantity(request.Vin) && SensibleQuantity(request.Vref) &&
                             SensibleQuantity(request.MaxCurrent) && !(request.Vin && request.Vref) &&
                             !(request.MaxCurrent && !request.Vin);
    return ShapeFits(request, set) && RatioFits(request.Ratio) && toleranceFits && suppliesFit &&
           request.Top != 0;
}

// The search ratio, held inside the margin where no divider can reach.
void SetRatio(Basis& basis, const Fraction& ratio) {
    static const Fraction low{Big(std::uint64_t{1}), BigUnsigned::PowerOfTen(SearchRatioMargin)};
    static const Fraction high{low.Denominator - low.Numerator, low.Denominator};
    basis.Ratio = ratio;
    if (Compare(basis.Ratio, low) < 0)
        basis.Ratio = low;
    else if (Compare(basis.Ratio, high) > 0)
        basis.Ratio = high;
    basis.RatioApprox = NearestDouble(basis.Ratio);
}

// The search's fixed inputs for the request; nothing when no total can fit.
std::optional<Basis> MakeBasis(const DividerRequest& request) {
    Basis basis;
    if (!TotalRange(request, basis))
        return std::nullopt;
    SetRatio(basis, request.Ratio);
    return basis;
}

// The first Top candidates, in their exact order already, with their figures.
std::vector<DividerResult> ResultsOf(const std::vector<Candidate>& candidates, const std::vector<Leg>& legs,
                                     const ValueSet& set, const DividerRequest& request) {
    std::vector<DividerResult> results;
    FigureBasis figureBasis;
    figureBasis.Ratio = request.Ratio;
    figureBasis.Tolerance = DecimalFraction(request.Tolerance, 0);
    if (request.Vin)
        figureBasis.Vin = DecimalFraction(*request.Vin, 0);
    if (request.Vref)
        figureBasis.Vref = DecimalFraction(*request.Vref, 0);
    results.reserve(std::min(candidates.size(), request.Top));
    for (std::size_t c = 0; c < candidates.size() && results.size() < request.Top; ++c) {
        DividerResult result;
        result.Top = LegNetwork(legs[static_cast<std::size_t>(candidates[c].Top)], set);
        result.Bottom = LegNetwork(legs[static_cast<std::size_t>(candidates[c].Bottom)], set);
        result.Figures = Figures(result.Top, result.Bottom, figureBasis);
        results.push_back(result);
    }
    return results;
}

// A divider of one resistor a leg, placed by its ratio B / (T + B) in double.
struct RatioEntry {
    double Value;
    std::int32_t Top; // indices in the leg table
    std::int32_t Bottom;
};

// Beyond this many dividers (32 MiB of entries, met only by wide sets without a total limit) a
// batch searches each ratio by the sweep instead.
constexpr std::size_t MostDividersByRatio = std::size_t{1} << 21;

// The dividers by ratio, and where each stretch of ratios [k / Buckets, (k + 1) / Buckets)
// begins among them: a look-up narrows the binary search to a few entries, where a search of
// the whole table would miss the cache at nearly every step.
struct RatioTable {
    static constexpr std::size_t Buckets = std::size_t{1} << 16;
    TableVector<RatioEntry> Entries;
    std::vector<std::uint32_t> Starts; // Buckets + 1 of them
    // Without counts, 1k over 2k stands for 10k over 20k and every other divider of its legs
    // times ten that the range admits (Range, the table's): one ratio, and the smallest total
    // first. Per leg, the leg of ten times its value, or -1; empty where the table keeps every
    // divider.
    std::vector<std::int32_t> Tenfold;
    Basis Range;

    // The first entry whose ratio is not below r, for 0 < r < 1.
    std::size_t LowerBound(double r) const {
        const std::size_t bucket = std::min(static_cast<std::size_t>(r * Buckets), Buckets - 1);
        const auto begin = Entries.begin() + static_cast<std::ptrdiff_t>(Starts[bucket]);
        const auto end = Entries.begin() + static_cast<std::ptrdiff_t>(Starts[bucket + 1]);
        const auto place = std::lower_bound(
            begin, end, r, [](const RatioEntry& entry, double value) { return entry.Value < value; });
        return static_cast<std::size_t>(place - Entries.begin());
    }
};

// Every divider of two single legs whose total lies in the range of the basis and whose
// pieces fit the counts, by ratio; nothing when there are more than MostDividersByRatio.
std::optional<RatioTable> DividersByRatio(const std::vector<Leg>& legs, const ValueSet& set,
                                          const Basis& basis) {
    const double lowTotal = basis.TotalMinApprox * (1 - SlackFactor);
    const double highTotal = basis.TotalMaxApprox * (1 + SlackFactor);
    // The tops each bottom allows form one stretch of the table; counted before any is made.
    const auto stretch = [&](const Leg& bottom) {
        const auto byValue = [](const Leg& leg, double value) { return leg.Value < value; };
        const auto begin = std::lower_bound(legs.begin(), legs.end(), lowTotal - bottom.Value, byValue);
        const auto end =
            highTotal == Infinity
                ? legs.end()
                : std::upper_bound(begin, legs.end(), highTotal - bottom.Value,
                                   [](double value, const Leg& leg) { return value < leg.Value; });
        return std::pair{static_cast<std::size_t>(begin - legs.begin()),
                         static_cast<std::size_t>(std::max(begin, end) - legs.begin())};
    };
    std::size_t count = 0;
    for (const Leg& bottom : legs) {
        const auto [begin, end] = stretch(bottom);
        count += end - begin;
        if (count > MostDividersByRatio)
            return std::nullopt;
    }
    const bool limited = LimitedCounts(set);
    RatioTable table;
    table.Range = basis;
    // A divider whose legs' tenths make one the range admits is kept as that one.
    std::vector<std::int32_t> tenth(limited ? 0 : legs.size(), -1);
    if (!limited) {
        table.Tenfold.assign(legs.size(), -1);
        const auto ohms = [&](std::size_t leg) {
            return set.Values[static_cast<std::size_t>(legs[leg].First)];
        };
        for (std::size_t leg = 0; leg < legs.size(); ++leg) {
            if (KindOf(legs[leg]) != Topology::Single ||
                ohms(leg) > std::numeric_limits<MicroOhms>::max() / 10)
                continue;
            const auto at = std::lower_bound(legs.begin(), legs.end(), 10 * legs[leg].Value,
                                             [](const Leg& x, double value) { return x.Value < value; });
            const auto up = static_cast<std::size_t>(at - legs.begin());
            if (up < legs.size() && KindOf(legs[up]) == Topology::Single && ohms(up) == 10 * ohms(leg)) {
                table.Tenfold[leg] = static_cast<std::int32_t>(up);
                tenth[up] = static_cast<std::int32_t>(leg);
            }
        }
    }
    const auto keptAsItsTenth = [&](std::size_t t, std::size_t b) {
        if (limited || tenth[t] < 0 || tenth[b] < 0)
            return false;
        const Leg& top = legs[static_cast<std::size_t>(tenth[t])];
        const Leg& bottom = legs[static_cast<std::size_t>(tenth[b])];
        return TotalAdmitted(top, bottom, top.Value + bottom.Value, set, basis);
    };
    TableVector<RatioEntry> entries;
    entries.reserve(count);
    for (std::size_t b = 0; b < legs.size(); ++b) {
        const auto [begin, end] = stretch(legs[b]);
        for (std::size_t t = begin; t < end; ++t) {
            const double total = legs[t].Value + legs[b].Value;
            if ((limited && !Fits(legs[t], legs[b], set)) ||
                !TotalAdmitted(legs[t], legs[b], total, set, basis) || keptAsItsTenth(t, b))
                continue;
            entries.push_back(
                {legs[b].Value / total, static_cast<std::int32_t>(t), static_cast<std::int32_t>(b)});
        }
    }
    table.Entries = SortedByValue(std::move(entries));
    table.Starts.resize(RatioTable::Buckets + 1);
    std::size_t at = 0;
    for (std::size_t bucket = 0; bucket <= RatioTable::Buckets; ++bucket) {
        // k / 2^16 is exact in double.
        const double from = static_cast<double>(bucket) / static_cast<double>(RatioTable::Buckets);
        while (at < table.Entries.size() && table.Entries[at].Value < from)
            ++at;
        table.Starts[bucket] = static_cast<std::uint32_t>(at);
    }
    return table;
}

// The dividers of the table that can be among the first `top` for the ratio of the basis: a
// walk outward from the ratio, the nearer side first, each side ending at its first divider
// whose lowest possible distance exceeds the highest possible distance of the list's last
// place. checkTotals: the basis narrows the table's total range (a current bound), so each
// divider's total is checked again.
std::vector<Candidate> NearestByRatio(const RatioTable& ratios, const std::vector<Leg>& legs,
                                      const ValueSet& set, const Basis& basis, std::size_t top,
                                      bool checkTotals) {
    const double r = basis.RatioApprox;
    const TableVector<RatioEntry>& table = ratios.Entries;
    std::size_t up = ratios.LowerBound(r); // the next above, then
    std::size_t down = up;                 // the next below is down - 1
    bool upOpen = up < table.size();
    bool downOpen = down > 0;
    std::vector<Candidate> kept;
    SmallestBounds uppers(top); // of the distances seen
    double limit = Infinity;
    while (upOpen || downOpen) {
        const bool takeUp = upOpen && (!downOpen || table[up].Value - r <= r - table[down - 1].Value);
        const std::size_t at = takeUp ? up : down - 1;
        const RatioEntry& entry = table[at];
        const double distance = std::abs(entry.Value - r);
        const double slack = SlackFactor * (entry.Value + r);
        // Along each side the lowest possible distance only grows: the side is done.
        if (distance - slack > limit) {
            (takeUp ? upOpen : downOpen) = false;
            continue;
        }
        if (takeUp)
            upOpen = ++up < table.size();
        else
            downOpen = --down > 0;
        // The entry, then the dividers of its legs times ten, a hundred... that it stands for.
        for (std::int32_t topAt = entry.Top, bottomAt = entry.Bottom;;) {
            const Leg& topLeg = legs[static_cast<std::size_t>(topAt)];
            const Leg& bottomLeg = legs[static_cast<std::size_t>(bottomAt)];
            const double total = topLeg.Value + bottomLeg.Value;
            if (!checkTotals || TotalAdmitted(topLeg, bottomLeg, total, set, basis)) {
                Candidate candidate;
                candidate.Distance = distance;
                candidate.Ratio = entry.Value;
                candidate.Total = total;
                candidate.Top = topAt;
                candidate.Bottom = bottomAt;
                kept.push_back(candidate);
                if (uppers.Add(distance + slack))
                    limit = uppers.Largest();
            }
            if (ratios.Tenfold.empty())
                break;
            topAt = ratios.Tenfold[static_cast<std::size_t>(topAt)];
            bottomAt = ratios.Tenfold[static_cast<std::size_t>(bottomAt)];
            if (topAt < 0 || bottomAt < 0)
                break;
            const Leg& nextTop = legs[static_cast<std::size_t>(topAt)];
            const Leg& nextBottom = legs[static_cast<std::size_t>(bottomAt)];
            if (!TotalAdmitted(nextTop, nextBottom, nextTop.Value + nextBottom.Value, set, ratios.Range))
                break;
        }
    }
    return kept;
}

} // namespace

RatioReading DividerRatio(const ExactDecimal& part, const ExactDecimal& whole) {
    RatioReading reading;
    if (part.Negative || whole.Negative || IsZero(part) || IsZero(whole)) {
        reading.Problem = RatioProblem::NotPositive;
        return reading;
    }
    if (!FitsDigits(part) || !FitsDigits(whole)) {
        reading.Problem = RatioProblem::TooLong;
        return reading;
    }
    // Leading digits settle the far cases: a ratio of 10^m or more is at least 1, one below
    // 10^(m+1) for m < -31 is below 10^-30.
    const long long magnitude = Magnitude(part) - Magnitude(whole);
    if (magnitude >= 1) {
        reading.Problem = RatioProblem::NotBelowOne;
        return reading;
    }
    if (magnitude < MinimumRatioExponent - 1) {
        reading.Problem = RatioProblem::TooSmall;
        return reading;
    }
    // Digits x 10^e over digits: the exponents cancel first, so whatever was typed the
    // fraction stays small.
    Fraction ratio{BigUnsigned::FromDecimal(part.Digits), BigUnsigned::FromDecimal(whole.Digits)};
    const long long exponent = static_cast<long long>(part.Exponent) - static_cast<long long>(whole.Exponent);
    if (exponent >= 0)
        ratio.Numerator = ratio.Numerator * BigUnsigned::PowerOfTen(static_cast<unsigned>(exponent));
    else
        ratio.Denominator = ratio.Denominator * BigUnsigned::PowerOfTen(static_cast<unsigned>(-exponent));
    ratio = Lowest(ratio);
    if (!(ratio.Numerator < ratio.Denominator))
        reading.Problem = RatioProblem::NotBelowOne;
    else if (!RatioFits(ratio))
        reading.Problem = RatioProblem::TooSmall;
    else
        reading.Value = ratio;
    return reading;
}

Fraction ExactDividerRatio(const Network& top, const Network& bottom) {
    const std::optional<std::uint64_t> wholeTop = WholeValue(top);
    const std::optional<std::uint64_t> wholeBottom = WholeValue(bottom);
    if (wholeTop && wholeBottom) {
        const std::uint64_t sum = *wholeTop + *wholeBottom;
        const std::uint64_t divisor = std::gcd(*wholeBottom, sum);
        return {Big(*wholeBottom / divisor), Big(sum / divisor)};
    }
    const ExactDivider exact = MakeExact(top, bottom);
    return Lowest({exact.U, exact.Sum});
}

std::vector<DividerResult> SearchBestDividers(const DividerRequest& request, const ValueSet& set) {
    if (!Answerable(request, set))
        return {};
    const std::optional<Basis> basis = MakeBasis(request);
    if (!basis)
        return {};
    const std::vector<Leg> legs = LegTableFor(set, request.PartsPerLeg, *basis);
    Search search(request, set, *basis, legs);
    std::vector<Candidate> candidates = search.Take();
    OrderExactly(candidates, legs, set, *basis, request.Top);
    return ResultsOf(candidates, legs, set, request);
}

struct PreparedDividers::Data {
    ValueSet Set;
    int PartsPerLeg = 1;
    ExactDecimal TotalMin;
    std::optional<ExactDecimal> TotalMax;
    std::vector<Leg> Legs;
    std::optional<Basis> Range;        // the total range without a current bound
    std::optional<RatioTable> ByRatio; // one resistor a leg, unless too many
};

PreparedDividers::PreparedDividers(const DividerRequest& shape, const ValueSet& set) {
    auto data = std::make_shared<Data>();
    data->Set = set;
    data->PartsPerLeg = shape.PartsPerLeg;
    data->TotalMin = shape.TotalMin;
    data->TotalMax = shape.TotalMax;
    // The range without a current bound, which each request may narrow with its own supply.
    DividerRequest range;
    range.PartsPerLeg = shape.PartsPerLeg;
    range.TotalMin = shape.TotalMin;
    range.TotalMax = shape.TotalMax;
    Basis basis;
    if (ShapeFits(range, set) && TotalRange(range, basis)) {
        data->Legs = LegTableFor(data->Set, shape.PartsPerLeg, basis);
        if (shape.PartsPerLeg == 1)
            data->ByRatio = DividersByRatio(data->Legs, data->Set, basis);
        data->Range = basis;
    }
    data_ = std::move(data);
}

std::vector<DividerResult> SearchBestDividers(const DividerRequest& request, const PreparedDividers& table) {
    const PreparedDividers::Data& data = *table.data_;
    if (request.PartsPerLeg != data.PartsPerLeg || request.TotalMin != data.TotalMin ||
        request.TotalMax != data.TotalMax)
        return SearchBestDividers(request, data.Set);
    if (!Answerable(request, data.Set))
        return {};
    // Only a current bound makes the range of a request other than the table's.
    std::optional<Basis> basis = data.Range;
    if (request.MaxCurrent)
        basis = MakeBasis(request);
    else if (basis)
        SetRatio(*basis, request.Ratio);
    if (!basis)
        return {};
    std::vector<Candidate> candidates;
    if (data.ByRatio) {
        candidates = NearestByRatio(*data.ByRatio, data.Legs, data.Set, *basis, request.Top,
                                    request.MaxCurrent.has_value());
    } else {
        Search search(request, data.Set, *basis, data.Legs);
        candidates = search.Take();
    }
    OrderExactly(candidates, data.Legs, data.Set, *basis, request.Top);
    return ResultsOf(candidates, data.Legs, data.Set, request);
}

} // namespace ohmpair
