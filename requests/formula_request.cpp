/*
 * Turns the named texts of a formula request into a checked SolveRequest, and turns search results
 * into a text table or one-line JSON. Reading goes from single texts, to the value options taken
 * together, to compiling the formula, to the target's presence, and stops at the first stage that
 * finds a problem. The search itself runs between the two halves: callers pass its results to the
 * table or JSON functions with the request and the prepared values. Both outputs pair a result's
 * values with the formula's variables by position, so the results must come from that request's
 * formula. The table needs its columns fitted over the results before a row is written, while the
 * JSON writer prepares the text shared by all lines in its constructor.
 */
#include "formula_request.h"

#include "double_bits.h"
#include "figure_text.h"
#include "json_text.h"
#include "network_text.h"
#include "quoted.h"
#include "table_text.h"
#include "value_parser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace ohmpair::requests {

using namespace std::string_view_literals; // JSON pieces appended without measuring them
namespace {

constexpr std::string_view NumberExamples = " (for example 11, -0.5, 3.3, 50u or 4k7)";

// A value for a name of --let, or the reason it is none.
std::optional<ExactDecimal> ReadNumber(std::string_view text, std::string& error) {
    FormulaProblem problem = FormulaProblem::None;
    std::optional<ExactDecimal> value = ReadFormulaNumber(text, problem);
    if (value)
        return value;
    // Two failures get a message of their own; whatever else went wrong is reported as not being a
    // number, with examples.
    if (problem == FormulaProblem::NumberOutOfRange)
        error = Cat({Quoted(text), " is out of range (zero, or 1e-100 to below 1e100 in size)"});
    else if (problem == FormulaProblem::TooManyDigits)
        error = Cat({Quoted(text), " has more than 60 significant digits"});
    else
        error = Cat({Quoted(text), " is not a number", NumberExamples});
    return std::nullopt;
}

// "1 + Rf/Rg = 11", with the values given: "... (Vref = 1.25, Iadj = 50u)".
std::string Heading(const SolveRequest& request, std::string_view targetText) {
    std::string text = Cat({request.FormulaText, " = ", targetText});
    if (!request.LetTexts.empty()) {
        text += " (";
        for (std::size_t l = 0; l < request.LetTexts.size(); ++l)
            text += Cat({l > 0 ? ", " : "", request.LetTexts[l].first, " = ", request.LetTexts[l].second});
        text += ")";
    }
    return text;
}

// One infinite end is enough. Such a band is kept out of the column fitting and shown as a word
// instead of figures.
bool Unbounded(const FormulaResult& result) {
    return std::isinf(result.WorstLow) || std::isinf(result.WorstHigh);
}

} // namespace

// With no names given, a resistor's name does not count as a constant here. A formula that does
// not parse yields an empty list, because ReadFormulaNames returns before filling Constants.
std::vector<std::string> FormulaConstantNames(std::string_view formula) {
    return ReadFormulaNames(formula, {}).Constants;
}

std::optional<ExactDecimal> ReadSolveTarget(std::string_view text, std::string& error) {
    std::string reason;
    std::optional<ExactDecimal> target = ReadNumber(text, reason);
    if (!target) {
        error = Cat({"TARGET ", reason});
        return std::nullopt;
    }
    // A target can read well as a number and still fail here, so this check comes on top of the
    // range and digit limits in ReadNumber.
    if (!TargetFits(*target)) {
        error = Cat({"TARGET ", Quoted(text), " is too large or too precise for exact arithmetic"});
        return std::nullopt;
    }
    return target;
}

