// ohmpair-cli solve: the best standard values for the resistor variables of a formula.
//   ohmpair-cli solve FORMULA TARGET [--let NAME=VALUE]... [value-set options as for best]
//                     [--top N] [--tolerance T] [--json]
//   ohmpair-cli solve FORMULA --batch [same options] < targets
#pragma once

#include "command_io.h"
#include "formula_request.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ohmpair::cli {

struct ParsedSolve {
    bool Help = false;
    std::optional<requests::SolveRequest> Request; // nothing when the command line is refused
    std::string Error;                             // one line, "ohmpair-cli: ...", no line feed
};

// Reads the arguments after "solve"; the formula is compiled once every option is read.
ParsedSolve ParseSolveArguments(std::span<const std::string_view> arguments);

// ohmpair-cli solve --help.
std::string SolveUsageText();

// Everything ohmpair-cli solve does for the arguments after "solve".
RunResult RunSolve(std::span<const std::string_view> arguments, LineSource& input, OutputSink& output);

} // namespace ohmpair::cli
