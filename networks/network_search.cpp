#include "network_search.h"

#include "double_bits.h"
#include "network_shape.h"
#include "pair_table.h"
#include "smallest_bounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace ohmpair {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// A network's double value is within a few units in the last place of the exact one: every
// operation is on positive values, so the relative errors only add, u = 2^-53 each. Three
// resistors take at most four roundings; four resistors at most eleven (two pairs in
// parallel, a b / (a + b) each, joined by x y / (x + y): 3 + 3 + 1 in the product, 3 + 3 + 1
// in the sum, 1 in the quotient, counting each operand's error once). With the target's own
// rounding and the subtraction the distance is within 14 u (V + T) < 1.6e-15 (V + T). The
// bound used is six times that (ten times the three-resistor bound).
constexpr double SlackFactor = 1e-14;

// Indices into the value set, R1 first; places beyond the topology's resistors are unused.
using Places = std::array<int, 4>;

struct Candidate {
    double Distance = 0; // |V - T| in double, micro-ohms
    double Value = 0;    // V in double, micro-ohms
    Topology Kind = Topology::Single;
    Places Index{-1, -1, -1, -1};
    bool Exact = false; // Distance is the exact distance, not a rounded one
};

// Sums of values are whole micro-ohms below 2^53, so doubles hold them exactly; against a
// target that is a whole number of micro-ohms too, their distances are exact as well.
bool IsSum(Topology kind) {
    return kind == Topology::Single || kind == Topology::Series || kind == Topology::Series3 ||
           kind == Topology::Series4;
}

// The target as the search holds it: an exact fraction of micro-ohms and its double.
struct Target {
    Fraction Exact;
    double Approx = 0;
};

// The networks that may still make the list. A candidate enters while its lowest possible
// distance does not exceed Limit(), the highest possible distance of the list's last place.
class Collector {
public:
    Collector(std::size_t top, double target, bool wholeTarget)
        : top_(top), target_(target), wholeTarget_(wholeTarget), pruneAt_(4 * top + 256), uppers_(top) {
        kept_.reserve(2 * top + 16);
    }

    double Slack(double value) const { return SlackFactor * (value + target_); }
    double Slack(const Candidate& c) const { return c.Exact ? 0.0 : Slack(c.Value); }
    double Limit() const { return limit_; }
    // A distance bound for walks over fixed resistors: Limit() widened by any slack.
    double Reach() const { return reach_; }
    // A distance that no network the list can still take comes near, even counting the
    // roundings of a distance worked out without the division: see Search::FarFromParallel.
    double Screen() const { return screen_; }

    // Top exact hits already listed: networks of a topology later in the tie order cannot
    // enter any more, not even as exact hits.
    bool Full() const { return certainHits_ >= top_; }

    bool Admits(double value) const { return std::abs(value - target_) - Slack(value) <= limit_; }

    void Add(Topology kind, const Places& index, double value) {
        Candidate candidate;
        candidate.Value = value;
        candidate.Distance = std::abs(value - target_);
        candidate.Kind = kind;
        candidate.Index = index;
        candidate.Exact = wholeTarget_ && IsSum(kind);
        if (candidate.Exact && candidate.Distance == 0)
            ++certainHits_;
        kept_.push_back(candidate);
        if (uppers_.Add(candidate.Distance + Slack(candidate))) {
            limit_ = uppers_.Largest();
            reach_ = limit_ + SlackFactor * 4 * (target_ + limit_);
            screen_ = 2 * limit_ + SlackFactor * 8 * target_;
        }
        if (kept_.size() >= pruneAt_) {
            Prune();
            // Ties can keep many; prune again only when the list has doubled since.
            pruneAt_ = std::max(pruneAt_, 2 * kept_.size());
        }
    }

    std::vector<Candidate> Take() {
        Prune();
        return std::move(kept_);
    }

private:
    void Prune() {
        std::erase_if(kept_, [this](const Candidate& c) { return c.Distance - Slack(c) > limit_; });
    }

    std::size_t top_;
    double target_;
    bool wholeTarget_;
    std::size_t pruneAt_;
    std::size_t certainHits_ = 0;
    double limit_ = Infinity;
    double reach_ = Infinity;
    double screen_ = Infinity;
    SmallestBounds uppers_; // of the distances seen
    std::vector<Candidate> kept_;
};

// Where a value would go in the sorted table, in one look-up and a short scan. Positive
// doubles keep their order when read as bits, so the exponent and the top mantissa bits pick
// a bucket (1/64 of a binade, finer than E192's steps), and each bucket keeps the first index
// whose value is not below the bucket's lowest. Built for the three-resistor walks, whose
// partners are searched tens of thousands of times in one table.
class PlaceIndex {
public:
    PlaceIndex() = default;
    explicit PlaceIndex(const std::vector<MicroOhms>& values) : values_(&values) {
        if (values.empty())
            return;
        base_ = Key(Value(0));
        const std::uint64_t last = Key(Value(values.size() - 1));
        first_.resize(static_cast<std::size_t>(last - base_) + 2);
        std::size_t i = 0;
        for (std::size_t bucket = 0; bucket < first_.size(); ++bucket) {
            while (i < values.size() && Key(Value(i)) < base_ + bucket)
                ++i;
            first_[bucket] = static_cast<int>(i);
        }
    }

    bool Built() const { return !first_.empty(); }

    // The first index whose value is not below x.
    int FirstNotBelow(double x) const {
        if (!(x > Value(0)))
            return 0;
        const std::uint64_t key = Key(x);
        if (key - base_ >= first_.size() - 1)
            return first_.back();
        const auto bucket = static_cast<std::size_t>(key - base_);
        int i = first_[bucket];
        const int end = first_[bucket + 1];
        while (i < end && Value(static_cast<std::size_t>(i)) < x)
            ++i;
        return i;
    }

private:
    static std::uint64_t Key(double x) { return DoubleBits(x) >> 46; }
    double Value(std::size_t i) const { return static_cast<double>((*values_)[i]); }

    const std::vector<MicroOhms>* values_ = nullptr;
    std::uint64_t base_ = 0;
    std::vector<int> first_; // per bucket from base_, and one past the last
};

class Search {
public:
    Search(const NetworkRequest& request, const ValueSet& set, double target, bool wholeTarget)
        : set_(set), target_(target), collector_(request.Top, target, wholeTarget) {
        for (const NetworkShape& shape : AllShapes())
            partsOf_[static_cast<std::size_t>(shape.Kind)] = shape.Parts;
        if (request.MaxParts >= 3)
            places_ = PlaceIndex(set.Values);
        const bool any = request.Topologies == TopologyFilter::Any;
        const bool series = any || request.Topologies == TopologyFilter::Series;
        const bool parallel = any || request.Topologies == TopologyFilter::Parallel;
        // The tie order of topologies, so the list fills with the networks that win ties.
        const bool four = request.MaxParts >= 4;
        const std::array<std::pair<bool, void (Search::*)()>, 17> walks = {{
            {true, &Search::Single},
            {request.MaxParts >= 2 && series, &Search::SeriesPair},
            {request.MaxParts >= 2 && parallel, &Search::ParallelPair},
            {request.MaxParts >= 3 && series, &Search::Series3},
            {request.MaxParts >= 3 && parallel, &Search::Parallel3},
            {request.MaxParts >= 3 && any, &Search::SeriesParallel},
            {request.MaxParts >= 3 && any, &Search::ParallelSeries},
            {four && series, &Search::Series4},
            {four && parallel, &Search::Parallel4},
            {four && any, &Search::Series2Parallel},
            {four && any, &Search::Parallel2Series},
            {four && any, &Search::ParallelPairs},
            {four && any, &Search::SeriesPairs},
            {four && any, &Search::SeriesParallel3},
            {four && any, &Search::ParallelSeries3},
            {four && any, &Search::SeriesParallelSeries},
            {four && any, &Search::ParallelSeriesParallel},
        }};
        for (const auto& [wanted, walk] : walks)
            if (wanted && !collector_.Full())
                (this->*walk)();
    }

