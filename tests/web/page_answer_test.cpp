// The web page's C++ side: reading its address, marking bad fields, and answering with
// exactly what ohmpair-cli best prints for the same inputs.
#include "page_answer.h"

#include "best_command.h"
#include "network_search.h"
#include "run.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ohmpair::web {
namespace {

// The value of a key in the answer, from its colon up to the next top-level key.
std::string Member(const std::string& json, std::string_view key, std::string_view next) {
    std::string opening = "\"";
    opening += key;
    opening += "\":";
    std::string closing = ",\"";
    closing += next;
    closing += "\":";
    const std::size_t begin = json.find(opening);
    const std::size_t end = json.find(closing, begin);
    if (begin == std::string::npos || end == std::string::npos) {
        return "(missing)";
    }
    return json.substr(begin + opening.size(), end - begin - opening.size());
}

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    quoted += text;
    return quoted += '"';
}

std::string CliJson(std::vector<std::string_view> arguments) {
    const cli::RunResult run = cli::Run(arguments);
    EXPECT_EQ(run.ExitStatus, cli::ExitResult) << run.Err;
    std::string out = run.Out;
    if (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

TEST(DecodeQuery, reads_parameters_in_order_with_escapes) {
    const auto parameters = DecodeQuery("?target=4.7+k%CE%A9&series=E96&&flag&bad=%ZZ%4");
    ASSERT_EQ(parameters.size(), 4U);
    EXPECT_EQ(parameters[0], (std::pair<std::string, std::string>{"target", "4.7 k\xCE\xA9"}));
    EXPECT_EQ(parameters[1], (std::pair<std::string, std::string>{"series", "E96"}));
    EXPECT_EQ(parameters[2], (std::pair<std::string, std::string>{"flag", ""}));
    EXPECT_EQ(parameters[3], (std::pair<std::string, std::string>{"bad", "%ZZ%4"}));
    EXPECT_TRUE(DecodeQuery("").empty());
    EXPECT_TRUE(DecodeQuery("?").empty());
}

struct PageRow {
    std::string name;
    std::string query;
    std::vector<std::string_view> cli; // the same request on the command line, less --top and --json
};

std::ostream& operator<<(std::ostream& out, const PageRow& row) { return out << row.name; }

class PageAnswerMatchesCli : public testing::TestWithParam<PageRow> {};

TEST_P(PageAnswerMatchesCli, report_is_the_commands_json) {
    const PageRow& row = GetParam();
    std::vector<std::string_view> arguments = row.cli;
    arguments.insert(arguments.end(), {"--top", "10", "--json"});
    const std::string answer = PageAnswer(InputsFromQuery(row.query));
    EXPECT_EQ(Member(answer, "report", "heading"), CliJson(arguments));
    EXPECT_EQ(Member(answer, "problems", "problem"), "{}");
}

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
                {"divider", "--vref", "0.8", "--vout", "3.3", "--total-min", "10k", "--total-max", "inf"}}),
    RowName());

TEST(PageAnswer, rows_hold_the_tables_cells_and_a_line_to_copy) {
    const std::string answer = PageAnswer(InputsFromQuery("target=4321"));
    EXPECT_NE(answer.find("{\"cells\":[\"1\",\"20 + 4k3\",\"4320\",\"-0.02314\",\"4104 .. 4536\",\"4.98\"],"
                          "\"parts\":[\"20\",\"4k3\"],\"shape\":[\"s\",\"20\",\"4k3\"],"
                          "\"line\":\"20 + 4k3 = 4320 \xCE\xA9, error -0.02314 %, "
                          "worst case 4104 .. 4536 "
                          "\xCE\xA9, spread 4.98 %\"}"),
              std::string::npos)
        << answer;
    EXPECT_NE(
        answer.find("\"tsv\":\"rank\\u0009network\\u0009topology\\u0009resistors\\u0009value\\u0009value_"
                    "exact\\u0009error_percent"
                    "\\u0009worst_low\\u0009worst_high\\u0009spread_percent\\u000a1\\u000920 + "
                    "4k3\\u0009series\\u000920 4300\\u00094320\\u00094320"
                    "\\u0009-0.023142791020597082\\u00094104\\u00094536\\u00094.97690568446338\\u000a"),
        std::string::npos)
        << answer;
    EXPECT_NE(answer.find("\"csv\":\"rank,network,topology,"), std::string::npos);
}

