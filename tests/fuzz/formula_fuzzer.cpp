// The formula reader and the formula search on any text.
//
// Input: the formula up to the first line feed, then the target up to the next; anything
// after is ignored. The names Vref (1.25), Iadj (50u) and RL (10k) have values when the
// formula uses them.
//
// Properties:
//   a refused formula has a message "formula: ..." naming a place within the text (or one
//   past it), and no tree;
//   an accepted tree written out fully parenthesised reads back to the same tree;
//   for a compiled formula of a few steps and a target that fits, the search over a small
//   set lists min(5, defined assignments) results, in order of exact distance, the first
//   at the least distance of all assignments, each result's figures consistent with an
//   exact evaluation of its values; EvaluateExact agrees with the big-number operations on
//   every assignment, a formula's constant and varying parts (SplitConstant) add up to it
//   wherever it is defined and nowhere else, and a batch's table lists the same as the search.
#include "compiled_formula.h"
#include "formula_search.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ohmpair;

// Searches only formulas of at most this many steps: every assignment of a small set is
// evaluated exactly beside the search, which must stay cheap per input.
constexpr std::size_t MaxSearchedSteps = 40;

std::size_t Characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

SignedFraction Distance(const SignedFraction& value, const SignedFraction& target) {
    SignedFraction distance = Difference(value, target);
    distance.Negative = false;
    return distance;
}

// The formula's value from the big-number operations alone, step by step: the oracle for
// EvaluateExact, which works in machine words where it can.
std::optional<SignedFraction> OracleValue(const CompiledFormula& formula,
                                          const std::vector<SignedFraction>& variables) {
    std::vector<SignedFraction> slots(formula.Steps.size());
    for (std::size_t s = 0; s < formula.Steps.size(); ++s) {
        const FormulaStep& step = formula.Steps[s];
        const SignedFraction& a = slots[step.Left];
        const SignedFraction& b = slots[step.Right];
        std::optional<SignedFraction> value;
        switch (step.Op) {
        case FormulaOp::Constant:
            value = formula.Constants[step.Index].Exact;
            break;
        case FormulaOp::Variable:
            value = variables[step.Index];
            break;
        case FormulaOp::Negate:
            value = Negated(a);
            break;
        case FormulaOp::Add:
            value = Sum(a, b);
            break;
        case FormulaOp::Subtract:
            value = Difference(a, b);
            break;
        case FormulaOp::Multiply:
            value = Product(a, b);
            break;
        case FormulaOp::Divide:
            value = Quotient(a, b);
            break;
        case FormulaOp::Parallel:
            value = ParallelOf(a, b);
            break;
        }
        if (!value)
            return std::nullopt;
        slots[s] = std::move(*value);
    }
    return slots.back();
}

// A split's varying part is a tree over the same variables, each named as often.
void CheckSplitShape(const CompiledFormula& formula, const SplitFormula& split) {
    const CompiledFormula& varying = split.Varying;
    OHMPAIR_FUZZ_REQUIRE(Sign(split.Constant) != 0 && !varying.Steps.empty());
    OHMPAIR_FUZZ_REQUIRE(varying.Variables == formula.Variables &&
                         varying.Occurrences == formula.Occurrences);
    std::vector<int> uses(varying.Steps.size());
    std::vector<int> named(varying.Variables.size());
    for (std::size_t s = 0; s < varying.Steps.size(); ++s) {
        const FormulaStep& step = varying.Steps[s];
        if (step.Op == FormulaOp::Variable) {
            ++named[step.Index];
        } else if (step.Op == FormulaOp::Constant) {
            OHMPAIR_FUZZ_REQUIRE(step.Index < varying.Constants.size());
        } else {
            OHMPAIR_FUZZ_REQUIRE(step.Left < s && (step.Op == FormulaOp::Negate || step.Right < s));
            ++uses[step.Left];
            if (step.Op != FormulaOp::Negate)
                ++uses[step.Right];
        }
    }
    for (std::size_t s = 0; s + 1 < uses.size(); ++s)
        OHMPAIR_FUZZ_REQUIRE(uses[s] == 1);
    OHMPAIR_FUZZ_REQUIRE(uses.back() == 0 && named == varying.Occurrences);
}

