// The best pairs of standard-value legs for a voltage ratio: a divider (Vout = Vin Rbottom /
// (Rtop + Rbottom)) or the feedback divider of a regulator (Vout = Vref (1 + Rtop / Rbottom)),
// each leg one resistor or two in series or in parallel. The true optimum over a value set,
// ranked in exact arithmetic.
//
// How it stays fast: every leg network the total range allows sits in one table sorted by
// value (spread into blocks by the bits of its double, each block sorted in the cache). For a
// ratio r the top leg a bottom leg B wants is B (1 - r) / r, which grows with B, so one
// pointer sweeps the table as B climbs it; from the pointer a walk goes outward while a
// divider can still enter the list (the ratio falls as Rtop grows, so each side of the walk
// ends at its first divider that cannot). Bottoms whose wanted top lies inside the window
// the total range leaves go first and set the list's bound; the others start at an end of
// their window and are only visited where B / Lmin or B / Lmax still comes within reach.
//
// How it stays exact: the sweep computes ratios in double, within a relative bound far above
// their rounding error, and keeps every divider whose lowest possible distance does not
// exceed the highest possible distance of the list's last place. Possible exact hits are
// confirmed in integers; the survivors are ordered by a comparison that falls back to exact
// fractions whenever two distances lie within their bounds, and a divider on the edge of the
// total range is admitted or refused by an exact comparison.
#pragma once

#include "exact_number.h"
#include "exact_value.h"
#include "network_search.h"
#include "value_set.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace ohmpair {

// Why two values make no ratio to search for.
enum class RatioProblem {
    None,
    NotPositive, // a part or the whole is zero or negative
    NotBelowOne, // the part is not smaller than the whole (Vout >= Vin)
    TooSmall,    // below MinimumRatio: no divider comes anywhere near it
    TooLong,     // a value of more than MaxSignificantDigits digits
};

// 10^-30: far below the smallest ratio two legs of 10 mΩ to 1 GΩ can make.
inline constexpr int MinimumRatioExponent = -30;

struct RatioReading {
    Fraction Value; // in lowest terms
    RatioProblem Problem = RatioProblem::None;
};

// part / whole as an exact fraction in lowest terms: "0.33" / "1", "1" / "3", Vout / Vin, or
// Vref / Vout for a feedback divider. A ratio must lie in [10^-30, 1).
RatioReading DividerRatio(const ExactDecimal& part, const ExactDecimal& whole);

struct DividerRequest {
    Fraction Ratio;      // the target Vout / Vin, 0 < r < 1, as DividerRatio gives it
    int PartsPerLeg = 1; // 1: one resistor a leg; 2: one, or two in series or in parallel
    // Rtop + Rbottom in ohms, both ends included; no TotalMax means no upper limit.
    ExactDecimal TotalMin;
    std::optional<ExactDecimal> TotalMax;
    std::optional<ExactDecimal> Vin;        // volts: Vout = Vin r, the current and the leg powers
    std::optional<ExactDecimal> Vref;       // volts, a feedback divider: Vout = Vref / r
    std::optional<ExactDecimal> MaxCurrent; // amps, only with Vin: Vin / (Rtop + Rbottom) at most this
    std::size_t Top = 5;
    ExactDecimal Tolerance; // every resistor's tolerance as a fraction: 0.01 for 1 %
};

// Two resistors a leg make a table of every leg network; this bounds it (about 4 million).
inline constexpr std::size_t MaxValuesForPairs = 2048;

// Figures of one divider: the doubles nearest the exact values, except the current and the
// powers, which are worked out in double from the nearest double of the total.
struct DividerFigures {
    double Ratio = 0;        // Rbottom / (Rtop + Rbottom)
    double ErrorPercent = 0; // 100 (ratio - r) / r
    double WorstLow = 0;     // the ratio with Rtop at +t and Rbottom at -t
    double WorstHigh = 0;    // and the reverse: the true extremes of a divider
    double Total = 0;        // ohms
    // With Vin or Vref: the output voltage and its band over the same two extremes.
    std::optional<double> Vout;
    std::optional<double> VoutLow;
    std::optional<double> VoutHigh;
    // With Vin: the current through the divider (A) and the power in each leg (W).
    std::optional<double> Current;
    std::optional<double> TopPower;
    std::optional<double> BottomPower;
};

// Each leg is a Network of kind Single, Series or Parallel (R1 <= R2).
struct DividerResult {
    Network Top;
    Network Bottom;
    DividerFigures Figures;
};

// The divider's exact ratio Rbottom / (Rtop + Rbottom), in lowest terms.
Fraction ExactDividerRatio(const Network& top, const Network& bottom);

// The Top best dividers from the set, best first: by exact |ratio - r|, then fewer resistors,
// then the smaller total resistance, then Rbottom's resistors compared in order (smaller
// first; a single value before a pair that starts with it), then Rbottom's kind, then Rtop's
// kind and resistors. The pieces of a value used by both legs together never exceed its
// count. Empty when the set is empty, the ratio is not in [10^-30, 1), PartsPerLeg is not 1
// or 2 (two over a set of more than MaxValuesForPairs values), Top is 0, the total range is
// empty or negative, the tolerance not in [0, 1) (or a nonzero one below 10^-100), a voltage or the current
// is not positive, MaxCurrent comes without Vin or Vin with Vref, a voltage or the current lies outside
// 10^-100 to 10^100, or a value has more than MaxSignificantDigits digits.
std::vector<DividerResult> SearchBestDividers(const DividerRequest& request, const ValueSet& set);

// What a batch of ratios over one value set, one leg shape and one total range shares, made
// once: the leg table, and for one resistor a leg every divider the range admits sorted by
// its ratio (a few hundred thousand for a series over the default range). A ratio is then a
// binary search and a walk outward that ends where no divider can still enter the list,
// followed by the same exact ordering as the search's. Copies share one table.
class PreparedDividers {
public:
    // For requests with shape's PartsPerLeg, TotalMin and TotalMax over a copy of set.
    PreparedDividers(const DividerRequest& shape, const ValueSet& set);

    struct Data;

private:
    std::shared_ptr<const Data> data_;
    friend std::vector<DividerResult> SearchBestDividers(const DividerRequest& request,
                                                         const PreparedDividers& table);
};

// The same dividers, in the same order and with the same figures, as SearchBestDividers over
// the table's set. A request of another leg shape or total range is searched directly; one
// with a current bound narrows the table's range for itself.
std::vector<DividerResult> SearchBestDividers(const DividerRequest& request, const PreparedDividers& table);

} // namespace ohmpair