    std::vector<Candidate> Take() { return collector_.Take(); }

private:
    int Size() const { return static_cast<int>(set_.Values.size()); }
    // Whole micro-ohms below 2^53: the double holds the value exactly.
    double V(int i) const { return static_cast<double>(set_.Values[static_cast<std::size_t>(i)]); }

    // The first index in [lo, hi) whose value is not below x.
    int LowerBound(int lo, int hi, double x) const {
        if (lo >= hi || !(x > V(lo)))
            return lo;
        if (places_.Built())
            return std::clamp(places_.FirstNotBelow(x), lo, hi);
        int first = lo + 1;
        int count = hi - first;
        while (count > 0) {
            const int step = count / 2;
            if (V(first + step) < x) {
                first += step + 1;
                count -= step + 1;
            } else {
                count = step;
            }
        }
        return first;
    }

    // LowerBound(lo, hi, x) for an x that is not above the one of the previous call, which
    // gave hint: an exponential search down from the hint, then a binary one. Inner loops
    // whose partner shrinks step by step pay a few comparisons instead of a full search. With
    // the place index built, a look-up costs less than that and the hint is not needed.
    int LowerBoundBelow(int lo, int hi, int hint, double x) const {
        if (places_.Built())
            return LowerBound(lo, hi, x);
        hint = std::clamp(hint, lo, hi);
        int step = 1;
        int top = hint;
        int bottom = hint - step;
        while (bottom > lo && V(bottom) >= x) {
            top = bottom;
            step *= 2;
            bottom = top - step;
        }
        return LowerBound(std::max(bottom, lo), top, x);
    }

    // A network uses no value more often than its count.
    bool Allowed(Topology kind, const Places& index) const {
        const int parts = partsOf_[static_cast<std::size_t>(kind)];
        for (int p = 0; p < parts; ++p) {
            const int count = set_.Counts[static_cast<std::size_t>(index[static_cast<std::size_t>(p)])];
            if (count == Unlimited)
                continue;
            int uses = 0;
            for (int q = 0; q < parts; ++q)
                uses += index[static_cast<std::size_t>(q)] == index[static_cast<std::size_t>(p)] ? 1 : 0;
            if (uses > count)
                return false;
        }
        return true;
    }

    // Walks the free resistor over [lo, hi) outward from start, where the network's value
    // (increasing with the index) first reaches the target. value(x) gives the network's
    // value for index x, indices(x) its three indices. A side ends at the first network
    // beyond the target that can no longer enter the list. far(x), when given, tells without
    // computing the value that it lies far above (+1) or below (-1) whatever can enter.
    template <class ValueOf, class IndicesOf>
    void Walk(Topology kind, int lo, int hi, int start, ValueOf value, IndicesOf indices) {
        Walk(kind, lo, hi, start, value, indices, [](int) { return 0; });
    }

    template <class ValueOf, class IndicesOf, class FarOf>
    void Walk(Topology kind, int lo, int hi, int start, ValueOf value, IndicesOf indices, FarOf far) {
        start = std::clamp(start, lo, hi);
        for (int x = start; x < hi; ++x) {
            const int side = far(x);
            if (side > 0)
                break;
            if (side < 0)
                continue;
            const double v = value(x);
            if (!collector_.Admits(v)) {
                if (v >= target_)
                    break;
                continue;
            }
            Offer(kind, indices(x), v);
        }
        for (int x = start; x-- > lo;) {
            const int side = far(x);
            if (side < 0)
                break;
            if (side > 0)
                continue;
            const double v = value(x);
            if (!collector_.Admits(v)) {
                if (v <= target_)
                    break;
                continue;
            }
            Offer(kind, indices(x), v);
        }
    }

    // Whether p ‖ x lies far from aim, decided without a division: (p ‖ x - aim) (p + x) =
    // p x - aim (p + x), whose roundings stay below 1e-15 (p + aim) (p + x). Where a value
    // would be admitted its distance is below Screen() / 2 (the limit and the value's slack),
    // so a network screened out here, ten times that rounding beyond Screen(), would not have
    // entered the list. aim is the target, or what the fixed resistors leave of it.
    int FarFromParallel(double p, double x, double aim) const {
        const double excess = p * x - aim * (p + x);
        const double room = (collector_.Screen() + SlackFactor * (p + aim)) * (p + x);
        return excess > room ? 1 : (excess < -room ? -1 : 0);
    }

    void Offer(Topology kind, const Places& index, double value) {
        if (Allowed(kind, index))
            collector_.Add(kind, index, value);
    }

    void Single() {
        if (Size() == 0)
            return;
        Walk(
            Topology::Single, 0, Size(), LowerBound(0, Size(), target_), [this](int x) { return V(x); },
            [](int x) {
                return Places{x, -1, -1};
            });
    }

    // R1 + R2, R1 <= R2: R2, the larger, lies in [(T - L) / 2, T + L - smallest], a narrow
    // band of the table, where R1 would range over everything below T / 2. As R2 grows the
    // partner T - R2 shrinks, so its place moves down the table and is never searched twice.
    void SeriesPair() {
        const double smallest = V(0);
        int partner = -1; // the first index whose value is not below T - R2
        for (int j = LowerBound(0, Size(), (target_ - collector_.Reach()) / 2);
             j < Size() && V(j) + smallest <= target_ + collector_.Reach(); ++j) {
            const double b = V(j);
            const double wanted = target_ - b;
            if (partner < 0)
                partner = LowerBound(0, j + 1, wanted);
            while (partner > 0 && V(partner - 1) >= wanted)
                --partner;
            Walk(
                Topology::Series, 0, j + 1, partner, [this, b](int x) { return V(x) + b; },
                [j](int x) {
                    return Places{x, j, -1};
                });
        }
    }

    // R1 ‖ R2, R1 <= R2: the value lies in [R1 / 2, R1).
    void ParallelPair() {
        const int first = LowerBound(0, Size(), target_ - collector_.Reach());
        int partner = Size(); // R2 = R1 T / (R1 - T) shrinks as R1 grows
        for (int i = first; i < Size() && V(i) <= 2 * (target_ + collector_.Reach()); ++i) {
            const double a = V(i);
            const int start = a > target_
                                  ? partner = LowerBoundBelow(i, Size(), partner, a * target_ / (a - target_))
                                  : Size();
            Walk(
                Topology::Parallel, i, Size(), start, [this, a](int x) { return a * V(x) / (a + V(x)); },
                [i](int x) {
                    return Places{i, x, -1};
                });
        }
    }

