/*
 * Turns a parsed formula into a flat list of steps and evaluates it exactly for given resistor
 * values. Compiling first walks the tree to collect names and report naming problems, then walks
 * it again to fold constant parts and append steps, each after its operands, so the last step is
 * the whole formula. Evaluation runs through the steps once, in 128-bit fractions while they
 * suffice and in big numbers when they do not. The remaining functions take the same list front to
 * back to bound its size, to separate an added constant from the varying part, or to test whether
 * scaling all resistors leaves the result unchanged. All of them depend on operands coming before
 * the steps that use them.
 */
#include "compiled_formula.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace ohmpair {
namespace {

// A variable's exact value is at most 10^15 µΩ (50 bits) over 10^6 (20 bits).
constexpr int VariableNumeratorBits = 50;
constexpr int VariableDenominatorBits = 20;

// Upper bounds on the bit lengths of a fraction's two parts, carried through a formula in place of
// the numbers themselves.
struct Bits {
    int Numerator = 0;
    int Denominator = 0;
};

Bits BitsOf(const SignedFraction& value) {
    return {static_cast<int>(value.Numerator.BitLength()), static_cast<int>(value.Denominator.BitLength())};
}

// The bits an operation's unreduced exact result can take (signed_fraction.cpp's forms).
Bits BitsAfter(FormulaOp op, Bits a, Bits b) {
    // Two variables of 50 over 20 bits show the growth: their sum is bounded by max(50 + 20, 50 +
    // 20) + 1 = 71 bits over 40, and their parallel value by 100 bits over 71. The extra bit is
    // the carry of the addition.
    switch (op) {
    case FormulaOp::Negate:
        return a;
    case FormulaOp::Add:
    case FormulaOp::Subtract:
        return {std::max(a.Numerator + b.Denominator, b.Numerator + a.Denominator) + 1,
                a.Denominator + b.Denominator};
    case FormulaOp::Multiply:
        return {a.Numerator + b.Numerator, a.Denominator + b.Denominator};
    case FormulaOp::Divide:
        return {a.Numerator + b.Denominator, a.Denominator + b.Numerator};
    case FormulaOp::Parallel:
        return {a.Numerator + b.Numerator,
                std::max(a.Numerator + b.Denominator, b.Numerator + a.Denominator) + 1};
    // Constants and variables are sized by the callers, which do not ask for them here.
    default:
        return a;
    }
}

using Wide = WideUnsigned;

// a b; false when it needs more than 128 bits.
bool Times(Wide a, Wide b, Wide& product) {
    const auto aHigh = static_cast<std::uint64_t>(a >> 64);
    const auto bHigh = static_cast<std::uint64_t>(b >> 64);
    // Two factors of at least 2^64 each have a product of at least 2^128, so nothing needs
    // multiplying to refuse them.
    if (aHigh != 0 && bHigh != 0)
        return false;
    // x times y of 64 bits, in two 64-bit products.
    const Wide x = aHigh != 0 ? a : b;
    // At most one factor is wider than 64 bits, and that one is x, so y loses nothing in this
    // cast. The product is then low + high * 2^64. With x = 2^100 and y = 2^27, high is 2^36 *
    // 2^27 = 2^63 and the result 2^127 fits; with y = 2^28, high reaches 2^64 and is refused.
    const auto y = static_cast<std::uint64_t>(aHigh != 0 ? b : a);
    const Wide low = static_cast<Wide>(static_cast<std::uint64_t>(x)) * y;
    const Wide high = static_cast<Wide>(static_cast<std::uint64_t>(x >> 64)) * y;
    if ((high >> 64) != 0)
        return false;
    product = low + (high << 64);
    // Unsigned addition wraps, so a sum smaller than one of its terms means that the carry out of
    // the top bit was lost.
    return product >= low;
}

// The signed sum of two magnitudes with their signs; false when it overflows.
bool SignedSum(bool xNegative, Wide x, bool yNegative, Wide y, bool& negative, Wide& magnitude) {
    if (xNegative == yNegative) {
        negative = xNegative;
        return !__builtin_add_overflow(x, y, &magnitude);
    }
    // With opposite signs the smaller magnitude is taken from the larger, which cannot overflow,
    // and the larger gives the sign. Equal magnitudes give zero with x's sign, so a caller that
    // keeps a zero has to clear it.
    negative = x >= y ? xNegative : yNegative;
    magnitude = x >= y ? x - y : y - x;
    return true;
}

// EvaluateExact in machine words, each variable's value from variableAt (nothing when it
// does not fit them); TooLarge when a number outgrows them.
template <typename VariableAt>
WideOutcome EvaluateWideWith(const CompiledFormula& formula, const VariableAt& variableAt,
                             WideFraction& value) {
    constexpr std::size_t MostSteps = 64;
    // An empty formula has no last step to read. Reporting it as too large sends EvaluateEither on
    // to EvaluateBig, which returns nothing for it.
    if (formula.Steps.empty())
        return WideOutcome::TooLarge;
    // Left uninitialised, as clearing them would cost more than the arithmetic: a formula's
    // slots are written before they are read. A longer formula's (a chain of signs, say) are
    // on the heap, which still costs far less than big numbers.
    union Slots {
        Slots() {} // NOLINT(modernize-use-equals-default): = default would clear them
        WideFraction At[MostSteps];
    } slots;
    std::vector<WideFraction> longer;
    if (formula.Steps.size() > MostSteps)
        longer.resize(formula.Steps.size());
    // The vector stays empty up to 64 steps, so its emptiness tells which storage is in use.
    WideFraction* const values = longer.empty() ? slots.At : longer.data();
    for (std::size_t s = 0; s < formula.Steps.size(); ++s) {
        const FormulaStep& step = formula.Steps[s];
        if (step.Op == FormulaOp::Constant || step.Op == FormulaOp::Variable) {
            const std::optional<WideFraction> wide =
                step.Op == FormulaOp::Constant ? formula.Constants[step.Index].Wide : variableAt(step.Index);
            // Here TooLarge means that an input does not fit, before any arithmetic on it.
            if (!wide)
                return WideOutcome::TooLarge;
            values[s] = *wide;
            continue;
        }
        // A negation has Right = 0, so slot 0 is copied as an operand that goes unused. That slot
        // has been written by then, because the first step of a compiled formula is a constant or
        // a variable.
        const WideOutcome outcome = ApplyWide(step.Op, values[step.Left], values[step.Right], values[s]);
        if (outcome != WideOutcome::Value)
            return outcome;
    }
    value = values[formula.Steps.size() - 1];
    return WideOutcome::Value;
}

// In machine words where the numbers stay within them, else by evaluateBig.
template <typename VariableAt, typename EvaluateBigly>
std::optional<SignedFraction> EvaluateEither(const CompiledFormula& formula, const VariableAt& variableAt,
                                             const EvaluateBigly& evaluateBig) {
    WideFraction wide;
    // Both ways of evaluating are exact, so a division by zero found in machine words is final and
    // is not tried again. Outgrowing the words is the one outcome that calls for big numbers.
    switch (EvaluateWideWith(formula, variableAt, wide)) {
    case WideOutcome::Value:
        return SignedOf(wide);
    case WideOutcome::DividesByZero:
        return std::nullopt;
    case WideOutcome::TooLarge:
        break;
    }
    return evaluateBig();
}

// The big-number counterpart of ApplyWide. An empty result means that the operation has no value,
// which the compiler reports as a division by zero.
std::optional<SignedFraction> Apply(FormulaOp op, const SignedFraction& a, const SignedFraction& b) {
    switch (op) {
    case FormulaOp::Negate:
        return Negated(a);
    case FormulaOp::Add:
        return Sum(a, b);
    case FormulaOp::Subtract:
        return Difference(a, b);
    case FormulaOp::Multiply:
        return Product(a, b);
    case FormulaOp::Divide:
        return Quotient(a, b);
    case FormulaOp::Parallel:
        return ParallelOf(a, b);
    default:
        return a;
    }
}

// EvaluateExact with big numbers throughout.
std::optional<SignedFraction> EvaluateBig(const CompiledFormula& formula,
                                          std::span<const SignedFraction> variables) {
    if (formula.Steps.empty())
        return std::nullopt;
    std::vector<SignedFraction> values(formula.Steps.size());
    for (std::size_t s = 0; s < formula.Steps.size(); ++s) {
        const FormulaStep& step = formula.Steps[s];
        if (step.Op == FormulaOp::Constant) {
            values[s] = formula.Constants[step.Index].Exact;
        } else if (step.Op == FormulaOp::Variable) {
            // Index is a position in formula.Variables, so the values must be passed in that
            // order, the order in which the names first appear in the formula.
            values[s] = variables[step.Index];
        } else {
            std::optional<SignedFraction> value = Apply(step.Op, values[step.Left], values[step.Right]);
            if (!value)
                return std::nullopt;
            values[s] = std::move(*value);
        }
    }
    return values.back();
}

// Numbers and names fall to the default, but the compiler handles both before it asks for an
// operation.
FormulaOp OpOf(NodeKind kind) {
    switch (kind) {
    case NodeKind::Negate:
        return FormulaOp::Negate;
    case NodeKind::Add:
        return FormulaOp::Add;
    case NodeKind::Subtract:
        return FormulaOp::Subtract;
    case NodeKind::Multiply:
        return FormulaOp::Multiply;
    case NodeKind::Divide:
        return FormulaOp::Divide;
    case NodeKind::Parallel:
        return FormulaOp::Parallel;
    default:
        return FormulaOp::Constant;
    }
}

// Builds messages such as "formula: division by zero at 4".
FormulaError ErrorAt(FormulaProblem problem, std::size_t position, const std::string& what) {
    FormulaError error;
    error.Problem = problem;
    error.Position = position;
    error.Message = Joined({"formula: ", what, " at ", std::to_string(position)});
    return error;
}

FormulaConstant MakeConstant(const SignedFraction& exact) {
    FormulaConstant constant;
    // Reducing comes first because the test for a whole number below looks for a denominator of 1:
    // 10/2 has to become 5/1 to pass it.
    constant.Exact = Reduced(exact);
    constant.Approx = NearestDouble(constant.Exact);
    // A whole number below 2^53 is held exactly; any other is off by at most half a unit
    // in the last place.
    const bool whole =
        constant.Exact.Denominator == BigUnsigned(1) && constant.Exact.Numerator.BitLength() <= 53;
    // The bound is relative to the value: for 1/10, Approx is about 0.1 and Error about 1.1e-17.
    constant.Error = whole ? 0.0 : std::abs(constant.Approx) * 0x1p-53;
    // Left empty when the constant does not fit machine words; EvaluateWideWith then gives up at
    // that step.
    constant.Wide = WideOf(constant.Exact);
    return constant;
}

// Compiles one formula in two walks over its tree. The first problem found is kept in error_, and
// both walks stop doing work once it is set.
class Compiler {
public:
    explicit Compiler(std::span<const FormulaLet> lets) : lets_(lets) {}

