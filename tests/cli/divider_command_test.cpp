// ohmpair-cli divider in-process: what its command line accepts and refuses, the 12 V to
// 3.3 V and feedback examples in the table and in JSON, the total and current bounds, stock
// counts shared by both legs, and --batch answering line by line.
#include "divider_command.h"
#include "run.h"

#include "row_name.h"
#include "scripted_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair::cli {

using namespace requests; // what the commands read and write is the request layer's
namespace {

// Takes the arguments by value to put the subcommand in front. The views must stay valid during
// the call, which literals and the tests' local strings do.
RunResult Divider(std::vector<std::string_view> arguments) {
    arguments.insert(arguments.begin(), "divider");
    return Run(arguments);
}

// `error` leaves out the program's name and the final newline, which the test adds. The status is
// the same for all rows, so it is not a field.
struct RefusedRow {
    const char* name;
    std::vector<std::string_view> arguments;
    const char* error;
    friend void PrintTo(const RefusedRow& row, std::ostream* os) { *os << row.name; }
};

// Both ends of the ratio's range are excluded. A negative number counts as a ratio, not as an
// option, and 1/0 is reported as out of range, not as unreadable. In the last row 0.01 to 1G spans
// 11 decades of 192 values, and the closing 1G makes 11 * 192 + 1 = 2113, above the limit of 2048.
const RefusedRow Refused[] = {
    {"nothing_to_divide", {}, "missing RATIO, --vin/--vout or --vref/--vout for divider"},
    {"ratio_of_one", {"1"}, "ratio '1' is not between 0 and 1"},
    {"ratio_above_one", {"1.5"}, "ratio '1.5' is not between 0 and 1"},
    {"ratio_zero", {"0"}, "ratio '0' is not between 0 and 1"},
    {"ratio_negative", {"-0.3"}, "ratio '-0.3' is not between 0 and 1"},
    {"fraction_above_one", {"4/3"}, "ratio '4/3' is not between 0 and 1"},
    {"fraction_over_zero", {"1/0"}, "ratio '1/0' is not between 0 and 1"},
    {"ratio_with_a_unit",
     {"0.3V"},
     "ratio '0.3V' is not a number or a fraction (for example 0.275 or 11/40)"},
    {"ratio_too_small", {"1e-31"}, "ratio '1e-31' is below 1e-30, far beyond any divider"},
    {"two_ratios", {"0.3", "0.4"}, "unexpected argument '0.4'; RATIO is already given"},
    {"vout_not_below_vin", {"--vin", "12", "--vout", "12"}, "Vout '12' is not below Vin '12'"},
    {"vout_above_vin", {"--vin", "5", "--vout", "12"}, "Vout '12' is not below Vin '5'"},
    {"vref_not_below_vout", {"--vref", "3.3", "--vout", "0.8"}, "Vref '3.3' is not below Vout '0.8'"},
    {"vin_zero",
     {"--vin", "0", "--vout", "3.3"},
     "--vin '0' is not a positive voltage (from 1e-100 to 1e100)"},
    {"vout_negative",
     {"--vin", "12", "--vout", "-3.3"},
     "--vout '-3.3' is not a positive voltage (from 1e-100 to 1e100)"},
    {"vin_in_ohms", {"--vin", "12 ohm", "--vout", "3.3"}, "--vin '12 ohm' is not a voltage"},
    {"vin_without_vout", {"--vin", "12"}, "--vin needs --vout"},
    {"vout_alone", {"--vout", "3.3"}, "--vout needs --vin (a divider) or --vref (a feedback divider)"},
    {"vin_and_vref",
     {"--vin", "12", "--vref", "0.8", "--vout", "3.3"},
     "--vin and --vref exclude each other: a divider has Vin, a feedback divider Vref"},
    {"ratio_and_voltages",
     {"0.3", "--vin", "12", "--vout", "3.3"},
     "RATIO '0.3' and --vout exclude each other"},
    {"current_without_vin", {"0.3", "--max-current", "1e-3"}, "--max-current needs --vin"},
    {"current_zero",
     {"--vin", "12", "--vout", "3.3", "--max-current", "0"},
     "--max-current '0' is not a positive current (from 1e-100 to 1e100)"},
    {"three_parts_a_leg", {"0.3", "--parts-per-leg", "3"}, "--parts-per-leg '3' is not 1 or 2"},
    {"negative_total",
     {"0.3", "--total-min", "-1"},
     "--total-min '-1' is not a resistance of 0 or more (for example 1k, 4k7, 1M)"},
    {"total_min_infinite",
     {"0.3", "--total-min", "inf"},
     "--total-min 'inf' is not a resistance of 0 or more (for example 1k, 4k7, 1M)"},
    {"total_range_upside_down",
     {"0.3", "--total-min", "10k", "--total-max", "1k"},
     "--total-min is above --total-max"},
    {"unknown_option", {"0.3", "--parts", "2"}, "unknown option '--parts'"},
    {"bad_series", {"0.3", "--series", "E5"}, "series 'E5' is not one of E3, E6, E12, E24, E48, E96, E192"},
    {"series_and_stock",
     {"0.3", "--series", "E96", "--stock", "x.txt"},
     "options '--series' and '--stock' exclude each other"},
    {"top_zero", {"0.3", "--top", "0"}, "--top '0' is not a whole number from 1 to 1000"},
    {"ratio_with_batch",
     {"0.3", "--batch"},
     "unexpected RATIO with --batch; the ratios come from standard input"},
    {"two_a_leg_over_too_many_values",
     {"0.3", "--parts-per-leg", "2", "--series", "E192", "--min", "0.01", "--max", "1G"},
     "two resistors a leg take a value set of at most 2048 values; this one has 2113 (narrow it with --min "
     "and --max)"},
};

class RefusedDivider : public testing::TestWithParam<RefusedRow> {};

TEST_P(RefusedDivider, says_what_is_wrong_on_one_line) {
    const RefusedRow& row = GetParam();
    const RunResult result = Divider(row.arguments);
    EXPECT_EQ(result.ExitStatus, ExitRefused);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, std::string("ohmpair-cli: ") + row.error + "\n");
}

