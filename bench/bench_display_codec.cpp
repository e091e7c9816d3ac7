// Throughput of the display codec on running Sanskrit text: the glyph decoder on what the shaper
// writes for sūtras, declensions and prose, and the Roman <-> IAST codec.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "sanskrit_passages.h"
#include "script/display_codec.h"
#include "script/shaper.h"

namespace {

using morvena::bench::realisticText;

// Times four conversions, each over one long text made by realisticText() from the size given as
// the benchmark's argument. Where a conversion reads an encoded form, that form is produced once
// before the timed loop, so only the conversion under test is measured. Each pass builds a new
// output string, whose allocation is part of the time. Throughput is counted in bytes of the input
// actually read, not of the Roman text it came from.
void BM_DvnGlyphsToUnicode(benchmark::State& state) {
    // The glyph bytes of about `range(0)` bytes of Roman text.
    const std::string glyphs = morvena::convertToDvn(realisticText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::string out = morvena::dvnGlyphsToUnicode(glyphs);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(glyphs.size()));
}
// 65,536 and 1,048,576 bytes: two sizes show whether the speed holds as the text grows.
BENCHMARK(BM_DvnGlyphsToUnicode)->Arg(64 << 10)->Arg(1 << 20);

void BM_DvnCodesToUnicode(benchmark::State& state) {
    // Prepared with romanToDvn(), not with convertToDvn() as for the glyph benchmark above, since
    // the decoder timed here is a different one.
    const std::string codes = morvena::romanToDvn(realisticText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::string out = morvena::dvnCodesToUnicode(codes);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(codes.size()));
}
BENCHMARK(BM_DvnCodesToUnicode)->Arg(1 << 20);

void BM_RomanToIast(benchmark::State& state) {
    const std::string text = realisticText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string out = morvena::romanToIast(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_RomanToIast)->Arg(1 << 20);

void BM_IastToRoman(benchmark::State& state) {
    // The reverse direction reads what romanToIast() writes, so both directions cover the same
    // passages.
    const std::string iast = morvena::romanToIast(realisticText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::string out = morvena::iastToRoman(iast);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(iast.size()));
}
BENCHMARK(BM_IastToRoman)->Arg(1 << 20);

} // namespace
