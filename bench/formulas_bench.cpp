// How fast the formula search is, against brute forces of the same assignments in the
// same run (the ratio is the figure that matters):
//   - plain double: every assignment evaluated once in double, the best kept by double
//     distance, no bounds and no exact checks (the least any brute force can do), and
//   - exact: the tests' oracle, every assignment evaluated in exact fractions (for the
//     first case only: it takes some twenty seconds; three variables would take hours).
//
//   ./build/bench/formulas_bench
//
// Two variables over E192, 1 Ω to 10 MΩ (1,345 values, 1.8 million assignments), where a
// variable appears once (solved for) and where none does (every assignment evaluated);
// three variables over E96 (673 values, 305 million assignments) with one to solve for and
// with none, among them values that differ by less than their rounding; and a batch's table
// (`solve --batch`).
#include "compiled_formula.h"
#include "formula_brute_force.h"
#include "formula_search.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

ExactDecimal Number(const char* text) {
    FormulaProblem problem = FormulaProblem::None;
    return ReadFormulaNumber(text, problem).value_or(ExactDecimal{});
}

struct Case {
    const char* Formula;
    std::vector<FormulaLet> Lets;
    const char* Target;
    Series Values;
};

CompiledFormula Compiled(const Case& c) { return CompileFormula(c.Formula, c.Lets).Formula.value(); }

FormulaRequest Request(const Case& c) {
    FormulaRequest request;
    request.Target = Number(c.Target);
    request.Top = 5;
    request.Tolerance = SeriesTolerance(c.Values);
    return request;
}

const ValueSet& SetOf(Series series) {
    static const ValueSet e192 = SeriesValues(Series::E192, {});
    static const ValueSet e96 = SeriesValues(Series::E96, {});
    return series == Series::E192 ? e192 : e96;
}

void Search(benchmark::State& state, const Case& c) {
    const CompiledFormula formula = Compiled(c);
    const FormulaRequest request = Request(c);
    const ValueSet& set = SetOf(c.Values);
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchFormula(formula, request, set));
    state.SetLabel(std::string(c.Formula) + " = " + c.Target);
}

// The formula's steps in plain double, every variable from the table.
double PlainValue(const CompiledFormula& formula, const std::vector<double>& variables,
                  std::vector<double>& slots) {
    for (std::size_t s = 0; s < formula.Steps.size(); ++s) {
        const FormulaStep& step = formula.Steps[s];
        const double a = slots[step.Left];
        const double b = slots[step.Right];
        double value = 0;
        switch (step.Op) {
        case FormulaOp::Constant:
            value = formula.Constants[step.Index].Approx;
            break;
        case FormulaOp::Variable:
            value = variables[step.Index];
            break;
        case FormulaOp::Negate:
            value = -a;
            break;
        case FormulaOp::Add:
            value = a + b;
            break;
        case FormulaOp::Subtract:
            value = a - b;
            break;
        case FormulaOp::Multiply:
            value = a * b;
            break;
        case FormulaOp::Divide:
            value = a / b;
            break;
        case FormulaOp::Parallel: {
            const double product = a * b;
            const double sum = a + b;
            value = product / sum;
            break;
        }
        }
        slots[s] = value;
    }
    return slots.back();
}

void PlainBruteForce(benchmark::State& state, const Case& c) {
    const CompiledFormula formula = Compiled(c);
    const ValueSet& set = SetOf(c.Values);
    const double target = NearestDouble(Number(c.Target));
    std::vector<double> ohms;
    for (const MicroOhms value : set.Values)
        ohms.push_back(static_cast<double>(value) / 1e6);
    const std::size_t k = formula.Variables.size();
    std::size_t total = 1;
    for (std::size_t v = 0; v < k; ++v)
        total *= ohms.size();
    for (auto _ : state) {
        std::vector<double> slots(formula.Steps.size());
        std::vector<double> variables(k);
        std::priority_queue<double> best; // the five smallest distances
        for (std::size_t a = 0; a < total; ++a) {
            std::size_t rest = a;
            for (std::size_t v = k; v-- > 0;) {
                variables[v] = ohms[rest % ohms.size()];
                rest /= ohms.size();
            }
            const double distance = std::abs(PlainValue(formula, variables, slots) - target);
            if (!std::isfinite(distance))
                continue;
            if (best.size() < 5 || distance < best.top()) {
                best.push(distance);
                if (best.size() > 5)
                    best.pop();
            }
        }
        benchmark::DoNotOptimize(best.top());
    }
    state.SetLabel(std::string(c.Formula) + " = " + c.Target);
}

void ExactBruteForce(benchmark::State& state, const Case& c) {
    const ParsedFormula parsed = ParseFormula(c.Formula);
    const ValueSet& set = SetOf(c.Values);
    const SignedFraction target = FractionOf(Number(c.Target));
    for (auto _ : state) {
        const auto table = testing_support::TabulateFormula(*parsed.Root, c.Lets, set);
        benchmark::DoNotOptimize(testing_support::BruteForceBest(table, target, 5));
    }
    state.SetLabel(std::string(c.Formula) + " = " + c.Target);
}

