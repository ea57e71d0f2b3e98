// The command line of a command after its name, taken apart the same way for every command
// into the named texts the request layer reads: positional values and options, as
// "--name value" or "--name=value". An argument that starts with '-' followed by a digit or
// '.' is a value, so "-50" is one.
#pragma once

#include "named_texts.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace ohmpair::cli {

struct KnownOptions {
    std::span<const std::string_view> Flags;          // options without a value: --json
    std::function<bool(std::string_view)> TakesValue; // options with one
    std::span<const std::string_view> Repeatable;     // options that may be given again
    // The names of the positional values in order; the last one names any further value.
    std::span<const std::string_view> Positional;
};

struct ScannedArguments {
    requests::NamedTexts Texts; // an option's name without its dashes; a flag's text empty
    std::string Problem;        // the first problem of the command line's form, or empty
    std::size_t ProblemAt = 0;  // how many texts came before it
    bool Help = false;          // --help anywhere stops the scan
};

// The arguments as named texts, up to the first problem of their form (an unknown option, a
// missing value, an option given twice).
ScannedArguments ScanArguments(std::span<const std::string_view> arguments, const KnownOptions& known);

// The line for stderr for the first problem from the left, of the command line's form or of
// the texts as the request layer read them, or the missing piece; empty when there is none.
std::string FirstProblem(const ScannedArguments& scanned, const requests::TextsReading& reading);

} // namespace ohmpair::cli
