// The formula language: how text becomes a tree (precedence, numbers, names) and how a bad
// formula is reported, then how names are bound, the value worked out exactly and a constant
// part taken out.
#include "compiled_formula.h"
#include "formula_syntax.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

// One parser case. The tree is the text TreeText gives back: every operation stands in its own
// parentheses, so the grouping the parser chose can be compared as a plain string.
struct TreeRow {
    const char* name;
    const char* formula;
    // Numbers come back as digits without trailing zeros and a power of ten, whatever way they
    // were written: 4k7 is 47e2, 100p is 1e-10 and 0.000 is 0.
    const char* tree;
    // googletest finds this by argument-dependent lookup and shows the row's name when a test
    // fails, instead of a dump of the struct's bytes.
    friend void PrintTo(const TreeRow& row, std::ostream* os) { *os << row.name; }
};

// From tightest to loosest the rows fix the order as unary minus, then * and /, then parallel,
// then + and -. So 2 - R1 || -R2 negates R2 first, puts it in parallel with R1 and subtracts last.
// The parallel sign is spelled as UTF-8 bytes; a hex escape swallows every hex digit after it, so
// a name starting with A to F must not follow one directly in the same literal.
const TreeRow TreeRows[] = {
    {"parallel_binds_tighter_than_plus", "R1 + R2 || R3", "(R1 + (R2 \xE2\x80\x96 R3))"},
    {"times_binds_tighter_than_parallel", "2*R1 || R2", "((2 * R1) \xE2\x80\x96 R2)"},
    {"parallel_sign_as_unicode", "R1\xE2\x80\x96R2", "(R1 \xE2\x80\x96 R2)"},
    {"parallel_is_left_associative", "R1 || R2 || R3", "((R1 \xE2\x80\x96 R2) \xE2\x80\x96 R3)"},
    {"minus_is_left_associative", "R1 - R2 - R3", "((R1 - R2) - R3)"},
    {"division_is_left_associative", "R1 / R2 / R3", "((R1 / R2) / R3)"},
    {"division_before_minus", "R1 - R2 / R3", "(R1 - (R2 / R3))"},
    {"unary_minus_binds_tightest", "-R1 * R2", "((-R1) * R2)"},
    {"unary_minus_after_minus", "R1 - -R2", "(R1 - (-R2))"},
    {"unary_minus_inside_parallel", "2 - R1 || -R2", "(2 - (R1 \xE2\x80\x96 (-R2)))"},
    {"double_unary_minus", "--R1", "(-(-R1))"},
    {"parentheses_override", "(R1 + R2) || R3", "((R1 + R2) \xE2\x80\x96 R3)"},
    {"gain_formula", "1 + Rf/Rg", "(1 + (Rf / Rg))"},
    {"regulator", "Vref*(1 + R2/R1) + Iadj*R2", "((Vref * (1 + (R2 / R1))) + (Iadj * R2))"},
    {"rkm_number", "4k7 + R1", "(47e2 + R1)"},
    {"ohm_letter_number", "0R47*R1", "(47e-2 * R1)"},
    {"micro_prefix", "50u*R1", "(5e-5 * R1)"},
    {"micro_sign_prefix", "50\xC2\xB5*R1", "(5e-5 * R1)"},
    {"nano_prefix_as_point", "4n7*R1", "(47e-10 * R1)"},
    {"milli_and_mega_differ", "1m*R1 + 1M", "((1e-3 * R1) + 1e6)"},
    {"pico_prefix", "R1*100p", "(R1 * 1e-10)"},
    {"exponent", "R1*2.5e-3", "(R1 * 25e-4)"},
    {"leading_point", ".5*R1", "(5e-1 * R1)"},
    {"blanks_and_tabs", " R1\t*  2 ", "(R1 * 2)"},
    {"zero", "R1*0.000", "(R1 * 0)"},
};

class Trees : public ::testing::TestWithParam<TreeRow> {};

// Only the parser runs here and no name is bound, which is why Vref and Iadj need no values in
// these rows.
TEST_P(Trees, ParseAsWritten) {
    const TreeRow& row = GetParam();
    const ParsedFormula parsed = ParseFormula(row.formula);
    // Has to be an ASSERT: the next line dereferences the root, which is null when the text was
    // refused.
    ASSERT_TRUE(parsed.Root) << parsed.Error.Message;
    EXPECT_EQ(TreeText(*parsed.Root), row.tree);
}

