// The command line of ohmpair-cli, read into a request or refused with one line that names
// the bad argument:
//   ohmpair-cli pair TARGET [--tolerance 10%|5%|1%] [--json]
//   ohmpair-cli partner TARGET --r1 R1 [--tolerance 10%|5%|1%] [--json]
//   ohmpair-cli best TARGET [options]   (best_command.h)
//   ohmpair-cli divider RATIO [options] (divider_command.h)
//   ohmpair-cli solve FORMULA TARGET [options] (solve_command.h)
//   ohmpair-cli --help | --version
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ohmpair::cli {

enum class Command {
    Pair,    // both resistors from the bank
    Partner, // the partner for the user's R1
};

// What to calculate, with the inputs narrowed to single precision as a window holds them.
struct Request {
    Command Mode = Command::Pair;
    std::string Tolerance = "5%"; // the option caption: "10%", "5%" or "1%"
    float Target = 0;
    float KnownR = 0;       // partner only
    std::string KnownRText; // partner only: R1 as the user typed it, shown in the R1 row
    bool Json = false;
};

enum class Action {
    Calculate,   // Request holds the inputs
    ShowHelp,    // --help
    ShowVersion, // --version
    Best,        // the best command; its arguments are read by ParseBestArguments
    Divider,     // the divider command; its arguments are read by ParseDividerArguments
    Solve,       // the solve command; its arguments are read by ParseSolveArguments
    Refuse,      // Error holds the line for stderr; exit status 2
};

struct ParsedArguments {
    Action What = Action::Refuse;
    Request Inputs;
    std::string Error; // one line, no line feed; control characters of arguments escaped
};

// Reads the arguments after the program name. Options may stand anywhere after the
// command, as "--name value" or "--name=value"; an argument that starts with '-' and a
// digit or '.' is a value. The first problem from the left is reported. Syntax comes
// before range: only a well-formed command line can end in "Value(s) Supplied Out of
// Range" (a target or R1 that is 0, narrows to 0 or does not fit single precision).
ParsedArguments ParseArguments(std::span<const std::string_view> arguments);

} // namespace ohmpair::cli
