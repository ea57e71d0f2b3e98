// A parsed formula bound to its values: each name becomes a resistor variable (searched),
// or a constant given by the caller (a fixed resistor when its name begins with R). Parts
// without variables are folded into exact constants. The result is a flat list of nodes in
// evaluation order, which the search evaluates two ways: in double with an error bound,
// and exactly.
//
// Exact values never outgrow BigUnsigned: compiling bounds the bits of every node's
// numerator and denominator as the exact evaluation forms them (unreduced, every variable
// at its largest, 10^15 µΩ over 10^6) and refuses a formula beyond MaxFormulaBits, so that
// the distances the search cross-multiplies stay within capacity for any target of up to
// MaxTargetBits.
#pragma once

#include "formula_syntax.h"
#include "signed_fraction.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ohmpair {

inline constexpr std::size_t MaxFormulaVariables = 3;
// Numerator and denominator bits together, of the formula's value and of a target.
inline constexpr int MaxFormulaBits = 680;
inline constexpr int MaxTargetBits = 580;

// A value given to a name: a constant, or a fixed resistor in ohms.
struct FormulaLet {
    std::string Name;
    ExactDecimal Value;
};

enum class FormulaOp : std::uint8_t { Constant, Variable, Negate, Add, Subtract, Multiply, Divide, Parallel };

struct FormulaStep {
    FormulaOp Op = FormulaOp::Constant;
    std::uint32_t Index = 0; // the constant's or the variable's; unused otherwise
    std::uint32_t Left = 0;  // operand steps, earlier in the list
    std::uint32_t Right = 0;
    std::size_t Position = 0; // in the formula's text
};

struct FormulaConstant {
    SignedFraction Exact;             // in lowest terms
    double Approx = 0;                // nearest double
    double Error = 0;                 // |Approx - Exact| is at most this
    std::optional<WideFraction> Wide; // Exact in machine words, where it fits them
};

struct CompiledFormula {
    std::vector<std::string> Variables; // in the order of first appearance
    std::vector<int> Occurrences;       // per variable: how often the formula names it
    std::vector<FormulaStep> Steps;     // operands before their operation; the value is the last
    std::vector<FormulaConstant> Constants;
};

struct CompileResult {
    std::optional<CompiledFormula> Formula;
    FormulaError Error;
};

// Binds names (in order: a let, else a resistor variable if it begins with R, else an
// unknown name) and folds constants. Problems: UnknownName, NoVariable, TooManyVariables,
// DivisionByZero, TooLarge, UnusedValue.
CompileResult CompileFormula(const FormulaNode& root, std::span<const FormulaLet> lets);

// Parse and compile in one: the text's first problem, or the compiled formula.
CompileResult CompileFormula(std::string_view text, std::span<const FormulaLet> lets);

// The exact value for the variables' values (micro-ohms, in Variables order); nothing when
// the formula divides by zero there.
std::optional<SignedFraction> EvaluateExact(const CompiledFormula& formula,
                                            std::span<const SignedFraction> variables);

// A variable's value as a fraction of machine words: a resistor in ohms (micro-ohms over
// 10^6), or a corner of its tolerance band. The denominator is nonzero.
struct WordFraction {
    std::uint64_t Numerator = 0;
    std::uint64_t Denominator = 1;
};

// The same for values given as word fractions, without building big numbers where the
// formula's numbers stay within machine words.
std::optional<SignedFraction> EvaluateExact(const CompiledFormula& formula,
                                            std::span<const WordFraction> variables);

// How a computation in machine words ended.
enum class WideOutcome { Value, DividesByZero, TooLarge };

// One operation in machine words, with SignedFraction's unreduced numbers (b is unused
// for Negate); the result is written only on Value.
WideOutcome ApplyWide(FormulaOp op, const WideFraction& a, WideFraction b, WideFraction& result);

// EvaluateExact in machine words, unreduced.
WideOutcome EvaluateWide(const CompiledFormula& formula, std::span<const WordFraction> variables,
                         WideFraction& value);

// The most bits a numerator or denominator of any step can take when every variable's
// exact value has at most the given bits (the corners of a tolerance band have more than
// MaxFormulaBits allows for).
int LargestExactBits(const CompiledFormula& formula, int variableNumeratorBits, int variableDenominatorBits);

// A resistor value of micro-ohms as exact ohms.
SignedFraction ExactOhmsOf(std::int64_t microOhms);

// The target's exact fraction in lowest terms when it is small enough for the search
// (MaxTargetBits); nothing otherwise.
std::optional<SignedFraction> TargetFraction(const ExactDecimal& target);

// Whether it is.
bool TargetFits(const ExactDecimal& target);

// A formula as a constant plus the part that varies with the variables.
struct SplitFormula {
    SignedFraction Constant; // in lowest terms, nonzero
    CompiledFormula Varying; // the same variables, each named as often
};

// The constant terms of the formula's sums taken out, also where the sum stands under a
// constant factor or divisor: 1.25 (1e24 + R1/R2) + R3 is 1.25e24 plus 1.25 R1/R2 + R3. The
// varying part divides by zero where the formula does. Nothing when there is no such term.
// In double, a large constant's rounding is shared by every value and swamps how they
// differ; the varying part keeps those differences at their own scale.
std::optional<SplitFormula> SplitConstant(const CompiledFormula& formula);

// Whether scaling every variable by the same factor leaves the value as it is (1 + Rf/Rg,
// (R1 - R2)/(R1 + R2)): every sum, difference and parallel joins operands of the same
// degree in the variables, and the whole has degree 0.
bool ScaleFree(const CompiledFormula& formula);

} // namespace ohmpair