FormulaReading ReadFormulaTexts(const NamedTexts& texts) {
    SolveRequest request;
    bool formulaGiven = false;
    bool targetGiven = false;
    std::vector<FormulaLet> lets;
    // Reads one text into request and returns its problem, or an empty string when it reads well.
    // The flags and lets live outside the lambda because duplicates are found across calls.
    const auto read = [&](std::string_view name, std::string_view text) -> std::string {
        std::string error;
        if (name == "formula") {
            if (formulaGiven)
                return Cat({"unexpected argument ", Quoted(text), "; FORMULA is already given"});
            formulaGiven = true;
            request.FormulaText = text;
        } else if (name == "target") {
            if (targetGiven)
                return Cat({"unexpected argument ", Quoted(text), "; FORMULA and TARGET are already given"});
            // The flag is set after a good read, so a target that failed does not make the next
            // one a duplicate.
            const auto target = ReadSolveTarget(text, error);
            if (!target)
                return error;
            targetGiven = true;
            request.Target = *target;
            request.TargetText = text;
        } else if (name == "json" || name == "batch") {
            (name == "json" ? request.Json : request.Batch) = true;
        } else if (name == "let") {
            // The first equals sign splits the text: "Vref=1=2" gives the name "Vref" and hands
            // "1=2" whole to ReadNumber. Blanks around either part are dropped.
            const std::size_t equals = text.find('=');
            if (equals == std::string_view::npos)
                return Cat({"--let ", Quoted(text), " is not NAME=VALUE (for example --let Vref=1.25)"});
            const std::string_view letName = Trimmed(text.substr(0, equals));
            const std::string_view letText = Trimmed(text.substr(equals + 1));
            if (!IsFormulaName(letName))
                return Cat(
                    {"--let ", Quoted(letName), " is not a name (a letter or _, then letters, digits, _)"});
            for (const FormulaLet& let : lets)
                if (let.Name == letName)
                    return Cat({"--let ", Quoted(letName), " is given more than once"});
            const auto letValue = ReadNumber(letText, error);
            if (!letValue)
                return Cat({"--let ", letName, ": ", error});
            // The let is kept twice, in the same order: the exact value for compiling, the typed
            // text for the table's heading and the JSON.
            lets.push_back({std::string(letName), *letValue});
            request.LetTexts.emplace_back(letName, letText);
        } else if (IsValueOption(name) && name != "list-values") {
            // list-values is turned away by name, so here it ends as an unknown name even where
            // IsValueOption accepts it.
            ReadValueOption(name, text, request, error);
        } else {
            return UnknownName(name);
        }
        // Still empty unless ReadValueOption wrote a problem into it; the other branches that fail
        // return early.
        return error;
    };
    FormulaReading reading{ReadEach(texts, read), std::nullopt};
    if (!reading.Problems.empty())
        return reading;
    // The options are compared with each other once each has read well, since a conflict drawn
    // from a half-read request would mislead.
    if (const Conflict conflict = CheckValueOptions(request); !conflict.Message.empty()) {
        AddProblem(reading, conflict.Field, texts, conflict.Message);
        return reading;
    }
    // An absent formula goes into Missing, not Problems, so a caller can tell an unfinished
    // request from a wrong one.
    if (!formulaGiven) {
        reading.Missing = "missing FORMULA for solve";
        return reading;
    }
    // Compiling comes before the target is looked for, so a mistake in the formula is reported
    // even when TARGET is absent too. The lets go in here because a name with a value is not
    // searched.
    CompileResult compiled = CompileFormula(request.FormulaText, lets);
    if (!compiled.Formula) {
        AddProblem(reading, "formula", texts,
                   compiled.Error.Problem == FormulaProblem::UnknownName
                       ? Cat({compiled.Error.Message, " (give it a value with --let ", compiled.Error.Name,
                              "=VALUE)"})
                       : compiled.Error.Message);
        return reading;
    }
    request.Formula = std::move(*compiled.Formula);
    if (request.Batch && targetGiven) {
        AddProblem(reading, "target", texts,
                   Cat({"unexpected TARGET ", Quoted(request.TargetText),
                        " with --batch; the targets come from standard input"}));
        return reading;
    }
    if (!request.Batch && !targetGiven) {
        reading.Missing = "missing TARGET for solve";
        return reading;
    }
    // The request is handed over as the last step; every earlier return leaves reading.Request
    // empty.
    reading.Request = std::move(request);
    return reading;
}

FormulaNames ReadFormulaNames(std::string_view formula, std::span<const std::string> given) {
    FormulaNames names;
    const ParsedFormula parsed = ParseFormula(formula);
    if (!parsed.Root) {
        names.Problem = parsed.Error.Message;
        return names;
    }
    // The qualifier is needed: inside this namespace plain FormulaNames is the struct being
    // returned, not the function that collects names.
    names.Names = ohmpair::FormulaNames(*parsed.Root);
    // Keeps the order of Names. For "Vref*(1 + R2/R1)" with R1 given, Constants becomes Vref, R1
    // and R2 is left to the search.
    for (const std::string& name : names.Names)
        if (!IsResistorName(name) || std::find(given.begin(), given.end(), name) != given.end())
            names.Constants.push_back(name);
    return names;
}

