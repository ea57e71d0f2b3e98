// The process's standard input and output for --batch. Input is read in large blocks and
// handed out line by line; it knows whether a whole line has already arrived, so the batch
// loop sends its answers only before a read that would wait. Output holds the answers back
// until then, or until a block's worth has gathered.
#pragma once

#include "run.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace ohmpair::cli {

// Lines from a file descriptor (a pipe, a terminal, a file), read with read(2). A line longer
// than LongestLine is handed out in pieces of that length (each then refused as a value), so
// input without line feeds, such as /dev/zero, cannot fill the memory.
class DescriptorLines final : public LineSource {
public:
    static constexpr std::size_t LongestLine = 1 << 20;

    explicit DescriptorLines(int fd) : fd_(fd) {}
    std::optional<std::string> NextLine() override;
    bool LineReady() override;

private:
    // One read; sets ended_ at the end of input or on a read error.
    void Fill();

    int fd_;
    std::string buffer_;
    std::size_t start_ = 0;   // the next line begins here
    std::size_t scanned_ = 0; // no line feed in [start_, scanned_)
    bool ended_ = false;
};

// Answers gathered in memory and written by Flush, or by Write once a block's worth is held:
// to the stdio stream's descriptor, after anything the stream itself held (on Windows through
// the stream).
class BufferedOutput final : public OutputSink {
public:
    explicit BufferedOutput(std::FILE* stream);
    bool Write(std::string_view text) override;
    bool Flush() override;

private:
    std::FILE* stream_;
    std::string held_;
};

} // namespace ohmpair::cli
