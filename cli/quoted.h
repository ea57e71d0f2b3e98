// An argument as it appears in a message of ohmpair-cli.
#pragma once

#include <string>
#include <string_view>

namespace ohmpair::cli {

// In single quotes; control characters written as \xHH so that the message stays one line
// on the terminal.
std::string Quoted(std::string_view argument);

} // namespace ohmpair::cli