    CompileResult Compile(const FormulaNode& root) {
        CompileResult result;
        // Names first, in the order they appear, so that problems are reported left to right.
        CollectNames(root);
        if (error_.Problem == FormulaProblem::None) {
            for (const FormulaLet& let : lets_) {
                // The first unused value is the one reported. It carries a name but no position,
                // as it does not occur in the formula text.
                if (std::find(seen_.begin(), seen_.end(), let.Name) == seen_.end()) {
                    error_.Problem = FormulaProblem::UnusedValue;
                    error_.Name = let.Name;
                    error_.Message = Joined({"formula: '", let.Name, "' is given a value but not used"});
                    break;
                }
            }
        }
        // A resistor name that has been given a value counts as a constant, so "R1 + 10" with a
        // value for R1 ends here. The check also guarantees that the root is not folded away, and
        // so that Emit pushes at least one step.
        if (error_.Problem == FormulaProblem::None && formula_.Variables.empty()) {
            error_.Problem = FormulaProblem::NoVariable;
            error_.Position = 1;
            error_.Message = "formula: no resistor variable (a name beginning with R)";
        }
        // The returned part can be dropped: the root contains a variable, so its own step is the
        // last one pushed, which is where the evaluators look for the result.
        if (error_.Problem == FormulaProblem::None)
            Emit(root);
        if (error_.Problem != FormulaProblem::None) {
            result.Error = error_;
            return result;
        }
        // The formula is moved out, so a Compiler serves for one call of Compile.
        result.Formula = std::move(formula_);
        return result;
    }

private:
    // If a name is given twice, the first value counts. Both walks look names up here, so they
    // agree on which names are constants.
    const FormulaLet* LetOf(std::string_view name) const {
        for (const FormulaLet& let : lets_)
            if (let.Name == name)
                return &let;
        return nullptr;
    }