INSTANTIATE_TEST_SUITE_P(Formula, Trees, ::testing::ValuesIn(TreeRows), RowName());

// One refused formula, with the kind of problem and the whole message expected. The formula is a
// std::string because some rows build theirs at run time, such as sixty-one sevens in a row.
struct BadRow {
    const char* name;
    std::string formula;
    std::vector<FormulaLet> lets;
    FormulaProblem problem;
    const char* message;
    friend void PrintTo(const BadRow& row, std::ostream* os) { *os << row.name; }
};

// Runs while the tables below are initialised, before any test starts. An exception there would
// end the program, so a text that cannot be read gives a default number instead of throwing. Give
// it only texts the reader accepts, since a mistyped one is not reported here.
ExactDecimal Value(const char* text) {
    FormulaProblem problem = FormulaProblem::None;
    return ReadFormulaNumber(text, problem).value_or(ExactDecimal{});
}

// R1 inside the given number of parentheses. The opening ones come first, so the 65th level opens
// at character 65, the position the too_deep row expects.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "R1" +
           std::string(static_cast<std::size_t>(depth), ')');
}

// Positions start at 1 and count characters, not bytes: in the row with the parallel sign the ')'
// is character 7 but byte 9. An end that comes too early is placed one past the last character, so
// the four characters of "R1 *" give 5. A number out of range or with too many digits is placed at
// its first digit, a failed operation at its operator: in the product of ten R1 the '*' at 27 is
// the ninth, the one that brings in the tenth factor. Problems of the formula as a whole carry no
// position.
const BadRow BadRows[] = {
    {"close_without_operand", "(R1 + )", {}, FormulaProblem::Unexpected, "formula: unexpected ')' at 7"},
    {"close_without_open", "1 + Rf/Rg)", {}, FormulaProblem::Unexpected, "formula: unexpected ')' at 10"},
    {"missing_close", "(R1 + R2", {}, FormulaProblem::Unexpected, "formula: missing ')' at 9"},
    {"ends_after_operator", "R1 *", {}, FormulaProblem::Unexpected, "formula: unexpected end at 5"},
    {"two_operators", "R1 * / R2", {}, FormulaProblem::Unexpected, "formula: unexpected '/' at 6"},
    {"two_names", "R1 R2", {}, FormulaProblem::Unexpected, "formula: unexpected 'R2' at 4"},
    {"empty_parentheses", "R1*()", {}, FormulaProblem::Unexpected, "formula: unexpected ')' at 5"},
    {"single_bar", "R1 | R2", {}, FormulaProblem::Unexpected, "formula: unexpected '|' at 4"},
    {"unary_plus_not_taken", "+R1", {}, FormulaProblem::Unexpected, "formula: unexpected '+' at 1"},
    {"stray_character", "R1 $ R2", {}, FormulaProblem::Unexpected, "formula: unexpected '$' at 4"},
    {"position_counts_characters",
     "R1\xE2\x80\x96R2 )",
     {},
     FormulaProblem::Unexpected,
     "formula: unexpected ')' at 7"},
    {"control_byte", "R1 +\x01", {}, FormulaProblem::Unexpected, "formula: unexpected byte 0x01 at 5"},
    {"invalid_utf8", "R1 \xFF", {}, FormulaProblem::Unexpected, "formula: unexpected byte 0xff at 4"},
    {"unit_after_number", "R1*100nF", {}, FormulaProblem::Unexpected, "formula: unexpected 'F' at 8"},
    {"exponent_without_digits", "R1*1e", {}, FormulaProblem::Unexpected, "formula: unexpected 'e' at 5"},
    {"two_points", "R1*1.2.3", {}, FormulaProblem::Unexpected, "formula: unexpected '.' at 7"},
    {"ohm_sign_after_number",
     "R1*4k7\xCE\xA9",
     {},
     FormulaProblem::Unexpected,
     "formula: unexpected '\xCE\xA9' at 7"},
    {"huge_number", "R1*1e999999", {}, FormulaProblem::NumberOutOfRange, "formula: number out of range at 4"},
    {"tiny_number", "R1 + 1e-101", {}, FormulaProblem::NumberOutOfRange, "formula: number out of range at 6"},
    {"too_many_digits",
     "R1*" + std::string(61, '7'),
     {},
     FormulaProblem::TooManyDigits,
     "formula: number with more than 60 significant digits at 4"},
    {"empty", "", {}, FormulaProblem::Empty, "formula: empty"},
    {"only_blanks", "  \t ", {}, FormulaProblem::Empty, "formula: empty"},
    {"too_long",
     "R1" + std::string(999, ' '),
     {},
     FormulaProblem::TooLong,
     "formula: longer than 1000 characters"},
    {"too_deep", Nested(65), {}, FormulaProblem::TooDeep, "formula: nested deeper than 64 levels at 65"},
    {"too_many_minus_signs",
     std::string(65, '-') + "R1",
     {},
     FormulaProblem::TooDeep,
     "formula: nested deeper than 64 levels at 65"},
    {"unknown_name",
     "Vref*(1 + R2/R1)",
     {},
     FormulaProblem::UnknownName,
     "formula: unknown name 'Vref' at 1"},
    {"lower_case_r_is_no_resistor",
     "r1 + R2",
     {},
     FormulaProblem::UnknownName,
     "formula: unknown name 'r1' at 1"},
    {"no_variable",
     "1 + 2",
     {},
     FormulaProblem::NoVariable,
     "formula: no resistor variable (a name beginning with R)"},
    {"every_resistor_fixed",
     "RL*2",
     {{"RL", Value("10k")}},
     FormulaProblem::NoVariable,
     "formula: no resistor variable (a name beginning with R)"},
    {"four_variables",
     "R1 + R2 + R1*R3 + R4",
     {},
     FormulaProblem::TooManyVariables,
     "formula: more than three resistor variables ('R4') at 19"},
    {"constant_divides_by_zero",
     "R1 + 1/(2 - 2)",
     {},
     FormulaProblem::DivisionByZero,
     "formula: division by zero at 7"},
    {"value_for_absent_name",
     "R1*2",
     {{"Vref", Value("1.25")}},
     FormulaProblem::UnusedValue,
     "formula: 'Vref' is given a value but not used"},
    {"exact_values_too_large",
     "R1*R1*R1*R1*R1*R1*R1*R1*R1*R1",
     {},
     FormulaProblem::TooLarge,
     "formula: too large for exact arithmetic at 27"},
};

