// The oracle for the formula search: every assignment of the set's values to the formula's
// variables, evaluated exactly straight from the parsed tree (no compiled steps, no folding,
// no doubles), then ranked by exact |f - target| and the values in order. Slow by design;
// the differential test compares against it and the benchmark times it.
#pragma once

#include "compiled_formula.h"
#include "formula_syntax.h"
#include "value_set.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace ohmpair::testing_support {

// Every assignment the stock allows that does not divide by zero, with its exact value.
struct FormulaTable {
    std::vector<std::string> Variables; // in the order of first appearance
    std::vector<std::vector<MicroOhms>> Assignments;
    std::vector<SignedFraction> Values;
};

FormulaTable TabulateFormula(const FormulaNode& root, std::span<const FormulaLet> lets, const ValueSet& set);

// The indices into the table of the top assignments, best first.
std::vector<std::size_t> BruteForceBest(const FormulaTable& table, const SignedFraction& target,
                                        std::size_t top);

// The lowest and highest of the doubles nearest the formula's value over the corners where
// every variable sits at its own value times (1 - tolerance) or (1 + tolerance); -inf and
// +inf when a corner divides by zero.
struct OracleBand {
    double Low = 0;
    double High = 0;
};
OracleBand BandOf(const FormulaNode& root, std::span<const FormulaLet> lets,
                  const std::vector<std::string>& variables, const std::vector<MicroOhms>& assignment,
                  const SignedFraction& tolerance);

} // namespace ohmpair::testing_support
