// ohmpair-cli best in-process: its command line, the stock file, the exit statuses, and
// --batch answering line by line through the output it is given.
#include "best_command.h"
#include "network_text.h"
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

// Two tables call ParseBestArguments directly, one for the request it builds and one for the error
// it words. The other tests go through RunWith, which runs the whole command on scripted input and
// recorded output. A single request is judged by the exit status, Out and Err of its RunResult,
// while batch answers are looked up in the recorded writes. Tests that need a stock first write it
// to disk through the StockFile fixture and pass its path with --stock.
constexpr MicroOhms Ohm = MicroOhmsPerOhm;

struct AcceptedRow {
    const char* name;
    std::vector<std::string_view> arguments;
    const char* target;
    Series series;
    int parts;
    TopologyFilter topologies;
    std::size_t top;
    bool json;
    friend void PrintTo(const AcceptedRow& row, std::ostream* os) { *os << row.name; }
};

// The first row pins the defaults: E24, two parts, any topology, five results. The others mix the
// "--parts=3" and "--parts 1" forms and put the target before, between or after options. 1000 is
// the largest --top that passes; the refused table has 1001.
const AcceptedRow Accepted[] = {
    {"defaults", {"4321"}, "4321", Series::E24, 2, TopologyFilter::Any, 5, false},
    {"every_option",
     {"--series", "E192", "4k7", "--parts=3", "--topology", "parallel", "--top", "1000", "--json"},
     "4k7",
     Series::E192,
     3,
     TopologyFilter::Parallel,
     1000,
     true},
    {"target_with_unit",
     {"4.7 k\xCE\xA9", "--parts", "1"},
     "4.7 k\xCE\xA9",
     Series::E24,
     1,
     TopologyFilter::Any,
     5,
     false},
    {"series_topology",
     {"90", "--topology=series", "--series=E12"},
     "90",
     Series::E12,
     2,
     TopologyFilter::Series,
     5,
     false},
};

class AcceptedBest : public testing::TestWithParam<AcceptedRow> {};

TEST_P(AcceptedBest, reads_the_request) {
    const AcceptedRow& row = GetParam();
    const ParsedBest parsed = ParseBestArguments(row.arguments);
    // The ASSERT ends the test on a refusal, since dereferencing the empty optional below would be
    // undefined behaviour.
    ASSERT_TRUE(parsed.Request.has_value()) << parsed.Error;
    const BestRequest& request = *parsed.Request;
    EXPECT_EQ(request.TargetText, row.target);
    EXPECT_EQ(request.SeriesChoice, row.series);
    EXPECT_EQ(request.Parts, row.parts);
    EXPECT_EQ(request.Topologies, row.topologies);
    EXPECT_EQ(request.Top, row.top);
    EXPECT_EQ(request.Json, row.json);
}

INSTANTIATE_TEST_SUITE_P(Best, AcceptedBest, testing::ValuesIn(Accepted), RowName{});