class BadFormulas : public ::testing::TestWithParam<BadRow> {};

// CompileFormula takes the text itself here, so syntax errors and errors in binding names or
// folding constants are checked through the same call.
TEST_P(BadFormulas, AreRefusedWithWhatAndWhere) {
    const BadRow& row = GetParam();
    const CompileResult result = CompileFormula(row.formula, row.lets);
    // No formula may come back along with an error, not even a partly compiled one.
    EXPECT_FALSE(result.Formula);
    EXPECT_EQ(result.Error.Problem, row.problem);
    EXPECT_EQ(result.Error.Message, row.message);
}

INSTANTIATE_TEST_SUITE_P(Formula, BadFormulas, ::testing::ValuesIn(BadRows), RowName());

// The accepted side of the limits whose refused side is in BadRows: 1000 characters here against
// 1001 there, and 64 levels against 65, for parentheses and for minus signs alike.
TEST(Formula, LongestAndDeepestFormulasAreTaken) {
    EXPECT_TRUE(ParseFormula("R1" + std::string(998, ' ')).Root);
    EXPECT_TRUE(ParseFormula(Nested(64)).Root);
    EXPECT_TRUE(ParseFormula(std::string(64, '-') + "R1").Root);
    // A long left-associative chain nests nothing.
    std::string chain = "R1";
    // Grows by three characters while they still fit. With the limit at 1000 it stops at 998,
    // which is 333 times R1 joined by 332 plus signs. Were each operator counted as a level, that
    // would be far past 64.
    while (chain.size() + 3 <= MaxFormulaLength)
        chain += "+R1";
    EXPECT_TRUE(ParseFormula(chain).Root);
}

// A formula, the resistor values to put in and the exact result expected. Fixed names get their
// numbers through the lets and so do not appear among the variables.
struct ValueRow {
    const char* name;
    const char* formula;
    std::vector<FormulaLet> lets;
    // In the order of the variables, which is that of first appearance and not of the numbers in
    // the names. In the regulator row R2 is met before R1, so 720 Ω goes to R2 and 240 Ω to R1.
    std::vector<std::int64_t> microOhms; // per variable
    const char* value;                   // exact, in lowest terms; "" when undefined
    std::vector<std::string> variables;
    friend void PrintTo(const ValueRow& row, std::ostream* os) { *os << row.name; }
};