std::string AssignmentsProblem(const SolveRequest& request, const PreparedValues& values) {
    if (!TriesEveryAssignment(request.Formula))
        return {};
    // Three variables over E96 are some 300 million assignments, a few seconds; over E192,
    // 2.4 billion would take a minute: asked for the narrower search instead.
    double assignments = 1;
    // The count is the number of values to the power of the number of variables, held in a double
    // so that a large product cannot wrap round to a small one. With three variables, 736 values
    // give about 398.7 million and pass, while 737 give about 400.3 million and are refused. A
    // count equal to the limit passes.
    for (std::size_t v = 0; v < request.Formula.Variables.size(); ++v)
        assignments *= static_cast<double>(values.Set.Values.size());
    if (assignments <= MaxTriedAssignments)
        return {};
    return Cat({"solve: every variable appears more than once, so all ", FigureText(assignments, 3),
                " assignments would be tried (at most ", FigureText(MaxTriedAssignments, 3),
                "); narrow the values with --min, --max or a shorter series"});
}

std::vector<std::string> SolveTableHeading(const SolveRequest& request) {
    std::vector<std::string> heading = {"rank"};
    for (const std::string& variable : request.Formula.Variables)
        heading.push_back(variable);
    for (const char* column : {"value", "error", "error %", "worst case"})
        heading.emplace_back(column);
    return heading;
}

// Run this over the same results that will be shown, before the first SolveTableRow. Absent
// percentages and unbounded bands are left out because their cells hold fixed text, and an
// infinite end has no figures to fit.
SolveColumns SolveTableColumns(const std::vector<FormulaResult>& results) {
    SolveColumns columns;
    for (const FormulaResult& result : results) {
        columns.Value.Fit(result.ValueApprox);
        columns.Error.Fit(result.ErrorApprox);
        if (result.ErrorPercent)
            columns.ErrorPercent.Fit(*result.ErrorPercent);
        if (!Unbounded(result)) {
            columns.Band.Fit(result.WorstLow);
            columns.Band.Fit(result.WorstHigh);
        }
    }
    return columns;
}

// The cells must stay in the order of SolveTableHeading: rank, the variables, then four more.
std::vector<std::string> SolveTableRow(std::size_t rank, const FormulaResult& result,
                                       const SolveColumns& columns) {
    std::vector<std::string> row = {std::to_string(rank)};
    for (const MicroOhms value : result.Values)
        row.push_back(ResistorText(value));
    row.push_back(columns.Value.Text(result.ValueApprox));
    row.push_back(columns.Error.SignedText(result.ErrorApprox));
    row.push_back(result.ErrorPercent ? columns.ErrorPercent.SignedText(*result.ErrorPercent)
                                      : std::string("-"));
    row.push_back(Unbounded(result) ? std::string("unbounded")
                                    : columns.Band.BandText(result.WorstLow, result.WorstHigh));
    return row;
}

std::string SolveTable(const SolveRequest& request, std::string_view targetText, const PreparedValues& values,
                       const std::vector<FormulaResult>& results) {
    // The tolerance is stored as a fraction of one, so 0.01 becomes 1 percent.
    const double tolerance = NearestDouble(values.Tolerance) * 100;
    std::string out = Cat({"Formula ", Heading(request, targetText), ", ", values.SeriesLabel, ", tolerance ",
                           FigureText(tolerance, 4), " %\n"});
    std::vector<std::vector<std::string>> rows = {SolveTableHeading(request)};
    const SolveColumns columns = SolveTableColumns(results);
    for (std::size_t r = 0; r < results.size(); ++r)
        rows.push_back(SolveTableRow(r + 1, results[r], columns));
    // One flag per column, in heading order. Two variables give seven: true, false, false, true,
    // true, true, false. A column added to the heading needs its flag here as well.
    std::vector<bool> right = {true};
    right.insert(right.end(), request.Formula.Variables.size(), false);
    right.insert(right.end(), {true, true, true, false});
    out += TableText(rows, right);
    return out;
}

// Prepares the shared text for a single line. For many targets, keep one SolveJsonLines and call
// Line on it.
std::string SolveJson(const SolveRequest& request, std::string_view targetText, const ExactDecimal& target,
                      const PreparedValues& values, const std::vector<FormulaResult>& results) {
    return SolveJsonLines(request, values).Line(targetText, target, results);
}

