// Throughput of the display codec on running Sanskrit text: the glyph decoder on what the shaper
// writes for sūtras, declensions and prose, and the Roman <-> IAST codec.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "script/display_codec.h"
#include "script/shaper.h"

namespace {

// Sūtra, declension and verse text in RomanEncoding bytes (Windows-1252 letters).
const char* const kPassages[] = {
    "upade\xFF" "e'j-anun\xE1sika it. hal-antyam. cu-\xFD\xED. la-\xFF" "a-kvataddhite. tasya lopa\xF2. ",
    "iko ya\xF5 aci. eco'yav\xE1y\xE1va\xF2. v\xE1nto yi pratyaye. \xE1" "d gu\xF5" "a\xF2. v\xF8" "ddhir eci. ",
    "upasarg\xE1" "d \xF8" "ti dh\xE1tau. aka\xF2 savar\xF5" "e d\xE5rgha\xF2. prathamayo\xF2 p\xEDrva-savar\xF5" "a\xF2. ",
    "r\xE1ma\xF2 r\xE1mau r\xE1m\xE1\xF2 r\xE1mam r\xE1me\xF5" "a r\xE1m\xE1" "bhy\xE1m r\xE1mai\xF2 r\xE1m\xE1ya ",
    "k\xE1rtsnyena lak\xFAmy\xE1\xF2 pr\xE1\x9A\xFF" "u\xF2 \xEDrdhvam vartma j\xF1" "ey\xE1ni tattv\xE1rtha\xF2 ",
    "n\xF8tt\xE1vas\xE1ne na\xFD" "ar\xE1ja-r\xE1jo nan\xE1" "da \xF0hakk\xE1\x9A nava-pa\xF1" "ca v\xE1ram. ",
    "dharmak\xFA" "etre kuruk\xFA" "etre samavet\xE1 yuyutsava\xF2 m\xE1mak\xE1\xF2 p\xE1\xF5\xF0" "av\xE1\xFF" "caiva kim. ",
};

std::string romanText(std::size_t size) {
    std::string text;
    while (text.size() < size) {
        for (const char* p : kPassages) {
            text += p;
        }
    }
    text.resize(size);
    return text;
}

void BM_DvnGlyphsToUnicode(benchmark::State& state) {
    // The glyph bytes of about `range(0)` bytes of Roman text, cut at a blank.
    const std::string glyphs = morvena::convertToDvn(romanText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::string out = morvena::dvnGlyphsToUnicode(glyphs);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(glyphs.size()));
}
BENCHMARK(BM_DvnGlyphsToUnicode)->Arg(64 << 10)->Arg(1 << 20);

void BM_DvnCodesToUnicode(benchmark::State& state) {
    const std::string codes = morvena::romanToDvn(romanText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::string out = morvena::dvnCodesToUnicode(codes);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(codes.size()));
}
BENCHMARK(BM_DvnCodesToUnicode)->Arg(1 << 20);

void BM_RomanToIast(benchmark::State& state) {
    const std::string text = romanText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string out = morvena::romanToIast(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_RomanToIast)->Arg(1 << 20);

void BM_IastToRoman(benchmark::State& state) {
    const std::string iast = morvena::romanToIast(romanText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::string out = morvena::iastToRoman(iast);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(iast.size()));
}
BENCHMARK(BM_IastToRoman)->Arg(1 << 20);

} // namespace