    // R1 + R2 + R3, R1 <= R2 <= R3: the largest lies in [(T - L) / 3, T + L], the middle one
    // in [(T - R3 - L) / 2, T - R3 + L]; the smallest is the walk's.
    void Series3() {
        const double smallest = Size() > 0 ? V(0) : 0;
        for (int k = LowerBound(0, Size(), (target_ - collector_.Reach()) / 3);
             k < Size() && V(k) + 2 * smallest <= target_ + collector_.Reach(); ++k) {
            const double c = V(k);
            const double rest = target_ - c;
            int partner = -1; // the first index whose value is not below T - R3 - R2
            for (int j = LowerBound(0, k + 1, (rest - collector_.Reach()) / 2);
                 j <= k && V(j) + smallest <= rest + collector_.Reach(); ++j) {
                const double b = V(j);
                const double bc = b + c;
                if (partner < 0)
                    partner = LowerBound(0, j + 1, rest - b);
                while (partner > 0 && V(partner - 1) >= rest - b)
                    --partner;
                Walk(
                    Topology::Series3, 0, j + 1, partner, [this, bc](int x) { return V(x) + bc; },
                    [j, k](int x) {
                        return Places{x, j, k};
                    });
            }
        }
    }

    // R1 ‖ R2 ‖ R3, R1 <= R2 <= R3: the value lies below R1 and reaches R1 / 3 at most; for
    // a given R1 it lies between R1 ‖ R2 / 2 and R1 ‖ R2.
    void Parallel3() {
        for (int i = LowerBound(0, Size(), target_ - collector_.Reach());
             i < Size() && V(i) <= 3 * (target_ + collector_.Reach()); ++i) {
            const double a = V(i);
            const double reach = collector_.Reach();
            // R1 ‖ R2 must exceed T - L: R2 >= a (T - L) / (a - (T - L)) when a > T - L.
            const double low = target_ - reach;
            int j = i;
            if (low > 0) {
                if (a <= low)
                    continue;
                j = LowerBound(i, Size(), a * low / (a - low));
            }
            int partner = Size();
            for (; j < Size(); ++j) {
                const double b = V(j);
                const double high = target_ + collector_.Reach();
                // R1 ‖ R2 ‖ R2 is the smallest value with this R1 and R2.
                if (1 / (1 / a + 2 / b) > high)
                    break;
                const double rest = 1 / target_ - 1 / a - 1 / b; // the conductance R3 should have
                const int start = rest > 0 ? partner = LowerBoundBelow(j, Size(), partner, 1 / rest) : Size();
                const double ab = 1 / a + 1 / b;
                const double pair = 1 / ab;
                Walk(
                    Topology::Parallel3, j, Size(), start, [this, ab](int x) { return 1 / (ab + 1 / V(x)); },
                    [i, j](int x) {
                        return Places{i, j, x};
                    },
                    [this, pair](int x) { return FarFromParallel(pair, V(x), target_); });
            }
        }
    }

    // R1 + (R2 ‖ R3), R2 <= R3: with R1 fixed the sub-pair must come to T - R1, so R2 lies in
    // [T - R1 - L, 2 (T - R1 + L)]; R1 stays below T + L. Below (T - L) / 2 an R1 leaves the
    // sub-pair P more than half: P in ((T - L) / 2, T + L], R2 in (P, 2 P]. There the search
    // fixes either R1 and R2 and walks R3, or R2 and R3 and walks R1, whichever visits fewer
    // fixed pairs.
    void SeriesParallel() {
        const double reach = collector_.Reach();
        const int split = reach == Infinity ? 0 : LowerBound(0, Size(), (target_ - reach) / 2);
        if (split > 0) {
            const double low = (target_ - reach) / 2;
            const double high = target_ + reach;
            long long pairs = 0;
            for (int j = LowerBound(0, Size(), low); j < Size() && V(j) <= 2 * high; ++j)
                pairs += SubPairEnd(j, low, high) - SubPairBegin(j, low);
            const long long perR1 = LowerBound(0, Size(), 2 * target_) - LowerBound(0, Size(), target_);
            if (static_cast<long long>(split) * std::max(1LL, perR1) <= pairs) {
                SeriesParallelFixingR1(0, split);
            } else {
                for (int j = LowerBound(0, Size(), low); j < Size() && V(j) <= 2 * high; ++j) {
                    const double b = V(j);
                    for (int k = SubPairBegin(j, low), end = SubPairEnd(j, low, high); k < end; ++k) {
                        const double pair = b * V(k) / (b + V(k));
                        Walk(
                            Topology::SeriesParallel, 0, split, LowerBound(0, split, target_ - pair),
                            [this, pair](int x) { return V(x) + pair; },
                            [j, k](int x) {
                                return Places{x, j, k};
                            });
                    }
                }
            }
        }
        SeriesParallelFixingR1(split, Size());
    }

    // The first R3 (index, at least R2's) whose pair with R2 is above low.
    int SubPairBegin(int j, double low) const {
        const double b = V(j);
        return b > low ? LowerBound(j, Size(), std::nextafter(b * low / (b - low), Infinity)) : Size();
    }

    // One past the last R3 whose pair with R2 is at most high.
    int SubPairEnd(int j, double low, double high) const {
        const double b = V(j);
        if (b <= low)
            return SubPairBegin(j, low);
        return b > high ? std::max(SubPairBegin(j, low),
                                   LowerBound(j, Size(), std::nextafter(b * high / (b - high), Infinity)))
                        : Size();
    }

    // R1 + (R2 ‖ R3) for R1 from the indices [first, end), while R1 stays below T + L.
    void SeriesParallelFixingR1(int first, int end) {
        for (int i = first; i < end && V(i) < target_ + collector_.Reach(); ++i) {
            const double a = V(i);
            const double rest = target_ - a;
            int partner = Size();
            for (int j = LowerBound(0, Size(), rest - collector_.Reach());
                 j < Size() && V(j) <= 2 * (rest + collector_.Reach()); ++j) {
                const double b = V(j);
                const int start =
                    b > rest ? partner = LowerBoundBelow(j, Size(), partner, b * rest / (b - rest)) : Size();
                Walk(
                    Topology::SeriesParallel, j, Size(), start,
                    [this, a, b](int x) { return a + b * V(x) / (b + V(x)); },
                    [i, j](int x) {
                        return Places{i, j, x};
                    },
                    [this, b, rest](int x) { return FarFromParallel(b, V(x), rest); });
            }
        }
    }

