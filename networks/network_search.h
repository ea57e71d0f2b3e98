// The best networks of one to four resistors for a target resistance: the true optimum
// over a value set, ranked in exact arithmetic.
//
// How it stays fast: the values sit in one sorted table. For every topology of up to three
// resistors the search fixes all resistors but one and finds the last by a binary search for
// the partner the target implies (series: T - R, parallel: 1 / (1/T - 1/R)), then walks
// outward from it while a network can still enter the list. The walks over the fixed
// resistors are bounded by the same test (in R1 + R2 + R3 with R1 <= R2 <= R3 the largest
// lies between T/3 and T), so most of the table is never visited. Four resistors meet in the
// middle on sorted tables of every pair's sum and parallel value (pair_table.h): six shapes
// are two pairs joined, swept with one pointer that only moves down the second table; the
// other four are a resistor joined to a three-resistor network, where two resistors are
// fixed and the last pair is looked up.
//
// How it stays exact: the walks compute in double, where a network's distance to the target
// is known to within a bound far above the rounding error. A network is kept while its
// lowest possible distance does not exceed the highest possible distance of the list's
// last place; the survivors are then ordered by a comparison that falls back to exact
// fractions whenever two double distances lie within their bounds. No rounding can reorder
// two networks or turn an exact hit into a near miss.
#pragma once

#include "exact_number.h"
#include "exact_value.h"
#include "value_set.h"

#include <array>
#include <cstddef>
#include <vector>

namespace ohmpair {

// In the order that breaks ties of equal distance (after the number of resistors).
enum class Topology {
    Single,                 // R1
    Series,                 // R1 + R2
    Parallel,               // R1 ‖ R2
    Series3,                // R1 + R2 + R3
    Parallel3,              // R1 ‖ R2 ‖ R3
    SeriesParallel,         // R1 + (R2 ‖ R3)
    ParallelSeries,         // R1 ‖ (R2 + R3)
    Series4,                // R1 + R2 + R3 + R4
    Parallel4,              // R1 ‖ R2 ‖ R3 ‖ R4
    Series2Parallel,        // R1 + R2 + (R3 ‖ R4)
    Parallel2Series,        // R1 ‖ R2 ‖ (R3 + R4)
    ParallelPairs,          // (R1 ‖ R2) + (R3 ‖ R4)
    SeriesPairs,            // (R1 + R2) ‖ (R3 + R4)
    SeriesParallel3,        // R1 + (R2 ‖ R3 ‖ R4)
    ParallelSeries3,        // R1 ‖ (R2 + R3 + R4)
    SeriesParallelSeries,   // R1 + (R2 ‖ (R3 + R4))
    ParallelSeriesParallel, // R1 ‖ (R2 + (R3 ‖ R4))
};

// Four resistors are searched through tables of every pair of values (pair_table.h); their
// size grows with the square of the values, 25 MB for the 1345 values of E192 over 1 Ω to
// 10 MΩ. A set of more values is refused for four resistors.
inline constexpr std::size_t MostValuesForFourParts = 2200;

// Which networks a search considers. A single value counts under each; mixed networks only
// under Any.
enum class TopologyFilter { Any, Series, Parallel };

// Resistor count of a topology: 1 to 4.
int PartCount(Topology topology);

// Each network appears once: interchangeable resistors in ascending order (R1 <= R2 in a
// pair and a series or parallel network of three or four, R2 <= R3 inside a mixed network's
// sub-pair; network_shape.h says which for every topology). Unused places hold 0.
struct Network {
    Topology Kind = Topology::Single;
    std::array<MicroOhms, 4> Resistors{};
};

// The network's exact value in micro-ohms.
Fraction ExactNetworkValue(const Network& network);

struct NetworkFigures {
    double Value = 0;         // ohms, the double nearest the exact value
    double ErrorPercent = 0;  // 100 (value - target) / target, nearest the exact figure
    double WorstLow = 0;      // ohms: every resistor at its lower tolerance limit
    double WorstHigh = 0;     // ohms: every resistor at its upper limit
    double SpreadPercent = 0; // 100 t sqrt(sum of s_i^2), s_i = (R_i / V) dV/dR_i
};

struct NetworkResult {
    Network Net;
    NetworkFigures Figures;
};

struct NetworkRequest {
    ExactDecimal Target; // ohms; the search answers nothing unless it is positive
    int MaxParts = 2;    // 1 to 4
    TopologyFilter Topologies = TopologyFilter::Any;
    std::size_t Top = 5;    // how many networks to list
    ExactDecimal Tolerance; // every resistor's tolerance as a fraction: 0.05 for 5 %
};

// The Top best networks from the set, best first: by exact |value - target|, then fewer
// resistors, then Topology order, then the resistors compared in order, smaller first. A
// network uses no value more often than its count. Empty when the set is empty, the target
// is not a positive value within the double range, the tolerance not in [0, 1), either has
// more than MaxSignificantDigits digits, MaxParts is not 1 to 4 or Top is 0, or when four
// resistors are asked of more than MostValuesForFourParts values.
std::vector<NetworkResult> SearchBestNetworks(const NetworkRequest& request, const ValueSet& set);

} // namespace ohmpair
