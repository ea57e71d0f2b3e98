#include "best_command.h"

#include "json_text.h"
#include "network_text.h"
#include "option_scan.h"
#include "quoted.h"
#include "shortest_text.h"
#include "table_text.h"
#include "value_options.h"
#include "value_parser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace ohmpair::cli {
namespace {

constexpr std::string_view Ohm = OhmText;

ParsedBest Refused(std::initializer_list<std::string_view> message) {
    ParsedBest parsed;
    parsed.Error = Cat({"ohmpair-cli: "}) + Cat(message);
    return parsed;
}

std::string_view TopologyFilterName(TopologyFilter filter) {
    switch (filter) {
    case TopologyFilter::Any:
        return "any";
    case TopologyFilter::Series:
        return "series";
    case TopologyFilter::Parallel:
        return "parallel";
    }
    return "any";
}

} // namespace

std::optional<ExactDecimal> ReadTarget(std::string_view text, std::string& error) {
    const ExactReading reading = ReadExactValue(text, Quantity::Resistance);
    switch (reading.Problem) {
    case ReadProblem::None:
        break;
    case ReadProblem::WrongUnit:
        error = Cat({"TARGET ", Quoted(text), " is not a resistance"});
        return std::nullopt;
    case ReadProblem::TooManyDigits:
        error = Cat({"TARGET ", Quoted(text), " has more than 60 significant digits"});
        return std::nullopt;
    case ReadProblem::NotAValue:
        error = Cat({"TARGET ", Quoted(text), " is not a value", ValueExamples});
        return std::nullopt;
    }
    const double approx = NearestDouble(reading.Value);
    if (reading.Value.Negative || !(approx > 0) || !std::isfinite(approx)) {
        error = Cat({"TARGET ", Quoted(text), " is not a positive finite resistance"});
        return std::nullopt;
    }
    // Beyond these every network misses by a factor of a thousand or more, and the error
    // percentage of a target near the smallest doubles would not be a number.
    if (Compare(reading.Value, ExactDecimal{false, "1", LowestTargetExponent}) < 0 ||
        Compare(reading.Value, ExactDecimal{false, "1", HighestTargetExponent}) > 0) {
        error = Cat({"TARGET ", Quoted(text), " is not between 1 \xC2\xB5", Ohm, " and 1 P", Ohm,
                     " (1e-6 to 1e15 ", Ohm, ")"});
        return std::nullopt;
    }
    return reading.Value;
}

ParsedBest ParseBestArguments(std::span<const std::string_view> arguments) {
    BestRequest request;
    bool targetGiven = false;
    constexpr std::string_view flags[] = {"--json", "--batch", ValueFlags[0]};
    const KnownOptions known{flags,
                             [](std::string_view name) {
                                 return IsValueOption(name) || name == "--parts" || name == "--topology";
                             },
                             RepeatableValueOptions};
    const auto positional = [&](std::string_view argument) -> std::string {
        if (targetGiven)
            return Cat({"unexpected argument ", Quoted(argument), "; TARGET is already given"});
        std::string error;
        const auto target = ReadTarget(argument, error);
        if (!target)
            return error;
        targetGiven = true;
        request.Target = *target;
        request.TargetText = argument;
        return {};
    };
    const auto option = [&](std::string_view name, std::string_view value) -> std::string {
        std::string error;
        if (name == "--json" || name == "--batch") {
            (name == "--json" ? request.Json : request.Batch) = true;
        } else if (IsValueOption(name) || name == "--list-values") {
            ReadValueOption(name, value, request, error);
        } else if (name == "--parts") {
            const auto parts = ReadWhole(value, 1, 4);
            if (!parts)
                return Cat({"--parts ", Quoted(value), " is not 1, 2, 3 or 4"});
            request.Parts = static_cast<int>(*parts);
        } else if (value == "any") {
            request.Topologies = TopologyFilter::Any;
        } else if (value == "series") {
            request.Topologies = TopologyFilter::Series;
        } else if (value == "parallel") {
            request.Topologies = TopologyFilter::Parallel;
        } else {
            return Cat({"--topology ", Quoted(value), " is not any, series or parallel"});
        }
        return error;
    };
    bool help = false;
    if (const std::string problem = ScanArguments(arguments, known, positional, option, help);
        !problem.empty())
        return Refused({problem});
    if (help) {
        ParsedBest parsed;
        parsed.Help = true;
        return parsed;
    }

    if (const std::string conflict = CheckValueOptions(request); !conflict.empty())
        return Refused({conflict});
    if (const std::string problem = ListValuesProblem(request, request.Json, request.Batch); !problem.empty())
        return Refused({problem});
    if (request.ListValues) {
        // A listing searches nothing: a TARGET may stand.
        ParsedBest parsed;
        parsed.Request = request;
        return parsed;
    }
    if (request.Batch && targetGiven)
        return Refused({"unexpected TARGET ", Quoted(request.TargetText),
                        " with --batch; the targets come from standard input"});
    if (!request.Batch && !targetGiven)
        return Refused({"missing TARGET for best"});
    ParsedBest parsed;
    parsed.Request = request;
    return parsed;
}