// The shared text is cut in two around the target: head_ ends just after the "target" key, and
// settings_ starts with the comma that follows the target's fields.
SolveJsonLines::SolveJsonLines(const SolveRequest& request, const PreparedValues& values)
    : texts_(values.Set) {
    head_ = "{\"formula\":";
    AppendJsonString(head_, request.FormulaText);
    head_ += ",\"variables\":["sv;
    for (std::size_t v = 0; v < request.Formula.Variables.size(); ++v) {
        if (v > 0)
            head_ += ',';
        AppendJsonString(head_, request.Formula.Variables[v]);
    }
    head_ += "],\"lets\":{"sv;
    for (std::size_t l = 0; l < request.LetTexts.size(); ++l) {
        if (l > 0)
            head_ += ',';
        AppendJsonString(head_, request.LetTexts[l].first);
        head_ += ':';
        AppendJsonString(head_, request.LetTexts[l].second);
    }
    head_ += "},\"target\":"sv;
    settings_ = ",\"series\":";
    AppendJsonString(settings_, values.SeriesLabel);
    settings_ += ",\"tolerance\":"sv;
    AppendJsonNumber(settings_, NearestDouble(values.Tolerance));
    settings_ += ",\"results\":["sv;
    // Names are stored already quoted, in the order of Variables, so Line can index them with a
    // value's position.
    for (const std::string& name : request.Formula.Variables)
        names_.push_back(JsonString(name));
}

std::string SolveJsonLines::Line(std::string_view targetText, const ExactDecimal& target,
                                 const std::vector<FormulaResult>& results) const {
    // Appended piece by piece into one string: a batch writes thousands of these lines.
    std::string json;
    // Only an estimate to save reallocations: five results reserve 2128 bytes beyond the shared
    // text. A longer line still grows as needed.
    json.reserve(head_.size() + settings_.size() + 128 + 400 * results.size());
    json += head_;
    AppendJsonString(json, targetText);
    json += ",\"target_exact\":"sv;
    // Reduced to lowest terms, so targets typed as 0.5 and 0.50 both give one half here, while
    // "target" keeps the typed text.
    AppendJsonString(json, SignedFractionText(Reduced(FractionOf(target))));
    json += settings_;
    std::array<std::string_view, MaxFormulaVariables> ohms;
    // One spare string per variable: a view in ohms may point into its spare, and it is read again
    // for the "resistors" array after the loop has moved on.
    std::array<std::string, MaxFormulaVariables> spares;
    // Exact ties (1k/2k and 10k/20k) share the figures of the value and its error, and mostly
    // the band.
    RepeatedPiece figures;
    RepeatedPiece band;
    for (std::size_t r = 0; r < results.size(); ++r) {
        const FormulaResult& result = results[r];
        if (r > 0)
            json += ',';
        json += "{\"rank\":"sv;
        json += std::to_string(r + 1);
        json += ",\"values\":{"sv;
        // Each value once: the values stand twice in every result.
        const std::size_t variables = std::min(result.Values.size(), ohms.size());
        for (std::size_t v = 0; v < variables; ++v) {
            ohms[v] = texts_.Number(result.Values[v], spares[v]);
            if (v > 0)
                json += ',';
            json += names_[v];
            json += ':';
            json += ohms[v];
        }
        json += "},\"resistors\":["sv;
        for (std::size_t v = 0; v < variables; ++v) {
            if (v > 0)
                json += ',';
            json += ohms[v];
        }
        json += "],"sv;
        const FormulaResult* before = r > 0 ? &results[r - 1] : nullptr;
        // One line has one target, so an equal value also means an equal error and percentage. The
        // first result has no predecessor and is written out in full.
        const bool asBefore = before && result.Value.Negative == before->Value.Negative &&
                              result.Value.Numerator == before->Value.Numerator &&
                              result.Value.Denominator == before->Value.Denominator;
        figures.Append(json, asBefore, [&] {
            json += "\"value\":"sv;
            AppendJsonNumber(json, result.ValueApprox);
            json += ",\"value_exact\":"sv;
            AppendJsonString(json, SignedFractionText(result.Value));
            json += ",\"error\":"sv;
            AppendJsonNumber(json, result.ErrorApprox);
            json += ",\"error_exact\":"sv;
            AppendJsonString(json, SignedFractionText(result.Error));
            // Without a percentage the key is left out altogether, not written as null.
            if (result.ErrorPercent) {
                json += ",\"error_percent\":"sv;
                AppendJsonNumber(json, *result.ErrorPercent);
            }
        });
        // Compared by bits because == would take 0.0 and -0.0 for the same number.
        const bool bandAsBefore = before && DoubleBits(result.WorstLow) == DoubleBits(before->WorstLow) &&
                                  DoubleBits(result.WorstHigh) == DoubleBits(before->WorstHigh);
        // This piece also closes the result's object, so it must be the last one appended for a
        // result.
        band.Append(json, bandAsBefore, [&] {
            json += ",\"worst_case\":["sv;
            AppendJsonNumber(json, result.WorstLow);
            json += ',';
            AppendJsonNumber(json, result.WorstHigh);
            json += "]}"sv;
        });
    }
    json += "]}\n"sv;
    return json;
}

} // namespace ohmpair::requests
