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

std::string Ohms(MicroOhms value) {
    return JsonNumber(NearestDouble(Fraction{BigUnsigned(static_cast<std::uint64_t>(value)),
                                             BigUnsigned(static_cast<std::uint64_t>(MicroOhmsPerOhm))}));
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
    return reading.Value;
}

ParsedBest ParseBestArguments(std::span<const std::string_view> arguments) {
    BestRequest request;
    bool targetGiven = false;
    constexpr std::string_view flags[] = {"--json", "--batch"};
    constexpr std::string_view repeatable[] = {"--exclude"};
    const KnownOptions known{flags,
                             [](std::string_view name) {
                                 return IsValueOption(name) || name == "--parts" || name == "--topology";
                             },
                             repeatable};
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
        } else if (IsValueOption(name)) {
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
    if (request.Batch && targetGiven)
        return Refused({"unexpected TARGET ", Quoted(request.TargetText),
                        " with --batch; the targets come from standard input"});
    if (!request.Batch && !targetGiven)
        return Refused({"missing TARGET for best"});
    ParsedBest parsed;
    parsed.Request = request;
    return parsed;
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

std::vector<std::string> BestTableRow(std::size_t rank, const NetworkResult& result) {
    const NetworkFigures& f = result.Figures;
    return {std::to_string(rank),
            NetworkText(result.Net),
            Printed("%.10g", f.Value),
            f.ErrorPercent == 0 ? std::string("0") : Printed("%+.4g", f.ErrorPercent),
            Cat({Printed("%.7g", f.WorstLow), " .. ", Printed("%.7g", f.WorstHigh)}),
            Printed("%.3g", f.SpreadPercent)};
}

std::string BestTable(std::string_view targetText, const BestSetup& setup,
                      const std::vector<NetworkResult>& results) {
    const double tolerance = NearestDouble(setup.Search.Tolerance) * 100;
    std::string out =
        Cat({"Target ", targetText, " ", Ohm, ", ", setup.SeriesLabel, ", up to ",
             std::to_string(setup.Search.MaxParts), setup.Search.MaxParts == 1 ? " resistor" : " resistors",
             ", ", TopologyFilterName(setup.Search.Topologies), " topology, tolerance ",
             Printed("%.4g", tolerance), " %\n"});

    std::vector<std::vector<std::string>> rows;
    rows.push_back(BestTableHeading());
    for (std::size_t r = 0; r < results.size(); ++r)
        rows.push_back(BestTableRow(r + 1, results[r]));
    out += TableText(rows, {true, false, true, true, false, true});
    return out;
}

std::string BestJson(std::string_view targetText, const ExactDecimal& target, const BestSetup& setup,
                     const std::vector<NetworkResult>& results) {
    std::string json = Cat(
        {"{\"target\":", JsonString(targetText), ",\"target_exact\":", JsonString(ExactText(target)),
         ",\"series\":", JsonString(setup.SeriesLabel), ",\"parts\":", std::to_string(setup.Search.MaxParts),
         ",\"topology\":", JsonString(TopologyFilterName(setup.Search.Topologies)),
         ",\"tolerance\":", JsonNumber(NearestDouble(setup.Search.Tolerance)), ",\"results\":["});
    for (std::size_t r = 0; r < results.size(); ++r) {
        const Network& net = results[r].Net;
        const NetworkFigures& f = results[r].Figures;
        if (r > 0)
            json += ',';
        json += Cat({"{\"rank\":", std::to_string(r + 1),
                     ",\"topology\":", JsonString(TopologyName(net.Kind)), ",\"resistors\":["});
        for (int p = 0; p < PartCount(net.Kind); ++p) {
            if (p > 0)
                json += ',';
            json += Ohms(net.Resistors[static_cast<std::size_t>(p)]);
        }
        json += Cat({"],\"network\":", JsonString(NetworkText(net)), ",\"value\":", JsonNumber(f.Value),
                     ",\"value_exact\":", JsonString(ExactValueText(net)), ",\"error_percent\":",
                     JsonNumber(f.ErrorPercent), ",\"worst_case\":[", JsonNumber(f.WorstLow), ",",
                     JsonNumber(f.WorstHigh), "],\"spread_percent\":", JsonNumber(f.SpreadPercent), "}"});
    }
    json += "]}\n";
    return json;
}

std::string BestUsageText() {
    // Written with "%O" for the ohm sign, which is put in afterwards in UTF-8 bytes.
    std::string text =
        "Usage:\n"
        "  ohmpair-cli best TARGET [--series E3|E6|E12|E24|E48|E96|E192] [--stock FILE]\n"
        "                   [--exclude V,...] [--parts 1|2|3|4] [--topology any|series|parallel]\n"
        "                   [--min R] [--max R] [--top N] [--tolerance T] [--json]\n"
        "  ohmpair-cli best --batch [same options] < targets\n"
        "\n"
        "Lists the networks of one to four standard resistors whose value comes closest\n"
        "to TARGET: the global optimum over the whole value set, ranked in exact arithmetic.\n"
        "  --series S     the value series (default E24), 1 %O to 10 M%O unless --min/--max say\n"
        "  --stock FILE   the values on hand instead: one per line, optionally with a count\n"
        "                 of pieces (4k7 2); blank lines and # comments are skipped\n"
        "  --exclude V,.. values not to use\n"
        "  --parts N      up to N resistors, 1 to 4 (default 2); four take a set of at most\n"
        "                 2200 values\n"
        "  --topology T   any (default; mixed networks too), series or parallel\n"
        "  --min R --max R  the range of values, both ends included (10 m%O to 1 G%O)\n"
        "  --top N        how many networks to list (default 5, at most 1000)\n"
        "  --tolerance T  the resistors' tolerance in percent (default: the series' class,\n"
        "                 1% for a stock)\n"
        "  --json         one JSON object on one line\n"
        "  --batch        targets from standard input, one per line; one JSON line each\n"
        "\n"
        "Values: 4321, 4k7, 4.7e3, 0R47, and with a unit \"4.7 k%O\", 4k7ohm.\n"
        "Exit status: 0 networks listed; 1 no value to build one from; 2 a bad argument,\n"
        "a bad stock line, or (--batch) any bad target line.\n";
    for (std::size_t at = text.find("%O"); at != std::string::npos; at = text.find("%O", at))
        text.replace(at, 2, Ohm);
    return text;
}

} // namespace ohmpair::cli