    void CollectNames(const FormulaNode& node) {
        if (error_.Problem != FormulaProblem::None)
            return;
        if (node.Kind == NodeKind::Name) {
            // Names with a given value are recorded too, since Compile finds unused values by
            // their absence from this list.
            if (std::find(seen_.begin(), seen_.end(), node.Name) == seen_.end())
                seen_.push_back(node.Name);
            // A given value goes before the resistor rule, so it may have any name, even one that
            // would otherwise be a variable.
            if (LetOf(node.Name))
                return;
            if (!IsResistorName(node.Name)) {
                error_ = ErrorAt(FormulaProblem::UnknownName, node.Position,
                                 Joined({"unknown name '", node.Name, "'"}));
                error_.Name = node.Name;
                return;
            }
            // Occurrences runs parallel to Variables. "R1 + R1 * R2" gives the variables R1 and R2
            // with the occurrences 2 and 1.
            const auto found = std::find(formula_.Variables.begin(), formula_.Variables.end(), node.Name);
            if (found != formula_.Variables.end()) {
                ++formula_.Occurrences[static_cast<std::size_t>(found - formula_.Variables.begin())];
                return;
            }
            // Reached by new names only, so repeating a variable does not count toward the limit.
            if (formula_.Variables.size() == MaxFormulaVariables) {
                error_ = ErrorAt(FormulaProblem::TooManyVariables, node.Position,
                                 Joined({"more than three resistor variables ('", node.Name, "')"}));
                return;
            }
            formula_.Variables.push_back(node.Name);
            formula_.Occurrences.push_back(1);
            return;
        }
        // The left side goes first, which fixes both the order of the variables and which of
        // several problems is reported.
        if (node.Left)
            CollectNames(*node.Left);
        if (node.Right)
            CollectNames(*node.Right);
    }