void CheckSearch(const CompiledFormula& formula, const ExactDecimal& target) {
    // E3 from 1 to 100 ohms: 7 values, at most 343 assignments.
    const ValueSet set = SeriesValues(Series::E3, {1'000'000, 100'000'000});
    FormulaRequest request;
    request.Target = target;
    request.Tolerance = SeriesTolerance(Series::E3);
    const std::vector<FormulaResult> results = SearchFormula(formula, request, set);

    const SignedFraction exactTarget = FractionOf(target);
    const std::size_t n = set.Values.size();
    const std::size_t k = formula.Variables.size();
    std::size_t total = 1;
    for (std::size_t v = 0; v < k; ++v)
        total *= n;
    std::size_t defined = 0;
    std::optional<SignedFraction> least;
    // The search ranks by the varying part where the formula has a constant one.
    const std::optional<SplitFormula> split = SplitConstant(formula);
    if (split)
        CheckSplitShape(formula, *split);
    for (std::size_t a = 0; a < total; ++a) {
        std::vector<SignedFraction> values;
        std::size_t rest = a;
        for (std::size_t v = 0; v < k; ++v) {
            values.insert(values.begin(), ExactOhmsOf(set.Values[rest % n]));
            rest /= n;
        }
        const auto value = OracleValue(formula, values);
        const auto evaluated = EvaluateExact(formula, values);
        OHMPAIR_FUZZ_REQUIRE(value.has_value() == evaluated.has_value());
        if (split) {
            const auto varying = OracleValue(split->Varying, values);
            OHMPAIR_FUZZ_REQUIRE(varying.has_value() == value.has_value());
            if (varying)
                OHMPAIR_FUZZ_REQUIRE(Compare(Sum(split->Constant, *varying), *value) == 0);
        }
        if (value) {
            OHMPAIR_FUZZ_REQUIRE(Compare(*value, *evaluated) == 0);
            ++defined;
            const SignedFraction distance = Distance(*value, exactTarget);
            if (!least || Compare(distance, *least) < 0)
                least = distance;
        }
    }
    OHMPAIR_FUZZ_REQUIRE(results.size() == std::min<std::size_t>(5, defined));
    // A batch's table lists the same.
    FormulaBatch batch(formula, set, 0);
    const std::vector<FormulaResult> tabled = batch.Search(request);
    OHMPAIR_FUZZ_REQUIRE(tabled.size() == results.size());
    for (std::size_t r = 0; r < results.size(); ++r)
        OHMPAIR_FUZZ_REQUIRE(tabled[r].Values == results[r].Values);
    std::optional<SignedFraction> before;
    for (const FormulaResult& result : results) {
        std::vector<SignedFraction> values;
        for (const MicroOhms value : result.Values)
            values.push_back(ExactOhmsOf(value));
        const auto value = EvaluateExact(formula, values);
        OHMPAIR_FUZZ_REQUIRE(value);
        OHMPAIR_FUZZ_REQUIRE(Compare(*value, result.Value) == 0);
        OHMPAIR_FUZZ_REQUIRE(Compare(Difference(*value, exactTarget), result.Error) == 0);
        OHMPAIR_FUZZ_REQUIRE(result.ValueApprox == NearestDouble(*value));
        OHMPAIR_FUZZ_REQUIRE(result.ErrorApprox == NearestDouble(result.Error));
        OHMPAIR_FUZZ_REQUIRE(result.ErrorPercent.has_value() == (Sign(exactTarget) != 0));
        OHMPAIR_FUZZ_REQUIRE(std::isfinite(result.ValueApprox) && !(result.WorstLow > result.WorstHigh));
        const SignedFraction distance = Distance(*value, exactTarget);
        if (before)
            OHMPAIR_FUZZ_REQUIRE(Compare(*before, distance) <= 0);
        else
            OHMPAIR_FUZZ_REQUIRE(Compare(distance, *least) == 0);
        before = distance;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t feed = input.find('\n');
    const std::string_view text = input.substr(0, feed);
    std::string_view targetText = feed == std::string_view::npos ? "1" : input.substr(feed + 1);
    targetText = targetText.substr(0, targetText.find('\n'));

    const ParsedFormula parsed = ParseFormula(text);
    if (!parsed.Root) {
        OHMPAIR_FUZZ_REQUIRE(parsed.Error.Problem != FormulaProblem::None);
        OHMPAIR_FUZZ_REQUIRE(parsed.Error.Message.rfind("formula: ", 0) == 0);
        OHMPAIR_FUZZ_REQUIRE(parsed.Error.Position >= 1);
        OHMPAIR_FUZZ_REQUIRE(parsed.Error.Position <= std::max(Characters(text), MaxFormulaLength) + 1);
        return 0;
    }
    OHMPAIR_FUZZ_REQUIRE(parsed.Error.Problem == FormulaProblem::None);
    const std::string written = TreeText(*parsed.Root);
    const ParsedFormula again = ParseFormula(written);
    if (again.Root)
        OHMPAIR_FUZZ_REQUIRE(TreeText(*again.Root) == written);
    else
        OHMPAIR_FUZZ_REQUIRE(again.Error.Problem == FormulaProblem::TooDeep ||
                             again.Error.Problem == FormulaProblem::TooLong);

    std::vector<FormulaLet> lets;
    FormulaProblem problem = FormulaProblem::None;
    const auto used = [&](std::string_view name) { return written.find(name) != std::string::npos; };
    if (used("Vref"))
        lets.push_back({"Vref", ReadFormulaNumber("1.25", problem).value()});
    if (used("Iadj"))
        lets.push_back({"Iadj", ReadFormulaNumber("50u", problem).value()});
    if (used("RL"))
        lets.push_back({"RL", ReadFormulaNumber("10k", problem).value()});
    const CompileResult compiled = CompileFormula(*parsed.Root, lets);
    if (!compiled.Formula) {
        OHMPAIR_FUZZ_REQUIRE(compiled.Error.Problem != FormulaProblem::None);
        OHMPAIR_FUZZ_REQUIRE(compiled.Error.Message.rfind("formula: ", 0) == 0);
        return 0;
    }
    OHMPAIR_FUZZ_REQUIRE(!compiled.Formula->Variables.empty() && compiled.Formula->Variables.size() <= 3);
    const auto target = ReadFormulaNumber(targetText, problem);
    if (target && TargetFits(*target) && compiled.Formula->Steps.size() <= MaxSearchedSteps)
        CheckSearch(*compiled.Formula, *target);
    return 0;
}
