#include "run.h"

#include "report.h"
#include "version.h"

namespace ohmpair::cli {

SearchOutcome Calculate(const Request& request) {
    const ValueBank bank = SelectBank(request.Tolerance);
    if (request.Mode == Command::Pair)
        return SearchTwoUnknown(request.Target, bank);
    return SearchOneKnown(request.Target, request.KnownR, bank);
}

RunResult Run(std::span<const std::string_view> arguments) {
    const ParsedArguments parsed = ParseArguments(arguments);
    RunResult result;
    switch (parsed.What) {
    case Action::Refuse:
        result.ExitStatus = ExitRefused;
        result.Err = parsed.Error + "\n";
        break;
    case Action::ShowHelp:
        result.ExitStatus = ExitResult;
        result.Out = UsageText();
        break;
    case Action::ShowVersion:
        result.ExitStatus = ExitResult;
        result.Out = std::string("ohmpair-cli ") + VersionText + "\n";
        break;
    case Action::Calculate: {
        const SearchOutcome outcome = Calculate(parsed.Inputs);
        result.ExitStatus = outcome.Kind == SearchKind::NoPair ? ExitNoPair : ExitResult;
        result.Out =
            parsed.Inputs.Json ? JsonReport(parsed.Inputs, outcome) : PlainReport(parsed.Inputs, outcome);
        break;
    }
    }
    return result;
}

} // namespace ohmpair::cli
