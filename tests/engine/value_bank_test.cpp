/*
 * Checks the banks of values that the search takes its candidates from. SelectBank turns a
 * tolerance option into one decade of entries from 1 to a closing 10, and CandidateValue scales an
 * entry by a power of ten. The tests compare doubles exactly, because the last bit of such a
 * product decides whether a target counts as an exact hit.
 */
#include "engine.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ohmpair {
namespace {

struct BankRow {
    const char* name;
    const char* option;
    std::size_t entries;
    float tolerance;
};

class BankTest : public ::testing::TestWithParam<BankRow> {};

TEST_P(BankTest, holds_one_decade_ascending_with_the_closing_ten) {
    const BankRow& row = GetParam();
    const ValueBank bank = SelectBank(row.option);
    ASSERT_EQ(bank.Values.size(), row.entries);
    // Count is a float that repeats the size of Values, so the two have to agree.
    EXPECT_EQ(bank.Count, static_cast<float>(row.entries));
    EXPECT_EQ(bank.Tolerance, row.tolerance);
    EXPECT_EQ(bank.Values.front(), 1.0);
    EXPECT_EQ(bank.Values.back(), 10.0);
    EXPECT_TRUE(std::is_sorted(bank.Values.begin(), bank.Values.end()));
    // is_sorted accepts equal neighbours; finding no such pair as well makes the order strictly
    // ascending.
    EXPECT_EQ(std::adjacent_find(bank.Values.begin(), bank.Values.end()), bank.Values.end());
    EXPECT_EQ(LastPosition(bank), static_cast<int>(row.entries) - 1);
}

TEST_P(BankTest, largest_candidate_is_ten_megohms) {
    const ValueBank bank = SelectBank(GetParam().option);
    // Position 12, 24 or 96 holds 10, and 10 times 10^6 is the upper end of the candidates.
    EXPECT_EQ(CandidateValue(bank, LastPosition(bank), LastDecade), 10'000'000.0);
    EXPECT_EQ(CandidateValue(bank, 0, 0), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Banks, BankTest,
                         ::testing::Values(BankRow{"E12", "10%", 13, 0.1f}, BankRow{"E24", "5%", 25, 0.05f},
                                           BankRow{"E96", "1%", 97, 0.01f}),
                         RowName{});

TEST(ValueBank, e96_entries_follow_the_series_formula) {
    const ValueBank bank = SelectBank("1%");
    // The loop leaves out entry 96, the closing ten. Entry 95 gives 10^(95/96) = 9.763, which
    // rounds to 9.76.
    for (int i = 0; i < 96; ++i) {
        const double expected = std::round(std::pow(10.0, i / 96.0) * 100.0) / 100.0;
        EXPECT_EQ(bank.Values[static_cast<std::size_t>(i)], expected) << "entry " << i;
    }
    EXPECT_EQ(bank.Values[95], 9.76);
}

TEST(ValueBank, every_e12_value_is_an_e24_value) {
    const ValueBank e12 = SelectBank("10%");
    const ValueBank e24 = SelectBank("5%");
    for (double value : e12.Values)
        EXPECT_NE(std::find(e24.Values.begin(), e24.Values.end(), value), e24.Values.end()) << value;
}

// Whether a product is exact depends on the decade: 1.1 * 100 gives 110.00000000000001, but 1.1 *
// 1000 gives 1100. Rounding the candidates would change which targets are exact hits.
TEST(ValueBank, candidates_are_double_products_not_decimal_resistances) {
    const ValueBank e12 = SelectBank("10%");
    const ValueBank e24 = SelectBank("5%");
    EXPECT_EQ(CandidateValue(e12, 4, 2), 220.00000000000003);
    EXPECT_EQ(CandidateValue(e12, 11, 2), 819.9999999999999);
    EXPECT_EQ(CandidateValue(e24, 1, 2), 110.00000000000001);
    EXPECT_EQ(CandidateValue(e24, 1, 3), 1100.0);
    EXPECT_EQ(CandidateValue(e24, 16, 3), 4700.0);
    // The closing 10 of one decade and the 1 of the next are two positions of one value.
    EXPECT_EQ(CandidateValue(e24, 24, 2), 1000.0);
    EXPECT_EQ(CandidateValue(e24, 0, 3), 1000.0);
}

TEST(ValueBank, whole_number_entries_are_exactly_the_integers) {
    const ValueBank e24 = SelectBank("5%");
    std::vector<double> whole;
    for (double value : e24.Values)
        if (IsWholeEntry(value))
            whole.push_back(value);
    // The closing ten counts as a whole entry too, not only 1, 2 and 3.
    EXPECT_EQ(whole, (std::vector<double>{1, 2, 3, 10}));
}

// Going from 97 entries to 13 shows that nothing of the larger bank is left over in the values,
// the count or the tolerance.
TEST(ValueBank, picking_another_option_replaces_the_whole_bank) {
    ValueBank bank = SelectBank("1%");
    bank = SelectBank("10%");
    EXPECT_EQ(bank.Count, 13.0f);
    EXPECT_EQ(bank.Tolerance, 0.1f);
    EXPECT_EQ(bank.Values.size(), 13u);
    EXPECT_TRUE(IsBankOption("10%") && IsBankOption("5%") && IsBankOption("1%"));
    EXPECT_FALSE(IsBankOption("2%"));
}

} // namespace
} // namespace ohmpair
