// The web page's C++ side: reading its address, marking bad fields, and answering with
// exactly what ohmpair-cli best, divider and solve print for the same inputs, over a series,
// a pasted stock list or a design's picked files.
#include "chosen_design.h"
#include "page_answer.h"

#include "best_command.h"
#include "network_search.h"
#include "run.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair::web {
namespace {

// The value of a key in the answer, from its colon up to the next top-level key.
std::string Member(const std::string& json, std::string_view key, std::string_view next) {
    // The closing quote is part of the search text, so looking for problem does not stop at
    // problems.
    std::string opening = "\"";
    opening += key;
    opening += "\":";
    // The comma belongs to the end mark, so the value is returned without it. The key given as
    // next must come later in the answer; when it is not the direct neighbour, the members between
    // are returned too.
    std::string closing = ",\"";
    closing += next;
    closing += "\":";
    // This is a plain text search that takes the first match and does not know about nesting, so a
    // key that also occurs earlier inside another value would be found there.
    const std::size_t begin = json.find(opening);
    // The search starts at the opening, so an earlier use of the next key is not taken. When the
    // opening was not found, begin is npos and this search finds nothing either.
    const std::size_t end = json.find(closing, begin);
    // The text returned is no JSON value, so a comparison with the expected value fails and shows
    // why, where substr would throw.
    if (begin == std::string::npos || end == std::string::npos) {
        return "(missing)";
    }
    // For {"problem":"","empty":"x"} with the keys problem and empty, the opening is 10 characters
    // long and the result is the two quotes of the empty string.
    return json.substr(begin + opening.size(), end - begin - opening.size());
}

// Adds the quotes and escapes nothing, so a text with a quote, a backslash or a control character
// must be passed in already escaped.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    quoted += text;
    return quoted += '"';
}

// Both folders are macros that the build has to define as string literals. The table rows hold
// only the short markers, which are replaced when a test runs.
const std::string Fixtures = OHMPAIR_DESIGN_FIXTURES;
// This folder may be absent on a machine, so tests that need it look for it and are skipped
// without it.
const std::string Demos = OHMPAIR_KICAD_DEMOS;

// A path with "@F/" for the design fixtures' folder and "@D/" for KiCad's demo projects.
std::string Expanded(const std::string& path) {
    // Searching backwards from position 0 can match only at the start, so a marker further inside
    // an argument is left alone.
    if (path.rfind("@F/", 0) == 0) {
        // Drops the two characters of the marker and keeps the slash: @F/bom_kicad.csv becomes the
        // folder followed by /bom_kicad.csv.
        return Fixtures + path.substr(2);
    }
    if (path.rfind("@D/", 0) == 0) {
        return Demos + path.substr(2);
    }
    // Arguments such as 11/40 or a formula pass through unchanged, so a whole command line can be
    // sent through this function.
    return path;
}

