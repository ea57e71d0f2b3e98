#include "best_command.h"

#include "json_text.h"
#include "network_text.h"
#include "quoted.h"
#include "shortest_text.h"
#include "value_parser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace ohmpair::cli {
namespace {

constexpr std::string_view Ohm = "\xCE\xA9";
constexpr std::size_t MaxTop = 1000;
constexpr std::string_view ValueExamples = " (for example 4321, 4k7, 4.7e3, 0R47 or \"4.7 k\xCE\xA9\")";

// Pieces joined into one string (GCC 12 warns wrongly about long chains of string +).
std::string Cat(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces)
        text += piece;
    return text;
}

ParsedBest Refused(std::initializer_list<std::string_view> message) {
    ParsedBest parsed;
    parsed.Error = Cat({"ohmpair-cli: "}) + Cat(message);
    return parsed;
}

// A resistance for an option: positive, within 10 mΩ to 1 GΩ.
std::optional<ExactDecimal> ReadOptionResistance(std::string_view text, std::string& error) {
    const ExactReading reading = ReadExactValue(text, Quantity::Resistance);
    if (reading.Problem == ReadProblem::WrongUnit) {
        error = Cat({Quoted(text), " is not a resistance"});
        return std::nullopt;
    }
    if (reading.Problem != ReadProblem::None) {
        error = Cat({Quoted(text), " is not a value", ValueExamples});
        return std::nullopt;
    }
    const ExactDecimal lowest{false, "1", -2};
    const ExactDecimal highest{false, "1", 9};
    if (Compare(reading.Value, lowest) < 0 || Compare(reading.Value, highest) > 0) {
        error = Cat({Quoted(text), " is outside 10 m", Ohm, " to 1 G", Ohm});
        return std::nullopt;
    }
    return reading.Value;
}

