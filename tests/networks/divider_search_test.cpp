// The divider search on the cases people ask for and on the rules of its list: the 12 V to
// 3.3 V divider, a regulator's feedback divider, the many exact ties of one half, the total
// and current bounds, stock counts shared by both legs, the figures and every bad input.
#include "divider_search.h"
#include "network_text.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair {
namespace {

// Each test builds a request and a value set, hands both to SearchBestDividers, and compares the
// answer either as text, legs in ranked order, or as figures. The numbers go in as strings through
// Decimal, which takes voltages, currents and tolerances as well as ohms and keeps only the Value
// of the reading, so the strings have to be well formed. Request supplies a valid starting point
// with a total of 1k to 1M, and a test then overwrites just the bounds it is about. Tables of rows
// drive the ranking, stock, ratio and bad-input tests; the figures are checked one divider at a
// time.
ExactDecimal Decimal(const char* text) { return ReadExactValue(text, Quantity::Resistance).Value; }

// Drops the Problem of the reading, so it suits only pairs known to give a ratio above 0 and below
// 1, such as 3.3 and 12 for 11/40. DividerRatioReading calls DividerRatio itself to see the
// refusals.
Fraction Ratio(const char* part, const char* whole) {
    return DividerRatio(Decimal(part), Decimal(whole)).Value;
}

// Leaves Top at its default, on which the five-entry lists of Ranks depend, and Vin, Vref and
// MaxCurrent unset. The series gives only the tolerance here; the values to search are passed to
// the search separately.
DividerRequest Request(Fraction ratio, Series series, int partsPerLeg) {
    DividerRequest request;
    request.Ratio = ratio;
    request.PartsPerLeg = partsPerLeg;
    // With these limits 240 over 91 is no answer to 11/40 although it has the ratio of 2k4 over
    // 910, because its total is 331.
    request.TotalMin = Decimal("1k");
    request.TotalMax = Decimal("1M");
    request.Tolerance = SeriesTolerance(series);
    return request;
}

// Writes the top leg first, then the bottom one. The text shows how a pair is joined as well as
// its values, so comparing texts also compares series against parallel.
std::vector<std::string> Texts(const std::vector<DividerResult>& results) {
    std::vector<std::string> texts;
    for (const DividerResult& result : results)
        texts.push_back(NetworkText(result.Top) + " / " + NetworkText(result.Bottom));
    return texts;
}

// The ratio is part / whole, kept as two strings so that 3.3 / 12 reaches the search as the exact
// 11/40 and not as a rounded double. The list in best is compared whole, so its length counts as
// much as its order.
struct RankRow {
    const char* name;
    const char* part;
    const char* whole;
    Series series;
    int partsPerLeg;
    const char* totalMin;
    const char* totalMax; // nullptr: no upper limit
    std::vector<std::string> best;
    friend void PrintTo(const RankRow& row, std::ostream* os) { *os << row.name; }
};

// The parallel sign in UTF-8, a space on each side, as NetworkText writes it. It is a plain
// pointer, so an expression that joins it to a literal has to start from a std::string.
const char* const Par = " \xE2\x80\x96 ";

// The first row shows the order at work. 2k4 / 910 gives 91/331 = 0.27492, and 24k / 9k1 and 240k
// / 91k give the same, so their totals of 3.31k, 33.1k and 331k order them. Next comes 1k8 / 680
// with 0.27419, then 18k / 6k8, and 180k / 68k would be the sixth. In the one-half rows 470 / 470
// is missing because its total of 940 is below 1k.
const RankRow Ranks[] = {
    // 12 V to 3.3 V: 11/40. No E24 pair hits it; equal ratios rank by the smaller total.
    {"twelve_to_three_point_three_e24",
     "3.3",
     "12",
     Series::E24,
     1,
     "1k",
     "1M",
     {"2k4 / 910", "24k / 9k1", "240k / 91k", "1k8 / 680", "18k / 6k8"}},
    // With two a leg it is hit exactly; three resistors before four, then the total.
    {"twelve_to_three_point_three_two_a_leg",
     "3.3",
     "12",
     Series::E24,
     2,
     "1k",
     "1M",
     {"120 + 750 / 330", "360 + 510 / 330", std::string("1k8 / 1k1") + Par + "1k8", "200 + 2k7 / 1k1",
      "1k1 + 1k8 / 1k1"}},
    // A 0.8 V reference to 3.3 V: 8/33, Rtop / Rbottom = 3.125.
    {"feedback_reference_to_three_point_three_e24",
     "0.8",
     "3.3",
     Series::E24,
     1,
     "1k",
     "1M",
     {"7k5 / 2k4", "75k / 24k", "750k / 240k", "4k7 / 1k5", "47k / 15k"}},
    {"feedback_two_a_leg_two_resistors_first",
     "0.8",
     "3.3",
     Series::E24,
     2,
     "1k",
     "1M",
     {"7k5 / 2k4", "75k / 24k", "750k / 240k", std::string("1k") + Par + "15k / 300", "1k / 20 + 300"}},
    {"feedback_e96_nothing_exact",
     "0.8",
     "3.3",
     Series::E96,
     1,
     "1k",
     "1M",
     {"3k57 / 1k15", "35k7 / 11k5", "357k / 115k", "1k07 / 340", "10k7 / 3k4"}},
    // One half: every equal pair hits it; the smallest totals from 1k win.
    {"one_half_smallest_totals_win",
     "1",
     "2",
     Series::E24,
     1,
     "1k",
     "1M",
     {"510 / 510", "560 / 560", "620 / 620", "680 / 680", "750 / 750"}},
    {"one_half_two_a_leg_still_two_resistors",
     "1",
     "2",
     Series::E24,
     2,
     "1k",
     "1M",
     {"510 / 510", "560 / 560", "620 / 620", "680 / 680", "750 / 750"}},
    {"one_half_without_total_limits",
     "1",
     "2",
     Series::E24,
     1,
     "0",
     nullptr,
     {"1 / 1", "1R1 / 1R1", "1R2 / 1R2", "1R3 / 1R3", "1R5 / 1R5"}},
    // A narrow total range keeps the exact 11/40 pairs out.
    {"total_between_10k_and_20k",
     "3.3",
     "12",
     Series::E24,
     1,
     "10k",
     "20k",
     {"10k / 3k9", "11k / 4k3", "12k / 4k7", "13k / 5k1", "8k2 / 3k"}},
    // Both ends included, decided exactly: 2k4 + 910 is 3310 itself.
    {"total_range_ends_included",
     "3.3",
     "12",
     Series::E24,
     1,
     "3310",
     "3310",
     {"2k4 / 910", "3k3 / 10", "910 / 2k4", "10 / 3k3"}},
};

class DividerRank : public testing::TestWithParam<RankRow> {};

// Takes both total limits from the row in place of those Request sets. The empty range given to
// SeriesValues stands for 1 Ω to 10 MΩ.
TEST_P(DividerRank, lists_the_best_in_order) {
    const RankRow& row = GetParam();
    DividerRequest request = Request(Ratio(row.part, row.whole), row.series, row.partsPerLeg);
    request.TotalMin = Decimal(row.totalMin);
    // Request has already set 1M, so the limit must be cleared first; a row with nullptr would
    // otherwise still be searched with an upper limit.
    request.TotalMax.reset();
    if (row.totalMax != nullptr)
        request.TotalMax = Decimal(row.totalMax);
    EXPECT_EQ(Texts(SearchBestDividers(request, SeriesValues(row.series, {}))), row.best);
}

INSTANTIATE_TEST_SUITE_P(Dividers, DividerRank, testing::ValuesIn(Ranks), RowName{});

// Uses two parts a leg and a long list, so that many kinds of pairs have to respect a window only
// 300 Ω wide.
TEST(DividerSearch, keeps_every_total_within_the_range) {
    DividerRequest request = Request(Ratio("3.3", "12"), Series::E24, 2);
    request.TotalMin = Decimal("4.7k");
    request.TotalMax = Decimal("5k");
    request.Top = 50;
    const std::vector<DividerResult> results = SearchBestDividers(request, SeriesValues(Series::E24, {}));
    // Insists on a full list before the loop, since an empty one would pass every check below
    // without testing anything.
    ASSERT_EQ(results.size(), 50U);
    for (const DividerResult& result : results) {
        EXPECT_GE(result.Figures.Total, 4700) << Texts({result})[0];
        EXPECT_LE(result.Figures.Total, 5000) << Texts({result})[0];
    }
}

// The current limit works as a second lower bound on the total, Vin / MaxCurrent, beside TotalMin.
// The test moves that bound and watches which dividers drop out.
TEST(DividerSearch, bounds_the_current_by_the_total) {
    // 12 V at 100 µA at most: Rtop + Rbottom >= 120k, so 2k4 / 910 and 24k / 9k1 drop out.
    DividerRequest request = Request(Ratio("3.3", "12"), Series::E24, 1);
    request.Vin = Decimal("12");
    request.MaxCurrent = Decimal("100e-6");
    // Opens the total range completely, so that only the current decides which totals are allowed.
    request.TotalMin = Decimal("0");
    request.TotalMax.reset();
    const std::vector<DividerResult> results = SearchBestDividers(request, SeriesValues(Series::E24, {}));
    // The totals are 331k and 3.31M for the ratio 91/331, 248k and 2.48M for 17/62, and 650k for
    // 18/65. The smaller members of the same families, such as 18k / 6k8 with 24.8k and 47k / 18k
    // with 65k, would draw more than 100 µA.
    ASSERT_EQ(Texts(results), (std::vector<std::string>{"240k / 91k", "2M4 / 910k", "180k / 68k",
                                                        "1M8 / 680k", "470k / 180k"}));
    for (const DividerResult& result : results)
        EXPECT_LE(*result.Figures.Current, 100e-6);
    // Exactly at the bound: 12 V over 120k is 100 µA, which is allowed.
    request.Ratio = Ratio("1", "2");
    request.Top = 1;
    // For one half only equal legs are exact. 56k twice totals 112k and draws too much, so the
    // next E24 value, 62k with a total of 124k, comes first.
    EXPECT_EQ(Texts(SearchBestDividers(request, SeriesValues(Series::E24, {}))),
              std::vector<std::string>{"62k / 62k"});
    // 12 V / 120 µA lowers the bound to 100k: 47k twice is 94k and still too small, 51k twice is
    // 102k and fits.
    request.MaxCurrent = Decimal("12e-5");
    EXPECT_EQ(Texts(SearchBestDividers(request, SeriesValues(Series::E24, {}))),
              std::vector<std::string>{"51k / 51k"})
        << "100k total is exactly 120 µA";
}

// The stock is text with one value a line and an optional count after it. A value without a count,
// like the 4k7 here, can stand in both legs. The lists in best hold at most the three entries the
// test asks for, and fewer when the pieces allow no more.
struct StockRow {
    const char* name;
    const char* stock;
    const char* part;
    const char* whole;
    int partsPerLeg;
    std::vector<std::string> best;
    friend void PrintTo(const StockRow& row, std::ostream* os) { *os << row.name; }
};

// clang-format off
const StockRow Stocks[] = {
    {"one_piece_cannot_stand_in_both_legs", "10k 1\n4k7\n", "1", "2", 1,
     {"4k7 / 4k7", "10k / 4k7", "4k7 / 10k"}},
    {"two_pieces_make_a_second_exact_half", "10k 2\n4k7\n", "1", "2", 1,
     {"4k7 / 4k7", "10k / 10k", "10k / 4k7"}},
    {"three_pieces_across_both_legs", "10k 3\n", "1", "3", 2,
     {std::string("10k / 10k") + Par + "10k", "10k + 10k / 10k", "10k / 10k"}},
    {"three_pieces_are_not_four", "10k 3\n", "1", "5", 2,
     {std::string("10k / 10k") + Par + "10k", "10k + 10k / 10k", "10k / 10k"}},
    {"four_pieces_make_one_fifth", "10k 4\n", "1", "5", 2,
     {std::string("10k + 10k / 10k") + Par + "10k", std::string("10k / 10k") + Par + "10k", "10k + 10k / 10k"}},
    {"two_pieces_leave_out_the_third", "10k 2\n", "1", "3", 2, {"10k / 10k"}},
    {"no_pieces_no_divider", "10k 0\n4k7 0\n", "1", "2", 1, {}},
};
// clang-format on

class DividerStock : public testing::TestWithParam<StockRow> {};

// A piece used in one leg is gone for the other. With two pieces of 10k, a leg of two leaves
// nothing for the opposite leg, so 10k / 10k is the only divider; with three, 10k over 10k ‖ 10k
// gives 5/15, the exact third; with four, 10k + 10k over 10k ‖ 10k gives 5/25, the exact fifth.
TEST_P(DividerStock, shares_the_counts_between_the_legs) {
    const StockRow& row = GetParam();
    const StockReading stock = ReadStock(row.stock);
    // ErrorLine is 0 when every line was read. Stopping here keeps a mistyped stock from showing
    // up as a wrong ranking.
    ASSERT_EQ(stock.ErrorLine, 0U);
    // E96 supplies only the tolerance, which plays no part in the expected order; the values come
    // from the stock.
    DividerRequest request = Request(Ratio(row.part, row.whole), Series::E96, row.partsPerLeg);
    request.TotalMin = Decimal("0");
    request.TotalMax.reset();
    request.Top = 3;
    EXPECT_EQ(Texts(SearchBestDividers(request, StockValues(stock.Entries, {}))), row.best);
}

INSTANTIATE_TEST_SUITE_P(Dividers, DividerStock, testing::ValuesIn(Stocks), RowName{});

// Ratios and voltages are compared with EXPECT_EQ, not within a tolerance. Each expected value is
// one division of two whole numbers that a double holds exactly, so the search has to deliver the
// correctly rounded quotient; working with rounded intermediate values could miss it by the last
// bit.
TEST(DividerSearch, works_out_the_figures_of_a_divider_from_its_supply) {
    // 2k4 over 910 from 12 V: ratio 91/331, at 5 % between 1729/6769 and 1911/6471.
    DividerRequest request = Request(Ratio("3.3", "12"), Series::E24, 1);
    request.Vin = Decimal("12");
    request.Top = 1;
    const std::vector<DividerResult> results = SearchBestDividers(request, SeriesValues(Series::E24, {}));
    ASSERT_EQ(Texts(results), std::vector<std::string>{"2k4 / 910"});
    const DividerFigures& f = results[0].Figures;
    EXPECT_EQ(f.Ratio, 91.0 / 331.0);
    EXPECT_EQ(f.ErrorPercent, -0.027464982147761604); // 100 (91/331 - 11/40) / (11/40) = -100/3641
    EXPECT_EQ(f.ErrorPercent, -100.0 / 3641.0);
    // The lowest ratio has the bottom leg 5 % low and the top leg 5 % high: 864.5 / (864.5 + 2520)
    // = 864.5 / 3384.5, doubled to whole numbers. The highest ratio swaps the signs: 955.5 /
    // (955.5 + 2280) = 955.5 / 3235.5.
    EXPECT_EQ(f.WorstLow, 1729.0 / 6769.0);
    EXPECT_EQ(f.WorstHigh, 1911.0 / 6471.0);
    EXPECT_EQ(f.Total, 3310);
    // 12 V times the ratio: 12 · 91 / 331. The two bounds below multiply the worst ratios by 12 in
    // the same way, and the supply itself is taken as exact.
    EXPECT_EQ(*f.Vout, 1092.0 / 331.0);
    EXPECT_EQ(*f.VoutLow, 20748.0 / 6769.0);
    EXPECT_EQ(*f.VoutHigh, 22932.0 / 6471.0);
    // EXPECT_DOUBLE_EQ leaves room for a few units in the last place, as the products for the
    // power below are themselves rounded at several steps. Both legs carry the same 3.63 mA, which
    // gives about 31.5 mW in the top leg and 12 mW in the bottom one.
    EXPECT_DOUBLE_EQ(*f.Current, 12.0 / 3310.0);
    EXPECT_DOUBLE_EQ(*f.TopPower, 12.0 / 3310.0 * (12.0 / 3310.0) * 2400);
    EXPECT_DOUBLE_EQ(*f.BottomPower, 12.0 / 3310.0 * (12.0 / 3310.0) * 910);
}

// With Vref the divider is read backwards: the output is the voltage at which the tap equals the
// reference, so Vout = Vref / ratio = 0.8 · 33/8.
TEST(DividerSearch, works_out_the_output_of_a_feedback_divider) {
    // 7k5 over 2k4 with a 0.8 V reference: exactly 3.3 V; the highest ratio gives the lowest
    // output.
    DividerRequest request = Request(Ratio("0.8", "3.3"), Series::E24, 1);
    request.Vref = Decimal("0.8");
    request.Top = 1;
    const std::vector<DividerResult> results = SearchBestDividers(request, SeriesValues(Series::E24, {}));
    ASSERT_EQ(Texts(results), std::vector<std::string>{"7k5 / 2k4"});
    const DividerFigures& f = results[0].Figures;
    EXPECT_EQ(f.ErrorPercent, 0);
    EXPECT_EQ(*f.Vout, 3.3);
    // Lowest output: bottom leg 5 % high at 2520, top leg 5 % low at 7125, so 0.8 · 9645 / 2520.
    // The highest output has 2280 and 7875, so 0.8 · 10155 / 2280.
    EXPECT_EQ(*f.VoutLow, 7716.0 / 2520.0);
    EXPECT_EQ(*f.VoutHigh, 8124.0 / 2280.0);
    // A reference alone does not tell the supply of the divider, so the current stays empty
    // instead of being zero.
    EXPECT_FALSE(f.Current.has_value());
    EXPECT_EQ(FractionText(ExactDividerRatio(results[0].Top, results[0].Bottom)), "8/33");
}

struct RatioRow {
    const char* name;
    const char* part;
    const char* whole;
    RatioProblem problem;
    const char* exact; // the fraction when there is no problem
    friend void PrintTo(const RatioRow& row, std::ostream* os) { *os << row.name; }
};

// The accepted range is pinned from both sides: 1e-30 is still a ratio while 9.99e-31 is too
// small, and 12 over 12 is already too large. The exponents of almost a million show that the size
// of part or whole alone refuses nothing, as 1e-999999 over 3e-999999 is simply 1/3.
const RatioRow RatioRows[] = {
    {"decimal_over_one", "0.33", "1", RatioProblem::None, "33/100"},
    {"vout_over_vin", "3.3", "12", RatioProblem::None, "11/40"},
    {"reference_over_output", "0.8", "3.3", RatioProblem::None, "8/33"},
    {"exponents_cancel", "1e-999999", "3e-999999", RatioProblem::None, "1/3"},
    {"smallest_ratio", "1e-30", "1", RatioProblem::None, "1/1000000000000000000000000000000"},
    {"zero_part", "0", "12", RatioProblem::NotPositive, ""},
    {"negative_part", "-1", "12", RatioProblem::NotPositive, ""},
    {"zero_whole", "1", "0", RatioProblem::NotPositive, ""},
    {"equal_voltages", "12", "12", RatioProblem::NotBelowOne, ""},
    {"output_above_input", "13", "12", RatioProblem::NotBelowOne, ""},
    {"far_above_one", "1e999999", "1", RatioProblem::NotBelowOne, ""},
    {"just_below_the_smallest", "9.99e-31", "1", RatioProblem::TooSmall, ""},
    {"far_below_the_smallest", "1", "1e999999", RatioProblem::TooSmall, ""},
};

class DividerRatioReading : public testing::TestWithParam<RatioRow> {};

// The fraction is compared only when there is no problem; the refused rows leave exact empty and
// say nothing about Value.
TEST_P(DividerRatioReading, reads_or_refuses) {
    const RatioRow& row = GetParam();
    const RatioReading reading = DividerRatio(Decimal(row.part), Decimal(row.whole));
    EXPECT_EQ(reading.Problem, row.problem);
    if (row.problem == RatioProblem::None) {
        EXPECT_EQ(FractionText(reading.Value), row.exact);
    }
}

INSTANTIATE_TEST_SUITE_P(Dividers, DividerRatioReading, testing::ValuesIn(RatioRows), RowName{});

TEST(DividerSearch, refuses_a_ratio_of_more_digits_than_anyone_types) {
    // Built by hand, without the reader, with exactly one digit more than MaxSignificantDigits. It
    // is tried as part and as whole, since the limit holds for both.
    const ExactDecimal longPart{false, std::string(MaxSignificantDigits + 1, '3'), -70};
    EXPECT_EQ(DividerRatio(longPart, Decimal("1")).Problem, RatioProblem::TooLong);
    EXPECT_EQ(DividerRatio(Decimal("1"), longPart).Problem, RatioProblem::TooLong);
}

// The function changes a valid request and set in place. A plain function pointer is enough
// because the lambdas of the table capture nothing.
struct InvalidRow {
    const char* name;
    void (*spoil)(DividerRequest&, ValueSet&);
    friend void PrintTo(const InvalidRow& row, std::ostream* os) { *os << row.name; }
};

// Apart from the first row, which changes nothing and proves that the starting point does find
// dividers, each row makes the request unanswerable. A TotalMin of 2M, for example, is turned
// upside down by the 1M that Request sets as the maximum.
const InvalidRow Invalid[] = {
    {"nothing_spoiled_finds_dividers", [](DividerRequest&, ValueSet&) {}},
    {"ratio_zero",
     [](DividerRequest& r, ValueSet&) {
         // Assigned as a fraction directly, since DividerRatio reports a problem for such a ratio;
         // the search has to check the range itself.
         r.Ratio = {BigUnsigned(0), BigUnsigned(1)};
     }},
    {"ratio_one",
     [](DividerRequest& r, ValueSet&) {
         // Equal to one without being in lowest terms, so the check has to compare the two numbers
         // and not look for 1/1.
         r.Ratio = {BigUnsigned(7), BigUnsigned(7)};
     }},
    {"ratio_zero_denominator",
     [](DividerRequest& r, ValueSet&) {
         r.Ratio = {BigUnsigned(1), BigUnsigned(0)};
     }},
    {"three_parts_a_leg", [](DividerRequest& r, ValueSet&) { r.PartsPerLeg = 3; }},
    {"no_parts", [](DividerRequest& r, ValueSet&) { r.PartsPerLeg = 0; }},
    {"top_zero", [](DividerRequest& r, ValueSet&) { r.Top = 0; }},
    {"empty_set", [](DividerRequest&, ValueSet& s) { s = {}; }},
    {"total_range_upside_down", [](DividerRequest& r, ValueSet&) { r.TotalMin = Decimal("2M"); }},
    {"negative_total", [](DividerRequest& r, ValueSet&) { r.TotalMin = Decimal("-1"); }},
    {"total_max_zero",
     [](DividerRequest& r, ValueSet&) {
         r.TotalMax = Decimal("0");
         // Lowered as well, so that the range is not upside down and the zero maximum is the only
         // fault.
         r.TotalMin = Decimal("0");
     }},
    {"total_min_beyond_every_divider",
     [](DividerRequest& r, ValueSet&) {
         r.TotalMin = Decimal("1e300");
         // Without an upper limit the range is well formed; it is empty only because no sum of two
         // legs comes near 1e300.
         r.TotalMax.reset();
     }},
    {"tolerance_one", [](DividerRequest& r, ValueSet&) { r.Tolerance = Decimal("1"); }},
    {"tolerance_negative", [](DividerRequest& r, ValueSet&) { r.Tolerance = Decimal("-0.01"); }},
    {"vin_zero", [](DividerRequest& r, ValueSet&) { r.Vin = Decimal("0"); }},
    {"vin_beyond_the_figures", [](DividerRequest& r, ValueSet&) { r.Vin = Decimal("1e101"); }},
    {"vref_negative", [](DividerRequest& r, ValueSet&) { r.Vref = Decimal("-0.8"); }},
    {"vin_and_vref",
     [](DividerRequest& r, ValueSet&) {
         r.Vin = Decimal("12");
         r.Vref = Decimal("0.8");
     }},
    {"current_without_vin", [](DividerRequest& r, ValueSet&) { r.MaxCurrent = Decimal("1e-3"); }},
    {"current_too_small_for_any_total",
     [](DividerRequest& r, ValueSet&) {
         r.Vin = Decimal("12");
         // Asks for a total of at least 12 / 1e-20 = 1.2e21 Ω, far above the 20M that two single
         // E24 resistors reach.
         r.MaxCurrent = Decimal("1e-20");
     }},
    {"two_a_leg_over_too_many_values",
     [](DividerRequest& r, ValueSet& s) {
         r.PartsPerLeg = 2;
         s = SeriesValues(Series::E192, {LowestValue, HighestValue});
     }},
};

class DividerInvalid : public testing::TestWithParam<InvalidRow> {};

// Every refusal looks the same to the caller: an empty list, not an exception or an error code.
TEST_P(DividerInvalid, answers_nothing) {
    const InvalidRow& row = GetParam();
    DividerRequest request = Request(Ratio("3.3", "12"), Series::E24, 1);
    ValueSet set = SeriesValues(Series::E24, {});
    row.spoil(request, set);
    // The control row is recognised by its name, so renaming it in the table means changing this
    // string too.
    const bool valid = std::string_view(row.name) == "nothing_spoiled_finds_dividers";
    EXPECT_EQ(SearchBestDividers(request, set).empty(), !valid);
}

INSTANTIATE_TEST_SUITE_P(Dividers, DividerInvalid, testing::ValuesIn(Invalid), RowName{});

TEST(DividerSearch, ranks_a_ratio_beyond_every_divider_by_the_ratio_alone) {
    // 10^-20 lies below everything two legs can make: the lowest ratios win, and their
    // figures still measure against 10^-20 itself.
    DividerRequest request = Request(Ratio("1e-20", "1"), Series::E24, 1);
    request.TotalMin = Decimal("0");
    request.TotalMax.reset();
    request.Top = 2;
    const std::vector<DividerResult> results = SearchBestDividers(request, SeriesValues(Series::E24, {}));
    // With a bottom leg of 1 Ω the ratios are 1/10000001 and 1/9100001, the two smallest that
    // single E24 values can form.
    EXPECT_EQ(Texts(results), (std::vector<std::string>{"10M / 1", "9M1 / 1"}));
    ASSERT_FALSE(results.empty());
    // The error is about 1e15 percent. A target replaced by the nearest reachable ratio inside the
    // search would give zero here.
    EXPECT_DOUBLE_EQ(results[0].Figures.ErrorPercent, 100 * (1.0 / 10000001.0 - 1e-20) / 1e-20);
}

} // namespace
} // namespace ohmpair