std::string FourPartsProblem(const BestRequest& request, const PreparedValues& values) {
    if (request.Parts != 4 || values.Set.Values.size() <= MostValuesForFourParts)
        return {};
    return Cat({"--parts 4 takes at most ", std::to_string(MostValuesForFourParts), " values; the set has ",
                std::to_string(values.Set.Values.size()), " (narrow it with --min and --max)"});
}

BestSetup MakeBestSetup(const BestRequest& request, PreparedValues values) {
    BestSetup setup;
    setup.Set = std::move(values.Set);
    setup.SeriesLabel = std::move(values.SeriesLabel);
    setup.Search.MaxParts = request.Parts;
    setup.Search.Topologies = request.Topologies;
    setup.Search.Top = request.Top;
    setup.Search.Tolerance = values.Tolerance;
    return setup;
}

std::optional<BestSetup> PrepareBest(const BestRequest& request, const std::string* stockText,
                                     std::string& error) {
    std::optional<PreparedValues> values = PrepareValues(request, stockText, error);
    if (!values)
        return std::nullopt;
    return MakeBestSetup(request, std::move(*values));
}

std::vector<std::string> BestTableHeading() {
    return {"rank", "network", Cat({"value ", Ohm}), "error %", Cat({"worst case ", Ohm}), "spread %"};
}

BestColumns BestTableColumns(const std::vector<NetworkResult>& results) {
    BestColumns columns;
    for (const NetworkResult& result : results) {
        const NetworkFigures& f = result.Figures;
        columns.Value.Fit(f.Value);
        columns.Error.Fit(f.ErrorPercent);
        columns.Worst.Fit(f.WorstLow);
        columns.Worst.Fit(f.WorstHigh);
        columns.Spread.Fit(f.SpreadPercent);
    }
    return columns;
}

std::vector<std::string> BestTableRow(std::size_t rank, const NetworkResult& result,
                                      const BestColumns& columns) {
    const NetworkFigures& f = result.Figures;
    return {std::to_string(rank),
            NetworkText(result.Net),
            columns.Value.Text(f.Value),
            columns.Error.SignedText(f.ErrorPercent),
            columns.Worst.BandText(f.WorstLow, f.WorstHigh),
            columns.Spread.Text(f.SpreadPercent)};
}

std::string BestTable(std::string_view targetText, const BestSetup& setup,
                      const std::vector<NetworkResult>& results) {
    const double tolerance = NearestDouble(setup.Search.Tolerance) * 100;
    std::string out =
        Cat({"Target ", targetText, " ", Ohm, ", ", setup.SeriesLabel, ", up to ",
             std::to_string(setup.Search.MaxParts), setup.Search.MaxParts == 1 ? " resistor" : " resistors",
             ", ", TopologyFilterName(setup.Search.Topologies), " topology, tolerance ",
             FigureText(tolerance, 4), " %\n"});

    const BestColumns columns = BestTableColumns(results);
    std::vector<std::vector<std::string>> rows;
    rows.push_back(BestTableHeading());
    for (std::size_t r = 0; r < results.size(); ++r)
        rows.push_back(BestTableRow(r + 1, results[r], columns));
    out += TableText(rows, {true, false, true, true, false, true});
    return out;
}

