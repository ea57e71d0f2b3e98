#include "formula_search.h"

#include "double_bits.h"
#include "smallest_bounds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <numeric>
#include <span>
#include <system_error>
#include <type_traits>
#include <utility>

namespace ohmpair {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double Unit = 0x1p-53; // a rounding's relative error at most
// Error bounds are themselves computed in double: a few roundings of relative size Unit
// each, covered by this factor, and an absolute term for results near the underflow range.
constexpr double Grow = 1 + 0x1p-48;
constexpr double Tiny = 0x1p-1000;
// Corner values exact only when their numbers keep clear of BigUnsigned's capacity.
constexpr int LargestCornerBits = 1900;
// With no variable to solve for, the fewest values of a variable an interval test is given.
constexpr int BlockSize = 16;

// A double with a bound on its distance from the exact value. Error < 0: the exact value
// is undefined (a division by an exact zero); Error infinite: the double pass cannot tell
// (a division by a value whose bound includes zero), so the exact pass decides.
struct Approx {
    double Value = 0;
    double Error = 0;
};

constexpr Approx Undefined{0, -1};
constexpr Approx Unknown{0, Infinity};

bool IsUndefined(const Approx& a) { return a.Error < 0; }
bool IsUnknown(const Approx& a) { return a.Error == Infinity; }
bool IsExactZero(const Approx& a) { return a.Value == 0 && a.Error == 0; }
bool MayBeZero(const Approx& a) { return !(std::abs(a.Value) > a.Error); }

Approx Finished(double value, double error) {
    if (!std::isfinite(value) || !std::isfinite(error))
        return Unknown;
    return {value, error};
}

Approx Add(const Approx& a, const Approx& b) {
    // The sum's rounding error exactly (Knuth's two-sum), so exact sums stay exact.
    const double sum = a.Value + b.Value;
    const double bVirtual = sum - a.Value;
    const double aVirtual = sum - bVirtual;
    const double rounding = std::abs((a.Value - aVirtual) + (b.Value - bVirtual));
    if (a.Error == 0 && b.Error == 0)
        return Finished(sum, rounding);
    return Finished(sum, (a.Error + b.Error + rounding) * Grow + Tiny);
}

Approx Negate(const Approx& a) { return {-a.Value, a.Error}; }

Approx Multiply(const Approx& a, const Approx& b) {
    const double product = a.Value * b.Value;
    if (IsExactZero(a) || IsExactZero(b))
        return {0, 0};
    const double spread = std::abs(a.Value) * b.Error + std::abs(b.Value) * a.Error + a.Error * b.Error;
    return Finished(product, (spread + std::abs(product) * Unit) * Grow + Tiny);
}

Approx Divide(const Approx& a, const Approx& b) {
    if (IsExactZero(b))
        return Undefined;
    if (MayBeZero(b))
        return Unknown;
    const double quotient = a.Value / b.Value;
    if (IsExactZero(a))
        return {0, 0};
    // |A/B - a/b| <= (ea + |a/b| eb) / (|b| - eb) for |A - a| <= ea, |B - b| <= eb.
    const double spread = (a.Error + std::abs(quotient) * b.Error) / (std::abs(b.Value) - b.Error);
    return Finished(quotient, (spread + std::abs(quotient) * Unit) * Grow + Tiny);
}

Approx Apply(FormulaOp op, const Approx& a, const Approx& b) {
    if (IsUndefined(a) || IsUndefined(b))
        return Undefined;
    if (IsUnknown(a) || IsUnknown(b))
        return Unknown;
    switch (op) {
    case FormulaOp::Negate:
        return Negate(a);
    case FormulaOp::Add:
        return Add(a, b);
    case FormulaOp::Subtract:
        return Add(a, Negate(b));
    case FormulaOp::Multiply:
        return Multiply(a, b);
    case FormulaOp::Divide:
        return Divide(a, b);
    case FormulaOp::Parallel:
        return Divide(Multiply(a, b), Add(a, b));
    default:
        return a;
    }
}

// Every value an operation can give for operands anywhere in their intervals.
struct Interval {
    double Low = 0;
    double High = 0;
};

constexpr Interval Everything{-Infinity, Infinity};

// One rounding of relative size Unit at most on each bound, or an underflow: widened past both.
Interval Outward(double low, double high) {
    if (std::isnan(low) || std::isnan(high))
        return Everything;
    return {low - std::abs(low) * 0x1p-50 - Tiny, high + std::abs(high) * 0x1p-50 + Tiny};
}

// Where the exact value of a double with its bound lies: everything when unknown or undefined.
Interval SpanOf(const Approx& a) {
    if (IsUnknown(a) || IsUndefined(a))
        return Everything;
    return a.Error == 0 ? Interval{a.Value, a.Value} : Outward(a.Value - a.Error, a.Value + a.Error);
}

// The four products or quotients of the bounds; an infinity times zero spans everything.
Interval Hull(std::array<double, 4> bounds) {
    if (std::any_of(bounds.begin(), bounds.end(), [](double x) { return std::isnan(x); }))
        return Everything;
    return Outward(*std::min_element(bounds.begin(), bounds.end()),
                   *std::max_element(bounds.begin(), bounds.end()));
}

Interval Spanned(FormulaOp op, const Interval& a, const Interval& b) {
    switch (op) {
    case FormulaOp::Negate:
        return {-a.High, -a.Low};
    case FormulaOp::Add:
        return Outward(a.Low + b.Low, a.High + b.High);
    case FormulaOp::Subtract:
        return Outward(a.Low - b.High, a.High - b.Low);
    case FormulaOp::Multiply:
        return Hull({a.Low * b.Low, a.Low * b.High, a.High * b.Low, a.High * b.High});
    case FormulaOp::Divide:
        if (!(b.Low > 0 || b.High < 0))
            return Everything;
        return Hull({a.Low / b.Low, a.Low / b.High, a.High / b.Low, a.High / b.High});
    case FormulaOp::Parallel:
        return Spanned(FormulaOp::Divide, Spanned(FormulaOp::Multiply, a, b), Spanned(FormulaOp::Add, a, b));
    default:
        return Everything;
    }
}

struct Candidate {
    double Lower = 0; // the exact |f - target| lies in [Lower, Upper]
    double Upper = 0;
    double Value = 0; // f, within Error of the exact value
    double Error = 0;
    std::array<int, 3> Index{}; // per variable, into the value table
    // -1 when f lies below the target beyond doubt, 1 above, 0 when that is not certain.
    std::int8_t Side = 0;
};

// Where the exact f lies.
Interval ValuesOf(const Candidate& c) { return SpanOf({c.Value, c.Error}); }

// Whether the candidate's distance is far less certain than its value: the target's own
// rounding makes nearly all of its bound (values of some ohms against a target of 1e30), so
// that on one side of the target the values part what the distances cannot.
bool ValueTells(const Candidate& c) { return c.Side != 0 && c.Upper - c.Lower > 1024 * c.Error; }

// -1 or 1 when a precedes b or follows it beyond doubt by value, on the same side of the
// target where the values part what the distances cannot; 0 otherwise.
int ValueOrder(const Candidate& a, const Candidate& b) {
    if (a.Side != b.Side || !ValueTells(a) || !ValueTells(b))
        return 0;
    const Interval x = ValuesOf(a);
    const Interval y = ValuesOf(b);
    if (x.High < y.Low)
        return a.Side < 0 ? 1 : -1;
    if (y.High < x.Low)
        return a.Side < 0 ? -1 : 1;
    return 0;
}

// A value in ohms as a word fraction in lowest terms: 4k7 is 4700/1, 1R2 is 6/5, so that
// products of several values still fit machine words.
WordFraction OhmsFraction(MicroOhms value) {
    auto numerator = static_cast<std::uint64_t>(value);
    auto denominator = static_cast<std::uint64_t>(MicroOhmsPerOhm); // 2^6 5^6
    const int twos = std::min(std::countr_zero(numerator), 6);
    numerator >>= twos;
    denominator >>= twos;
    for (int fives = 0; fives < 6 && numerator % 5 == 0; ++fives) {
        numerator /= 5;
        denominator /= 5;
    }
    return {numerator, denominator};
}

// The values at the table indices in ohms, as word fractions.
struct OhmsAt {
    OhmsAt(const CompiledFormula& formula, const ValueSet& set, const std::array<int, 3>& index)
        : Count(formula.Variables.size()) {
        for (std::size_t v = 0; v < Count; ++v)
            Ohms[v] = OhmsFraction(set.Values[static_cast<std::size_t>(index[v])]);
    }
    std::span<const WordFraction> Words() const { return {Ohms.data(), Count}; }

