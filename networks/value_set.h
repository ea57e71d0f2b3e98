// The resistor values a network search may use: an IEC 60063 series over a range, or the
// pieces of a stock list, less any excluded values. Every value is an exact whole number of
// micro-ohms, so 8.45 x 10^5 ohms is exactly 845000000000 µΩ and never a rounded product.
#pragma once

#include "exact_value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair {

// A resistance as a whole number of micro-ohms.
using MicroOhms = std::int64_t;
inline constexpr MicroOhms MicroOhmsPerOhm = 1'000'000;

// A value of a set in ohms, the double nearest to it: below 2^53 µΩ the value and 10^6 are
// both exact in double, and one IEEE division rounds their quotient correctly.
inline double OhmsOf(MicroOhms value) {
    return static_cast<double>(value) / static_cast<double>(MicroOhmsPerOhm);
}

// The widest range a set may cover: 10 mΩ to 1 GΩ.
inline constexpr MicroOhms LowestValue = 10'000;
inline constexpr MicroOhms HighestValue = 1'000'000'000 * MicroOhmsPerOhm;

enum class Series { E3, E6, E12, E24, E48, E96, E192 };

// "E3" ... "E192"; nothing for another text.
std::optional<Series> SeriesFromName(std::string_view name);
std::string_view SeriesName(Series series);

// The series' tolerance class as a fraction: E3 0.4, E6 0.2, E12 0.1, E24 0.05, E48 0.02,
// E96 0.01, E192 0.005.
ExactDecimal SeriesTolerance(Series series);

// Both ends included. The default is the historic windows' range, 1 Ω to 10 MΩ.
struct ValueRange {
    MicroOhms Min = MicroOhmsPerOhm;
    MicroOhms Max = 10'000'000 * MicroOhmsPerOhm;
};

inline constexpr int Unlimited = -1;

// Distinct values in ascending order, each with the pieces on hand (Unlimited for a series).
struct ValueSet {
    std::vector<MicroOhms> Values;
    std::vector<int> Counts;
};

// The series' values (mantissa x 10^k, as the standard lists them) inside the range.
ValueSet SeriesValues(Series series, ValueRange range);

// How a decimal that is not a whole number of micro-ohms becomes one.
enum class RoundTo { Exact, Down, Up };

// The value in micro-ohms; nothing when it is negative, beyond 2^62 µΩ, or (RoundTo::Exact)
// not a whole number of micro-ohms.
std::optional<MicroOhms> ToMicroOhms(const ExactDecimal& ohms, RoundTo rounding);

// One line of a stock list: a value and the pieces on hand.
struct StockEntry {
    MicroOhms Value = 0;
    int Count = Unlimited;
};

struct StockReading {
    std::vector<StockEntry> Entries; // in the order of the text
    std::size_t ErrorLine = 0;       // 1-based; 0 when every line is good
    std::string Error;               // what is wrong with that line, for a message
};

// A stock list is a few hundred lines; a text far bigger than this is not one, and a reader
// stops there (a device or a pipe that never ends is refused, not read for ever).
inline constexpr std::size_t LargestStockText = 4 * 1024 * 1024;

// A stock list as text (the caller reads the file, or takes pasted text). One value per
// line in the value forms of ReadExactValue (4k7, 4.7e3, 0R47, "4.7 kΩ"), optionally
// followed by blanks and a whole count of pieces (4k7 2); a value without a count is
// unlimited. Blank lines and lines starting with '#' (after blanks) are skipped, as is
// anything from " #" on. A value must be positive, a whole number of micro-ohms and within
// 10 mΩ to 1 GΩ. The first bad line stops the reading.
StockReading ReadStock(std::string_view text);

// The stock's values inside the range; a value listed twice has its counts added
// (unlimited if either is).
ValueSet StockValues(std::span<const StockEntry> stock, ValueRange range);

// The set without the excluded values; values not in the set are ignored.
ValueSet Excluding(const ValueSet& set, std::span<const MicroOhms> excluded);

} // namespace ohmpair
