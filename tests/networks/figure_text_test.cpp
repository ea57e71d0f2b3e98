// Figures in table columns: plain from 10^-5 to below 10^12, exponent form beyond, one form
// for a whole column, and the same text as printf's %g wherever %g writes plainly.
#include "figure_text.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

// Checks how doubles become text at a given number of significant digits. A FigureColumn is first
// shown its values through Fit, which settles on plain or exponent form, and then writes each of
// them in that one form; FigureText does the same for a single figure. The table rows fix the
// borders between the forms, while two randomised tests with fixed seeds compare the digits with
// those of printf.
struct FigureRow {
    const char* name;
    std::vector<double> column; // every figure of the column
    int digits;
    std::vector<std::string> texts;
    friend void PrintTo(const FigureRow& row, std::ostream* os) { *os << row.name; }
};

// The form depends on the value after rounding to the digits. 0.0000099996 at four digits becomes
// 0.00001 and is plain, though it starts out below 10^-5; 999999999999.9 at seven digits becomes
// 10^12 and turns its whole column, so that 0.5 beside it reads 5e-01. -1234.5 is an exact tie and
// goes to the even digit, -1234.
const FigureRow Rows[] = {
    {"ordinary_ohms", {4320, 988000, 0.5238095238095238}, 10, {"4320", "988000", "0.5238095238"}},
    {"above_ten_megohms_stay_plain", {9500000, 10500000, 31500000}, 7, {"9500000", "10500000", "31500000"}},
    {"rounding_to_the_digits", {10500001.0, 2.76450004e7}, 7, {"10500000", "27645000"}},
    {"small_currents_stay_plain", {0.00363, 0.000363, 0.0000363}, 3, {"0.00363", "0.000363", "0.0000363"}},
    {"rounding_up_into_the_plain_range", {0.0000099996}, 4, {"0.00001"}},
    {"largest_plain", {999999999999.0}, 12, {"999999999999"}},
    {"one_beyond_turns_the_column", {1, 1e12}, 7, {"1e+00", "1e+12"}},
    {"rounding_up_out_of_the_plain_range", {0.5, 999999999999.9}, 7, {"5e-01", "1e+12"}},
    {"tiny_turns_the_column", {2.5, 0.0000012345}, 3, {"2.5e+00", "1.23e-06"}},
    {"huge_supplies", {5e96, 3.33e96}, 3, {"5e+96", "3.33e+96"}},
    {"zero_and_negatives", {0, -0.02746, -1234.5}, 4, {"0", "-0.02746", "-1234"}},
};

class FigureColumns : public testing::TestWithParam<FigureRow> {};

// Runs through the column twice: each value has to be fitted before the first text is written,
// because a late value can still change the form of the earlier ones.
TEST_P(FigureColumns, take_one_form_for_every_figure) {
    const FigureRow& row = GetParam();
    FigureColumn column{row.digits};
    for (const double value : row.column)
        column.Fit(value);
    std::vector<std::string> texts;
    for (const double value : row.column)
        texts.push_back(column.Text(value));
    EXPECT_EQ(texts, row.texts);
}

INSTANTIATE_TEST_SUITE_P(Figures, FigureColumns, testing::ValuesIn(Rows), RowName{});

// A positive error gets a plus sign, and zero gets none, not even when the double is a negative
// zero.
TEST(FigureColumn, signs_error_percentages_and_writes_bands_alike) {
    FigureColumn error{4};
    EXPECT_EQ(error.SignedText(0.0123), "+0.0123");
    EXPECT_EQ(error.SignedText(-0.023142791020597082), "-0.02314");
    EXPECT_EQ(error.SignedText(0), "0");
    EXPECT_EQ(error.SignedText(-0.0), "0");
    FigureColumn worst{7};
    worst.Fit(9025000);
    worst.Fit(9975000);
    EXPECT_EQ(worst.BandText(9025000, 9975000), "9025000 .. 9975000");
    // A later Fit applies to the texts written after it: the same 9025000 that was plain above now
    // follows 1.05e13 into exponent form.
    worst.Fit(1.05e13);
    EXPECT_EQ(worst.BandText(9025000, 1.05e13), "9.025e+06 .. 1.05e+13");
}

TEST(FigureText, alone_takes_the_form_it_needs) {
    EXPECT_EQ(FigureText(5, 4), "5");
    EXPECT_EQ(FigureText(1e-7, 4), "1e-07");
    EXPECT_EQ(FigureText(1e100, 6), "1e+100");
    // At five digits this rounds to 100000, where %g would already switch to an exponent; here the
    // plain range goes on to 10^12. The next value stays 9.99e-06 at three digits and so does not
    // reach 10^-5.
    EXPECT_EQ(FormOf(99999.5, 5), FigureForm::Plain);
    EXPECT_EQ(FormOf(0.00000999, 3), FigureForm::Exponent);
}

