// The built ohmpair-cli best as a script or pipe sees it: the JSON schema of one answer,
// and --batch (best and divider) answering each line while its input is still open, whether
// the caller sends one line and waits or hundreds at once.
#include "row_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// POSIX leaves declaring environ to the program; the constructor passes it to posix_spawn so that
// the child gets the test's own environment.
extern char** environ;

namespace {

// ohmpair-cli with its three standard streams on pipes.
class CliProcess {
public:
    // Failures are recorded with ADD_FAILURE, as ASSERT_* cannot return from a constructor. If a
    // pipe call fails, the members stay -1 and the destructor has nothing to close or wait for.
    explicit CliProcess(const std::vector<std::string>& arguments) {
        int in[2];
        int out[2];
        int err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child runs these actions in the order they are added, so the pipe ends become
        // streams 0, 1 and 2 before the originals are closed. Closing first would leave dup2
        // nothing to copy.
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        // The child must drop in[1] as well: holding a write end of its own input pipe, it would
        // never see that input end.
        for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        std::string program = OHMPAIR_CLI_PATH;
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv{program.data()};
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // If this process kept out[1] or err[1], the reads in Finish would never end, since a pipe
        // reports its end once no writer is left.
        close(in[0]);
        close(out[1]);
        close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
        // posix_spawn returns the error number instead of setting errno, and leaves pid_
        // unspecified on failure; -1 keeps the destructor from waiting for it.
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program;
            pid_ = -1;
        }
    }

    // Covers a test that leaves early on a failed ASSERT: closing the pipes first lets a child
    // that waits for input or for room to write go on, so that Wait can reap it. After Finish,
    // pid_ is -1 and nothing is waited for twice.
    ~CliProcess() {
        CloseInput();
        for (const int fd : {out_, err_})
            if (fd >= 0)
                close(fd);
        if (pid_ > 0)
            Wait();
    }