    // What compiling a part of the tree yields: either a folded value with no step pushed, in
    // which case Step means nothing, or the index of the step that computes it.
    struct Emitted {
        std::uint32_t Step = 0;
        Bits Size;
        std::optional<SignedFraction> Folded; // set when the part has no variable
    };

    std::uint32_t Push(FormulaStep step) {
        formula_.Steps.push_back(step);
        return static_cast<std::uint32_t>(formula_.Steps.size() - 1);
    }

    // Each use gets an entry of its own; equal constants are not shared.
    std::uint32_t PushConstant(const SignedFraction& value, std::size_t position) {
        formula_.Constants.push_back(MakeConstant(value));
        FormulaStep step;
        step.Op = FormulaOp::Constant;
        step.Index = static_cast<std::uint32_t>(formula_.Constants.size() - 1);
        step.Position = position;
        return Push(step);
    }

    // Steps are emitted for variable parts only; constant parts stay folded until an
    // operation with a variable needs them as an operand.
    Emitted Emit(const FormulaNode& node) {
        // For "2 * 3 + R1" the product folds to 6 without a step. R1 becomes step 0, the 6 is
        // pushed as step 1 once the sum needs it, and the sum is step 2 with Left = 1 and Right =
        // 0. An operand therefore precedes its operation, but the left one need not precede the
        // right.
        Emitted out;
        if (error_.Problem != FormulaProblem::None)
            return out;
        switch (node.Kind) {
        case NodeKind::Number:
            out.Folded = Reduced(FractionOf(node.Number));
            out.Size = BitsOf(*out.Folded);
            break;
        case NodeKind::Name:
            if (const FormulaLet* let = LetOf(node.Name)) {
                out.Folded = Reduced(FractionOf(let->Value));
                out.Size = BitsOf(*out.Folded);
            } else {
                FormulaStep step;
                step.Op = FormulaOp::Variable;
                step.Index = static_cast<std::uint32_t>(
                    std::find(formula_.Variables.begin(), formula_.Variables.end(), node.Name) -
                    formula_.Variables.begin());
                step.Position = node.Position;
                out.Step = Push(step);
                // The largest size a variable may have, not that of a particular value, so that
                // the size check holds whatever resistor is put in later.
                out.Size = {VariableNumeratorBits, VariableDenominatorBits};
            }
            break;
        default: {
            const FormulaOp op = OpOf(node.Kind);
            Emitted left = Emit(*node.Left);
            // A negation has no right side; the empty part in its place has size zero and is
            // ignored by the operation.
            Emitted right = node.Right ? Emit(*node.Right) : Emitted{};
            // After a failure on either side the step indices and sizes may be unset, so nothing
            // may be built on them.
            if (error_.Problem != FormulaProblem::None)
                return out;
            if (left.Folded && (op == FormulaOp::Negate || right.Folded)) {
                const std::optional<SignedFraction> value =
                    Apply(op, *left.Folded, right.Folded ? *right.Folded : SignedFraction{});
                // This catches divisions between constants, such as 1 / (2 - 2). A variable part
                // over zero is not folded: it compiles, and yields nothing when it is evaluated.
                if (!value) {
                    error_ = ErrorAt(FormulaProblem::DivisionByZero, node.Position, "division by zero");
                    return out;
                }
                out.Folded = Reduced(*value);
                out.Size = BitsOf(*out.Folded);
            } else {
                // Both sides have been compiled by now, so the constant lands directly before the
                // operation that uses it, and a constant that folds further up leaves no unused
                // step behind.
                if (left.Folded)
                    left.Step = PushConstant(*left.Folded, node.Left->Position);
                if (node.Right && right.Folded)
                    right.Step = PushConstant(*right.Folded, node.Right->Position);
                FormulaStep step;
                step.Op = op;
                step.Left = left.Step;
                step.Right = node.Right ? right.Step : 0;
                step.Position = node.Position;
                out.Step = Push(step);
                // No reduction is assumed, so the bounds add up: R1 * R2 takes 100 bits over 40,
                // and a third variable makes it 150 over 60, a total of 210 to hold against the
                // limit.
                out.Size = BitsAfter(op, left.Size, right.Size);
            }
            break;
        }
        }
        // A folded constant is reduced, so only its own size counts; a part with variables
        // is bounded as the exact evaluation forms it.
        if (out.Size.Numerator + out.Size.Denominator > MaxFormulaBits)
            error_ = ErrorAt(FormulaProblem::TooLarge, node.Position, "too large for exact arithmetic");
        return out;
    }