INSTANTIATE_TEST_SUITE_P(Divider, RefusedDivider, testing::ValuesIn(Refused), RowName{});

// The rank-1 line of a table, blanks squeezed.
std::string FirstRow(const std::string& table) {
    // The blanks around the 1 keep ranks such as 10 from matching, and the newline in front ties
    // the match to the start of a line.
    const std::size_t start = table.find("\n   1  ");
    // A table without results gives an empty string, which then fails the caller's comparison.
    if (start == std::string::npos)
        return {};
    std::string row = table.substr(start + 1, table.find('\n', start + 1) - start - 1);
    std::string squeezed;
    // Blanks at the start are dropped and each later run shrinks to one, so "   1  2k4   910"
    // becomes "1 2k4 910" and column widths do not matter to the tests.
    for (const char c : row)
        if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' '))
            squeezed += c;
    return squeezed;
}

// 3.3 / 12 is 11/40 = 0.275. 910 over a total of 3310 gives 0.2749245, which is 0.02746 % low and
// makes 3.29909 V from 12 V. The last three columns are the current, 12 / 3310 = 0.00363 A, and
// the power in the top and bottom resistor.
TEST(DividerRun, twelve_to_three_point_three_in_the_table) {
    const RunResult result = Divider({"--vin", "12", "--vout", "3.3"});
    EXPECT_EQ(result.ExitStatus, ExitResult);
    EXPECT_EQ(result.Out.substr(0, result.Out.find('\n')),
              "Ratio 12 V \xE2\x86\x92 3.3 V = 11/40, E24, one resistor a leg, total 1k to 1M \xCE\xA9, "
              "tolerance 5 %");
    EXPECT_EQ(
        FirstRow(result.Out),
        "1 2k4 910 0.2749245 -0.02746 0.25543 .. 0.29532 3.29909 3.0651 .. 3.5438 3310 0.00363 0.0315 0.012");
}

