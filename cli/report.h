// What ohmpair-cli prints on stdout: the result rows of a calculator window or one JSON
// object on one line, and the usage text. Everything is UTF-8 and locale-independent.
#pragma once

#include "arguments.h"
#include "engine.h"

#include <string>
#include <string_view>

namespace ohmpair::cli {

// The unit of the resistance rows, U+03A9 in UTF-8 bytes whatever the compiler's execution
// character set.
inline constexpr std::string_view OhmSign = "\xCE\xA9";

// The window's rows, caption, text and unit, one per line ("Resulting R: 1231.579 Ω"). In
// partner mode the R1 row shows R1 as the user typed it, as the window's R1 box does. For
// NoPair a single line saying that nothing came closer to the target than 0 Ω.
std::string PlainReport(const Request& request, const SearchOutcome& outcome);

// One JSON object and a line feed: the request (mode, tolerance, narrowed target and R1),
// the outcome's kind, the texts the window would write (null where it writes nothing) and
// the outcome's figures in the shortest form that reads back to the same float or double
// (null where the outcome has none; partner mode always has R1, the user's resistor).
std::string JsonReport(const Request& request, const SearchOutcome& outcome);

// The --help text, ending in a line feed.
std::string UsageText();

} // namespace ohmpair::cli
