// The batch's standard streams: lines from a real pipe, which know whether a whole line has
// arrived, and the batch loop sending held answers exactly before a read that would wait.
#include "command_io.h"
#include "standard_streams.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ohmpair::cli {
namespace {

class Pipe {
public:
    Pipe() { EXPECT_EQ(pipe(ends_), 0); }
    ~Pipe() {
        CloseWriter();
        close(ends_[0]);
    }
    int Reader() const { return ends_[0]; }
    int Writer() const { return ends_[1]; }
    void Write(std::string_view text) {
        ASSERT_EQ(write(ends_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void CloseWriter() {
        if (ends_[1] >= 0)
            close(ends_[1]);
        ends_[1] = -1;
    }

private:
    int ends_[2] = {-1, -1};
};

TEST(DescriptorLines, knows_whether_a_whole_line_has_arrived) {
    Pipe pipe;
    DescriptorLines lines(pipe.Reader());
    EXPECT_FALSE(lines.LineReady()); // nothing sent yet
    pipe.Write("4k7\r\n1k\n12");
    EXPECT_TRUE(lines.LineReady());
    EXPECT_EQ(lines.NextLine(), "4k7\r");
    EXPECT_TRUE(lines.LineReady());
    EXPECT_EQ(lines.NextLine(), "1k");
    EXPECT_FALSE(lines.LineReady()); // "12" is not a whole line yet
    pipe.Write("34\n");
    EXPECT_TRUE(lines.LineReady());
    EXPECT_EQ(lines.NextLine(), "1234");
    pipe.Write("last, without a line feed");
    pipe.CloseWriter();
    EXPECT_TRUE(lines.LineReady()); // the end has come: the next read returns at once
    EXPECT_EQ(lines.NextLine(), "last, without a line feed");
    EXPECT_EQ(lines.NextLine(), std::nullopt);
}

TEST(DescriptorLines, reads_lines_longer_than_a_block) {
    Pipe pipe;
    const std::string longLine(100'000, '7');
    DescriptorLines lines(pipe.Reader());
    // More than a pipe holds: written from a child while this side reads.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string text = longLine + "\n2k2\n";
        const bool whole =
            write(pipe.Writer(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(whole ? 0 : 1);
    }
    EXPECT_EQ(lines.NextLine(), longLine);
    EXPECT_EQ(lines.NextLine(), "2k2");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(DescriptorLines, hands_out_an_endless_line_in_pieces) {
    Pipe pipe;
    DescriptorLines lines(pipe.Reader());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string text = std::string(DescriptorLines::LongestLine + 10, 'x') + "\n4k7\n";
        const bool whole =
            write(pipe.Writer(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(whole ? 0 : 1);
    }
    EXPECT_EQ(lines.NextLine(), std::string(DescriptorLines::LongestLine, 'x'));
    EXPECT_EQ(lines.NextLine(), std::string(10, 'x'));
    EXPECT_EQ(lines.NextLine(), "4k7");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Lines handed out one by one, each saying whether the next is already there.
class Arrivals final : public LineSource {
public:
    struct Line {
        std::string Text;
        bool NextReady; // whether the line after it has arrived by the time it is read
    };
    explicit Arrivals(std::vector<Line> lines) : lines_(std::move(lines)) {}
    std::optional<std::string> NextLine() override {
        if (next_ >= lines_.size())
            return std::nullopt;
        return lines_[next_++].Text;
    }
    bool LineReady() override { return next_ == 0 || lines_[next_ - 1].NextReady; }

private:
    std::vector<Line> lines_;
    std::size_t next_ = 0;
};

// Records what each flush sends.
class Flushes final : public OutputSink {
public:
    bool Write(std::string_view text) override {
        held += text;
        return true;
    }
    bool Flush() override {
        if (!held.empty())
            sent.push_back(held);
        held.clear();
        return true;
    }
    std::string held;
    std::vector<std::string> sent;
};

TEST(RunBatch, sends_held_answers_before_a_read_that_would_wait_and_at_the_end) {
    // a and b arrive together; then the input waits; c, a comment and d arrive together; the
    // input waits again; e comes, then the end.
    Arrivals input({{"a", true}, {"b", false}, {"c", true}, {"# note", true}, {"d", false}, {"e", true}});
    Flushes output;
    const RunResult result = RunBatch(input, output, [](std::string_view text, std::string&) {
        return std::optional<std::string>(std::string(text) + "\n");
    });
    EXPECT_EQ(result.ExitStatus, ExitResult);
    EXPECT_EQ(output.sent, (std::vector<std::string>{"a\nb\n", "c\nd\n", "e\n"}));
}

TEST(RunBatch, answers_lines_that_have_arrived_together_in_their_order) {
    // Enough lines for every core, all arrived at once, with a comment and a refusal among them.
    std::vector<Arrivals::Line> lines;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        lines.push_back({i == 1234 ? "# note" : std::to_string(i), true});
        if (i == 1234)
            continue;
        expected += i == 2000 ? "{\"line\":2001,\"input\":\"2000\",\"error\":\"line 2001: no\"}\n"
                              : std::to_string(i) + "\n";
    }
    Arrivals input(std::move(lines));
    Flushes output;
    const RunResult result = RunBatch(input, output, [](std::string_view text, std::string& reason) {
        if (text == "2000") {
            reason = "no";
            return std::optional<std::string>();
        }
        return std::optional<std::string>(std::string(text) + "\n");
    });
    EXPECT_EQ(result.ExitStatus, ExitRefused);
    std::string sent;
    for (const std::string& piece : output.sent)
        sent += piece;
    EXPECT_EQ(sent, expected);
}

TEST(RunBatch, sends_what_it_holds_before_waiting_after_a_comment) {
    // A chunk's worth of lines, then a comment that arrives with them, then the input waits.
    std::vector<Arrivals::Line> lines;
    std::string first;
    for (std::size_t i = 0; i < BatchChunkLines; ++i) {
        lines.push_back({std::to_string(i), true});
        first += std::to_string(i) + "\n";
    }
    lines.push_back({"# then a pause", false});
    lines.push_back({"last", true});
    Arrivals input(std::move(lines));
    Flushes output;
    RunBatch(input, output, [](std::string_view text, std::string&) {
        return std::optional<std::string>(std::string(text) + "\n");
    });
    EXPECT_EQ(output.sent, (std::vector<std::string>{first, "last\n"}));
}

} // namespace
} // namespace ohmpair::cli
