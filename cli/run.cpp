#include "run.h"

#include "best_command.h"
#include "quoted.h"
#include "report.h"
#include "version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ohmpair::cli {

SearchOutcome Calculate(const Request& request) {
    const ValueBank bank = SelectBank(request.Tolerance);
    if (request.Mode == Command::Pair)
        return SearchTwoUnknown(request.Target, bank);
    return SearchOneKnown(request.Target, request.KnownR, bank);
}

namespace {

// The whole file as bytes; nothing, with the reason in error, when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "read error";
        return std::nullopt;
    }
    return text;
}

RunResult Refuse(std::string message) {
    RunResult result;
    result.ExitStatus = ExitRefused;
    result.Err = std::move(message) + "\n";
    return result;
}

// Blanks at both ends of a batch line, and a carriage return, do not belong to the target.
std::string_view TrimLine(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}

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

    std::optional<std::string> stockText;
    if (!request.StockPath.empty()) {
        std::string reason;
        stockText = ReadFile(request.StockPath, reason);
        if (!stockText)
            return Refuse("ohmpair-cli: cannot read stock file " + Quoted(request.StockPath) + ": " + reason);
    }
    std::string error;
    const std::optional<BestSetup> setup = PrepareBest(request, stockText ? &*stockText : nullptr, error);
    if (!setup)
        return Refuse(error);
    if (setup->Set.Values.empty()) {
        RunResult result;
        result.ExitStatus = ExitNoPair;
        result.Err = NothingToSearch(*setup) + "\n";
        return result;
    }

    RunResult result;
    result.ExitStatus = ExitResult;
    if (!request.Batch) {
        NetworkRequest search = setup->Search;
        search.Target = request.Target;
        const std::vector<NetworkResult> results = SearchBestNetworks(search, setup->Set);
        result.Out = request.Json ? BestJson(request.TargetText, request.Target, *setup, results)
                                  : BestTable(request.TargetText, *setup, results);
        return result;
    }

    NetworkRequest search = setup->Search;
    std::size_t lineNumber = 0;
    while (const std::optional<std::string> line = input.NextLine()) {
        ++lineNumber;
        const std::string_view text = TrimLine(*line);
        if (text.empty() || text.front() == '#')
            continue;
        std::string answer;
        std::string reason;
        if (const auto target = ReadTarget(text, reason)) {
            search.Target = *target;
            answer = BestJson(text, *target, *setup, SearchBestNetworks(search, setup->Set));
        } else {
            answer = BatchErrorJson(lineNumber, text, reason);
            result.ExitStatus = ExitRefused;
        }
        if (!output.Write(answer)) {
            result.ExitStatus = ExitRefused;
            result.Err = "ohmpair-cli: could not write the output\n";
            return result;
        }
    }
    return result;
}

// No standard input; every answer kept in the result.
class NoInput final : public LineSource {
public:
    std::optional<std::string> NextLine() override { return std::nullopt; }
};

class Collected final : public OutputSink {
public:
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
        result = RunBest(arguments.subspan(1), input, output);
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
