/*
 * The first word decides how the command line is read, and the outcome is returned, not printed.
 * Only pair and partner are read in full: one pass from left to right collects the inputs as
 * doubles, then missing ones are reported, then the doubles are narrowed to float. For best,
 * divider and solve just the action is set, and the remaining arguments are left unread. A syntax
 * problem returns on the spot, so the leftmost one wins.
 */
#include "arguments.h"

#include "engine.h"
#include "quoted.h"
#include "value_parser.h"

#include <optional>

namespace ohmpair::cli {

using namespace requests; // the request layer's requests and texts
namespace {

constexpr std::string_view ValueExamples = " (for example 1234, -50, 4.7e3, 4k7, 0R47)";

// The message goes in as it is, so callers pass argument text through Quoted first.
ParsedArguments Refused(std::string_view message) {
    ParsedArguments parsed;
    parsed.What = Action::Refuse;
    parsed.Error = "ohmpair-cli: ";
    parsed.Error += message;
    return parsed;
}

// "10%", "5%" and "1%" as the windows caption them; the sign may be left out.
std::optional<std::string> ToleranceCaption(std::string_view text) {
    std::string caption(text);
    if (!caption.empty() && caption.back() != '%')
        caption += '%';
    if (!IsBankOption(caption))
        return std::nullopt;
    return caption;
}

// The value a window would hold, narrowed to single precision; nothing when the windows
// would refuse it as out of range.
std::optional<float> NarrowedInput(double value) {
    // Narrowing comes before the range check because a double can be fine and its float not: 1e-50
    // becomes 0 in single precision, and 1e39 is beyond its largest value, about 3.4e38.
    const float narrowed = Narrow(value);
    if (IsOutOfRange(narrowed))
        return std::nullopt;
    return narrowed;
}

} // namespace

ParsedArguments ParseArguments(std::span<const std::string_view> arguments) {
    if (arguments.empty())
        return Refused("missing command; use pair, partner, best, divider, solve, --help or --version");

    const std::string_view first = arguments[0];
    if (first == "--help" || first == "--version") {
        // In first place --help and --version must stand alone; after pair or partner, --help wins
        // over whatever follows it.
        if (arguments.size() > 1)
            return Refused("unexpected argument " + Quoted(arguments[1]) + " after " + std::string(first));
        ParsedArguments parsed;
        parsed.What = first == "--help" ? Action::ShowHelp : Action::ShowVersion;
        return parsed;
    }

    if (first == "best" || first == "divider") {
        // Their own command lines, read by ParseBestArguments and ParseDividerArguments.
        ParsedArguments parsed;
        parsed.What = first == "best" ? Action::Best : Action::Divider;
        return parsed;
    }
    if (first == "solve") {
        ParsedArguments parsed;
        parsed.What = Action::Solve;
        return parsed;
    }

    Request request;
    // An option in first place, such as --json, gets its own message; "-5" counts as a value and
    // so ends as an unknown command.
    if (first == "pair")
        request.Mode = Command::Pair;
    else if (first == "partner")
        request.Mode = Command::Partner;
    else if (!LooksLikeValue(first))
        return Refused("unknown option " + Quoted(first) +
                       "; the command pair, partner, best, divider or solve comes first");
    else
        return Refused("unknown command " + Quoted(first) +
                       "; use pair, partner, best, divider, solve, --help or --version");

    // Both stay doubles until the loop is done, so that a range error cannot hide a syntax error
    // further right.
    std::optional<double> target;
    std::optional<double> knownR;
    // Needed because Tolerance starts as "5%", which cannot tell the default from a value that was
    // given.
    bool toleranceGiven = false;
    bool jsonGiven = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Tested before the options, so that -50 is taken as TARGET and not as an unknown option.
        if (LooksLikeValue(argument)) {
            if (target)
                return Refused("unexpected argument " + Quoted(argument) + "; TARGET is already given");
            target = ParseValue(argument);
            if (!target)
                return Refused("TARGET " + Quoted(argument) + " is not a number" +
                               std::string(ValueExamples));
            continue;
        }
        if (argument == "--help") {
            ParsedArguments parsed;
            parsed.What = Action::ShowHelp;
            return parsed;
        }

        // In --r1=4k7 the sign is at index 4, which gives the name --r1 and later the value 4k7.
        // Without a sign, equals is npos and the name is the whole argument.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        if (name == "--json") {
            if (equals != std::string_view::npos)
                return Refused("option '--json' takes no value: " + Quoted(argument));
            if (jsonGiven)
                return Refused("option '--json' is given more than once");
            jsonGiven = true;
            request.Json = true;
            continue;
        }
        if (name != "--tolerance" && name != "--r1")
            return Refused("unknown option " + Quoted(argument));
        // Checked before the value is looked for, so "pair --r1" gets this message and not the one
        // about a missing value.
        if (name == "--r1" && request.Mode == Command::Pair)
            return Refused("option '--r1' belongs to partner; pair picks both resistors");

        // The next argument is used only when it looks like a value: "--r1 --json" leaves --json
        // alone and is refused below, as is "--r1=" with nothing after the sign. Stepping i past
        // the value keeps it from being read again as TARGET.
        std::string_view value;
        if (equals != std::string_view::npos)
            value = argument.substr(equals + 1);
        else if (i + 1 < arguments.size() && LooksLikeValue(arguments[i + 1]))
            value = arguments[++i];
        if (value.empty())
            return Refused("option " + Quoted(name) + " needs a value");

        if (name == "--tolerance") {
            if (toleranceGiven)
                return Refused("option '--tolerance' is given more than once");
            toleranceGiven = true;
            const auto caption = ToleranceCaption(value);
            if (!caption)
                return Refused("tolerance " + Quoted(value) + " is not one of 10%, 5% or 1%");
            request.Tolerance = *caption;
        } else {
            if (knownR)
                return Refused("option '--r1' is given more than once");
            knownR = ParseValue(value);
            if (!knownR)
                return Refused("R1 " + Quoted(value) + " is not a number" + std::string(ValueExamples));
            request.KnownRText = value;
        }
    }

    if (!target)
        return Refused(std::string("missing TARGET for ") +
                       (request.Mode == Command::Pair ? "pair" : "partner"));
    if (request.Mode == Command::Partner && !knownR)
        return Refused("missing --r1 R1 for partner");

    // The text of the range-error window, as it stands there.
    ParsedArguments outOfRange;
    outOfRange.What = Action::Refuse;
    outOfRange.Error = "Value(s) Supplied Out of Range";

    const auto narrowedTarget = NarrowedInput(*target);
    if (!narrowedTarget)
        return outOfRange;
    request.Target = *narrowedTarget;
    // Under pair, --r1 was refused in the loop, so knownR is empty here and must not be
    // dereferenced.
    if (request.Mode == Command::Partner) {
        const auto narrowedKnownR = NarrowedInput(*knownR);
        if (!narrowedKnownR)
            return outOfRange;
        request.KnownR = *narrowedKnownR;
    }

    ParsedArguments parsed;
    parsed.What = Action::Calculate;
    parsed.Inputs = request;
    return parsed;
}

} // namespace ohmpair::cli
