// Throughput of the Devanagari shaper on running Sanskrit text in the Roman
// encoding (sūtras, commentary-like prose, word lists).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sanskrit_passages.h"
#include "script/shaper.h"

namespace {

using morvena::bench::realisticText;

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