const ValueRow ValueRows[] = {
    {"gain", "1 + Rf/Rg", {}, {10'000'000'000, 1'000'000'000}, "11", {"Rf", "Rg"}},
    {"parallel_then_plus", "R1 + R2 || R3", {}, {1'000'000, 2'000'000, 2'000'000}, "2", {"R1", "R2", "R3"}},
    {"times_then_parallel", "2*R1 || R2", {}, {1'000'000, 2'000'000}, "1", {"R1", "R2"}},
    {"unary_minus", "-R1 + R2", {}, {3'000'000, 1'000'000}, "-2", {"R1", "R2"}},
    {"regulator",
     "Vref*(1 + R2/R1) + Iadj*R2",
     {{"Vref", Value("1.25")}, {"Iadj", Value("50u")}},
     {720'000'000, 240'000'000},
     "1259/250",
     {"R2", "R1"}},
    {"loaded_divider",
     "(Rb || RL)/(Rt + (Rb || RL))",
     {{"RL", Value("10k")}},
     {10'000'000'000, 5'000'000'000},
     "1/2",
     {"Rb", "Rt"}},
    {"time_constant", "R1*100n", {}, {4'700'000'000}, "47/100000", {"R1"}},
    {"fractional_ohms", "R1", {}, {470'000}, "47/100", {"R1"}},
    {"negative_constant", "R1*-2", {}, {1'000'000}, "-2", {"R1"}},
    {"division_by_zero_is_undefined", "1/(R1 - R2)", {}, {1'000'000, 1'000'000}, "", {"R1", "R2"}},
    {"parallel_of_opposites_is_undefined", "R1 || -R2", {}, {1'000'000, 1'000'000}, "", {"R1", "R2"}},
    {"parallel_with_zero", "R1 || (R2 - R2)", {}, {1'000'000, 1'000'000}, "0", {"R1", "R2"}},
    // More steps than machine words keep on the stack: 80 signs, 85 steps.
    {"long_chain_in_machine_words",
     "1 + ----------------------------------------R1 + ----------------------------------------R1",
     {},
     {1'500'000},
     "4",
     {"R1"}},
    // Numbers past 128 bits leave the machine words for the general path.
    {"past_machine_words",
     "R1*R2*R3*1e20",
     {},
     {1'000'000'000'000'000, 1'000'000'000'000'000, 1'000'000'000'000'000},
     "100000000000000000000000000000000000000000000000",
     {"R1", "R2", "R3"}},
    {"cancels_past_machine_words",
     "(R1*R2*R3*1e20 + 1) - R1*R2*R3*1e20",
     {},
     {1'000'000'000'000'000, 4'700'000, 1'000'000'000'000'000},
     "1",
     {"R1", "R2", "R3"}},
    {"zero_divisor_past_machine_words",
     "1/(R1*R2*R3*1e20 - R3*R2*R1*1e20)",
     {},
     {1'000'000'000'000'000, 4'700'000, 1'000'000'000'000'000},
     "",
     {"R1", "R2", "R3"}},
};

class Values : public ::testing::TestWithParam<ValueRow> {};

TEST_P(Values, AreExact) {
    const ValueRow& row = GetParam();
    const CompileResult result = CompileFormula(row.formula, row.lets);
    ASSERT_TRUE(result.Formula) << result.Error.Message;
    // Checked before evaluating because the values are handed over by position: with the variables
    // in another order they would land on the wrong resistors.
    EXPECT_EQ(result.Formula->Variables, row.variables);
    std::vector<SignedFraction> values;
    // The tables hold whole micro-ohms while formulas work in ohms, so 470'000 enters the
    // evaluation as 47/100.
    for (const std::int64_t v : row.microOhms)
        values.push_back(ExactOhmsOf(v));
    const auto value = EvaluateExact(*result.Formula, values);
    // A division by zero must give no value at all, rather than a zero or some large number.
    if (std::string(row.value).empty()) {
        EXPECT_FALSE(value);
    } else {
        ASSERT_TRUE(value);
        EXPECT_EQ(SignedFractionText(*value), row.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Formula, Values, ::testing::ValuesIn(ValueRows), RowName());

// A formula taken apart into a constant and a varying part that add up to it, with one assignment
// at which the sum is checked.
struct SplitRow {
    const char* name;
    const char* formula;
    std::vector<FormulaLet> lets;
    const char* constant; // in lowest terms; "" when nothing is taken out
    std::vector<std::int64_t> microOhms;
    const char* varying; // its value there; "" when undefined
    friend void PrintTo(const SplitRow& row, std::ostream* os) { *os << row.name; }
};

const SplitRow SplitRows[] = {
    {"gain", "1 + Rf/Rg", {}, "1", {10'000'000'000, 1'000'000'000}, "10"},
    {"regulator",
     "Vref*(1 + R2/R1) + Iadj*R2",
     {{"Vref", Value("1.25")}, {"Iadj", Value("50u")}},
     "5/4",
     {720'000'000, 240'000'000},
     "1893/500"},
    {"large_constant_under_a_factor",
     "1.25*(1e24 + R1/R2) + R3",
     {},
     "1250000000000000000000000",
     {2'000'000, 1'000'000, 3'000'000},
     "11/2"},
    {"negated_over_a_divisor", "-(3 - R1)/2", {}, "-3/2", {5'000'000}, "5/2"},
    {"zero_factor_stays_whole_where_undefined",
     "0*(1/(R1 - R2)) + 5 + R1",
     {},
     "5",
     {1'000'000, 1'000'000},
     ""},
    {"parallel_with_a_constant_stays_whole", "4k7 || R1 + 1", {}, "1", {4'700'000'000}, "2350"},
    {"product_of_two_sums_stays_whole", "(2 + R1)*(3 + R2)", {}, "", {}, ""},
    {"constant_over_a_sum_stays_whole", "1/(1e24 + R1)", {}, "", {}, ""},
    {"no_constant", "R1/R2", {}, "", {}, ""},
    {"constants_that_cancel", "(R1 + 2)/4 - 0.5", {}, "", {}, ""},
};

class Splits : public ::testing::TestWithParam<SplitRow> {};

TEST_P(Splits, AddUpToTheFormula) {
    const SplitRow& row = GetParam();
    const CompileResult result = CompileFormula(row.formula, row.lets);
    ASSERT_TRUE(result.Formula) << result.Error.Message;
    const std::optional<SplitFormula> split = SplitConstant(*result.Formula);
    // Whether there is a split at all is settled first. Rows that expect none have no values to
    // evaluate, so the test ends for them just below.
    ASSERT_EQ(split.has_value(), std::string(row.constant) != "");
    if (!split)
        return;
    EXPECT_EQ(SignedFractionText(split->Constant), row.constant);
    // Taking the constant out must not drop or repeat a variable, even one under a zero factor.
    // The same values can then be passed by position to both formulas.
    EXPECT_EQ(split->Varying.Occurrences, result.Formula->Occurrences);
    std::vector<SignedFraction> values;
    for (const std::int64_t v : row.microOhms)
        values.push_back(ExactOhmsOf(v));
    const auto varying = EvaluateExact(split->Varying, values);
    const auto whole = EvaluateExact(*result.Formula, values);
    // The varying part must be undefined exactly where the whole is. In 0*(1/(R1 - R2)) + 5 + R1
    // with R1 = R2, dropping the zero term would give a value where the formula has none.
    ASSERT_EQ(varying.has_value(), whole.has_value());
    if (std::string(row.varying).empty()) {
        EXPECT_FALSE(varying);
        return;
    }
    ASSERT_TRUE(varying);
    EXPECT_EQ(SignedFractionText(*varying), row.varying);
    // Compares the values as exact fractions, so the sum need not be in lowest terms. For the
    // regulator row it is 5/4 + 1893/500 = 1259/250, the result the same formula has in ValueRows.
    EXPECT_EQ(Compare(Sum(split->Constant, *varying), *whole), 0);
}

INSTANTIATE_TEST_SUITE_P(Formula, Splits, ::testing::ValuesIn(SplitRows), RowName());

struct NamesRow {
    const char* name;
    const char* formula;
    std::vector<std::string> names;
    friend void PrintTo(const NamesRow& row, std::ostream* os) { *os << row.name; }
};

// Every name counts here, fixed or not, since the tree alone does not tell which names will be
// given values: RL is listed beside Rb and Rt. A repeated name keeps its first place, and the left
// operand comes before the right at every depth.
const NamesRow NamesRows[] = {
    {"regulator_constants_between_resistors", "Vref*(1 + R2/R1) + Iadj*R2", {"Vref", "R2", "R1", "Iadj"}},
    {"loaded_divider_names_each_once",
     "(Rb \xE2\x80\x96 RL)/(Rt + (Rb \xE2\x80\x96 RL))",
     {"Rb", "RL", "Rt"}},
    {"right_operand_after_left_in_deep_groups", "((a*R1) - (b/(c + R2)))", {"a", "R1", "b", "c", "R2"}},
    {"negated_name_first", "-k*R1 + k", {"k", "R1"}},
    {"numbers_only", "1 + 2", {}},
};

class Names : public ::testing::TestWithParam<NamesRow> {};

TEST_P(Names, InTheOrderTheyFirstAppear) {
    const NamesRow& row = GetParam();
    const ParsedFormula parsed = ParseFormula(row.formula);
    ASSERT_TRUE(parsed.Root) << parsed.Error.Message;
    EXPECT_EQ(FormulaNames(*parsed.Root), row.names);
}

INSTANTIATE_TEST_SUITE_P(Formula, Names, ::testing::ValuesIn(NamesRows), RowName());

// The counts stand at the same indices as the variables. R2 is named once in the product and twice
// in the quotient, hence 3 in the first place.
TEST(Formula, VariablesCountTheirAppearances) {
    const CompileResult result = CompileFormula("R2*R1 + R2/(R2 - R3)", {});
    ASSERT_TRUE(result.Formula);
    EXPECT_EQ(result.Formula->Variables, (std::vector<std::string>{"R2", "R1", "R3"}));
    EXPECT_EQ(result.Formula->Occurrences, (std::vector<int>{3, 1, 1}));
}

// Unfolded, the formula would take eleven steps: six numbers, R1 and... four of its operators
// would join nothing but constants.
TEST(Formula, ConstantPartsAreFolded) {
    const CompileResult result = CompileFormula("(1 + 2*3)*R1 - 4k7/47", {});
    ASSERT_TRUE(result.Formula);
    // 7, R1, times, 100, minus.
    EXPECT_EQ(result.Formula->Steps.size(), 5U);
    // With R1 at 1 Ω this is 7 x 1 - 100, which shows that folding kept the value as well as
    // shortening the steps.
    EXPECT_EQ(SignedFractionText(*EvaluateExact(*result.Formula, std::vector{ExactOhmsOf(1'000'000)})),
              "-93");
}

// Scale-free means that multiplying every resistor by the same factor leaves the value alone.
// Count 1 for each variable and 0 for each number, add in products and subtract in quotients: the
// total must be 0, and both sides of a sum or a parallel must agree. (R1 || R2)/R3 is 1 - 1 = 0,
// which matches the 0 of the 2 taken from it.
TEST(Formula, ScaleFreeWhenEveryVariableScalesOut) {
    const std::pair<const char*, bool> rows[] = {
        {"1 + Rf/Rg", true},
        {"(R1 - R2)/(R1 + R2)", true},
        {"(R1 || R2)/R3 - 2", true},
        {"-R1/R1", true},
        {"R1*100n", false},                      // degree 1
        {"Vref*(1 + R2/R1) + Iadj*R2", false},   // a sum of degrees 0 and 1
        {"(Rb || RL)/(Rt + (Rb || RL))", false}, // RL is fixed: a parallel of degrees 1 and 0
        {"R1*R2/1k - (R1 || R2)", false},
        {"0*R1 + 1", false}, // degree 1 for all its zero factor: not looked into
    };
    // Sign, digits and power of ten, written out directly: 125 and -2 make 1.25, 5 and -5 make
    // 50u, 1 and 4 make 10k.
    const std::vector<FormulaLet> lets = {{"Vref", ExactDecimal{false, "125", -2}},
                                          {"Iadj", ExactDecimal{false, "5", -5}},
                                          {"RL", ExactDecimal{false, "1", 4}}};
    for (const auto& [text, scaleFree] : rows) {
        std::vector<FormulaLet> used; // a value given but not named is refused
        // The search finds the letters anywhere in the text, also inside a longer name. A new row
        // with a name such as RL2 would be handed RL without using it, and the compiler would
        // refuse it.
        for (const FormulaLet& let : lets)
            if (std::string_view(text).find(let.Name) != std::string_view::npos)
                used.push_back(let);
        const CompileResult result = CompileFormula(text, used);
        ASSERT_TRUE(result.Formula) << text;
        EXPECT_EQ(ScaleFree(*result.Formula), scaleFree) << text;
    }
}

TEST(WideFraction, AgreesWithTheBigNumbers) {
    // Random fractions of up to 128 bits, many near one another, so that the 256-bit cross
    // products carry between their halves and compare equal where the fractions are.
    std::mt19937_64 random(1214);
    // Draws the length in bits first and then a number no longer than that. Taking 128 random bits
    // as they come would make nearly every number close to full length and leave the short ones
    // untried.
    const auto wide = [&] {
        const unsigned bits = std::uniform_int_distribution<unsigned>(1, 128)(random);
        const WideUnsigned x = static_cast<WideUnsigned>(random()) << 64 | random();
        return bits == 128 ? x : x >> (128 - bits);
    };
    for (int i = 0; i < 20'000; ++i) {
        // Setting the lowest bit keeps the denominators from being zero. Only a gets a random
        // sign: the comparison below is of magnitudes and must come out the same for either sign.
        WideFraction a{random() % 2 == 0, wide(), wide() | 1U};
        WideFraction b{false, wide(), wide() | 1U};
        // Both parts of a are rounded down to multiples of 3, and the numerator may gain 1. From
        // 9/15 comes 9/15 or 10/15, from 10/7 comes 9/6 or 10/6: equal to a, or close to it when
        // the numbers are long.
        if (i % 2 == 0) // the same value in other terms, or one unit off it
            b = {false, a.Numerator / 3 * 3 + random() % 2, a.Denominator / 3 * 3};
        // Rounding down turns a denominator of 1 into 0, and a short draw can make a numerator 0.
        // Such pairs are left out before anything is converted or compared.
        if (b.Denominator == 0 || a.Numerator == 0 || b.Numerator == 0)
            continue;
        const SignedFraction bigA = SignedOf(a);
        const SignedFraction bigB = SignedOf(b);
        ASSERT_EQ(CompareMagnitudes(a, b),
                  CompareFractions(bigA.Numerator, bigA.Denominator, bigB.Numerator, bigB.Denominator))
            << SignedFractionText(bigA) << " against " << SignedFractionText(bigB);
        ASSERT_EQ(SignedFractionText(SignedOf(Reduced(a))), SignedFractionText(Reduced(bigA)));
        ASSERT_EQ(NearestDouble(a), NearestDouble(bigA));
        // Converting to big numbers and back must keep the terms as they were: 2/4 has to return
        // with numerator 2, not 1.
        ASSERT_EQ(WideOf(bigA)->Numerator, a.Numerator);
    }
    // 2^128 needs 129 bits, one more than fits, so the conversion has to report that it has no
    // result instead of wrapping to 0.
    EXPECT_FALSE(WideOf(SignedFraction{false, BigUnsigned(1) << 128, BigUnsigned(1)}));
}

struct NumberRow {
    const char* text;
    const char* exact; // "" when refused
    FormulaProblem problem;
};

// A number read on its own may carry a sign, a plus included, although a formula refuses "+R1".
// The whole text must be the number, so "5 V" is refused, and an empty text counts as Unexpected
// here, not as Empty.
TEST(Formula, NumbersOnTheirOwn) {
    const NumberRow rows[] = {
        {"11", "11", FormulaProblem::None},
        {"-3.3", "-33/10", FormulaProblem::None},
        {"+50u", "1/20000", FormulaProblem::None},
        {"0", "0", FormulaProblem::None},
        {"-0", "0", FormulaProblem::None},
        {"4k7", "4700", FormulaProblem::None},
        {"1e999999", "", FormulaProblem::NumberOutOfRange},
        {"5 V", "", FormulaProblem::Unexpected},
        {"abc", "", FormulaProblem::Unexpected},
        {"", "", FormulaProblem::Unexpected},
        {"1.2.3", "", FormulaProblem::Unexpected},
    };
    for (const NumberRow& row : rows) {
        // Set afresh for each row, so that a problem left by the row before cannot be taken for
        // this one's.
        FormulaProblem problem = FormulaProblem::None;
        const auto value = ReadFormulaNumber(row.text, problem);
        EXPECT_EQ(problem, row.problem) << row.text;
        if (std::string(row.exact).empty())
            EXPECT_FALSE(value) << row.text;
        else
            EXPECT_EQ(value ? SignedFractionText(FractionOf(*value)) : "none", row.exact) << row.text;
    }
}

} // namespace
} // namespace ohmpair
