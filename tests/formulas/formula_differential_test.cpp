// The search against the brute-force oracle: the same assignments in the same order, ties
// included, for the example circuits, for formulas where every variable appears more than
// once (no variable to solve for), for poles that fall on table values, and for a stock
// with counts. Targets come from a fixed seed: exact values of assignments (exact hits and
// the ties among them), midpoints of two values (exact ties between two), the same rounded
// to twenty places (near ties), round numbers, zero, negative numbers and numbers far beyond
// every value. A batch lists the same from its table, scale-free formulas included.
#include "compiled_formula.h"
#include "formula_brute_force.h"
#include "formula_search.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

constexpr MicroOhms Ohm = MicroOhmsPerOhm;

struct DifferentialRow {
    const char* name;
    const char* formula;
    std::vector<std::pair<const char*, const char*>> lets;
    Series series;
    MicroOhms min;
    MicroOhms max;
    int targets;
    bool stock = false; // random counts of 0 to 2 pieces instead of an unlimited series
    friend void PrintTo(const DifferentialRow& row, std::ostream* os) { *os << row.name; }
};

const DifferentialRow Rows[] = {
    {"non_inverting_gain", "1 + Rf/Rg", {}, Series::E12, Ohm, 10'000'000 * Ohm, 30},
    {"non_inverting_gain_e24", "1 + Rf/Rg", {}, Series::E24, 10 * Ohm, 1'000'000 * Ohm, 20},
    {"inverting_gain", "Rf/Rin", {}, Series::E12, Ohm, 10'000'000 * Ohm, 25},
    {"regulator",
     "Vref*(1 + R2/R1) + Iadj*R2",
     {{"Vref", "1.25"}, {"Iadj", "50u"}},
     Series::E12,
     Ohm,
     10'000'000 * Ohm,
     30},
    {"loaded_divider",
     "(Rb || RL)/(Rt + (Rb || RL))",
     {{"RL", "10k"}},
     Series::E12,
     Ohm,
     10'000'000 * Ohm,
     30},
    {"loaded_divider_e24",
     "(Rb \xE2\x80\x96 RL)/(Rt + (Rb \xE2\x80\x96 RL))",
     {{"RL", "10k"}},
     Series::E24,
     10 * Ohm,
     1'000'000 * Ohm,
     15},
    {"time_constant", "R1*100n", {}, Series::E24, Ohm, 10'000'000 * Ohm, 20},
    {"pole_on_a_table_value", "Rf/(Rg - 4k7)", {}, Series::E12, Ohm, 10'000'000 * Ohm, 20},
    {"parallel_pole_on_table_values", "R1 || (R2 - 10k)", {}, Series::E12, Ohm, 1'000'000 * Ohm, 20},
    {"every_variable_twice_difference", "(R1 - R2)/(R1 + R2)", {}, Series::E12, Ohm, 10'000'000 * Ohm, 25},
    // Scale-free: a batch tables one of each run of tenfold assignments. Decades cut short at
    // both ends, three variables, and every assignment one value.
    {"scale_free_in_partial_decades", "1 + Rf/Rg", {}, Series::E24, 47 * Ohm / 10, 220'000 * Ohm, 25},
    {"scale_free_three_variables", "R1/(R2 + R3)", {}, Series::E12, 10 * Ohm, 4'700 * Ohm, 20},
    {"scale_free_every_assignment_ties", "R1/R1 + R2/R2", {}, Series::E12, Ohm, 1'000'000 * Ohm, 8},
    {"every_variable_twice_pole", "1/(R1 - R2) + R2/R1", {}, Series::E12, 10 * Ohm, 1'000'000 * Ohm, 20},
    {"every_variable_twice_parallel", "R1*R2/1k - (R1 || R2)", {}, Series::E24, 10 * Ohm, 100'000 * Ohm, 15},
    {"three_with_one_to_solve", "R1 + R2 || R3", {}, Series::E12, 100 * Ohm, 4'700 * Ohm, 20},
    {"three_every_variable_twice", "R1*R2/(R2 + R3) - R3/R1", {}, Series::E12, 100 * Ohm, 4'700 * Ohm, 15},
    {"three_with_a_pole", "R3/(R1 - R2) + R1", {}, Series::E12, 100 * Ohm, 4'700 * Ohm, 15},
    {"stock_two_variables", "1 + Rf/Rg", {}, Series::E12, 10 * Ohm, 1'000'000 * Ohm, 15, true},
    {"stock_three_variables", "R1*(R2 + R3)", {}, Series::E12, 100 * Ohm, 4'700 * Ohm, 15, true},
    {"stock_every_variable_twice",
     "(R1 - R2)/(R1 + R2)",
     {},
     Series::E12,
     10 * Ohm,
     1'000'000 * Ohm,
     15,
     true},
    // A variable the formula does not change: every value ties and the smallest win.
    {"zero_factor_on_the_solved_variable",
     "Vref*(1 + R2/R1) + Iadj*R",
     {{"Vref", "1.25"}, {"Iadj", "0"}},
     Series::E12,
     100 * Ohm,
     4'700 * Ohm,
     15},
    // A factor on the solved variable too small for the bounds to part its values: the walk
    // stops on the rest of the run as a whole, and the exact order still decides the ties.
    {"tiny_factor_on_the_solved_variable",
     "Vref*(1 + R2/R1) + Iadj*R",
     {{"Vref", "1.25"}, {"Iadj", "1p"}},
     Series::E12,
     100 * Ohm,
     4'700 * Ohm,
     15},
    {"vanishing_factor_on_the_solved_variable",
     "1e-30*R - R1/R2",
     {},
     Series::E12,
     100 * Ohm,
     10'000 * Ohm,
     15},
    // A large constant term, whose rounding would be the same for every value: the search
    // takes it off the target.
    {"large_constant_term", "1e24 + R1/R2 + R3", {}, Series::E12, 100 * Ohm, 4'700 * Ohm, 15},
    {"large_constant_under_a_factor",
     "Vref*(1e24 + R2/R1) - Iadj*R2",
     {{"Vref", "1.01"}, {"Iadj", "50u"}},
     Series::E12,
     10 * Ohm,
     1'000'000 * Ohm,
     15},
    // A term whose rounding swamps how the others move the value: neither a constant to
    // take off nor a target to move, so the exact pass parts them.
    {"dominant_inexact_term", "1e27/R1 + 9/R2 + R3/R1", {}, Series::E12, 100 * Ohm, 4'700 * Ohm, 12},
    {"large_constant_in_a_product", "(1e20 + R1)*(2 + R2)", {}, Series::E12, 10 * Ohm, 100'000 * Ohm, 10},
    // Flat on the solved variable, and in parallel with zero where R1 = R2: no value there.
    {"zero_factor_then_parallel_with_zero",
     "0*R || (R1 - R2) + R1",
     {},
     Series::E12,
     100 * Ohm,
     4'700 * Ohm,
     12},
    {"zero_factor_with_stock",
     "Iadj*R + R1",
     {{"Iadj", "0"}},
     Series::E12,
     10 * Ohm,
     1'000'000 * Ohm,
     15,
     true},
    {"zero_over_and_parallel_zero",
     "(R2 - R2)/R1 + R2 + (R3 || (R2 - R2))",
     {},
     Series::E12,
     100 * Ohm,
     4'700 * Ohm,
     15},
    {"every_assignment_ties", "(R1 - R1) + (R2 - R2)", {}, Series::E12, Ohm, 10'000'000 * Ohm, 10},
    // Equal values computed with rounding (4.7 / 4.7): ties the bounds cannot part.
    {"every_assignment_ties_inexactly", "(R1 - R1) + R2/R2", {}, Series::E24, Ohm, 10'000'000 * Ohm, 8},
};

ExactDecimal Number(const std::string& text) {
    FormulaProblem problem = FormulaProblem::None;
    return ReadFormulaNumber(text, problem).value();
}

// The value to twenty places after the point, as a number text; exact when it has no more.
std::string DecimalText(const SignedFraction& value) {
    BigUnsigned quotient;
    BigUnsigned remainder;
    DivideWithRemainder(value.Numerator * BigUnsigned::PowerOfTen(20), value.Denominator, quotient,
                        remainder);
    return Joined({Sign(value) < 0 ? "-" : "", quotient.ToDecimal(), "e-20"});
}

std::vector<std::string> Targets(const DifferentialRow& row, const testing_support::FormulaTable& table,
                                 std::mt19937_64& random) {
    // Far beyond every value too, where the target's rounding swamps the distances' differences.
    std::vector<std::string> targets = {"0", "-1", "11", "0.5", "1e6", "3e40", "-7e45", "-2e38", "9e42"};
    std::uniform_int_distribution<std::size_t> pick(0, table.Values.size() - 1);
    while (targets.size() < static_cast<std::size_t>(row.targets)) {
        const SignedFraction& a = table.Values[pick(random)];
        const SignedFraction& b = table.Values[pick(random)];
        switch (targets.size() % 3) {
        case 0:
            targets.push_back(DecimalText(a)); // exact, or within 1e-20 of an assignment's value
            break;
        case 1: {
            SignedFraction middle = Sum(a, b);
            middle.Denominator = middle.Denominator * BigUnsigned(2);
            targets.push_back(DecimalText(middle));
            break;
        }
        default: {
            char text[32];
            std::snprintf(text, sizeof text, "%.4g", NearestDouble(a) * 1.01);
            targets.push_back(text);
            break;
        }
        }
    }
    return targets;
}

ValueSet SetOf(const DifferentialRow& row, std::mt19937_64& random) {
    ValueSet set = SeriesValues(row.series, {row.min, row.max});
    if (row.stock) {
        std::uniform_int_distribution<int> pieces(0, 2);
        for (int& count : set.Counts)
            count = pieces(random);
    }
    return set;
}

class Differential : public ::testing::TestWithParam<DifferentialRow> {};

TEST_P(Differential, SameRankingAsBruteForce) {
    const DifferentialRow& row = GetParam();
    std::mt19937_64 random(20261214);
    std::vector<FormulaLet> lets;
    for (const auto& [name, value] : row.lets)
        lets.push_back({name, Number(value)});
    const ParsedFormula parsed = ParseFormula(row.formula);
    ASSERT_TRUE(parsed.Root);
    const CompileResult compiled = CompileFormula(*parsed.Root, lets);
    ASSERT_TRUE(compiled.Formula) << compiled.Error.Message;
    const ValueSet set = SetOf(row, random);
    const testing_support::FormulaTable table = testing_support::TabulateFormula(*parsed.Root, lets, set);
    ASSERT_EQ(table.Variables, compiled.Formula->Variables);
    ASSERT_FALSE(table.Values.empty());

    // A batch's table must list the same as the search on its own.
    FormulaBatch batch(*compiled.Formula, set, 0);

    const std::size_t tops[] = {1, 5, 12};
    // A tolerance whose corners fit machine words, and one whose corners do not.
    const char* const tolerances[] = {"0.05", "0.0012345678901234567"};
    std::size_t t = 0;
    for (const std::string& text : Targets(row, table, random)) {
        FormulaRequest request;
        request.Target = Number(text);
        request.Top = tops[t++ % 3];
        request.Tolerance = Number(tolerances[t % 2]);
        const std::vector<FormulaResult> results = SearchFormula(*compiled.Formula, request, set);
        const SignedFraction target = FractionOf(request.Target);
        const SignedFraction tolerance = Reduced(FractionOf(request.Tolerance));
        const std::vector<std::size_t> expected = testing_support::BruteForceBest(table, target, request.Top);
        ASSERT_EQ(results.size(), expected.size()) << "target " << text;
        const std::vector<FormulaResult> fromTable = batch.Search(request);
        ASSERT_TRUE(batch.Tabled());
        ASSERT_EQ(fromTable.size(), results.size()) << "target " << text;
        for (std::size_t r = 0; r < results.size(); ++r) {
            ASSERT_EQ(fromTable[r].Values, results[r].Values) << "target " << text << ", place " << r + 1;
            // The figures too: the batch keeps what they take from the first tolerance it meets.
            EXPECT_EQ(fromTable[r].ErrorPercent, results[r].ErrorPercent) << "target " << text;
            EXPECT_EQ(fromTable[r].WorstLow, results[r].WorstLow) << "target " << text;
            EXPECT_EQ(fromTable[r].WorstHigh, results[r].WorstHigh) << "target " << text;
        }
        for (std::size_t r = 0; r < results.size(); ++r) {
            const std::size_t e = expected[r];
            ASSERT_EQ(results[r].Values, table.Assignments[e]) << "target " << text << ", place " << r + 1;
            ASSERT_EQ(SignedFractionText(results[r].Value), SignedFractionText(table.Values[e]))
                << "target " << text << ", place " << r + 1;
            // The figures, worked out in machine words where they fit: the oracle's in big numbers.
            const SignedFraction error = Reduced(Difference(table.Values[e], target));
            EXPECT_EQ(SignedFractionText(results[r].Error), SignedFractionText(error));
            EXPECT_EQ(results[r].ValueApprox, NearestDouble(table.Values[e]));
            EXPECT_EQ(results[r].ErrorApprox, NearestDouble(error));
            if (Sign(target) != 0) {
                const SignedFraction hundred{false, BigUnsigned(100), BigUnsigned(1)};
                EXPECT_EQ(results[r].ErrorPercent, NearestDouble(*Quotient(Product(error, hundred), target)))
                    << "target " << text;
            } else {
                EXPECT_FALSE(results[r].ErrorPercent);
            }
            const testing_support::OracleBand band =
                testing_support::BandOf(*parsed.Root, lets, table.Variables, results[r].Values, tolerance);
            EXPECT_EQ(results[r].WorstLow, band.Low) << "target " << text << ", place " << r + 1;
            EXPECT_EQ(results[r].WorstHigh, band.High) << "target " << text << ", place " << r + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formula, Differential, ::testing::ValuesIn(Rows), RowName());

} // namespace
} // namespace ohmpair