TEST(PageAnswer, stock_text_takes_the_place_of_a_series) {
    const std::string answer =
        PageAnswer(InputsFromQuery("target=20k&series=stock&stock=10k+1%0A4k7%0A%23+spare%0A"));
    EXPECT_NE(answer.find("\"series\":\"stock\""), std::string::npos) << answer;
    // One 10k on hand: no 10k + 10k.
    EXPECT_EQ(answer.find("10k + 10k"), std::string::npos) << answer;
    EXPECT_NE(answer.find("\"network\":\"4k7 + 10k\""), std::string::npos) << answer;
}

struct ProblemRow {
    std::string name;
    std::string query;
    std::string problems; // the fields marked, as JSON
    std::string problem;  // what is wrong with the fields together
    std::string empty;    // why nothing is searched
};

std::ostream& operator<<(std::ostream& out, const ProblemRow& row) { return out << row.name; }

class PageAnswerProblems : public testing::TestWithParam<ProblemRow> {};

TEST_P(PageAnswerProblems, mark_the_field_and_leave_out_the_report) {
    const ProblemRow& row = GetParam();
    const std::string answer = PageAnswer(InputsFromQuery(row.query));
    EXPECT_EQ(Member(answer, "problems", "problem"), row.problems);
    EXPECT_EQ(Member(answer, "problem", "empty"), Quoted(row.problem));
    EXPECT_EQ(Member(answer, "empty", "report"), Quoted(row.empty));
    EXPECT_EQ(Member(answer, "report", "heading"), "null");
}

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
                   "{\"series\":\"'E5' is not one of E3, E6, E12, E24, E48, E96, E192 or stock\"}", "", ""},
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
                   "{\"legparts\":\"'3' is not 1 or 2\"}", "", ""}),
    RowName());

TEST(ReadAddress, keeps_good_parameters_and_notes_the_rest) {
    const AddressReading reading =
        ReadAddress("?mode=network&target=4k7&series=E96&parts=7&colour=red&target=5k&min=x");
    EXPECT_EQ(reading.Inputs.Target, "4k7");
    EXPECT_EQ(reading.Inputs.Series, "E96");
    EXPECT_EQ(reading.Inputs.Parts, "2");
    EXPECT_EQ(reading.Inputs.Min, "");
    ASSERT_EQ(reading.Notes.size(), 4U);
    EXPECT_EQ(reading.Notes[0], "Ignored parts: '7' is not 1, 2, 3 or 4.");
    EXPECT_EQ(reading.Notes[1], "Ignored the unknown parameter 'colour'.");
    EXPECT_EQ(reading.Notes[2], "Ignored a second 'target'; the first is used.");
    EXPECT_EQ(reading.Notes[3].substr(0, 20), "Ignored min: 'x' is ");
    EXPECT_EQ(
        AddressJson(ReadAddress("target=4k7&mode=divider&given=vin&vin=12")),
        "{\"inputs\":{\"mode\":\"divider\",\"target\":\"4k7\",\"parts\":\"2\",\"topology\":\"any\","
        "\"given\":\"vin\",\"ratio\":\"\",\"vin\":\"12\",\"vout\":\"\",\"vref\":\"\",\"legparts\":\"1\","
        "\"totalmin\":\"\",\"totalmax\":\"\",\"current\":\"\",\"series\":\"E24\",\"stock\":\"\","
        "\"exclude\":\"\",\"min\":\"\",\"max\":\"\",\"tolerance\":\"\"},\"notes\":[]}");
}

struct GivenRow {
    std::string name;
    std::string query;
    std::string given;
};

std::ostream& operator<<(std::ostream& out, const GivenRow& row) { return out << row.name; }

