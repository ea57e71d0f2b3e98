// How long the RTF reader takes on documents with a growing font table, each font carrying a
// run of text: reading must grow with the size of the document, not with its square.
//
//   ./build/bench/rtf_bench
#include "rtf_reader.h"

#include <QByteArray>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

QByteArray FontTableDocument(int fonts) {
    QByteArray table = "{\\rtf1\\deff0{\\fonttbl";
    QByteArray text;
    for (int font = 0; font < fonts; ++font) {
        table += "{\\f" + QByteArray::number(font) + " Face" + QByteArray::number(font) + ";}";
        text += "{\\f" + QByteArray::number(font) + " x}";
    }
    return table + "}" + text + "}";
}

void BM_ReadFontTable(benchmark::State& state) {
    const QByteArray rtf = FontTableDocument(static_cast<int>(state.range(0)));
    const std::string_view view(rtf.constData(), static_cast<std::size_t>(rtf.size()));
    for (auto _ : state) {
        QTextDocument document;
        ohmpair::ReadRtf(view, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadFontTable)
    ->RangeMultiplier(4)
    ->Range(625, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
