// Standard input and output for ohmpair-cli in-process: lines handed out one by one, and
// every write recorded with how many lines had been read by then, so a test sees that each
// answer left before the next line was read.
#pragma once

#include "run.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ohmpair::cli {

class ScriptedLines final : public LineSource {
public:
    explicit ScriptedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::optional<std::string> NextLine() override {
        if (next_ >= lines_.size())
            return std::nullopt;
        return lines_[next_++];
    }
    std::size_t Read() const { return next_; }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// With fail set, every write reports that it could not be written.
class RecordedWrites final : public OutputSink {
public:
    explicit RecordedWrites(const ScriptedLines* input = nullptr, bool fail = false)
        : input_(input), fail_(fail) {}
    bool Write(std::string_view text) override {
        writes.emplace_back(text);
        linesReadAtWrite.push_back(input_ ? input_->Read() : 0);
        return !fail_;
    }
    std::vector<std::string> writes;
    std::vector<std::size_t> linesReadAtWrite;

private:
    const ScriptedLines* input_;
    bool fail_;
};

} // namespace ohmpair::cli