class ReadAddressGiven : public testing::TestWithParam<GivenRow> {};

TEST_P(ReadAddressGiven, follows_the_quantities_an_address_names) {
    EXPECT_EQ(ReadAddress(GetParam().query).Inputs.Given, GetParam().given);
}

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

TEST(ReadAddress, an_address_without_given_answers_as_the_command) {
    const AddressReading reading = ReadAddress("?mode=divider&vin=12&vout=3.3&series=E96");
    EXPECT_TRUE(reading.Notes.empty());
    const std::string answer = PageAnswer(reading.Inputs);
    EXPECT_EQ(Member(answer, "report", "heading"), CliJson({"divider", "--vin", "12", "--vout", "3.3",
                                                            "--series", "E96", "--top", "10", "--json"}));
}

TEST(ReadAddress, many_unknown_or_repeated_parameters_make_one_note_each_kind) {
    std::string query = "target=4k7";
    for (int i = 0; i < 5000; ++i) {
        query += "&k" + std::to_string(i) + "=1";
    }
    query += "&target=1k&target=2k&target=3k&parts=3&parts=4&" + std::string(100, 'x') + "%CE%A9=1";
    const AddressReading reading = ReadAddress(query);
    EXPECT_EQ(reading.Inputs.Target, "4k7");
    EXPECT_EQ(reading.Inputs.Parts, "3");
    ASSERT_EQ(reading.Notes.size(), 3U);
    EXPECT_EQ(reading.Notes[0], "Ignored 5,001 unknown parameters: 'k0', 'k1', 'k2', \xE2\x80\xA6.");
    EXPECT_EQ(reading.Notes[1], "Ignored 3 more 'target'; the first is used.");
    EXPECT_EQ(reading.Notes[2], "Ignored a second 'parts'; the first is used.");
    // A long name is cut whole characters at a time.
    EXPECT_EQ(ReadAddress(std::string(23, 'y') + "%CE%A9=1").Notes,
              std::vector<std::string>{"Ignored the unknown parameter '" + std::string(23, 'y') +
                                       "\xE2\x80\xA6'."});
}

TEST(ReadAddress, takes_the_commands_option_names_too) {
    const AddressReading reading =
        ReadAddress("mode=divider&ratio=0.5&parts-per-leg=2&total-min=10k&total-max=inf&max-current=1+mA");
    EXPECT_EQ(reading.Inputs.LegParts, "2");
    EXPECT_EQ(reading.Inputs.TotalMin, "10k");
    EXPECT_EQ(reading.Inputs.TotalMax, "inf");
    EXPECT_EQ(reading.Inputs.Current, "1 mA");
    EXPECT_TRUE(reading.Notes.empty());
}

TEST(PageAnswer, a_four_resistor_row_carries_its_shape_for_the_drawing) {
    const std::string answer = PageAnswer(InputsFromQuery("target=750&series=E3&min=100&max=100k&parts=4"));
    EXPECT_NE(
        answer.find(
            "\"parts\":[\"1k\",\"1k\",\"1k\",\"1k\"],\"shape\":[\"p\",\"1k\",[\"s\",\"1k\",\"1k\",\"1k\"]]"),
        std::string::npos)
        << answer;
}

TEST(PageAnswer, four_resistors_from_too_many_values_are_refused_as_the_command_refuses_them) {
    std::string stock;
    for (int value = 1000; value <= 1000 + static_cast<int>(MostValuesForFourParts); ++value)
        stock += std::to_string(value) + "%0A";
    const std::string answer = PageAnswer(InputsFromQuery("target=1k5&parts=4&series=stock&stock=" + stock));
    EXPECT_NE(
        answer.find("\"problem\":\"--parts 4 takes at most 2200 values; the set has 2201 (narrow it with "
                    "--min and --max)\""),
        std::string::npos)
        << answer.substr(0, 300);
    EXPECT_NE(answer.find("\"report\":null"), std::string::npos) << answer.substr(0, 300);
}

} // namespace
} // namespace ohmpair::web
