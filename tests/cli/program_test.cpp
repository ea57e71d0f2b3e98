// Runs the built ohmpair-cli and checks what a script sees: stdout, stderr and the exit
// status. Expected figures are those of the two calculator windows for the same inputs.
#include "row_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each test hands an argument list to RunCli, which spawns the program in its own process, gathers
// both output streams and returns them with the exit status in a Captured. The cases are mostly
// rows of constant arrays fed to parameterized suites, so one test body serves a whole table. Exit
// status 0 stands for a result, 1 for a search that found no combination, and 2 for a refused
// command line or output that could not be written. The tests on failing output also choose where
// stdout goes, and the batch test supplies a file as stdin.
extern char** environ;

namespace {

// The streams are kept byte for byte, so tests can compare them with exact text. If the program
// cannot be started, both stay empty and exitStatus stays -1, which no real exit status (0 to 255)
// can equal.
struct Captured {
    int exitStatus = -1; // -1 when the program did not exit normally (a crash)
    std::string out;
    std::string err;
};

// Where the program's stdout goes: a pipe the test reads, a full disk, or nowhere at all.
enum class Stdout { Pipe, Full, Closed };

// Starts OHMPAIR_CLI_PATH with the arguments and reads its output pipes until they close, so
// that neither can fill up and stall the program.
Captured RunCli(const std::vector<std::string>& arguments, Stdout stdoutTo = Stdout::Pipe,
                const char* stdinFrom = nullptr) {
    Captured captured;
    // In each pair, index 0 is the read end, kept by the test, and index 1 the write end, given to
    // the program.
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        // The ASSERT_ macros need a function that returns void, so this one records the failure
        // and hands back the untouched result.
        ADD_FAILURE() << "pipe failed";
        return captured;
    }
    // The actions recorded here run in the child, in the order they are added, before the program
    // starts. The order therefore matters: a descriptor has to be duplicated before it is closed.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // On /dev/full every write fails for lack of space; on a closed descriptor it fails because
    // there is nothing to write to. In both cases nothing is connected to the stdout pipe, so the
    // test reads its end at once and captured.out stays empty.
    if (stdoutTo == Stdout::Pipe)
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    else if (stdoutTo == Stdout::Full)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
    else
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    // Stderr goes to its pipe whatever happens to stdout, so that the message about a failed write
    // can still be checked.
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // Without a path the program inherits the test's own stdin.
    if (stdinFrom != nullptr)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, stdinFrom, O_RDONLY, 0);
    // These closes come last because the duplications above need the original descriptors open.
    // The program keeps its ends of the pipes as descriptors 1 and 2.
    for (const int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    // The argument vector takes pointers to writable characters, so the path lives in a string of
    // its own, which must outlast the spawn call.
    std::string program = OHMPAIR_CLI_PATH;
    std::vector<char*> argv{program.data()};
    // The caller's strings are const, so writable copies are made. The vector must not grow once
    // pointers into it are taken, and the loop goes by reference because a per-iteration copy
    // would leave dangling pointers.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    // The null pointer marks the end of the arguments; without it the spawn would read past the
    // vector.
    argv.push_back(nullptr);

    pid_t pid = 0;
    // The result is an error number, with 0 for success; errno is not the place to look. Passing
    // environ gives the program the same environment as the test.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The test must give up its own write ends. While it held one, the pipe would never report its
    // end and the loop below would wait forever. This comes before the check of the result, so
    // both outcomes share it.
    close(outPipe[1]);
    close(errPipe[1]);
    // No child exists here, so there is nothing to poll or wait for; only the read ends remain to
    // be closed.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        close(outPipe[0]);
        close(errPipe[0]);
        return captured;
    }

    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    // The order matches fds: index 0 is stdout and index 1 is stderr.
    std::string* sinks[2] = {&captured.out, &captured.err};
    // Counts the pipes that have not yet reached their end; the loop stops at zero.
    int open = 2;
    while (open > 0) {
        // Waits without a time limit until either pipe has data or has lost its last writer.
        if (poll(fds, 2, -1) < 0) {
            // A signal that interrupts the wait says nothing about the pipes, so the loop just
            // polls again.
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // The test is for any event, not just POLLIN: a pipe whose writer has gone may report
            // only a hang-up, and it takes a read returning 0 to see its end.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            // One read takes at most 4096 bytes, and the rest waits for the next round. A report
            // that repeats the 100004 characters of LongR1 needs at least 25 reads.
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // Reached at the end of the stream or on a real read error. An interrupted read
                // skips this and is tried again after the next poll.
                close(fds[i].fd);
                // poll ignores negative descriptors, so the finished pipe drops out while the
                // other is still read.
                fds[i].fd = -1;
                --open;
            }
        }
    }

    int status = 0;
    // Waiting comes after the pipes are drained; done earlier, a program blocked on a full pipe
    // would never exit. An interrupted wait is repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal has no exit status, so the initial -1 stays.
    if (WIFEXITED(status))
        captured.exitStatus = WEXITSTATUS(status);
    return captured;
}

