// The formula search's figures and edge cases: a gain of 11 with its band, a negative and a zero
// target, stock counts across variables, fixed resistors, poles in the band, nothing to list;
// a batch's table.
#include "compiled_formula.h"
#include "formula_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

constexpr MicroOhms Ohm = MicroOhmsPerOhm;

ExactDecimal Number(const char* text) {
    FormulaProblem problem = FormulaProblem::None;
    return ReadFormulaNumber(text, problem).value();
}

CompiledFormula Compiled(const char* text, std::vector<FormulaLet> lets = {}) {
    CompileResult result = CompileFormula(text, lets);
    EXPECT_TRUE(result.Formula) << result.Error.Message;
    return result.Formula.value_or(CompiledFormula{});
}

FormulaRequest Request(const char* target, std::size_t top = 5, const char* tolerance = "0.05") {
    FormulaRequest request;
    request.Target = Number(target);
    request.Top = top;
    request.Tolerance = Number(tolerance);
    return request;
}

TEST(FormulaSearch, GainOfElevenWithItsFigures) {
    const ValueSet set = SeriesValues(Series::E24, {});
    const auto results = SearchFormula(Compiled("1 + Rf/Rg"), Request("11"), set);
    ASSERT_EQ(results.size(), 5U);
    // Every decade of 10:1 is an exact hit; the smallest values win the tie.
    EXPECT_EQ(results[0].Values, (std::vector<MicroOhms>{10 * Ohm, 1 * Ohm}));
    EXPECT_EQ(results[1].Values, (std::vector<MicroOhms>{11 * Ohm, 1'100'000}));
    EXPECT_EQ(SignedFractionText(results[0].Value), "11");
    EXPECT_EQ(results[0].ValueApprox, 11.0);
    EXPECT_EQ(SignedFractionText(results[0].Error), "0");
    EXPECT_EQ(results[0].ErrorPercent, 0.0);
    EXPECT_EQ(results[0].WorstLow, 10.047619047619047);
    EXPECT_EQ(results[0].WorstHigh, 12.052631578947368);
}

TEST(FormulaSearch, NegativeTargetAndItsError) {
    const ValueSet set = SeriesValues(Series::E24, {});
    const auto results = SearchFormula(Compiled("(R1 - R2)/R2"), Request("-0.5", 2), set);
    ASSERT_EQ(results.size(), 2U);
    EXPECT_EQ(results[0].Values, (std::vector<MicroOhms>{1 * Ohm, 2 * Ohm}));
    EXPECT_EQ(SignedFractionText(results[0].Value), "-1/2");
    EXPECT_EQ(SignedFractionText(results[0].Error), "0");
    EXPECT_EQ(results[0].ErrorPercent, 0.0);
    EXPECT_EQ(results[1].Values, (std::vector<MicroOhms>{1'100'000, 2'200'000}));
}

TEST(FormulaSearch, ZeroTargetLeavesThePercentOut) {
    const ValueSet set = SeriesValues(Series::E12, {100 * Ohm, 1000 * Ohm});
    const auto results = SearchFormula(Compiled("R1 - R2"), Request("0", 3), set);
    ASSERT_EQ(results.size(), 3U);
    EXPECT_FALSE(results[0].ErrorPercent);
    EXPECT_EQ(results[0].Values, (std::vector<MicroOhms>{100 * Ohm, 100 * Ohm}));
    EXPECT_EQ(results[2].Values, (std::vector<MicroOhms>{150 * Ohm, 150 * Ohm}));
    // R1 - R2 at the corners: 100 (1 - t) - 100 (1 + t) and the other way round.
    EXPECT_EQ(results[0].WorstLow, -10.0);
    EXPECT_EQ(results[0].WorstHigh, 10.0);
}

TEST(FormulaSearch, StockCountsHoldAcrossVariables) {
    const auto stock = ReadStock("1k 1\n2k2 2\n3k3\n");
    const ValueSet set = StockValues(stock.Entries, {LowestValue, HighestValue});
    const auto results = SearchFormula(Compiled("R1 + R2"), Request("2k", 10), set);
    for (const FormulaResult& result : results)
        EXPECT_NE(result.Values, (std::vector<MicroOhms>{1000 * Ohm, 1000 * Ohm}));
    bool twoOfTwo = false;
    for (const FormulaResult& result : results)
        twoOfTwo = twoOfTwo || result.Values == std::vector<MicroOhms>{2200 * Ohm, 2200 * Ohm};
    EXPECT_TRUE(twoOfTwo);
}