// A whole number in [low, high], digits only.
std::optional<std::size_t> ReadWhole(std::string_view text, std::size_t low, std::size_t high) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::size_t value = 0;
    for (const char c : text)
        value = value * 10 + static_cast<std::size_t>(c - '0');
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// A tolerance in percent, the sign optional: "5%", "0.5", "1e-1%". Returned as a fraction.
std::optional<ExactDecimal> ReadTolerance(std::string_view text) {
    if (!text.empty() && text.back() == '%')
        text.remove_suffix(1);
    // A plain number: no unit, no multiplier letter.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        }))
        return std::nullopt;
    const ExactReading reading = ReadExactValue(text, Quantity::Resistance);
    if (reading.Problem != ReadProblem::None || reading.Value.Negative)
        return std::nullopt;
    ExactDecimal fraction = reading.Value;
    if (fraction.Digits != "0")
        fraction.Exponent -= 2;
    if (Compare(fraction, ExactDecimal{false, "1", 0}) >= 0 || fraction.Exponent < -100)
        return std::nullopt;
    return fraction;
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

std::string JsonNumber(double value) { return std::isfinite(value) ? ShortestText(value) : "null"; }

std::string Ohms(MicroOhms value) {
    return JsonNumber(NearestDouble(Fraction{BigUnsigned(static_cast<std::uint64_t>(value)),
                                             BigUnsigned(static_cast<std::uint64_t>(MicroOhmsPerOhm))}));
}

std::string Printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Columns on a terminal: UTF-8 continuation bytes take none.
std::size_t Width(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void Pad(std::string& line, std::string_view cell, std::size_t width, bool right) {
    const std::size_t fill = width > Width(cell) ? width - Width(cell) : 0;
    if (right)
        line.append(fill, ' ');
    line += cell;
    if (!right)
        line.append(fill, ' ');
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
    std::vector<std::string_view> seen; // options given once
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (LooksLikeValue(argument)) {
            if (targetGiven)
                return Refused({"unexpected argument ", Quoted(argument), "; TARGET is already given"});
            std::string error;
            const auto target = ReadTarget(argument, error);
            if (!target)
                return Refused({error});
            targetGiven = true;
            request.Target = *target;
            request.TargetText = argument;
            continue;
        }
        if (argument == "--help") {
            ParsedBest parsed;
            parsed.Help = true;
            return parsed;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        constexpr std::string_view flags[] = {"--json", "--batch"};
        constexpr std::string_view valued[] = {"--series", "--stock", "--exclude", "--parts",    "--topology",
                                               "--min",    "--max",   "--top",     "--tolerance"};
        const bool flag = std::find(std::begin(flags), std::end(flags), name) != std::end(flags);
        const bool takesValue = std::find(std::begin(valued), std::end(valued), name) != std::end(valued);
        if (!flag && !takesValue)
            return Refused({"unknown option ", Quoted(argument)});
        if (name != "--exclude") {
            if (std::find(seen.begin(), seen.end(), name) != seen.end())
                return Refused({"option ", Quoted(name), " is given more than once"});
            seen.push_back(name);
        }
        if (flag) {
            if (equals != std::string_view::npos)
                return Refused({"option ", Quoted(name), " takes no value: ", Quoted(argument)});
            (name == "--json" ? request.Json : request.Batch) = true;
            continue;
        }

        std::string_view value;
        if (equals != std::string_view::npos)
            value = argument.substr(equals + 1);
        else if (i + 1 < arguments.size() && arguments[i + 1].substr(0, 2) != "--")
            value = arguments[++i];
        if (value.empty())
            return Refused({"option ", Quoted(name), " needs a value"});

        std::string error;
        if (name == "--series") {
            const auto series = SeriesFromName(value);
            if (!series)
                return Refused({"series ", Quoted(value), " is not one of E3, E6, E12, E24, E48, E96, E192"});
            request.SeriesChoice = *series;
            request.SeriesGiven = true;
        } else if (name == "--stock") {
            request.StockPath = value;
        } else if (name == "--exclude") {
            std::string_view rest = value;
            while (true) {
                const std::size_t comma = rest.find(',');
                const std::string_view item = rest.substr(0, comma);
                const auto excluded = ReadOptionResistance(item, error);
                if (!excluded)
                    return Refused({"--exclude ", error});
                // A value finer than a micro-ohm is in no set; there is nothing to drop.
                if (const auto microOhms = ToMicroOhms(*excluded, RoundTo::Exact))
                    request.Excluded.push_back(*microOhms);
                if (comma == std::string_view::npos)
                    break;
                rest = rest.substr(comma + 1);
            }
        } else if (name == "--parts") {
            const auto parts = ReadWhole(value, 1, 3);
            if (!parts)
                return Refused({"--parts ", Quoted(value), " is not 1, 2 or 3"});
            request.Parts = static_cast<int>(*parts);
        } else if (name == "--topology") {
            if (value == "any")
                request.Topologies = TopologyFilter::Any;
            else if (value == "series")
                request.Topologies = TopologyFilter::Series;
            else if (value == "parallel")
                request.Topologies = TopologyFilter::Parallel;
            else
                return Refused({"--topology ", Quoted(value), " is not any, series or parallel"});
        } else if (name == "--min" || name == "--max") {
            const auto bound = ReadOptionResistance(value, error);
            if (!bound)
                return Refused({name, " ", error});
            // The range's ends in whole micro-ohms, rounded inward.
            if (name == "--min")
                request.Min = ToMicroOhms(*bound, RoundTo::Up);
            else
                request.Max = ToMicroOhms(*bound, RoundTo::Down);
        } else if (name == "--top") {
            const auto top = ReadWhole(value, 1, MaxTop);
            if (!top)
                return Refused({"--top ", Quoted(value), " is not a whole number from 1 to 1000"});
            request.Top = *top;
        } else {
            request.Tolerance = ReadTolerance(value);
            if (!request.Tolerance)
                return Refused({"tolerance ", Quoted(value),
                                " is not a percentage from 0 to below 100 (for example 5%)"});
        }
    }

    if (request.SeriesGiven && !request.StockPath.empty())
        return Refused({"options '--series' and '--stock' exclude each other"});
    if (request.Min && request.Max && *request.Min > *request.Max)
        return Refused({"--min is above --max"});
    if (request.Batch && targetGiven)
        return Refused({"unexpected TARGET ", Quoted(request.TargetText),
                        " with --batch; the targets come from standard input"});
    if (!request.Batch && !targetGiven)
        return Refused({"missing TARGET for best"});
    ParsedBest parsed;
    parsed.Request = request;
    return parsed;
}

std::optional<BestSetup> PrepareBest(const BestRequest& request, const std::string* stockText,
                                     std::string& error) {
    BestSetup setup;
    ValueRange range;
    if (stockText) {
        const StockReading stock = ReadStock(*stockText);
        if (stock.ErrorLine != 0) {
            error = Cat({"ohmpair-cli: stock file ", Quoted(request.StockPath), " line ",
                         std::to_string(stock.ErrorLine), ": ", stock.Error});
            return std::nullopt;
        }
        // A stock is used as it is unless a range is asked for.
        range = {request.Min.value_or(LowestValue), request.Max.value_or(HighestValue)};
        setup.Set = StockValues(stock.Entries, range);
        setup.SeriesLabel = "stock";
    } else {
        range = {request.Min.value_or(range.Min), request.Max.value_or(range.Max)};
        setup.Set = SeriesValues(request.SeriesChoice, range);
        setup.SeriesLabel = SeriesName(request.SeriesChoice);
    }
    setup.Set = Excluding(setup.Set, request.Excluded);
    setup.Search.MaxParts = request.Parts;
    setup.Search.Topologies = request.Topologies;
    setup.Search.Top = request.Top;
    // A stock list has no tolerance class; 1 % is the common one.
    setup.Search.Tolerance = request.Tolerance.value_or(stockText ? ExactDecimal{false, "1", -2}
                                                                  : SeriesTolerance(request.SeriesChoice));
    return setup;
}

std::string NothingToSearch(const BestSetup& setup) {
    if (setup.SeriesLabel == "stock")
        return "ohmpair-cli: no network: the stock has no values left in the range";
    return Cat({"ohmpair-cli: no network: ", setup.SeriesLabel, " has no values left in the range"});
}

std::array<std::string, 6> BestTableHeading() {
    return {"rank", "network", Cat({"value ", Ohm}), "error %", Cat({"worst case ", Ohm}), "spread %"};
}

std::array<std::string, 6> BestTableRow(std::size_t rank, const NetworkResult& result) {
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

    std::vector<std::array<std::string, 6>> rows;
    rows.push_back(BestTableHeading());
    for (std::size_t r = 0; r < results.size(); ++r)
        rows.push_back(BestTableRow(r + 1, results[r]));
    std::array<std::size_t, 6> widths{};
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], Width(row[c]));
    constexpr std::array<bool, 6> right = {true, false, true, true, false, true};
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += "  ";
            Pad(line, row[c], widths[c], right[c]);
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line;
        out += '\n';
    }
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

