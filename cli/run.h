// ohmpair-cli as one pure function: the arguments in; the bytes for stdout and stderr and
// the exit status out. main() only hands them to the process.
#pragma once

#include "arguments.h"
#include "engine.h"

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

// The search the request asks for, with the bank of its tolerance.
SearchOutcome Calculate(const Request& request);

// Everything ohmpair-cli does for the arguments after the program name.
RunResult Run(std::span<const std::string_view> arguments);

} // namespace ohmpair::cli