    std::array<WordFraction, MaxFormulaVariables> Ohms{};
    std::size_t Count = 0;
};

// The exact value of the assignment at the table indices; nothing when it divides by zero.
std::optional<SignedFraction> ExactValueAt(const CompiledFormula& formula, const ValueSet& set,
                                           const std::array<int, 3>& index) {
    return EvaluateExact(formula, OhmsAt(formula, set, index).Words());
}

// |f - target| exactly: in machine words where they hold it, else in big numbers.
struct ExactKey {
    std::optional<WideFraction> Wide;
    std::optional<SignedFraction> Big; // where Wide is not
};

ExactKey MakeKey(const CompiledFormula& formula, const ValueSet& set, const std::array<int, 3>& index,
                 const SignedFraction& target, const std::optional<WideFraction>& wideTarget) {
    const OhmsAt ohms(formula, set, index);
    ExactKey key;
    WideFraction f;
    WideFraction gap;
    const WideOutcome outcome = EvaluateWide(formula, ohms.Words(), f);
    if (outcome == WideOutcome::Value && wideTarget &&
        ApplyWide(FormulaOp::Subtract, f, *wideTarget, gap) == WideOutcome::Value) {
        key.Wide = gap;
        return key;
    }
    // Undefined is not reached: a kept candidate has a value.
    const std::optional<SignedFraction> value =
        outcome == WideOutcome::DividesByZero ? std::nullopt : EvaluateExact(formula, ohms.Words());
    key.Big = Difference(value.value_or(SignedFraction{}), target);
    return key;
}

// -1, 0 or 1 as one key's distance compares to the other's.
int CompareKeys(const ExactKey& x, const ExactKey& y) {
    if (x.Wide && y.Wide)
        return CompareMagnitudes(*x.Wide, *y.Wide);
    const SignedFraction a = x.Wide ? SignedOf(*x.Wide) : *x.Big;
    const SignedFraction b = y.Wide ? SignedOf(*y.Wide) : *y.Big;
    return CompareFractions(a.Numerator, a.Denominator, b.Numerator, b.Denominator);
}

// Whether every value of one assignment is the other's times the same factor (values are
// positive): a scale-free formula (ScaleFree) has the same value at both.
bool Scaled(std::span<const MicroOhms> values, std::span<const MicroOhms> other) {
    for (std::size_t v = 1; v < values.size(); ++v)
        if (static_cast<WideUnsigned>(values[v]) * static_cast<std::uint64_t>(other[0]) !=
            static_cast<WideUnsigned>(values[0]) * static_cast<std::uint64_t>(other[v]))
            return false;
    return true;
}

// The same for two assignments by their table indices.
bool Scaled(const ValueSet& set, std::size_t variables, const std::array<int, 3>& index,
            const std::array<int, 3>& other) {
    std::array<MicroOhms, MaxFormulaVariables> values{};
    std::array<MicroOhms, MaxFormulaVariables> others{};
    for (std::size_t v = 0; v < variables; ++v) {
        values[v] = set.Values[static_cast<std::size_t>(index[v])];
        others[v] = set.Values[static_cast<std::size_t>(other[v])];
    }
    return Scaled(std::span(values.data(), variables), std::span(others.data(), variables));
}

// The first `top` candidates in the exact order. Sorted by lowest possible distance, they
// fall into runs whose bounds overlap; runs are ordered by their bounds alone, and inside a
// run two candidates are ordered by their bounds where these separate them, else by exact
// distance, then by the values in order.
std::vector<Candidate> OrderExactly(std::vector<Candidate> candidates, const CompiledFormula& formula,
                                    const ValueSet& set, const SignedFraction& target, std::size_t top,
                                    bool scaleFree) {
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.Lower < b.Lower; });
    const std::optional<WideFraction> wideTarget = WideOf(target);
    const std::size_t variables = formula.Variables.size();
    std::vector<Candidate> ordered;
    std::size_t begin = 0;
    while (begin < candidates.size() && ordered.size() < top) {
        std::size_t end = begin + 1;
        double reach = candidates[begin].Upper;
        while (end < candidates.size() && candidates[end].Lower <= reach) {
            reach = std::max(reach, candidates[end].Upper);
            ++end;
        }
        // The run's best in exact order, kept in a heap of the places still open: a run of
        // exact ties can hold every assignment, and only that many exact keys are kept.
        struct Ranked {
            std::size_t Slot = 0;
            // Worked out when the bounds cannot decide; kept apart, as the heap moves the places.
            mutable std::unique_ptr<const ExactKey> Key;
        };
        const auto keyOf = [&](const Ranked& r) -> const ExactKey& {
            if (!r.Key)
                r.Key = std::make_unique<const ExactKey>(
                    MakeKey(formula, set, candidates[r.Slot].Index, target, wideTarget));
            return *r.Key;
        };
        const auto before = [&](const Ranked& x, const Ranked& y) {
            const Candidate& a = candidates[x.Slot];
            const Candidate& b = candidates[y.Slot];
            if (a.Upper < b.Lower)
                return true;
            if (b.Upper < a.Lower)
                return false;
            if (a.Side != 0 && a.Side == b.Side)
                if (const int byValue = ValueOrder(a, b); byValue != 0)
                    return byValue < 0;
            if (a.Lower == a.Upper && b.Lower == b.Upper && a.Upper == b.Upper)
                return a.Index < b.Index; // two exact distances, equal
            if (scaleFree && Scaled(set, variables, a.Index, b.Index))
                return a.Index < b.Index; // one value, at 1k/2k and at 10k/20k
            const ExactKey& kx = keyOf(x);
            const ExactKey& ky = keyOf(y);
            const int order = CompareKeys(kx, ky);
            if (order != 0)
                return order < 0;
            return a.Index < b.Index;
        };
        const std::size_t open = top - ordered.size();
        std::vector<Ranked> best;
        best.reserve(std::min(open, end - begin) + 1);
        for (std::size_t c = begin; c < end; ++c) {
            Ranked entry{c, nullptr};
            if (best.size() < open) {
                best.push_back(std::move(entry));
                std::push_heap(best.begin(), best.end(), before);
            } else if (before(entry, best.front())) {
                std::pop_heap(best.begin(), best.end(), before);
                best.back() = std::move(entry);
                std::push_heap(best.begin(), best.end(), before);
            }
        }
        std::sort_heap(best.begin(), best.end(), before);
        for (const Ranked& r : best)
            ordered.push_back(candidates[r.Slot]);
        begin = end;
    }
    return ordered;
}

// The candidates that may still make the list. One enters while its lowest possible
// distance does not exceed Limit(), the highest possible distance of the list's last place.
class Collector {
public:
    // exactOrder gives the first `top` of some candidates in the exact order.
    using ExactOrder = std::function<std::vector<Candidate>(std::vector<Candidate>)>;

    Collector(std::size_t top, ExactOrder exactOrder)
        : top_(top), pruneAt_(4 * top + 256), crowd_(64 * top + 4096), exactOrder_(std::move(exactOrder)),
          uppers_(top) {}

    double Limit() const { return limit_; }
    std::size_t Top() const { return top_; }

    // Whether top_ candidates met so far precede one beyond doubt.
    bool Beaten(const Candidate& c) const { return c.Lower > limit_ || (c.Side != 0 && BeatenBySide(c)); }

    // The same for every value in an interval, against a target in its interval.
    bool Beaten(const Interval& values, const Interval& target) const {
        return (values.High < target.Low && values.High < belowBound_) ||
               (values.Low > target.High && values.Low > aboveBound_);
    }

    void Add(const Candidate& candidate) {
        if (Beaten(candidate))
            return;
        kept_.push_back(candidate);
        if (uppers_.Add(candidate.Upper))
            limit_ = uppers_.Largest();
        if (kept_.size() >= pruneAt_) {
            Prune();
            // Ties the bounds cannot part (equal values computed with rounding) are settled
            // exactly, so that memory stays bounded when every assignment ties.
            if (kept_.size() > crowd_)
                kept_ = exactOrder_(std::move(kept_));
            pruneAt_ = std::max(pruneAt_, 2 * kept_.size());
        }
    }

    std::vector<Candidate> Take() {
        Prune();
        return std::move(kept_);
    }

private:
    // Drops every candidate that top_ others certainly precede.
    void Prune() {
        std::erase_if(kept_, [this](const Candidate& c) { return Beaten(c); });
        PruneByDistance();
        // Where the distances cannot part them, the values may.
        if (kept_.size() > 2 * top_ + 64 && std::any_of(kept_.begin(), kept_.end(), ValueTells))
            BoundSides();
    }

    bool BeatenBySide(const Candidate& c) const {
        if (c.Side < 0)
            return belowBound_ > -Infinity && ValuesOf(c).High < belowBound_;
        return aboveBound_ < Infinity && ValuesOf(c).Low > aboveBound_;
    }

    // By distance: beyond the limit, every one; at it, an exact tie loses to the list's places
    // at the limit when its values come later, so a run of equal distances (a variable the
    // formula does not change) keeps only the places it can take.
    void PruneByDistance() {
        if (kept_.size() <= top_)
            return;
        const auto order = [](const Candidate& a, const Candidate& b) {
            return a.Upper < b.Upper || (a.Upper == b.Upper && a.Index < b.Index);
        };
        const auto last = kept_.begin() + static_cast<std::ptrdiff_t>(top_ - 1);
        std::nth_element(kept_.begin(), last, kept_.end(), order);
        const Candidate pivot = *last;
        const auto beaten = [&pivot](const Candidate& c) {
            return c.Lower > pivot.Upper ||
                   (c.Lower == pivot.Upper && c.Upper == pivot.Upper && pivot.Index < c.Index);
        };
        kept_.erase(std::remove_if(last + 1, kept_.end(), beaten), kept_.end());
    }

    // On either side of the target, the top_-th value nearest it beyond doubt among those
    // kept: a value on that side further out is beaten, whatever the distances' rounding
    // (values of some ohms against a target of 1e30 all round to one distance). Drops those.
    void BoundSides() {
        if (top_ == 0 || kept_.size() <= top_)
            return;
        for (const int side : {-1, 1}) {
            nearness_.clear();
            for (const Candidate& c : kept_)
                if (c.Side == side)
                    nearness_.push_back(side < 0 ? ValuesOf(c).Low : -ValuesOf(c).High);
            if (nearness_.size() < top_)
                continue;
            const auto at = nearness_.begin() + static_cast<std::ptrdiff_t>(top_ - 1);
            std::nth_element(nearness_.begin(), at, nearness_.end(), std::greater<>());
            if (side < 0)
                belowBound_ = std::max(belowBound_, *at);
            else
                aboveBound_ = std::min(aboveBound_, -*at);
        }
        std::erase_if(kept_, [this](const Candidate& c) { return Beaten(c); });
    }

    std::size_t top_;
    std::size_t pruneAt_;
    std::size_t crowd_;
    ExactOrder exactOrder_;
    double limit_ = Infinity;
    SmallestBounds uppers_;         // of the distances seen
    double belowBound_ = -Infinity; // below the target, a value under it is beaten
    double aboveBound_ = Infinity;  // above it, a value over it
    std::vector<Candidate> kept_;
    std::vector<double> nearness_; // BoundSides' own
};

// One operation on the solved variable's way to the formula's value.
struct PathStage {
    FormulaOp Op = FormulaOp::Negate;
    std::uint32_t Step = 0;    // the operation's step
    std::uint32_t Sibling = 0; // the other operand's step (not for Negate)
    bool PathOnLeft = true;    // the variable's side of the operation
};

// A range of table indices, both ends included.
struct IndexRange {
    int First = 0;
    int Last = -1;
};

Approx TargetApprox(const SignedFraction& target) {
    const double value = NearestDouble(target);
    const bool whole = target.Denominator == BigUnsigned(1) && target.Numerator.BitLength() <= 53;
    return {value, whole ? 0.0 : std::abs(value) * Unit};
}

// The set's values in ohms as doubles, each with its bound.
void ValuesInOhms(const ValueSet& set, std::vector<double>& ohms, std::vector<double>& errors) {
    for (const MicroOhms value : set.Values) {
        ohms.push_back(OhmsOf(value));
        errors.push_back(value % MicroOhmsPerOhm == 0 ? 0.0 : ohms.back() * Unit);
    }
}