    // R1 ‖ (R2 + R3), R2 <= R3: R1 exceeds T - L; the sum S = R2 + R3 must lie where R1 ‖ S
    // can reach T, and R3 between S / 2 and S. Above 2 (T + L) an R1 can only pair with
    // S <= R1 (else the value exceeds R1 / 2 > T + L), so S lies in (T - L, 2 (T + L)]: there
    // the search fixes either R1 and R3 and walks R2, or R2 and R3 and walks R1, whichever
    // visits fewer fixed pairs.
    void ParallelSeries() {
        const double reach = collector_.Reach();
        const int split = reach == Infinity
                              ? Size()
                              : LowerBound(0, Size(), std::nextafter(2 * (target_ + reach), Infinity));
        ParallelSeriesFixingR1(LowerBound(0, split, target_ - reach), split);
        if (split >= Size())
            return;
        // Pairs (R2, R3) with a sum in (T - L, 2 (T + L)], against R1 and R3 pairs.
        const double low = target_ - reach;
        const double high = 2 * (target_ + reach);
        long long pairsOfSums = 0;
        for (int k = LowerBound(0, Size(), low / 2); k < Size() && V(k) < high; ++k)
            pairsOfSums +=
                std::max(0, std::min(k + 1, LowerBound(0, Size(), std::nextafter(high - V(k), Infinity))) -
                                LowerBound(0, Size(), low - V(k)));
        const long long thirds = LowerBound(0, Size(), high) - LowerBound(0, Size(), low / 2);
        if (static_cast<long long>(Size() - split) * thirds <= pairsOfSums) {
            ParallelSeriesFixingR1(split, Size());
            return;
        }
        for (int k = LowerBound(0, Size(), low / 2); k < Size() && V(k) <= 2 * (target_ + collector_.Reach());
             ++k) {
            const double c = V(k);
            int partner = Size(); // R1 for T shrinks as the sum grows
            for (int j = LowerBound(0, k + 1, target_ - collector_.Reach() - c);
                 j <= k && V(j) + c <= 2 * (target_ + collector_.Reach()); ++j) {
                const double sum = V(j) + c;
                const int start = sum > target_ ? partner = LowerBoundBelow(split, Size(), partner,
                                                                            sum * target_ / (sum - target_))
                                                : Size();
                Walk(
                    Topology::ParallelSeries, split, Size(), start,
                    [this, sum](int x) { return V(x) * sum / (V(x) + sum); },
                    [j, k](int x) {
                        return Places{x, j, k};
                    },
                    [this, sum](int x) { return FarFromParallel(sum, V(x), target_); });
            }
        }
    }

    // R1 ‖ (R2 + R3) for R1 from the indices [first, end).
    void ParallelSeriesFixingR1(int first, int end) {
        for (int i = first; i < end; ++i) {
            const double a = V(i);
            const double reach = collector_.Reach();
            const double low = target_ - reach;
            const double high = target_ + reach;
            // a ‖ S >= T - L needs S >= a (T - L) / (a - (T - L)); a ‖ S <= T + L needs
            // S <= a (T + L) / (a - (T + L)) when a > T + L.
            if (low > 0 && a <= low)
                continue;
            const double sumLow = low > 0 ? a * low / (a - low) : 0;
            const double sumHigh = a > high ? a * high / (a - high) : Infinity;
            const double sum = a > target_ ? a * target_ / (a - target_) : Infinity;
            int partner = Size();
            for (int k = LowerBound(0, Size(), sumLow / 2); k < Size() && V(k) + V(0) <= sumHigh; ++k) {
                const double c = V(k);
                const int start =
                    sum == Infinity ? k + 1 : partner = LowerBoundBelow(0, k + 1, partner, sum - c);
                Walk(
                    Topology::ParallelSeries, 0, k + 1, start,
                    [this, a, c](int x) {
                        const double s = V(x) + c;
                        return a * s / (a + s);
                    },
                    [i, k](int x) {
                        return Places{i, x, k};
                    },
                    [this, a, c](int x) { return FarFromParallel(a, V(x) + c, target_); });
            }
        }
    }

    // ---- Four resistors --------------------------------------------------------------------

    const PairTable& Sums() {
        if (sums_.Size() == 0)
            sums_ = PairTable(set_.Values, PairJoin::Series);
        return sums_;
    }

    const PairTable& Parallels() {
        if (parallels_.Size() == 0)
            parallels_ = PairTable(set_.Values, PairJoin::Parallel);
        return parallels_;
    }

    // Which pair a two-pair network lists first, if the two entries form one in canonical form.
    enum class PairOrder { Skip, XFirst, YFirst };

    // Two pairs X = (R1, R2) from xs and Y = (R3, R4) from ys joined in series or in parallel.
    // The value grows with both, so as X grows the Y that meets the target shrinks: one
    // pointer moves down ys over the whole sweep, and from it a walk goes outward while a
    // network can still enter the list. order(x, y) says how the two entries form the network
    // in its canonical form. xHigh bounds X where the shape lets the smaller pair come first;
    // sameTable (xs and ys one table) visits each two entries once, the smaller place as X.
    template <class Order>
    void JoinPairs(Topology kind, const PairTable& xs, const PairTable& ys, bool series, double xHigh,
                   bool sameTable, Order order) {
        if (xs.Size() == 0 || ys.Size() == 0)
            return;
        const auto valueOf = [series](double x, double y) { return series ? x + y : x * y / (x + y); };
        const auto offer = [&](int x, int y, double v) {
            switch (order(x, y)) {
            case PairOrder::Skip:
                break;
            case PairOrder::XFirst:
                Offer(kind, {xs.First(x), xs.Second(x), ys.First(y), ys.Second(y)}, v);
                break;
            case PairOrder::YFirst:
                Offer(kind, {ys.First(y), ys.Second(y), xs.First(x), xs.Second(x)}, v);
                break;
            }
        };
        const double reach = collector_.Reach();
        // Series: X <= V <= T + L and X >= T - L - the largest Y. Parallel: X >= V >= T - L.
        const double yLargest = ys.Value(ys.Size() - 1);
        const double xLow = series ? target_ - reach - yLargest : target_ - reach;
        // Even the smallest Y leaves room for X only up to T + L - Y in series and, in
        // parallel, up to where X ‖ Y reaches T + L (a millionth of a millionth wider, far
        // beyond the rounding of the bound).
        const double ySmallest = ys.Value(0);
        const double high = target_ + reach;
        if (series)
            xHigh = std::min(xHigh, (high - ySmallest) * (1 + 1e-12));
        else if (ySmallest > high)
            xHigh = std::min(xHigh, high * ySmallest / (ySmallest - high) * (1 + 1e-12));
        int x = xs.FirstNotBelow(xLow);
        int pointer = -1;
        for (; x < xs.Size(); ++x) {
            const double xv = xs.Value(x);
            const double reachNow = collector_.Reach();
            if (xv > xHigh || (series && xv > target_ + reachNow))
                break;
            double wanted = 0;
            if (series)
                wanted = target_ - xv;
            else
                wanted = xv > target_ ? xv * target_ / (xv - target_) : Infinity;
            if (pointer < 0 || wanted == Infinity)
                pointer = ys.FirstNotBelow(wanted);
            else
                while (pointer > 0 && ys.Value(pointer - 1) >= wanted)
                    --pointer;
            const int yLow = sameTable ? x : 0;
            for (int y = std::max(pointer, yLow); y < ys.Size(); ++y) {
                const double v = valueOf(xv, ys.Value(y));
                if (!collector_.Admits(v)) {
                    if (v >= target_)
                        break;
                    continue;
                }
                offer(x, y, v);
            }
            for (int y = pointer; y-- > yLow;) {
                const double v = valueOf(xv, ys.Value(y));
                if (!collector_.Admits(v)) {
                    if (v <= target_)
                        break;
                    continue;
                }
                offer(x, y, v);
            }
            if (wanted == Infinity)
                pointer = -1;
        }
    }

