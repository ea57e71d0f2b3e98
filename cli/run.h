// ohmpair-cli as one function: the arguments in; the bytes for stdout and stderr and the
// exit status out. main() only hands them to the process. --batch alone also reads lines and
// writes the answers as it goes, through the two small interfaces below, so that tests can
// drive it without a process.
#pragma once

#include "arguments.h"
#include "engine.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ohmpair::cli {

inline constexpr int ExitResult = 0;  // ExactHit or PairFound, --help, --version
inline constexpr int ExitNoPair = 1;  // nothing came closer to the target than 0 ohms
inline constexpr int ExitRefused = 2; // a bad argument or a value out of range

struct RunResult {
    int ExitStatus = ExitRefused;
    std::string Out;
    std::string Err;
};

// Standard input, line by line, the line feed removed; nothing at the end.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual std::optional<std::string> NextLine() = 0;
    // True when NextLine would return without waiting for the writer: a whole line (or the
    // end) has arrived. A source that cannot tell says false, so that every answer is sent
    // before the next line is awaited.
    virtual bool LineReady() { return false; }
};

// Standard output for streamed answers. Write may hold the text back; Flush sends what is
// held. Either gives false when the output could not be written.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual bool Write(std::string_view text) = 0;
    virtual bool Flush() { return true; }
};

// The search the request asks for, with the bank of its tolerance.
SearchOutcome Calculate(const Request& request);

// Everything ohmpair-cli does for the arguments after the program name. Streamed answers
// (best --batch) go to output; everything else is returned in RunResult.
RunResult Run(std::span<const std::string_view> arguments, LineSource& input, OutputSink& output);

// The same with no standard input, every answer returned in RunResult.Out.
RunResult Run(std::span<const std::string_view> arguments);

} // namespace ohmpair::cli