std::string BestJson(std::string_view targetText, const ExactDecimal& target, const BestSetup& setup,
                     const std::vector<NetworkResult>& results) {
    // Appended piece by piece into one string: a batch writes thousands of these lines.
    std::string json;
    json.reserve(256 + 320 * results.size());
    json += "{\"target\":";
    AppendJsonString(json, targetText);
    json += ",\"target_exact\":";
    AppendJsonString(json, ExactText(target));
    json += ",\"series\":";
    AppendJsonString(json, setup.SeriesLabel);
    json += ",\"parts\":";
    json += std::to_string(setup.Search.MaxParts);
    json += ",\"topology\":";
    AppendJsonString(json, TopologyFilterName(setup.Search.Topologies));
    json += ",\"tolerance\":";
    AppendJsonNumber(json, NearestDouble(setup.Search.Tolerance));
    json += ",\"results\":[";
    for (std::size_t r = 0; r < results.size(); ++r) {
        const Network& net = results[r].Net;
        const NetworkFigures& f = results[r].Figures;
        if (r > 0)
            json += ',';
        json += "{\"rank\":";
        json += std::to_string(r + 1);
        json += ",\"topology\":";
        AppendJsonString(json, TopologyName(net.Kind));
        json += ",\"resistors\":[";
        for (int p = 0; p < PartCount(net.Kind); ++p) {
            if (p > 0)
                json += ',';
            AppendJsonNumber(json, OhmsOf(net.Resistors[static_cast<std::size_t>(p)]));
        }
        json += "],\"network\":";
        AppendJsonString(json, NetworkText(net));
        json += ",\"value\":";
        AppendJsonNumber(json, f.Value);
        json += ",\"value_exact\":";
        AppendJsonString(json, ExactValueText(net));
        json += ",\"error_percent\":";
        AppendJsonNumber(json, f.ErrorPercent);
        json += ",\"worst_case\":[";
        AppendJsonNumber(json, f.WorstLow);
        json += ',';
        AppendJsonNumber(json, f.WorstHigh);
        json += "],\"spread_percent\":";
        AppendJsonNumber(json, f.SpreadPercent);
        json += '}';
    }
    json += "]}\n";
    return json;
}

std::string BestUsageText() {
    // Written with "%O" for the ohm sign, which is put in afterwards in UTF-8 bytes.
    std::string text =
        "Usage:\n"
        "  ohmpair-cli best TARGET [--series E3|E6|E12|E24|E48|E96|E192] [--stock FILE]\n"
        "                   [--design FILE]... [--exclude V,...] [--parts 1|2|3|4]\n"
        "                   [--topology any|series|parallel] [--min R] [--max R] [--top N]\n"
        "                   [--tolerance T] [--json]\n"
        "  ohmpair-cli best --batch [same options] < targets\n"
        "  ohmpair-cli best --design FILE... --list-values [--min R] [--max R] [--exclude V,...]\n"
        "\n"
        "Lists the networks of one to four standard resistors whose value comes closest\n"
        "to TARGET: the global optimum over the whole value set, ranked in exact arithmetic.\n"
        "TARGET lies from 1 \xC2\xB5%O to 1 P%O (1e-6 to 1e15).\n"
        "  --series S     the value series (default E24), 1 %O to 10 M%O unless --min/--max say\n"
        "  --stock FILE   the values on hand instead: one per line, optionally with a count\n"
        "                 of pieces (4k7 2); blank lines and # comments are skipped\n"
        "  --design FILE  the values a design already uses instead, each as often as needed:\n"
        "                 a KiCad schematic (.kicad_sch, with its sheets) or a BOM (.csv);\n"
        "                 the resistors R1, R2, ... with a Value that reads as a resistance\n"
        "                 (10K, 4K7, 2,2K, 0R47, \"220 %O\", \"100k 1%\"); again for more designs\n"
        "  --list-values  with --design: list the values the search would use instead of\n"
        "                 searching, one a line: VALUE<tab># REFERENCES<tab>FILE, a stock file\n"
        "                 that --stock reads\n"
        "  --exclude V,.. values not to use\n"
        "  --parts N      up to N resistors, 1 to 4 (default 2); four take a set of at most\n"
        "                 2200 values\n"
        "  --topology T   any (default; mixed networks too), series or parallel\n"
        "  --min R --max R  the range of values, both ends included (10 m%O to 1 G%O)\n"
        "  --top N        how many networks to list (default 5, at most 1000)\n"
        "  --tolerance T  the resistors' tolerance in percent (default: the series' class,\n"
        "                 1% for a stock or a design)\n"
        "  --json         one JSON object on one line\n"
        "  --batch        targets from standard input, one per line; one JSON line each\n"
        "\n"
        "Values: 4321, 4k7, 4.7e3, 0R47, and with a unit \"4.7 k%O\", 4k7ohm.\n"
        "Figures: plain from 0.00001 to below 1e12; a table column with a figure beyond\n"
        "is written in exponent form throughout (1e+00 .. 1e+12).\n"
        "Exit status: 0 networks listed; 1 no value to build one from; 2 a bad argument,\n"
        "a bad stock line, a design that cannot be read, or (--batch) any bad target line.\n";
    for (std::size_t at = text.find("%O"); at != std::string::npos; at = text.find("%O", at))
        text.replace(at, 2, Ohm);
    return text;
}

} // namespace ohmpair::cli