    // R1 + R2 + R3 + R4 as (R1 + R2) + (R3 + R4) with R2 <= R3: the first pair is the smaller.
    void Series4() {
        const PairTable& s = Sums();
        JoinPairs(
            Topology::Series4, s, s, true, (target_ + collector_.Reach()) / 2, true,
            [&s](int x, int y) { return s.Second(x) <= s.First(y) ? PairOrder::XFirst : PairOrder::Skip; });
    }

    // R1 ‖ R2 ‖ R3 ‖ R4 as (R1 ‖ R2) ‖ (R3 ‖ R4) with R2 <= R3: the first pair is the smaller,
    // at most twice the value.
    void Parallel4() {
        const PairTable& p = Parallels();
        JoinPairs(
            Topology::Parallel4, p, p, false, 2 * (target_ + collector_.Reach()), true,
            [&p](int x, int y) { return p.Second(x) <= p.First(y) ? PairOrder::XFirst : PairOrder::Skip; });
    }

    void Series2Parallel() {
        JoinPairs(Topology::Series2Parallel, Sums(), Parallels(), true, Infinity, false,
                  [](int, int) { return PairOrder::XFirst; });
    }

    void Parallel2Series() {
        JoinPairs(Topology::Parallel2Series, Parallels(), Sums(), false, Infinity, false,
                  [](int, int) { return PairOrder::XFirst; });
    }

    // (R1 ‖ R2) + (R3 ‖ R4) and (R1 + R2) ‖ (R3 + R4) with (R1, R2) <= (R3, R4) in order. Each
    // two entries are visited once, the smaller value X: X <= V / 2 in series, X <= 2 V in
    // parallel; the pair that comes first in order is listed first.
    void ParallelPairs() {
        const PairTable& p = Parallels();
        JoinPairs(Topology::ParallelPairs, p, p, true, (target_ + collector_.Reach()) / 2, true,
                  [&p](int x, int y) { return InOrder(p, x, y) ? PairOrder::XFirst : PairOrder::YFirst; });
    }

    void SeriesPairs() {
        const PairTable& s = Sums();
        JoinPairs(Topology::SeriesPairs, s, s, false, 2 * (target_ + collector_.Reach()), true,
                  [&s](int x, int y) { return InOrder(s, x, y) ? PairOrder::XFirst : PairOrder::YFirst; });
    }

    static bool InOrder(const PairTable& t, int x, int y) {
        return t.First(x) != t.First(y) ? t.First(x) < t.First(y) : t.Second(x) <= t.Second(y);
    }

    // R1 joined to R2 joined to a pair from the table: R1 and R2 fixed, the pair the target
    // implies looked up, then a walk outward. value(p) is the network's value with the pair's
    // value p (growing with p), wanted the pair's value that meets the target (Infinity when
    // none does: the values all lie below it), keep(y) whether the pair may follow R2.
    // hint is the place of the look-up for the R2 before, -1 for none; the place is returned.
    template <class ValueOf, class Keep>
    int LookUpPair(Topology kind, const PairTable& pairs, int i, int j, double wanted, int hint,
                   ValueOf value, Keep keep) {
        const int start = pairs.FirstNotBelow(wanted, hint);
        for (int y = start; y < pairs.Size(); ++y) {
            const double v = value(pairs.Value(y));
            if (!collector_.Admits(v)) {
                if (v >= target_)
                    break;
                continue;
            }
            if (keep(y))
                Offer(kind, {i, j, pairs.First(y), pairs.Second(y)}, v);
        }
        for (int y = start; y-- > 0;) {
            const double v = value(pairs.Value(y));
            if (!collector_.Admits(v)) {
                if (v <= target_)
                    break;
                continue;
            }
            if (keep(y))
                Offer(kind, {i, j, pairs.First(y), pairs.Second(y)}, v);
        }
        return start;
    }

    // R1 + (R2 ‖ Q) with Q a pair in parallel (R2 <= R3) or in series. R1 <= V <= T + L; the
    // rest W = T - R1 must come from R2 ‖ Q < R2, so R2 > W - L; with R2 <= R3 <= R4 in
    // parallel, R2 ‖ Q >= R2 / 3, so R2 <= 3 (W + L).
    void SeriesThenParallel(Topology kind, const PairTable& pairs, bool pairInParallel) {
        for (int i = 0; i < Size() && V(i) <= target_ + collector_.Reach(); ++i) {
            const double a = V(i);
            const double rest = target_ - a;
            // The pair wanted shrinks as R2 grows, less and less: most look-ups land near the last.
            int place = -1;
            for (int j = LowerBound(0, Size(), rest - collector_.Reach()); j < Size(); ++j) {
                const double b = V(j);
                if (pairInParallel && b > 3 * (rest + collector_.Reach()))
                    break;
                const double wanted = b > rest ? b * rest / (b - rest) : Infinity;
                place = LookUpPair(
                    kind, pairs, i, j, wanted, place, [a, b](double q) { return a + b * q / (b + q); },
                    [&pairs, j, pairInParallel](int y) { return !pairInParallel || j <= pairs.First(y); });
            }
        }
    }

    // R1 ‖ (R2 + Q) with Q a pair in series (R2 <= R3) or in parallel. R1 >= V >= T - L; the
    // sum U = R2 + Q must make R1 ‖ U = T, so R2 < U; with R2 <= R3 <= R4 in series,
    // U >= 3 R2. The highest U that can still enter is R1 (T + L) / (R1 - (T + L)).
    void ParallelThenSeries(Topology kind, const PairTable& pairs, bool pairInSeries) {
        for (int i = LowerBound(0, Size(), target_ - collector_.Reach()); i < Size(); ++i) {
            const double a = V(i);
            const double high = target_ + collector_.Reach();
            const double sumHigh = a > high ? a * high / (a - high) : Infinity;
            const double sum = a > target_ ? a * target_ / (a - target_) : Infinity;
            // The pair wanted shrinks by R2's steps: most look-ups land near the last.
            int place = -1;
            for (int j = 0; j < Size(); ++j) {
                const double b = V(j);
                if (b >= sumHigh || (pairInSeries && 3 * b > sumHigh))
                    break;
                place = LookUpPair(
                    kind, pairs, i, j, sum - b, place,
                    [a, b](double q) {
                        const double u = b + q;
                        return a * u / (a + u);
                    },
                    [&pairs, j, pairInSeries](int y) { return !pairInSeries || j <= pairs.First(y); });
            }
        }
    }

    void SeriesParallel3() { SeriesThenParallel(Topology::SeriesParallel3, Parallels(), true); }
    void ParallelSeries3() { ParallelThenSeries(Topology::ParallelSeries3, Sums(), true); }
    void SeriesParallelSeries() { SeriesThenParallel(Topology::SeriesParallelSeries, Sums(), false); }
    void ParallelSeriesParallel() {
        ParallelThenSeries(Topology::ParallelSeriesParallel, Parallels(), false);
    }

    const ValueSet& set_;
    double target_;
    Collector collector_;
    PlaceIndex places_;
    std::array<int, 32> partsOf_{}; // PartCount by topology, for the inner loops
    PairTable sums_;                // built on first use by a four-resistor shape
    PairTable parallels_;           // likewise
};

Network ToNetwork(const Candidate& candidate, const ValueSet& set) {
    Network network;
    network.Kind = candidate.Kind;
    for (std::size_t p = 0; p < static_cast<std::size_t>(PartCount(candidate.Kind)); ++p)
        network.Resistors[p] = set.Values[static_cast<std::size_t>(candidate.Index[p])];
    return network;
}

