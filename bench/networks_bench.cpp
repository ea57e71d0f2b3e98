// How fast the best-network search is, against the brute force of the same networks in the
// same run (the ratio is the figure that matters), and how many targets per second
// ohmpair-cli best --batch, divider --batch and solve --batch answer, and how fast the page
// writes figures of many digits.
//
//   ./build/bench/networks_bench
//
// The worst target is found first: a sweep of 2,000 targets (5 significant digits, spaced
// evenly on a log scale from 1 Ω to 10 MΩ) over E192 with up to 3 resistors of every
// topology, each target timed (processor time) as the fastest of three searches, the slowest
// of them kept.
// Four resistors sweep 200 targets the same way over E24, E96 and E192, each the fastest of
// two searches; the label gives the worst target and the sweep's mean.
#include "brute_force.h"
#include "network_search.h"
#include "run.h"
#include "shortest_text.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

constexpr int SweepTargets = 2000;

constexpr int FourPartSweepTargets = 200;

// What a benchmark searches: a series over 1 Ω to 10 MΩ, up to parts resistors, and how
// its worst target is found.
struct Sweep {
    Series Values;
    int Parts;
    int Targets; // in the sweep
    int Runs;    // per target, the fastest kept
};

constexpr Sweep E192ThreeParts{Series::E192, 3, SweepTargets, 3};
constexpr Sweep E24FourParts{Series::E24, 4, FourPartSweepTargets, 2};
constexpr Sweep E96FourParts{Series::E96, 4, FourPartSweepTargets, 2};
constexpr Sweep E192FourParts{Series::E192, 4, FourPartSweepTargets, 2};

NetworkRequest MakeRequest(const Sweep& sweep, const std::string& target) {
    NetworkRequest request;
    request.Target = ReadExactValue(target, Quantity::Resistance).Value;
    request.MaxParts = sweep.Parts;
    request.Top = 5;
    request.Tolerance = SeriesTolerance(sweep.Values);
    return request;
}

std::vector<std::string> SweepTargetTexts(int count) {
    std::vector<std::string> targets;
    for (int i = 0; i <= count; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.5g", std::pow(10.0, 7.0 * i / count));
        targets.emplace_back(text);
    }
    return targets;
}

struct SweepResult {
    std::string Worst;
    double WorstSeconds = 0;
    double MeanSeconds = 0;
};

SweepResult RunSweep(const Sweep& sweep) {
    const ValueSet set = SeriesValues(sweep.Values, {});
    // One search first, so that the first target of the sweep does not pay alone for the
    // memory the process takes from the system.
    benchmark::DoNotOptimize(SearchBestNetworks(MakeRequest(sweep, "4321.5"), set));
    SweepResult result;
    double total = 0;
    const std::vector<std::string> targets = SweepTargetTexts(sweep.Targets);
    for (const std::string& target : targets) {
        const NetworkRequest request = MakeRequest(sweep, target);
        double fastest = 1e30;
        for (int run = 0; run < sweep.Runs; ++run) {
            // Processor time, not wall time: on a shared machine a search preempted half way
            // would otherwise pass for the slowest.
            const std::clock_t start = std::clock();
            benchmark::DoNotOptimize(SearchBestNetworks(request, set));
            const double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            fastest = std::min(fastest, took);
        }
        total += fastest;
        if (fastest > result.WorstSeconds) {
            result.WorstSeconds = fastest;
            result.Worst = target;
        }
    }
    result.MeanSeconds = total / static_cast<double>(targets.size());
    return result;
}

// Each sweep runs once, on first use, so that a run of the other benchmarks alone does not
// pay for it.
const SweepResult& SweepOf(const Sweep& sweep) {
    if (sweep.Parts == 3) {
        static const SweepResult threeParts = RunSweep(E192ThreeParts);
        return threeParts;
    }
    if (sweep.Values == Series::E24) {
        static const SweepResult e24 = RunSweep(E24FourParts);
        return e24;
    }
    if (sweep.Values == Series::E96) {
        static const SweepResult e96 = RunSweep(E96FourParts);
        return e96;
    }
    static const SweepResult e192 = RunSweep(E192FourParts);
    return e192;
}

