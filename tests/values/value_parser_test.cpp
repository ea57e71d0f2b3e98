// The values ohmpair-cli accepts: decimal numbers and RKM notation, read as a window reads
// the same number typed in plain digits; everything else is refused as a whole.
#include "engine.h"
#include "value_parser.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string_view>

namespace ohmpair {
namespace {

// Checks ParseValue against a table of texts with the double each must give, and against a table
// of texts that must give no value at all. A third table ties it to ParseLeadingNumber: the same
// number is read by both, each result goes through Narrow, and the two must then be equal.
// LooksLikeValue is tested by itself, on whole command line arguments. The tables hold no state,
// so a new row is a new test and needs no other change.
struct ValueRow {
    const char* name;
    std::string_view text;
    // A double literal written in plain digits, so the compiler's own rounding of the decimal is
    // the reference.
    double expected;
    friend void PrintTo(const ValueRow& row, std::ostream* os) { *os << row.name; }
};

// Each row's value is compared exactly, as a double.
constexpr ValueRow Accepted[] = {
    {"whole_number", "1234", 1234},
    {"negative_number", "-50", -50},
    {"plus_sign", "+5", 5},
    {"fraction", "4.7", 4.7},
    {"leading_point", ".5", 0.5},
    {"negative_leading_point", "-.5", -0.5},
    {"trailing_point", "5.", 5},
    {"exponent", "1e3", 1000},
    {"upper_case_exponent_with_fraction", "4.7E3", 4700},
    {"negative_exponent", "2.5e-3", 0.0025},
    {"signed_exponent", "1E+07", 10000000},
    {"negative_number_with_exponent", "-1.5e2", -150},
    {"zero_is_well_formed", "0", 0},
    {"many_digits_round_once", "0.1000000000000000055511151231257827", 0.1},
    {"kilo_as_point", "4k7", 4700},
    {"upper_kilo_as_point", "1K5", 1500},
    {"kilo_suffix", "4.7k", 4700},
    {"mega_as_point", "2M2", 2200000},
    {"mega_suffix", "2.2M", 2200000},
    {"giga_suffix", "1G", 1e9},
    {"ohm_letter_suffix", "470R", 470},
    {"ohm_letter_as_point", "0R47", 0.47},
    {"lone_multiplier", "1k", 1000},
    {"several_digits_after_letter", "1k02", 1020},
    {"letter_after_point_only_fraction", ".5k", 500},
    {"letter_after_trailing_point", "4.k", 4000},
    {"negative_rkm", "-4k7", -4700},
    {"plus_rkm", "+0R1", 0.1},
    // The multiplier scales the exact decimal value: 8.2 x 1e6 in double would be
    // 8199999.999999999.
    {"letter_as_point_scales_decimal_exactly", "8M2", 8200000},
    {"suffix_scales_decimal_exactly", "8.2M", 8200000},
    {"giga_scales_decimal_exactly", "8G2", 8200000000},
    {"beyond_double_is_infinite", "1e400", std::numeric_limits<double>::infinity()},
    {"beyond_double_negative_is_minus_infinite", "-1e400", -std::numeric_limits<double>::infinity()},
    {"below_double_is_zero", "1e-400", 0},
};

class AcceptedValue : public testing::TestWithParam<ValueRow> {};

TEST_P(AcceptedValue, reads_the_decimal_number_it_spells) {
    const ValueRow& row = GetParam();
    const auto value = ParseValue(row.text);
    // Has to come first and has to stop the test, because reading an empty optional is undefined.
    ASSERT_TRUE(value.has_value()) << row.text;
    // No tolerance is allowed, so a result one step away from the nearest double fails. Infinity
    // equals itself, so the overflow rows need no case of their own.
    EXPECT_EQ(*value, row.expected) << row.text;
    // Minus zero compares equal to zero, so only the sign bit shows that 0 and 1e-400 give plus
    // zero.
    EXPECT_EQ(std::signbit(*value), std::signbit(row.expected)) << row.text;
}

INSTANTIATE_TEST_SUITE_P(Values, AcceptedValue, testing::ValuesIn(Accepted), RowName{});

// A typed number gives the same single-precision value in the CLI as in a window box,
// whatever form it is written in.
struct SameAsWindowRow {
    const char* name;
    std::string_view cliText;
    // The same number without multiplier letters, such as 4700 beside 4k7.
    std::string_view windowText;
    friend void PrintTo(const SameAsWindowRow& row, std::ostream* os) { *os << row.name; }
};

// 1e-45 lies between zero and the smallest positive single, about 1.4e-45, and nearer to the
// latter, so it must not narrow to zero. 1.2 has no exact single or double form and shows that
// both ways round alike.
constexpr SameAsWindowRow SameAsWindow[] = {
    {"decimal_target", "1234", "1234"},
    {"fraction_not_exact_in_single", "1.2", "1.2"},
    {"exponent_form", "1.2E3", "1.2E3"},
    {"rkm_kilo", "4k7", "4700"},
    {"rkm_fraction", "0R47", "0.47"},
    {"rkm_mega", "2M2", "2200000"},
    {"suffix_kilo", "45.045k", "45045"},
    {"long_fraction", "1000.50000001", "1000.50000001"},
    {"tiny_but_not_zero_in_single", "1e-45", "1e-45"},
};

class SameAsWindowValue : public testing::TestWithParam<SameAsWindowRow> {};

TEST_P(SameAsWindowValue, narrows_like_the_window_box) {
    const SameAsWindowRow& row = GetParam();
    const auto value = ParseValue(row.cliText);
    ASSERT_TRUE(value.has_value()) << row.cliText;
    // The comparison is made after narrowing, so two doubles that differ but round to the same
    // single count as equal.
    EXPECT_EQ(Narrow(*value), Narrow(ParseLeadingNumber(row.windowText))) << row.cliText;
}

INSTANTIATE_TEST_SUITE_P(Values, SameAsWindowValue, testing::ValuesIn(SameAsWindow), RowName{});

struct RejectRow {
    const char* name;
    // A string_view carries its own length, which lets a row hold a zero byte inside its text.
    std::string_view text;
    friend void PrintTo(const RejectRow& row, std::ostream* os) { *os << row.name; }
};

// Several rows are forms that strtod takes, among them inf, nan and 0x10, so a parser that hands
// the text on unchecked fails here. 12ohm and the omega suffix are refused because ParseValue
// takes no units, unlike ReadExactValue. The last literal is split because a 2 straight after the
// zero escape would be read as part of an octal number, and its length of 3 is given because a
// plain literal would end at the zero byte.
constexpr RejectRow Rejected[] = {
    {"empty", ""},
    {"word", "abc"},
    {"trailing_garbage_after_rkm", "1k5x"},
    {"trailing_garbage_after_number", "12ohm"},
    {"two_letters", "4k7k"},
    {"double_letter", "1kk"},
    {"point_and_letter_as_point", "4.7k7"},
    {"exponent_and_letter", "1e3k"},
    {"letter_first", "k5"},
    {"ohm_letter_first", "R47"},
    {"milli_is_not_a_multiplier", "4m7"},
    {"lower_case_ohm_letter", "4r7"},
    {"unknown_letter", "4x7"},
    {"decimal_comma", "4,7"},
    {"two_points", "1..2"},
    {"second_point", "1.5.2"},
    {"exponent_without_digits", "1e"},
    {"exponent_sign_without_digits", "1e+"},
    {"exponent_without_mantissa", "e5"},
    {"fractional_exponent", "1e2.5"},
    {"lone_plus", "+"},
    {"lone_minus", "-"},
    {"lone_point", "."},
    {"sign_and_point", "-."},
    {"two_signs", "--5"},
    {"mixed_signs", "+-5"},
    {"sign_at_end", "5-"},
    {"sign_after_letter", "4k-7"},
    {"leading_blank", " 1"},
    {"trailing_blank", "1 "},
    {"blank_inside", "1 k"},
    {"infinity_word", "inf"},
    {"infinity_long_word", "infinity"},
    {"not_a_number_word", "nan"},
    {"hexadecimal", "0x10"},
    {"digit_separator", "1_000"},
    {"unicode_ohm_suffix", "470\xCE\xA9"},
    {"embedded_nul", std::string_view("1\0"
                                      "2",
                                      3)},
};

class RejectedValue : public testing::TestWithParam<RejectRow> {};

TEST_P(RejectedValue, is_not_a_value) {
    const RejectRow& row = GetParam();
    // The whole text must be refused: for 1k5x, returning the 1500 that its beginning spells would
    // be a failure.
    EXPECT_FALSE(ParseValue(row.text).has_value()) << row.text;
}

INSTANTIATE_TEST_SUITE_P(Values, RejectedValue, testing::ValuesIn(Rejected), RowName{});

// A negative number stands where a value is expected; anything else with a dash is an
// option.
TEST(LooksLikeValue, tells_negative_numbers_from_options) {
    EXPECT_TRUE(LooksLikeValue("1234"));
    EXPECT_TRUE(LooksLikeValue("-50"));
    // A point after the dash counts as the start of a number, just as a digit does.
    EXPECT_TRUE(LooksLikeValue("-.5"));
    EXPECT_TRUE(LooksLikeValue("4k7"));
    // A percent sign at the end does not turn the argument into an option.
    EXPECT_TRUE(LooksLikeValue("5%"));
    EXPECT_FALSE(LooksLikeValue("--json"));
    EXPECT_FALSE(LooksLikeValue("-x"));
    // A lone dash has no digit after it, so it does not pass as a negative number.
    EXPECT_FALSE(LooksLikeValue("-"));
}

} // namespace
} // namespace ohmpair