    std::span<const FormulaLet> lets_;
    // Every distinct name met so far, variables and given values alike.
    std::vector<std::string> seen_;
    CompiledFormula formula_;
    // The first problem found; None while compiling goes well.
    FormulaError error_;
};

} // namespace

CompileResult CompileFormula(const FormulaNode& root, std::span<const FormulaLet> lets) {
    Compiler compiler(lets);
    return compiler.Compile(root);
}

CompileResult CompileFormula(std::string_view text, std::span<const FormulaLet> lets) {
    const ParsedFormula parsed = ParseFormula(text);
    // Without a tree there is just the parser's error to report, and it is passed on as it is.
    if (!parsed.Root) {
        CompileResult result;
        result.Error = parsed.Error;
        return result;
    }
    return CompileFormula(*parsed.Root, lets);
}

// Results are not reduced, so the parts grow from step to step until they no longer fit. On
// TooLarge the result may be half written and must not be read. The second operand is taken by
// value because subtraction changes its sign.
WideOutcome ApplyWide(FormulaOp op, const WideFraction& a, WideFraction b, WideFraction& result) {
    switch (op) {
    case FormulaOp::Negate:
        result = {!a.Negative, a.Numerator, a.Denominator};
        break;
    case FormulaOp::Subtract:
        // a - b is a + (-b); the flipped sign stays in this function's own copy.
        b.Negative = !b.Negative;
        [[fallthrough]];
    case FormulaOp::Add: {
        Wide x = 0;
        Wide y = 0;
        if (!Times(a.Numerator, b.Denominator, x) || !Times(b.Numerator, a.Denominator, y) ||
            !SignedSum(a.Negative, x, b.Negative, y, result.Negative, result.Numerator) ||
            !Times(a.Denominator, b.Denominator, result.Denominator))
            return WideOutcome::TooLarge;
        break;
    }
    case FormulaOp::Multiply:
        if (!Times(a.Numerator, b.Numerator, result.Numerator) ||
            !Times(a.Denominator, b.Denominator, result.Denominator))
            return WideOutcome::TooLarge;
        result.Negative = a.Negative != b.Negative;
        break;
    case FormulaOp::Divide:
        // The divisor's numerator becomes a factor of the new denominator, so this test is what
        // keeps denominators from being zero.
        if (b.Numerator == 0)
            return WideOutcome::DividesByZero;
        if (!Times(a.Numerator, b.Denominator, result.Numerator) ||
            !Times(a.Denominator, b.Numerator, result.Denominator))
            return WideOutcome::TooLarge;
        result.Negative = a.Negative != b.Negative;
        break;
    case FormulaOp::Parallel: {
        // p/q ‖ r/s = p r / (p s + r q)
        Wide x = 0;
        Wide y = 0;
        bool sumNegative = false;
        Wide sum = 0;
        if (!Times(a.Numerator, b.Denominator, x) || !Times(b.Numerator, a.Denominator, y) ||
            !SignedSum(a.Negative, x, b.Negative, y, sumNegative, sum))
            return WideOutcome::TooLarge;
        // The sum is the new denominator. It vanishes when the operands are opposite, as in 5 ‖
        // -5.
        if (sum == 0)
            return WideOutcome::DividesByZero;
        if (!Times(a.Numerator, b.Numerator, result.Numerator))
            return WideOutcome::TooLarge;
        result.Denominator = sum;
        // The denominator holds a magnitude, so the sign of the sum moves into the result's. For 1
        // ‖ -2 the product is negative and the sum is -1, which gives +2; for 2 ‖ -1 the sum is
        // +1, which gives -2.
        result.Negative = (a.Negative != b.Negative) != sumNegative;
        break;
    }
    default:
        result = a;
        break;
    }
    // Zero is kept in one form, without a sign; negating 0 or multiplying it by a negative value
    // would otherwise leave a negative zero.
    if (result.Numerator == 0)
        result.Negative = false;
    return WideOutcome::Value;
}

std::optional<SignedFraction> EvaluateExact(const CompiledFormula& formula,
                                            std::span<const SignedFraction> variables) {
    return EvaluateEither(
        formula, [&](std::size_t v) { return WideOf(variables[v]); },
        [&] { return EvaluateBig(formula, variables); });
}

namespace {

// A word fraction fits and has no sign. The optional is there so that EvaluateWideWith can treat
// it like a big fraction, which may not fit.
std::optional<WideFraction> WideOf(const WordFraction& value) {
    return WideFraction{false, value.Numerator, value.Denominator};
}

} // namespace

// Unlike EvaluateExact, this does not go on to big numbers: the caller sees TooLarge and decides.
// The value is written only when the outcome is Value.
WideOutcome EvaluateWide(const CompiledFormula& formula, std::span<const WordFraction> variables,
                         WideFraction& value) {
    return EvaluateWideWith(
        formula, [&](std::size_t v) { return WideOf(variables[v]); }, value);
}