TEST(FormulaSearch, FixedResistorsAndConstantsDoNotVaryInTheBand) {
    const ValueSet set = SeriesValues(Series::E24, {});
    const auto lets = std::vector<FormulaLet>{{"RL", Number("10k")}};
    const auto results = SearchFormula(Compiled("R1 + RL", lets), Request("20k", 1, "0.1"), set);
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0].Values, (std::vector<MicroOhms>{10'000 * Ohm}));
    EXPECT_EQ(results[0].WorstLow, 19000.0);
    EXPECT_EQ(results[0].WorstHigh, 21000.0);
}

TEST(FormulaSearch, BandIsUnboundedWhenACornerDividesByZero) {
    const ValueSet set = SeriesValues(Series::E12, {1000 * Ohm, 10'000 * Ohm});
    // Only 2k2 - 1k8 makes 400 Ω; at 10 % its corners meet: 2k2 x 0.9 = 1k8 x 1.1.
    const auto results = SearchFormula(Compiled("1/(R1 - R2)"), Request("0.0025", 1, "0.1"), set);
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0].Values, (std::vector<MicroOhms>{2200 * Ohm, 1800 * Ohm}));
    EXPECT_EQ(results[0].WorstLow, -INFINITY);
    EXPECT_EQ(results[0].WorstHigh, INFINITY);
    // At 5 % they do not meet: 1 / (2k2 x 0.95 - 1k8 x 1.05) = 1/200.
    const auto narrower = SearchFormula(Compiled("1/(R1 - R2)"), Request("0.0025", 1, "0.05"), set);
    ASSERT_EQ(narrower.size(), 1U);
    EXPECT_EQ(narrower[0].WorstHigh, 0.005);
}

TEST(FormulaSearch, NothingWhenEveryAssignmentDividesByZeroOrTheSetIsEmpty) {
    const ValueSet set = SeriesValues(Series::E12, {});
    EXPECT_TRUE(SearchFormula(Compiled("1/(R1 - R1)"), Request("1"), set).empty());
    EXPECT_TRUE(SearchFormula(Compiled("1 + Rf/Rg"), Request("11"), ValueSet{}).empty());
    EXPECT_TRUE(SearchFormula(Compiled("1 + Rf/Rg"), Request("11", 0), set).empty());
}

TEST(FormulaSearch, ShortTargetsFitWithoutTheirFractionAsTheyWouldWithIt) {
    // Nines make the largest numerator for their digits; a short decimal is let through before
    // its fraction is formed, and must be one whose fraction fits.
    for (const std::size_t digits : {1U, 20U, 59U, 60U}) {
        for (int exponent = -200; exponent <= 200; ++exponent) {
            const ExactDecimal target{exponent % 2 != 0, std::string(digits, '9'), exponent};
            EXPECT_EQ(TargetFits(target), TargetFraction(target).has_value())
                << digits << " digits, exponent " << exponent;
        }
    }
}

TEST(FormulaSearch, BatchTablesOnceItPaysAndListsTheSame) {
    const ValueSet set = SeriesValues(Series::E24, {});
    const CompiledFormula formula = Compiled("1 + Rf/Rg");
    FormulaBatch batch(formula, set, 2);
    for (const char* target : {"11", "7.3", "2.2", "101", "1.0001"}) {
        const FormulaRequest request = Request(target);
        const auto expected = SearchFormula(formula, request, set);
        const auto got = batch.Search(request);
        ASSERT_EQ(got.size(), expected.size()) << target;
        for (std::size_t r = 0; r < got.size(); ++r) {
            EXPECT_EQ(got[r].Values, expected[r].Values) << target;
            EXPECT_EQ(got[r].WorstLow, expected[r].WorstLow) << target;
            EXPECT_EQ(got[r].WorstHigh, expected[r].WorstHigh) << target;
        }
    }
    EXPECT_TRUE(batch.Tabled());
    // A few targets waiting do not pay for the table (an eighth of E24's 169 values would);
    // many do, and the next search tables.
    FormulaBatch waiting(formula, set);
    waiting.Expect(3);
    EXPECT_FALSE(waiting.Search(Request("7.3")).empty());
    EXPECT_FALSE(waiting.Tabled());
    waiting.Expect(500);
    EXPECT_FALSE(waiting.Search(Request("7.3")).empty());
    EXPECT_TRUE(waiting.Tabled());
    // A table of all of E96 is built in parts on several threads, in buckets by value sorted
    // as searches reach them: the same lists, for targets on the edges of buckets (2, 1.0625)
    // and beyond either end of the table too.
    const ValueSet e96 = SeriesValues(Series::E96, {});
    FormulaBatch large(formula, e96, 0);
    for (const char* target : {"11", "7.3", "1.0001", "99.99", "2", "1.0625", "0.5", "1e9"}) {
        const FormulaRequest request = Request(target);
        const auto expected = SearchFormula(formula, request, e96);
        const auto got = large.Search(request);
        ASSERT_EQ(got.size(), expected.size()) << target;
        for (std::size_t r = 0; r < got.size(); ++r)
            EXPECT_EQ(got[r].Values, expected[r].Values) << target;
    }
    EXPECT_TRUE(large.Tabled());
    // Three variables over all of E96 are too many to table: each target is searched alone.
    const CompiledFormula three = Compiled("R1 + R2 || R3");
    FormulaBatch tooMany(three, e96, 0);
    EXPECT_FALSE(tooMany.Search(Request("12345")).empty());
    EXPECT_FALSE(tooMany.Tabled());
}

} // namespace
} // namespace ohmpair