BigUnsigned Big(MicroOhms value) { return BigUnsigned(static_cast<std::uint64_t>(value)); }

Fraction DecimalFraction(const ExactDecimal& value, int extraExponent) {
    Fraction fraction;
    fraction.Numerator = BigUnsigned::FromDecimal(value.Digits);
    const long long exponent = static_cast<long long>(value.Exponent) + extraExponent;
    if (exponent >= 0)
        fraction.Numerator = fraction.Numerator * BigUnsigned::PowerOfTen(static_cast<unsigned>(exponent));
    else
        fraction.Denominator = BigUnsigned::PowerOfTen(static_cast<unsigned>(-exponent));
    return fraction;
}

ExactDecimal DecimalOfMicroOhms(MicroOhms value) {
    ExactDecimal decimal;
    if (value == 0)
        return decimal;
    std::string digits = std::to_string(value);
    int exponent = -6;
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    decimal.Digits = digits;
    decimal.Exponent = exponent;
    return decimal;
}

// The target the walks aim at. Outside the values networks can take, every target on one
// side ranks the networks alike (by value, descending above, ascending below), so a target
// beyond them is held at the highest network value possible or the lowest, which keeps the
// exact fractions small whatever was typed.
Target SearchTarget(const NetworkRequest& request, const ValueSet& set) {
    const MicroOhms highest = set.Values.back() * request.MaxParts;
    const MicroOhms lowest = set.Values.front();
    Target target;
    if (Compare(request.Target, DecimalOfMicroOhms(highest)) > 0) {
        target.Exact.Numerator = Big(highest);
    } else {
        // Below the smallest network value, the smallest value divided among MaxParts? A
        // target under 10^-30 Ω is, whatever the set.
        const Fraction lowestNetwork{Big(lowest), Big(request.MaxParts)};
        const long long lead = static_cast<long long>(request.Target.Exponent) +
                               static_cast<long long>(request.Target.Digits.size());
        if (lead < -30) {
            target.Exact = lowestNetwork;
        } else {
            target.Exact = DecimalFraction(request.Target, 6);
            if (CompareFractions(target.Exact.Numerator, target.Exact.Denominator, lowestNetwork.Numerator,
                                 lowestNetwork.Denominator) < 0)
                target.Exact = lowestNetwork;
        }
    }
    target.Approx = NearestDouble(target.Exact);
    return target;
}

// Everything the exact order needs of one candidate: |V - T| = Gap / Denominator of V,
// up to the common factor of the target's denominator.
struct ExactKey {
    BigUnsigned Gap;
    BigUnsigned Denominator;
};

ExactKey MakeKey(const Network& network, const Target& target) {
    const Fraction value = ExactNetworkValue(network);
    const BigUnsigned left = value.Numerator * target.Exact.Denominator;
    const BigUnsigned right = target.Exact.Numerator * value.Denominator;
    ExactKey key;
    key.Gap = left >= right ? left - right : right - left;
    key.Denominator = value.Denominator;
    return key;
}

// Ties of distance: fewer resistors, the topology's order, then the resistors in order. The
// topologies are listed by their number of resistors, so their order covers the first rule.
bool TieOrder(const Network& a, const Network& b) {
    if (a.Kind != b.Kind)
        return a.Kind < b.Kind;
    return a.Resistors < b.Resistors;
}

// The candidates in their exact order: by double distance, then every run of distances
// too close for doubles to tell apart re-ordered exactly. Within a run two distances that
// are both exact, or that differ by more than their slack, still compare as doubles; only
// the rest compare as fractions, worked out once per candidate and only when needed.
void OrderExactly(std::vector<Candidate>& candidates, const ValueSet& set, const Target& target) {
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.Distance < b.Distance; });
    const auto slack = [&target](const Candidate& c) {
        return c.Exact ? 0.0 : SlackFactor * (c.Value + target.Approx);
    };
    double widest = 0;
    for (const Candidate& candidate : candidates)
        widest = std::max(widest, slack(candidate));
    std::size_t begin = 0;
    while (begin < candidates.size()) {
        std::size_t end = begin + 1;
        while (end < candidates.size() &&
               candidates[end].Distance - candidates[end - 1].Distance <= 2 * widest)
            ++end;
        if (end - begin > 1) {
            struct Entry {
                Network Net;
                Candidate Source;
                std::size_t Slot; // its place in keys
            };
            std::vector<Entry> run;
            for (std::size_t c = begin; c < end; ++c)
                run.push_back({ToNetwork(candidates[c], set), candidates[c], c - begin});
            std::vector<std::optional<ExactKey>> keys(run.size());
            const auto keyOf = [&keys, &target](const Entry& entry) -> const ExactKey& {
                std::optional<ExactKey>& key = keys[entry.Slot];
                if (!key)
                    key = MakeKey(entry.Net, target);
                return *key;
            };
            // Exact hits are common among ties and need no multiplication to compare.
            const auto hits = [&keyOf](const Entry& entry) {
                return entry.Source.Exact ? entry.Source.Distance == 0 : keyOf(entry).Gap.IsZero();
            };
            std::sort(run.begin(), run.end(), [&](const Entry& a, const Entry& b) {
                const double gap = std::abs(a.Source.Distance - b.Source.Distance);
                if (a.Source.Distance != b.Source.Distance && gap > slack(a.Source) + slack(b.Source))
                    return a.Source.Distance < b.Source.Distance;
                const bool aHits = hits(a);
                const bool bHits = hits(b);
                if (aHits != bHits)
                    return aHits;
                if (!aHits && !(a.Source.Exact && b.Source.Exact)) {
                    const ExactKey& x = keyOf(a);
                    const ExactKey& y = keyOf(b);
                    const int order = CompareFractions(x.Gap, x.Denominator, y.Gap, y.Denominator);
                    if (order != 0)
                        return order < 0;
                }
                return TieOrder(a.Net, b.Net);
            });
            for (std::size_t c = begin; c < end; ++c)
                candidates[c] = run[c - begin].Source;
        }
        begin = end;
    }
}

// The exact value of a part of the network: a series join adds its members, a parallel join
// adds their conductances. A whole denominator of 1 is not multiplied in, so the fractions of
// sums stay as small as the sums.
Fraction ExactValue(const ShapePart& part, const Network& network) {
    if (part.What == ShapePart::Join::Resistor)
        return {Big(network.Resistors[static_cast<std::size_t>(part.Place)]), BigUnsigned(1)};
    const bool series = part.What == ShapePart::Join::Series;
    Fraction total = ExactValue(part.Parts[0], network);
    for (std::size_t m = 1; m < part.Parts.size(); ++m) {
        const Fraction member = ExactValue(part.Parts[m], network);
        const bool wholeTotal = total.Denominator == BigUnsigned(1);
        const bool wholeMember = member.Denominator == BigUnsigned(1);
        const BigUnsigned left = wholeMember ? total.Numerator : total.Numerator * member.Denominator;
        const BigUnsigned right = wholeTotal ? member.Numerator : member.Numerator * total.Denominator;
        if (series) {
            // N/D + n/d = (N d + n D) / (D d)
            total.Numerator = left + right;
            total.Denominator =
                wholeTotal ? member.Denominator
                           : (wholeMember ? total.Denominator : total.Denominator * member.Denominator);
        } else {
            // N/D ‖ n/d = N n / (N d + n D)
            total.Numerator = total.Numerator * member.Numerator;
            total.Denominator = left + right;
        }
    }
    return total;
}

