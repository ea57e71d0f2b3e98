// How fast the divider search is, against the brute force of the same dividers in the same
// run (the ratio is the figure that matters).
//
//   ./build/bench/divider_bench
//
// For each configuration the worst ratio is found first: a sweep of ratios (3 significant
// digits, spread evenly from 0.01 to 0.99) each timed as the fastest of three searches, the
// slowest of them kept; the search is then timed on that ratio and on the whole sweep. The
// brute force of every pair of legs is timed once on the same ratio. For two resistors a leg
// over E96's full range (about 450,000 legs, 2 x 10^11 pairs) that takes about ten minutes,
// most of the whole run; without it (Google Benchmark's negative filter):
//
//   ./build/bench/divider_bench --benchmark_filter=-BruteForce/E96_two_a_leg/
//
// E96 from 100 Ω to 10 kΩ gives the same comparison in seconds.
//
// A batch (divider --batch) prepares the dividers once (PreparedDividers/…/prepare) and then
// answers each ratio from them (PreparedDividers/…/sweep_of_99, per_search), beside the
// search of each ratio alone over the same sweep (DividerSearch/…/sweep_of_99).
#include "divider_brute_force.h"
#include "divider_search.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

constexpr MicroOhms Ohm = MicroOhmsPerOhm;
constexpr int SweepRatios = 99;

struct Configuration {
    Series Kind;
    ValueRange Range;
    int PartsPerLeg;
};

ExactDecimal Decimal(const char* text) { return ReadExactValue(text, Quantity::Resistance).Value; }

DividerRequest Request(const Configuration& configuration, const std::string& ratio) {
    DividerRequest request;
    request.Ratio = DividerRatio(ReadExactValue(ratio, Quantity::Voltage).Value, Decimal("1")).Value;
    request.PartsPerLeg = configuration.PartsPerLeg;
    request.TotalMin = Decimal("1k");
    request.TotalMax = Decimal("1M");
    request.Top = 5;
    request.Tolerance = SeriesTolerance(configuration.Kind);
    return request;
}

std::vector<std::string> SweepRatioTexts() {
    std::vector<std::string> ratios;
    for (int i = 0; i < SweepRatios; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3g", 0.01 + 0.98 * i / (SweepRatios - 1));
        ratios.emplace_back(text);
    }
    return ratios;
}

std::string FindWorstRatio(const Configuration& configuration, const ValueSet& set) {
    std::string worst;
    double slowest = 0;
    for (const std::string& ratio : SweepRatioTexts()) {
        const DividerRequest request = Request(configuration, ratio);
        double fastest = 1e30;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(SearchBestDividers(request, set));
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            fastest = std::min(fastest, took.count());
        }
        if (fastest > slowest) {
            slowest = fastest;
            worst = ratio;
        }
    }
    return worst;
}

void Search(benchmark::State& state, Configuration configuration, std::string ratio) {
    const ValueSet set = SeriesValues(configuration.Kind, configuration.Range);
    const DividerRequest request = Request(configuration, ratio);
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchBestDividers(request, set));
    state.SetLabel("ratio " + ratio);
}

void Sweep(benchmark::State& state, Configuration configuration) {
    const ValueSet set = SeriesValues(configuration.Kind, configuration.Range);
    std::vector<DividerRequest> requests;
    for (const std::string& ratio : SweepRatioTexts())
        requests.push_back(Request(configuration, ratio));
    for (auto _ : state)
        for (const DividerRequest& request : requests)
            benchmark::DoNotOptimize(SearchBestDividers(request, set));
    state.counters["per_search"] =
        benchmark::Counter(static_cast<double>(requests.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What a batch does once: the prepared dividers of the set and the total range.
void Prepare(benchmark::State& state, Configuration configuration) {
    const ValueSet set = SeriesValues(configuration.Kind, configuration.Range);
    const DividerRequest shape = Request(configuration, "0.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(PreparedDividers(shape, set));
}

// And then for each ratio: the sweep answered from the prepared dividers.
void PreparedSweep(benchmark::State& state, Configuration configuration) {
    const ValueSet set = SeriesValues(configuration.Kind, configuration.Range);
    std::vector<DividerRequest> requests;
    for (const std::string& ratio : SweepRatioTexts())
        requests.push_back(Request(configuration, ratio));
    const PreparedDividers prepared(requests.front(), set);
    for (auto _ : state)
        for (const DividerRequest& request : requests)
            benchmark::DoNotOptimize(SearchBestDividers(request, prepared));
    state.counters["per_search"] =
        benchmark::Counter(static_cast<double>(requests.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BruteForce(benchmark::State& state, Configuration configuration, std::string ratio) {
    const ValueSet set = SeriesValues(configuration.Kind, configuration.Range);
    const DividerRequest request = Request(configuration, ratio);
    const std::vector<Network> legs = testing_support::AllLegs(set, configuration.PartsPerLeg);
    for (auto _ : state)
        benchmark::DoNotOptimize(testing_support::BruteForceDividers(request, set, legs));
    state.SetLabel("ratio " + ratio + ", " + std::to_string(legs.size()) + " legs");
}

} // namespace
} // namespace ohmpair

int main(int argc, char** argv) {
    using namespace ohmpair;
    benchmark::Initialize(&argc, argv);
    const Configuration e192One{Series::E192, {}, 1};
    const Configuration e96Two{Series::E96, {}, 2};
    const Configuration e96TwoSmall{Series::E96, {100 * Ohm, 10'000 * Ohm}, 2};
    const Configuration e96One{Series::E96, {}, 1};
    const std::string worstOne = FindWorstRatio(e192One, SeriesValues(e192One.Kind, e192One.Range));
    const std::string worstTwo = FindWorstRatio(e96Two, SeriesValues(e96Two.Kind, e96Two.Range));
    const std::string worstSmall =
        FindWorstRatio(e96TwoSmall, SeriesValues(e96TwoSmall.Kind, e96TwoSmall.Range));

    benchmark::RegisterBenchmark("DividerSearch/E192_one_a_leg/worst_ratio", Search, e192One, worstOne)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DividerSearch/E192_one_a_leg/sweep_of_99", Sweep, e192One)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BruteForce/E192_one_a_leg/worst_ratio", BruteForce, e192One, worstOne)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("DividerSearch/E96_two_a_leg/worst_ratio", Search, e96Two, worstTwo)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DividerSearch/E96_two_a_leg/sweep_of_99", Sweep, e96Two)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BruteForce/E96_two_a_leg/worst_ratio", BruteForce, e96Two, worstTwo)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("DividerSearch/E96_two_a_leg_100R_to_10k/worst_ratio", Search, e96TwoSmall,
                                 worstSmall)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BruteForce/E96_two_a_leg_100R_to_10k/worst_ratio", BruteForce, e96TwoSmall,
                                 worstSmall)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    // A batch of ratios: the prepared dividers made once, then each ratio from them, against
    // the search of each ratio on its own.
    benchmark::RegisterBenchmark("DividerSearch/E96_one_a_leg/sweep_of_99", Sweep, e96One)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PreparedDividers/E96_one_a_leg/prepare", Prepare, e96One)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PreparedDividers/E96_one_a_leg/sweep_of_99", PreparedSweep, e96One)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PreparedDividers/E192_one_a_leg/prepare", Prepare, e192One)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PreparedDividers/E192_one_a_leg/sweep_of_99", PreparedSweep, e192One)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DividerSearch/E96_two_a_leg_100R_to_10k/sweep_of_99", Sweep, e96TwoSmall)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PreparedDividers/E96_two_a_leg_100R_to_10k/sweep_of_99", PreparedSweep,
                                 e96TwoSmall)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
