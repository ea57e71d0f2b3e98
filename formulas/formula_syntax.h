// The formula language as text: a tokenizer and a recursive-descent parser that turn
// "Vref*(1 + R2/R1) + Iadj*R2" into an immutable tree. Nothing here evaluates; names are
// only names until compiled_formula.h binds them. Problems are values that say what and
// where ("formula: unexpected ')' at 7"), positions counting characters from 1.
//
// Grammar, loosest first, every binary operator left to right:
//   sum      = parallel { ("+" | "-") parallel }
//   parallel = product { ("||" | "‖") product }
//   product  = unary { ("*" | "/") unary }
//   unary    = "-" unary | primary
//   primary  = number | name | "(" sum ")"
// Numbers are written as on the command line (4700, 4.7e3, 4k7, 0R47) or with an SI prefix
// letter (p n u µ m k M G: 50u, 100n, 4n7), and are exact as typed.
#pragma once

#include "exact_value.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair {

inline constexpr std::size_t MaxFormulaLength = 1000; // characters
inline constexpr int MaxFormulaNesting = 64;          // parentheses and unary minus signs

enum class FormulaProblem {
    None,
    Empty,
    TooLong,
    TooDeep,
    Unexpected,       // a token, character or the end where it cannot stand
    NumberOutOfRange, // zero, or 1e-100 to below 1e100 in size, is in range
    TooManyDigits,    // more than MaxSignificantDigits significant digits
    UnknownName,      // a name that is neither a resistor variable nor given a value
    NoVariable,
    TooManyVariables,
    DivisionByZero, // a part without variables divides by zero
    TooLarge,       // exact values could outgrow the exact arithmetic
    UnusedValue,    // a value given for a name the formula does not use
};

struct FormulaError {
    FormulaProblem Problem = FormulaProblem::None;
    std::size_t Position = 0; // 1-based character; 0 when the problem has no place
    std::string Name;         // the name concerned, for UnknownName and UnusedValue
    std::string Message;      // one line: "formula: unexpected ')' at 7"
};

enum class NodeKind { Number, Name, Negate, Add, Subtract, Multiply, Divide, Parallel };

// One node of the tree; never changed once built. Operands are shared, so trees copy cheaply.
struct FormulaNode {
    NodeKind Kind = NodeKind::Number;
    std::size_t Position = 0;                // of the number, name or operator
    ExactDecimal Number;                     // NodeKind::Number
    std::string Name;                        // NodeKind::Name
    std::shared_ptr<const FormulaNode> Left; // the operand of Negate, else the left one
    std::shared_ptr<const FormulaNode> Right;
};

using FormulaTree = std::shared_ptr<const FormulaNode>;

struct ParsedFormula {
    FormulaTree Root; // empty when Error.Problem is not None
    FormulaError Error;
};

ParsedFormula ParseFormula(std::string_view text);

// Whether a name stands for a resistor to be searched (unless it is given a value).
bool IsResistorName(std::string_view name);

// A name a formula can hold: a letter or '_', then letters, digits and '_'.
bool IsFormulaName(std::string_view name);

// A number on its own, in the forms a formula takes, with an optional sign: a target or a
// constant's value. Nothing, with the problem (NumberOutOfRange, TooManyDigits or
// Unexpected), when it is not one.
std::optional<ExactDecimal> ReadFormulaNumber(std::string_view text, FormulaProblem& problem);

// The names of the tree in the order they first appear in its text, each once: what a form
// asks values for, beside the resistors it searches.
std::vector<std::string> FormulaNames(const FormulaNode& root);

// The formula back as text with every operation in parentheses: "(R1 + (R2 ‖ R3))", for
// tests and messages.
std::string TreeText(const FormulaNode& node);

// Pieces joined into one string (GCC 12 warns wrongly about chains of string +).
std::string Joined(std::initializer_list<std::string_view> pieces);

} // namespace ohmpair
