// ohmpair-cli best: the best networks of one to four standard resistors for a target.
//   ohmpair-cli best TARGET [--series E3|E6|E12|E24|E48|E96|E192] [--stock FILE]
//                    [--exclude V,...] [--parts 1|2|3|4] [--topology any|series|parallel]
//                    [--min R] [--max R] [--top N] [--tolerance T] [--json]
//   ohmpair-cli best --batch [same options] < targets
// The arguments are scanned into named texts, which the request layer reads.
#pragma once

#include "network_request.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ohmpair::cli {

struct ParsedBest {
    bool Help = false;
    std::optional<requests::BestRequest> Request; // nothing when the command line is refused
    std::string Error;                            // one line, "ohmpair-cli: ...", no line feed
};

// Reads the arguments after "best". Options may stand anywhere, as "--name value" or
// "--name=value"; the first problem from the left is reported.
ParsedBest ParseBestArguments(std::span<const std::string_view> arguments);

// ohmpair-cli best --help.
std::string BestUsageText();

} // namespace ohmpair::cli
