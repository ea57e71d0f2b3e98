/*
 * Turns the divider command line into one table, one JSON line or a stream of batch answers. The
 * arguments are scanned into named texts, read into a command, and joined with a value set loaded
 * from files or a series; a single lambda then answers a target for both the single run and the
 * batch. Help, refusals, an empty value set and the value listing all leave before any search is
 * set up. The value set, the prepared dividers and the JSON settings are built once and shared by
 * all batch answers, so they must exist before the first line is read.
 */
#include "divider_command.h"

#include "option_scan.h"
#include "table_text.h"

#include <algorithm>
#include <iterator>

namespace ohmpair::cli {

using namespace requests; // the request layer's reading and texts are what this command runs

// Exactly one outcome is set: Help, an Error, or a Command. Callers may therefore test Help and
// then Command, and use Error only when both are absent.
ParsedDivider ParseDividerArguments(std::span<const std::string_view> arguments) {
    constexpr std::string_view flags[] = {"--json", "--batch", "--list-values"};
    constexpr std::string_view own[] = {"--vin",       "--vout",      "--vref",       "--parts-per-leg",
                                        "--total-min", "--total-max", "--max-current"};
    constexpr std::string_view repeatable[] = {"--design", "--exclude"};
    constexpr std::string_view positional[] = {"ratio"};
    const KnownOptions known{flags,
                             [&own](std::string_view name) {
                                 // The prefix test has to come first, since substr(2) throws on a
                                 // name shorter than two characters. For "--vin", IsValueOption is
                                 // asked about "vin", while the list of own options is searched
                                 // for the whole "--vin".
                                 return (name.substr(0, 2) == "--" && IsValueOption(name.substr(2))) ||
                                        std::find(std::begin(own), std::end(own), name) != std::end(own);
                             },
                             repeatable, positional};
    const ScannedArguments scanned = ScanArguments(arguments, known);
    ParsedDivider parsed;
    // Help is answered before the texts are read, so a bad value elsewhere on the line does not
    // hide the usage text.
    if (scanned.Help) {
        parsed.Help = true;
        return parsed;
    }
    DividerReading reading = ReadDividerTexts(scanned.Texts);
    // Scanning and reading can each find a problem, so both go in here to settle on the one to
    // report.
    parsed.Error = FirstProblem(scanned, reading);
    if (parsed.Error.empty())
        parsed.Command = std::move(reading.Command);
    return parsed;
}

// The limits and defaults quoted here are plain text, not built from constants; a change to one of
// them must be repeated here.
std::string DividerUsageText() {
    return Cat({"Usage:\n"
                "  ohmpair-cli divider RATIO | --vin V --vout V | --vref V --vout V\n"
                "                      [--series E3|E6|E12|E24|E48|E96|E192] [--stock FILE]\n"
                "                      [--design FILE]... [--exclude V,...] [--parts-per-leg 1|2]\n"
                "                      [--total-min R] [--total-max R] [--max-current I] [--top N]\n"
                "                      [--tolerance T] [--json]\n"
                "  ohmpair-cli divider --batch [same options] < lines of RATIO or VIN VOUT\n"
                "  ohmpair-cli divider --design FILE... --list-values [--min R] [--max R]\n"
                "                      [--exclude V,...]\n"
                "\n"
                "Lists the standard-value pairs Rtop, Rbottom whose ratio Rbottom / (Rtop + Rbottom)\n"
                "comes closest to the target: the global optimum, ranked in exact arithmetic.\n"
                "  RATIO          Vout / Vin as a decimal (0.275) or a fraction (11/40), from\n"
                "                 1e-30 to below 1\n"
                "  --vin --vout   a divider from Vin to Vout: the ratio Vout / Vin\n"
                "  --vref --vout  a regulator's feedback divider, Vout = Vref (1 + Rtop / Rbottom):\n"
                "                 the ratio Vref / Vout\n"
                "  --parts-per-leg N  1 (default): one resistor a leg; 2: one, or two in series or\n"
                "                 in parallel\n"
                "  --total-min R --total-max R  the range of Rtop + Rbottom (default 1k to 1M;\n"
                "                 --total-min 0 --total-max inf lifts it); 0, or 1e-100 to 1e100\n"
                "  --max-current I  with --vin: Vin / (Rtop + Rbottom) at most I (\"100 uA\", 1e-4);\n"
                "                 it replaces the default total range\n"
                "  --series --stock --design --list-values --exclude --min --max --top --tolerance\n"
                "                 as for best\n"
                "  --json         one JSON object on one line\n"
                "  --batch        ratios from standard input, one per line (RATIO or VIN VOUT);\n"
                "                 one JSON line each\n"
                "\n"
                "Voltages and currents: 1e-100 to 1e100. Figures are written as for best.\n"
                "Ties of the ratio: fewer resistors first, then the smaller total, then Rbottom's\n"
                "values, smaller first.\n"
                "Exit status: 0 dividers listed; 1 none fits the total range, or no value to build\n"
                "one from; 2 a bad argument, a bad stock line, a design that cannot be read, or\n"
                "(--batch) any bad line.\n"});
}

RunResult RunDivider(std::span<const std::string_view> arguments, LineSource& input, OutputSink& output) {
    const ParsedDivider parsed = ParseDividerArguments(arguments);
    if (parsed.Help) {
        RunResult result;
        result.ExitStatus = ExitResult;
        result.Out = DividerUsageText();
        return result;
    }
    if (!parsed.Command)
        return Refuse(parsed.Error);
    const DividerCommand& command = *parsed.Command;

    RunResult failure;
    const std::optional<PreparedValues> values = LoadValues(command, "no divider", failure);
    if (!values)
        return failure;
    // Listing comes before the pairs limit and before the target is used, so it needs neither.
    if (command.ListValues)
        return ListDesignValues(*values);
    // This check needs the loaded values, so it cannot be part of parsing. It runs before any
    // batch input is read and ends with exit status 2.
    if (const std::string problem = PairsLimitProblem(command, *values); !problem.empty())
        return Refuse(Cat({"ohmpair-cli: ", problem}));

    // A batch works out the dividers of its set and total range once for all its ratios.
    std::optional<PreparedDividers> prepared;
    if (command.Batch) {
        // Only the legs and the total range are filled in; the ratio differs from line to line and
        // comes with each request.
        DividerRequest shape;
        shape.PartsPerLeg = command.PartsPerLeg;
        shape.TotalMin = command.TotalMin;
        shape.TotalMax = command.TotalMax;
        prepared.emplace(shape, values->Set);
    }
    // The JSON lines' settings and value texts, where the answers are JSON.
    std::optional<DividerJsonLines> jsonLines;
    // The answer lambda dereferences jsonLines unchecked when asked for JSON, so this condition
    // must cover each such call: a batch always asks for JSON, a single run only with --json.
    if (command.Batch || command.Json)
        jsonLines.emplace(command, *values);
    // The text that answers one target; found tells whether any divider fits.
    const auto answer = [&](const DividerTarget& target, bool json, std::string& error,
                            bool& found) -> std::optional<std::string> {
        // No request means a refusal with its reason in error, and found stays as the caller set
        // it. An empty result list is different: it still gives text, with found false.
        const std::optional<DividerRequest> request = MakeDividerRequest(command, target, *values, error);
        if (!request)
            return std::nullopt;
        const std::vector<DividerResult> results =
            prepared ? SearchBestDividers(*request, *prepared) : SearchBestDividers(*request, values->Set);
        found = !results.empty();
        return json ? jsonLines->Line(target, results) : DividerTable(command, target, *values, results);
    };
    if (!command.Batch) {
        std::string error;
        bool found = false;
        // Target is dereferenced unchecked: a command that gets here without --batch or
        // --list-values must carry one.
        std::optional<std::string> out = answer(*command.Target, command.Json, error, found);
        if (!out)
            return Refuse(Cat({"ohmpair-cli: ", error}));
        RunResult result;
        // When nothing fits, the table or JSON line still goes out, with exit status 1 instead of
        // 0.
        result.ExitStatus = found ? ExitResult : ExitNoPair;
        result.Out = std::move(*out);
        return result;
    }
    // In a batch an empty list is an answer like any other.
    return RunBatch(input, output,
                    [&](std::string_view text, std::string& reason) -> std::optional<std::string> {
                        // RunBatch may call this from several threads at once, for instance when
                        // 32 lines arrive together on a multi-core machine (32 / 16 = 2 shares).
                        // Target, found and the results are local to the call; what is captured is
                        // shared, so it must only be read here. Returning nothing makes the line
                        // an error object and the final exit status 2, while later lines are still
                        // answered.
                        const std::optional<DividerTarget> target = ReadBatchLine(text, reason);
                        if (!target)
                            return std::nullopt;
                        bool found = false;
                        return answer(*target, true, reason, found);
                    });
}

} // namespace ohmpair::cli