// Every value the formula takes with each variable anywhere between the set's least and
// greatest values: interval arithmetic, each bound rounded outward.
Interval ValuesSpanned(const CompiledFormula& formula, const ValueSet& set) {
    const double least = OhmsOf(set.Values.front());
    const double greatest = OhmsOf(set.Values.back());
    const Interval ohms = Outward(least, greatest);
    std::vector<Interval> steps(formula.Steps.size());
    for (std::size_t s = 0; s < formula.Steps.size(); ++s) {
        const FormulaStep& step = formula.Steps[s];
        switch (step.Op) {
        case FormulaOp::Constant: {
            const FormulaConstant& constant = formula.Constants[step.Index];
            steps[s] = Outward(constant.Approx - constant.Error, constant.Approx + constant.Error);
            break;
        }
        case FormulaOp::Variable:
            steps[s] = ohms;
            break;
        default:
            steps[s] = Spanned(step.Op, steps[step.Left],
                               steps[step.Op == FormulaOp::Negate ? step.Left : step.Right]);
            break;
        }
    }
    return steps.back();
}

// A target beyond every value the formula takes ranks the assignments as any other target
// beyond them on the same side does: by value alone. Far out (5e49 for values of some
// megohms) the target's own rounding is the same for every distance and larger than their
// differences, so that the double pass could part none of them; the nearest power of two
// beyond the values (or zero) ranks them the same, exactly, with distances at their own
// scale. Nothing when the target may lie among the values.
std::optional<SignedFraction> RankingTarget(const Interval& values, const Approx& t) {
    const bool above = t.Value - t.Error > values.High;
    if (!above && !(t.Value + t.Error < values.Low))
        return std::nullopt;
    // The bound on the target's side, as a magnitude beyond which the power of two lies.
    const double bound = above ? values.High : -values.Low;
    if (bound <= 0)
        return SignedFraction{};
    int exponent = 0;
    std::frexp(bound, &exponent); // bound < 2^exponent
    if (exponent > MaxTargetBits / 2)
        return std::nullopt;
    return SignedFraction{!above, BigUnsigned(1) << static_cast<unsigned>(std::max(exponent, 0)),
                          BigUnsigned(1)};
}

// What searches of one formula over one set rank by: the formula's varying part
// (SplitConstant) where its constant part is larger than every value the varying part
// takes, or where these are unbounded, so that the constant's rounding could hide how the
// values differ; else the formula itself. With the values it takes.
class SearchedFormula {
public:
    SearchedFormula(const CompiledFormula& formula, const ValueSet& set)
        : formula_(formula), set_(set), split_(SplitConstant(formula)) {
        if (split_) {
            values_ = ValuesSpanned(split_->Varying, set);
            const double largest = std::max(std::abs(values_.Low), std::abs(values_.High));
            if (std::isfinite(largest) && std::abs(NearestDouble(split_->Constant)) <= largest)
                split_.reset();
        }
        if (!split_)
            values_ = ValuesSpanned(formula, set);
    }

    const CompiledFormula& Formula() const { return split_ ? split_->Varying : formula_; }

    // What a search for the target ranks by. |f - target| is |v - (target - c)| where
    // f = c + v, and beyond every value a nearer target ranks alike (RankingTarget): the
    // search works with that formula and target, so that its double pass parts what the
    // rounding of a large constant or target would hide. The ranking is the formula's own.
    class Ranking {
    public:
        const CompiledFormula& Formula() const { return *formula_; }
        const SignedFraction& Target() const { return moved_ ? *moved_ : *given_; }
        const Approx& TargetInDouble() const { return approx_; }

    private:
        friend class SearchedFormula;
        const CompiledFormula* formula_ = nullptr;
        const SignedFraction* given_ = nullptr;
        std::optional<SignedFraction> moved_;
        Approx approx_;
    };

    Ranking RankingFor(const SignedFraction& target) const {
        Ranking ranking;
        ranking.formula_ = &formula_;
        ranking.given_ = &target;
        Interval values = values_;
        if (split_) {
            SignedFraction shifted = Reduced(Difference(target, split_->Constant));
            if (static_cast<int>(shifted.Numerator.BitLength() + shifted.Denominator.BitLength()) <=
                MaxTargetBits) {
                ranking.formula_ = &split_->Varying;
                ranking.moved_ = std::move(shifted);
            } else {
                values = ValuesSpanned(formula_, set_); // a target too long to take the constant off
            }
        }
        ranking.approx_ = TargetApprox(ranking.Target());
        if (std::optional<SignedFraction> outside = RankingTarget(values, ranking.approx_)) {
            ranking.moved_ = std::move(*outside);
            ranking.approx_ = TargetApprox(*ranking.moved_);
        }
        return ranking;
    }

private:
    const CompiledFormula& formula_;
    const ValueSet& set_;
    std::optional<SplitFormula> split_;
    Interval values_; // those Formula() takes over the set
};

// The formula's value when the double pass cannot tell, from the exact pass: Undefined when
// the assignment divides by zero.
Approx SettledValue(const CompiledFormula& formula, const ValueSet& set, const std::array<int, 3>& index) {
    const std::optional<SignedFraction> exact = ExactValueAt(formula, set, index);
    if (!exact)
        return Undefined;
    const double value = NearestDouble(*exact);
    return Finished(value, std::abs(value) * Unit + Tiny);
}

// The bounds on |f - target| of a value f the double pass could tell.
void MeasureDistance(const Approx& f, const Approx& target, Candidate& candidate) {
    const Approx gap = Add(f, Negate(target));
    const double distance = std::abs(gap.Value);
    // An exact distance keeps no slack, so that exact ties need no fractions.
    const double error = gap.Error == 0 ? 0.0 : (gap.Error + distance * Unit) * Grow + Tiny;
    candidate.Lower = distance - error;
    candidate.Upper = distance + error;
    candidate.Value = f.Value;
    candidate.Error = f.Error;
    candidate.Side = candidate.Lower > 0 ? (gap.Value < 0 ? -1 : 1) : 0;
}

// Step s in double with its bound, its operands' values already in slots and the variables
// at the table indices.
Approx StepValue(const CompiledFormula& formula, std::size_t s, const std::vector<Approx>& slots,
                 const std::vector<double>& ohms, const std::vector<double>& ohmsError,
                 const std::array<int, 3>& index) {
    const FormulaStep& step = formula.Steps[s];
    switch (step.Op) {
    case FormulaOp::Constant: {
        const FormulaConstant& constant = formula.Constants[step.Index];
        return {constant.Approx, constant.Error};
    }
    case FormulaOp::Variable: {
        const auto i = static_cast<std::size_t>(index[step.Index]);
        return {ohms[i], ohmsError[i]};
    }
    case FormulaOp::Negate:
        return Apply(step.Op, slots[step.Left], Approx{});
    default:
        return Apply(step.Op, slots[step.Left], slots[step.Right]);
    }
}

// op over each place [from, to) of a row, each operand a value for the whole row (Left and
// Right an Approx) or one per place (a vector of them).
template <typename Left, typename Right, typename Op>
void RowOf(const Left& left, const Right& right, const Op& op, std::size_t from, std::size_t to,
           std::vector<Approx>& out) {
    const auto at = [](const auto& operand, std::size_t i) -> const Approx& {
        if constexpr (std::is_same_v<std::decay_t<decltype(operand)>, Approx>)
            return operand;
        else
            return operand[i];
    };
    for (std::size_t i = from; i < to; ++i)
        out[i] = op(at(left, i), at(right, i));
}

// The same with each operand where the row keeps it: along the row where it depends on the
// last variable (inner), else in slots.
template <typename Op>
void RowOf(const FormulaStep& step, const std::vector<bool>& inner, const std::vector<Approx>& slots,
           const std::vector<std::vector<Approx>>& row, const Op& op, std::size_t from, std::size_t to,
           std::vector<Approx>& out) {
    const bool leftAlong = inner[step.Left];
    const bool rightAlong = step.Op != FormulaOp::Negate && inner[step.Right];
    const Approx& left = slots[step.Left];
    const Approx& right = slots[step.Right];
    if (leftAlong && rightAlong)
        RowOf(row[step.Left], row[step.Right], op, from, to, out);
    else if (leftAlong)
        RowOf(row[step.Left], right, op, from, to, out);
    else
        RowOf(left, row[step.Right], op, from, to, out);
}

// Step `step`, which depends on the last variable, over the places [from, to) of a row into
// out: the last variable at each of its values, the other variables' steps in slots and the
// steps before it that depend on the last variable in row.
void RowValues(const FormulaStep& step, const std::vector<bool>& inner, const std::vector<Approx>& slots,
               const std::vector<std::vector<Approx>>& row, const std::vector<double>& ohms,
               const std::vector<double>& ohmsError, std::size_t from, std::size_t to,
               std::vector<Approx>& out) {
    const auto rowOf = [&](const auto& op) { RowOf(step, inner, slots, row, op, from, to, out); };
    const auto negated = [](const Approx& a, const Approx& b) { return Apply(FormulaOp::Negate, a, b); };
    switch (step.Op) {
    case FormulaOp::Constant:
        break; // not reached: a constant does not depend on the last variable
    case FormulaOp::Variable:
        for (std::size_t i = from; i < to; ++i)
            out[i] = {ohms[i], ohmsError[i]};
        break;
    case FormulaOp::Negate:
        RowOf(row[step.Left], Approx{}, negated, from, to, out);
        break;
    case FormulaOp::Add:
        rowOf([](const Approx& a, const Approx& b) { return Apply(FormulaOp::Add, a, b); });
        break;
    case FormulaOp::Subtract:
        rowOf([](const Approx& a, const Approx& b) { return Apply(FormulaOp::Subtract, a, b); });
        break;
    case FormulaOp::Multiply:
        rowOf([](const Approx& a, const Approx& b) { return Apply(FormulaOp::Multiply, a, b); });
        break;
    case FormulaOp::Divide:
        rowOf([](const Approx& a, const Approx& b) { return Apply(FormulaOp::Divide, a, b); });
        break;
    case FormulaOp::Parallel:
        rowOf([](const Approx& a, const Approx& b) { return Apply(FormulaOp::Parallel, a, b); });
        break;
    }
}

// Whether the stock has pieces for every value of the assignment at the table indices.
bool InStock(const ValueSet& set, std::size_t variables, const std::array<int, 3>& index) {
    for (std::size_t v = 0; v < variables; ++v) {
        const int count = set.Counts[static_cast<std::size_t>(index[v])];
        if (count == Unlimited)
            continue;
        int uses = 0;
        for (std::size_t w = 0; w < variables; ++w)
            uses += index[w] == index[v] ? 1 : 0;
        if (uses > count)
            return false;
    }
    return true;
}

Collector::ExactOrder ExactOrderFor(const CompiledFormula& formula, const ValueSet& set,
                                    const SignedFraction& target, std::size_t top, bool scaleFree) {
    return [&formula, &set, &target, top, scaleFree](std::vector<Candidate> candidates) {
        return OrderExactly(std::move(candidates), formula, set, target, top, scaleFree);
    };
}

