/*
 * Turns the arguments of one command into a request, loads the values it may use, and looks for
 * the assignments of a formula's resistors that come closest to a target. The parser hands back a
 * request, an error or a call for help, and the runner settles which of these it has before
 * anything is searched. The same prepared values and search settings then serve either a single
 * target, answered in the returned result, or a batch, where each input line is read as a target
 * and answered through the output sink.
 */
#include "solve_command.h"

#include "option_scan.h"
#include "table_text.h"
#include "value_parser.h"

#include <vector>

namespace ohmpair::cli {

using namespace requests; // the request layer's reading and texts are what this command runs

// ScanArguments sorts the arguments into named texts and ReadFormulaTexts turns those into a
// request. A call for help returns before that second step, so a missing or bad formula does not
// stand in its way; Request and Error then both stay empty.
ParsedSolve ParseSolveArguments(std::span<const std::string_view> arguments) {
    constexpr std::string_view flags[] = {"--json", "--batch"};
    constexpr std::string_view repeatable[] = {"--exclude", "--let"};
    constexpr std::string_view positional[] = {"formula", "target"};
    // IsValueOption takes a name without its dashes, so they are cut off first. --let is accepted
    // in its own right, and --list-values is ruled out before IsValueOption is asked.
    const KnownOptions known{flags,
                             [](std::string_view name) {
                                 return name == "--let" ||
                                        (name.substr(0, 2) == "--" && name != "--list-values" &&
                                         IsValueOption(name.substr(2)));
                             },
                             repeatable, positional};
    // A formula may start with a minus sign ("-R1*2"), which reads like an option.
    std::vector<std::string_view> rest;
    std::optional<std::string_view> leadingFormula;
    for (const std::string_view argument : arguments) {
        // Only the first such argument is held back. A lone "-", anything with two dashes, and a
        // negative number such as -5 or -.5 go on to the scan.
        if (!leadingFormula && argument.size() > 1 && argument[0] == '-' && argument[1] != '-' &&
            !LooksLikeValue(argument)) {
            leadingFormula = argument;
            continue;
        }
        rest.push_back(argument);
    }
    ScannedArguments scanned = ScanArguments(rest, known);
    ParsedSolve parsed;
    if (scanned.Help) {
        parsed.Help = true;
        return parsed;
    }
    if (leadingFormula) {
        // It stands first among the positional values; the others move one name on.
        bool formulaSeen = false;
        // The scan did not see the held formula, so it gave the name "formula" to the first
        // positional value. For -R1*2 10 it yields formula=10; the loop turns that into target=10,
        // and formula=-R1*2 is then put in front. A further value already named target keeps its
        // name.
        for (NamedText& text : scanned.Texts) {
            if (text.Name == "formula" && !formulaSeen) {
                formulaSeen = true;
                text.Name = "target";
            } else if (text.Name == "target" && formulaSeen) {
                break;
            }
        }
        scanned.Texts.insert(scanned.Texts.begin(), NamedText{"formula", std::string(*leadingFormula)});
        // The insertion has moved every text one place on, and ProblemAt moves with them.
        ++scanned.ProblemAt;
    }
    FormulaReading reading = ReadFormulaTexts(scanned.Texts);
    // Request is filled only when neither the scan nor the reading reports a problem, which lets
    // RunSolve test Request alone.
    parsed.Error = FirstProblem(scanned, reading);
    if (parsed.Error.empty())
        parsed.Request = std::move(reading.Request);
    return parsed;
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
    // The search resumes at the start of the replacement, not behind it, so the text put in must
    // not hold the marker itself or the loop would not end.
    for (std::size_t at = text.find("%O"); at != std::string::npos; at = text.find("%O", at))
        text.replace(at, 2, OhmText);
    // Every %O and %P in the text above is replaced, so neither can be shown literally; a percent
    // sign before another character, as in "1% for", stays.
    for (std::size_t at = text.find("%P"); at != std::string::npos; at = text.find("%P", at))
        text.replace(at, 2, "\xE2\x80\x96");
    return text;
}

// Whatever can refuse the whole command comes first, in the order arguments, values, assignments,
// so a batch starts on its target lines only after all three have passed.
RunResult RunSolve(std::span<const std::string_view> arguments, LineSource& input, OutputSink& output) {
    const ParsedSolve parsed = ParseSolveArguments(arguments);
    if (parsed.Help) {
        RunResult result;
        result.ExitStatus = ExitResult;
        result.Out = SolveUsageText();
        return result;
    }
    // With help already dealt with, a missing request means a refusal, and Error holds its text.
    if (!parsed.Request)
        return Refuse(parsed.Error);
    const SolveRequest& request = *parsed.Request;

    RunResult failure;
    // LoadValues reports through failure when it gives no values, and that result is returned as
    // it stands.
    const std::optional<PreparedValues> values = LoadValues(request, "no assignment", failure);
    if (!values)
        return failure;
    if (const std::string problem = AssignmentsProblem(request, *values); !problem.empty())
        return Refuse(Cat({"ohmpair-cli: ", problem}));
    // Holds what all targets share. Target is filled in later: here for a single run, on a copy
    // for each line of a batch.
    FormulaRequest search;
    search.Top = request.Top;
    search.Tolerance = values->Tolerance;

    if (!request.Batch) {
        search.Target = request.Target;
        const std::vector<FormulaResult> results = SearchFormula(request.Formula, search, values->Set);
        RunResult result;
        if (results.empty()) {
            // The arguments were good, hence status 1 and not 2; Out stays empty and the reason
            // goes to Err.
            result.ExitStatus = ExitNoPair;
            result.Err = "ohmpair-cli: no assignment: every one divides by zero\n";
            return result;
        }
        result.ExitStatus = ExitResult;
        result.Out = request.Json ? SolveJson(request, request.TargetText, request.Target, *values, results)
                                  : SolveTable(request, request.TargetText, *values, results);
        return result;
    }
    // In a batch an empty list is an answer like any other. One formula meets many targets:
    // once they are many, or many are waiting, its values are tabled.
    FormulaBatch batch(request.Formula, values->Set);
    const SolveJsonLines lines(request, *values);
    // The functions passed in refer to batch, lines and search by reference, so they may be called
    // only until RunBatch returns.
    return RunBatch(
        input, output,
        [&](std::string_view text, std::string& reason) -> std::optional<std::string> {
            // For a line that is no target the answer is nothing, and the reason set by
            // ReadSolveTarget goes out through the same parameter.
            const auto target = ReadSolveTarget(text, reason);
            if (!target)
                return std::nullopt;
            FormulaRequest one = search;
            one.Target = *target;
            return lines.Line(text, *target, batch.Search(one));
        },
        [&batch](std::size_t waiting) { batch.Expect(waiting); });
}

} // namespace ohmpair::cli
