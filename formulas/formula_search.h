// The best values for the resistor variables of a formula: every assignment of values from
// the set is a candidate, ranked by the exact |f - target|, then by the variables' values
// in the order they first appear, smaller first. An assignment that divides by zero is no
// candidate; two variables may take the same value, as long as the stock has the pieces.
//
// How it stays exact: candidates are evaluated in double, each operation carrying a bound
// on its distance from the exact value (a running forward error analysis, so that
// cancellation in a subtraction widens the bound as it should). A candidate is kept while
// its lowest possible distance does not exceed the highest possible distance of the
// list's last place; the kept ones are ordered by their bounds where these separate them
// and by exact fractions where they overlap. A division by a value whose bound includes
// zero is settled exactly too. No rounding reorders two candidates or turns an exact hit
// into a miss.
//
// How it stays fast: when a variable appears only once, fixing the others makes the
// formula a linear fractional function of it (each operation on its path is one), which is
// monotone between poles. Those poles are located (each operation's pole carried back down
// the path, with its error bound), the table is split there, and in each piece the search
// starts where the inverted formula puts the target and walks outward until the distance
// grows beyond the list's limit. Otherwise every assignment is evaluated, parts that depend
// only on outer variables once per outer value.
#pragma once

#include "compiled_formula.h"
#include "table_memory.h"
#include "value_set.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace ohmpair {

struct FormulaRequest {
    ExactDecimal Target;    // in the formula's own unit; may be negative or zero
    std::size_t Top = 5;    // how many assignments to list
    ExactDecimal Tolerance; // every variable resistor's tolerance as a fraction: 0.05 for 5 %
};

struct FormulaResult {
    std::vector<MicroOhms> Values; // per variable, in the formula's order
    SignedFraction Value;          // f, exact in lowest terms
    double ValueApprox = 0;        // the double nearest f
    SignedFraction Error;          // f - target, exact in lowest terms
    double ErrorApprox = 0;
    std::optional<double> ErrorPercent; // 100 (f - target) / target; none when the target is 0
    // The lowest and highest f over the corners where every variable sits at its own -t or
    // +t; -inf and +inf when a corner divides by zero.
    double WorstLow = 0;
    double WorstHigh = 0;
};

// Whether the search evaluates every assignment: when no variable appears only once, so
// none can be solved for. Its time then grows with the set's size to the power of the
// number of variables.
bool TriesEveryAssignment(const CompiledFormula& formula);

// The Top best assignments, best first. Empty when the set is empty, every assignment
// divides by zero, the target does not fit (TargetFits), the tolerance is not in [0, 1) or
// Top is 0.
std::vector<FormulaResult> SearchFormula(const CompiledFormula& formula, const FormulaRequest& request,
                                         const ValueSet& set);

// One formula over one value set for many targets (a batch). Once the batch has run long
// enough for it to pay, or enough targets wait (Expect), every assignment's value is tabled
// in double with its bound (in parts on several threads where they can be had), in buckets
// by value that are sorted as searches reach them, so that a target's best are found around
// where it falls, then ranked exactly as
// SearchFormula ranks them; until then, and beyond MaxTabledAssignments (three variables
// over a long series), each target is searched on its own. The lists are the same either
// way. Several threads may search at once. The formula and the set must outlive it.
//
// A scale-free formula (ScaleFree) over a set without counts has one value at 1k/2k, 10k/20k
// and 100k/200k: the table keeps the first of such a run of tenfold assignments, and a
// search that reaches it takes the others with it.
class FormulaBatch {
public:
    static constexpr std::size_t MaxTabledAssignments = std::size_t{1} << 21;

    // The table is built at the search after tableAfter targets; by default after as many
    // as cost about what the table does (an eighth of the set's size).
    FormulaBatch(const CompiledFormula& formula, const ValueSet& set,
                 std::optional<std::size_t> tableAfter = std::nullopt);
    // It keeps references: no temporaries.
    FormulaBatch(CompiledFormula&&, const ValueSet&, std::optional<std::size_t> = std::nullopt) = delete;
    FormulaBatch(const CompiledFormula&, ValueSet&&, std::optional<std::size_t> = std::nullopt) = delete;
    ~FormulaBatch();