class Searcher {
public:
    Searcher(const CompiledFormula& formula, const ValueSet& set, const SignedFraction& target,
             std::size_t top)
        : formula_(formula), set_(set), target_(TargetApprox(target)), targetSpan_(SpanOf(target_)),
          collector_(top, ExactOrderFor(formula, set, target, top, ScaleFree(formula))) {
        ValuesInOhms(set, ohms_, ohmsError_);
        for (const int count : set.Counts)
            limitedStock_ = limitedStock_ || count != Unlimited;
        slots_.resize(formula.Steps.size());
        intervals_.resize(formula.Steps.size());
        Plan();
    }

    void Run() {
        for (const std::uint32_t s : constantSteps_)
            Evaluate(s);
        if (loopVariables_.empty())
            Solve();
        else
            Loop(0);
    }

    std::vector<Candidate> Take() { return collector_.Take(); }

private:
    int Size() const { return static_cast<int>(ohms_.size()); }

    // Which variable to solve for, and at which loop level each step is evaluated.
    void Plan() {
        const std::size_t steps = formula_.Steps.size();
        std::vector<unsigned> mask(steps, 0);
        for (std::size_t s = 0; s < steps; ++s) {
            const FormulaStep& step = formula_.Steps[s];
            if (step.Op == FormulaOp::Variable)
                mask[s] = 1U << step.Index;
            else if (step.Op != FormulaOp::Constant)
                mask[s] = mask[step.Left] | (step.Op == FormulaOp::Negate ? 0U : mask[step.Right]);
        }
        // The variable named once whose way up has the fewest poles, then the fewest stages.
        const auto variables = static_cast<int>(formula_.Variables.size());
        int bestCost = std::numeric_limits<int>::max();
        for (int v = 0; v < variables; ++v) {
            if (formula_.Occurrences[static_cast<std::size_t>(v)] != 1)
                continue;
            int poles = 0;
            int stages = 0;
            for (std::size_t s = 0; s < steps; ++s) {
                const FormulaStep& step = formula_.Steps[s];
                if ((mask[s] & (1U << v)) == 0 || step.Op == FormulaOp::Variable)
                    continue;
                ++stages;
                const bool onLeft = (mask[step.Left] & (1U << v)) != 0;
                if (step.Op == FormulaOp::Parallel || (step.Op == FormulaOp::Divide && !onLeft))
                    ++poles;
            }
            const int cost = poles * 1000 + stages;
            if (cost < bestCost) {
                bestCost = cost;
                solved_ = v;
            }
        }
        for (int v = 0; v < variables; ++v)
            if (v != solved_)
                loopVariables_.push_back(v);
        levelSteps_.resize(loopVariables_.size());
        for (std::size_t s = 0; s < steps; ++s) {
            const FormulaStep& step = formula_.Steps[s];
            if (solved_ >= 0 && (mask[s] & (1U << solved_)) != 0) {
                if (step.Op == FormulaOp::Variable) {
                    pathSteps_.push_back(static_cast<std::uint32_t>(s));
                    continue;
                }
                PathStage stage;
                stage.Op = step.Op;
                stage.Step = static_cast<std::uint32_t>(s);
                stage.PathOnLeft = (mask[step.Left] & (1U << solved_)) != 0;
                stage.Sibling = stage.PathOnLeft ? step.Right : step.Left;
                stages_.push_back(stage);
                pathSteps_.push_back(static_cast<std::uint32_t>(s));
                continue;
            }
            int level = -1;
            for (std::size_t l = 0; l < loopVariables_.size(); ++l)
                if ((mask[s] & (1U << loopVariables_[l])) != 0)
                    level = static_cast<int>(l);
            if (level < 0)
                constantSteps_.push_back(static_cast<std::uint32_t>(s));
            else
                levelSteps_[static_cast<std::size_t>(level)].push_back(static_cast<std::uint32_t>(s));
        }
        // What SpanFrom takes as it is at each level: the operands from the levels above.
        std::vector<int> levelOf(steps, -1);
        for (std::size_t l = 0; l < levelSteps_.size(); ++l)
            for (const std::uint32_t s : levelSteps_[l])
                levelOf[s] = static_cast<int>(l);
        spanInputs_.resize(levelSteps_.size());
        for (std::size_t level = 0; level < levelSteps_.size(); ++level)
            for (std::size_t l = level; l < levelSteps_.size(); ++l)
                for (const std::uint32_t s : levelSteps_[l]) {
                    const FormulaStep& step = formula_.Steps[s];
                    if (step.Op == FormulaOp::Constant || step.Op == FormulaOp::Variable)
                        continue;
                    for (const std::uint32_t operand : {step.Left, step.Right})
                        if (levelOf[operand] < static_cast<int>(level) &&
                            (operand == step.Left || step.Op != FormulaOp::Negate))
                            spanInputs_[level].push_back(operand);
                }
    }

    void Evaluate(std::uint32_t s) { slots_[s] = StepValue(formula_, s, slots_, ohms_, ohmsError_, index_); }

    // Whether the stock has the pieces for the variables assigned so far (the first
    // `assigned` of order).
    bool CountsAllow(const int* order, std::size_t assigned) const {
        if (!limitedStock_)
            return true;
        const int last = index_[static_cast<std::size_t>(order[assigned - 1])];
        const int count = set_.Counts[static_cast<std::size_t>(last)];
        if (count == Unlimited)
            return true;
        int uses = 0;
        for (std::size_t a = 0; a < assigned; ++a)
            uses += index_[static_cast<std::size_t>(order[a])] == last ? 1 : 0;
        return uses <= count;
    }

    void Loop(std::size_t level) {
        if (solved_ < 0)
            return Explore(level, 0, Size() - 1, SpanFrom(level, 0, Size() - 1));
        for (int i = 0; i < Size(); ++i)
            Visit(level, i);
    }

    // With nothing to solve for, the level's variable over table indices [first, last] and
    // those of the levels below over all of theirs, where the formula takes values: a part
    // whose values all lie beyond the list's reach is passed over; a larger one is halved and
    // the half nearer the target taken first, so that the reach narrows early (a term that
    // falls as its variable grows would otherwise meet better values all the way up); parts
    // of BlockSize values or fewer are gone through one by one. The variables above are as
    // they are, so that a variable named twice is one value in them.
    void Explore(std::size_t level, int first, int last, const Interval& values) {
        if (collector_.Limit() != Infinity && IsFar(values))
            return;
        if (last - first >= BlockSize) {
            const int middle = first + (last - first) / 2;
            const Interval low = SpanFrom(level, first, middle);
            const Interval high = SpanFrom(level, middle + 1, last);
            if (Nearness(high) < Nearness(low)) {
                Explore(level, middle + 1, last, high);
                Explore(level, first, middle, low);
            } else {
                Explore(level, first, middle, low);
                Explore(level, middle + 1, last, high);
            }
            return;
        }
        for (int i = first; i <= last; ++i)
            Visit(level, i);
    }

    // The least distance from the target that values in the interval may have.
    double Nearness(const Interval& values) const {
        return std::max({0.0, targetSpan_.Low - values.High, values.Low - targetSpan_.High});
    }

    // The loop variable of the level at table index i.
    void Visit(std::size_t level, int i) {
        index_[static_cast<std::size_t>(loopVariables_[level])] = i;
        if (!CountsAllow(loopVariables_.data(), level + 1))
            return;
        for (const std::uint32_t s : levelSteps_[level])
            Evaluate(s);
        if (level + 1 < loopVariables_.size())
            Loop(level + 1);
        else if (solved_ < 0)
            Offer(slots_.back());
        else
            Solve();
    }

    // Every value of the formula with one variable anywhere from table index first to last
    // (the others as they are): interval arithmetic over the steps that depend on that
    // variable (its own first), each bound rounded outward.
    Interval Spans(const std::vector<std::uint32_t>& steps, int first, int last) {
        for (std::size_t s = 0; s < intervals_.size(); ++s)
            intervals_[s] = SpanOf(slots_[s]);
        for (const std::uint32_t s : steps)
            intervals_[s] = StepSpan(s, first, last);
        return intervals_.back();
    }

    // The same with the variable of a loop level from first to last and those of the levels
    // below it anywhere.
    Interval SpanFrom(std::size_t level, int first, int last) {
        for (const std::uint32_t s : spanInputs_[level])
            intervals_[s] = SpanOf(slots_[s]);
        for (std::size_t l = level; l < levelSteps_.size(); ++l)
            for (const std::uint32_t s : levelSteps_[l])
                intervals_[s] = l == level ? StepSpan(s, first, last) : StepSpan(s, 0, Size() - 1);
        return intervals_.back();
    }

    // Step s over intervals, its operands' already in intervals_ and its variable, if it is
    // one, from table index first to last.
    Interval StepSpan(std::uint32_t s, int first, int last) const {
        const FormulaStep& step = formula_.Steps[s];
        return step.Op == FormulaOp::Variable
                   ? OhmsSpan(first, last)
                   : Spanned(step.Op, intervals_[step.Left], intervals_[step.Right]);
    }

    // Where the set's values from table index first to last lie.
    Interval OhmsSpan(int first, int last) const {
        const auto f = static_cast<std::size_t>(first);
        const auto l = static_cast<std::size_t>(last);
        return {SpanOf({ohms_[f], ohmsError_[f]}).Low, SpanOf({ohms_[l], ohmsError_[l]}).High};
    }

    // Whether the list can take none of these values: they lie further from the target than
    // its limit, or on one side of it beyond the values nearest it there.
    bool IsFar(const Interval& value) const {
        const double below = targetSpan_.Low - value.High;
        const double above = value.Low - targetSpan_.High;
        const double distance = std::max(below, above);
        return distance - std::abs(distance) * 0x1p-50 - Tiny > collector_.Limit() ||
               collector_.Beaten(value, targetSpan_);
    }

    // The same for the values of one variable from table index first to last.
    bool IsFar(const std::vector<std::uint32_t>& steps, int first, int last) {
        return collector_.Limit() != Infinity && IsFar(Spans(steps, first, last));
    }

    // The current assignment with the value f as a candidate; false when it divides by zero.
    bool Measure(Approx f, Candidate& candidate) const {
        if (IsUndefined(f))
            return false;
        if (IsUnknown(f)) {
            f = SettledValue(formula_, set_, index_);
            if (IsUndefined(f))
                return false;
        }
        MeasureDistance(f, target_, candidate);
        candidate.Index = index_;
        return true;
    }

    void Offer(const Approx& f) {
        Candidate candidate;
        if (Measure(f, candidate))
            collector_.Add(candidate);
    }

