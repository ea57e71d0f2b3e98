/*
 * Builds the sets of resistor values a search may use and turns exact decimals into whole
 * micro-ohms. A set comes either from a standard series, whose mantissas are scaled through the
 * decades, or from stock text, which ReadStock turns into entries and StockValues sorts, merges
 * and filters; Excluding then thins a set of either kind. ToMicroOhms is the gate between decimal
 * text and integer values, and stock lines pass it with no rounding allowed. Values and Counts are
 * parallel vectors, so each function that adds to one adds to the other at the same step.
 */
#include "value_set.h"

#include <algorithm>
#include <array>

namespace ohmpair {
namespace {

// E24 as IEC 60063 lists it (2.7, 3.0, 3.3, 3.6, 3.9, 4.3, 4.7 and 8.2 are not the rounded
// formula); E12, E6 and E3 take every second, fourth and eighth value. In tenths.
constexpr std::array<int, 24> E24 = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                     33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

// E192 as the standard lists it (9.20 where the formula gives 9.19); E96 and E48 take every
// second and fourth value. In hundredths.
constexpr std::array<int, 192> E192 = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123, 124, 126,
    127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152, 154, 156, 158, 160,
    162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203,
    205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258,
    261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328,
    332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417,
    422, 427, 432, 437, 442, 448, 453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530,
    536, 542, 549, 556, 562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673,
    681, 690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

// One row for a series. Tolerance is kept as decimal text so that SeriesTolerance can read it
// exactly; a double could not hold 0.05 or 0.01.
struct SeriesInfo {
    std::string_view Name;
    int Stride;    // every Stride-th value of its base table
    bool FromE192; // the base table: E192 (hundredths) or E24 (tenths)
    const char* Tolerance;
};

// The rows stand in the order of the Series enumerators. Info indexes this table with the
// enumerator and SeriesFromName casts a row number back to one, so a row and its enumerator must
// move together.
constexpr std::array<SeriesInfo, 7> SeriesTable = {{
    {"E3", 8, false, "0.4"},
    {"E6", 4, false, "0.2"},
    {"E12", 2, false, "0.1"},
    {"E24", 1, false, "0.05"},
    {"E48", 4, true, "0.02"},
    {"E96", 2, true, "0.01"},
    {"E192", 1, true, "0.005"},
}};

const SeriesInfo& Info(Series series) { return SeriesTable[static_cast<std::size_t>(series)]; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Strips '\r' as well as blanks, so text with CRLF line ends reads the same as text with plain
// newlines.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Reads one non-blank, non-comment stock line; on a problem, Error says what it is.
StockEntry ReadStockLine(std::string_view line, std::string& error) {
    // Count starts as Unlimited and stays so unless the line ends in a count.
    StockEntry entry;
    std::string_view valueText = line;
    // A count is the last blank-separated word when it is all digits and not the only word.
    const std::size_t lastBlank = line.find_last_of(" \t");
    if (lastBlank != std::string_view::npos) {
        // The line arrives trimmed, so the word after its last blank is never empty. "4k7 2"
        // splits into the value "4k7" and the count 2, while in "4.7 kΩ" the last word is not all
        // digits and stays part of the value.
        const std::string_view last = line.substr(lastBlank + 1);
        if (std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            // Nine digits give at most 999,999,999, which fits an int; the length is tested before
            // the loop below can overflow.
            if (last.size() > 9) {
                error = "the count of pieces is too large";
                return entry;
            }
            // Clears the Unlimited marker, which is -1 and would otherwise be carried into the
            // sum.
            entry.Count = 0;
            for (const char c : last)
                entry.Count = entry.Count * 10 + (c - '0');
            valueText = Trimmed(line.substr(0, lastBlank));
        }
    }
    // Blanks between the number and its unit count as the one space the value forms allow.
    std::string value;
    for (std::size_t i = 0; i < valueText.size(); ++i) {
        if (IsBlank(valueText[i])) {
            while (i + 1 < valueText.size() && IsBlank(valueText[i + 1]))
                ++i;
            value += ' ';
        } else {
            value += valueText[i];
        }
    }
    const ExactReading reading = ReadExactValue(value, Quantity::Resistance);
    switch (reading.Problem) {
    case ReadProblem::None:
        break;
    case ReadProblem::WrongUnit:
        error = "not a resistance";
        return entry;
    case ReadProblem::TooManyDigits:
        error = "more than 60 significant digits";
        return entry;
    case ReadProblem::NotAValue:
        error = "not a value and an optional count (for example 4k7, 4.7e3, 0R47 or 4k7 2)";
        return entry;
    }
    // Has to come before the conversion, which returns nothing for a negative value and 0 for
    // zero; both would then get a message about the range or about whole micro-ohms.
    if (reading.Value.Negative || reading.Value.Digits == "0") {
        error = "a value must be positive";
        return entry;
    }
    // Exact refuses a fraction of a micro-ohm instead of rounding it, so an entry holds precisely
    // the value that was written.
    const auto microOhms = ToMicroOhms(reading.Value, RoundTo::Exact);
    if (microOhms && (*microOhms < LowestValue || *microOhms > HighestValue)) {
        error = "the value is outside 10 m\xCE\xA9 to 1 G\xCE\xA9";
        return entry;
    }
    if (!microOhms) {
        // The conversion fails for two reasons, and comparing with 1 x 10^9 ohms tells them apart.
        // 1e13 ohms has too many digits in micro-ohms and is above the limit; 0.0000001 ohms is
        // below it and is a tenth of a micro-ohm.
        error = Compare(reading.Value, ExactDecimal{false, "1", 9}) > 0
                    ? "the value is outside 10 m\xCE\xA9 to 1 G\xCE\xA9"
                    : "the value is not a whole number of micro-ohms";
        return entry;
    }
    entry.Value = *microOhms;
    return entry;
}

} // namespace

// The match is exact and case-sensitive: "E24" is found, "e24" is not.
std::optional<Series> SeriesFromName(std::string_view name) {
    for (std::size_t i = 0; i < SeriesTable.size(); ++i)
        if (SeriesTable[i].Name == name)
            return static_cast<Series>(i);
    return std::nullopt;
}

std::string_view SeriesName(Series series) { return Info(series).Name; }

ExactDecimal SeriesTolerance(Series series) {
    return ReadExactValue(Info(series).Tolerance, Quantity::Resistance).Value;
}

// The set comes out ascending without a sort: mantissas rise within a decade, and the largest of
// them, 9.1 or 9.88, stays below the first value of the next decade.
ValueSet SeriesValues(Series series, ValueRange range) {
    const SeriesInfo& info = Info(series);
    ValueSet set;
    // Mantissas are in tenths (E24) or hundredths (E192) of the decade's first value; the
    // decades run from 0.01 Ω (10^4 µΩ) to 1 GΩ.
    const MicroOhms mantissaUnit = info.FromE192 ? 100 : 10;
    // The last decade starts at 1 GΩ itself, so its mantissas above 1.0 lie beyond HighestValue
    // and it is range.Max that keeps them out.
    for (MicroOhms decade = 10'000; decade <= HighestValue; decade *= 10) {
        const std::size_t count = info.FromE192 ? E192.size() : E24.size();
        for (std::size_t i = 0; i < count; i += static_cast<std::size_t>(info.Stride)) {
            const MicroOhms mantissa = info.FromE192 ? E192[i] : E24[i];
            // The product is formed before the division, since the mantissa alone would be
            // truncated: 47 * 10'000 / 10 is 47'000 µΩ, but 47 / 10 is 4. The largest product, 988
            // x 10^15, still fits 64 bits.
            const MicroOhms value = mantissa * decade / mantissaUnit;
            if (value >= range.Min && value <= range.Max) {
                set.Values.push_back(value);
                set.Counts.push_back(Unlimited);
            }
        }
    }
    return set;
}

// The decimal is Digits x 10^Exponent, so moving to micro-ohms only adds 6 to the exponent. 4.7 kΩ
// is "47" with exponent 2; the shift is 8 and the result 4'700'000'000.
std::optional<MicroOhms> ToMicroOhms(const ExactDecimal& ohms, RoundTo rounding) {
    if (ohms.Negative)
        return std::nullopt;
    if (ohms.Digits == "0")
        return 0;
    // Widened before the addition so that an extreme exponent cannot overflow. Length plus shift
    // is the number of digits before the decimal point in micro-ohms.
    const long long shift = static_cast<long long>(ohms.Exponent) + 6; // ohms to micro-ohms
    const long long length = static_cast<long long>(ohms.Digits.size());
    // 18 digits stay below 2^62.
    if (length + shift > 18)
        return std::nullopt;
    MicroOhms whole = 0;
    // A negative shift cuts that many digits off the end, and may cut them all. "15" with exponent
    // -7 is 1.5 µΩ: the shift is -1, one digit is kept, and whole is 1, so Down gives 1, Up gives
    // 2 and Exact gives nothing.
    const long long wholeDigits = std::max(0LL, length + std::min(shift, 0LL));
    for (long long i = 0; i < wholeDigits; ++i)
        whole = whole * 10 + (ohms.Digits[static_cast<std::size_t>(i)] - '0');
    for (long long i = 0; i < shift; ++i)
        whole *= 10;
    if (shift >= 0)
        return whole;
    // Digits were dropped, and the last of them is not zero.
    switch (rounding) {
    case RoundTo::Exact:
        return std::nullopt;
    case RoundTo::Down:
        return whole;
    // When no digit was kept this gives 1, so a positive value is not rounded up to zero.
    case RoundTo::Up:
        return whole + 1;
    }
    return std::nullopt;
}

// Cuts the text into lines and stops at the first bad one. An empty error string after
// ReadStockLine is the sign of success, so each failing path there has to set a message.
StockReading ReadStock(std::string_view text) {
    StockReading reading;
    std::size_t lineNumber = 0;
    // Empty text still passes once, as a single blank line. A newline at the very end leaves the
    // text empty and adds no further line.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        line = Trimmed(line);
        const std::size_t comment =
            line.find(" #") != std::string_view::npos ? line.find(" #") : line.find("\t#");
        if (comment != std::string_view::npos)
            line = Trimmed(line.substr(0, comment));
        // A skipped line has already been counted, so ErrorLine agrees with the line number an
        // editor shows.
        if (line.empty() || line.front() == '#')
            continue;

        std::string error;
        const StockEntry entry = ReadStockLine(line, error);
        if (!error.empty()) {
            // Entries read before the bad line are dropped, so a failed reading never hands out
            // part of a list.
            reading.Entries.clear();
            reading.ErrorLine = lineNumber;
            reading.Error = error;
            return reading;
        }
        reading.Entries.push_back(entry);
    }
    return reading;
}

// Works on a sorted copy, which puts equal values side by side; a repeat then only has to be
// compared with the last value pushed.
ValueSet StockValues(std::span<const StockEntry> stock, ValueRange range) {
    std::vector<StockEntry> sorted(stock.begin(), stock.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const StockEntry& a, const StockEntry& b) { return a.Value < b.Value; });
    ValueSet set;
    for (const StockEntry& entry : sorted) {
        if (entry.Value < range.Min || entry.Value > range.Max)
            continue;
        if (!set.Values.empty() && set.Values.back() == entry.Value) {
            int& count = set.Counts.back();
            // Unlimited is tested before adding, because -1 + 5 would pass for 4 pieces. The total
            // is held at 10^9, and ReadStock's counts are below that, so the sum stays under 2^31.
            if (count == Unlimited || entry.Count == Unlimited)
                count = Unlimited;
            else
                count = std::min(count + entry.Count, 1'000'000'000);
            continue;
        }
        set.Values.push_back(entry.Value);
        set.Counts.push_back(entry.Count);
    }
    // A value with no pieces on hand is no value of the set.
    ValueSet kept;
    // Zero counts are removed only after merging: "4k7 0" followed by "4k7 5" keeps 4k7 with 5
    // pieces. Unlimited is not zero and stays.
    for (std::size_t i = 0; i < set.Values.size(); ++i) {
        if (set.Counts[i] != 0) {
            kept.Values.push_back(set.Values[i]);
            kept.Counts.push_back(set.Counts[i]);
        }
    }
    return kept;
}

// Keeps the order of the set, so an ascending set stays ascending. The excluded values need no
// order, as they are searched from the start for each value.
ValueSet Excluding(const ValueSet& set, std::span<const MicroOhms> excluded) {
    ValueSet kept;
    for (std::size_t i = 0; i < set.Values.size(); ++i) {
        if (std::find(excluded.begin(), excluded.end(), set.Values[i]) != excluded.end())
            continue;
        kept.Values.push_back(set.Values[i]);
        kept.Counts.push_back(set.Counts[i]);
    }
    return kept;
}

} // namespace ohmpair
