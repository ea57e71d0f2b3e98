/*
 * Turns the texts of a network request into search settings, and the networks found into a table
 * or JSON. ReadNetworkTexts fills a BestRequest, and PrepareBest joins it with the value set into
 * a BestSetup. That setup holds no target, so one serves a whole batch. The caller searches with
 * it and hands the results to BestTable for people or to BestJson and BestJsonLines for programs.
 */
#include "network_request.h"

#include "double_bits.h"
#include "json_text.h"
#include "network_text.h"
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

namespace ohmpair::requests {

using namespace std::string_view_literals; // JSON pieces appended without measuring them
namespace {

constexpr std::string_view Ohm = OhmText;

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

// Compares with the names TopologyFilterName gives, so reading and writing a filter share one
// spelling. The match is exact, letter case included.
std::optional<TopologyFilter> TopologyFilterFromName(std::string_view name) {
    for (const TopologyFilter filter :
         {TopologyFilter::Any, TopologyFilter::Series, TopologyFilter::Parallel})
        if (TopologyFilterName(filter) == name)
            return filter;
    return std::nullopt;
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
    // Sign and zero are checked before the range, so "0" is reported as not positive rather than
    // as out of range.
    if (reading.Value.Negative || reading.Value.Digits == "0") {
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
    // Both comparisons above are strict and made on exact decimals, so a target of exactly 1e-6 or
    // 1e15 gets through.
    return reading.Value;
}

NetworkReading ReadNetworkTexts(const NamedTexts& texts) {
    BestRequest request;
    bool targetGiven = false;
    // Returns the problem of one text, empty when it was read well. It writes straight into
    // request, which may be half filled after a refusal; that does no harm, because request is
    // handed out only when no problem was noted.
    const auto read = [&](std::string_view name, std::string_view text) -> std::string {
        std::string error;
        if (name == "target") {
            if (targetGiven)
                return Cat({"unexpected argument ", Quoted(text), "; TARGET is already given"});
            const auto target = ReadTarget(text, error);
            if (!target)
                return error;
            // Set only after a good reading: a second TARGET after a refused one is judged by
            // itself, not reported as unexpected.
            targetGiven = true;
            request.Target = *target;
            request.TargetText = text;
        } else if (name == "json" || name == "batch") {
            (name == "json" ? request.Json : request.Batch) = true;
        } else if (IsValueOption(name)) {
            // A refusal arrives through error, which is still empty on success and is returned at
            // the end.
            ReadValueOption(name, text, request, error);
        } else if (name == "parts") {
            const auto parts = ReadWhole(text, 1, 4);
            if (!parts)
                return Cat({"--parts ", Quoted(text), " is not 1, 2, 3 or 4"});
            request.Parts = static_cast<int>(*parts);
        } else if (name == "topology") {
            const auto topology = TopologyFilterFromName(text);
            if (!topology)
                return Cat({"--topology ", Quoted(text), " is not any, series or parallel"});
            request.Topologies = *topology;
        } else {
            return UnknownName(name);
        }
        return error;
    };
    // Request starts empty and is filled on the last step alone, so every early return below
    // leaves the caller without one. Checks on the texts together wait until each text reads well,
    // as they would otherwise judge defaults left in place of refused texts.
    NetworkReading reading{ReadEach(texts, read), std::nullopt};
    if (!reading.Problems.empty())
        return reading;
    // The combined checks stop at the first that fails, so at most one such problem is reported,
    // and their order decides which.
    if (const Conflict conflict = CheckValueOptions(request); !conflict.Message.empty()) {
        AddProblem(reading, conflict.Field, texts, conflict.Message);
        return reading;
    }
    if (std::string problem = ListValuesProblem(request, request.Json, request.Batch); !problem.empty()) {
        AddProblem(reading, "list-values", texts, std::move(problem));
        return reading;
    }
    // A listing searches nothing: a TARGET may stand.
    if (!request.ListValues) {
        if (request.Batch && targetGiven) {
            AddProblem(reading, "target", texts,
                       Cat({"unexpected TARGET ", Quoted(request.TargetText),
                            " with --batch; the targets come from standard input"}));
            return reading;
        }
        // An absent TARGET goes into Missing, not Problems, since there is no text to blame; Ok()
        // is false either way.
        if (!request.Batch && !targetGiven) {
            reading.Missing = "missing TARGET for best";
            return reading;
        }
    }
    reading.Request = std::move(request);
    return reading;
}

// The limit concerns four parts alone, and a set of exactly MostValuesForFourParts values still
// passes. PrepareBest does not make this check, so a caller asks for it separately.
std::string FourPartsProblem(const BestRequest& request, const PreparedValues& values) {
    if (request.Parts != 4 || values.Set.Values.size() <= MostValuesForFourParts)
        return {};
    return Cat({"--parts 4 takes at most ", std::to_string(MostValuesForFourParts), " values; the set has ",
                std::to_string(values.Set.Values.size()), " (narrow it with --min and --max)"});
}

// Takes values by value so that the set and the label can be moved out of it, not copied. Callers
// with no further use for theirs should move it in, as PrepareBest does.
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

// Every result has to pass through here before the first row is written, because a column's form
// depends on all its figures. The low and high ends of the worst case share one column, so both
// are fitted to it.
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

// The order of the cells is a contract: BestTableHeading, the alignment flags in BestTable and
// NetworkLine all go by position. A new column means changing them together.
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
    // The tolerance is kept as a fraction, and the table shows it in percent: 0.01 is written as
    // 1. The JSON keeps the fraction.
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
    // One flag for each heading cell: the network and the worst case band stand left, the other
    // four columns right.
    out += TableText(rows, {true, false, true, true, false, true});
    return out;
}

// Works out the shared texts for this one line; for many targets, keep one BestJsonLines and call
// Line on it.
std::string BestJson(std::string_view targetText, const ExactDecimal& target, const BestSetup& setup,
                     const std::vector<NetworkResult>& results) {
    return BestJsonLines(setup).Line(targetText, target, results);
}

// Builds the middle of a line, which does not depend on the target: it starts with the comma after
// target_exact and ends inside the open results array, which Line closes.
BestJsonLines::BestJsonLines(const BestSetup& setup) : texts_(setup.Set) {
    settings_ = ",\"series\":";
    AppendJsonString(settings_, setup.SeriesLabel);
    settings_ += ",\"parts\":"sv;
    settings_ += std::to_string(setup.Search.MaxParts);
    settings_ += ",\"topology\":"sv;
    AppendJsonString(settings_, TopologyFilterName(setup.Search.Topologies));
    settings_ += ",\"tolerance\":"sv;
    AppendJsonNumber(settings_, NearestDouble(setup.Search.Tolerance));
    settings_ += ",\"results\":["sv;
}

std::string BestJsonLines::Line(std::string_view targetText, const ExactDecimal& target,
                                const std::vector<NetworkResult>& results) const {
    // Appended piece by piece into one string: a batch writes thousands of these lines.
    std::string json;
    // An estimate that spares regrowth, not a limit: ten results reserve 3328 bytes beyond the
    // settings, and a longer line still grows as needed.
    json.reserve(128 + settings_.size() + 320 * results.size());
    json += "{\"target\":"sv;
    AppendJsonString(json, targetText);
    json += ",\"target_exact\":"sv;
    AppendJsonString(json, ExactText(target));
    json += settings_;
    // Exact ties (1 + 4k32 and 301 + 4k02) share the figures of the value.
    std::string valueBefore;
    // Remembers an offset and a length in json, not a pointer, so it survives reallocation. It
    // holds only while json is appended to and nothing before the piece is changed.
    RepeatedPiece figures;
    for (std::size_t r = 0; r < results.size(); ++r) {
        const Network& net = results[r].Net;
        const NetworkFigures& f = results[r].Figures;
        if (r > 0)
            json += ',';
        json += "{\"rank\":"sv;
        json += std::to_string(r + 1);
        json += ',';
        texts_.AppendNetworkFields(json, net);
        std::string value = ExactValueText(net);
        const NetworkFigures* before = r > 0 ? &results[r - 1].Figures : nullptr;
        // Equal bits give equal text, whereas == would also match 0 with -0, which are written
        // differently. The exact value is compared too, because two different exact values can
        // round to the same double. The first result has none before it, so it is written out and
        // there is always a piece to copy later.
        const bool asBefore = before && value == valueBefore &&
                              DoubleBits(f.Value) == DoubleBits(before->Value) &&
                              DoubleBits(f.ErrorPercent) == DoubleBits(before->ErrorPercent) &&
                              DoubleBits(f.WorstLow) == DoubleBits(before->WorstLow) &&
                              DoubleBits(f.WorstHigh) == DoubleBits(before->WorstHigh);
        figures.Append(json, asBefore, [&] {
            json += ",\"value\":"sv;
            AppendJsonNumber(json, f.Value);
            json += ",\"value_exact\":"sv;
            AppendJsonString(json, value);
            json += ",\"error_percent\":"sv;
            AppendJsonNumber(json, f.ErrorPercent);
            json += ",\"worst_case\":["sv;
            AppendJsonNumber(json, f.WorstLow);
            json += ',';
            AppendJsonNumber(json, f.WorstHigh);
            json += ']';
        });
        // Moved only now, since the piece above still reads value.
        valueBefore = std::move(value);
        // Stays outside the copied piece and is written for each result, because asBefore does not
        // compare the spread: networks that tie on value may differ in it.
        json += ",\"spread_percent\":"sv;
        AppendJsonNumber(json, f.SpreadPercent);
        json += '}';
    }
    json += "]}\n"sv;
    return json;
}

} // namespace ohmpair::requests
