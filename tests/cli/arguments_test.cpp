// Command lines ohmpair-cli accepts, in every order and form, and the request they make.
#include "arguments.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string_view>
#include <vector>

namespace ohmpair::cli {
namespace {

// Each command line is a table row holding the arguments and the values expected of the parser,
// and googletest runs every row as a test of its own. The first table feeds ParseArguments with
// lines that must lead to a calculation, then compares the mode, tolerance, numbers and text in
// Inputs. The second checks only which Action a line leads to, refusals among them. No state
// passes from one row to the next.
struct AcceptedRow {
    const char* name;
    std::vector<std::string_view> arguments;
    Command mode;
    std::string_view tolerance;
    float target;
    float knownR;
    std::string_view knownRText;
    bool json;
    // Googletest finds this by argument-dependent lookup and prints a failing row by its name;
    // without it the row would be shown as raw bytes.
    friend void PrintTo(const AcceptedRow& row, std::ostream* os) { *os << row.name; }
};

// A row without --tolerance expects 5%, and a bare 10 expects 10%, so the percent sign is part of
// the stored text. Rows without --r1 expect a knownR of 0 with an empty text, while 4k7 must give
// both 4700 and the text as typed.
const AcceptedRow Accepted[] = {
    {"pair_defaults_to_five_percent", {"pair", "1234"}, Command::Pair, "5%", 1234, 0, "", false},
    {"tolerance_without_percent_sign",
     {"pair", "1234", "--tolerance", "10"},
     Command::Pair,
     "10%",
     1234,
     0,
     "",
     false},
    {"options_before_target",
     {"pair", "--json", "--tolerance=1%", "1234"},
     Command::Pair,
     "1%",
     1234,
     0,
     "",
     true},
    {"negative_target", {"pair", "-50"}, Command::Pair, "5%", -50, 0, "", false},
    {"target_narrowed_to_single", {"pair", "1.2"}, Command::Pair, "5%", 1.2f, 0, "", false},
    {"largest_single_reads_back",
     {"pair", "3.4028235e+38"},
     Command::Pair,
     "5%",
     std::numeric_limits<float>::max(),
     0,
     "",
     false},
    {"smallest_single_is_not_zero",
     {"pair", "1e-45"},
     Command::Pair,
     "5%",
     std::numeric_limits<float>::denorm_min(),
     0,
     "",
     false},
    {"partner_keeps_r1_as_typed",
     {"partner", "1000", "--r1", "4k7"},
     Command::Partner,
     "5%",
     1000,
     4700,
     "4k7",
     false},
    {"partner_r1_before_target",
     {"partner", "--r1", "1.2E3", "1000", "--tolerance", "1"},
     Command::Partner,
     "1%",
     1000,
     1200,
     "1.2E3",
     false},
    {"partner_r1_equals_form",
     {"partner", "--r1=0R47", "--json", "470"},
     Command::Partner,
     "5%",
     470,
     0.47f,
     "0R47",
     true},
    {"partner_negative_r1_value",
     {"partner", "1000", "--r1", "-47"},
     Command::Partner,
     "5%",
     1000,
     -47,
     "-47",
     false},
    {"partner_negative_target_after_r1",
     {"partner", "--r1", "50", "-100"},
     Command::Partner,
     "5%",
     -100,
     50,
     "50",
     false},
};

class AcceptedCommandLine : public testing::TestWithParam<AcceptedRow> {};

TEST_P(AcceptedCommandLine, makes_the_request) {
    const AcceptedRow& row = GetParam();
    const ParsedArguments parsed = ParseArguments(row.arguments);
    ASSERT_EQ(parsed.What, Action::Calculate) << parsed.Error;
    EXPECT_EQ(parsed.Inputs.Mode, row.mode);
    EXPECT_EQ(parsed.Inputs.Tolerance, row.tolerance);
    // The comparison is exact: 1.2 must arrive as 1.2f, which differs from the double 1.2, and
    // 1e-45 must round to the smallest denormal, about 1.4e-45, not to zero.
    EXPECT_EQ(parsed.Inputs.Target, row.target);
    EXPECT_EQ(parsed.Inputs.KnownR, row.knownR);
    EXPECT_EQ(parsed.Inputs.KnownRText, row.knownRText);
    EXPECT_EQ(parsed.Inputs.Json, row.json);
}

INSTANTIATE_TEST_SUITE_P(Arguments, AcceptedCommandLine, testing::ValuesIn(Accepted), RowName{});

struct ActionRow {
    const char* name;
    std::vector<std::string_view> arguments;
    Action action;
    friend void PrintTo(const ActionRow& row, std::ostream* os) { *os << row.name; }
};

// --help wins even after a complete pair command, whereas --version is accepted alone and refused
// after pair. An empty command line is refused too, not answered with the help.
const ActionRow Actions[] = {
    {"help_alone", {"--help"}, Action::ShowHelp},
    {"help_after_command", {"pair", "1234", "--help"}, Action::ShowHelp},
    {"version_alone", {"--version"}, Action::ShowVersion},
    {"version_is_not_an_option_of_pair", {"pair", "1234", "--version"}, Action::Refuse},
    {"nothing", {}, Action::Refuse},
};

class CommandLineAction : public testing::TestWithParam<ActionRow> {};

TEST_P(CommandLineAction, is_chosen) {
    const ActionRow& row = GetParam();
    EXPECT_EQ(ParseArguments(row.arguments).What, row.action);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineAction, testing::ValuesIn(Actions), RowName{});

} // namespace
} // namespace ohmpair::cli