// Trailing zeros stay, unlike in a column, so 5.0e+18 shows that two digits were asked for. When
// rounding carries through all the nines, as in -9.999996e99 at six digits, the exponent goes up
// by one and the number of digits stays the same.
TEST(ExponentTextKeepingZeros, keeps_every_digit_asked_for) {
    EXPECT_EQ(ExponentTextKeepingZeros(5.000000000000000381e18, 2), "5.0e+18");
    EXPECT_EQ(ExponentTextKeepingZeros(1e-300, 6), "1.00000e-300");
    EXPECT_EQ(ExponentTextKeepingZeros(-9.999996e99, 6), "-1.00000e+100");
    EXPECT_EQ(ExponentTextKeepingZeros(2.4e-7, 1), "2e-07");
    EXPECT_EQ(ExponentTextKeepingZeros(1.7976931348623157e308, 4), "1.798e+308");
    EXPECT_EQ(ExponentTextKeepingZeros(0, 3), "0.00e+00");
}

// Wherever printf's %g writes plainly (from 10^-4 to below 10^digits), a plain column writes
// the very same text, so ordinary tables read as they always have.
TEST(FigureColumn, writes_what_percent_g_writes_where_it_writes_plainly) {
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> exponent(-4, 10);
    std::uniform_int_distribution<int> digits(3, 10);
    int differences = 0;
    // Ends after ten differences, so that a broken rule does not flood the log with a hundred
    // thousand failures.
    for (int i = 0; i < 100'000 && differences < 10; ++i) {
        const int p = digits(random);
        const double value = std::pow(10.0, exponent(random)) * (i % 2 == 0 ? 1 : -1);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*g", p, value);
        const std::string expected = buffer;
        // Skips values that %g writes with an exponent, such as 12345 at three digits, because the
        // column keeps those plain on purpose.
        if (expected.find('e') != std::string::npos)
            continue;
        const std::string actual = FigureColumn{p}.Text(value);
        if (actual != expected) {
            ADD_FAILURE() << "%." << p << "g of " << value << ": " << expected << ", column " << actual;
            ++differences;
        }
    }
}

// The web build rounds in integers where printf is not wanted: the same digits as "%.*e" for
// every kind of double (whole, tiny, huge, subnormal, exact ties) and every width.
TEST(RoundedDigitsByIntegers, round_as_printf_does) {
    std::mt19937_64 random(20261214);
    std::vector<double> values = {1,
                                  0.5,
                                  2.5,
                                  0.125,
                                  9.5,
                                  99.5,
                                  999999.5,
                                  0.15,
                                  1e-310,
                                  5e-324,
                                  1.7976931348623157e308,
                                  123456789012345678.0,
                                  0.000012345};
    for (int i = 0; i < 5000; ++i) {
        const double mantissa = std::uniform_real_distribution<double>(1, 10)(random);
        // Powers down to -320 reach the subnormal doubles, and 305 with a mantissa below 10 stays
        // finite.
        const int power = std::uniform_int_distribution<int>(-320, 305)(random);
        values.push_back(mantissa * std::pow(10.0, power));
        // A multiple of 1/8 has at most three decimals and is held exactly, so cutting off its
        // last digit gives a true tie: 1001 / 8 = 125.125 at five digits lies midway between
        // 125.12 and 125.13.
        values.push_back(std::floor(mantissa * 1000) / 8); // ties in the last places
    }
    for (const double value : values) {
        for (int digits = 1; digits <= 17; ++digits) {
            char buffer[64];
            // The precision of %e counts the digits after the point, one fewer than the
            // significant digits.
            std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
            std::string expected;
            const char* c = buffer;
            // Collects the digits without the point and stops at the e, which leaves c + 1 at the
            // signed exponent for atoi below. No minus sign has to be skipped, as the values are
            // all positive.
            for (; *c != 'e'; ++c)
                if (*c != '.')
                    expected += *c;
            const RoundedDigits rounded = RoundedDigitsByIntegers(value, digits);
            ASSERT_EQ(rounded.Digits, expected) << buffer << " digits " << digits;
            ASSERT_EQ(rounded.Exponent, std::atoi(c + 1)) << buffer << " digits " << digits;
        }
    }
}

} // namespace
} // namespace ohmpair
