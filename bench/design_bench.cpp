// How long the design readers take on growing files: a KiCad schematic of N placed resistors
// and a CSV bill of materials of N rows, up to the 4 MiB a file may hold. Reading must grow
// with the size of the file, not with its square.
//
//   ./build/bench/design_bench
#include "design_reader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// N resistors as KiCad 6 places them, each with its fields and pins, about 600 bytes each.
std::string Schematic(std::int64_t resistors) {
    std::string text = "(kicad_sch (version 20211123) (generator eeschema)\n";
    for (std::int64_t i = 0; i < resistors; ++i) {
        const std::string n = std::to_string(i + 1);
        text += "  (symbol (lib_id \"Device:R\") (at 100 50 0) (unit 1)\n"
                "    (in_bom yes) (on_board yes)\n"
                "    (uuid 00000000-0000-0000-0000-0000000" +
                n +
                ")\n"
                "    (property \"Reference\" \"R" +
                n + "\" (id 0) (at 102 50 0))\n    (property \"Value\" \"" + std::to_string(i % 1000 + 1) +
                "k\" (id 1) (at 104 50 0))\n"
                "    (property \"Footprint\" \"Resistor_SMD:R_0603_1608Metric\" (id 2) (at 100 50 0)\n"
                "      (effects (font (size 1.27 1.27)) hide))\n"
                "    (pin \"1\" (uuid 0096e1bb-61bf-49dc-a2ee-7b2453e86da5))\n"
                "    (pin \"2\" (uuid c96031df-bb02-4c4c-9e2e-a86ad67da51b))\n  )\n";
    }
    return text + ")\n";
}

std::string Bom(std::int64_t rows) {
    std::string text = "\"Reference\",\"Value\",\"Footprint\",\"Qty\"\n";
    for (std::int64_t i = 0; i < rows; ++i)
        text += "\"R" + std::to_string(i + 1) + "\",\"" + std::to_string(i % 1000 + 1) +
                "k 1%\",\"Resistor_SMD:R_0603_1608Metric\",\"1\"\n";
    return text;
}

void BM_ReadSchematic(benchmark::State& state) {
    const std::string text = Schematic(state.range(0));
    for (auto _ : state) {
        const ohmpair::DesignReading design = ohmpair::ReadDesignText("bench.kicad_sch", text);
        benchmark::DoNotOptimize(design.Parts.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}
// 6,400 resistors are about the 4 MiB a file may hold.
BENCHMARK(BM_ReadSchematic)
    ->RangeMultiplier(4)
    ->Range(100, 6400)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ReadBom(benchmark::State& state) {
    const std::string text = Bom(state.range(0));
    for (auto _ : state) {
        const ohmpair::DesignReading design = ohmpair::ReadDesignText("bench.csv", text);
        benchmark::DoNotOptimize(design.Parts.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}
// 64,000 rows are about 4 MiB.
BENCHMARK(BM_ReadBom)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