// The ratio wanted is 0.8 / 3.3 = 8/33, and 2400 / 9900 is exactly that. The output is Vref over
// the ratio, so its band runs the other way: the lowest ratio 0.22452 gives the highest output,
// 3.5632 V. The row ends with the total, without current or power.
TEST(DividerRun, feedback_divider_gives_its_output) {
    const RunResult result = Divider({"--vref", "0.8", "--vout", "3.3"});
    EXPECT_EQ(result.ExitStatus, ExitResult);
    EXPECT_EQ(FirstRow(result.Out), "1 7k5 2k4 0.2424242 0 0.22452 .. 0.26128 3.3 3.0619 .. 3.5632 9900");
}

// 120 + 750 = 870 on top of 330 makes 330 / 1200 = 0.275. The bottom leg stays a single resistor:
// two a leg is a limit, not a demand.
TEST(DividerRun, two_a_leg_hit_the_ratio_exactly) {
    const RunResult result = Divider({"11/40", "--parts-per-leg", "2", "--top", "1"});
    EXPECT_EQ(FirstRow(result.Out), "1 120 + 750 330 0.275 0 0.2555 .. 0.2954 1200");
}

// The ratio asked for is null because voltages were given, while ratio_exact still holds 11/40.
// The worst cases move the legs against each other by 5 %: 864.5 / (864.5 + 2520) = 0.25543 and
// 955.5 / (955.5 + 2280) = 0.29532. Times 12 V they give vout_band.
TEST(DividerRun, json_holds_the_exact_ratios_and_every_figure) {
    const RunResult result = Divider({"--vin", "12", "--vout", "3.3", "--top", "1", "--json"});
    EXPECT_EQ(result.ExitStatus, ExitResult);
    EXPECT_EQ(
        result.Out,
        "{\"mode\":\"divider\",\"ratio\":null,\"ratio_exact\":\"11/"
        "40\",\"vin\":12,\"vout\":3.3,\"vref\":null,"
        "\"series\":\"E24\",\"parts_per_leg\":1,\"total_min\":1000,\"total_max\":1e+06,\"max_current\":"
        "null,"
        "\"tolerance\":0.05,\"results\":[{\"rank\":1,"
        "\"top\":{\"topology\":\"single\",\"resistors\":[2400],\"network\":\"2k4\"},"
        "\"bottom\":{\"topology\":\"single\",\"resistors\":[910],\"network\":\"910\"},"
        "\"ratio\":0.27492447129909364,\"ratio_exact\":\"91/331\",\"error_percent\":-0.027464982147761604,"
        "\"worst_case_ratio\":[0.25542916235780766,0.2953175707000464],\"vout\":3.299093655589124,"
        "\"vout_band\":[3.065149948293692,3.543810848400556],\"total\":3310,"
        "\"current\":0.0036253776435045317,\"power_top\":0.03154407133925393,"
        "\"power_bottom\":0.011960460382800448}]}\n");
}

// Voltages, current and powers are null, not left out, so the keys are the same in both forms. 510
// is the smallest E24 value whose pair reaches the default total of 1000: two 470 make 940.
TEST(DividerRun, json_of_a_ratio_alone_has_no_voltages) {
    const RunResult result = Divider({"1/2", "--parts-per-leg", "2", "--top", "1", "--json"});
    EXPECT_EQ(
        result.Out,
        "{\"mode\":\"divider\",\"ratio\":\"1/2\",\"ratio_exact\":\"1/2\",\"vin\":null,\"vout\":null,"
        "\"vref\":null,\"series\":\"E24\",\"parts_per_leg\":2,\"total_min\":1000,\"total_max\":1e+06,"
        "\"max_current\":null,\"tolerance\":0.05,\"results\":[{\"rank\":1,"
        "\"top\":{\"topology\":\"single\",\"resistors\":[510],\"network\":\"510\"},"
        "\"bottom\":{\"topology\":\"single\",\"resistors\":[510],\"network\":\"510\"},\"ratio\":0.5,"
        "\"ratio_exact\":\"1/2\",\"error_percent\":0,\"worst_case_ratio\":[0.475,0.525],\"vout\":null,"
        "\"vout_band\":null,\"total\":1020,\"current\":null,\"power_top\":null,\"power_bottom\":null}]}\n");
}