// Counts line feeds, so an unfinished last line is left out: "a\nb" gives 1 and an empty text
// gives 0.
std::size_t LineCount(const std::string& text) {
    std::size_t lines = 0;
    for (const char c : text)
        lines += c == '\n' ? 1 : 0;
    return lines;
}

// The UTF-8 bytes of the Greek capital omega. As a literal of its own it joins its neighbours only
// after the escapes are read, so a letter or digit that follows cannot be taken for part of a hex
// escape.
#define OHM "\xCE\xA9"

// --- Results as the windows show them -------------------------------------------------

struct OutputRow {
    const char* name;
    std::vector<std::string> arguments;
    int exitStatus;
    std::string out;
    // GoogleTest finds this function through the row's type and prints the name instead of a dump
    // of the row's bytes.
    friend void PrintTo(const OutputRow& row, std::ostream* os) { *os << row.name; }
};

// Errors are percentages of the target. In the first row 1800 in parallel with 3900 gives
// 1231.579, which is -0.196 % from 1234. For the maximum, one resistor goes up by the tolerance
// and the other down: 1980 with 3510 gives 1265.90, 1620 with 4290 gives 1175.94. The second lies
// further from 1234, hence -4.705 %.
const OutputRow Outputs[] = {
    {"pair_at_ten_percent",
     {"pair", "1234", "--tolerance", "10%"},
     0,
     "Resulting R: 1231.579 " OHM "\n"
     "Resistor R1: 1800 " OHM "\n"
     "Resistor R2: 3900 " OHM "\n"
     "Min. Error: -0.1961955 %\n"
     "Max. Error: -4.705098 %\n"},
    {"pair_at_default_five_percent",
     {"pair", "1234"},
     0,
     "Resulting R: 1233.202 " OHM "\n"
     "Resistor R1: 1300 " OHM "\n"
     "Resistor R2: 24000 " OHM "\n"
     "Min. Error: -0.0647017 %\n"
     "Max. Error: -4.594582 %\n"},
    {"pair_at_one_percent_shows_exponent_form",
     {"pair", "--tolerance=1", "1234"},
     0,
     "Resulting R: 1233.999 " OHM "\n"
     "Resistor R1: 1240 " OHM "\n"
     "Resistor R2: 255000 " OHM "\n"
     "Min. Error: -5.060086E-05 %\n"
     "Max. Error: -0.9905601 %\n"},
    {"pair_keeps_walk_order_of_r1_and_r2",
     {"pair", "45.045", "--tolerance", "10"},
     0,
     "Resulting R: 45.05495 " OHM "\n"
     "Resistor R1: 100 " OHM "\n"
     "Resistor R2: 82 " OHM "\n"
     "Min. Error: 0.02208211 %\n"
     "Max. Error: -1.947888 %\n"},
    {"pair_above_the_largest_candidate",
     {"pair", "20M"},
     0,
     "Resulting R: 5000000 " OHM "\n"
     "Resistor R1: 10000000 " OHM "\n"
     "Resistor R2: 10000000 " OHM "\n"
     "Min. Error: -75 %\n"
     "Max. Error: -75.0625 %\n"},
    {"pair_exact_hit",
     {"pair", "4k7"},
     0,
     "Resulting R: 4700 " OHM "\n"
     "Resistor R1: 4700 " OHM "\n"
     "Resistor R2: None " OHM "\n"
     "Min. Error: 0 %\n"
     "Max. Error: 0 %\n"},
    {"partner_shows_r1_as_typed",
     {"partner", "1000", "--r1", "1200"},
     0,
     "Resulting R: 1005.405 " OHM "\n"
     "Resistor R1: 1200 " OHM "\n"
     "Resistor R2: 6200 " OHM "\n"
     "Min. Error: 0.5405405 %\n"
     "Max. Error: 3.795801 %\n"},
    {"partner_rkm_r1_at_one_percent",
     {"partner", "--r1=1k2", "1000", "--tolerance", "1%"},
     0,
     "Resulting R: 1001.105 " OHM "\n"
     "Resistor R1: 1k2 " OHM "\n"
     "Resistor R2: 6040 " OHM "\n"
     "Min. Error: 0.1104972 %\n"
     "Max. Error: 0.7741699 %\n"},
    {"partner_at_ten_percent",
     {"partner", "1000", "--tolerance", "10%", "--r1", "1200"},
     0,
     "Resulting R: 988.2353 " OHM "\n"
     "Resistor R1: 1200 " OHM "\n"
     "Resistor R2: 5600 " OHM "\n"
     "Min. Error: -1.176471 %\n"
     "Max. Error: -8.110498 %\n"},
    {"partner_r1_below_target_takes_largest_candidate",
     {"partner", "1000", "--r1", "820"},
     0,
     "Resulting R: 819.9327 " OHM "\n"
     "Resistor R1: 820 " OHM "\n"
     "Resistor R2: 10000000 " OHM "\n"
     "Min. Error: -18.00672 %\n"
     "Max. Error: -22.10578 %\n"},
    {"partner_exact_hit",
     {"partner", "470", "--r1", "470.0"},
     0,
     "Resulting R: 470 " OHM "\n"
     "Resistor R1: 470.0 " OHM "\n"
     "Resistor R2: None " OHM "\n"
     "Min. Error: 0 %\n"
     "Max. Error: 0 %\n"},
    {"pair_too_small_to_reach",
     {"pair", "0.2"},
     1,
     "No combination comes closer to the target than 0 " OHM ".\n"},
    {"pair_negative_target",
     {"pair", "-50"},
     1,
     "No combination comes closer to the target than 0 " OHM ".\n"},
    {"partner_negative_target",
     {"partner", "-100", "--r1", "50"},
     1,
     "No combination comes closer to the target than 0 " OHM ".\n"},
    {"partner_target_too_small",
     {"partner", "0.1", "--r1", "100"},
     1,
     "No combination comes closer to the target than 0 " OHM ".\n"},
};

