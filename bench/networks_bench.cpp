// How fast the best-network search is, against the brute force of the same networks in the
// same run (the ratio is the figure that matters), and how many targets per second
// ohmpair-cli best --batch and divider --batch answer.
//
//   ./build/bench/networks_bench
//
// The worst target is found first: a sweep of 2,000 targets (5 significant digits, spaced
// evenly on a log scale from 1 Ω to 10 MΩ) over E192 with up to 3 resistors of every
// topology, each target timed as the fastest of three searches, the slowest of them kept.
#include "brute_force.h"
#include "network_search.h"
#include "run.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace ohmpair {
namespace {

constexpr int SweepTargets = 2000;

NetworkRequest E192Request(const std::string& target) {
    NetworkRequest request;
    request.Target = ReadExactValue(target, Quantity::Resistance).Value;
    request.MaxParts = 3;
    request.Top = 5;
    request.Tolerance = SeriesTolerance(Series::E192);
    return request;
}

std::vector<std::string> SweepTargetTexts() {
    std::vector<std::string> targets;
    for (int i = 0; i <= SweepTargets; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.5g", std::pow(10.0, 7.0 * i / SweepTargets));
        targets.emplace_back(text);
    }
    return targets;
}

std::string FindWorstTarget(const ValueSet& set) {
    std::string worst;
    double slowest = 0;
    for (const std::string& target : SweepTargetTexts()) {
        const NetworkRequest request = E192Request(target);
        double fastest = 1e30;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(SearchBestNetworks(request, set));
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            fastest = std::min(fastest, took.count());
        }
        if (fastest > slowest) {
            slowest = fastest;
            worst = target;
        }
    }
    return worst;
}

// Found once, on first use, so that a run of the other benchmarks alone does not pay for it.
const std::string& WorstTarget(const ValueSet& set) {
    static const std::string worst = FindWorstTarget(set);
    return worst;
}

void SearchWorst(benchmark::State& state, const ValueSet& set) {
    const std::string& target = WorstTarget(set);
    const NetworkRequest request = E192Request(target);
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchBestNetworks(request, set));
    state.SetLabel("target " + target + " ohm");
}

void BruteForceWorst(benchmark::State& state, const ValueSet& set) {
    const std::string& target = WorstTarget(set);
    const NetworkRequest request = E192Request(target);
    for (auto _ : state)
        benchmark::DoNotOptimize(testing_support::BruteForceBest(request, set));
    state.SetLabel("target " + target + " ohm");
}

void SearchSweep(benchmark::State& state, const ValueSet& set) {
    const std::vector<std::string> targets = SweepTargetTexts();
    std::vector<NetworkRequest> requests;
    for (const std::string& target : targets)
        requests.push_back(E192Request(target));
    for (auto _ : state)
        for (const NetworkRequest& request : requests)
            benchmark::DoNotOptimize(SearchBestNetworks(request, set));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(requests.size()));
}

// ohmpair-cli best --batch and divider --batch on 10,000 lines, all of them waiting as in a
// full pipe, the answers written to a sink that only counts them.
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

// Targets 1 to 10^7 ohms spread evenly over the decades, or ratios 0.001 to 0.999, with four
// significant digits, as a script would send them.
std::vector<std::string> BatchLines(bool ratios) {
    std::mt19937_64 random(96);
    std::uniform_real_distribution<double> exponent(0, 7);
    std::uniform_real_distribution<double> ratio(0.001, 0.999);
    std::vector<std::string> lines;
    for (int i = 0; i < 10'000; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", ratios ? ratio(random) : std::pow(10.0, exponent(random)));
        lines.emplace_back(text);
    }
    return lines;
}

void BatchThroughput(benchmark::State& state, std::vector<std::string_view> arguments) {
    const std::vector<std::string> lines = BatchLines(arguments[0] == "divider");
    for (auto _ : state) {
        TargetLines input(lines);
        CountingSink output;
        const cli::RunResult result = cli::Run(arguments, input, output);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(output.bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

} // namespace
} // namespace ohmpair

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const ohmpair::ValueSet e192 = ohmpair::SeriesValues(ohmpair::Series::E192, {});
    benchmark::RegisterBenchmark("NetworkSearch/E192_3parts/worst_target", ohmpair::SearchWorst, e192)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BruteForce/E192_3parts/worst_target", ohmpair::BruteForceWorst, e192)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("NetworkSearch/E192_3parts/sweep_of_2001", ohmpair::SearchSweep, e192)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "CliBatch/E96_2parts/10000_targets", ohmpair::BatchThroughput,
        std::vector<std::string_view>{"best", "--batch", "--series", "E96", "--parts", "2"})
        ->Unit(benchmark::kMillisecond);
    // A divider of two resistors, one a leg.
    benchmark::RegisterBenchmark("CliBatch/divider_E96/10000_ratios", ohmpair::BatchThroughput,
                                 std::vector<std::string_view>{"divider", "--batch", "--series", "E96"})
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