TEST(DividerRun, json_ties_share_their_figures_and_the_next_has_its_own) {
    // 2k2 over 1k and 22k over 10k are both 5/16; then 4k7 over 2k2 (22/69), 1k over 470 (47/147).
    const RunResult result = Divider({"0.3", "--series", "E3", "--top", "4", "--total-max", "40k", "--json"});
    EXPECT_EQ(result.ExitStatus, ExitResult);
    const std::string tie = "\"ratio\":0.3125,\"ratio_exact\":\"5/16\",\"error_percent\":4.166666666666667,"
                            "\"worst_case_ratio\":[0.16304347826086957,0.5147058823529411]";
    const std::string third =
        "\"ratio\":0.3188405797101449,\"ratio_exact\":\"22/69\",\"error_percent\":"
        "6.280193236714976,\"worst_case_ratio\":[0.1670886075949367,0.5220338983050847]";
    const std::string fourth =
        "\"ratio\":0.3197278911564626,\"ratio_exact\":\"47/147\",\"error_percent\":"
        "6.575963718820861,\"worst_case_ratio\":[0.16765755053507728,0.5230524642289348]";
    // The search position moves past each match, so the two ties must be two separate results, and
    // the four must come in this order.
    std::size_t at = 0;
    for (const std::string* figures : {&tie, &tie, &third, &fourth}) {
        at = result.Out.find(*figures, at);
        ASSERT_NE(at, std::string::npos) << result.Out;
        at += figures->size();
    }
}

// Without the bound 2k4 over 910 comes first, but its 3310 Ω would draw 3.6 mA. 240k over 91k has
// the same ratio with 331k in all. The default limits of 1k to 1M no longer apply, hence "any
// total".
TEST(DividerRun, the_current_bound_replaces_the_default_totals) {
    // 12 V at 100 µA at most: at least 120k in all.
    const RunResult result =
        Divider({"--vin", "12", "--vout", "3.3", "--max-current", "100 uA", "--top", "1"});
    EXPECT_EQ(result.ExitStatus, ExitResult);
    EXPECT_NE(result.Out.find("any total, current at most 0.0001 A"), std::string::npos) << result.Out;
    EXPECT_EQ(FirstRow(result.Out).substr(0, 12), "1 240k 91k 0");
}

// The E3 sums nearest to the range are 1 + 0.47 = 1.47 and 1 + 1 = 2. This message belongs to the
// normal output, because a search was made.
TEST(DividerRun, no_divider_in_an_impossible_total_range_exits_with_one) {
    const RunResult result = Divider({"0.3", "--series", "E3", "--total-min", "1.5", "--total-max", "1.9"});
    EXPECT_EQ(result.ExitStatus, ExitNoPair);
    EXPECT_NE(result.Out.find("No divider fits the total range."), std::string::npos) << result.Out;
}

// E3 has nothing between 1k and 2k2, so there is no value to search with. The status is the same
// as for a search without a match, but the message goes to the error output.
TEST(DividerRun, an_empty_range_finds_nothing_with_status_one) {
    const RunResult result = Divider({"0.3", "--series", "E3", "--min", "1k1", "--max", "2k"});
    EXPECT_EQ(result.ExitStatus, ExitNoPair);
    EXPECT_EQ(result.Err, "ohmpair-cli: no divider: E3 has no values left in the range\n");
}