class PlainOutput : public testing::TestWithParam<OutputRow> {};

// EXPECT checks let one run report every mismatch. Stderr must be empty even with exit status 1,
// since the sentence about no combination is an answer and goes to stdout.
TEST_P(PlainOutput, shows_the_window_rows) {
    const OutputRow& row = GetParam();
    const Captured run = RunCli(row.arguments);
    EXPECT_EQ(run.exitStatus, row.exitStatus);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, "");
}

// RowName supplies the test names, which GoogleTest requires to be unique within the suite and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Program, PlainOutput, testing::ValuesIn(Outputs), RowName{});

// --- JSON ---------------------------------------------------------------------------------

const OutputRow JsonOutputs[] = {
    {"pair_found",
     {"pair", "1234", "--tolerance", "10%", "--json"},
     0,
     R"({"mode":"pair","tolerance":"10%","target":1234,"r1_input":null,"kind":"PairFound",)"
     R"("texts":{"resulting_r":"1231.579","r1":"1800","r2":"3900","min_error":"-0.1961955","max_error":"-4.705098"},)"
     R"("figures":{"r1":1800,"r2":3900,"parallel_value":1231.578947368421,"shown_value":1231.579,)"
     R"("min_error":-0.19619551,"high_low":1265.9016,"low_high":1175.9391,"max_error":-4.705098}})"
     "\n"},
    // R2 is the double product 2.55 x 100000, one unit in the last place below 255000.
    {"pair_found_keeps_the_double_candidate",
     {"pair", "1234", "--json", "--tolerance", "1"},
     0,
     R"({"mode":"pair","tolerance":"1%","target":1234,"r1_input":null,"kind":"PairFound",)"
     R"("texts":{"resulting_r":"1233.999","r1":"1240","r2":"255000","min_error":"-5.060086E-05","max_error":"-0.9905601"},)"
     R"("figures":{"r1":1240,"r2":254999.99999999997,"parallel_value":1233.9993755853889,"shown_value":1233.9994,)"
     R"("min_error":-5.060086e-05,"high_low":1246.2175,"low_high":1221.7765,"max_error":-0.99056005}})"
     "\n"},
    {"partner_found",
     {"partner", "1000", "--r1", "1k2", "--json"},
     0,
     R"({"mode":"partner","tolerance":"5%","target":1000,"r1_input":1200,"kind":"PairFound",)"
     R"("texts":{"resulting_r":"1005.405","r1":null,"r2":"6200","min_error":"0.5405405","max_error":"3.795801"},)"
     R"("figures":{"r1":1200,"r2":6200,"parallel_value":1005.4054054054054,"shown_value":1005.4054,)"
     R"("min_error":0.5405405,"high_low":1037.958,"low_high":970.1176,"max_error":3.7958007}})"
     "\n"},
    {"pair_exact_hit",
     {"pair", "4700", "--json"},
     0,
     R"({"mode":"pair","tolerance":"5%","target":4700,"r1_input":null,"kind":"ExactHit",)"
     R"("texts":{"resulting_r":"4700","r1":"4700","r2":"None","min_error":"0","max_error":"0"},)"
     R"("figures":{"r1":4700,"r2":null,"parallel_value":null,"shown_value":null,)"
     R"("min_error":null,"high_low":null,"low_high":null,"max_error":null}})"
     "\n"},
    {"partner_exact_hit",
     {"partner", "470", "--r1", "470", "--json"},
     0,
     R"({"mode":"partner","tolerance":"5%","target":470,"r1_input":470,"kind":"ExactHit",)"
     R"("texts":{"resulting_r":"470","r1":null,"r2":"None","min_error":"0","max_error":"0"},)"
     R"("figures":{"r1":470,"r2":null,"parallel_value":null,"shown_value":null,)"
     R"("min_error":null,"high_low":null,"low_high":null,"max_error":null}})"
     "\n"},
    {"pair_no_pair",
     {"pair", "0.2", "--json"},
     1,
     R"({"mode":"pair","tolerance":"5%","target":0.2,"r1_input":null,"kind":"NoPair",)"
     R"("texts":{"resulting_r":null,"r1":null,"r2":null,"min_error":null,"max_error":null},)"
     R"("figures":{"r1":null,"r2":null,"parallel_value":null,"shown_value":null,)"
     R"("min_error":null,"high_low":null,"low_high":null,"max_error":null}})"
     "\n"},
    // The user's resistor stays R1 even when no partner is found (0.1 in parallel with 1
    // is already more than twice the target). R1 is the single-precision value the search
    // used, printed as the double it widens to.
    {"partner_no_pair_keeps_r1",
     {"partner", "0.01", "--r1", "0R1", "--json"},
     1,
     R"({"mode":"partner","tolerance":"5%","target":0.01,"r1_input":0.1,"kind":"NoPair",)"
     R"("texts":{"resulting_r":null,"r1":null,"r2":null,"min_error":null,"max_error":null},)"
     R"("figures":{"r1":0.10000000149011612,"r2":null,"parallel_value":null,"shown_value":null,)"
     R"("min_error":null,"high_low":null,"low_high":null,"max_error":null}})"
     "\n"},
};

