// ohmpair-cli solve in-process: the table and the JSON, the refusals with their exit
// statuses, --let, and --batch answering line by line.
#include "run.h"

#include "row_name.h"
#include "scripted_io.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair::cli {
namespace {

// Runs the command in-process through cli::Run and compares what it returns with fixed text. Each
// row of Runs is one command line with its exit status and the whole of both outputs, so a changed
// digit, blank or word fails it. The batch test passes its own input and output instead, which
// record how far reading had got at each write. The help test looks only for fragments of the
// usage text.
struct RunRow {
    const char* name;
    // Views into string literals, which live as long as the program, so copying a row leaves
    // nothing dangling.
    std::vector<std::string_view> arguments;
    // 0 when assignments are printed, 1 when the request can be read but no assignment remains, 2
    // when the arguments, formula or target are refused.
    int status;
    std::string out; // the whole of standard output
    // In these rows exactly one of out and err is filled: results with status 0, a single error
    // line otherwise.
    std::string err; // the whole of standard error
    friend void PrintTo(const RunRow& row, std::ostream* os) { *os << row.name; }
};

// The bands can be checked by hand. For the gain, 10k over 1k at 5 % gives 1 + 10*0.95/1.05 =
// 10.0476 up to 1 + 10*1.05/0.95 = 12.0526. A value given with --let carries no tolerance: in the
// divider the low end takes Rb = 6k and Rt = 14k with RL still 10k, so 3.75k/17.75k = 0.2113. A
// zero target has no error_percent, since the error would be divided by zero.
const RunRow Runs[] = {
    {"json_of_a_gain",
     {"solve", "1 + Rf/Rg", "11", "--min", "1k", "--top", "1", "--json"},
     0,
     "{\"formula\":\"1 + "
     "Rf/Rg\",\"variables\":[\"Rf\",\"Rg\"],\"lets\":{},\"target\":\"11\",\"target_exact\":"
     "\"11\",\"series\":\"E24\",\"tolerance\":0.05,\"results\":[{\"rank\":1,\"values\":{\"Rf\":10000,\"Rg\":"
     "1000},\"resistors\":[10000,1000],\"value\":11,\"value_exact\":\"11\",\"error\":0,\"error_exact\":\"0\","
     "\"error_percent\":0,\"worst_case\":[10.047619047619047,12.052631578947368]}]}\n",
     ""},
    {"table_of_a_time_constant",
     {"solve", "R1*100n", "1m", "--top", "3"},
     0,
     "Formula R1*100n = 1m, E24, tolerance 5 %\n"
     "rank  R1     value     error  error %  worst case\n"
     "   1  10k    0.001         0        0  0.00095 .. 0.00105\n"
     "   2  9k1  0.00091  -0.00009       -9  0.0008645 .. 0.0009555\n"
     "   3  11k   0.0011   +0.0001      +10  0.001045 .. 0.001155\n",
     ""},
    {"table_with_values_given",
     {"solve", "Vref*(1 + R2/R1) + Iadj*R2", "5", "--let", "Vref=1.25", "--let=Iadj=50u", "--series", "E12",
      "--min", "100", "--top", "2"},
     0,
     "Formula Vref*(1 + R2/R1) + Iadj*R2 = 5 (Vref = 1.25, Iadj = 50u), E12, tolerance 10 %\n"
     "rank  R2   R1          value      error  error %  worst case\n"
     "   1  39k  27k   5.005555556  +0.005556  +0.1111  4.482273 .. 5.60179\n"
     "   2  68k  270k  4.964814815   -0.03519  -0.7037  4.567576 .. 5.374774\n",
     ""},
    {"json_with_a_fixed_resistor_and_a_negative_error",
     {"solve", "(Rb || RL)/(Rt + (Rb || RL))", "0.5", "--let", "RL=10k", "--series", "E3", "--min", "10k",
      "--max", "10k", "--json"},
     0,
     "{\"formula\":\"(Rb || RL)/(Rt + (Rb || RL))\",\"variables\":[\"Rb\",\"Rt\"],\"lets\":{\"RL\":\"10k\"},"
     "\"target\":\"0.5\",\"target_exact\":\"1/"
     "2\",\"series\":\"E3\",\"tolerance\":0.4,\"results\":[{\"rank\":1,"
     "\"values\":{\"Rb\":10000,\"Rt\":10000},\"resistors\":[10000,10000],\"value\":0.3333333333333333,"
     "\"value_exact\":\"1/3\",\"error\":-0.16666666666666666,\"error_exact\":\"-1/6\",\"error_percent\":"
     "-33.333333333333336,\"worst_case\":[0.2112676056338028,0.49295774647887325]}]}\n",
     ""},
    {"zero_target_leaves_the_percent_out",
     {"solve", "R1 - R2", "0", "--series", "E3", "--min", "1k", "--max", "1k", "--json"},
     0,
     "{\"formula\":\"R1 - "
     "R2\",\"variables\":[\"R1\",\"R2\"],\"lets\":{},\"target\":\"0\",\"target_exact\":\"0\","
     "\"series\":\"E3\",\"tolerance\":0.4,\"results\":[{\"rank\":1,\"values\":{\"R1\":1000,\"R2\":1000},"
     "\"resistors\":[1000,1000],\"value\":0,\"value_exact\":\"0\",\"error\":0,\"error_exact\":\"0\","
     "\"worst_case\":[-800,800]}]}\n",
     ""},
    {"formula_starting_with_minus",
     {"solve", "-R1*2", "-2k", "--top", "1", "--json", "--series", "E3", "--max", "1k"},
     0,
     "{\"formula\":\"-R1*2\",\"variables\":[\"R1\"],\"lets\":{},\"target\":\"-2k\",\"target_exact\":\"-"
     "2000\","
     "\"series\":\"E3\",\"tolerance\":0.4,\"results\":[{\"rank\":1,\"values\":{\"R1\":1000},\"resistors\":["
     "1000],"
     "\"value\":-2000,\"value_exact\":\"-2000\",\"error\":0,\"error_exact\":\"0\",\"error_percent\":0,"
     "\"worst_case\":[-2800,-1200]}]}\n",
     ""},
    // Exact ties: 6.8 - 1.5 and 10 - 4.7 are both 5.3, each with its own band (t (R1 + R2) either
    // side); 10k/1k and 11k/1.1k are both a gain of 11, with one band.
    {"exact_ties_with_bands_of_their_own",
     {"solve", "R1 - R2", "5.3", "--series", "E6", "--min", "1", "--max", "100", "--top", "2", "--json"},
     0,
     "{\"formula\":\"R1 - R2\",\"variables\":[\"R1\",\"R2\"],\"lets\":{},\"target\":\"5.3\","
     "\"target_exact\":\"53/10\",\"series\":\"E6\",\"tolerance\":0.2,\"results\":[{\"rank\":1,\"values\":"
     "{\"R1\":6.8,\"R2\":1.5},\"resistors\":[6.8,1.5],\"value\":5.3,\"value_exact\":\"53/10\",\"error\":0,"
     "\"error_exact\":\"0\",\"error_percent\":0,\"worst_case\":[3.64,6.96]},{\"rank\":2,\"values\":{\"R1\":"
     "10,"
     "\"R2\":4.7},\"resistors\":[10,4.7],\"value\":5.3,\"value_exact\":\"53/10\",\"error\":0,\"error_exact\":"
     "\"0\",\"error_percent\":0,\"worst_case\":[2.36,8.24]}]}\n",
     ""},
    {"exact_ties_with_one_band",
     {"solve", "1 + Rf/Rg", "11", "--min", "1k", "--max", "100k", "--top", "2", "--json"},
     0,
     "{\"formula\":\"1 + Rf/Rg\",\"variables\":[\"Rf\",\"Rg\"],\"lets\":{},\"target\":\"11\","
     "\"target_exact\":\"11\",\"series\":\"E24\",\"tolerance\":0.05,\"results\":[{\"rank\":1,\"values\":"
     "{\"Rf\":10000,\"Rg\":1000},\"resistors\":[10000,1000],\"value\":11,\"value_exact\":\"11\",\"error\":0,"
     "\"error_exact\":\"0\",\"error_percent\":0,\"worst_case\":[10.047619047619047,12.052631578947368]},"
     "{\"rank\":2,\"values\":{\"Rf\":11000,\"Rg\":1100},\"resistors\":[11000,1100],\"value\":11,"
     "\"value_exact\":\"11\",\"error\":0,\"error_exact\":\"0\",\"error_percent\":0,\"worst_case\":"
     "[10.047619047619047,12.052631578947368]}]}\n",
     ""},
    {"syntax_error", {"solve", "(R1 + )", "5"}, 2, "", "ohmpair-cli: formula: unexpected ')' at 7\n"},
    {"unknown_name",
     {"solve", "Vref*R1", "5"},
     2,
     "",
     "ohmpair-cli: formula: unknown name 'Vref' at 1 (give it a value with --let Vref=VALUE)\n"},
    {"four_variables",
     {"solve", "R1+R2+R3+R4", "5"},
     2,
     "",
     "ohmpair-cli: formula: more than three resistor variables ('R4') at 10\n"},
    {"number_out_of_range",
     {"solve", "R1*1e999999", "5"},
     2,
     "",
     "ohmpair-cli: formula: number out of range at 4\n"},
    {"empty_formula", {"solve", "", "5"}, 2, "", "ohmpair-cli: formula: empty\n"},
    {"missing_target", {"solve", "R1"}, 2, "", "ohmpair-cli: missing TARGET for solve\n"},
    {"missing_formula", {"solve", "--json"}, 2, "", "ohmpair-cli: missing FORMULA for solve\n"},
    {"bad_target",
     {"solve", "R1", "5 V"},
     2,
     "",
     "ohmpair-cli: TARGET '5 V' is not a number (for example 11, -0.5, 3.3, 50u or 4k7)\n"},
    {"bad_let",
     {"solve", "R1*k", "5", "--let", "k"},
     2,
     "",
     "ohmpair-cli: --let 'k' is not NAME=VALUE (for example --let Vref=1.25)\n"},
    {"let_given_twice",
     {"solve", "R1*k", "5", "--let", "k=1", "--let", "k=2"},
     2,
     "",
     "ohmpair-cli: --let 'k' is given more than once\n"},
    {"let_for_an_unused_name",
     {"solve", "R1", "5", "--let", "k=1"},
     2,
     "",
     "ohmpair-cli: formula: 'k' is given a value but not used\n"},
    {"every_assignment_divides_by_zero",
     {"solve", "1/(R1 - R1)", "5"},
     1,
     "",
     "ohmpair-cli: no assignment: every one divides by zero\n"},
    {"empty_value_set",
     {"solve", "R1", "5", "--min", "2.1", "--max", "2.1"},
     1,
     "",
     "ohmpair-cli: no assignment: E24 has no values left in the range\n"},
    // Fifty-nine digits at 1e-60: a fraction of some 590 bits, more than a target may take.
    {"target_beyond_exact_arithmetic",
     {"solve", "R1", "1.2222222222222222222222222222222222222222222222222222222222e-60"},
     2,
     "",
     "ohmpair-cli: TARGET '1.2222222222222222222222222222222222222222222222222222222222e-60' is too large "
     "or too precise for exact arithmetic\n"},
    {"every_assignment_of_three_variables_over_e192",
     {"solve", "R1*R2 - R2*R3 + R3/R1", "5", "--series", "E192"},
     2,
     "",
     "ohmpair-cli: solve: every variable appears more than once, so all 2430000000 assignments would be "
     "tried "
     "(at most 400000000); narrow the values with --min, --max or a shorter series\n"},
    {"target_with_batch",
     {"solve", "R1", "5", "--batch"},
     2,
     "",
     "ohmpair-cli: unexpected TARGET '5' with --batch; the targets come from standard input\n"},
};

class SolveRuns : public ::testing::TestWithParam<RunRow> {};

TEST_P(SolveRuns, PrintAndExitAsExpected) {
    const RunRow& row = GetParam();
    // The cli:: is needed: the test body is a member of a class derived from googletest's Test,
    // which has a member named Run, and an unqualified call would find that one first.
    const RunResult result = cli::Run(row.arguments);
    EXPECT_EQ(result.ExitStatus, row.status);
    EXPECT_EQ(result.Out, row.out);
    EXPECT_EQ(result.Err, row.err);
}

// RowName supplies the test names, which googletest wants unique within the suite and made of
// letters, digits and underscores, so a new row needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Solve, SolveRuns, ::testing::ValuesIn(Runs), RowName());

// Five lines go in and three answers come out: the comment and the empty line are read but get
// none. One bad line makes the exit status 2, though the lines before and after it are still
// answered.
TEST(SolveBatch, AnswersEachLineAndNamesTheBadOne) {
    ScriptedLines input({"11", "# a comment", "", "abc", " -3 "});
    // Keeps a pointer to input to ask how many lines were read, so input has to be declared first
    // and outlive it.
    RecordedWrites output(&input);
    // No TARGET among these: target_with_batch shows that one given along with --batch is refused.
    const std::vector<std::string_view> arguments = {"solve", "1 + Rf/Rg", "--batch", "--top",
                                                     "1",     "--min",     "1k"};
    const RunResult result = cli::Run(arguments, input, output);
    EXPECT_EQ(result.ExitStatus, 2);
    // Stops here on a wrong count, since the checks below index writes directly.
    ASSERT_EQ(output.writes.size(), 3U);
    EXPECT_EQ(output.linesReadAtWrite, (std::vector<std::size_t>{1, 4, 5}));
    // Fragments are enough here, as json_of_a_gain compares the whole object for the same formula,
    // target and limits.
    EXPECT_NE(output.writes[0].find("\"target\":\"11\""), std::string::npos);
    EXPECT_NE(output.writes[0].find("\"values\":{\"Rf\":10000,\"Rg\":1000}"), std::string::npos);
    EXPECT_EQ(output.writes[1],
              "{\"line\":4,\"input\":\"abc\",\"error\":\"line 4: TARGET 'abc' is not a number "
              "(for example 11, -0.5, 3.3, 50u or 4k7)\"}\n");
    // 1 + Rf/Rg is never below 1: the nearest to -3 is the smallest ratio, 1k over 10M.
    EXPECT_NE(output.writes[2].find("\"values\":{\"Rf\":1000,\"Rg\":1e+07}"), std::string::npos);
}

TEST(SolveHelp, NamesTheFiveCircuits) {
    const RunResult result = cli::Run(std::vector<std::string_view>{"solve", "--help"});
    EXPECT_EQ(result.ExitStatus, 0);
    // Each fragment is searched for on its own, so their order and the words around them may
    // change; the streamed example tells which one is missing.
    for (const char* example : {"\"1 + Rf/Rg\" 11", "\"Rf/Rin\"", "--let Vref=1.25 --let Iadj=50u",
                                "(Rb || RL)/(Rt + (Rb || RL))\" 0.33 --let RL=10k", "\"R1*100n\" 1m"})
        EXPECT_NE(result.Out.find(example), std::string::npos) << example;
}

} // namespace
} // namespace ohmpair::cli