// A file as the page picks it: its name without folders, and its bytes.
ChosenFile Picked(const std::string& path) {
    // Binary mode keeps line ends and every other byte as they are on disk, on each platform.
    std::ifstream in(Expanded(path), std::ios::binary);
    // An ASSERT would need a function that returns void. The test is marked as failed and goes on
    // with an empty text.
    EXPECT_TRUE(in) << Expanded(path);
    // The name is taken from the last part of the path, so @F/sub/filter.kicad_sch becomes
    // filter.kicad_sch and the folder is lost, as it is for a file picked in a browser.
    return {std::filesystem::path(path).filename().string(),
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

// The order of the paths is kept, because some rows differ only in which file was picked first.
std::vector<ChosenFile> PickedFiles(const std::vector<std::string>& paths) {
    std::vector<ChosenFile> files;
    for (const std::string& path : paths) {
        files.push_back(Picked(path));
    }
    return files;
}

// One path under the demo folder is enough for a test to depend on it.
bool UsesDemos(const std::vector<std::string>& paths) {
    return std::any_of(paths.begin(), paths.end(),
                       [](const std::string& path) { return path.rfind("@D/", 0) == 0; });
}

// Runs the command inside the test process and returns what it wrote to its output. The views must
// refer to strings that live until the call returns.
std::string CliJson(std::vector<std::string_view> arguments) {
    const cli::RunResult run = cli::Run(arguments);
    // A failed command does not end the test here; its error text is printed and the comparison in
    // the caller still shows what was written.
    EXPECT_EQ(run.ExitStatus, cli::ExitResult) << run.Err;
    std::string out = run.Out;
    // The command ends its output with a line break, which the report inside the page's answer
    // does not have. Only one is taken off, so a further one would show as a difference.
    if (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

TEST(DecodeQuery, reads_parameters_in_order_with_escapes) {
    // One address with each special case: a question mark in front, a plus for a space, an omega
    // as two escaped bytes, an empty piece between two ampersands, a name without an equals sign,
    // and escapes that are not two hex digits.
    const auto parameters = DecodeQuery("?target=4.7+k%CE%A9&series=E96&&flag&bad=%ZZ%4");
    // Four, since the empty piece makes no parameter. The check stops the test before the list is
    // indexed.
    ASSERT_EQ(parameters.size(), 4U);
    EXPECT_EQ(parameters[0], (std::pair<std::string, std::string>{"target", "4.7 k\xCE\xA9"}));
    EXPECT_EQ(parameters[1], (std::pair<std::string, std::string>{"series", "E96"}));
    // A name without an equals sign is kept, with an empty value.
    EXPECT_EQ(parameters[2], (std::pair<std::string, std::string>{"flag", ""}));
    // Broken escapes stay as typed, both the one with wrong letters and the one cut off at the
    // end.
    EXPECT_EQ(parameters[3], (std::pair<std::string, std::string>{"bad", "%ZZ%4"}));
    EXPECT_TRUE(DecodeQuery("").empty());
    EXPECT_TRUE(DecodeQuery("?").empty());
}

// Pairs an address of the page with the command line that must give the same JSON. Both sides are
// written out by hand, so the row also fixes how the page's names map to options, such as legparts
// to --parts-per-leg.
struct PageRow {
    std::string name;
    // Escaped as in an address, so a space is a plus and a real plus is %2B.
    std::string query;
    std::vector<std::string> cli;        // the same request on the command line, less --top and --json
    std::vector<std::string> files = {}; // the design's files the page holds
};

// googletest prints a parameter with this operator when it finds one in the type's own namespace,
// so a failure shows the name and not the bytes of the row.
std::ostream& operator<<(std::ostream& out, const PageRow& row) { return out << row.name; }

class PageAnswerMatchesCli : public testing::TestWithParam<PageRow> {};

// Builds the command's arguments and the page's inputs from the same row, runs both, and compares
// the two reports as text.
TEST_P(PageAnswerMatchesCli, report_is_the_commands_json) {
    const PageRow& row = GetParam();
    // Comes before any file is opened, because Picked marks the test as failed for a file that it
    // cannot read.
    if (UsesDemos(row.files) && !std::filesystem::is_directory(Demos)) {
        GTEST_SKIP() << "KiCad's demo projects are not in " << Demos << " (apt-get install kicad-demos)";
    }
    // Owns the expanded strings for the whole test, since the argument list below only points into
    // them.
    std::vector<std::string> expanded;
    for (const std::string& argument : row.cli) {
        expanded.push_back(Expanded(argument));
    }
    // Made only after the last string is in place: a vector that grows moves its strings, and
    // views taken earlier would then point at freed or moved text.
    std::vector<std::string_view> arguments(expanded.begin(), expanded.end());
    // The page's report is the first ten results as JSON, so these options are added to every row
    // and are left out of the table.
    arguments.insert(arguments.end(), {"--top", "10", "--json"});
    PageInputs inputs = InputsFromQuery(row.query);
    // An address cannot carry files, so they are put into the inputs after the query was read.
    inputs.DesignFiles = PickedFiles(row.files);
    const std::string answer = PageAnswer(inputs);
    // Compared as text, so the order of members, the spacing and the number of digits have to
    // agree as well as the values.
    EXPECT_EQ(Member(answer, "report", "heading"), CliJson(arguments));
    // Without this, a field marked as bad beside a matching report would go unnoticed.
    EXPECT_EQ(Member(answer, "problems", "problem"), "{}");
}

// Some queries hold more than the command needs, to show what is left out. In
// divider_voltages_and_current the ratio of 0.9 is ignored because given names vin, and the
// regulator row has a constant that its formula does not use. The exclusions in
// range_exclusions_tolerance have a space after the comma on the page and none on the command
// line. Rows with picked files name every sheet in the last list, while the command gets only the
// top one and finds the others by their paths.
INSTANTIATE_TEST_SUITE_P(
    Rows, PageAnswerMatchesCli,
    testing::Values(
        PageRow{"plain_target", "target=4321", {"best", "4321"}},
        PageRow{"unit_and_series",
                "target=4.7+k%CE%A9&series=E96&parts=3",
                {"best", "4.7 k\xCE\xA9", "--series", "E96", "--parts", "3"}},
        PageRow{"exact_hit_in_parallel",
                "target=90&series=E12&topology=parallel",
                {"best", "90", "--series", "E12", "--topology", "parallel"}},
        PageRow{"range_exclusions_tolerance",
                "target=988k&series=E96&min=100k&max=2M&exclude=143k,+845k&tolerance=2",
                {"best", "988k", "--series", "E96", "--min", "100k", "--max", "2M", "--exclude", "143k,845k",
                 "--tolerance", "2"}},
        PageRow{"single_part", "target=9.99M&parts=1", {"best", "9.99M", "--parts", "1"}},
        PageRow{"divider_ratio", "mode=divider&ratio=0.275", {"divider", "0.275"}},
        PageRow{"divider_fraction_two_a_leg",
                "mode=divider&ratio=11%2F40&legparts=2&series=E12",
                {"divider", "11/40", "--parts-per-leg", "2", "--series", "E12"}},
        PageRow{"divider_voltages_and_current",
                "mode=divider&given=vin&vin=12+V&vout=3.3&current=1+mA&series=E96&ratio=0.9",
                {"divider", "--vin", "12 V", "--vout", "3.3", "--max-current", "1 mA", "--series", "E96"}},
        PageRow{"divider_feedback",
                "mode=divider&given=vref&vref=0.8&vout=3.3&totalmin=10k&totalmax=inf",
                {"divider", "--vref", "0.8", "--vout", "3.3", "--total-min", "10k", "--total-max", "inf"}},
        // The formulas of ohmpair-cli solve --help, as the page's presets fill them in.
        PageRow{"formula_noninverting_gain",
                "mode=formula&f=1+%2B+Rf%2FRg&target=11",
                {"solve", "1 + Rf/Rg", "11"}},
        PageRow{"formula_inverting_gain_over_e96",
                "mode=formula&f=Rf/Rin&target=4.7&series=E96",
                {"solve", "Rf/Rin", "4.7", "--series", "E96"}},
        // The constants follow the formula's order whatever the field's; one it does not use
        // stays out of the request.
        PageRow{"formula_regulator_with_its_constants",
                "mode=formula&f=Vref*(1+%2B+R2%2FR1)+%2B+Iadj*R2&let=Iadj:50u,Unused:3,Vref:1.25&target=5",
                {"solve", "Vref*(1 + R2/R1) + Iadj*R2", "5", "--let", "Vref=1.25", "--let", "Iadj=50u"}},
        PageRow{
            "formula_loaded_divider_with_a_fixed_resistor",
            "mode=formula&f=(Rb+%E2%80%96+RL)%2F(Rt+%2B+(Rb+%E2%80%96+RL))&let=RL:10k&target=0.33&series=E12&"
            "min=1k&max=100k",
            {"solve", "(Rb \xE2\x80\x96 RL)/(Rt + (Rb \xE2\x80\x96 RL))", "0.33", "--let", "RL=10k",
             "--series", "E12", "--min", "1k", "--max", "100k"}},
        PageRow{"formula_time_constant_with_tolerance_and_exclusions",
                "mode=formula&f=R1*100n&target=1m&tolerance=1&exclude=10k",
                {"solve", "R1*100n", "1m", "--tolerance", "1", "--exclude", "10k"}},
        PageRow{"formula_negative_target",
                "mode=formula&f=1+-+R1%2FR2&target=-0.5&series=E6",
                {"solve", "1 - R1/R2", "-0.5", "--series", "E6"}},
        // A design's files as picked: names without folders, the sheet found by its name.
        PageRow{"design_with_its_sheet",
                "target=3k3&series=design&parts=3",
                {"best", "3k3", "--design", "@F/amplifier.kicad_sch", "--parts", "3"},
                {"@F/amplifier.kicad_sch", "@F/sub/filter.kicad_sch"}},
        PageRow{"design_sheet_picked_first",
                "target=3k3&series=design&parts=3",
                {"best", "3k3", "--design", "@F/amplifier.kicad_sch", "--parts", "3"},
                {"@F/sub/filter.kicad_sch", "@F/amplifier.kicad_sch"}},
        PageRow{"design_bom_with_range",
                "target=1k&series=design&min=100&tolerance=2",
                {"best", "1k", "--design", "@F/bom_kicad.csv", "--min", "100", "--tolerance", "2"},
                {"@F/bom_kicad.csv"}},
        PageRow{"design_two_boms",
                "target=12k&series=design",
                {"best", "12k", "--design", "@F/bom_kicad.csv", "--design", "@F/bom_semicolon.csv"},
                {"@F/bom_kicad.csv", "@F/bom_semicolon.csv"}},
        PageRow{"design_for_a_divider",
                "mode=divider&ratio=0.3&series=design",
                {"divider", "0.3", "--design", "@F/bom_semicolon.csv"},
                {"@F/bom_semicolon.csv"}},
        PageRow{"design_for_a_formula",
                "mode=formula&f=1+%2B+Rf%2FRg&target=5&series=design",
                {"solve", "1 + Rf/Rg", "5", "--design", "@F/amplifier.kicad_sch"},
                {"@F/amplifier.kicad_sch", "@F/sub/filter.kicad_sch"}},
        PageRow{
            "demo_complex_hierarchy",
            "target=10k&series=design&parts=3",
            {"best", "10k", "--design", "@D/complex_hierarchy/complex_hierarchy.kicad_sch", "--parts", "3"},
            {"@D/complex_hierarchy/ampli_ht.kicad_sch", "@D/complex_hierarchy/complex_hierarchy.kicad_sch"}},
        PageRow{"demo_translated_sheet_fields",
                "mode=divider&ratio=0.25&series=design&legparts=2",
                {"divider", "0.25", "--design",
                 "@D/kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_sch", "--parts-per-leg",
                 "2"},
                {"@D/kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_sch",
                 "@D/kit-dev-coldfire-xilinx_5213/xilinx.kicad_sch",
                 "@D/kit-dev-coldfire-xilinx_5213/in_out_conn.kicad_sch"}}),
    RowName());

TEST(PageAnswer, rows_hold_the_tables_cells_and_a_line_to_copy) {
    // Only the target is given, so the search runs with the defaults: two parts from E24.
    const std::string answer = PageAnswer(InputsFromQuery("target=4321"));
    // 20 + 4300 is 4320, which is 1 below 4321, or -0.02314 %. With parts of 5 % the extremes are
    // 4320 times 0.95 and 1.05, so 4104 and 4536. The spread agrees with 5 % times the square root
    // of 20² + 4300², divided by 4320, which is 4.98 %. The parts are repeated as a list and as a
    // nested shape, beside the cells meant for reading.
    EXPECT_NE(answer.find("{\"cells\":[\"1\",\"20 + 4k3\",\"4320\",\"-0.02314\",\"4104 .. 4536\",\"4.98\"],"
                          "\"parts\":[\"20\",\"4k3\"],\"shape\":[\"s\",\"20\",\"4k3\"],"
                          "\"line\":\"20 + 4k3 = 4320 \xCE\xA9, error -0.02314 %, "
                          "worst case 4104 .. 4536 "
                          "\xCE\xA9, spread 4.98 %\"}"),
              std::string::npos)
        << answer;
    // Tabs and line breaks are control characters, which JSON allows in a string only as escapes.
    // Here the resistors are plain numbers, 20 4300, and the error has all its digits, where the
    // cell is rounded to -0.02314.
    EXPECT_NE(
        answer.find("\"tsv\":\"rank\\u0009network\\u0009topology\\u0009resistors\\u0009value\\u0009value_"
                    "exact\\u0009error_percent"
                    "\\u0009worst_low\\u0009worst_high\\u0009spread_percent\\u000a1\\u000920 + "
                    "4k3\\u0009series\\u000920 4300\\u00094320\\u00094320"
                    "\\u0009-0.023142791020597082\\u00094104\\u00094536\\u00094.97690568446338\\u000a"),
        std::string::npos)
        << answer;
    // Only the start is checked: the same columns in the same order, with commas between them.
    EXPECT_NE(answer.find("\"csv\":\"rank,network,topology,"), std::string::npos);
}

// The stock text decodes to three lines: 10k with a count of 1, 4k7 without a count, and a line
// that begins with a number sign and is no value.
TEST(PageAnswer, stock_text_takes_the_place_of_a_series) {
    const std::string answer =
        PageAnswer(InputsFromQuery("target=20k&series=stock&stock=10k+1%0A4k7%0A%23+spare%0A"));
    // The report names stock as its series, so the search did not fall back to E24.
    EXPECT_NE(answer.find("\"series\":\"stock\""), std::string::npos) << answer;
    // One 10k on hand: no 10k + 10k.
    EXPECT_EQ(answer.find("10k + 10k"), std::string::npos) << answer;
    // Shows that the search found something; without it, the check above would also pass for an
    // answer with no rows at all.
    EXPECT_NE(answer.find("\"network\":\"4k7 + 10k\""), std::string::npos) << answer;
}

// The answer reports trouble in three places: at a single field, for fields that do not fit
// together, and as the reason why there is nothing to search. A row states all three, so a message
// in the wrong place fails.
struct ProblemRow {
    std::string name;
    // A row may leave the target out or empty; a field not yet filled in is no problem, and the
    // three texts then stay empty.
    std::string query;
    std::string problems; // the fields marked, as JSON
    std::string problem;  // what is wrong with the fields together
    std::string empty;    // why nothing is searched
};

std::ostream& operator<<(std::ostream& out, const ProblemRow& row) { return out << row.name; }

class PageAnswerProblems : public testing::TestWithParam<ProblemRow> {};

// Reads four neighbouring members of the answer one after the other, each ended by the key of the
// next, so the test also depends on their order: problems, problem, empty, report, heading.
TEST_P(PageAnswerProblems, mark_the_field_and_leave_out_the_report) {
    const ProblemRow& row = GetParam();
    const std::string answer = PageAnswer(InputsFromQuery(row.query));
    // The row holds JSON already, with its inner quotes escaped, so it is compared as it is.
    EXPECT_EQ(Member(answer, "problems", "problem"), row.problems);
    // These texts hold nothing that JSON would escape, so putting quotes around them is enough.
    EXPECT_EQ(Member(answer, "problem", "empty"), Quoted(row.problem));
    EXPECT_EQ(Member(answer, "empty", "report"), Quoted(row.empty));
    // The key is still present with the value null, also when nothing is wrong and the target is
    // merely not typed yet.
    EXPECT_EQ(Member(answer, "report", "heading"), "null");
}

// Positions and lines in messages count from 1: in 1 + )Rf the parenthesis is the fifth character,
// and foo is the second line of the stock. nothing_in_range works because E3 has 1k and then 2.2k,
// so no value lies from 1.1k to 1.2k. In min_above_max both fields are good alone and only the
// pair is wrong, so no field is marked. formula_bad_field_and_missing_constant has two troubles at
// once, and both are reported, each in its own place.
INSTANTIATE_TEST_SUITE_P(
    Rows, PageAnswerProblems,
    testing::Values(
        ProblemRow{"no_target_yet", "target=", "{}", "", ""},
        ProblemRow{"unreadable_target", "target=4k7x",
                   "{\"target\":\"'4k7x' is not a value (for example 4321, 4k7, 4.7e3, 0R47 or \\\"4.7 "
                   "k\xCE\xA9\\\")\"}",
                   "", ""},
        ProblemRow{"voltage_as_target", "target=3.3+V", "{\"target\":\"'3.3 V' is not a resistance\"}", "",
                   ""},
        ProblemRow{"zero_target", "target=0", "{\"target\":\"'0' is not a positive finite resistance\"}", "",
                   ""},
        ProblemRow{"bad_parts", "target=1k&parts=5", "{\"parts\":\"'5' is not 1, 2, 3 or 4\"}", "", ""},
        ProblemRow{"bad_series", "target=1k&series=E5",
                   "{\"series\":\"'E5' is not one of E3, E6, E12, E24, E48, E96, E192, stock or design\"}",
                   "", ""},
        ProblemRow{"bad_min", "target=1k&min=lots",
                   "{\"min\":\"'lots' is not a value (for example 4321, 4k7, 4.7e3, 0R47 or \\\"4.7 "
                   "k\xCE\xA9\\\")\"}",
                   "", ""},
        ProblemRow{"bad_stock_line", "target=1k&series=stock&stock=1k%0Afoo",
                   "{\"stock\":\"line 2: not a value and an optional count (for example 4k7, 4.7e3, 0R47 or "
                   "4k7 2)\"}",
                   "", ""},
        ProblemRow{"min_above_max", "target=1k&min=2k&max=1k", "{}", "--min is above --max", ""},
        ProblemRow{"nothing_in_range", "target=1k&series=E3&min=1.1k&max=1.2k", "{}", "",
                   "no network: E3 has no values left in the range"},
        ProblemRow{"divider_without_ratio_yet", "mode=divider&target=4321", "{}", "", ""},
        ProblemRow{"ratio_above_one", "mode=divider&ratio=1.5",
                   "{\"ratio\":\"'1.5' is not between 0 and 1\"}", "", ""},
        ProblemRow{"current_as_voltage", "mode=divider&given=vin&vin=12+mA&vout=3",
                   "{\"vin\":\"'12 mA' is not a voltage\"}", "", ""},
        ProblemRow{"vout_above_vin", "mode=divider&given=vin&vin=3&vout=5", "{}", "'5' is not below Vin '3'",
                   ""},
        ProblemRow{"total_range_upside_down", "mode=divider&ratio=0.5&totalmin=1M&totalmax=1k", "{}",
                   "--total-min is above --total-max", ""},
        ProblemRow{"bad_parts_a_leg", "mode=divider&ratio=0.5&legparts=3",
                   "{\"legparts\":\"'3' is not 1 or 2\"}", "", ""},
        ProblemRow{"bad_mode", "mode=ladder&target=1k",
                   "{\"mode\":\"'ladder' is not network, divider or formula\"}", "", ""},
        ProblemRow{"formula_not_yet_typed", "mode=formula&target=5", "{}", "", ""},
        ProblemRow{"formula_with_a_stray_parenthesis", "mode=formula&f=1+%2B+)Rf&target=5",
                   "{\"f\":\"unexpected ')' at 5\"}", "", ""},
        ProblemRow{"formula_without_a_resistor", "mode=formula&f=k*2&let=k:3&target=5",
                   "{\"f\":\"no resistor variable (a name beginning with R)\"}", "", ""},
        ProblemRow{"formula_constant_asked_for_not_marked",
                   "mode=formula&f=Vref*(1%2BR2%2FR1)%2BIadj*R2&target=5", "{}", "",
                   "give Vref and Iadj a value"},
        ProblemRow{"formula_constant_not_a_number", "mode=formula&f=Vref*R1&let=Vref:1.2.5&target=5",
                   "{\"let-Vref\":\"'1.2.5' is not a number (for example 11, -0.5, 3.3, 50u or 4k7)\"}", "",
                   ""},
        ProblemRow{"formula_target_with_a_unit", "mode=formula&f=R1%2FR2&target=5+V",
                   "{\"target\":\"'5 V' is not a number (for example 11, -0.5, 3.3, 50u or 4k7)\"}", "", ""},
        ProblemRow{"formula_bad_field_and_missing_constant", "mode=formula&f=k*R1&target=5&min=x",
                   "{\"min\":\"'x' is not a value (for example 4321, 4k7, 4.7e3, 0R47 or \\\"4.7 "
                   "k\xCE\xA9\\\")\"}",
                   "", "give k a value"},
        ProblemRow{"formula_every_assignment_divides_by_zero", "mode=formula&f=1%2F(R1-R1)&target=5", "{}",
                   "", "no assignment: every one divides by zero"},
        ProblemRow{"formula_too_many_assignments",
                   "mode=formula&f=R1*R2*R3%2F(R1%2BR2%2BR3)%2BR1*R2%2BR2*R3%2BR3*R1&target=5&series=E192",
                   "{}",
                   "every variable appears more than once, so all 2430000000 assignments would be tried "
                   "(at most 400000000); narrow the values with --min, --max or a shorter series",
                   ""},
        ProblemRow{"design_not_yet_chosen", "target=1k&series=design", "{}", "",
                   "choose a design's files (.kicad_sch or .csv) to search its values"}),
    RowName());

TEST(ReadAddress, keeps_good_parameters_and_notes_the_rest) {
    // Mixes three good parameters with one of each kind of trouble: a value out of range, an
    // unknown name, a name given twice and an unreadable value.
    const AddressReading reading =
        ReadAddress("?mode=network&target=4k7&series=E96&parts=7&colour=red&target=5k&min=x");
    // The first target stays although the later one, 5k, is readable too.
    EXPECT_EQ(reading.Inputs.Target, "4k7");
    EXPECT_EQ(reading.Inputs.Series, "E96");
    // The refused 7 leaves the default in place.
    EXPECT_EQ(reading.Inputs.Parts, "2");
    EXPECT_EQ(reading.Inputs.Min, "");
    // The notes follow the order of the address. The size is checked with ASSERT because the lines
    // below index the list.
    ASSERT_EQ(reading.Notes.size(), 4U);
    EXPECT_EQ(reading.Notes[0], "Ignored parts: '7' is not 1, 2, 3 or 4.");
    EXPECT_EQ(reading.Notes[1], "Ignored the unknown parameter 'colour'.");
    EXPECT_EQ(reading.Notes[2], "Ignored a second 'target'; the first is used.");
    // The first 20 characters end just after the word is; the rest is the general message about
    // values, which other tests compare in full.
    EXPECT_EQ(reading.Notes[3].substr(0, 20), "Ignored min: 'x' is ");
    // Compares the whole text, so it fixes the order of the fields and all the defaults. Fields
    // that the address does not name are written too, for example parts 2, legparts 1 and series
    // E24. A new input has to be added here.
    EXPECT_EQ(
        AddressJson(ReadAddress("target=4k7&mode=divider&given=vin&vin=12")),
        "{\"inputs\":{\"mode\":\"divider\",\"target\":\"4k7\",\"parts\":\"2\",\"topology\":\"any\","
        "\"given\":\"vin\",\"ratio\":\"\",\"vin\":\"12\",\"vout\":\"\",\"vref\":\"\",\"legparts\":\"1\","
        "\"totalmin\":\"\",\"totalmax\":\"\",\"current\":\"\",\"f\":\"\",\"let\":\"\",\"series\":\"E24\","
        "\"stock\":\"\","
        "\"exclude\":\"\",\"min\":\"\",\"max\":\"\",\"tolerance\":\"\"},\"notes\":[]}");
}

struct GivenRow {
    std::string name;
    std::string query;
    // Tells which inputs describe the divider: ratio, vin for Vin with Vout, or vref for Vref with
    // Vout.
    std::string given;
};

std::ostream& operator<<(std::ostream& out, const GivenRow& row) { return out << row.name; }

class ReadAddressGiven : public testing::TestWithParam<GivenRow> {};

TEST_P(ReadAddressGiven, follows_the_quantities_an_address_names) {
    // Only this choice is compared; a row with an unreadable value also produces a note, which is
    // not looked at here.
    EXPECT_EQ(ReadAddress(GetParam().query).Inputs.Given, GetParam().given);
}

// A ratio wins over a voltage beside it, whatever else is named. An unreadable vin still counts,
// because the name alone shows what was meant. A readable given decides against the voltages
// present, while an unreadable one gives the default ratio and does not bring back the guess from
// vin.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadAddressGiven,
    testing::Values(GivenRow{"vin_and_vout", "mode=divider&vin=12&vout=3.3&series=E96", "vin"},
                    GivenRow{"vout_before_vin", "?mode=divider&vout=5&current=1m&vin=24", "vin"},
                    GivenRow{"vref_and_vout", "mode=divider&vref=0.8&vout=3.3", "vref"},
                    GivenRow{"ratio", "mode=divider&ratio=0.25", "ratio"},
                    GivenRow{"ratio_beside_voltages", "mode=divider&vin=12&ratio=0.25", "ratio"},
                    GivenRow{"nothing_named", "mode=divider", "ratio"},
                    GivenRow{"unreadable_vin_still_names_it", "mode=divider&vin=x&vout=3.3", "vin"},
                    GivenRow{"given_says_it", "mode=divider&given=vref&vin=12&vout=3.3", "vref"},
                    GivenRow{"unreadable_given_keeps_the_default", "mode=divider&given=vx&vin=12&vout=3.3",
                             "ratio"}),
    RowName());

// Follows an address through ReadAddress and on to PageAnswer, where the table of command rows
// uses InputsFromQuery and has to name given itself.
TEST(ReadAddress, an_address_without_given_answers_as_the_command) {
    const AddressReading reading = ReadAddress("?mode=divider&vin=12&vout=3.3&series=E96");
    // Working out what is given from the names is not worth a note; notes are for what was
    // ignored.
    EXPECT_TRUE(reading.Notes.empty());
    const std::string answer = PageAnswer(reading.Inputs);
    EXPECT_EQ(Member(answer, "report", "heading"), CliJson({"divider", "--vin", "12", "--vout", "3.3",
                                                            "--series", "E96", "--top", "10", "--json"}));
}

// An address can be as long as its writer likes, so the number of notes must not grow with it.
TEST(ReadAddress, many_unknown_or_repeated_parameters_make_one_note_each_kind) {
    std::string query = "target=4k7";
    for (int i = 0; i < 5000; ++i) {
        // Each name is different, so the notes cannot be kept short merely by joining equal names.
        query += "&k" + std::to_string(i) + "=1";
    }
    // Adds three more targets, one more parts, and one more unknown name that is long and ends in
    // a two-byte character. That name brings the unknown ones to 5001.
    query += "&target=1k&target=2k&target=3k&parts=3&parts=4&" + std::string(100, 'x') + "%CE%A9=1";
    const AddressReading reading = ReadAddress(query);
    EXPECT_EQ(reading.Inputs.Target, "4k7");
    // Both values of parts are good, and the first one counts.
    EXPECT_EQ(reading.Inputs.Parts, "3");
    ASSERT_EQ(reading.Notes.size(), 3U);
    // Three names are shown as examples, then an ellipsis; the count includes them and has a comma
    // between the thousands.
    EXPECT_EQ(reading.Notes[0], "Ignored 5,001 unknown parameters: 'k0', 'k1', 'k2', \xE2\x80\xA6.");
    // Several repeats are counted in one note, while a single repeat, as for parts below, is
    // worded as a second one.
    EXPECT_EQ(reading.Notes[1], "Ignored 3 more 'target'; the first is used.");
    EXPECT_EQ(reading.Notes[2], "Ignored a second 'parts'; the first is used.");
    // A long name is cut whole characters at a time.
    EXPECT_EQ(ReadAddress(std::string(23, 'y') + "%CE%A9=1").Notes,
              std::vector<std::string>{"Ignored the unknown parameter '" + std::string(23, 'y') +
                                       "\xE2\x80\xA6'."});
}

// The page has short names of its own, such as legparts and totalmin. The names of the command's
// options lead to the same inputs, so a request can be carried over from the command line.
TEST(ReadAddress, takes_the_commands_option_names_too) {
    const AddressReading reading =
        ReadAddress("mode=divider&ratio=0.5&parts-per-leg=2&total-min=10k&total-max=inf&max-current=1+mA");
    EXPECT_EQ(reading.Inputs.LegParts, "2");
    EXPECT_EQ(reading.Inputs.TotalMin, "10k");
    // Kept as the word, not turned into a number, as inputs are stored as text.
    EXPECT_EQ(reading.Inputs.TotalMax, "inf");
    EXPECT_EQ(reading.Inputs.Current, "1 mA");
    // An option name counts as known, so it must not be noted as an unknown parameter.
    EXPECT_TRUE(reading.Notes.empty());
}

TEST(ReadAddress, keeps_a_formula_its_constants_and_any_target_it_takes) {
    const AddressReading formula =
        ReadAddress("?mode=formula&f=Vref*(1+%2B+R2%2FR1)+%2B+Iadj*R2&let=Vref:1.25,Iadj:50u&target=-0.5");
    EXPECT_EQ(formula.Inputs.Mode, "formula");
    // The escaped plus signs come back as plus signs and the bare ones as spaces, which is why a
    // formula needs %2B in an address.
    EXPECT_EQ(formula.Inputs.Formula, "Vref*(1 + R2/R1) + Iadj*R2");
    EXPECT_EQ(formula.Inputs.Let, "Vref:1.25,Iadj:50u");
    // A formula's result need not be a resistance, so a negative target is kept in this mode.
    EXPECT_EQ(formula.Inputs.Target, "-0.5");
    EXPECT_TRUE(formula.Notes.empty());
    // The same target is no resistance; a formula that does not parse and a constant that is
    // no number are left out.
    const AddressReading bad = ReadAddress("target=-0.5&mode=network&f=1+%2B+(R1&let=Vref:x");
    EXPECT_EQ(bad.Inputs.Target, "");
    EXPECT_EQ(bad.Inputs.Formula, "");
    EXPECT_EQ(bad.Inputs.Let, "");
    // The formula decodes to 1 + (R1, which has 7 characters, so the missing parenthesis is
    // reported at 8, one past the end. A bad constant drops the let field as a whole.
    EXPECT_EQ(bad.Notes,
              (std::vector<std::string>{"Ignored target: '-0.5' is not a positive finite resistance.",
                                        "Ignored f: missing ')' at 8.",
                                        "Ignored let: 'x' is not a number (for example 11, -0.5, 3.3, "
                                        "50u or 4k7)."}));
    // The choice is kept even though an address cannot bring the design's files along.
    EXPECT_EQ(ReadAddress("series=design").Inputs.Series, "design");
    // A field is read alone: a current is kept though the supply voltage comes later.
    const AddressReading current = ReadAddress("mode=divider&given=vin&current=1+mA&vin=12&vout=3.3");
    EXPECT_EQ(current.Inputs.Current, "1 mA");
    // The note is read only when the check fails, and then there is at least one, so the index is
    // in range.
    EXPECT_TRUE(current.Notes.empty()) << current.Notes[0];
}

TEST(PageAnswer, a_formula_answer_names_the_fields_it_needs) {
    // A name beginning with R is searched unless given a value; then it needs its field too.
    EXPECT_EQ(Member(PageAnswer(
                         InputsFromQuery("mode=formula&f=(Rb%E2%80%96RL)%2F(Rt%2B(Rb%E2%80%96RL))&let=RL:10k&"
                                         "target=0.3")),
                     "names", "problems"),
              "[\"Rb\",\"RL\",\"Rt\"],\"constants\":[\"RL\"]");
    // The names come in the order in which the formula first uses them, not by the alphabet. Iadj
    // has its colon but no value yet and is still listed, so that its field can be filled in.
    EXPECT_EQ(Member(PageAnswer(InputsFromQuery("mode=formula&f=Vref*(1%2BR2%2FR1)%2BIadj*R2&let=Iadj:")),
                     "names", "problems"),
              "[\"Vref\",\"R2\",\"R1\",\"Iadj\"],\"constants\":[\"Vref\",\"Iadj\"]");
    // No names can be taken from a formula that does not parse, so both members are null rather
    // than empty lists.
    EXPECT_EQ(Member(PageAnswer(InputsFromQuery("mode=formula&f=Vref*(R1")), "names", "problems"),
              "null,\"constants\":null");
    // Outside formula mode the key is left out altogether.
    EXPECT_EQ(PageAnswer(InputsFromQuery("target=1k")).find("\"names\""), std::string::npos);
}

TEST(PageAnswer, a_formula_row_holds_the_values_under_the_variables_and_every_digit_for_a_sheet) {
    const std::string answer = PageAnswer(InputsFromQuery("mode=formula&f=1+%2B+Rf%2FRg&target=11&min=1k"));
    // The columns for the variables stand between the rank and the value and take their titles
    // from the formula.
    EXPECT_EQ(Member(answer, "heading", "rows"),
              "[\"rank\",\"Rf\",\"Rg\",\"value\",\"error\",\"error %\",\"worst case\"]");
    // 1 + 10k/1k is 11, so the error is 0. With parts of 5 % the ratio runs from 10 × 0.95/1.05 to
    // 10 × 1.05/0.95, which gives 10.04762 and 12.05263 after adding 1.
    EXPECT_NE(answer.find("{\"cells\":[\"1\",\"10k\",\"1k\",\"11\",\"0\",\"0\",\"10.04762 .. 12.05263\"],"
                          "\"line\":\"Rf 10k, Rg 1k, value 11, error 0, error % 0, worst case 10.04762 .. "
                          "12.05263\"}"),
              std::string::npos)
        << answer;
    // The table for a sheet has more columns than the page, such as value_exact and error_exact,
    // and gives 10k as 10000 so that a sheet takes it as a number.
    EXPECT_NE(answer.find("\"tsv\":\"rank\\u0009Rf\\u0009Rg\\u0009value\\u0009value_exact\\u0009error\\u0009"
                          "error_exact\\u0009error_percent\\u0009worst_low\\u0009worst_high\\u000a"
                          "1\\u000910000\\u00091000\\u000911\\u000911\\u00090\\u00090\\u00090\\u0009"
                          "10.047619047619047\\u000912.052631578947368\\u000a"),
              std::string::npos)
        << answer;
}

TEST(ChosenFiles, come_from_the_workers_frame_by_name_and_size) {
    using namespace std::string_literals;
    // A frame is a run of name, zero byte, size in decimal, zero byte, and then that many bytes.
    // The s suffix keeps the zero bytes, at which a plain C string would end. The pieces are split
    // so that a digit after a zero escape is not read as part of an octal number.
    const auto files = ChosenFilesFromFrame("a.csv\0"s
                                            "5\0"s
                                            "R1,1\0"s
                                            "b.kicad_sch\0"s
                                            "2\0"s
                                            "()"s);
    ASSERT_EQ(files.size(), 2U);
    EXPECT_EQ(files[0].Name, "a.csv");
    // The size of 5 counts the zero byte at the end, so the content is cut by its size and may
    // hold zero bytes itself.
    EXPECT_EQ(files[0].Text, "R1,1\0"s);
    EXPECT_EQ(files[1].Name, "b.kicad_sch");
    EXPECT_EQ(files[1].Text, "()");
    // A frame that breaks off, or whose size is no number, ends the list.
    EXPECT_EQ(ChosenFilesFromFrame("a.csv\0"s
                                   "9\0"s
                                   "R1")
                  .size(),
              0U);
    // The first file is whole and is kept. The second has 1x as its size, which must be refused
    // and not read as 1.
    EXPECT_EQ(ChosenFilesFromFrame("a.csv\0"s
                                   "1\0"s
                                   "x"s
                                   "b.csv\0"s
                                   "1x\0"s
                                   "y")
                  .size(),
              1U);
    // A name without a zero byte after it makes no file.
    EXPECT_EQ(ChosenFilesFromFrame("a.csv").size(), 0U);
    // An empty size is no number and does not stand for a file of zero bytes.
    EXPECT_EQ(ChosenFilesFromFrame("a.csv\0"s
                                   "\0"s
                                   "x")
                  .size(),
              0U);
    // This is 2 to the power of 32, plus 1. A size that wrapped round at 32 bits would become 1
    // and match the single byte that follows.
    EXPECT_EQ(ChosenFilesFromFrame("a.csv\0"s
                                   "4294967297\0"s
                                   "x")
                  .size(),
              0U);
}

TEST(ChosenDesign, shows_its_name_its_values_and_where_each_is_used) {
    // The sub-sheet comes first, so the name in the result has to come from how the sheets refer
    // to each other and not from the order of picking.
    const std::string json =
        ChosenDesignJson(PickedFiles({"@F/sub/filter.kicad_sch", "@F/amplifier.kicad_sch"}));
    // Each line holds a value, a tab, the references after a number sign, a tab and the file, with
    // the values in rising order. The picked file was only called filter.kicad_sch; its folder
    // comes back from the path by which the top sheet names it. The count is that of the different
    // values, not of the resistors.
    EXPECT_EQ(json, "{\"name\":\"amplifier.kicad_sch\",\"count\":5,\"values\":\""
                    "220\\u0009# R22\\u0009sub/filter.kicad_sch\\u000a"
                    "2k2\\u0009# R21 R31\\u0009sub/filter.kicad_sch\\u000a"
                    "4k7\\u0009# R2\\u0009amplifier.kicad_sch\\u000a"
                    "10k\\u0009# R1 R8 R18\\u0009amplifier.kicad_sch\\u000a"
                    "100k\\u0009# R7\\u0009amplifier.kicad_sch\\u000a\",\"problem\":\"\"}");
    const std::string two = ChosenDesignJson(PickedFiles({"@F/bom_kicad.csv", "@F/bom_semicolon.csv"}));
    // Parts lists do not refer to each other, so each one is named, in the order picked.
    EXPECT_NE(two.find("\"name\":\"bom_kicad.csv, bom_semicolon.csv\""), std::string::npos) << two;
}

// Describes a set of files that cannot be used as a design, and the one message expected for it.
struct DesignProblemRow {
    std::string name;
    // An entry is either a marked path to a file on disk or a name and its content with a colon
    // between them, which keeps small broken files inside the table.
    std::vector<std::string> files;
    std::string problem;
};

std::ostream& operator<<(std::ostream& out, const DesignProblemRow& row) { return out << row.name; }

class DesignProblems : public testing::TestWithParam<DesignProblemRow> {};

// The design field's message, and the same at the field of a search over the design.
TEST_P(DesignProblems, are_marked_at_the_design_field) {
    const DesignProblemRow& row = GetParam();
    std::vector<ChosenFile> files;
    for (const std::string& file : row.files) {
        if (file.rfind("@", 0) == 0) {
            files.push_back(Picked(file));
        } else {
            // The first colon ends the name, so the content may hold colons but the name may not.
            const std::size_t colon = file.find(':');
            files.push_back({file.substr(0, colon), file.substr(colon + 1)});
        }
    }
    if (UsesDemos(row.files) && !std::filesystem::is_directory(Demos)) {
        GTEST_SKIP() << "KiCad's demo projects are not in " << Demos << " (apt-get install kicad-demos)";
    }
    const std::string json = ChosenDesignJson(files);
    // The problem is the last member, so everything from its key to the end is compared, together
    // with the closing brace.
    EXPECT_EQ(json.substr(json.find("\"problem\":")), "\"problem\":" + Quoted(row.problem) + "}");
    // The target is good, so only the design can be marked.
    PageInputs inputs = InputsFromQuery("target=1k&series=design");
    inputs.DesignFiles = files;
    const std::string answer = PageAnswer(inputs);
    // The message must be the same word for word in both answers, here under the key of the design
    // field.
    EXPECT_EQ(Member(answer, "problems", "problem"), "{\"design\":" + Quoted(row.problem) + "}");
    EXPECT_EQ(Member(answer, "report", "heading"), "null");
}

// A picked sheet that names another one needs that one picked too, and the message names it by the
// path written in the design. The two a.csv entries differ in content, so it is the equal names
// that are refused: a file is found by its name alone.
INSTANTIATE_TEST_SUITE_P(
    Rows, DesignProblems,
    testing::Values(
        DesignProblemRow{
            "sheet_not_chosen",
            {"@F/amplifier.kicad_sch"},
            "'sub/filter.kicad_sch' (a sheet named in 'amplifier.kicad_sch'): cannot read this sheet: it "
            "is not among the chosen files; choose it together with the design"},
        DesignProblemRow{
            "no_resistor_in_the_demo",
            {"@D/electric/electric.kicad_sch"},
            "'electric.kicad_sch': holds no resistor with a value (a reference R1, R2, ... and a Value "
            "such as 4k7)"},
        DesignProblemRow{"a_binary_file",
                         {"picture.kicad_sch:\x89PNG\x01\x02"},
                         "'picture.kicad_sch': a binary file, not text"},
        DesignProblemRow{"csv_without_a_value_column",
                         {"parts.csv:Reference,Footprint\nR1,0603\n"},
                         "'parts.csv': no row among the first 20 names a column of references (Reference, "
                         "Designator or Ref) and a Value column"},
        DesignProblemRow{"the_same_name_twice",
                         {"a.csv:Ref,Value\nR1,1k\n", "a.csv:Ref,Value\nR2,2k\n"},
                         "'a.csv' is chosen twice; choose one of them"}),
    RowName());

TEST(PageAnswer, a_four_resistor_row_carries_its_shape_for_the_drawing) {
    // Four equal parts can do it exactly: 1k beside three in series, which is 3k, gives 1k × 3k /
    // 4k = 750.
    const std::string answer = PageAnswer(InputsFromQuery("target=750&series=E3&min=100&max=100k&parts=4"));
    EXPECT_NE(
        answer.find(
            "\"parts\":[\"1k\",\"1k\",\"1k\",\"1k\"],\"shape\":[\"p\",\"1k\",[\"s\",\"1k\",\"1k\",\"1k\"]]"),
        std::string::npos)
        << answer;
}

TEST(PageAnswer, four_resistors_from_too_many_values_are_refused_as_the_command_refuses_them) {
    std::string stock;
    // Both ends are included, so this makes one value more than the limit. They are 1 ohm apart,
    // so none of them falls together with another.
    for (int value = 1000; value <= 1000 + static_cast<int>(MostValuesForFourParts); ++value)
        stock += std::to_string(value) + "%0A";
    const std::string answer = PageAnswer(InputsFromQuery("target=1k5&parts=4&series=stock&stock=" + stock));
    // The message names both the limit of 2200 and the 2201 values found, so it has to be changed
    // together with MostValuesForFourParts. It is about parts and stock together and therefore
    // stands in problem, not at a field.
    EXPECT_NE(
        answer.find("\"problem\":\"--parts 4 takes at most 2200 values; the set has 2201 (narrow it with "
                    "--min and --max)\""),
        std::string::npos)
        << answer.substr(0, 300);
    // Refused before any result is given, not cut down to the values that would fit. On failure
    // only the first 300 characters of the answer are printed.
    EXPECT_NE(answer.find("\"report\":null"), std::string::npos) << answer.substr(0, 300);
}

} // namespace
} // namespace ohmpair::web
