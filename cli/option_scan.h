// The command line of a command after its name, taken apart the same way for every command:
// positional values and options, as "--name value" or "--name=value". An argument that
// starts with '-' followed by a digit or '.' is a value, so "-50" is one.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace ohmpair::cli {

struct KnownOptions {
    std::span<const std::string_view> Flags;          // options without a value: --json
    std::function<bool(std::string_view)> TakesValue; // options with one
    std::span<const std::string_view> Repeatable;     // options that may be given again
};

// Handlers return the problem as one line without the program's name, or empty.
using PositionalHandler = std::function<std::string(std::string_view value)>;
using OptionHandler = std::function<std::string(std::string_view name, std::string_view value)>;

// Hands every argument to its handler (a flag with an empty value) and returns the first
// problem from the left, or empty. --help anywhere stops the scan with help set.
std::string ScanArguments(std::span<const std::string_view> arguments, const KnownOptions& known,
                          const PositionalHandler& positional, const OptionHandler& option, bool& help);

} // namespace ohmpair::cli