// A batch of targets against one formula: the table of every assignment built once, then
// each target (10,000 gains from 1.26 to 100, as a script would send them) looked up in it.
// The figure is per target; the table's own time is the Table benchmark.
std::vector<ExactDecimal> BatchTargets() {
    std::vector<ExactDecimal> targets;
    for (int i = 0; i < 10'000; ++i) {
        const double gain = std::pow(10.0, 0.1 + 1.9 * (i * 0.6180339887 - std::floor(i * 0.6180339887)));
        targets.push_back(Number(std::to_string(gain).c_str()));
    }
    return targets;
}

void TabledBatch(benchmark::State& state, Series series) {
    const CompiledFormula formula = CompileFormula("1 + Rf/Rg", {}).Formula.value();
    const ValueSet& set = SetOf(series);
    FormulaBatch batch(formula, set, 0);
    const std::vector<ExactDecimal> targets = BatchTargets();
    FormulaRequest request;
    request.Tolerance = SeriesTolerance(series);
    std::size_t next = 0;
    for (auto _ : state) {
        request.Target = targets[next++ % targets.size()];
        benchmark::DoNotOptimize(batch.Search(request));
    }
    state.SetItemsProcessed(state.iterations());
}

// The table with the first target, which builds it and sorts the buckets of values that
// target reaches; later targets sort the others they reach, within TabledBatch's figure.
void Table(benchmark::State& state, Series series) {
    const CompiledFormula formula = CompileFormula("1 + Rf/Rg", {}).Formula.value();
    const ValueSet& set = SetOf(series);
    FormulaRequest request;
    request.Target = Number("7.3");
    request.Tolerance = SeriesTolerance(series);
    for (auto _ : state) {
        FormulaBatch batch(formula, set, 0);
        benchmark::DoNotOptimize(batch.Search(request));
    }
}

const Case Gain{"1 + Rf/Rg", {}, "7.3", Series::E192};
const Case Regulator{
    "Vref*(1 + R2/R1) + Iadj*R2", {{"Vref", Number("1.25")}, {"Iadj", Number("50u")}}, "5", Series::E192};
const Case LoadedDivider{"(Rb || RL)/(Rt + (Rb || RL))", {{"RL", Number("10k")}}, "0.66", Series::E192};
const Case EveryVariableTwice{"(R1 - R2)/(R1 + R2)", {}, "0.3", Series::E192};
const Case ThreeParallelSeries{"R1 + R2 || R3", {}, "12345", Series::E96};
const Case ThreeGain{"R1*(1 + R2/R3)", {}, "7.5k", Series::E96};
const Case ThreeEveryVariableTwice{"R1*R2/(R1 + R2) + R3*R3/(R1 + R2)", {}, "1234.5", Series::E96};
// Values the double pass alone cannot part: a factor too small on the solved variable, a
// target far beyond every value, a large constant term.
const Case TinyFactor{
    "Vref*(1 + R2/R1) + Iadj*R", {{"Vref", Number("1.25")}, {"Iadj", Number("1p")}}, "5", Series::E96};
const Case FarTarget{
    "Vref*(2 + R2/R1) + Iadj*R", {{"Vref", Number("1.25")}, {"Iadj", Number("4u")}}, "55e48", Series::E96};
const Case LargeConstant{
    "Vref*(1e24 + R3/R1) + Iadj*R2", {{"Vref", Number("1.01")}, {"Iadj", Number("50u")}}, "5", Series::E96};

} // namespace
} // namespace ohmpair

int main(int argc, char** argv) {
    using namespace ohmpair;
    const std::pair<const char*, const Case*> cases[] = {
        {"gain_e192", &Gain},
        {"regulator_e192", &Regulator},
        {"loaded_divider_e192", &LoadedDivider},
        {"every_variable_twice_e192", &EveryVariableTwice},
        {"three_parallel_series_e96", &ThreeParallelSeries},
        {"three_gain_e96", &ThreeGain},
        {"three_every_variable_twice_e96", &ThreeEveryVariableTwice},
        {"three_tiny_factor_e96", &TinyFactor},
        {"three_target_far_beyond_e96", &FarTarget},
        {"three_large_constant_e96", &LargeConstant},
    };
    for (const auto& [name, c] : cases) {
        const bool three = c->Values == Series::E96;
        benchmark::RegisterBenchmark((std::string("Search/") + name).c_str(), Search, *c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("PlainBruteForce/") + name).c_str(), PlainBruteForce, *c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(three ? 1 : 3);
        // The exact oracle takes some twenty seconds and a gigabyte for 1.8 million
        // assignments: timed once, for the first case.
        if (c == &Gain)
            benchmark::RegisterBenchmark((std::string("ExactBruteForce/") + name).c_str(), ExactBruteForce,
                                         *c)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    }
    for (const auto& [name, series] : {std::pair{"e96", Series::E96}, std::pair{"e192", Series::E192}}) {
        benchmark::RegisterBenchmark((std::string("Table/gain_") + name).c_str(), Table, series)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("TabledBatch/gain_") + name).c_str(), TabledBatch, series)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
