#include "solve_command.h"

#include "command_io.h"
#include "figure_text.h"
#include "json_text.h"
#include "network_text.h"
#include "option_scan.h"
#include "quoted.h"
#include "table_text.h"
#include "value_parser.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ohmpair::cli {
namespace {

ParsedSolve Refused(std::initializer_list<std::string_view> message) {
    ParsedSolve parsed;
    parsed.Error = Cat({"ohmpair-cli: "}) + Cat(message);
    return parsed;
}

constexpr std::string_view NumberExamples = " (for example 11, -0.5, 3.3, 50u or 4k7)";

// The most assignments solve tries one by one, when no variable can be solved for.
constexpr double MaxTriedAssignments = 4e8;

// A value for a name of --let, or the reason it is none.
std::optional<ExactDecimal> ReadNumber(std::string_view text, std::string& error) {
    FormulaProblem problem = FormulaProblem::None;
    std::optional<ExactDecimal> value = ReadFormulaNumber(text, problem);
    if (value)
        return value;
    if (problem == FormulaProblem::NumberOutOfRange)
        error = Cat({Quoted(text), " is out of range (zero, or 1e-100 to below 1e100 in size)"});
    else if (problem == FormulaProblem::TooManyDigits)
        error = Cat({Quoted(text), " has more than 60 significant digits"});
    else
        error = Cat({Quoted(text), " is not a number", NumberExamples});
    return std::nullopt;
}

std::string Ohms(MicroOhms value) {
    return JsonNumber(NearestDouble(Fraction{BigUnsigned(static_cast<std::uint64_t>(value)),
                                             BigUnsigned(static_cast<std::uint64_t>(MicroOhmsPerOhm))}));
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

bool Unbounded(const FormulaResult& result) {
    return std::isinf(result.WorstLow) || std::isinf(result.WorstHigh);
}

// The table's figure columns, each in one form for every row.
struct SolveColumns {
    FigureColumn Value{10};
    FigureColumn Error{4};
    FigureColumn ErrorPercent{4};
    FigureColumn Band{7};
};

SolveColumns FitColumns(const std::vector<FormulaResult>& results) {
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

} // namespace

std::optional<ExactDecimal> ReadSolveTarget(std::string_view text, std::string& error) {
    std::string reason;
    std::optional<ExactDecimal> target = ReadNumber(text, reason);
    if (!target) {
        error = Cat({"TARGET ", reason});
        return std::nullopt;
    }
    if (!TargetFits(*target)) {
        error = Cat({"TARGET ", Quoted(text), " is too large or too precise for exact arithmetic"});
        return std::nullopt;
    }
    return target;
}

ParsedSolve ParseSolveArguments(std::span<const std::string_view> arguments) {
    SolveRequest request;
    bool formulaGiven = false;
    bool targetGiven = false;
    std::vector<FormulaLet> lets;
    constexpr std::string_view flags[] = {"--json", "--batch"};
    constexpr std::string_view repeatable[] = {"--exclude", "--let"};
    const KnownOptions known{
        flags, [](std::string_view name) { return IsValueOption(name) || name == "--let"; }, repeatable};
    const auto positional = [&](std::string_view argument) -> std::string {
        if (!formulaGiven) {
            formulaGiven = true;
            request.FormulaText = argument;
            return {};
        }
        if (targetGiven)
            return Cat({"unexpected argument ", Quoted(argument), "; FORMULA and TARGET are already given"});
        std::string error;
        const auto target = ReadSolveTarget(argument, error);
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
        } else if (name == "--let") {
            const std::size_t equals = value.find('=');
            if (equals == std::string_view::npos)
                return Cat({"--let ", Quoted(value), " is not NAME=VALUE (for example --let Vref=1.25)"});
            const std::string_view letName = value.substr(0, equals);
            if (!IsFormulaName(letName))
                return Cat(
                    {"--let ", Quoted(letName), " is not a name (a letter or _, then letters, digits, _)"});
            for (const FormulaLet& let : lets)
                if (let.Name == letName)
                    return Cat({"--let ", Quoted(letName), " is given more than once"});
            const auto letValue = ReadNumber(value.substr(equals + 1), error);
            if (!letValue)
                return Cat({"--let ", letName, ": ", error});
            lets.push_back({std::string(letName), *letValue});
            request.LetTexts.emplace_back(letName, value.substr(equals + 1));
        } else {
            ReadValueOption(name, value, request, error);
        }
        return error;
    };
    // A formula may start with a minus sign ("-R1*2"), which reads like an option.
    std::vector<std::string_view> rest;
    for (const std::string_view argument : arguments) {
        if (!formulaGiven && argument.size() > 1 && argument[0] == '-' && argument[1] != '-' &&
            !LooksLikeValue(argument)) {
            positional(argument);
            continue;
        }
        rest.push_back(argument);
    }
    bool help = false;
    if (const std::string problem = ScanArguments(rest, known, positional, option, help); !problem.empty())
        return Refused({problem});
    if (help) {
        ParsedSolve parsed;
        parsed.Help = true;
        return parsed;
    }
    if (const std::string conflict = CheckValueOptions(request); !conflict.empty())
        return Refused({conflict});
    if (!formulaGiven)
        return Refused({"missing FORMULA for solve"});
    CompileResult compiled = CompileFormula(request.FormulaText, lets);
    if (!compiled.Formula) {
        if (compiled.Error.Problem == FormulaProblem::UnknownName)
            return Refused(
                {compiled.Error.Message, " (give it a value with --let ", compiled.Error.Name, "=VALUE)"});
        return Refused({compiled.Error.Message});
    }
    request.Formula = std::move(*compiled.Formula);
    if (request.Batch && targetGiven)
        return Refused({"unexpected TARGET ", Quoted(request.TargetText),
                        " with --batch; the targets come from standard input"});
    if (!request.Batch && !targetGiven)
        return Refused({"missing TARGET for solve"});
    ParsedSolve parsed;
    parsed.Request = std::move(request);
    return parsed;
}

std::string SolveTable(const SolveRequest& request, std::string_view targetText, const PreparedValues& values,
                       const std::vector<FormulaResult>& results) {
    const double tolerance = NearestDouble(values.Tolerance) * 100;
    std::string out = Cat({"Formula ", Heading(request, targetText), ", ", values.SeriesLabel, ", tolerance ",
                           FigureText(tolerance, 4), " %\n"});
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> heading = {"rank"};
    for (const std::string& variable : request.Formula.Variables)
        heading.push_back(variable);
    for (const char* column : {"value", "error", "error %", "worst case"})
        heading.emplace_back(column);
    rows.push_back(heading);
    const SolveColumns columns = FitColumns(results);
    for (std::size_t r = 0; r < results.size(); ++r) {
        const FormulaResult& result = results[r];
        std::vector<std::string> row = {std::to_string(r + 1)};
        for (const MicroOhms value : result.Values)
            row.push_back(ResistorText(value));
        row.push_back(columns.Value.Text(result.ValueApprox));
        row.push_back(columns.Error.SignedText(result.ErrorApprox));
        row.push_back(result.ErrorPercent ? columns.ErrorPercent.SignedText(*result.ErrorPercent)
                                          : std::string("-"));
        row.push_back(Unbounded(result) ? std::string("unbounded")
                                        : columns.Band.BandText(result.WorstLow, result.WorstHigh));
        rows.push_back(row);
    }
    std::vector<bool> right = {true};
    right.insert(right.end(), request.Formula.Variables.size(), false);
    right.insert(right.end(), {true, true, true, false});
    out += TableText(rows, right);
    return out;
}

std::string SolveJson(const SolveRequest& request, std::string_view targetText, const ExactDecimal& target,
                      const PreparedValues& values, const std::vector<FormulaResult>& results) {
    std::string json = Cat({"{\"formula\":", JsonString(request.FormulaText), ",\"variables\":["});
    for (std::size_t v = 0; v < request.Formula.Variables.size(); ++v)
        json += Cat({v > 0 ? "," : "", JsonString(request.Formula.Variables[v])});
    json += "],\"lets\":{";
    for (std::size_t l = 0; l < request.LetTexts.size(); ++l)
        json += Cat({l > 0 ? "," : "", JsonString(request.LetTexts[l].first), ":",
                     JsonString(request.LetTexts[l].second)});
    json += Cat({"},\"target\":", JsonString(targetText),
                 ",\"target_exact\":", JsonString(SignedFractionText(Reduced(FractionOf(target)))),
                 ",\"series\":", JsonString(values.SeriesLabel),
                 ",\"tolerance\":", JsonNumber(NearestDouble(values.Tolerance)), ",\"results\":["});
    for (std::size_t r = 0; r < results.size(); ++r) {
        const FormulaResult& result = results[r];
        json += Cat({r > 0 ? "," : "", "{\"rank\":", std::to_string(r + 1), ",\"values\":{"});
        for (std::size_t v = 0; v < result.Values.size(); ++v)
            json += Cat(
                {v > 0 ? "," : "", JsonString(request.Formula.Variables[v]), ":", Ohms(result.Values[v])});
        json += "},\"resistors\":[";
        for (std::size_t v = 0; v < result.Values.size(); ++v)
            json += Cat({v > 0 ? "," : "", Ohms(result.Values[v])});
        json += Cat({"],\"value\":", JsonNumber(result.ValueApprox),
                     ",\"value_exact\":", JsonString(SignedFractionText(result.Value)),
                     ",\"error\":", JsonNumber(result.ErrorApprox),
                     ",\"error_exact\":", JsonString(SignedFractionText(result.Error))});
        if (result.ErrorPercent)
            json += Cat({",\"error_percent\":", JsonNumber(*result.ErrorPercent)});
        json +=
            Cat({",\"worst_case\":[", JsonNumber(result.WorstLow), ",", JsonNumber(result.WorstHigh), "]}"});
    }
    json += "]}\n";
    return json;
}

std::string SolveUsageText() {
    // Written with "%O" for the ohm sign and "%P" for the parallel sign, put in afterwards
    // in UTF-8 bytes.
    std::string text =
        "Usage:\n"
        "  ohmpair-cli solve FORMULA TARGET [--let NAME=VALUE]... [--series E3|E6|E12|E24|E48|E96|E192]\n"
        "                    [--stock FILE] [--exclude V,...] [--min R] [--max R] [--top N]\n"
        "                    [--tolerance T] [--json]\n"
        "  ohmpair-cli solve FORMULA --batch [same options] < targets\n"
        "\n"
        "Lists the standard values for the resistor variables of FORMULA whose value comes\n"
        "closest to TARGET: the global optimum over the whole value set, ranked in exact\n"
        "arithmetic (then by the values in the order the variables appear, smaller first).\n"
        "FORMULA: numbers, names, ( ), + - * / and || (or %P) for parallel, a %P b = ab/(a + b);\n"
        "* and / bind tightest, then ||, then + and -. Names beginning with R are resistors\n"
        "(one to three are searched; each takes any value of the set); any other name needs\n"
        "a value. Numbers may carry an SI prefix: 50u, 100n, 4n7, 1m, 4k7, 2M2. When every\n"
        "variable appears more than once, all assignments are tried: at most 400 million\n"
        "(three variables over E96).\n"
        "  --let NAME=VALUE  a constant (a fixed resistor when NAME begins with R); repeatable\n"
        "  --series S     the value series (default E24), 1 %O to 10 M%O unless --min/--max say\n"
        "  --stock FILE   the values on hand instead: one per line, optionally with a count\n"
        "                 of pieces (4k7 2), which holds across the variables\n"
        "  --exclude V,.. values not to use\n"
        "  --min R --max R  the range of values, both ends included (10 m%O to 1 G%O)\n"
        "  --top N        how many assignments to list (default 5, at most 1000)\n"
        "  --tolerance T  the resistors' tolerance in percent, for the worst-case band\n"
        "                 (default: the series' class, 1% for a stock)\n"
        "  --json         one JSON object on one line\n"
        "  --batch        targets from standard input, one per line; one JSON line each\n"
        "\n"
        "Examples:\n"
        "  ohmpair-cli solve \"1 + Rf/Rg\" 11                 non-inverting gain of 11\n"
        "  ohmpair-cli solve \"Rf/Rin\" 4.7                   inverting gain, magnitude 4.7\n"
        "  ohmpair-cli solve \"Vref*(1 + R2/R1) + Iadj*R2\" 5 --let Vref=1.25 --let Iadj=50u\n"
        "                                                  adjustable regulator set to 5 V\n"
        "  ohmpair-cli solve \"(Rb || RL)/(Rt + (Rb || RL))\" 0.33 --let RL=10k\n"
        "                                                  divider giving 3.3 V of 10 V under load\n"
        "  ohmpair-cli solve \"R1*100n\" 1m                   time constant of 1 ms with 100 nF\n"
        "\n"
        "Exit status: 0 assignments listed; 1 no value to use, or every assignment divides\n"
        "by zero; 2 a bad formula or argument, a bad stock line, or (--batch) any bad target line.\n";
    for (std::size_t at = text.find("%O"); at != std::string::npos; at = text.find("%O", at))
        text.replace(at, 2, OhmText);
    for (std::size_t at = text.find("%P"); at != std::string::npos; at = text.find("%P", at))
        text.replace(at, 2, "\xE2\x80\x96");
    return text;
}

RunResult RunSolve(std::span<const std::string_view> arguments, LineSource& input, OutputSink& output) {
    const ParsedSolve parsed = ParseSolveArguments(arguments);
    if (parsed.Help) {
        RunResult result;
        result.ExitStatus = ExitResult;
        result.Out = SolveUsageText();
        return result;
    }
    if (!parsed.Request)
        return Refuse(parsed.Error);
    const SolveRequest& request = *parsed.Request;

    RunResult failure;
    const std::optional<PreparedValues> values = LoadValues(request, "no assignment", failure);
    if (!values)
        return failure;
    if (TriesEveryAssignment(request.Formula)) {
        // Three variables over E96 are some 300 million assignments, a few seconds; over
        // E192, 2.4 billion would take a minute: asked for the narrower search instead.
        double assignments = 1;
        for (std::size_t v = 0; v < request.Formula.Variables.size(); ++v)
            assignments *= static_cast<double>(values->Set.Values.size());
        if (assignments > MaxTriedAssignments)
            return Refuse(Cat({"ohmpair-cli: solve: every variable appears more than once, so all ",
                               FigureText(assignments, 3), " assignments would be tried (at most ",
                               FigureText(MaxTriedAssignments, 3),
                               "); narrow the values with --min, --max or a shorter series"}));
    }
    FormulaRequest search;
    search.Top = request.Top;
    search.Tolerance = values->Tolerance;

    if (!request.Batch) {
        search.Target = request.Target;
        const std::vector<FormulaResult> results = SearchFormula(request.Formula, search, values->Set);
        RunResult result;
        if (results.empty()) {
            result.ExitStatus = ExitNoPair;
            result.Err = "ohmpair-cli: no assignment: every one divides by zero\n";
            return result;
        }
        result.ExitStatus = ExitResult;
        result.Out = request.Json ? SolveJson(request, request.TargetText, request.Target, *values, results)
                                  : SolveTable(request, request.TargetText, *values, results);
        return result;
    }
    // In a batch an empty list is an answer like any other.
    return RunBatch(input, output,
                    [&](std::string_view text, std::string& reason) -> std::optional<std::string> {
                        const auto target = ReadSolveTarget(text, reason);
                        if (!target)
                            return std::nullopt;
                        search.Target = *target;
                        return SolveJson(request, text, *target, *values,
                                         SearchFormula(request.Formula, search, values->Set));
                    });
}

} // namespace ohmpair::cli
