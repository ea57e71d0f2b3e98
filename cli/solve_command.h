// ohmpair-cli solve: the best standard values for the resistor variables of a formula, from
// the exact search in formulas/.
//   ohmpair-cli solve FORMULA TARGET [--let NAME=VALUE]... [value-set options as for best]
//                     [--top N] [--tolerance T] [--json]
//   ohmpair-cli solve FORMULA --batch [same options] < targets
// The command line is read into a SolveRequest with the formula compiled once; every target
// of a batch is searched over the same value set.
#pragma once

#include "compiled_formula.h"
#include "formula_search.h"
#include "run.h"
#include "value_options.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ohmpair::cli {

struct SolveRequest : ValueOptions {
    std::string FormulaText;
    std::vector<std::pair<std::string, std::string>> LetTexts; // name and value as typed
    CompiledFormula Formula;
    std::string TargetText; // as typed; empty with --batch
    ExactDecimal Target;
    bool Json = false;
    bool Batch = false;
};

struct ParsedSolve {
    bool Help = false;
    std::optional<SolveRequest> Request; // nothing when the command line is refused
    std::string Error;                   // one line, "ohmpair-cli: ...", no line feed
};

// Reads the arguments after "solve"; the formula is compiled once every option is read.
ParsedSolve ParseSolveArguments(std::span<const std::string_view> arguments);

// A target as typed: a number in the formula's forms, any sign ("11", "-0.5", "50u").
std::optional<ExactDecimal> ReadSolveTarget(std::string_view text, std::string& error);

// The ranked table a person reads, with a heading line.
std::string SolveTable(const SolveRequest& request, std::string_view targetText, const PreparedValues& values,
                       const std::vector<FormulaResult>& results);

// One JSON object on one line, with its line feed.
std::string SolveJson(const SolveRequest& request, std::string_view targetText, const ExactDecimal& target,
                      const PreparedValues& values, const std::vector<FormulaResult>& results);

// ohmpair-cli solve --help.
std::string SolveUsageText();

RunResult RunSolve(std::span<const std::string_view> arguments, LineSource& input, OutputSink& output);

} // namespace ohmpair::cli
