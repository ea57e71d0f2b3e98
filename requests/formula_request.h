// A formula request: the best standard values for the resistor variables of a formula, from
// the exact search in formulas/. Its texts are read into a SolveRequest with the formula
// compiled once; every target of a batch is searched over the same value set. The results
// become the plain table and the JSON that ohmpair-cli solve prints.
#pragma once

#include "compiled_formula.h"
#include "figure_text.h"
#include "formula_search.h"
#include "named_texts.h"
#include "value_options.h"
#include "value_texts.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ohmpair::requests {

struct SolveRequest : ValueOptions {
    std::string FormulaText;
    std::vector<std::pair<std::string, std::string>> LetTexts; // name and value as typed
    CompiledFormula Formula;
    std::string TargetText; // as typed; empty with --batch
    ExactDecimal Target;
    bool Json = false;
    bool Batch = false;
};

// The request the texts describe, when they describe one.
struct FormulaReading : TextsReading {
    std::optional<SolveRequest> Request;
};

// Reads the texts of a formula request: formula, target, let (repeatable, NAME=VALUE), the
// value options, and the flags json and batch. The formula is compiled once every text reads
// well.
FormulaReading ReadFormulaTexts(const NamedTexts& texts);

// The names of a formula in the order they first appear, and those of them that take a value
// rather than being searched: every name that is no resistor's, and a resistor's that is
// given one (a fixed resistor). A form shows a field for each of these. With a formula that
// does not parse, no names and the formula's first problem ("formula: unexpected ')' at 7").
struct FormulaNames {
    std::vector<std::string> Names;
    std::vector<std::string> Constants;
    std::string Problem;
};
FormulaNames ReadFormulaNames(std::string_view formula, std::span<const std::string> given);

// Why the request cannot be searched over the values, without the program's name; empty when
// it can: a formula whose every variable appears more than once is tried assignment by
// assignment, at most MaxTriedAssignments of them.
inline constexpr double MaxTriedAssignments = 4e8;
std::string AssignmentsProblem(const SolveRequest& request, const PreparedValues& values);

// The names of the formula that need a value (those not beginning with R), each once, in the
// order the formula first names them: "Vref*(1 + R2/R1) + Iadj*R2" gives Vref, Iadj. Empty
// when the formula does not parse.
std::vector<std::string> FormulaConstantNames(std::string_view formula);

// A target as typed: a number in the formula's forms, any sign ("11", "-0.5", "50u").
std::optional<ExactDecimal> ReadSolveTarget(std::string_view text, std::string& error);

// The figure columns of the ranked table, each in one form over all its rows (figure_text.h).
struct SolveColumns {
    FigureColumn Value{10};
    FigureColumn Error{4};
    FigureColumn ErrorPercent{4};
    FigureColumn Band{7};
};
SolveColumns SolveTableColumns(const std::vector<FormulaResult>& results);

// The cells of the ranked table: rank, a value per variable, value, error, error % ("-" for a
// target of 0), worst case ("unbounded" when a corner divides by zero).
std::vector<std::string> SolveTableHeading(const SolveRequest& request);
std::vector<std::string> SolveTableRow(std::size_t rank, const FormulaResult& result,
                                       const SolveColumns& columns);

// The ranked table a person reads, with a heading line.
std::string SolveTable(const SolveRequest& request, std::string_view targetText, const PreparedValues& values,
                       const std::vector<FormulaResult>& results);

// One JSON object on one line, with its line feed.
std::string SolveJson(const SolveRequest& request, std::string_view targetText, const ExactDecimal& target,
                      const PreparedValues& values, const std::vector<FormulaResult>& results);

// The same lines for many targets of one request (a batch): what every line shares (the
// formula, its names, the settings, each value of the set) is written once, up front. Several
// threads may write lines at once.
class SolveJsonLines {
public:
    SolveJsonLines(const SolveRequest& request, const PreparedValues& values);

    // SolveJson(request, targetText, target, values, results).
    std::string Line(std::string_view targetText, const ExactDecimal& target,
                     const std::vector<FormulaResult>& results) const;

private:
    std::string head_;     // up to the target's text
    std::string settings_; // from the series to the opening of the results
    std::vector<std::string> names_;
    ValueTexts texts_;
};

} // namespace ohmpair::requests