std::string Label(const SweepResult& sweep) {
    char text[160];
    std::snprintf(text, sizeof text, "target %s ohm; sweep worst %.3f ms, mean %.3f ms", sweep.Worst.c_str(),
                  sweep.WorstSeconds * 1e3, sweep.MeanSeconds * 1e3);
    return text;
}

void SearchWorst(benchmark::State& state, const Sweep& sweep) {
    const ValueSet set = SeriesValues(sweep.Values, {});
    const SweepResult& result = SweepOf(sweep);
    const NetworkRequest request = MakeRequest(sweep, result.Worst);
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchBestNetworks(request, set));
    state.SetLabel(Label(result));
}

void BruteForceWorst(benchmark::State& state, const Sweep& sweep) {
    const ValueSet set = SeriesValues(sweep.Values, {});
    const SweepResult& result = SweepOf(sweep);
    const NetworkRequest request = MakeRequest(sweep, result.Worst);
    for (auto _ : state)
        benchmark::DoNotOptimize(testing_support::BruteForceBest(request, set));
    state.SetLabel("target " + result.Worst + " ohm");
}

// A target of many digits, which no network hits: every shape is searched to the end.
void SearchAt(benchmark::State& state, const Sweep& sweep, const char* target) {
    const ValueSet set = SeriesValues(sweep.Values, {});
    const NetworkRequest request = MakeRequest(sweep, target);
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchBestNetworks(request, set));
}

void BruteForceAt(benchmark::State& state, const Sweep& sweep, const char* target) {
    const ValueSet set = SeriesValues(sweep.Values, {});
    const NetworkRequest request = MakeRequest(sweep, target);
    for (auto _ : state)
        benchmark::DoNotOptimize(testing_support::BruteForceBest(request, set));
}

void SearchSweep(benchmark::State& state, const Sweep& sweep) {
    const ValueSet set = SeriesValues(sweep.Values, {});
    const std::vector<std::string> targets = SweepTargetTexts(sweep.Targets);
    std::vector<NetworkRequest> requests;
    for (const std::string& target : targets)
        requests.push_back(MakeRequest(sweep, target));
    for (auto _ : state)
        for (const NetworkRequest& request : requests)
            benchmark::DoNotOptimize(SearchBestNetworks(request, set));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(requests.size()));
}

// ohmpair-cli best --batch, divider --batch and solve --batch on 10,000 lines, all of them
// waiting as in a full pipe, the answers written to a sink that only counts them. Timed by
// the clock: the lines are answered on every core.
class TargetLines final : public cli::LineSource {
public:
    explicit TargetLines(const std::vector<std::string>& lines) : lines_(lines) {}
    std::optional<std::string> NextLine() override {
        if (next_ == lines_.size())
            return std::nullopt;
        return lines_[next_++];
    }
    bool LineReady() override { return true; }

private:
    const std::vector<std::string>& lines_;
    std::size_t next_ = 0;
};

class CountingSink final : public cli::OutputSink {
public:
    bool Write(std::string_view text) override {
        bytes += text.size();
        return true;
    }
    std::size_t bytes = 0;
};

// Targets 1 to 10^7 ohms spread evenly over the decades, ratios 0.001 to 0.999 for divider,
// or gains 1.26 to 100 for solve, with four significant digits, as a script would send them.
std::vector<std::string> BatchLines(std::string_view command) {
    std::mt19937_64 random(96);
    std::uniform_real_distribution<double> exponent(0, 7);
    std::uniform_real_distribution<double> ratio(0.001, 0.999);
    std::uniform_real_distribution<double> gainExponent(0.1, 2);
    std::vector<std::string> lines;
    for (int i = 0; i < 10'000; ++i) {
        double value = 0;
        if (command == "divider")
            value = ratio(random);
        else if (command == "solve")
            value = std::pow(10.0, gainExponent(random));
        else
            value = std::pow(10.0, exponent(random));
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", value);
        lines.emplace_back(text);
    }
    return lines;
}

