// Value sets: the IEC 60063 series exactly as listed, ranges with both ends, stock lists and
// exclusions.
#include "value_set.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string_view>
#include <vector>

namespace ohmpair {
namespace {

// Checks the sets of resistor values that a search may draw on: standard series cut to a range,
// stock lists read from text, and sets with values removed. Each set pairs a sorted list of values
// in micro-ohms with a list of counts at the same positions. Stock text goes through ReadStock,
// which yields entries or one error with its line, and then through StockValues, which merges the
// entries and applies the range. Conversion from typed text to whole micro-ohms is tested by
// itself, because rounding there decides which values a range keeps.
constexpr MicroOhms Ohm = MicroOhmsPerOhm;

// The binary search relies on ascending values; on an unsorted set it could miss a value that is
// present.
bool Contains(const ValueSet& set, MicroOhms value) {
    return std::binary_search(set.Values.begin(), set.Values.end(), value);
}

struct SeriesRow {
    const char* name;
    Series series;
    std::size_t count; // values from 1 Ω to 10 MΩ, both included
    // A fraction, not a percentage: 0.05 for E24 means 5 %. It is kept as text so that it can be
    // read exactly.
    const char* tolerance;
    friend void PrintTo(const SeriesRow& row, std::ostream* os) { *os << row.name; }
};

// Each count is seven decades times the values per decade, plus one for the closing 10 MΩ: 7 x 24
// + 1 = 169 for E24.
const SeriesRow SeriesRows[] = {
    {"e3", Series::E3, 22, "0.4"},         {"e6", Series::E6, 43, "0.2"},
    {"e12", Series::E12, 85, "0.1"},       {"e24", Series::E24, 169, "0.05"},
    {"e48", Series::E48, 337, "0.02"},     {"e96", Series::E96, 673, "0.01"},
    {"e192", Series::E192, 1345, "0.005"},
};

class SeriesSet : public testing::TestWithParam<SeriesRow> {};

// Empty braces leave the range at its default, which the first and last values pin to 1 Ω and 10
// MΩ. A series has no stock, so its counts are all Unlimited.
TEST_P(SeriesSet, spans_seven_decades_with_both_ends) {
    const SeriesRow& row = GetParam();
    const ValueSet set = SeriesValues(row.series, {});
    EXPECT_EQ(set.Values.size(), row.count);
    EXPECT_EQ(set.Values.front(), Ohm);
    EXPECT_EQ(set.Values.back(), 10'000'000 * Ohm);
    EXPECT_TRUE(std::is_sorted(set.Values.begin(), set.Values.end()));
    EXPECT_TRUE(std::all_of(set.Counts.begin(), set.Counts.end(), [](int c) { return c == Unlimited; }));
    EXPECT_EQ(SeriesFromName(SeriesName(row.series)), row.series);
    EXPECT_EQ(SeriesTolerance(row.series), ReadExactValue(row.tolerance, Quantity::Resistance).Value);
}

INSTANTIATE_TEST_SUITE_P(Networks, SeriesSet, testing::ValuesIn(SeriesRows), RowName{});

// Rounding 10^(i/24) to two digits gives 2.6 for i = 10, but the standard lists 2.7; the two loops
// hold such pairs. Multiplying by Ohm before dividing by 10 keeps the integers exact: 27 becomes
// 2'700'000 micro-ohms. In E192 the listed 920 likewise replaces a computed 919.
TEST(SeriesValuesTable, follows_the_standard_not_the_formula) {
    const ValueSet e24 = SeriesValues(Series::E24, {});
    for (const MicroOhms listed : {27, 30, 33, 36, 39, 43, 47, 82})
        EXPECT_TRUE(Contains(e24, listed * Ohm / 10)) << listed;
    for (const MicroOhms formula : {26, 29, 32, 35, 38, 42, 46, 83})
        EXPECT_FALSE(Contains(e24, formula * Ohm / 10)) << formula;
    const ValueSet e192 = SeriesValues(Series::E192, {});
    EXPECT_TRUE(Contains(e192, 920 * Ohm));
    EXPECT_FALSE(Contains(e192, 919 * Ohm));
    // 8.45 x 10^5 is exactly 845 kΩ.
    EXPECT_TRUE(Contains(SeriesValues(Series::E96, {}), 845'000 * Ohm));
}

TEST(SeriesValuesTable, a_range_keeps_both_ends_and_reaches_its_limits) {
    const ValueSet narrow = SeriesValues(Series::E12, {100 * Ohm, 1000 * Ohm});
    EXPECT_EQ(narrow.Values.front(), 100 * Ohm);
    EXPECT_EQ(narrow.Values.back(), 1000 * Ohm);
    // Twelve values in the decade from 100 to 820 Ω, and 1000 Ω as the closing end.
    EXPECT_EQ(narrow.Values.size(), 13U);
    const ValueSet widest = SeriesValues(Series::E24, {LowestValue, HighestValue});
    EXPECT_EQ(widest.Values.front(), LowestValue);
    EXPECT_EQ(widest.Values.back(), HighestValue);
    // E24 has nothing between 1000 and 1100 Ω, and such a range gives an empty set, not an error.
    EXPECT_TRUE(SeriesValues(Series::E24, {1001 * Ohm, 1099 * Ohm}).Values.empty());
}

struct MicroOhmsRow {
    const char* name;
    const char* text;
    RoundTo rounding;
    // Holds nullopt where no micro-ohm count can stand for the text under the chosen rounding.
    std::optional<MicroOhms> expected;
    friend void PrintTo(const MicroOhmsRow& row, std::ostream* os) { *os << row.name; }
};

// 1.0000005 Ω is 1'000'000.5 micro-ohms, so Exact refuses it, Down gives 1'000'000 and Up gives
// 1'000'001. 1e20 Ω would be 10^26 micro-ohms, past the 64-bit limit of about 9.2 x 10^18. Zero
// converts although a negative value does not.
const MicroOhmsRow MicroOhmsRows[] = {
    {"kilo", "4k7", RoundTo::Exact, 4'700'000'000},
    {"milliohms", "0.01", RoundTo::Exact, 10'000},
    {"one_micro_ohm", "1e-6", RoundTo::Exact, 1},
    {"finer_than_a_micro_ohm", "1.0000005", RoundTo::Exact, std::nullopt},
    {"finer_rounded_down", "1.0000005", RoundTo::Down, 1'000'000},
    {"finer_rounded_up", "1.0000005", RoundTo::Up, 1'000'001},
    {"tiny_rounded_up", "1e-9", RoundTo::Up, 1},
    {"gigaohm", "1G", RoundTo::Exact, HighestValue},
    {"beyond_int64", "1e20", RoundTo::Exact, std::nullopt},
    {"negative", "-5", RoundTo::Exact, std::nullopt},
    {"zero", "0", RoundTo::Exact, 0},
};

class ToMicroOhmsRows : public testing::TestWithParam<MicroOhmsRow> {};

TEST_P(ToMicroOhmsRows, converts_exactly_or_as_asked) {
    const MicroOhmsRow& row = GetParam();
    EXPECT_EQ(ToMicroOhms(ReadExactValue(row.text, Quantity::Resistance).Value, row.rounding), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Networks, ToMicroOhmsRows, testing::ValuesIn(MicroOhmsRows), RowName{});

// The text covers comments on their own and after an entry, blank lines, tabs, a carriage return,
// a blank inside a value with its unit, and a last line without a line break. Seven lines carry an
// entry, among them 10k with a count of 0.
TEST(StockList, reads_values_counts_comments_and_units) {
    const StockReading reading = ReadStock("# my drawer\n"
                                           "4k7 2\n"
                                           "\n"
                                           "  1234\t\r\n"
                                           "4.7e3 1   # two more\n"
                                           "0R47\n"
                                           "4.7 k\xCE\xA9 3\n"
                                           "10k 0\n"
                                           "100 ohm");
    // Both ASSERTs end the test at once, since the indexing below would otherwise read past the
    // end of a short list. Lines count from 1, which leaves 0 to mean no error.
    ASSERT_EQ(reading.ErrorLine, 0U) << reading.Error;
    ASSERT_EQ(reading.Entries.size(), 7U);
    EXPECT_EQ(reading.Entries[0].Value, 4700 * Ohm);
    EXPECT_EQ(reading.Entries[0].Count, 2);
    EXPECT_EQ(reading.Entries[1].Value, 1234 * Ohm);
    EXPECT_EQ(reading.Entries[1].Count, Unlimited);
    EXPECT_EQ(reading.Entries[3].Value, 470'000);
    EXPECT_EQ(reading.Entries[4].Count, 3);
    EXPECT_EQ(reading.Entries[6].Value, 100 * Ohm);

    // Counts of a value add up; none on hand is no value; the range applies.
    const ValueSet set = StockValues(reading.Entries, {Ohm, 10'000'000 * Ohm});
    // 4k7 appears three times in different spellings, and its counts 2 + 1 + 3 make 6. 0.47 Ω
    // falls below the range, 10k has no pieces, and the rest comes out sorted although the list
    // was not.
    EXPECT_EQ(set.Values, (std::vector<MicroOhms>{100 * Ohm, 1234 * Ohm, 4700 * Ohm}));
    EXPECT_EQ(set.Counts, (std::vector<int>{Unlimited, Unlimited, 6}));
}

struct BadStockRow {
    const char* name;
    std::string_view text;
    // Counted from 1 with comments and blank lines included, so "# a", an empty line and "-100"
    // give 3.
    std::size_t line;
    const char* error;
    friend void PrintTo(const BadStockRow& row, std::ostream* os) { *os << row.name; }
};

const BadStockRow BadStock[] = {
    {"word", "4k7\nabc\n", 2, "not a value and an optional count (for example 4k7, 4.7e3, 0R47 or 4k7 2)"},
    {"negative_value", "# a\n\n-100\n", 3, "a value must be positive"},
    {"zero_value", "0\n", 1, "a value must be positive"},
    {"voltage", "3.3 V 2\n", 1, "not a resistance"},
    {"too_small", "1m\xCE\xA9\n", 1, "the value is outside 10 m\xCE\xA9 to 1 G\xCE\xA9"},
    {"too_large", "1k\n2G\n", 2, "the value is outside 10 m\xCE\xA9 to 1 G\xCE\xA9"},
    {"finer_than_micro_ohm", "1.0000001\n", 1, "the value is not a whole number of micro-ohms"},
    {"negative_count", "4k7 -2\n", 1,
     "not a value and an optional count (for example 4k7, 4.7e3, 0R47 or 4k7 2)"},
    {"huge_count", "4k7 12345678901\n", 1, "the count of pieces is too large"},
    {"two_counts", "4k7 2 3\n", 1,
     "not a value and an optional count (for example 4k7, 4.7e3, 0R47 or 4k7 2)"},
};

class BadStockLine : public testing::TestWithParam<BadStockRow> {};

TEST_P(BadStockLine, names_the_line_and_the_fault) {
    const BadStockRow& row = GetParam();
    const StockReading reading = ReadStock(row.text);
    EXPECT_EQ(reading.ErrorLine, row.line);
    EXPECT_EQ(reading.Error, row.error);
    EXPECT_TRUE(reading.Entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Networks, BadStockLine, testing::ValuesIn(BadStock), RowName{});

TEST(StockList, empty_text_is_an_empty_stock) {
    const StockReading reading = ReadStock("# nothing\n\n");
    EXPECT_EQ(reading.ErrorLine, 0U);
    EXPECT_TRUE(StockValues(reading.Entries, {}).Values.empty());
}

// E12 from 1 to 100 Ω has 25 values. 10 and 47 are among them and 11 is not, so 23 remain. The
// counts must shrink along with the values, or each later value would be paired with the wrong
// count.
TEST(Exclusions, drop_listed_values_and_ignore_others) {
    const ValueSet set = SeriesValues(Series::E12, {Ohm, 100 * Ohm});
    const std::vector<MicroOhms> excluded = {10 * Ohm, 47 * Ohm, 11 * Ohm};
    const ValueSet kept = Excluding(set, excluded);
    EXPECT_EQ(kept.Values.size(), set.Values.size() - 2);
    EXPECT_FALSE(Contains(kept, 10 * Ohm));
    EXPECT_FALSE(Contains(kept, 47 * Ohm));
    EXPECT_TRUE(Contains(kept, 12 * Ohm));
    EXPECT_EQ(kept.Counts.size(), kept.Values.size());
}

} // namespace
} // namespace ohmpair