// Shares the row type with PlainOutput but is a separate suite, so that the JSON rows run under
// their own test body.
class JsonOutput : public testing::TestWithParam<OutputRow> {};

TEST_P(JsonOutput, is_one_object_on_one_line) {
    const OutputRow& row = GetParam();
    const Captured run = RunCli(row.arguments);
    EXPECT_EQ(run.exitStatus, row.exitStatus);
    // The comparison is exact, so key order, nulls and number formatting are all fixed. For
    // instance, parallel_value carries double digits (1231.578947368421) while shown_value is the
    // shorter 1231.579.
    EXPECT_EQ(run.out, row.out);
    // Also guards the table itself: an expected text with two line feeds could match the output
    // and would still fail here.
    EXPECT_EQ(LineCount(run.out), 1u);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Program, JsonOutput, testing::ValuesIn(JsonOutputs), RowName{});

// --- Refused command lines ------------------------------------------------------------

struct RefusedRow {
    const char* name;
    std::vector<std::string> arguments;
    std::string named; // what the message must name
    friend void PrintTo(const RefusedRow& row, std::ostream* os) { *os << row.name; }
};

// Each text is only a piece of the message, so the other wording may change freely. Quotes in it
// mean that an argument is quoted as typed; TARGET and the bare --r1 stand for something left out.
// In the last row the line feed must appear as the four characters \x0A, or the message would
// break in two.
const RefusedRow Refused[] = {
    {"no_arguments", {}, "missing command"},
    {"unknown_command", {"pairs", "1234"}, "'pairs'"},
    {"option_before_command", {"--json", "pair", "1234"}, "'--json'"},
    {"extra_argument_after_help", {"--help", "pair"}, "'pair'"},
    {"missing_target", {"pair", "--json"}, "TARGET"},
    {"target_not_a_number", {"pair", "abc"}, "'abc'"},
    {"target_with_trailing_garbage", {"pair", "1k5x"}, "'1k5x'"},
    {"target_with_two_letters", {"partner", "4k7k", "--r1", "1k"}, "'4k7k'"},
    {"second_target", {"pair", "1234", "5678"}, "'5678'"},
    {"unknown_option", {"pair", "1234", "--tol", "5%"}, "'--tol'"},
    {"option_with_a_single_dash", {"pair", "1234", "-j"}, "'-j'"},
    {"tolerance_not_offered", {"pair", "1234", "--tolerance", "2%"}, "'2%'"},
    {"tolerance_without_value", {"pair", "1234", "--tolerance"}, "'--tolerance'"},
    {"tolerance_with_empty_value", {"pair", "1234", "--tolerance="}, "'--tolerance'"},
    {"tolerance_twice", {"pair", "1234", "--tolerance", "5", "--tolerance", "1"}, "'--tolerance'"},
    {"json_with_value", {"pair", "1234", "--json=yes"}, "'--json=yes'"},
    {"r1_with_pair", {"pair", "1234", "--r1", "1k"}, "'--r1'"},
    {"partner_without_r1", {"partner", "1000"}, "--r1"},
    {"r1_followed_by_option", {"partner", "1000", "--r1", "--json"}, "'--r1'"},
    {"r1_not_a_number", {"partner", "1000", "--r1", "4m7"}, "'4m7'"},
    {"r1_twice", {"partner", "1000", "--r1", "1k", "--r1=2k"}, "'--r1'"},
    {"version_after_command", {"pair", "1234", "--version"}, "'--version'"},
    {"line_feed_in_argument_stays_on_one_line", {"pair", "12\n34"}, "'12\\x0A34'"},
};

