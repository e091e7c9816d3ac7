// Throughput of the Devanagari shaper on running Sanskrit text in the Roman
// encoding (sūtras, commentary-like prose, word lists).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "script/shaper.h"

namespace {

// Sūtra and commentary text in RomanEncoding bytes (Windows-1252 letters).
const char* const kPassages[] = {
    "upade\xFF" "e'j-anun\xE1sika it. hal-antyam. cu-\xFD\xED. la-\xFF" "a-kvataddhite. tasya lopa\xF2. ",
    "iko ya\xF5 aci. eco'yav\xE1y\xE1va\xF2. v\xE1nto yi pratyaye. \xE1" "d gu\xF5" "a\xF2. v\xF8" "ddhir eci. ",
    "upasarg\xE1" "d \xF8" "ti dh\xE1tau. aka\xF2 savar\xF5" "e d\xE5rgha\xF2. prathamayo\xF2 p\xEDrva-savar\xF5" "a\xF2. ",
    "r\xE1ma\xF2 r\xE1mau r\xE1m\xE1\xF2 r\xE1mam r\xE1me\xF5" "a r\xE1m\xE1" "bhy\xE1m r\xE1mai\xF2 r\xE1m\xE1ya r\xE1mebhya\xF2 ",
    "k\xE1rtsnyena lak\xFAmy\xE1\xF2 pr\xE1\x9A\xFF" "u\xF2 \xEDrdhvam vartma j\xF1" "ey\xE1ni tattv\xE1rtha\xF2 sv\xE1tantrya\xF2 ",
    "atha \xFF" "abd\xE1nu\xFA\xE1sanam. v\xF8" "ddhir \xE1" "daic. ade\xFE gu\xF5" "a\xF2. iko gu\xF5" "av\xF8" "ddh\xE5. ",
    "dharmak\xFA" "etre kuruk\xFA" "etre samavet\xE1 yuyutsava\xF2 m\xE1mak\xE1\xF2 p\xE1\xF5\xF0" "av\xE1\xFF" "caiva kim akurvata sa\x9Ajaya. ",
};

std::string realisticText(std::size_t size) {
    std::string text;
    while (text.size() < size)
        for (const char* p : kPassages) text += p;
    text.resize(size);
    return text;
}

void BM_ConvertToDvn(benchmark::State& state) {
    const std::string text = realisticText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string out = morvena::convertToDvn(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ConvertToDvn)->Arg(64 << 10)->Arg(1 << 20);

// Short texts, as the tool windows convert them one word or caption at a time.
void BM_ConvertToDvnWords(benchmark::State& state) {
    const std::string text = realisticText(64 << 10);
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            if (i > start) words.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& w : words) {
            std::string out = morvena::convertToDvn(w);
            benchmark::DoNotOptimize(out.data());
            bytes += static_cast<std::int64_t>(w.size());
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ConvertToDvnWords);

}  // namespace