void BatchThroughput(benchmark::State& state, std::vector<std::string_view> arguments) {
    const std::vector<std::string> lines = BatchLines(arguments[0]);
    for (auto _ : state) {
        TargetLines input(lines);
        CountingSink output;
        const cli::RunResult result = cli::Run(arguments, input, output);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(output.bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

// Figures of many digits, as a search's quotients and percentages have them: the shortest
// text in integer arithmetic (which every figure of a JSON line, a table and the page is
// written with) against std::to_chars, on the same values.
std::vector<double> ManyDigitFigures() {
    std::mt19937_64 random(17);
    std::uniform_int_distribution<int> whole(1, 10'000'000);
    std::vector<double> values;
    for (int i = 0; i < 4096; ++i)
        values.push_back(static_cast<double>(whole(random)) / 997.0);
    return values;
}

void ShortestTextByIntegersOfFigures(benchmark::State& state) {
    const std::vector<double> values = ManyDigitFigures();
    char buffer[ShortestTextSize];
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteShortestTextByIntegers(values[next++ % values.size()], buffer));
        benchmark::ClobberMemory();
    }
}

void ToCharsOfFigures(benchmark::State& state) {
    const std::vector<double> values = ManyDigitFigures();
    char buffer[ShortestTextSize];
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            std::to_chars(buffer, buffer + sizeof buffer, values[next++ % values.size()]));
        benchmark::ClobberMemory();
    }
}

} // namespace
} // namespace ohmpair

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    using ohmpair::E192FourParts;
    using ohmpair::E192ThreeParts;
    using ohmpair::E24FourParts;
    using ohmpair::E96FourParts;
    benchmark::RegisterBenchmark("NetworkSearch/E192_3parts/worst_target", ohmpair::SearchWorst,
                                 E192ThreeParts)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BruteForce/E192_3parts/worst_target", ohmpair::BruteForceWorst,
                                 E192ThreeParts)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("NetworkSearch/E192_3parts/sweep_of_2001", ohmpair::SearchSweep,
                                 E192ThreeParts)
        ->Unit(benchmark::kMillisecond);
    // The brute force of four resistors takes seconds over E24 and hours over E192 at a target
    // inside the range (it grows with nearly the fourth power of the values), so the ratio is
    // taken over E24.
    benchmark::RegisterBenchmark("NetworkSearch/E24_4parts/worst_target", ohmpair::SearchWorst, E24FourParts)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BruteForce/E24_4parts/worst_target", ohmpair::BruteForceWorst, E24FourParts)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("NetworkSearch/E24_4parts/target_98765.4321", ohmpair::SearchAt,
                                 E24FourParts, "98765.4321")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BruteForce/E24_4parts/target_98765.4321", ohmpair::BruteForceAt,
                                 E24FourParts, "98765.4321")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("NetworkSearch/E96_4parts/worst_target", ohmpair::SearchWorst, E96FourParts)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("NetworkSearch/E192_4parts/worst_target", ohmpair::SearchWorst,
                                 E192FourParts)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "CliBatch/E96_2parts/10000_targets", ohmpair::BatchThroughput,
        std::vector<std::string_view>{"best", "--batch", "--series", "E96", "--parts", "2"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // A divider of two resistors, one a leg.
    benchmark::RegisterBenchmark("CliBatch/divider_E96/10000_ratios", ohmpair::BatchThroughput,
                                 std::vector<std::string_view>{"divider", "--batch", "--series", "E96"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // A gain of two resistors.
    benchmark::RegisterBenchmark(
        "CliBatch/solve_gain_E96/10000_gains", ohmpair::BatchThroughput,
        std::vector<std::string_view>{"solve", "1 + Rf/Rg", "--batch", "--series", "E96"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ShortestTextByIntegers/figures_of_many_digits",
                                 ohmpair::ShortestTextByIntegersOfFigures);
    benchmark::RegisterBenchmark("ToChars/figures_of_many_digits", ohmpair::ToCharsOfFigures);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