    // The solved variable at table index i, the others as they are, offered to the list
    // unless only looked at.
    bool Try(int i, Candidate& candidate, bool offer = true) {
        index_[static_cast<std::size_t>(solved_)] = i;
        if (limitedStock_) {
            const int count = set_.Counts[static_cast<std::size_t>(i)];
            if (count != Unlimited) {
                int uses = 0;
                for (std::size_t v = 0; v < formula_.Variables.size(); ++v)
                    uses += index_[v] == i ? 1 : 0;
                if (uses > count)
                    return false;
            }
        }
        for (const std::uint32_t s : pathSteps_)
            Evaluate(s);
        if (!Measure(slots_.back(), candidate))
            return false;
        if (offer)
            collector_.Add(candidate);
        return true;
    }

    // Where the value y at the input of stage `stage` comes from: the solved variable's
    // values for it, within their bound. Nothing when no finite value gives y; Unknown when
    // the bounds cannot tell.
    std::optional<Approx> Preimage(Approx y, std::size_t stage) const {
        while (stage > 0) {
            --stage;
            const PathStage& s = stages_[stage];
            const Approx c = slots_[s.Sibling];
            switch (s.Op) {
            case FormulaOp::Negate:
                y = Negate(y);
                break;
            case FormulaOp::Add:
                y = Apply(FormulaOp::Subtract, y, c);
                break;
            case FormulaOp::Subtract:
                y = s.PathOnLeft ? Apply(FormulaOp::Add, y, c) : Apply(FormulaOp::Subtract, c, y);
                break;
            case FormulaOp::Multiply:
                if (MayBeZero(c))
                    return Unknown;
                y = Apply(FormulaOp::Divide, y, c);
                break;
            case FormulaOp::Divide:
                if (s.PathOnLeft) {
                    y = Apply(FormulaOp::Multiply, y, c);
                } else {
                    if (MayBeZero(c))
                        return Unknown;
                    if (IsExactZero(y))
                        return std::nullopt; // c / x is never 0
                    y = Apply(FormulaOp::Divide, c, y);
                }
                break;
            case FormulaOp::Parallel: {
                // x ‖ c = y  <=>  x = y c / (c - y)
                if (MayBeZero(c))
                    return Unknown;
                const Approx gap = Apply(FormulaOp::Subtract, c, y);
                if (IsExactZero(gap))
                    return std::nullopt; // x ‖ c is never c
                y = Apply(FormulaOp::Divide, Apply(FormulaOp::Multiply, y, c), gap);
                break;
            }
            default:
                break;
            }
            if (IsUnknown(y) || IsUndefined(y))
                return Unknown;
        }
        return y;
    }

    // The solved variable's value that puts f on the target, in plain double: only where a
    // walk starts, so no bound is needed.
    double Estimate() const {
        double y = target_.Value;
        for (std::size_t k = stages_.size(); k-- > 0;) {
            const PathStage& s = stages_[k];
            const double c = slots_[s.Sibling].Value;
            switch (s.Op) {
            case FormulaOp::Negate:
                y = -y;
                break;
            case FormulaOp::Add:
                y = y - c;
                break;
            case FormulaOp::Subtract:
                y = s.PathOnLeft ? y + c : c - y;
                break;
            case FormulaOp::Multiply:
                y = y / c;
                break;
            case FormulaOp::Divide:
                y = s.PathOnLeft ? y * c : c / y;
                break;
            case FormulaOp::Parallel:
                y = y * c / (c - y);
                break;
            default:
                break;
            }
        }
        return y;
    }

    int FirstNotBelow(double x) const {
        return static_cast<int>(std::lower_bound(ohms_.begin(), ohms_.end(), x) - ohms_.begin());
    }

    // The first stage on the solved variable's way up where a factor of exactly zero leaves
    // the formula the same for all its values: 0 * x, 0 / x and x || 0 are 0 wherever they
    // are defined. Nothing when there is none.
    std::optional<std::size_t> FlatStage() const {
        for (std::size_t k = 0; k < stages_.size(); ++k) {
            const PathStage& s = stages_[k];
            const bool absorbs = s.Op == FormulaOp::Multiply || s.Op == FormulaOp::Parallel ||
                                 (s.Op == FormulaOp::Divide && !s.PathOnLeft);
            if (absorbs && IsExactZero(slots_[s.Sibling]))
                return k;
        }
        return std::nullopt;
    }

    // Whether the stages above stage k, which gives 0, leave a value: else (a second 0 || 0,
    // 1/0) no value of the solved variable has one.
    bool DefinedAbove(std::size_t k) const {
        Approx y{0, 0};
        for (std::size_t j = k + 1; j < stages_.size() && !IsUndefined(y); ++j) {
            const PathStage& s = stages_[j];
            const Approx& c = slots_[s.Sibling];
            y = s.Op == FormulaOp::Negate ? Apply(s.Op, y, Approx{})
                : s.PathOnLeft            ? Apply(s.Op, y, c)
                                          : Apply(s.Op, c, y);
        }
        return !IsUndefined(y);
    }

    // Every value of the solved variable for the other variables as they are.
    void Solve() {
        zones_.clear();
        for (const PathStage& s : stages_)
            if (s.Op != FormulaOp::Negate && IsUndefined(slots_[s.Sibling]))
                return; // a part without the solved variable divides by zero
        for (const PathStage& s : stages_)
            if (s.Op == FormulaOp::Divide && s.PathOnLeft && IsExactZero(slots_[s.Sibling]))
                return; // x / 0 for every value
        Candidate candidate;
        if (const std::optional<std::size_t> flat = FlatStage()) {
            if (!DefinedAbove(*flat))
                return;
            // Every value ties, and ties go to the smaller value: the first that are defined
            // (and in stock) are all that can take a place.
            std::size_t taken = 0;
            for (int i = 0; i < Size() && taken < collector_.Top(); ++i)
                taken += Try(i, candidate) ? 1 : 0;
            return;
        }
        bool everyValue = false;
        for (std::size_t k = 0; k < stages_.size() && !everyValue; ++k) {
            const PathStage& s = stages_[k];
            if (s.Op == FormulaOp::Negate)
                continue;
            const Approx c = slots_[s.Sibling];
            if (IsUnknown(c)) {
                everyValue = true;
                break;
            }
            std::optional<Approx> pole;
            if (s.Op == FormulaOp::Divide && s.PathOnLeft) {
                if (IsExactZero(c))
                    return; // x / 0 for every value
                if (MayBeZero(c))
                    everyValue = true;
            } else if (s.Op == FormulaOp::Divide) {
                pole = Approx{0, 0};
            } else if (s.Op == FormulaOp::Parallel) {
                pole = Negate(c);
            }
            if (!pole)
                continue;
            const std::optional<Approx> at = Preimage(*pole, k);
            if (!at)
                continue;
            if (IsUnknown(*at)) {
                everyValue = true;
                break;
            }
            // The table's doubles are within 2^-53 of their values: a little wider covers them.
            const double low = at->Value - at->Error;
            const double high = at->Value + at->Error;
            const double lowWide = low - std::abs(low) * 0x1p-50 - Tiny;
            const double highWide = high + std::abs(high) * 0x1p-50 + Tiny;
            // A zone without values still splits the table: Last is then First - 1.
            const int first = FirstNotBelow(lowWide);
            const int last =
                static_cast<int>(std::upper_bound(ohms_.begin(), ohms_.end(), highWide) - ohms_.begin()) - 1;
            zones_.push_back({first, last});
        }
        if (everyValue) {
            for (int i = 0; i < Size(); ++i)
                Try(i, candidate);
            return;
        }
        std::sort(zones_.begin(), zones_.end(),
                  [](const IndexRange& a, const IndexRange& b) { return a.First < b.First; });
        const double estimate = Estimate();
        const int around = std::isnan(estimate) ? 0 : FirstNotBelow(estimate);
        int next = 0; // the first index not yet covered
        for (std::size_t z = 0; z <= zones_.size(); ++z) {
            const int runEnd = z < zones_.size() ? zones_[z].First - 1 : Size() - 1;
            if (next <= runEnd)
                if (const std::optional<int> start = StartOf(next, runEnd, around))
                    Walk(next, runEnd, *start);
            if (z == zones_.size())
                break;
            // Around a pole the function is not monotone: every value there is tried.
            for (int i = std::max(next, zones_[z].First); i <= zones_[z].Last; ++i)
                Try(i, candidate);
            next = std::max(next, zones_[z].Last + 1);
        }
    }

    // Where a walk over [first, last] starts: where the target is reached, or when that is
    // outside, at the end nearer the target, since the distance is then monotone over the run.
    // Nothing when the whole run lies beyond the list's reach.
    std::optional<int> StartOf(int first, int last, int around) {
        if (around > first && around <= last)
            return around;
        if (IsFar(pathSteps_, first, last))
            return std::nullopt;
        Candidate low;
        Candidate high;
        if (first == last || !Try(first, low, false) || !Try(last, high, false))
            return first;
        return high.Upper < low.Upper ? last : first;
    }

    // In a run without poles f is monotone, so |f - target| falls to a least value and then
    // rises: a walk goes both ways from where it starts.
    void Walk(int first, int last, int start) {
        Candidate atStart;
        const bool started = Try(start, atStart);
        WalkOn(start, last, 1, started ? &atStart : nullptr);
        WalkOn(start, first, -1, started ? &atStart : nullptr);
    }

    // From start toward end, one value at a time, until a distance exceeds the limit and,
    // beyond doubt, the one before it. Where the bounds cannot part two neighbours (the
    // solved variable moves f by less than their rounding), the rest of the run is looked at
    // as a whole: the walk ends where it lies beyond the list's reach, and where the target
    // lies outside its values, |f - target| is monotone over it, so that only the places
    // nearest its two ends can make the list.
    void WalkOn(int start, int end, int step, const Candidate* atStart) {
        Candidate before = atStart != nullptr ? *atStart : Candidate{};
        bool known = atStart != nullptr;
        Candidate candidate;
        for (int i = start + step; step > 0 ? i <= end : i >= end; i += step) {
            if (!Try(i, candidate))
                continue;
            const bool apart = known && (candidate.Lower > before.Upper || candidate.Upper < before.Lower);
            if (apart) {
                if (candidate.Lower > collector_.Limit() && candidate.Lower > before.Upper)
                    return;
            } else if (i != end) {
                const int low = std::min(i + step, end);
                const int high = std::max(i + step, end);
                const Interval rest = Spans(pathSteps_, low, high);
                if (collector_.Limit() != Infinity && IsFar(rest))
                    return;
                if (rest.High < targetSpan_.Low || rest.Low > targetSpan_.High) {
                    OfferEnds(low, high);
                    return;
                }
            }
            before = candidate;
            known = true;
        }
    }

