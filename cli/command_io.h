// What the best and divider commands share around their searches: a stock file read whole,
// a refusal, and the batch loop that answers standard input line by line as it goes.
#pragma once

#include "run.h"
#include "value_options.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ohmpair::cli {

// The whole file as bytes; nothing, with the reason in error, when it cannot be read or
// holds more than largest bytes.
std::optional<std::string> ReadFile(const std::string& path, std::size_t largest, std::string& error);

// Exit status 2 and the message, with its line feed, for stderr.
RunResult Refuse(std::string message);

// The value set of the options, with the stock file or the designs read when they name them.
// Nothing, with failure filled in, when a file cannot be read or has a bad line (exit status
// 2) or when no value is left (exit status 1; what says what could not be built: "no network").
std::optional<requests::PreparedValues> LoadValues(const requests::ValueOptions& options,
                                                   std::string_view what, RunResult& failure);

// --list-values: the designs' values as DesignValuesText lists them, exit status 0.
RunResult ListDesignValues(const requests::PreparedValues& values);

// The JSON line of a batch line that cannot be answered.
std::string BatchErrorJson(std::size_t line, std::string_view text, std::string_view message);

// Gives the JSON line (with its line feed) that answers one batch line, or nothing with the
// reason in reason. Called from several threads at once for different lines.
using BatchAnswer = std::function<std::optional<std::string>(std::string_view text, std::string& reason)>;

// Every line of input, blanks at both ends removed, blank lines and '#' comments skipped:
// its answer written to output, or BatchErrorJson naming the line, after which the run goes
// on and ends with exit status 2. A failed write ends the run with status 2. The output is
// flushed before every read that would wait (so a caller that sends one line and waits gets
// its answer) and at the end, but not between lines that have already arrived: a pipe full
// of targets is answered in a few large writes rather than one per line. Lines that have
// already arrived are answered on every core, each answer written in input order as soon as
// it and those before it are ready.
// waiting, when given, hears how many lines are about to be answered together.
RunResult RunBatch(LineSource& input, OutputSink& output, const BatchAnswer& answer,
                   const std::function<void(std::size_t)>& waiting = {});

// At most this many waiting lines are answered together, so that the first answers go out
// while later lines are still being read.
inline constexpr std::size_t BatchChunkLines = 512;

} // namespace ohmpair::cli