class RefusedCommandLine : public testing::TestWithParam<RefusedRow> {};

TEST_P(RefusedCommandLine, names_the_argument_on_one_line) {
    const RefusedRow& row = GetParam();
    const Captured run = RunCli(row.arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(LineCount(run.err), 1u) << run.err;
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(run.err.rfind("ohmpair-cli: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(row.named), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Program, RefusedCommandLine, testing::ValuesIn(Refused), RowName{});

// --- Values out of range --------------------------------------------------------------

struct RangeRow {
    const char* name;
    std::vector<std::string> arguments;
    friend void PrintTo(const RangeRow& row, std::ostream* os) { *os << row.name; }
};

// These texts are valid numbers, unlike the ones refused above, but are zero or do not fit single
// precision. 3.4028236e38 lies just far enough above the largest single, about 3.4028235e38, to
// round to infinity, and 1e-50 is below the smallest one and narrows to 0. A negative target
// within range is not refused: -50 ends with exit status 1.
const RangeRow OutOfRange[] = {
    {"zero_target", {"pair", "0"}},
    {"negative_zero_target", {"pair", "-0.0"}},
    {"rkm_zero_target", {"pair", "0k0", "--json"}},
    {"target_beyond_single", {"pair", "1e39"}},
    {"negative_target_beyond_single", {"pair", "-1e39"}},
    {"target_just_beyond_largest_single", {"pair", "3.4028236e38"}},
    {"target_beyond_double", {"pair", "1e400"}},
    {"target_narrowing_to_zero", {"pair", "1e-50"}},
    {"zero_target_in_partner", {"partner", "0", "--r1", "470"}},
    {"zero_r1", {"partner", "470", "--r1", "0"}},
    {"r1_narrowing_to_zero", {"partner", "470", "--r1=1e-50", "--json"}},
    {"r1_beyond_single", {"partner", "470", "--r1", "1e39"}},
};

class OutOfRangeValue : public testing::TestWithParam<RangeRow> {};

TEST_P(OutOfRangeValue, is_refused_like_the_range_error_window) {
    const RangeRow& row = GetParam();
    const Captured run = RunCli(row.arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    // The whole of stderr is this line, without the program's name in front and without naming the
    // argument, and --json does not change it.
    EXPECT_EQ(run.err, "Value(s) Supplied Out of Range\n");
}

INSTANTIATE_TEST_SUITE_P(Program, OutOfRangeValue, testing::ValuesIn(OutOfRange), RowName{});

// --- Hostile arguments and failing output ----------------------------------------------

// A huge argument, led by a right-to-left override and a C1 control, is named by a short
// prefix with both escaped: the error line stays short and cannot reorder the terminal.
TEST(Program, error_line_quotes_a_short_escaped_prefix_of_a_huge_argument) {
    // One digit, three bytes of override, two of control character and 131065 letters make 131071
    // bytes. With the closing null that is 131072, the most Linux accepts for a single argument
    // with 4 KiB pages, so one more letter would make the spawn fail.
    const std::string argument = "1\xE2\x80\xAE\xC2\x9B" + std::string(131065, 'x');
    const Captured run = RunCli({"pair", argument});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(LineCount(run.err), 1u);
    EXPECT_LT(run.err.size(), 256u) << run.err;
    // The prefix is 64 characters of the argument, counted before escaping: the digit, the two
    // escaped characters and 61 letters. An ellipsis marks the cut.
    EXPECT_NE(run.err.find("'1\\u202E\\u009B" + std::string(61, 'x') + "\xE2\x80\xA6'"), std::string::npos)
        << run.err;
    // The raw override must not appear anywhere in the line, not only in the quoted prefix.
    EXPECT_EQ(run.err.find("\xE2\x80\xAE"), std::string::npos);
}

struct WriteFailureRow {
    const char* name;
    std::vector<std::string> arguments;
    Stdout stdoutTo;
    friend void PrintTo(const WriteFailureRow& row, std::ostream* os) { *os << row.name; }
};

// The plain report repeats R1 as typed, so leading zeros make it far longer than any stdio buffer.
const std::string LongR1 = std::string(100000, '0') + "1200";

// Short output can sit in a buffer until the final flush, while long output overflows it and fails
// midway; both must be noticed. The rows copy LongR1, which has to stay defined above them because
// initialization follows the order in the file.
const WriteFailureRow WriteFailures[] = {
    {"short_output_to_a_full_disk", {"pair", "1234"}, Stdout::Full},
    {"long_output_to_a_full_disk", {"partner", "1000", "--r1", LongR1}, Stdout::Full},
    {"short_output_to_a_closed_stdout", {"pair", "1234"}, Stdout::Closed},
    {"long_output_to_a_closed_stdout", {"partner", "1000", "--r1", LongR1}, Stdout::Closed},
    {"help_to_a_full_disk", {"--help"}, Stdout::Full},
};

class OutputThatCannotBeWritten : public testing::TestWithParam<WriteFailureRow> {};

TEST_P(OutputThatCannotBeWritten, is_a_failure_with_exit_status_2) {
    const WriteFailureRow& row = GetParam();
    const Captured run = RunCli(row.arguments, row.stdoutTo);
    // The same arguments end with 0 when stdout works, so a good result must not hide the failed
    // write. Stdout is not checked because it leads to no pipe here.
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "ohmpair-cli: could not write the output\n");
}

INSTANTIATE_TEST_SUITE_P(Program, OutputThatCannotBeWritten, testing::ValuesIn(WriteFailures), RowName{});

// A batch writes its answers straight to the descriptor: one answer, flushed at the end, and
// thousands, flushed as each block fills, fail alike on a full disk.
TEST(Program, batch_output_that_cannot_be_written_is_a_failure_with_exit_status_2) {
    // One target leaves a single answer for the final flush; 3000 targets fill blocks along the
    // way.
    for (const int targets : {1, 3000}) {
        const std::string path = testing::TempDir() + "ohmpair_batch_targets.txt";
        FILE* file = std::fopen(path.c_str(), "w");
        // Stops the test before a null file would be written to.
        ASSERT_NE(file, nullptr);
        for (int i = 0; i < targets; ++i)
            std::fprintf(file, "%d\n", 100 + i);
        // Closing flushes the targets to disk, so it must come before the program opens the same
        // path as its stdin.
        std::fclose(file);
        const Captured run = RunCli({"best", "--batch", "--series", "E24"}, Stdout::Full, path.c_str());
        // The number of targets is added to the message to tell which round of the loop failed.
        EXPECT_EQ(run.exitStatus, 2) << targets;
        EXPECT_EQ(run.err, "ohmpair-cli: could not write the output\n") << targets;
        // RunCli returns after waiting for the program, so the file is no longer being read. The
        // next round creates it anew under the same name.
        std::remove(path.c_str());
    }
}

// The same long report, written where it can be, is whole.
TEST(Program, long_output_is_written_whole) {
    const Captured run = RunCli({"partner", "1000", "--r1", LongR1});
    EXPECT_EQ(run.exitStatus, 0);
    // Finding all 100004 characters in one piece shows that no block was lost or repeated inside
    // the number.
    EXPECT_NE(run.out.find(LongR1), std::string::npos);
    EXPECT_EQ(run.err, "");
}

// --- Help and version -----------------------------------------------------------------

TEST(Program, help_prints_the_usage_to_stdout) {
    // Help is accepted alone and after a command. The reverse order, --help followed by pair, is
    // among the refused rows.
    for (const auto& arguments :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"pair", "--help"}}) {
        const Captured run = RunCli(arguments);
        EXPECT_EQ(run.exitStatus, 0);
        // Only the beginning of the usage is fixed, so text after these lines can grow without
        // breaking the test.
        EXPECT_EQ(run.out.rfind("Usage:\n  ohmpair-cli pair TARGET [--tolerance 10%|5%|1%] [--json]\n"
                                "  ohmpair-cli partner TARGET --r1 R1 [--tolerance 10%|5%|1%] [--json]\n",
                                0),
                  0u)
            << run.out;
        EXPECT_EQ(run.err, "");
    }
}

// The option stands alone here; after a command it is refused, as a row above checks.
TEST(Program, version_prints_the_program_version) {
    const Captured run = RunCli({"--version"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "ohmpair-cli 1.00\n");
    EXPECT_EQ(run.err, "");
}

} // namespace