    // Offers the Top() values nearest each end of [low, high] that can be had.
    void OfferEnds(int low, int high) {
        Candidate candidate;
        std::size_t taken = 0;
        int i = low;
        for (; i <= high && taken < collector_.Top(); ++i)
            taken += Try(i, candidate) ? 1 : 0;
        taken = 0;
        for (int j = high; j >= i && taken < collector_.Top(); --j)
            taken += Try(j, candidate) ? 1 : 0;
    }

    const CompiledFormula& formula_;
    const ValueSet& set_;
    Approx target_;
    Interval targetSpan_; // where the exact target lies
    Collector collector_;
    std::vector<double> ohms_;
    std::vector<double> ohmsError_;
    bool limitedStock_ = false;
    std::vector<Approx> slots_;       // per step
    std::vector<Interval> intervals_; // per step, for IsFar
    std::array<int, 3> index_{};
    int solved_ = -1;
    std::vector<int> loopVariables_;
    std::vector<std::uint32_t> constantSteps_;
    std::vector<std::vector<std::uint32_t>> levelSteps_;
    std::vector<std::vector<std::uint32_t>> spanInputs_; // per level, for SpanFrom
    std::vector<std::uint32_t> pathSteps_; // the solved variable's step and the stages', in order
    std::vector<PathStage> stages_;        // from the variable up
    std::vector<IndexRange> zones_;
};

// The lowest and highest f over the corners of the tolerance box, for one formula and
// tolerance.
class ToleranceBand {
public:
    ToleranceBand(const CompiledFormula& formula, const SignedFraction& tolerance)
        : formula_(formula), tolerance_(tolerance), toleranceApprox_(NearestDouble(tolerance)) {
        const BigUnsigned& t = tolerance.Numerator;
        const BigUnsigned& one = tolerance.Denominator;
        const int scaleBits = static_cast<int>(one.BitLength()) + 1;
        exact_ = LargestExactBits(formula, 50 + scaleBits, 20 + scaleBits) <= LargestCornerBits;
        inWords_ = exact_ && (one + t).BitLength() <= 64 &&
                   !__builtin_mul_overflow(static_cast<std::uint64_t>(MicroOhmsPerOhm), one.Low64(), &scale_);
        down_ = (one - t).Low64();
        up_ = (one + t).Low64();
    }

    void Measure(const std::vector<MicroOhms>& values, FormulaResult& result) const {
        const std::size_t variables = values.size();
        // Each corner's values as word fractions, m (one ± t) / (10^6 one), where these fit.
        std::array<std::array<WordFraction, 2>, MaxFormulaVariables> words{};
        bool inWords = inWords_;
        for (std::size_t v = 0; v < variables && inWords; ++v) {
            const auto m = static_cast<std::uint64_t>(values[v]);
            inWords = !__builtin_mul_overflow(m, down_, &words[v][0].Numerator) &&
                      !__builtin_mul_overflow(m, up_, &words[v][1].Numerator);
            words[v][0].Denominator = scale_;
            words[v][1].Denominator = scale_;
        }
        double low = Infinity;
        double high = -Infinity;
        for (unsigned corner = 0; corner < (1U << variables); ++corner) {
            const std::optional<double> value =
                inWords ? InWords(words, variables, corner) : Otherwise(values, corner);
            if (!value) {
                low = -Infinity;
                high = Infinity;
                break;
            }
            low = std::min(low, *value);
            high = std::max(high, *value);
        }
        result.WorstLow = low;
        result.WorstHigh = high;
    }

private:
    std::optional<double> InWords(const std::array<std::array<WordFraction, 2>, MaxFormulaVariables>& words,
                                  std::size_t variables, unsigned corner) const {
        std::array<WordFraction, MaxFormulaVariables> scaled{};
        for (std::size_t v = 0; v < variables; ++v)
            scaled[v] = words[v][(corner >> v & 1U) != 0 ? 1 : 0];
        const std::span<const WordFraction> at(scaled.data(), variables);
        WideFraction wide;
        switch (EvaluateWide(formula_, at, wide)) {
        case WideOutcome::Value:
            return NearestDouble(wide);
        case WideOutcome::DividesByZero:
            return std::nullopt;
        case WideOutcome::TooLarge:
            break;
        }
        if (const auto f = EvaluateExact(formula_, at))
            return NearestDouble(*f);
        return std::nullopt;
    }

    std::optional<double> Otherwise(const std::vector<MicroOhms>& values, unsigned corner) const {
        const CompiledFormula& formula = formula_;
        const std::size_t variables = values.size();
        if (exact_) {
            const BigUnsigned& t = tolerance_.Numerator;
            const BigUnsigned& one = tolerance_.Denominator;
            std::vector<SignedFraction> scaled;
            for (std::size_t v = 0; v < variables; ++v) {
                const bool up = (corner >> v & 1U) != 0;
                const SignedFraction factor{false, up ? one + t : one - t, one};
                scaled.push_back(Product(ExactOhmsOf(values[v]), factor));
            }
            if (const auto f = EvaluateExact(formula, scaled))
                return NearestDouble(*f);
            return std::nullopt;
        }
        const double toleranceApprox = toleranceApprox_;
        // Corners too fine for exact numbers: plain double arithmetic, the band being a
        // tolerance figure rather than a ranking.
        std::vector<double> slots(formula.Steps.size());
        bool defined = true;
        for (std::size_t s = 0; s < formula.Steps.size() && defined; ++s) {
            const FormulaStep& step = formula.Steps[s];
            const double a = slots[step.Left];
            const double b = slots[step.Right];
            switch (step.Op) {
            case FormulaOp::Constant:
                slots[s] = formula.Constants[step.Index].Approx;
                break;
            case FormulaOp::Variable: {
                const bool up = (corner >> step.Index & 1U) != 0;
                const double r =
                    static_cast<double>(values[step.Index]) / static_cast<double>(MicroOhmsPerOhm);
                slots[s] = r * (up ? 1 + toleranceApprox : 1 - toleranceApprox);
                break;
            }
            case FormulaOp::Negate:
                slots[s] = -a;
                break;
            case FormulaOp::Add:
                slots[s] = a + b;
                break;
            case FormulaOp::Subtract:
                slots[s] = a - b;
                break;
            case FormulaOp::Multiply:
                slots[s] = a * b;
                break;
            case FormulaOp::Divide:
                defined = b != 0;
                slots[s] = defined ? a / b : 0;
                break;
            case FormulaOp::Parallel: {
                const double sum = a + b;
                const double product = a * b;
                defined = sum != 0;
                slots[s] = defined ? product / sum : 0;
                break;
            }
            }
        }
        if (!defined)
            return std::nullopt;
        return slots.back();
    }

    const CompiledFormula& formula_;
    const SignedFraction& tolerance_;
    double toleranceApprox_ = 0;
    bool exact_ = false;      // exact corners keep clear of BigUnsigned's capacity
    bool inWords_ = false;    // one ± t and 10^6 one fit 64 bits
    std::uint64_t down_ = 0;  // one - t
    std::uint64_t up_ = 0;    // one + t
    std::uint64_t scale_ = 0; // 10^6 one
};

// The target's exact fraction in lowest terms when the request can be searched over the
// set; nothing otherwise.
std::optional<SignedFraction> SearchedTarget(const CompiledFormula& formula, const FormulaRequest& request,
                                             const ValueSet& set) {
    const bool toleranceFits = !request.Tolerance.Negative && request.Tolerance.Exponent >= -400 &&
                               request.Tolerance.Digits.size() <= MaxSignificantDigits &&
                               Compare(request.Tolerance, ExactDecimal{false, "1", 0}) < 0;
    if (set.Values.empty() || request.Top == 0 || !toleranceFits || formula.Variables.empty() ||
        formula.Variables.size() > MaxFormulaVariables)
        return std::nullopt;
    return TargetFraction(request.Target);
}

// The exact figures of value, f, for the target in machine words; false when a number
// would outgrow them.
bool WideFigures(const WideFraction& value, const WideFraction& target, FormulaResult& result) {
    const WideFraction reduced = Reduced(value);
    WideFraction error;
    if (ApplyWide(FormulaOp::Subtract, reduced, target, error) != WideOutcome::Value)
        return false;
    error = Reduced(error);
    std::optional<double> percent;
    if (target.Numerator != 0) {
        WideFraction hundredfold;
        WideFraction ratio;
        if (ApplyWide(FormulaOp::Multiply, error, WideFraction{false, 100, 1}, hundredfold) !=
                WideOutcome::Value ||
            ApplyWide(FormulaOp::Divide, hundredfold, target, ratio) != WideOutcome::Value)
            return false;
        percent = NearestDouble(ratio);
    }
    result.Value = SignedOf(reduced);
    result.ValueApprox = NearestDouble(reduced);
    result.Error = SignedOf(error);
    result.ErrorApprox = NearestDouble(error);
    result.ErrorPercent = percent;
    return true;
}

// The same in big numbers.
void Figures(const SignedFraction& value, const SignedFraction& target, FormulaResult& result) {
    result.Value = Reduced(value);
    result.ValueApprox = NearestDouble(result.Value);
    result.Error = Reduced(Difference(result.Value, target));
    result.ErrorApprox = NearestDouble(result.Error);
    if (Sign(target) != 0) {
        const SignedFraction hundred{false, BigUnsigned(100), BigUnsigned(1)};
        if (const auto percent = Quotient(Product(result.Error, hundred), target))
            result.ErrorPercent = NearestDouble(*percent);
    }
}

// The figures of an exact tie: value, error and percent.
void SameFigures(const FormulaResult& before, FormulaResult& result) {
    result.Value = before.Value;
    result.ValueApprox = before.ValueApprox;
    result.Error = before.Error;
    result.ErrorApprox = before.ErrorApprox;
    result.ErrorPercent = before.ErrorPercent;
}

// What the figures take from the formula and the tolerance, for any number of targets.
class FigureSettings {
public:
    FigureSettings(const CompiledFormula& formula, const ExactDecimal& tolerance)
        : tolerance_(tolerance), exactTolerance_(Reduced(FractionOf(tolerance))),
          band_(formula, exactTolerance_), scaleFree_(ohmpair::ScaleFree(formula)) {}
    // The band keeps a reference to the tolerance.
    FigureSettings(const FigureSettings&) = delete;
    FigureSettings& operator=(const FigureSettings&) = delete;