// Resistances are compared as whole micro-ohms, so no rounding can hide: 470 milliohms is 470'000
// and 2M2 is 2'200'000 times Ohm. A repeated --exclude adds to the list in the order given, unlike
// a repeated --parts, which is refused.
TEST(BestArguments, reads_ranges_exclusions_and_tolerance_exactly) {
    const std::vector<std::string_view> arguments = {
        "1k",        "--min",  "470 m\xCE\xA9",  "--max",       "2M2",
        "--exclude", "1k,4k7", "--exclude=0R47", "--tolerance", "0.5%"};
    const ParsedBest parsed = ParseBestArguments(arguments);
    ASSERT_TRUE(parsed.Request.has_value()) << parsed.Error;
    EXPECT_EQ(parsed.Request->Min, 470'000);
    EXPECT_EQ(parsed.Request->Max, 2'200'000 * Ohm);
    EXPECT_EQ(parsed.Request->Excluded, (std::vector<MicroOhms>{1000 * Ohm, 4700 * Ohm, 470'000}));
    ASSERT_TRUE(parsed.Request->Tolerance.has_value());
    // 0.5 % is the fraction 0.005, held as the digits 5 with the exponent -3.
    EXPECT_EQ(*parsed.Request->Tolerance, (ExactDecimal{false, "5", -3}));
}

// says is a fragment that the error must contain, not the whole message, so a row pins the part
// that tells its case from the others.
struct RefusedRow {
    const char* name;
    std::vector<std::string_view> arguments;
    const char* says;
    friend void PrintTo(const RefusedRow& row, std::ostream* os) { *os << row.name; }
};

// Several rows sit just past a limit or break a rule between options: 1001 for --top, five parts,
// a minimum above the maximum, a series together with a stock. 1e400 is too large for a double,
// yet it must be reported as out of range, not as something that is no value.
const RefusedRow Refused[] = {
    {"no_target", {"--parts", "3"}, "missing TARGET for best"},
    {"zero_target", {"0"}, "TARGET '0' is not a positive finite resistance"},
    {"negative_target", {"-4k7"}, "TARGET '-4k7' is not a positive finite resistance"},
    {"infinite_target", {"1e400"}, "TARGET '1e400' is not between 1 \xC2\xB5"},
    {"word_target", {"abc"}, "TARGET 'abc' is not a value"},
    {"voltage_target", {"3.3 V"}, "TARGET '3.3 V' is not a resistance"},
    {"two_targets", {"1k", "2k"}, "unexpected argument '2k'"},
    {"unknown_series", {"1k", "--series", "E5"}, "series 'E5' is not one of"},
    {"series_and_stock", {"1k", "--series", "E12", "--stock", "x.txt"}, "exclude each other"},
    {"five_parts", {"1k", "--parts", "5"}, "--parts '5' is not 1, 2, 3 or 4"},
    {"unknown_topology", {"1k", "--topology", "mixed"}, "--topology 'mixed'"},
    {"top_zero", {"1k", "--top", "0"}, "--top '0'"},
    {"top_beyond_limit", {"1k", "--top", "1001"}, "--top '1001'"},
    {"min_too_small", {"1k", "--min", "1m\xCE\xA9"}, "--min '1m\xCE\xA9' is outside 10 m"},
    {"max_too_large", {"1k", "--max", "2G"}, "--max '2G' is outside"},
    {"min_above_max", {"1k", "--min", "10k", "--max", "1k"}, "--min is above --max"},
    {"exclude_not_a_value", {"1k", "--exclude", "1k,x"}, "--exclude 'x' is not a value"},
    {"tolerance_with_unit", {"1k", "--tolerance", "5 V"}, "tolerance '5 V'"},
    {"tolerance_hundred", {"1k", "--tolerance", "100%"}, "tolerance '100%'"},
    {"option_twice", {"1k", "--parts", "2", "--parts", "3"}, "option '--parts' is given more than once"},
    {"option_without_value", {"1k", "--series"}, "option '--series' needs a value"},
    {"flag_with_value", {"1k", "--json=1"}, "takes no value"},
    {"unknown_option", {"1k", "--fast"}, "unknown option '--fast'"},
    {"target_with_batch", {"1k", "--batch"}, "with --batch"},
    {"control_character_quoted", {"1\n2"}, "'1\\x0A2'"},
};

class RefusedBest : public testing::TestWithParam<RefusedRow> {};

TEST_P(RefusedBest, says_what_is_wrong_on_one_line) {
    const RefusedRow& row = GetParam();
    const ParsedBest parsed = ParseBestArguments(row.arguments);
    EXPECT_FALSE(parsed.Request.has_value());
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(parsed.Error.rfind("ohmpair-cli: ", 0), 0U) << parsed.Error;
    EXPECT_NE(parsed.Error.find(row.says), std::string::npos) << parsed.Error;
    // This matters most for the row whose argument holds a raw newline: it must come back as the
    // four characters \x0A, or the message would break in two.
    EXPECT_EQ(parsed.Error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Best, RefusedBest, testing::ValuesIn(Refused), RowName{});

// The vector is taken by value so that "best" can go in front without touching the caller's list.
// Its elements are views, so a path passed in must be a string that outlives the call.
RunResult RunWith(std::vector<std::string_view> arguments, ScriptedLines& input, RecordedWrites& output) {
    arguments.insert(arguments.begin(), "best");
    return Run(arguments, input, output);
}

TEST(BestBatch, answers_each_line_before_reading_the_next) {
    ScriptedLines input({"4321", "", "# a comment", "  988k\r", "abc", "90"});
    RecordedWrites output(&input);
    const RunResult result = RunWith({"--batch", "--series", "E96"}, input, output);
    EXPECT_EQ(result.ExitStatus, ExitRefused); // a bad line
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "");
    ASSERT_EQ(output.writes.size(), 4U);
    EXPECT_EQ(output.linesReadAtWrite, (std::vector<std::size_t>{1, 4, 5, 6}));
    EXPECT_EQ(output.writes[0].rfind("{\"target\":\"4321\",", 0), 0U);
    // The leading spaces and the carriage return are gone from the target, so indented lines and
    // CRLF input work.
    EXPECT_EQ(output.writes[1].rfind("{\"target\":\"988k\",\"target_exact\":\"988000\",", 0), 0U);
    EXPECT_EQ(output.writes[2],
              "{\"line\":5,\"input\":\"abc\",\"error\":\"line 5: TARGET 'abc' is not a value (for "
              "example 4321, 4k7, 4.7e3, 0R47 or \\\"4.7 k\xCE\xA9\\\")\"}\n");
    EXPECT_EQ(output.writes[3].rfind("{\"target\":\"90\",", 0), 0U);
    // The first newline must be the last character, so each write carries one complete line and a
    // reader can split the output by lines.
    for (const std::string& line : output.writes)
        EXPECT_EQ(line.find('\n'), line.size() - 1);
}

TEST(BestBatch, all_good_lines_exit_zero) {
    ScriptedLines input({"1k", "2k2"});
    RecordedWrites output(&input);
    EXPECT_EQ(RunWith({"--batch"}, input, output).ExitStatus, ExitResult);
    EXPECT_EQ(output.writes.size(), 2U);
}

// The one recorded write is the attempt that failed; 2k2 and 3k3 are never answered.
TEST(BestBatch, stops_when_the_output_fails) {
    ScriptedLines input({"1k", "2k2", "3k3"});
    RecordedWrites output(&input, true);
    const RunResult result = RunWith({"--batch"}, input, output);
    EXPECT_EQ(result.ExitStatus, ExitRefused);
    EXPECT_EQ(result.Err, "ohmpair-cli: could not write the output\n");
    EXPECT_EQ(output.writes.size(), 1U);
}

// E3 has 1k and then 2k2, so nothing lies between 1k1 and 2k. A valid request without a result has
// its own status, ExitNoPair, apart from ExitRefused.
TEST(BestRun, an_empty_range_finds_nothing_with_status_one) {
    ScriptedLines input({});
    RecordedWrites output;
    const RunResult result = RunWith({"100", "--series", "E3", "--min", "1k1", "--max", "2k"}, input, output);
    EXPECT_EQ(result.ExitStatus, ExitNoPair);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "ohmpair-cli: no network: E3 has no values left in the range\n");
}

// A stock file in the test's temporary directory.
class StockFile : public testing::Test {
protected:
    std::string Write(const std::string& text) {
        path_ = testing::TempDir() + "best_stock_" + std::to_string(++count_) + ".txt";
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the file is complete before its path is returned. Binary mode keeps the line ends and
        // the byte count as given.
        std::ofstream(path_, std::ios::binary) << text;
        return path_;
    }
    // Googletest calls this even after a failed ASSERT, so the file goes away then too. An empty
    // path_ means that nothing was written.
    void TearDown() override {
        if (!path_.empty())
            std::remove(path_.c_str());
    }

private:
    std::string path_;
    int count_ = 0;
};

// Two 10k in parallel would hit 5k exactly, but the stock has one piece of 10k, so that network
// must be absent. 22k has no count and may be used twice: 10k with 22k gives 6875 ohms, and 22k
// with 22k gives 11k.
TEST_F(StockFile, one_piece_on_hand_makes_no_pair_of_it) {
    const std::string path = Write("# drawer\n10k 1\n22k\n");
    ScriptedLines input({});
    RecordedWrites output;
    const RunResult result =
        RunWith({"5k", "--stock", path, "--topology", "parallel", "--json", "--top", "3"}, input, output);
    EXPECT_EQ(result.ExitStatus, ExitResult) << result.Err;
    EXPECT_EQ(result.Out.find("10k \xE2\x80\x96 10k"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("\"network\":\"10k \xE2\x80\x96 22k\""), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("\"network\":\"22k \xE2\x80\x96 22k\""), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("\"series\":\"stock\""), std::string::npos);
    // No --tolerance is given, so this is the default for a stock, 1 % against the 5 % of E24.
    EXPECT_NE(result.Out.find("\"tolerance\":0.01"), std::string::npos);
}

TEST_F(StockFile, four_parts_refuse_a_stock_too_large_for_the_pair_tables) {
    std::string text;
    // The values run from 1000 to 3200, which makes 2201, one more than four parts allow.
    for (int ohms = 1000; ohms < 1000 + 2201; ++ohms)
        text += std::to_string(ohms) + "\n";
    const std::string path = Write(text);
    ScriptedLines input({});
    RecordedWrites output;
    RunResult result = RunWith({"5k", "--stock", path, "--parts", "4"}, input, output);
    EXPECT_EQ(result.ExitStatus, ExitRefused);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err,
              "ohmpair-cli: --parts 4 takes at most 2200 values; the set has 2201 (narrow it with "
              "--min and --max)\n");
    // The limit applies to what the range leaves: up to 3k the same file has 2001 values, and the
    // run succeeds.
    result = RunWith({"5k", "--stock", path, "--parts", "4", "--max", "3k"}, input, output);
    EXPECT_EQ(result.ExitStatus, ExitResult) << result.Err;
    EXPECT_EQ(result.Out.rfind("Target 5k \xCE\xA9, stock, up to 4 resistors,", 0), 0U) << result.Out;
}

TEST_F(StockFile, a_bad_line_names_the_file_and_line) {
    const std::string path = Write("10k\n\n4k7 two\n");
    ScriptedLines input({});
    RecordedWrites output;
    const RunResult result = RunWith({"5k", "--stock", path}, input, output);
    EXPECT_EQ(result.ExitStatus, ExitRefused);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err,
              "ohmpair-cli: stock file '" + path +
                  "' line 3: not a value and an optional count (for example 4k7, 4.7e3, 0R47 or 4k7 2)\n");
}

// A stock of comments alone is valid, so the answer is that no network was found, not that the
// file is bad.
TEST_F(StockFile, an_empty_stock_finds_nothing) {
    const std::string path = Write("# nothing on hand\n");
    ScriptedLines input({});
    RecordedWrites output;
    const RunResult result = RunWith({"5k", "--stock", path}, input, output);
    EXPECT_EQ(result.ExitStatus, ExitNoPair);
    EXPECT_EQ(result.Err, "ohmpair-cli: no network: the stock has no values left in the range\n");
}

TEST_F(StockFile, an_unreadable_or_endless_stock_file_is_refused) {
    // One byte over the limit, and nothing but blank lines, so only the size can be the reason for
    // the refusal.
    const std::string tooBig = Write(std::string(LargestStockText + 1, '\n'));
    // The first two reasons match the Linux texts for ENOENT and EISDIR, and the paths assume a
    // Unix-like system.
    const struct {
        std::string path;
        std::string reason;
    } rows[] = {
        {"/nonexistent/stock.txt", "No such file or directory"},
        {"/", "Is a directory"},
        {"/dev/zero", "larger than 4096 KiB"}, // never ends: read up to the limit, no further
        {tooBig, "larger than 4096 KiB"},
    };
    for (const auto& row : rows) {
        ScriptedLines input({});
        RecordedWrites output;
        const RunResult result = RunWith({"5k", "--stock", row.path}, input, output);
        EXPECT_EQ(result.ExitStatus, ExitRefused) << row.path;
        EXPECT_EQ(result.Err, "ohmpair-cli: cannot read stock file '" + row.path + "': " + row.reason + "\n");
        EXPECT_EQ(result.Out, "") << row.path;
    }
}

// 4320 and 4322 are both 1 ohm off, 0.02314 % of 4321, and the lower value is listed first. The
// worst case moves all parts by 5 % the same way: 4320 times 0.95 is 4104, and times 1.05 is 4536.
TEST(BestRun, the_table_lists_rank_network_and_figures) {
    ScriptedLines input({});
    RecordedWrites output;
    const RunResult result = RunWith({"4321", "--top", "2"}, input, output);
    EXPECT_EQ(result.ExitStatus, ExitResult);
    EXPECT_EQ(result.Out, "Target 4321 \xCE\xA9, E24, up to 2 resistors, any topology, tolerance 5 %\n"
                          "rank  network   value \xCE\xA9   error %  worst case \xCE\xA9      spread %\n"
                          "   1  20 + 4k3     4320  -0.02314  4104 .. 4536          4.98\n"
                          "   2  22 + 4k3     4322  +0.02314  4105.9 .. 4538.1      4.97\n");
}

// No tolerance is given, and the expected limits show 1 % for E96: 4321 times 0.99 is 4277.79, and
// times 1.01 is 4364.21. The third network's exact value is the fraction 216051/50, which is
// 4321.02.
TEST(BestRun, json_ties_share_their_figures_and_the_next_has_its_own) {
    // 1 + 4k32 and 301 + 4k02 are both 4321 exactly; 1R02 + 4k32 is 4321.02, 0.02 over.
    ScriptedLines input({});
    RecordedWrites output;
    const RunResult result =
        RunWith({"4321", "--series", "E96", "--parts", "2", "--top", "3", "--json"}, input, output);
    EXPECT_EQ(result.ExitStatus, ExitResult);
    const std::string tie = "\"value\":4321,\"value_exact\":\"4321\",\"error_percent\":0,"
                            "\"worst_case\":[4277.79,4364.21]";
    const std::string third = "\"value\":4321.02,\"value_exact\":\"216051/50\",\"error_percent\":"
                              "0.0004628558204119417,\"worst_case\":[4277.8098,4364.2302]";
    std::size_t at = 0;
    for (const std::string* figures : {&tie, &tie, &third}) {
        at = result.Out.find(*figures, at);
        ASSERT_NE(at, std::string::npos) << result.Out;
        // Moving past the match makes the next search find a later network. Without it the second
        // tie would match the first one again, and the order would go unchecked.
        at += figures->size();
    }
}

// Help needs no target, goes to Out and counts as a success.
TEST(BestRun, help_lists_the_options) {
    ScriptedLines input({});
    RecordedWrites output;
    const RunResult result = RunWith({"--help"}, input, output);
    EXPECT_EQ(result.ExitStatus, ExitResult);
    EXPECT_EQ(result.Out, BestUsageText());
    EXPECT_NE(result.Out.find("--batch"), std::string::npos);
}

} // namespace
} // namespace ohmpair::cli
