/*
 * Takes arguments apart by their form alone and picks the one message to show. ScanArguments stops
 * at the first problem of form and keeps the texts it has read so far, with their count in
 * ProblemAt. After the request layer has read those texts, FirstProblem compares that count with
 * the index of the first bad text, so that the leftmost problem wins.
 */
#include "option_scan.h"

#include "quoted.h"
#include "table_text.h"
#include "value_parser.h"

#include <algorithm>
#include <vector>

namespace ohmpair::cli {

using requests::Cat;
using requests::Quoted;

ScannedArguments ScanArguments(std::span<const std::string_view> arguments, const KnownOptions& known) {
    ScannedArguments scanned;
    const auto listed = [](std::span<const std::string_view> names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // ProblemAt is the index that the failing argument's text would have had.
    const auto stop = [&scanned](std::string problem) {
        scanned.ProblemAt = scanned.Texts.size();
        scanned.Problem = std::move(problem);
        return scanned;
    };
    std::size_t positionals = 0;
    std::vector<std::string_view> seen; // options given once
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (LooksLikeValue(argument)) {
            // With two names, a third value gets the second name again. Positional must hold at
            // least one name, or size() - 1 wraps round.
            const std::size_t place = std::min(positionals++, known.Positional.size() - 1);
            scanned.Texts.push_back({std::string(known.Positional[place]), std::string(argument)});
            continue;
        }
        if (argument == "--help") {
            scanned.Help = true;
            return scanned;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const bool flag = listed(known.Flags, name);
        if (!flag && !known.TakesValue(name))
            return stop(Cat({"unknown option ", Quoted(argument)}));
        // A flag given twice is refused as well, unless it is listed as repeatable.
        if (!listed(known.Repeatable, name)) {
            if (listed(seen, name))
                return stop(Cat({"option ", Quoted(name), " is given more than once"}));
            seen.push_back(name);
        }
        std::string_view value;
        if (flag) {
            if (equals != std::string_view::npos)
                return stop(Cat({"option ", Quoted(name), " takes no value: ", Quoted(argument)}));
        } else {
            // The next argument is not taken when it starts with "--", so "--vin --json" reports a
            // missing value for --vin; after '=' such a text is accepted. "--vin=" counts as
            // missing too.
            if (equals != std::string_view::npos)
                value = argument.substr(equals + 1);
            else if (i + 1 < arguments.size() && arguments[i + 1].substr(0, 2) != "--")
                value = arguments[++i];
            if (value.empty())
                return stop(Cat({"option ", Quoted(name), " needs a value"}));
        }
        scanned.Texts.push_back({std::string(name.substr(2)), std::string(value)});
    }
    return scanned;
}

std::string FirstProblem(const ScannedArguments& scanned, const requests::TextsReading& reading) {
    const std::string_view program = "ohmpair-cli: ";
    const bool scanProblem = !scanned.Problem.empty();
    if (!reading.Problems.empty()) {
        const requests::FieldProblem& first = reading.Problems.front();
        // With ProblemAt 2, a bad text at index 1 stood further left and is reported instead of
        // the scan's problem.
        if (!scanProblem || first.Index < scanned.ProblemAt)
            return Cat({program, first.Message});
    }
    if (scanProblem)
        return Cat({program, scanned.Problem});
    // Comes last, as a piece may seem missing only because the scan stopped early.
    if (!reading.Missing.empty())
        return Cat({program, reading.Missing});
    return {};
}

} // namespace ohmpair::cli