// The double value of a part, as the figures work it out: a pair in parallel as a b / (a + b).
double ApproxValue(const ShapePart& part, const Network& network) {
    if (part.What == ShapePart::Join::Resistor)
        return static_cast<double>(network.Resistors[static_cast<std::size_t>(part.Place)]);
    if (part.What == ShapePart::Join::Series) {
        double sum = ApproxValue(part.Parts[0], network);
        for (std::size_t m = 1; m < part.Parts.size(); ++m)
            sum += ApproxValue(part.Parts[m], network);
        return sum;
    }
    if (part.Parts.size() == 2) {
        const double a = ApproxValue(part.Parts[0], network);
        const double b = ApproxValue(part.Parts[1], network);
        return a * b / (a + b);
    }
    double conductance = 0;
    for (const ShapePart& member : part.Parts)
        conductance += 1 / ApproxValue(member, network);
    return 1 / conductance;
}

// A value in the product for a sensitivity, named by the part it belongs to so that a part's
// value in the numerator cancels against the same part's in the denominator.
struct Factor {
    const ShapePart* Part = nullptr;
    double Value = 0;
};

// The factors of one side of a sensitivity: at most the resistor or V and two for each of
// three joins on the way down.
struct Factors {
    std::array<Factor, 8> Items;
    std::size_t Size = 0;
    void Push(Factor factor) { Items[Size++] = factor; }
};

// The product of the factors not cancelled, resistor first, then V, then the joins from the
// top.
double Product(const Factors& factors, const std::array<bool, 8>& cancelled, const ShapePart& leaf,
               const ShapePart& root) {
    const auto rank = [&leaf, &root](const Factor& f) {
        return f.Part == &leaf ? 0 : (f.Part == &root ? 1 : 2);
    };
    double product = 1;
    bool first = true;
    for (int wanted = 0; wanted < 3; ++wanted) {
        for (std::size_t f = 0; f < factors.Size; ++f) {
            if (cancelled[f] || rank(factors.Items[f]) != wanted)
                continue;
            product = first ? factors.Items[f].Value : product * factors.Items[f].Value;
            first = false;
        }
    }
    return product;
}

// Walks down to every resistor. s_i = (R_i / V) times, for every parallel join on the way,
// (V_join / V_member)^2 (a series join passes dV/dmember = 1). Factors that cancel are left
// out and the rest multiplied resistor first, then V, then the joins from the top, so that
// s = a / V in series, V / a in parallel, P^2 / (b V) for b inside a parallel pair P and
// b V / S^2 for b inside a series pair S.
void CollectSensitivities(const ShapePart& part, const Network& network, const ShapePart& root, double v,
                          Factors& numerator, Factors& denominator, std::array<double, 4>& s) {
    if (part.What == ShapePart::Join::Resistor) {
        Factors top;
        top.Push({&part, static_cast<double>(network.Resistors[static_cast<std::size_t>(part.Place)])});
        for (std::size_t f = 0; f < numerator.Size; ++f)
            top.Push(numerator.Items[f]);
        Factors bottom;
        bottom.Push({&root, v});
        for (std::size_t f = 0; f < denominator.Size; ++f)
            bottom.Push(denominator.Items[f]);
        std::array<bool, 8> topCancelled{};
        std::array<bool, 8> bottomCancelled{};
        for (std::size_t t = 0; t < top.Size; ++t) {
            for (std::size_t b = 0; b < bottom.Size; ++b) {
                if (!bottomCancelled[b] && bottom.Items[b].Part == top.Items[t].Part) {
                    bottomCancelled[b] = true;
                    topCancelled[t] = true;
                    break;
                }
            }
        }
        s[static_cast<std::size_t>(part.Place)] =
            Product(top, topCancelled, part, root) / Product(bottom, bottomCancelled, part, root);
        return;
    }
    const bool parallel = part.What == ShapePart::Join::Parallel;
    const double joinValue = &part == &root ? v : ApproxValue(part, network);
    for (const ShapePart& member : part.Parts) {
        if (parallel) {
            const double memberValue = ApproxValue(member, network);
            numerator.Push({&part, joinValue});
            numerator.Push({&part, joinValue});
            denominator.Push({&member, memberValue});
            denominator.Push({&member, memberValue});
        }
        CollectSensitivities(member, network, root, v, numerator, denominator, s);
        if (parallel) {
            numerator.Size -= 2;
            denominator.Size -= 2;
        }
    }
}

// s_i = (R_i / V) dV/dR_i for every resistor, 0 for unused places; v is the value in
// micro-ohms.
std::array<double, 4> Sensitivities(const Network& network, double v) {
    // One resistor or two, the networks most lists hold, without the walk: what it works out
    // for them, 1 for a single resistor, a / V in series and V / a in parallel.
    const auto a = static_cast<double>(network.Resistors[0]);
    const auto b = static_cast<double>(network.Resistors[1]);
    switch (network.Kind) {
    case Topology::Single:
        return {1, 0, 0, 0};
    case Topology::Series:
        return {a / v, b / v, 0, 0};
    case Topology::Parallel:
        return {v / a, v / b, 0, 0};
    default:
        break;
    }
    const ShapePart& root = ShapeOf(network.Kind).Tree;
    std::array<double, 4> s{};
    Factors numerator;
    Factors denominator;
    CollectSensitivities(root, network, root, v, numerator, denominator, s);
    return s;
}

// What every result's figures share: the typed target and the tolerance, exactly.
struct FigureBasis {
    Fraction Target;    // ohms
    Fraction Tolerance; // a fraction of one
    double ToleranceApprox = 0;
    // The same in machine words, where each part has 64 bits or fewer (most targets and
    // tolerances): target p / q, tolerance n / d.
    struct Words {
        WideUnsigned P, Q, N, D;
    };
    std::optional<Words> Wide;
};

// Whether x y has 128 bits or fewer.
bool ProductFits(WideUnsigned x, WideUnsigned y) { return BitsOf(x) + BitsOf(y) <= 128; }