    // A failed ASSERT here returns from Send alone, and the test goes on. The largest text sent is
    // 300 times 12 bytes, 3600 in all.
    void Send(const std::string& text) {
        ASSERT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // May be called again, as Finish and the destructor both do: the -1 prevents a second close,
    // which could hit a descriptor number reused meanwhile.
    void CloseInput() {
        if (in_ >= 0)
            close(in_);
        in_ = -1;
    }

    // One line from stdout, waiting at most timeoutMs for each piece of it; what has come on
    // timeout or at the end.
    std::string ReadLine(int timeoutMs) {
        while (true) {
            // Lines already read are handed out before the pipe is touched, because one read can
            // bring several. The newline stays on the line, so a caller can tell a whole line from
            // the rest returned on timeout.
            if (const std::size_t feed = pending_.find('\n'); feed != std::string::npos) {
                std::string line = pending_.substr(0, feed + 1);
                pending_.erase(0, feed + 1);
                return line;
            }
            pollfd fd{out_, POLLIN, 0};
            char buffer[65536];
            // A timeout and a failed poll count as 0 bytes, just as the end of the output does, so
            // all three leave through the return below.
            const ssize_t n = poll(&fd, 1, timeoutMs) > 0 ? read(out_, buffer, sizeof buffer) : 0;
            if (n <= 0)
                return std::exchange(pending_, std::string());
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // Everything left on stdout and stderr, then the exit status.
    int Finish(std::string& out, std::string& err) {
        // The input has to end first: a batch run goes on waiting for lines while it is open, and
        // the loops below read until the child closes its output.
        CloseInput();
        out = std::exchange(pending_, std::string());
        for (auto [fd, sink] : {std::pair{out_, &out}, std::pair{err_, &err}}) {
            char buffer[4096];
            ssize_t n = 0;
            while ((n = read(fd, buffer, sizeof buffer)) > 0)
                sink->append(buffer, static_cast<std::size_t>(n));
        }
        return Wait();
    }

private:
    int Wait() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        // A child killed by a signal gives -1, which no expected exit status equals.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string pending_; // read from stdout, not yet handed out
};

// The parts of the expected pattern that change with --parts. Both strings go into a regular
// expression unescaped: the names as alternatives, moreResistors as the repeat count of the
// resistors after the first, so {0,2} allows one to three.
struct SchemaRow {
    const char* parts;
    const char* topologies; // the names a result may carry
    const char* moreResistors;
};

// The list for four parts contains all names of the list for three, since a result may use fewer
// resistors than allowed.
const SchemaRow SchemaRows[] = {
    {"3", "single|series|parallel|series3|parallel3|series-parallel|parallel-series", "{0,2}"},
    {"4",
     "single|series|parallel|series3|parallel3|series-parallel|parallel-series|series4|parallel4|series2-"
     "parallel|"
     "parallel2-series|parallel-pairs|series-pairs|series-parallel3|parallel-series3|series-parallel-series|"
     "parallel-series-parallel",
     "{0,3}"},
};

TEST(BestProgram, json_follows_the_schema) {
    for (const SchemaRow& row : SchemaRows) {
        CliProcess cli({"best", "1234.567", "--parts", row.parts, "--top", "20", "--json"});
        std::string out;
        std::string err;
        EXPECT_EQ(cli.Finish(out, err), 0);
        EXPECT_EQ(err, "");
        // The number grammar of JSON: 1e+06 and -0.027 match, while 01, +1 and .5 do not.
        const std::string number = R"re(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?)re";
        const std::string fraction = R"re("[1-9][0-9]*(/[1-9][0-9]*)?")re";
        const std::string topology = std::string("\"(") + row.topologies + ")\"";
        const std::string result = R"re(\{"rank":[1-9][0-9]*,"topology":)re" + topology +
                                   R"re(,"resistors":\[)re" + number + "(," + number + ")" +
                                   row.moreResistors + R"re(\],"network":"[^"\\]+","value":)re" + number +
                                   R"re(,"value_exact":)re" + fraction + R"re(,"error_percent":)re" + number +
                                   R"re(,"worst_case":\[)re" + number + "," + number +
                                   R"re(\],"spread_percent":)re" + number + R"re(\})re";
        // regex_match has to cover the whole output, so a changed key order, a blank between
        // tokens or text after the final newline fails. The pattern accepts one or more results
        // with any ranks, hence the separate look at ranks 20 and 21.
        const std::regex schema(
            R"re(\{"target":"1234\.567","target_exact":"1234567/1000","series":"E24","parts":)re" +
            std::string(row.parts) + R"re(,"topology":"any","tolerance":0\.05,"results":\[)re" + result +
            "(," + result + R"re()*\]\}\n)re");
        EXPECT_TRUE(std::regex_match(out, schema)) << out;
        // Twenty results, ranked 1 to 20.
        EXPECT_NE(out.find("{\"rank\":20,"), std::string::npos);
        EXPECT_EQ(out.find("{\"rank\":21,"), std::string::npos);
    }
}

// The E3 kit of 100 Ω to 100 kΩ hits 750 Ω only with four resistors.
TEST(BestProgram, json_of_a_four_resistor_network) {
    // 1k parallel to 3k is 1000 * 3000 / 4000 = 750. All resistors 40 % off the same way give 450
    // and 1050. The spread equals 40 % times the root of the summed squared shares: sqrt(0.75² + 3
    // * 0.08333²) = 0.76376, so 30.55.
    CliProcess cli({"best", "750", "--series", "E3", "--min", "100", "--max", "100k", "--parts", "4",
                    "--json", "--top", "1"});
    std::string out;
    std::string err;
    EXPECT_EQ(cli.Finish(out, err), 0);
    EXPECT_EQ(
        out,
        "{\"target\":\"750\",\"target_exact\":\"750\",\"series\":\"E3\",\"parts\":4,\"topology\":"
        "\"any\",\"tolerance\":0.4,\"results\":[{\"rank\":1,\"topology\":\"parallel-series3\","
        "\"resistors\":[1000,1000,1000,1000],\"network\":\"1k \xE2\x80\x96 (1k + 1k + 1k)\",\"value\":750,"
        "\"value_exact\":\"750\",\"error_percent\":0,\"worst_case\":[450,1050],\"spread_percent\":"
        "30.550504633038933}]}\n");
}

TEST(BestProgram, json_of_the_published_example) {
    // Without options the search uses E24 and two resistors. 4320 misses 4321 by 1, which is
    // -0.02314 %, and 5 % either way of 4320 gives 4104 and 4536.
    CliProcess cli({"best", "4321", "--json", "--top", "1"});
    std::string out;
    std::string err;
    EXPECT_EQ(cli.Finish(out, err), 0);
    EXPECT_EQ(out,
              "{\"target\":\"4321\",\"target_exact\":\"4321\",\"series\":\"E24\",\"parts\":2,\"topology\":"
              "\"any\",\"tolerance\":0.05,\"results\":[{\"rank\":1,\"topology\":\"series\",\"resistors\":[20,"
              "4300],\"network\":\"20 + 4k3\",\"value\":4320,\"value_exact\":\"4320\",\"error_percent\":-0."
              "023142791020597082,\"worst_case\":[4104,4536],\"spread_percent\":4.97690568446338}]}\n");
}

TEST(BestProgram, batch_answers_each_line_while_the_pipe_is_open) {
    CliProcess cli({"best", "--batch", "--series", "E96"});
    cli.Send("4321\n");
    const std::string first = cli.ReadLine(10000);
    // rfind with position 0 tests for a prefix. A timeout gives an empty or partial line, which
    // fails here.
    EXPECT_EQ(first.rfind("{\"target\":\"4321\",", 0), 0U) << first;
    cli.Send("not a value\n");
    const std::string second = cli.ReadLine(10000);
    EXPECT_EQ(second.rfind("{\"line\":2,\"input\":\"not a value\",\"error\":\"line 2: ", 0), 0U) << second;
    // The comment gets no answer, and the last value, sent without a newline, is answered once
    // Finish closes the input.
    cli.Send("# done\n988k");
    std::string out;
    std::string err;
    EXPECT_EQ(cli.Finish(out, err), 2); // one line was bad
    EXPECT_EQ(out.rfind("{\"target\":\"988k\",", 0), 0U) << out;
    EXPECT_EQ(err, "");
}

struct PipeRow {
    const char* name;
    std::vector<std::string> arguments;
    std::string line;   // sent `count` times in one write, then the caller waits
    std::string answer; // how each answer begins
    int count;
    friend void PrintTo(const PipeRow& row, std::ostream* os) { *os << row.name; }
};

// With `count` above 1 the program finds many lines waiting at once. In best_many_lines_at_once
// each repeat is three input lines, a value, a comment and a blank one, but one answer. The answer
// for bad lines stops before the line number, which differs each time.
const PipeRow PipeRows[] = {
    {"best_one_line", {"best", "--batch", "--series", "E96"}, "4321\n", "{\"target\":\"4321\",", 1},
    {"best_many_lines_at_once",
     {"best", "--batch", "--parts", "3"},
     "4k7\n# note\n\n",
     "{\"target\":\"4k7\",",
     300},
    {"divider_one_line", {"divider", "--batch"}, "12 3.3\n", "{\"mode\":\"divider\",\"ratio\":null,", 1},
    {"divider_many_lines_at_once",
     {"divider", "--batch", "--series", "E96", "--top", "20"},
     "11/40\n",
     "{\"mode\":\"divider\",\"ratio\":\"11/40\",",
     300},
    {"bad_lines_are_answered_too", {"best", "--batch"}, "abc\n", "{\"line\":", 50},
};

class BatchThroughAPipe : public testing::TestWithParam<PipeRow> {};

// Answers held back while more input waits must all be sent once it runs dry: the caller
// waits for them with its input still open, and gives up after a few seconds.
TEST_P(BatchThroughAPipe, answers_every_line_sent_before_the_input_ends) {
    const PipeRow& row = GetParam();
    CliProcess cli(row.arguments);
    std::string lines;
    for (int i = 0; i < row.count; ++i)
        lines += row.line;
    cli.Send(lines);
    for (int i = 0; i < row.count; ++i) {
        const std::string answer = cli.ReadLine(5000);
        // ASSERT ends the test at the first missing answer; going on could cost 5 seconds for each
        // of up to 300 answers.
        ASSERT_EQ(answer.rfind(row.answer, 0), 0U)
            << "answer " << i + 1 << " of " << row.count << ": " << answer;
        ASSERT_EQ(answer.back(), '\n');
    }
    // The next round of the conversation is answered as well.
    cli.Send(row.line);
    EXPECT_EQ(cli.ReadLine(5000).rfind(row.answer, 0), 0U);
    std::string out;
    std::string err;
    // The exit status is not compared because it depends on the row: bad lines end in 2. Empty
    // output shows that no answers came beyond those counted.
    cli.Finish(out, err);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

INSTANTIATE_TEST_SUITE_P(BestProgram, BatchThroughAPipe, testing::ValuesIn(PipeRows), RowName{});

TEST(BestProgram, refusals_and_empty_sets_exit_as_documented) {
    {
        // -1 is taken as the target, not as an option, and refused with status 2.
        CliProcess cli({"best", "-1"});
        std::string out;
        std::string err;
        EXPECT_EQ(cli.Finish(out, err), 2);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "ohmpair-cli: TARGET '-1' is not a positive finite resistance\n");
    }
    {
        // E3 steps from 1k to 2k2, so 1k1 to 2k holds no value. That is status 1, apart from the 2
        // of a refused command line.
        CliProcess cli({"best", "1k", "--series", "E3", "--min", "1k1", "--max", "2k"});
        std::string out;
        std::string err;
        EXPECT_EQ(cli.Finish(out, err), 1);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "ohmpair-cli: no network: E3 has no values left in the range\n");
    }
}

} // namespace
