// The request layer's rules for the texts every front end hands it: values, percentages,
// lists, limits, what is missing and what the texts say together.
#include "divider_request.h"
#include "formula_request.h"
#include "named_texts.h"
#include "network_request.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ohmpair::requests {
namespace {

// Runs rows of named texts through the network and divider readers and compares the message at one
// field with its exact wording. Both parameterized suites share TextRow, and an empty problem does
// double duty: it expects no message at the field and also a finished request or command. A row
// meant to read well therefore has to be complete, with a target, a ratio or both voltages. The
// plain tests cover what a row cannot express: several problems at once, something missing, and
// the formula and stock readers.
struct TextRow {
    std::string name;
    NamedTexts texts;
    std::string field;   // the field whose problem is looked at
    std::string problem; // as shown at the field; empty when the texts read well
};

// gtest finds this by the type's namespace and prints a failing row by its name instead of dumping
// its contents.
std::ostream& operator<<(std::ostream& out, const TextRow& row) { return out << row.name; }

// Seventy digits, quoted as a message quotes them: cut after 64 characters.
std::string TooManyDigitsMessage() {
    // The row passes seventy ones: 64 are quoted, and the UTF-8 ellipsis (E2 80 A6) stands for the
    // six cut off, before the closing quote.
    std::string message = "'";
    message.append(64, '1');
    message += "\xE2\x80\xA6' has more than 60 significant digits";
    return message;
}

// The plain TESTs further down reuse this name but not the fixture: gtest lists the rows under
// Rows/NetworkTexts and the others under NetworkTexts, which matters when filtering.
class NetworkTexts : public testing::TestWithParam<TextRow> {};

TEST_P(NetworkTexts, read_or_name_the_problem_at_its_field) {
    const TextRow& row = GetParam();
    const NetworkReading reading = ReadNetworkTexts(row.texts);
    EXPECT_EQ(AtField(reading.ProblemOf(row.field)), row.problem);
    // One bad field withholds the whole request: with target 1k and tolerance 100 the target is
    // fine, yet no request may come back.
    EXPECT_EQ(reading.Request.has_value(), row.problem.empty());
}

// CE A9 and C2 B5 are the UTF-8 bytes of the ohm and micro signs. Blanks, commas and semicolons
// all separate list values, yet the blank inside "4.7 kΩ" must not split it from its unit. Range
// ends have tighter bounds than the target: 1 mΩ lies within the 1 µΩ to 1 PΩ of the target's
// message but is refused as min, being below 10 mΩ. When min is above max, the problem is looked
// for at max.
INSTANTIATE_TEST_SUITE_P(
    Rows, NetworkTexts,
    testing::Values(
        TextRow{"rkm", {{"target", "4k7"}}, "target", ""},
        TextRow{"prefixed_unit", {{"target", "4.7 k\xCE\xA9"}}, "target", ""},
        TextRow{"ohm_in_words", {{"target", "4k7 ohm"}}, "target", ""},
        TextRow{"blanks_around", {{"target", "  4.7e3 "}}, "target", ""},
        TextRow{"a_voltage", {{"target", "3.3 V"}}, "target", "'3.3 V' is not a resistance"},
        TextRow{"letters",
                {{"target", "abc"}},
                "target",
                "'abc' is not a value (for example 4321, 4k7, 4.7e3, 0R47 or \"4.7 k\xCE\xA9\")"},
        TextRow{"zero", {{"target", "0"}}, "target", "'0' is not a positive finite resistance"},
        TextRow{"beyond_a_petaohm",
                {{"target", "1e999"}},
                "target",
                "'1e999' is not between 1 \xC2\xB5\xCE\xA9 and 1 P\xCE\xA9 (1e-6 to 1e15 \xCE\xA9)"},
        TextRow{"too_many_digits", {{"target", std::string(70, '1')}}, "target", TooManyDigitsMessage()},
        TextRow{"percent_sign", {{"target", "1k"}, {"tolerance", "5%"}}, "tolerance", ""},
        TextRow{"percent_after_a_blank", {{"target", "1k"}, {"tolerance", "0.5 %"}}, "tolerance", ""},
        TextRow{"bare_percentage", {{"target", "1k"}, {"tolerance", "5"}}, "tolerance", ""},
        TextRow{"a_hundred_percent",
                {{"target", "1k"}, {"tolerance", "100"}},
                "tolerance",
                "'100' is not a percentage from 0 to below 100 (for example 5%)"},
        TextRow{"percentage_with_a_unit",
                {{"target", "1k"}, {"tolerance", "5k"}},
                "tolerance",
                "'5k' is not a percentage from 0 to below 100 (for example 5%)"},
        TextRow{"list_with_blanks", {{"target", "1k"}, {"exclude", "4k7, 10k"}}, "exclude", ""},
        TextRow{"list_with_semicolons_and_units",
                {{"target", "1k"}, {"exclude", "4k7;10k 1M 4.7 k\xCE\xA9"}},
                "exclude",
                ""},
        TextRow{"list_with_a_bad_value",
                {{"target", "1k"}, {"exclude", "4k7, x"}},
                "exclude",
                "'x' is not a value (for example 4321, 4k7, 4.7e3, 0R47 or \"4.7 k\xCE\xA9\")"},
        TextRow{"range_end_too_small",
                {{"target", "1k"}, {"min", "1 m\xCE\xA9"}},
                "min",
                "'1 m\xCE\xA9' is outside 10 m\xCE\xA9 to 1 G\xCE\xA9"},
        TextRow{"range_upside_down",
                {{"target", "1k"}, {"min", "2k"}, {"max", "1k"}},
                "max",
                "--min is above --max"},
        TextRow{"parts", {{"target", "1k"}, {"parts", "5"}}, "parts", "'5' is not 1, 2, 3 or 4"}),
    RowName());

TEST(NetworkTexts, every_bad_text_is_named_at_once_in_the_order_given) {
    const NetworkReading reading = ReadNetworkTexts({{"min", "x"}, {"target", "1k"}, {"tolerance", "y"}});
    ASSERT_EQ(reading.Problems.size(), 2U);
    EXPECT_EQ(reading.Problems[0].Field, "min");
    EXPECT_EQ(reading.Problems[0].Index, 0U);
    EXPECT_EQ(reading.Problems[1].Field, "tolerance");
    // Index is the position among the texts given, not among the problems: the good target at 1 is
    // counted, so the second problem has index 2.
    EXPECT_EQ(reading.Problems[1].Index, 2U);
}

// An empty Problems list does not mean there is a request: a caller has to look at Missing or
// Request as well.
TEST(NetworkTexts, a_missing_target_is_missing_not_wrong) {
    const NetworkReading reading = ReadNetworkTexts({{"series", "E96"}});
    EXPECT_TRUE(reading.Problems.empty());
    EXPECT_EQ(reading.Missing, "missing TARGET for best");
    EXPECT_FALSE(reading.Request);
}

class DividerTexts : public testing::TestWithParam<TextRow> {};

TEST_P(DividerTexts, read_or_name_the_problem_at_its_field) {
    const TextRow& row = GetParam();
    const DividerReading reading = ReadDividerTexts(row.texts);
    EXPECT_EQ(AtField(reading.ProblemOf(row.field)), row.problem);
    EXPECT_EQ(reading.Command.has_value(), row.problem.empty());
}

// A problem between two fields is shown at one of them: Vout 5 over Vin 3 at vout, quoting both
// texts, and a current limit without a supply at max-current, the field that was filled in.
INSTANTIATE_TEST_SUITE_P(
    Rows, DividerTexts,
    testing::Values(
        TextRow{"fraction", {{"ratio", "11/40"}}, "ratio", ""},
        TextRow{"voltages_with_units", {{"vin", "12 V"}, {"vout", "3.3"}}, "vout", ""},
        TextRow{"supply_beyond_the_figures",
                {{"vin", "1e300"}, {"vout", "1"}},
                "vin",
                "'1e300' is not a positive voltage (from 1e-100 to 1e100)"},
        TextRow{"vout_above_vin", {{"vin", "3"}, {"vout", "5"}}, "vout", "'5' is not below Vin '3'"},
        TextRow{"a_current_for_a_voltage", {{"vin", "5 A"}, {"vout", "1"}}, "vin", "'5 A' is not a voltage"},
        TextRow{"totals_beyond_the_figures",
                {{"ratio", "0.5"}, {"total-min", "1e-300"}},
                "total-min",
                "'1e-300' is neither 0 nor between 1e-100 and 1e100 \xCE\xA9"},
        TextRow{"current_without_a_supply",
                {{"ratio", "0.5"}, {"max-current", "1 mA"}},
                "max-current",
                "--max-current needs --vin"}),
    RowName());

// Half a pair of voltages goes to Missing and leaves Problems empty, unlike max-current without
// vin, which is a problem at its own field.
TEST(DividerTexts, one_voltage_alone_is_missing_not_wrong) {
    const DividerReading reading = ReadDividerTexts({{"vin", "12"}});
    EXPECT_TRUE(reading.Problems.empty());
    EXPECT_EQ(reading.Missing, "--vin needs --vout");
}

TEST(FormulaTexts, a_bad_formula_is_named_at_its_field) {
    const FormulaReading reading = ReadFormulaTexts({{"formula", "1 + Rf/"}, {"target", "11"}});
    // Only the word "formula" is required, so the wording may change; an empty message would fail
    // too, since find then gives npos.
    EXPECT_NE(reading.ProblemOf("formula").find("formula"), std::string::npos)
        << reading.ProblemOf("formula");
    // A solvable case: 1.25 * (1 + R2/R1) = 5 needs R2/R1 = 3.
    const FormulaReading good = ReadFormulaTexts(
        {{"formula", "Vref*(1 + R2/R1)"}, {"let", "Vref = 1.25"}, {"target", "5"}, {"tolerance", "1 %"}});
    // Problems may be empty when the request is absent, so Missing is printed then instead of
    // indexing an empty list.
    EXPECT_TRUE(good.Request) << (good.Problems.empty() ? good.Missing : good.Problems[0].Message);
}

TEST(StockTexts, a_bad_line_or_a_list_too_long_is_named) {
    EXPECT_EQ(StockTextProblem("4k7\n10k 2\n"), "");
    EXPECT_EQ(StockTextProblem("4k7\nfoo\n").substr(0, 8), "line 2: ");
    // One byte over the limit and nothing but line ends, so the size is the reason given, not an
    // unreadable line.
    EXPECT_EQ(StockTextProblem(std::string(LargestStockText + 1, '\n')), "is larger than 4 MiB");
}

} // namespace
} // namespace ohmpair::requests
