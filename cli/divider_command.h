// ohmpair-cli divider: the best pair of standard-value legs for a voltage ratio.
//   ohmpair-cli divider RATIO | --vin V --vout V | --vref V --vout V
//                       [--series E3|...|E192] [--stock FILE] [--exclude V,...]
//                       [--parts-per-leg 1|2] [--total-min R] [--total-max R]
//                       [--max-current I] [--top N] [--tolerance T] [--json]
//   ohmpair-cli divider --batch [same options] < lines of RATIO or VIN VOUT
#pragma once

#include "command_io.h"
#include "divider_request.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ohmpair::cli {

struct ParsedDivider {
    bool Help = false;
    std::optional<requests::DividerCommand> Command; // nothing when the command line is refused
    std::string Error;                               // one line, "ohmpair-cli: ...", no line feed
};

// Reads the arguments after "divider". Options may stand anywhere, as "--name value" or
// "--name=value"; the first problem from the left is reported.
ParsedDivider ParseDividerArguments(std::span<const std::string_view> arguments);

// ohmpair-cli divider --help.
std::string DividerUsageText();

// Everything ohmpair-cli divider does for the arguments after "divider".
RunResult RunDivider(std::span<const std::string_view> arguments, LineSource& input, OutputSink& output);

} // namespace ohmpair::cli