    // SearchFormula(formula, request, set).
    std::vector<FormulaResult> Search(const FormulaRequest& request);
    // That this many targets are waiting to be searched: when they alone would pay for the
    // table, the next search builds it. Not while searches run.
    void Expect(std::size_t waiting);
    bool Tabled() const { return tabled_.load(std::memory_order_acquire); }

private:
    // Left uninitialised where made in bulk: every one is written before it is read.
    struct Entry {
        double Value;
        double Error;
        std::uint32_t Assignment; // the variables' table indices as digits, the first variable highest
    };

    // What a part of the table keeps of its assignments beside their entries.
    struct Part {
        std::vector<std::uint32_t> Unplaced;
        double LargestError = 0;
        // Per bucket from FirstBucket on, how many of the entries fall in it; then, while they
        // are placed, where the next one goes. Only the buckets the entries reach: few of all.
        std::size_t FirstBucket = 0;
        std::vector<std::uint32_t> Places;
        void Count(std::size_t bucket);
    };
    // Entries are kept in buckets by the top bits of their values; the table holds those
    // from its lowest entry's to its highest's.
    static constexpr int BucketBits = 16;
    static constexpr std::size_t Buckets = std::size_t{1} << BucketBits;
    static std::size_t BucketOf(double value);
    // The table's bucket for the value: its first or last where the value lies beyond them.
    std::size_t TableBucketOf(double value) const;
    // Sorts the table's bucket by value, then assignment, unless a search already has.
    void SortBucket(std::size_t bucket) const;
    // Threads for the table: a part smaller than MinAssignmentsPerThread is not worth one.
    // The parts depend on the table's size alone, so that every machine builds it alike.
    static constexpr std::size_t MostTableThreads = 8;
    static constexpr std::size_t MinAssignmentsPerThread = 65536;

    void Table();
    // The table indices of the assignment's variables.
    std::array<int, 3> IndexOf(std::uint32_t assignment) const;
    // ohms and ohmsError: the set's values in double and their bounds. First (place false)
    // the part's counts by bucket, the assignments no double holds and the largest bound; then
    // its entries placed in entries_ where the counts' places say, in assignment order.
    void TablePart(std::uint32_t first, std::uint32_t last, const std::vector<double>& ohms,
                   const std::vector<double>& ohmsError, Part& part, bool place) const;
    std::vector<FormulaResult> SearchTable(const FormulaRequest& request) const;
    // Whether every variable's value at index has ten times itself in the set; if so, index
    // moves there.
    bool Tenfold(std::array<int, 3>& index) const;

    const CompiledFormula& formula_;
    const ValueSet& set_;
    // What the table holds the values of: the formula's varying part where it has a large
    // constant part (SplitConstant), which each target's search then takes off the target.
    class Ranked;
    std::unique_ptr<const Ranked> ranked_;
    std::size_t assignments_ = 0; // 0 when there are more than MaxTabledAssignments
    // Per table index, the index of ten times its value, or -1; empty when the table keeps
    // every assignment.
    std::vector<int> tenfold_;
    std::atomic<std::size_t> tableAfter_ = 0;
    std::atomic<std::size_t> searched_ = 0;
    std::once_flag tableOnce_;
    std::atomic<bool> tabled_ = false;
    // By bucket; within a bucket by value, then assignment, once SortBucket has sorted it,
    // which searches may do at any time: hence mutable.
    mutable TableVector<Entry> entries_;
    std::size_t firstBucket_ = 0;            // BucketOf the table's first bucket
    std::vector<std::uint32_t> bucketStart_; // per bucket of the table, and the end
    std::unique_ptr<std::once_flag[]> bucketSorted_;
    std::vector<std::uint32_t> unplaced_; // whose value no double holds
    double largestError_ = 0;
    // What the figures take from the formula and the first search's tolerance, worked out at
    // that search.
    struct Figures;
    mutable std::once_flag figuresOnce_;
    mutable std::unique_ptr<const Figures> figures_;
};

} // namespace ohmpair
