// How fast the searches are, against a floor: a bare loop that forms the same 65,863 parallel
// values as the worst-case walk (1% bank, target 0.7) and keeps the nearest, nothing else.
// Each search also reports its heap allocations; none are expected.
//
//   ./build/bench/engine_bench
#include "engine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<long> allocations{0};

} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ohmpair {
namespace {

template <class Search> void RunSearch(benchmark::State& state, Search search) {
    const long before = allocations.load();
    for (auto _ : state) {
        SearchOutcome outcome = search();
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["allocs_per_search"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                             benchmark::Counter::kAvgIterations);
}

// The inputs are read through volatile copies so that no search is folded away at compile
// time. (DoNotOptimize on a float in this Google Benchmark release with GCC 12 at -O3 hands
// the search a zero instead.)
void BM_SearchTwoUnknown(benchmark::State& state, const char* option, float target) {
    const ValueBank bank = SelectBank(option);
    RunSearch(state, [&] {
        volatile float t = target;
        return SearchTwoUnknown(t, bank);
    });
}

void BM_SearchOneKnown(benchmark::State& state, const char* option, float target, float knownR) {
    const ValueBank bank = SelectBank(option);
    RunSearch(state, [&] {
        volatile float t = target;
        volatile float r = knownR;
        return SearchOneKnown(t, r, bank);
    });
}

// The floor: the worst-case walk's 65,863 parallel values and their distances to the target,
// keeping the nearest; no figures, no outcome. From the stop position (0, 0) every R1 of
// decade 0 meets every candidate, so the walk's pairs are all 97 x 679 of them.
void BM_Floor_ParallelValues_1pct_0_7(benchmark::State& state) {
    const ValueBank bank = SelectBank("1%");
    const int last = LastPosition(bank);
    for (auto _ : state) {
        volatile float source = 0.7f;
        const double target = source;
        double nearest = std::numeric_limits<double>::infinity();
        double nearestValue = 0;
        for (int j = 0; j <= last; ++j) {
            const double r1 = CandidateValue(bank, j, 0);
            for (int k = 0; k <= LastDecade; ++k) {
                for (int m = 0; m <= last; ++m) {
                    const double entry = bank.Values[m];
                    const double power = PowerOfTen(k);
                    const double value = (r1 * entry) * power / (r1 + entry * power);
                    const double distance = std::fabs(value - target);
                    if (distance < nearest) {
                        nearest = distance;
                        nearestValue = value;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(nearestValue);
    }
}

BENCHMARK_CAPTURE(BM_SearchTwoUnknown, worst_case_1pct_0_7, "1%", 0.7f);
BENCHMARK(BM_Floor_ParallelValues_1pct_0_7);
BENCHMARK_CAPTURE(BM_SearchTwoUnknown, 5pct_0_7, "5%", 0.7f);
BENCHMARK_CAPTURE(BM_SearchTwoUnknown, 5pct_1234, "5%", 1234.0f);
BENCHMARK_CAPTURE(BM_SearchOneKnown, 1pct_1234_r1_1500, "1%", 1234.0f, 1500.0f);

} // namespace
} // namespace ohmpair

BENCHMARK_MAIN();
