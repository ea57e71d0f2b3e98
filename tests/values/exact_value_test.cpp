// The exact reading of typed values: every accepted form gives the decimal it spells, digit
// for digit, and a unit after the number is checked against the quantity asked for.
#include "exact_value.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

namespace ohmpair {
namespace {

// Feeds ReadExactValue from two tables, one of texts that must be read and one of texts that must
// be refused, then checks the functions that take what it returns. A reading carries a Problem and
// a Value, and the Value stands for its Digits times ten to the power of its Exponent, with the
// sign kept apart. The accepted rows need Problem to be None before the parts of the Value are
// compared. NearestDouble and Compare get their Values from ReadExactValue as well, so a fault in
// the reading shows in their tests too.
struct ExactRow {
    // googletest puts the name into the test's own name, so it must be unique within its table and
    // hold only letters, digits and underscores.
    const char* name;
    std::string_view text;
    Quantity quantity;
    bool negative;
    // No leading or trailing zeros are kept. Zero is the single digit 0 with exponent 0 and no
    // minus sign, even when typed as -0.
    std::string_view digits;
    int exponent;
    // Without this, googletest prints the row's raw bytes, in which the string pointers can change
    // from run to run.
    friend void PrintTo(const ExactRow& row, std::ostream* os) { *os << row.name; }
};

// As an example, 000120.0500 is 120.05, so its digits are 12005 and its exponent is -2; 8.45M is
// 845 with exponent 4. The microampere literals are split before the A because a hex escape takes
// in every hex digit that follows, and A is one.
constexpr ExactRow Exact[] = {
    {"whole_number", "4321", Quantity::Resistance, false, "4321", 0},
    {"trailing_zeros_go_to_the_exponent", "4700", Quantity::Resistance, false, "47", 2},
    {"rkm_kilo_is_exact", "4k7", Quantity::Resistance, false, "47", 2},
    {"one_tenth_is_exact", "0.1", Quantity::Resistance, false, "1", -1},
    {"rkm_ohm_letter", "0R47", Quantity::Resistance, false, "47", -2},
    {"suffix_mega", "8.45M", Quantity::Resistance, false, "845", 4},
    {"exponent_form", "4.7e3", Quantity::Resistance, false, "47", 2},
    {"negative_exponent", "1234567e-3", Quantity::Resistance, false, "1234567", -3},
    {"leading_and_trailing_zeros", "000120.0500", Quantity::Resistance, false, "12005", -2},
    {"negative_value", "-50", Quantity::Resistance, true, "5", 1},
    {"zero", "0.000", Quantity::Resistance, false, "0", 0},
    {"negative_zero_is_zero", "-0", Quantity::Resistance, false, "0", 0},
    {"omega_with_space", "4.7 k\xCE\xA9", Quantity::Resistance, false, "47", 2},
    {"omega_without_space", "4k7\xCE\xA9", Quantity::Resistance, false, "47", 2},
    {"ohm_sign_codepoint", "100\xE2\x84\xA6", Quantity::Resistance, false, "1", 2},
    {"ohm_word", "4k7 ohm", Quantity::Resistance, false, "47", 2},
    {"ohms_word_any_case", "220 Ohms", Quantity::Resistance, false, "22", 1},
    {"milli_ohm_prefix", "470 m\xCE\xA9", Quantity::Resistance, false, "47", -2},
    {"mega_ohm_prefix", "2.2M\xCE\xA9", Quantity::Resistance, false, "22", 5},
    {"suffix_letter_then_unit", "4.7k \xCE\xA9", Quantity::Resistance, false, "47", 2},
    {"volts", "3.3 V", Quantity::Voltage, false, "33", -1},
    {"millivolts", "250mV", Quantity::Voltage, false, "25", -2},
    {"kilovolts_by_letter", "1.5k V", Quantity::Voltage, false, "15", 2},
    {"milliamperes", "10 mA", Quantity::Current, false, "1", -2},
    {"microamperes_micro_sign",
     "5 \xC2\xB5"
     "A",
     Quantity::Current, false, "5", -6},
    {"microamperes_mu",
     "5\xCE\xBC"
     "A",
     Quantity::Current, false, "5", -6},
    {"microamperes_u", "5uA", Quantity::Current, false, "5", -6},
    {"nanoamperes", "20 nA", Quantity::Current, false, "2", -8},
    {"bare_number_for_voltage", "12", Quantity::Voltage, false, "12", 0},
    {"sixty_significant_digits", "0.100000000000000005551115123125782702118158340454101562500000000000",
     Quantity::Resistance, false, "1000000000000000055511151231257827021181583404541015625", -55},
    {"huge_exponent_is_held_as_a_billion", "1e99999999999999", Quantity::Resistance, false, "1",
     1'000'000'000},
};

class ExactValue : public testing::TestWithParam<ExactRow> {};

TEST_P(ExactValue, holds_the_decimal_it_spells) {
    const ExactRow& row = GetParam();
    const ExactReading reading = ReadExactValue(row.text, row.quantity);
    // Stops here for a refused text, so that its reading is not compared part by part.
    ASSERT_EQ(reading.Problem, ReadProblem::None) << row.text;
    EXPECT_EQ(reading.Value.Negative, row.negative);
    // Digits and exponent are checked apart, so 4700 read as digits 4700 with exponent 0 fails
    // although the value is equal.
    EXPECT_EQ(reading.Value.Digits, row.digits);
    EXPECT_EQ(reading.Value.Exponent, row.exponent);
}

INSTANTIATE_TEST_SUITE_P(Values, ExactValue, testing::ValuesIn(Exact), RowName{});

struct ProblemRow {
    const char* name;
    std::string_view text;
    Quantity quantity;
    // WrongUnit is for a unit that is known but belongs to another quantity, as volts for a
    // resistance; a unit that is not known, as in 10 W, gives NotAValue.
    ReadProblem problem;
    friend void PrintTo(const ProblemRow& row, std::ostream* os) { *os << row.name; }
};

// The row with too many digits has a 1 at each end, so the zeros between them are significant and
// cannot be moved into the exponent.
constexpr ProblemRow Problems[] = {
    {"empty", "", Quantity::Resistance, ReadProblem::NotAValue},
    {"word", "abc", Quantity::Resistance, ReadProblem::NotAValue},
    {"prefix_without_unit", "4.7 k", Quantity::Resistance, ReadProblem::NotAValue},
    {"milli_is_no_multiplier_letter", "4m7", Quantity::Resistance, ReadProblem::NotAValue},
    {"letter_and_prefix", "4k7 k\xCE\xA9", Quantity::Resistance, ReadProblem::NotAValue},
    {"two_spaces", "4.7  k\xCE\xA9", Quantity::Resistance, ReadProblem::NotAValue},
    {"leading_space", " 4k7", Quantity::Resistance, ReadProblem::NotAValue},
    {"trailing_space", "4k7 ", Quantity::Resistance, ReadProblem::NotAValue},
    {"unit_then_more", "4k7 ohm 2", Quantity::Resistance, ReadProblem::NotAValue},
    {"exponent_without_digits", "1e", Quantity::Resistance, ReadProblem::NotAValue},
    {"unknown_unit", "10 W", Quantity::Resistance, ReadProblem::NotAValue},
    {"volts_for_a_resistance", "3.3 V", Quantity::Resistance, ReadProblem::WrongUnit},
    {"milliamperes_for_a_resistance", "10mA", Quantity::Resistance, ReadProblem::WrongUnit},
    {"ohms_for_a_voltage", "4k7 \xCE\xA9", Quantity::Voltage, ReadProblem::WrongUnit},
    {"ohm_letter_for_a_voltage", "0R47", Quantity::Voltage, ReadProblem::WrongUnit},
    {"volts_for_a_current", "5V", Quantity::Current, ReadProblem::WrongUnit},
    {"sixty_one_significant_digits", "1.000000000000000000000000000000000000000000000000000000000001",
     Quantity::Resistance, ReadProblem::TooManyDigits},
};

class ValueProblem : public testing::TestWithParam<ProblemRow> {};

TEST_P(ValueProblem, is_refused_with_its_reason) {
    const ProblemRow& row = GetParam();
    // Only the reason is compared; what a refused reading holds as its Value is left open.
    EXPECT_EQ(ReadExactValue(row.text, row.quantity).Problem, row.problem) << row.text;
}

INSTANTIATE_TEST_SUITE_P(Values, ValueProblem, testing::ValuesIn(Problems), RowName{});

TEST(NearestDouble, rounds_once_from_the_exact_decimal) {
    // The Problem is not looked at here, so each text below has to be one that ReadExactValue
    // accepts.
    const auto read = [](std::string_view text) {
        return NearestDouble(ReadExactValue(text, Quantity::Resistance).Value);
    };
    EXPECT_EQ(read("0.1"), 0.1);
    // The exact form is 82 with exponent 5, so the result comes from one rounding and not from a
    // product of rounded factors.
    EXPECT_EQ(read("8M2"), 8200000.0);
    EXPECT_EQ(read("-4k7"), -4700.0);
    // Too large for a double gives infinity, not the largest finite double.
    EXPECT_EQ(read("1e400"), std::numeric_limits<double>::infinity());
    // Far below the smallest positive double, about 4.9e-324, so it rounds to zero.
    EXPECT_EQ(read("1e-400"), 0.0);
    EXPECT_EQ(read("0"), 0.0);
}

TEST(CompareExactDecimals, orders_by_value_not_by_text) {
    const auto value = [](std::string_view text) { return ReadExactValue(text, Quantity::Resistance).Value; };
    EXPECT_EQ(Compare(value("4k7"), value("4700.000")), 0);
    EXPECT_EQ(Compare(value("47"), value("471")), -1);
    // 4.8e2 is held as 48 with exponent 1. Both numbers have three places before the point, so the
    // digits decide from the left, and 7 is below 8.
    EXPECT_EQ(Compare(value("471"), value("4.8e2")), -1);
    // 0.01 is 1 with exponent -2 and 0R0099 is 99 with exponent -4, so the larger number has the
    // fewer digits.
    EXPECT_EQ(Compare(value("0.01"), value("0R0099")), 1);
    // The order of the magnitudes turns round when both are negative.
    EXPECT_EQ(Compare(value("-5"), value("-4")), -1);
    EXPECT_EQ(Compare(value("-1e9"), value("0")), -1);
    // Zero has exponent 0, which is above -30, so it cannot be ordered by its exponent like other
    // values.
    EXPECT_EQ(Compare(value("0"), value("1e-30")), -1);
    EXPECT_EQ(Compare(value("1G"), value("999999999.99")), 1);
}

TEST(UnitSymbol, names_each_quantity) {
    // The symbol is the Greek capital omega in UTF-8, not the separate ohm sign, which the reading
    // accepts as well.
    EXPECT_EQ(UnitSymbol(Quantity::Resistance), "\xCE\xA9");
    EXPECT_EQ(UnitSymbol(Quantity::Voltage), "V");
    EXPECT_EQ(UnitSymbol(Quantity::Current), "A");
    EXPECT_EQ(QuantityName(Quantity::Voltage), "voltage");
}

} // namespace
} // namespace ohmpair
