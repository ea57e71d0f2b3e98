/*
 * Sends a parsed command line to the code that answers it and brings every outcome into one
 * RunResult: exit status, text for stdout and text for stderr. Pair and partner are calculated
 * here, best has its own runner below, and divider and solve are handed on with the streams. Batch
 * answers leave through the output sink during the run, while other texts wait in the result, so a
 * caller has to write Out after whatever was streamed.
 */
#include "run.h"

#include "best_command.h"
#include "command_io.h"
#include "divider_command.h"
#include "quoted.h"
#include "report.h"
#include "solve_command.h"
#include "table_text.h"
#include "version.h"

namespace ohmpair::cli {

using namespace requests; // the request layer's requests and texts

// The tolerance alone selects the bank of values. KnownR is used only when the mode is not Pair.
SearchOutcome Calculate(const Request& request) {
    const ValueBank bank = SelectBank(request.Tolerance);
    if (request.Mode == Command::Pair)
        return SearchTwoUnknown(request.Target, bank);
    return SearchOneKnown(request.Target, request.KnownR, bank);
}

namespace {

// Follows the same order as RunDivider: help, refusal, values, listing, limit, search.
RunResult RunBest(std::span<const std::string_view> arguments, LineSource& input, OutputSink& output) {
    const ParsedBest parsed = ParseBestArguments(arguments);
    if (parsed.Help) {
        RunResult result;
        result.ExitStatus = ExitResult;
        result.Out = BestUsageText();
        return result;
    }
    if (!parsed.Request)
        return Refuse(parsed.Error);
    const BestRequest& request = *parsed.Request;

    RunResult failure;
    // Not const, because its contents are moved into the setup further down. The listing and the
    // limit check read the values and so have to come before that move.
    std::optional<PreparedValues> values = LoadValues(request, "no network", failure);
    if (!values)
        return failure;
    if (request.ListValues)
        return ListDesignValues(*values);
    if (const std::string problem = FourPartsProblem(request, *values); !problem.empty())
        return Refuse(Cat({"ohmpair-cli: ", problem}));
    const BestSetup setup = MakeBestSetup(request, std::move(*values));

    RunResult result;
    result.ExitStatus = ExitResult;
    if (!request.Batch) {
        // The setup's search is a pattern without this run's target; a copy gets the target and
        // the setup stays as it was.
        NetworkRequest search = setup.Search;
        search.Target = request.Target;
        const std::vector<NetworkResult> results = SearchBestNetworks(search, setup.Set);
        result.Out = request.Json ? BestJson(request.TargetText, request.Target, setup, results)
                                  : BestTable(request.TargetText, setup, results);
        return result;
    }

    // Built once for all lines and, like setup, only read by the threads that answer them.
    const BestJsonLines lines(setup);
    return RunBatch(input, output,
                    [&](std::string_view text, std::string& reason) -> std::optional<std::string> {
                        const auto target = ReadTarget(text, reason);
                        if (!target)
                            return std::nullopt;
                        // Each call fills its own copy: writing the target into the shared setup
                        // would mix up lines that are answered at the same time.
                        NetworkRequest search = setup.Search;
                        search.Target = *target;
                        return lines.Line(text, *target, SearchBestNetworks(search, setup.Set));
                    });
}

// No standard input; every answer kept in the result.
class NoInput final : public LineSource {
public:
    // Nothing stands for the end of input, so a --batch run through the short Run has no lines to
    // answer.
    std::optional<std::string> NextLine() override { return std::nullopt; }
};

class Collected final : public OutputSink {
public:
    // Keeps a reference, so the string has to outlive the sink.
    explicit Collected(std::string& out) : out_(out) {}
    bool Write(std::string_view text) override {
        out_ += text;
        return true;
    }

private:
    std::string& out_;
};

} // namespace

RunResult Run(std::span<const std::string_view> arguments) {
    NoInput input;
    std::string streamed;
    Collected output(streamed);
    RunResult result = Run(arguments, input, output);
    // Streamed text goes first, the order in which main puts the two on stdout. Exit status and
    // Err stay as the run left them.
    result.Out = streamed + result.Out;
    return result;
}

RunResult Run(std::span<const std::string_view> arguments, LineSource& input, OutputSink& output) {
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
    case Action::Best:
        // Drops the command's own name; the parsers of best, divider and solve expect only what
        // follows it.
        result = RunBest(arguments.subspan(1), input, output);
        break;
    case Action::Divider:
        result = RunDivider(arguments.subspan(1), input, output);
        break;
    case Action::Solve:
        result = RunSolve(arguments.subspan(1), input, output);
        break;
    case Action::ShowVersion:
        result.ExitStatus = ExitResult;
        result.Out = std::string("ohmpair-cli ") + VersionText + "\n";
        break;
    case Action::Calculate: {
        const SearchOutcome outcome = Calculate(parsed.Inputs);
        // No pair changes the exit status only; the report is still written to stdout.
        result.ExitStatus = outcome.Kind == SearchKind::NoPair ? ExitNoPair : ExitResult;
        result.Out =
            parsed.Inputs.Json ? JsonReport(parsed.Inputs, outcome) : PlainReport(parsed.Inputs, outcome);
        break;
    }
    }
    return result;
}

} // namespace ohmpair::cli