    const ExactDecimal& Tolerance() const { return tolerance_; }
    const ToleranceBand& Band() const { return band_; }
    bool ScaleFree() const { return scaleFree_; }

private:
    ExactDecimal tolerance_;
    SignedFraction exactTolerance_;
    ToleranceBand band_;
    bool scaleFree_ = false;
};

// The listed assignments with their exact figures.
std::vector<FormulaResult> ResultsOf(const std::vector<Candidate>& ordered, const CompiledFormula& formula,
                                     const FigureSettings& settings, const ValueSet& set,
                                     const SignedFraction& target) {
    std::vector<FormulaResult> results;
    results.reserve(ordered.size());
    const ToleranceBand& band = settings.Band();
    const std::optional<WideFraction> wideTarget = WideOf(target);
    std::optional<WideFraction> previous; // the last listed value, where it was worked out in words
    const bool scaleFree = settings.ScaleFree();
    for (const Candidate& candidate : ordered) {
        FormulaResult result;
        result.Values.resize(formula.Variables.size());
        for (std::size_t v = 0; v < result.Values.size(); ++v)
            result.Values[v] = set.Values[static_cast<std::size_t>(candidate.Index[v])];
        if (scaleFree && !results.empty() && Scaled(result.Values, results.back().Values)) {
            // The one before with every value times the same factor (1k/2k, then 10k/20k): the
            // formula does not change under that, and its tolerance corners are that one's
            // times the factor.
            const FormulaResult& before = results.back();
            SameFigures(before, result);
            result.WorstLow = before.WorstLow;
            result.WorstHigh = before.WorstHigh;
            results.push_back(std::move(result));
            continue;
        }
        const OhmsAt ohms(formula, set, candidate.Index);
        WideFraction wide;
        const WideOutcome outcome = EvaluateWide(formula, ohms.Words(), wide);
        if (outcome == WideOutcome::DividesByZero)
            continue; // not reached: a kept candidate has a value
        const bool inWords = outcome == WideOutcome::Value && wideTarget;
        if (inWords && previous && wide.Negative == previous->Negative &&
            CompareMagnitudes(wide, *previous) == 0) {
            // An exact tie with the one before (6.8 - 1.5, then 10 - 4.7): the same figures.
            SameFigures(results.back(), result);
        } else if (inWords && WideFigures(wide, *wideTarget, result)) {
            previous = wide;
        } else {
            const std::optional<SignedFraction> value = EvaluateExact(formula, ohms.Words());
            if (!value)
                continue;
            Figures(*value, target, result);
            previous.reset();
        }
        band.Measure(result.Values, result);
        results.push_back(std::move(result));
    }
    return results;
}

// Runs work(p) for every p in [0, parts): the first on this thread, the others each on a
// thread of its own where threads can be had, else on this one after the first.
template <typename Work> void InParts(std::size_t parts, const Work& work) {
    std::vector<std::future<void>> others;
    try {
        for (std::size_t p = 1; p < parts; ++p)
            others.push_back(std::async(std::launch::async, [&work, p] { work(p); }));
    } catch (const std::system_error&) {
        // No more threads to be had: this one does the rest.
    }
    work(0);
    for (std::size_t p = others.size() + 1; p < parts; ++p)
        work(p);
    for (std::future<void>& other : others)
        other.get();
}

} // namespace

struct FormulaBatch::Figures : FigureSettings {
    using FigureSettings::FigureSettings;
};

class FormulaBatch::Ranked : public SearchedFormula {
public:
    using SearchedFormula::SearchedFormula;
};

FormulaBatch::~FormulaBatch() = default;

bool TriesEveryAssignment(const CompiledFormula& formula) {
    return std::find(formula.Occurrences.begin(), formula.Occurrences.end(), 1) == formula.Occurrences.end();
}

std::vector<FormulaResult> SearchFormula(const CompiledFormula& formula, const FormulaRequest& request,
                                         const ValueSet& set) {
    const std::optional<SignedFraction> searched = SearchedTarget(formula, request, set);
    if (!searched)
        return {};
    const SignedFraction& target = *searched;
    const SearchedFormula searchedFormula(formula, set);
    const SearchedFormula::Ranking ranking = searchedFormula.RankingFor(target);
    Searcher searcher(ranking.Formula(), set, ranking.Target(), request.Top);
    searcher.Run();
    const FigureSettings settings(formula, request.Tolerance);
    return ResultsOf(OrderExactly(searcher.Take(), ranking.Formula(), set, ranking.Target(), request.Top,
                                  settings.ScaleFree()),
                     formula, settings, set, target);
}

FormulaBatch::FormulaBatch(const CompiledFormula& formula, const ValueSet& set,
                           std::optional<std::size_t> tableAfter)
    : formula_(formula), set_(set), ranked_(std::make_unique<const Ranked>(formula, set)) {
    const std::size_t variables = formula.Variables.size();
    const std::size_t n = set.Values.size();
    if (variables == 0 || variables > MaxFormulaVariables || n == 0)
        return;
    std::size_t assignments = 1;
    for (std::size_t v = 0; v < variables; ++v) {
        if (assignments > MaxTabledAssignments / n)
            return;
        assignments *= n;
    }
    assignments_ = assignments;
    if (ScaleFree(formula) &&
        std::all_of(set.Counts.begin(), set.Counts.end(), [](int count) { return count == Unlimited; })) {
        tenfold_.assign(n, -1);
        for (std::size_t i = 0; i < n; ++i) {
            const MicroOhms value = set.Values[i];
            if (value > std::numeric_limits<MicroOhms>::max() / 10)
                break;
            const auto at = std::lower_bound(set.Values.begin(), set.Values.end(), 10 * value);
            if (at != set.Values.end() && *at == 10 * value)
                tenfold_[i] = static_cast<int>(at - set.Values.begin());
        }
    }
    // A target searched on its own tries about every assignment of the other variables, a
    // few values each; the table, sorted only where searches reach, costs about as much as an
    // eighth of the set's size in such searches (measured over E96 and E192). Without a
    // variable to solve for, a search tries every assignment, as the table does.
    tableAfter_ = tableAfter.value_or(TriesEveryAssignment(formula) ? 1 : n / 8);
}

void FormulaBatch::Expect(std::size_t waiting) {
    // As many targets as the table pays for are coming: tabling now costs least.
    const std::size_t searched = searched_.load();
    if (searched + waiting >= tableAfter_.load())
        tableAfter_.store(searched);
}

std::vector<FormulaResult> FormulaBatch::Search(const FormulaRequest& request) {
    // One thread builds the table; the others that reach it wait for it, and those before
    // it search on their own.
    if (assignments_ > 0 && searched_.fetch_add(1) >= tableAfter_.load())
        std::call_once(tableOnce_, [this] {
            Table();
            tabled_.store(true, std::memory_order_release);
        });
    return Tabled() ? SearchTable(request) : SearchFormula(formula_, request, set_);
}

std::array<int, 3> FormulaBatch::IndexOf(std::uint32_t assignment) const {
    const std::size_t n = set_.Values.size();
    std::array<int, 3> index{};
    for (std::size_t v = formula_.Variables.size(); v-- > 0;) {
        index[v] = static_cast<int>(assignment % n);
        assignment = static_cast<std::uint32_t>(assignment / n);
    }
    return index;
}

// The entries of assignments [first, last), in assignment order, a row at a time: a row
// holds the other variables at one set of values and the last variable at each of its own.
// The steps that do not depend on the last variable are evaluated once per row, the others
// one operation along the whole row at a time, so that the loops that run once per
// assignment each do one kind of arithmetic. Flattened: the arithmetic is inlined into them.
[[gnu::flatten]] void FormulaBatch::TablePart(std::uint32_t first, std::uint32_t last,
                                              const std::vector<double>& ohms,
                                              const std::vector<double>& ohmsError, Part& part,
                                              bool place) const {
    const CompiledFormula& formula = ranked_->Formula();
    const ValueSet& set = set_;
    const std::size_t variables = formula.Variables.size();
    const std::size_t n = set.Values.size();
    const bool limitedStock =
        std::any_of(set.Counts.begin(), set.Counts.end(), [](int count) { return count != Unlimited; });
    std::vector<std::uint32_t> outerSteps;
    std::vector<std::uint32_t> innerSteps;
    std::vector<bool> inner(formula.Steps.size());
    for (std::uint32_t s = 0; s < formula.Steps.size(); ++s) {
        const FormulaStep& step = formula.Steps[s];
        switch (step.Op) {
        case FormulaOp::Constant:
            break;
        case FormulaOp::Variable:
            inner[s] = step.Index == variables - 1;
            break;
        case FormulaOp::Negate:
            inner[s] = inner[step.Left];
            break;
        default:
            inner[s] = inner[step.Left] || inner[step.Right];
            break;
        }
        (inner[s] ? innerSteps : outerSteps).push_back(s);
    }
    // The assignments a tenth of which is in the set too: the table keeps the tenth.
    std::vector<bool> scaledDown(tenfold_.empty() ? 0 : n);
    for (const int up : tenfold_)
        if (up >= 0)
            scaledDown[static_cast<std::size_t>(up)] = true;
    // Where the other variables' values all have their tenths, a row keeps no value past the
    // last without one (in a series, past the first decade).
    std::size_t keptEnd = scaledDown.size();
    while (keptEnd > 0 && scaledDown[keptEnd - 1])
        --keptEnd;
    std::vector<Approx> slots(formula.Steps.size());            // the steps of the row's other variables
    std::vector<std::vector<Approx>> row(formula.Steps.size()); // the others, along the row
    for (const std::uint32_t s : innerSteps)
        row[s].resize(n);
    const std::size_t result = formula.Steps.size() - 1;
    std::array<int, 3> index = IndexOf(first);
    for (std::uint32_t a = first; a < last;) {
        const auto from = static_cast<std::size_t>(index[variables - 1]);
        const std::size_t rowEnd = std::min<std::size_t>(n, from + (last - a));
        bool othersScaledDown = !scaledDown.empty();
        for (std::size_t v = 0; v + 1 < variables; ++v)
            othersScaledDown = othersScaledDown && scaledDown[static_cast<std::size_t>(index[v])];
        const std::size_t to = othersScaledDown ? std::clamp(keptEnd, from, rowEnd) : rowEnd;
        for (const std::uint32_t s : outerSteps)
            slots[s] = StepValue(formula, s, slots, ohms, ohmsError, index);
        for (const std::uint32_t s : innerSteps)
            RowValues(formula.Steps[s], inner, slots, row, ohms, ohmsError, from, to, row[s]);
        for (std::size_t i = from; i < to; ++i, ++a) {
            if (othersScaledDown && scaledDown[i])
                continue;
            std::array<int, 3> at = index;
            at[variables - 1] = static_cast<int>(i);
            if (limitedStock && !InStock(set, variables, at))
                continue;
            Approx f = inner[result] ? row[result][i] : slots[result];
            if (IsUnknown(f))
                f = SettledValue(formula, set, at);
            if (IsUndefined(f))
                continue;
            if (place) {
                if (!IsUnknown(f))
                    entries_[part.Places[BucketOf(f.Value) - part.FirstBucket]++] = {f.Value, f.Error, a};
            } else if (IsUnknown(f)) {
                part.Unplaced.push_back(a); // too large for a double: measured exactly for every target
            } else {
                part.LargestError = std::max(part.LargestError, f.Error);
                part.Count(BucketOf(f.Value));
            }
        }
        a += static_cast<std::uint32_t>(rowEnd - to);
        // The next row: the last variable from its first value, the others one on.
        index[variables - 1] = 0;
        for (std::size_t v = variables - 1; v-- > 0;) {
            if (++index[v] < static_cast<int>(n))
                break;
            index[v] = 0;
        }
    }
}