std::optional<SignedFraction> EvaluateExact(const CompiledFormula& formula,
                                            std::span<const WordFraction> variables) {
    return EvaluateEither(
        formula, [&](std::size_t v) { return WideOf(variables[v]); },
        [&] {
            // The big numbers are built inside the fallback, so an evaluation that stays in
            // machine words does not pay for them.
            std::vector<SignedFraction> values;
            for (const WordFraction& w : variables)
                values.push_back({false, BigUnsigned(w.Numerator), BigUnsigned(w.Denominator)});
            return EvaluateBig(formula, values);
        });
}

// Repeats the compiler's bounds for variables of the caller's size and returns the longest single
// numerator or denominator of any step, not their sum. For R1 + R2 with variables of 50 over 20
// bits that is 71.
int LargestExactBits(const CompiledFormula& formula, int variableNumeratorBits, int variableDenominatorBits) {
    std::vector<Bits> sizes(formula.Steps.size());
    int largest = 0;
    for (std::size_t s = 0; s < formula.Steps.size(); ++s) {
        const FormulaStep& step = formula.Steps[s];
        if (step.Op == FormulaOp::Constant)
            sizes[s] = BitsOf(formula.Constants[step.Index].Exact);
        else if (step.Op == FormulaOp::Variable)
            sizes[s] = {variableNumeratorBits, variableDenominatorBits};
        else
            sizes[s] = BitsAfter(step.Op, sizes[step.Left], sizes[step.Right]);
        largest = std::max({largest, sizes[s].Numerator, sizes[s].Denominator});
    }
    return largest;
}

SignedFraction ExactOhmsOf(std::int64_t microOhms) {
    SignedFraction ohms;
    ohms.Negative = microOhms < 0;
    ohms.Numerator = BigUnsigned(static_cast<std::uint64_t>(microOhms < 0 ? -microOhms : microOhms));
    // The fraction is left unreduced: 4k7 is 4 700 000 000 over 1 000 000. The denominator thus
    // takes the 20 bits that the compiler allows for a variable.
    ohms.Denominator = BigUnsigned(1'000'000);
    if (ohms.Numerator.IsZero())
        ohms.Negative = false;
    return ohms;
}

std::optional<SignedFraction> TargetFraction(const ExactDecimal& target) {
    // 60 digits and an exponent of a few hundred at most: checked before any big number is formed.
    if (target.Digits.size() > MaxSignificantDigits || target.Exponent > 200 || target.Exponent < -200)
        return std::nullopt;
    SignedFraction exact = Reduced(FractionOf(target));
    // Measured after reducing, so common factors do not count: 5/10 becomes 1/2 and takes 1 + 2 =
    // 3 bits.
    if (static_cast<int>(exact.Numerator.BitLength() + exact.Denominator.BitLength()) > MaxTargetBits)
        return std::nullopt;
    return exact;
}

bool TargetFits(const ExactDecimal& target) {
    // Unreduced, numerator and denominator have fewer than log2(10) (digits + |exponent|) + 2
    // bits together: a short decimal fits without forming them.
    const std::size_t digits = target.Digits.size();
    const auto exponent = static_cast<std::size_t>(std::abs(target.Exponent));
    // 3/10 lies just below log10(2), so the rounding errs toward the full check. The digits 47
    // with exponent -1 count as 3, which allows for fewer than 12 bits, and 47/10 takes 6 + 4 =
    // 10.
    if (digits <= MaxSignificantDigits && digits + exponent <= (MaxTargetBits - 2) * 3 / 10)
        return true;
    // Failing the quick test proves nothing, as a long decimal may still fit once it is reduced.
    return TargetFraction(target).has_value();
}

namespace {

// SplitConstant in two passes over the steps. The first finds each step's constant part and
// whether the step splits: a constant (all constant part), a split (its varying part made of
// its operands' varying parts, the constant factor or divisor kept), or whole (a product,
// quotient or parallel of two varying parts with a constant in either, a constant over a
// varying part, or a scaling by zero, which stays as it is). The second writes the varying
// part's steps from the last step down, each step once, so that it is a tree as the formula is.
class Splitter {
public:
    explicit Splitter(const CompiledFormula& formula)
        : formula_(formula), constant_(formula.Steps.size()), kind_(formula.Steps.size(), Kind::Whole) {}

    // The original formula equals Constant plus Varying. For 2 * (R1 / R2 + 3) the sum has the
    // constant part 3, doubling it makes 6, and the varying part is written as 2 * (R1 / R2).
    std::optional<SplitFormula> Split() {
        const std::size_t steps = formula_.Steps.size();
        // Going forward means that both operands have been decided before the step that uses them.
        for (std::size_t s = 0; s < steps; ++s)
            Decide(s);
        const std::size_t root = steps - 1;
        // A constant that cancels, as in 3 + R1 - 3, leaves nothing to separate and counts as no
        // split.
        if (kind_[root] != Kind::Split || !HasConstant(root))
            return std::nullopt;
        SplitFormula split;
        split.Constant = Reduced(*constant_[root]);
        split.Varying.Variables = formula_.Variables;
        // The counts can be copied because each variable step is written again exactly once; what
        // is left out are constants.
        split.Varying.Occurrences = formula_.Occurrences;
        varying_ = &split.Varying;
        Emit(root);
        return split;
    }

private:
    enum class Kind : std::uint8_t { Constant, Split, Whole };