// A number after the value is how many are in stock. One 10k cannot fill both legs, but 4k7,
// listed without a count, can be used twice. In the second file two 10k are enough, and a count of
// 0 takes 4k7 out.
TEST(DividerRun, stock_counts_are_shared_by_both_legs) {
    const std::string path = testing::TempDir() + "divider_stock.txt";
    std::ofstream(path, std::ios::binary) << "# drawer\n10k 1\n4k7\n";
    const RunResult one = Divider({"1/2", "--stock", path, "--total-min", "0", "--top", "1"});
    EXPECT_EQ(FirstRow(one.Out).substr(0, 10), "1 4k7 4k7 ");
    // Opening the file again empties it, so the second stock replaces the first.
    std::ofstream(path, std::ios::binary) << "10k 2\n4k7 0\n";
    const RunResult two = Divider({"1/2", "--stock", path, "--total-min", "0", "--top", "1"});
    EXPECT_EQ(FirstRow(two.Out).substr(0, 10), "1 10k 10k ");
    std::remove(path.c_str());
}

TEST(DividerBatch, answers_ratios_and_voltages_line_by_line) {
    // The blank line and the comment get no answer, so six lines make four writes. The other lines
    // show that blanks at the start, a carriage return at the end, a double blank and a unit are
    // accepted.
    ScriptedLines input({"0.275", "", "# comment", " 12 3.3\r", "1.5", "12  3.3 V"});
    RecordedWrites output(&input);
    const std::vector<std::string_view> arguments = {"divider", "--batch", "--top", "1"};
    const RunResult result = cli::Run(arguments, input, output);
    // One bad line sets the status of the whole run, though the lines after it are still answered.
    EXPECT_EQ(result.ExitStatus, ExitRefused); // a bad line
    ASSERT_EQ(output.writes.size(), 4U);
    EXPECT_EQ(output.linesReadAtWrite, (std::vector<std::size_t>{1, 4, 5, 6}));
    EXPECT_EQ(
        output.writes[0].rfind("{\"mode\":\"divider\",\"ratio\":\"0.275\",\"ratio_exact\":\"11/40\",", 0),
        0U);
    EXPECT_EQ(output.writes[1].rfind(
                  "{\"mode\":\"divider\",\"ratio\":null,\"ratio_exact\":\"11/40\",\"vin\":12,", 0),
              0U);
    // The line number counts all input lines, so this third answer carries 5.
    EXPECT_EQ(output.writes[2],
              "{\"line\":5,\"input\":\"1.5\",\"error\":\"line 5: ratio '1.5' is not between 0 and 1\"}\n");
    EXPECT_NE(output.writes[3].find("\"vout\":3.3,"), std::string::npos);
}

TEST(DividerBatch, a_current_bound_needs_a_supply_on_each_line) {
    ScriptedLines input({"0.275", "12 3.3"});
    RecordedWrites output(&input);
    // With --batch the bound is accepted without --vin, which a single run would refuse: here each
    // line brings its own supply voltage or fails by itself.
    const std::vector<std::string_view> arguments = {"divider", "--batch", "--max-current", "1e-3"};
    const RunResult result = cli::Run(arguments, input, output);
    EXPECT_EQ(result.ExitStatus, ExitRefused);
    ASSERT_EQ(output.writes.size(), 2U);
    // The ratio alone is refused in its own answer, and the next line, which has a supply, is
    // searched under the bound.
    EXPECT_EQ(output.writes[0], "{\"line\":1,\"input\":\"0.275\",\"error\":\"line 1: --max-current needs a "
                                "supply voltage: VIN VOUT\"}\n");
    EXPECT_NE(output.writes[1].find("\"max_current\":0.001"), std::string::npos);
}

TEST(DividerRun, help_lists_the_options) {
    const RunResult result = Divider({"--help"});
    EXPECT_EQ(result.ExitStatus, ExitResult);
    // Checks that the names occur, not how the help words them, so its text can change freely
    // around them.
    for (const char* option :
         {"--vin", "--vref", "--parts-per-leg", "--total-min", "--max-current", "--batch"})
        EXPECT_NE(result.Out.find(option), std::string::npos) << option;
}

} // namespace
} // namespace ohmpair::cli