void FormulaBatch::Table() {
    // In parts of some 65,000 assignments or more, each on a thread where threads can be had.
    const std::size_t parts =
        std::clamp<std::size_t>(assignments_ / MinAssignmentsPerThread, 1, MostTableThreads);
    const auto bound = [&](std::size_t p) { return static_cast<std::uint32_t>(assignments_ * p / parts); };
    std::vector<double> ohms;
    std::vector<double> ohmsError;
    ValuesInOhms(set_, ohms, ohmsError);
    // By the top bits of their values into buckets, in value order, each bucket's entries in
    // assignment order: a bucket is sorted when a search first reaches it, so that values no
    // target comes near are never sorted. The parts count their entries in each bucket, then
    // evaluate them again to place them: arithmetic costs less than the fresh memory an
    // array to place them from would take.
    std::vector<Part> done(parts);
    InParts(parts,
            [&](std::size_t p) { TablePart(bound(p), bound(p + 1), ohms, ohmsError, done[p], false); });
    std::size_t first = Buckets;
    std::size_t end = 0;
    for (const Part& part : done) {
        if (!part.Places.empty()) {
            first = std::min(first, part.FirstBucket);
            end = std::max(end, part.FirstBucket + part.Places.size());
        }
    }
    firstBucket_ = std::min(first, end);
    const std::size_t buckets = std::max<std::size_t>(end - firstBucket_, 1);
    bucketStart_.assign(buckets + 1, 0);
    std::uint32_t placed = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
        bucketStart_[b] = placed;
        for (Part& part : done) {
            const std::size_t at = firstBucket_ + b - part.FirstBucket; // wraps around below its first
            if (at < part.Places.size()) {
                const std::uint32_t count = part.Places[at];
                part.Places[at] = placed;
                placed += count;
            }
        }
    }
    bucketStart_[buckets] = placed;
    entries_.resize(placed); // left as it is: written whole below
    InParts(parts, [&](std::size_t p) { TablePart(bound(p), bound(p + 1), ohms, ohmsError, done[p], true); });
    for (const Part& part : done) {
        unplaced_.insert(unplaced_.end(), part.Unplaced.begin(), part.Unplaced.end());
        largestError_ = std::max(largestError_, part.LargestError);
    }
    bucketSorted_ = std::make_unique<std::once_flag[]>(buckets);
}

bool FormulaBatch::Tenfold(std::array<int, 3>& index) const {
    if (tenfold_.empty())
        return false;
    const std::size_t variables = formula_.Variables.size();
    for (std::size_t v = 0; v < variables; ++v)
        if (tenfold_[static_cast<std::size_t>(index[v])] < 0)
            return false;
    for (std::size_t v = 0; v < variables; ++v)
        index[v] = tenfold_[static_cast<std::size_t>(index[v])];
    return true;
}

void FormulaBatch::Part::Count(std::size_t bucket) {
    // Grown to take the bucket and as many again beyond it, so that a part whose values
    // spread out step by step copies its counts a few times only.
    if (bucket - FirstBucket >= Places.size()) {
        const std::size_t end = FirstBucket + Places.size();
        const std::size_t slack = Places.size() + 1;
        const std::size_t newFirst = Places.empty()         ? bucket
                                     : bucket < FirstBucket ? bucket - std::min(bucket, slack)
                                                            : FirstBucket;
        const std::size_t newEnd = Places.empty() ? bucket + 1
                                   : bucket < end ? end
                                                  : std::min(Buckets, bucket + slack);
        std::vector<std::uint32_t> grown(newEnd - newFirst, 0);
        std::copy(Places.begin(), Places.end(),
                  grown.begin() + static_cast<std::ptrdiff_t>(FirstBucket - newFirst));
        FirstBucket = newFirst;
        Places = std::move(grown);
    }
    ++Places[bucket - FirstBucket];
}

std::size_t FormulaBatch::TableBucketOf(double value) const {
    const std::size_t last = bucketStart_.size() - 2;
    const std::size_t bucket = BucketOf(value);
    return bucket < firstBucket_ ? 0 : std::min(bucket - firstBucket_, last);
}

std::size_t FormulaBatch::BucketOf(double value) {
    // The value's bits made to order as the values do (0 and -0 as one).
    const std::uint64_t bits = DoubleBits(value == 0 ? 0.0 : value);
    const std::uint64_t key = (bits >> 63) != 0 ? ~bits : bits | std::uint64_t{1} << 63;
    return static_cast<std::size_t>(key >> (64 - BucketBits));
}

void FormulaBatch::SortBucket(std::size_t bucket) const {
    std::call_once(bucketSorted_[bucket], [this, bucket] {
        Entry* const first = entries_.data() + bucketStart_[bucket];
        Entry* const last = entries_.data() + bucketStart_[bucket + 1];
        std::sort(first, last, [](const Entry& x, const Entry& y) {
            return x.Value < y.Value || (x.Value == y.Value && x.Assignment < y.Assignment);
        });
    });
}

std::vector<FormulaResult> FormulaBatch::SearchTable(const FormulaRequest& request) const {
    const CompiledFormula& formula = formula_;
    const ValueSet& set = set_;
    const std::optional<SignedFraction> searched = SearchedTarget(formula, request, set);
    if (!searched)
        return {};
    const SignedFraction& target = *searched;
    // The settings of the figures once for the batch's tolerance.
    std::call_once(figuresOnce_, [&] { figures_ = std::make_unique<Figures>(formula, request.Tolerance); });
    const FigureSettings& batchSettings = *figures_;
    std::optional<FigureSettings> other;
    const FigureSettings& settings = Compare(batchSettings.Tolerance(), request.Tolerance) == 0
                                         ? batchSettings
                                         : other.emplace(formula, request.Tolerance);
    const SearchedFormula::Ranking ranking = ranked_->RankingFor(target);
    if (&ranking.Formula() != &ranked_->Formula())
        return SearchFormula(formula, request, set); // a target too long to take the constant off
    const Approx& t = ranking.TargetInDouble();
    Collector collector(request.Top, ExactOrderFor(ranking.Formula(), set, ranking.Target(), request.Top,
                                                   settings.ScaleFree()));
    const auto offer = [&](const Approx& f, std::uint32_t a) {
        Candidate candidate;
        MeasureDistance(f, t, candidate);
        if (candidate.Lower > collector.Limit())
            return;
        candidate.Index = IndexOf(a);
        collector.Add(candidate);
        // The assignment stands for its tenfold ones, of the same value.
        while (Tenfold(candidate.Index))
            collector.Add(candidate);
    };
    for (const std::uint32_t a : unplaced_)
        offer(Unknown, a);
    // Outward from the target in both directions, the nearer side first. Past an entry whose
    // value lies further from the target than the limit by more than any entry's bound, every
    // entry on that side does too.
    const std::span<const Entry> entries(entries_);
    const double slack = (largestError_ + t.Error) * (1 + 0x1p-40) + 0x1p-990;
    // Or past an entry whose value, on one side of the target, lies beyond the values nearest
    // it there that the list has kept: looked at once the walk has gone on for long, as where
    // a far target's rounding is the same for every distance.
    const double valueSlack = largestError_ * (1 + 0x1p-40) + 0x1p-990;
    const Interval targetSpan = SpanOf(t);
    std::size_t offered = 0;
    const std::size_t walkedLong = 4 * request.Top + 64;
    const auto beyond = [&](double value) {
        if (std::abs(value - t.Value) * (1 - 0x1p-48) - slack > collector.Limit())
            return true;
        return ++offered > walkedLong &&
               collector.Beaten(Outward(value - valueSlack, value + valueSlack), targetSpan);
    };
    // Each side's bucket, sorted before its entries are read.
    std::size_t rightBucket = TableBucketOf(t.Value);
    std::size_t leftBucket = rightBucket;
    SortBucket(rightBucket);
    const auto at = [&](std::size_t bucket) {
        return entries.begin() + static_cast<std::ptrdiff_t>(bucketStart_[bucket]);
    };
    std::size_t right =
        static_cast<std::size_t>(std::lower_bound(at(rightBucket), at(rightBucket + 1), t.Value,
                                                  [](const Entry& e, double v) { return e.Value < v; }) -
                                 entries.begin());
    std::size_t left = right;
    const auto rightReady = [&] {
        if (right == entries.size())
            return false;
        if (right == bucketStart_[rightBucket + 1]) {
            while (right == bucketStart_[rightBucket + 1])
                ++rightBucket;
            SortBucket(rightBucket);
        }
        return true;
    };
    const auto leftReady = [&] {
        if (left == 0)
            return false;
        if (left == bucketStart_[leftBucket]) {
            while (left == bucketStart_[leftBucket])
                --leftBucket;
            SortBucket(leftBucket);
        }
        return true;
    };
    bool rightOpen = rightReady();
    bool leftOpen = leftReady();
    while (rightOpen || leftOpen) {
        const bool takeRight =
            rightOpen && (!leftOpen || entries[right].Value - t.Value <= t.Value - entries[left - 1].Value);
        if (takeRight) {
            const Entry& e = entries[right];
            if (beyond(e.Value)) {
                rightOpen = false;
                continue;
            }
            offer({e.Value, e.Error}, e.Assignment);
            ++right;
            rightOpen = rightReady();
        } else {
            const Entry& e = entries[--left];
            if (beyond(e.Value)) {
                leftOpen = false;
                continue;
            }
            offer({e.Value, e.Error}, e.Assignment);
            leftOpen = leftReady();
        }
    }
    return ResultsOf(OrderExactly(collector.Take(), ranking.Formula(), set, ranking.Target(), request.Top,
                                  settings.ScaleFree()),
                     formula, settings, set, target);
}

} // namespace ohmpair