    // A constant part of zero counts as none, so one that has cancelled does not force a product
    // or quotient to stay whole.
    bool HasConstant(std::size_t s) const { return constant_[s] && Sign(*constant_[s]) != 0; }
    bool IsConstant(std::size_t s) const { return kind_[s] == Kind::Constant; }

    void Decide(std::size_t s) {
        const FormulaStep& step = formula_.Steps[s];
        const std::size_t a = step.Left;
        const std::size_t b = step.Right;
        Kind kind = Kind::Split;
        switch (step.Op) {
        case FormulaOp::Constant:
            constant_[s] = formula_.Constants[step.Index].Exact;
            kind = Kind::Constant;
            break;
        case FormulaOp::Variable:
            break;
        case FormulaOp::Negate:
            if (constant_[a])
                constant_[s] = Negated(*constant_[a]);
            kind = IsConstant(a) ? Kind::Constant : Kind::Split;
            break;
        case FormulaOp::Add:
        case FormulaOp::Subtract:
            if (IsConstant(a) && IsConstant(b)) {
                kind = Kind::Whole; // not reached: compiling folds constants
            } else if (constant_[a] || constant_[b]) {
                // A missing constant part stands for zero: R1 - 5 has 0 - 5 = -5.
                const SignedFraction left = constant_[a].value_or(SignedFraction{});
                const SignedFraction right = constant_[b].value_or(SignedFraction{});
                constant_[s] = step.Op == FormulaOp::Add ? Sum(left, right) : Difference(left, right);
            }
            break;
        case FormulaOp::Multiply:
            // A constant factor distributes over the sum, k (x + c) = k x + k c, so the other
            // side's constant part is scaled along.
            if (IsConstant(a) != IsConstant(b)) {
                const std::size_t factor = IsConstant(a) ? a : b;
                const std::size_t other = IsConstant(a) ? b : a;
                if (!HasConstant(factor))
                    kind = Kind::Whole; // 0 x is 0 only where x is defined
                else if (constant_[other])
                    constant_[s] = Product(*constant_[factor], *constant_[other]);
            } else if (IsConstant(a) || HasConstant(a) || HasConstant(b)) {
                // (R1 + 2) * (R2 + 3) has cross terms that vary, so no constant can be taken out
                // of it while its factors are kept. A plain R1 * R2 does not come here and stays a
                // split without a constant part.
                kind = Kind::Whole;
            }
            break;
        case FormulaOp::Divide:
            // (R1 + 10) / 5 splits into the constant 2 and the varying part R1 / 5. A constant
            // over a varying part, such as 10 / R1, does not distribute and is kept whole below.
            if (IsConstant(b) && !IsConstant(a)) {
                if (!HasConstant(b))
                    kind = Kind::Whole;
                else if (constant_[a])
                    constant_[s] = Quotient(*constant_[a], *constant_[b]);
            } else if (IsConstant(a) || IsConstant(b) || HasConstant(a) || HasConstant(b)) {
                kind = Kind::Whole;
            }
            break;
        case FormulaOp::Parallel:
            // A parallel value is not additive in its operands, so a constant inside either of
            // them has to stay where it is.
            if (IsConstant(a) || IsConstant(b) || HasConstant(a) || HasConstant(b))
                kind = Kind::Whole;
            break;
        }
        // A whole step is written out with its constants in place, so a constant part recorded
        // here as well would be counted twice.
        if (kind == Kind::Whole)
            constant_[s].reset();
        kind_[s] = kind;
    }

    std::uint32_t Push(FormulaOp op, std::uint32_t left, std::uint32_t right, std::size_t position,
                       std::uint32_t index = 0) {
        FormulaStep step;
        step.Op = op;
        step.Index = index;
        step.Left = left;
        step.Right = right;
        step.Position = position;
        varying_->Steps.push_back(step);
        return static_cast<std::uint32_t>(varying_->Steps.size() - 1);
    }

    std::uint32_t PushConstant(const SignedFraction& value, std::size_t position) {
        varying_->Constants.push_back(MakeConstant(value));
        return Push(FormulaOp::Constant, 0, 0, position,
                    static_cast<std::uint32_t>(varying_->Constants.size() - 1));
    }