std::string BatchErrorJson(std::size_t line, std::string_view text, std::string_view message) {
    const std::string number = std::to_string(line);
    return Cat({"{\"line\":", number, ",\"input\":", JsonString(text),
                ",\"error\":", JsonString(Cat({"line ", number, ": ", message})), "}\n"});
}

std::string BestUsageText() {
    return Cat({"Usage:\n"
                "  ohmpair-cli best TARGET [--series E3|E6|E12|E24|E48|E96|E192] [--stock FILE]\n"
                "                   [--exclude V,...] [--parts 1|2|3] [--topology any|series|parallel]\n"
                "                   [--min R] [--max R] [--top N] [--tolerance T] [--json]\n"
                "  ohmpair-cli best --batch [same options] < targets\n"
                "\n"
                "Lists the networks of one to three standard resistors whose value comes closest\n"
                "to TARGET: the global optimum over the whole value set, ranked in exact arithmetic.\n"
                "  --series S     the value series (default E24), ",
                "1 ", Ohm, " to 10 M", Ohm,
                " unless --min/--max say\n"
                "  --stock FILE   the values on hand instead: one per line, optionally with a count\n"
                "                 of pieces (4k7 2); blank lines and # comments are skipped\n"
                "  --exclude V,.. values not to use\n"
                "  --parts N      up to N resistors (default 2)\n"
                "  --topology T   any (default; mixed networks too), series or parallel\n"
                "  --min R --max R  the range of values, both ends included (10 m",
                Ohm, " to 1 G", Ohm,
                ")\n"
                "  --top N        how many networks to list (default 5, at most 1000)\n"
                "  --tolerance T  the resistors' tolerance in percent (default: the series' class,\n"
                "                 1% for a stock)\n"
                "  --json         one JSON object on one line\n"
                "  --batch        targets from standard input, one per line; one JSON line each\n"
                "\n"
                "Values: 4321, 4k7, 4.7e3, 0R47, and with a unit \"4.7 k",
                Ohm,
                "\", 4k7ohm.\n"
                "Exit status: 0 networks listed; 1 no value to build one from; 2 a bad argument,\n"
                "a bad stock line, or (--batch) any bad target line.\n"});
}

} // namespace ohmpair::cli