// The exact figures (value, error, worst case) of one resistor or two in 128-bit words, where
// every product fits them: big numbers would take several allocations a result for the same.
bool WideFigures(const Network& network, const FigureBasis& basis, NetworkFigures& figures) {
    if (!basis.Wide || (network.Kind != Topology::Single && network.Kind != Topology::Series &&
                        network.Kind != Topology::Parallel))
        return false;
    const auto [p, q, n, d] = *basis.Wide;
    // The value N / D in micro-ohms, as ExactNetworkValue has it.
    const auto a = static_cast<WideUnsigned>(static_cast<std::uint64_t>(network.Resistors[0]));
    const auto b = static_cast<WideUnsigned>(static_cast<std::uint64_t>(network.Resistors[1]));
    const WideUnsigned valueNumerator = network.Kind == Topology::Single   ? a
                                        : network.Kind == Topology::Series ? a + b
                                                                           : a * b;
    const WideUnsigned valueDenominator = network.Kind == Topology::Parallel ? a + b : 1;
    const WideUnsigned perOhm = static_cast<std::uint64_t>(MicroOhmsPerOhm);
    if (!ProductFits(valueDenominator, perOhm))
        return false;
    const WideUnsigned inOhms = valueDenominator * perOhm;
    if (!ProductFits(valueNumerator, q) || !ProductFits(p, inOhms) || !ProductFits(inOhms, d) ||
        !ProductFits(valueNumerator, d + n))
        return false;
    const WideUnsigned left = valueNumerator * q;
    const WideUnsigned right = p * inOhms;
    const bool below = left < right;
    const WideUnsigned gap = below ? right - left : left - right;
    if (!ProductFits(gap, 100))
        return false;
    const bool whole = valueDenominator == 1 && BitsOf(valueNumerator) <= 53;
    figures.Value = whole ? static_cast<double>(valueNumerator) / static_cast<double>(MicroOhmsPerOhm)
                          : NearestDouble(valueNumerator, inOhms);
    const double error = NearestDouble(gap * 100, right);
    figures.ErrorPercent = below ? -error : error;
    if (n < d)
        figures.WorstLow = NearestDouble(valueNumerator * (d - n), inOhms * d);
    figures.WorstHigh = NearestDouble(valueNumerator * (d + n), inOhms * d);
    return true;
}

// The value, error and worst case from big numbers.
void BigFigures(const Network& network, const FigureBasis& basis, NetworkFigures& figures) {
    const Fraction value = ExactNetworkValue(network);
    const BigUnsigned perOhm(static_cast<std::uint64_t>(MicroOhmsPerOhm));
    const BigUnsigned valueDenominator = value.Denominator * perOhm; // to ohms
    // A whole number of micro-ohms below 2^53 over 10^6: one division of doubles rounds alike.
    const bool whole = value.Denominator == BigUnsigned(1) && value.Numerator.BitLength() <= 53;
    figures.Value = whole
                        ? static_cast<double>(value.Numerator.Low64()) / static_cast<double>(MicroOhmsPerOhm)
                        : NearestDouble({value.Numerator, valueDenominator});

    // 100 (V - T) / T with T = p / q in ohms: 100 (N q - p D) / (D p).
    const Fraction& target = basis.Target;
    const BigUnsigned left = value.Numerator * target.Denominator;
    const BigUnsigned right = target.Numerator * valueDenominator;
    const bool below = left < right;
    const BigUnsigned gap = below ? right - left : left - right;
    const double error = NearestDouble({gap * BigUnsigned(100), valueDenominator * target.Numerator});
    figures.ErrorPercent = below ? -error : error;

    // Every resistor scaled by (1 - t) or (1 + t) scales every network's value alike.
    const Fraction& tolerance = basis.Tolerance;
    const BigUnsigned scaledDenominator = valueDenominator * tolerance.Denominator;
    if (tolerance.Numerator < tolerance.Denominator)
        figures.WorstLow = NearestDouble(
            {value.Numerator * (tolerance.Denominator - tolerance.Numerator), scaledDenominator});
    figures.WorstHigh =
        NearestDouble({value.Numerator * (tolerance.Denominator + tolerance.Numerator), scaledDenominator});
}

NetworkFigures Figures(const Network& network, const FigureBasis& basis) {
    NetworkFigures figures;
    if (!WideFigures(network, basis, figures))
        BigFigures(network, basis, figures);

    // Relative sensitivities s_i = (R_i / V) dV/dR_i; they add up to 1 for every topology.
    const double v = figures.Value * static_cast<double>(MicroOhmsPerOhm); // micro-ohms, as the resistors
    const std::array<double, 4> s = Sensitivities(network, v);
    double squares = 0;
    for (const double si : s) {
        const double square = si * si;
        squares += square;
    }
    const double t = basis.ToleranceApprox;
    const double root = std::sqrt(squares);
    const double spread = t * root;
    figures.SpreadPercent = 100 * spread;
    return figures;
}

} // namespace

int PartCount(Topology topology) { return ShapeOf(topology).Parts; }

Fraction ExactNetworkValue(const Network& network) {
    // One resistor or two, the networks most lists hold, without the walk over the shape: the
    // very fractions ExactValue makes of them.
    const auto a = static_cast<std::uint64_t>(network.Resistors[0]);
    const auto b = static_cast<std::uint64_t>(network.Resistors[1]);
    switch (network.Kind) {
    case Topology::Single:
        return {BigUnsigned(a), BigUnsigned(1)};
    case Topology::Series:
        return {BigUnsigned(a + b), BigUnsigned(1)};
    case Topology::Parallel: {
        return {FromWide(static_cast<WideUnsigned>(a) * b), BigUnsigned(a + b)};
    }
    default:
        return ExactValue(ShapeOf(network.Kind).Tree, network);
    }
}

std::vector<NetworkResult> SearchBestNetworks(const NetworkRequest& request, const ValueSet& set) {
    std::vector<NetworkResult> results;
    // A positive target and a tolerance in [0, 1), both within the double range and of at
    // most MaxSignificantDigits digits, keep every exact figure inside BigUnsigned.
    const double targetApprox = NearestDouble(request.Target);
    const double toleranceApprox = NearestDouble(request.Tolerance);
    const bool targetFits = !request.Target.Negative && targetApprox > 0 && std::isfinite(targetApprox) &&
                            request.Target.Digits.size() <= MaxSignificantDigits;
    const bool toleranceFits = !request.Tolerance.Negative && toleranceApprox < 1 &&
                               request.Tolerance.Exponent >= -400 &&
                               request.Tolerance.Digits.size() <= MaxSignificantDigits;
    if (set.Values.empty() || !targetFits || !toleranceFits || request.MaxParts < 1 || request.MaxParts > 4 ||
        (request.MaxParts == 4 && set.Values.size() > MostValuesForFourParts) || request.Top == 0)
        return results;

    const Target target = SearchTarget(request, set);
    const bool wholeTarget = target.Exact.Denominator == BigUnsigned(1) &&
                             target.Exact.Numerator < BigUnsigned(std::uint64_t{1} << 53);
    Search search(request, set, target.Approx, wholeTarget);
    std::vector<Candidate> candidates = search.Take();
    OrderExactly(candidates, set, target);
    FigureBasis basis;
    basis.Target = DecimalFraction(request.Target, 0);
    basis.Tolerance = DecimalFraction(request.Tolerance, 0);
    basis.ToleranceApprox = NearestDouble(basis.Tolerance);
    const auto word = [](const BigUnsigned& part) { return static_cast<WideUnsigned>(part.Low64()); };
    if (basis.Target.Numerator.BitLength() <= 64 && basis.Target.Denominator.BitLength() <= 64 &&
        basis.Tolerance.Numerator.BitLength() <= 64 && basis.Tolerance.Denominator.BitLength() <= 64)
        basis.Wide = FigureBasis::Words{word(basis.Target.Numerator), word(basis.Target.Denominator),
                                        word(basis.Tolerance.Numerator), word(basis.Tolerance.Denominator)};
    results.reserve(std::min(candidates.size(), request.Top));
    for (std::size_t c = 0; c < candidates.size() && results.size() < request.Top; ++c) {
        NetworkResult result;
        result.Net = ToNetwork(candidates[c], set);
        result.Figures = Figures(result.Net, basis);
        results.push_back(result);
    }
    return results;
}

} // namespace ohmpair