    // The original step s, operands and all.
    std::uint32_t Whole(std::size_t s) {
        const FormulaStep& step = formula_.Steps[s];
        switch (step.Op) {
        case FormulaOp::Constant:
            return PushConstant(formula_.Constants[step.Index].Exact, step.Position);
        case FormulaOp::Variable:
            return Push(FormulaOp::Variable, 0, 0, step.Position, step.Index);
        case FormulaOp::Negate:
            return Push(step.Op, Whole(step.Left), 0, step.Position);
        default: {
            // Done in a statement of its own because C++ does not fix the order in which arguments
            // are evaluated; this way the left operand's steps are written first.
            const std::uint32_t left = Whole(step.Left);
            return Push(step.Op, left, Whole(step.Right), step.Position);
        }
        }
    }

    // The varying part of step s, which is no constant.
    std::uint32_t Emit(std::size_t s) {
        // Constant steps must not be passed in: the cases below either drop them or write them
        // with constantOf.
        if (kind_[s] == Kind::Whole)
            return Whole(s);
        const FormulaStep& step = formula_.Steps[s];
        const std::size_t a = step.Left;
        const std::size_t b = step.Right;
        const auto constantOf = [&](std::size_t c) {
            return PushConstant(*constant_[c], formula_.Steps[c].Position);
        };
        switch (step.Op) {
        case FormulaOp::Variable:
            return Whole(s);
        case FormulaOp::Negate:
            return Push(step.Op, Emit(a), 0, step.Position);
        case FormulaOp::Add:
        case FormulaOp::Subtract:
            // The constant operand is dropped, as its amount is already part of the root's
            // constant: R1 + 5 becomes R1, and 5 - R1 becomes the negation of R1.
            if (IsConstant(b))
                return Emit(a);
            if (IsConstant(a))
                return step.Op == FormulaOp::Add ? Emit(b)
                                                 : Push(FormulaOp::Negate, Emit(b), 0, step.Position);
            break;
        case FormulaOp::Multiply:
            // The factor is kept while the other operand is written without its constant part,
            // whose scaled amount has already been added to the root's.
            if (IsConstant(a)) {
                const std::uint32_t factor = constantOf(a);
                return Push(step.Op, factor, Emit(b), step.Position);
            }
            if (IsConstant(b)) {
                const std::uint32_t left = Emit(a);
                return Push(step.Op, left, constantOf(b), step.Position);
            }
            break;
        case FormulaOp::Divide:
            if (IsConstant(b)) {
                const std::uint32_t left = Emit(a);
                return Push(step.Op, left, constantOf(b), step.Position);
            }
            break;
        default:
            break;
        }
        // Both operands vary here. A product, quotient or parallel value gets this far only if
        // neither has a constant part left, so (R1 + 3 - 3) * R2 is written as R1 * R2.
        const std::uint32_t left = Emit(a);
        return Push(step.Op, left, Emit(b), step.Position);
    }

    const CompiledFormula& formula_;
    std::vector<std::optional<SignedFraction>> constant_; // per step, its constant part, if any
    std::vector<Kind> kind_;
    CompiledFormula* varying_ = nullptr; // being written
};

} // namespace

std::optional<SplitFormula> SplitConstant(const CompiledFormula& formula) {
    // Splitter takes the last step as the root, so it needs at least one.
    if (formula.Steps.empty())
        return std::nullopt;
    return Splitter(formula).Split();
}

bool ScaleFree(const CompiledFormula& formula) {
    // Each step's degree: f(k x) = k^degree f(x) for every k > 0.
    std::vector<int> degree(formula.Steps.size());
    // R2 / (R1 + R2) has degree 1 - 1 = 0 and is free of scale, and so is 1 + R1 / R2, while R1 +
    // 10 adds degree 1 to degree 0 and is refused. A false answer means that the degrees do not
    // show it: 0 * R1 gets degree 1 although it does not change.
    for (std::size_t s = 0; s < formula.Steps.size(); ++s) {
        const FormulaStep& step = formula.Steps[s];
        switch (step.Op) {
        case FormulaOp::Constant:
            degree[s] = 0;
            break;
        case FormulaOp::Variable:
            degree[s] = 1;
            break;
        case FormulaOp::Negate:
            degree[s] = degree[step.Left];
            break;
        case FormulaOp::Multiply:
            degree[s] = degree[step.Left] + degree[step.Right];
            break;
        case FormulaOp::Divide:
            degree[s] = degree[step.Left] - degree[step.Right];
            break;
        case FormulaOp::Add:
        case FormulaOp::Subtract:
        case FormulaOp::Parallel:
            // Terms of different degrees scale apart, so their sum has no single degree. The rule
            // holds for parallel values too: x y / (x + y) with both of degree d has degree 2d - d
            // = d.
            if (degree[step.Left] != degree[step.Right])
                return false;
            degree[s] = degree[step.Left];
            break;
        }
    }
    return !degree.empty() && degree.back() == 0;
}

} // namespace ohmpair
