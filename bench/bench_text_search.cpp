// The text search over a full-size generated corpus (4,500 sūtras): time to the hit list (snapshot
// of the records and the scan) and to the report RTF built, for a rare and a common word in the
// sūtra texts and in the Kāśikā, the largest view.

#include "search_bench_data.h"

#include "corpus/sutra_corpus.h"
#include "corpus/synthetic_corpus.h"
#include "corpus/text_search.h"
#include "script/display_codec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace morvena::bench {

namespace fs = std::filesystem;

const SutraCorpus& fullCorpus()
{
    static const SutraCorpus* corpus = [] {
        const fs::path dir = fs::temp_directory_path() / ("morvena-bench-search-" + std::to_string(::getpid()));
        std::string error;
        if (!writeSyntheticCorpus(dir, {}, &error))
            std::abort();
        auto* c = new SutraCorpus;
        LoadOptions options;
        options.loadWordIndex = true;
        if (!loadSutraFile(*c, dir / "sutra.pni", options).ok())
            std::abort();
        std::error_code ec;
        fs::remove_all(dir, ec);
        return c;
    }();
    return *corpus;
}

const Words& wordsOf(int topic)
{
    static Words cache[kWordTopicCount];
    static bool done[kWordTopicCount] = {};
    if (!done[topic]) {
        const SutraCorpus& corpus = fullCorpus();
        const auto snap = TextSearchSnapshot::take(corpus, kSearchTopics[topic]);
        TextSearchOptions options;
        options.buildReport = false;
        const auto& list = corpus.wordIndex().wordsE[topic].empty() ? corpus.wordIndex().wordsE[0]
                                                                     : corpus.wordIndex().wordsE[topic];
        Words w;
        w.rareHits = 1 << 30;
        const std::size_t n = std::min<std::size_t>(list.size(), 300);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string word = list[i].substr(1); // entries start with a blank
            if (word.size() < 3)
                continue;
            const int hits = runTextSearch(snap, word, options).count;
            if (hits > 0 && hits < w.rareHits)
                w.rare = word, w.rareHits = hits;
            if (hits > w.commonHits)
                w.common = word, w.commonHits = hits;
        }
        cache[topic] = w;
        done[topic] = true;
    }
    return cache[topic];
}

} // namespace morvena::bench

namespace {

using namespace morvena;
using morvena::bench::fullCorpus;
using morvena::bench::Words;
using morvena::bench::wordsOf;

void run(benchmark::State& state, int topic, bool common, bool report)
{
    const SutraCorpus& corpus = fullCorpus();
    const Words& w = wordsOf(topic);
    const std::string& word = common ? w.common : w.rare;
    TextSearchOptions options;
    options.buildReport = report;
    std::size_t bytes = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto snap = TextSearchSnapshot::take(corpus, kSearchTopics[topic]);
        const auto result = runTextSearch(snap, word, options);
        hits = result.count;
        bytes = result.reportRtf.size();
        benchmark::DoNotOptimize(result.hitLines.data());
    }
    state.counters["hits"] = hits;
    state.counters["report_kB"] = static_cast<double>(bytes) / 1024.0;
    state.SetLabel(romanToIast(word));
}

void BM_HitList_Sutra_Rare(benchmark::State& s) { run(s, 0, false, false); }
void BM_HitList_Sutra_Common(benchmark::State& s) { run(s, 0, true, false); }
void BM_HitList_Kashika_Rare(benchmark::State& s) { run(s, 2, false, false); }
void BM_HitList_Kashika_Common(benchmark::State& s) { run(s, 2, true, false); }
void BM_Report_Sutra_Rare(benchmark::State& s) { run(s, 0, false, true); }
void BM_Report_Sutra_Common(benchmark::State& s) { run(s, 0, true, true); }
void BM_Report_Kashika_Rare(benchmark::State& s) { run(s, 2, false, true); }
void BM_Report_Kashika_Common(benchmark::State& s) { run(s, 2, true, true); }

BENCHMARK(BM_HitList_Sutra_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitList_Sutra_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitList_Kashika_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitList_Kashika_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Sutra_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Sutra_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Kashika_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Kashika_Common)->Unit(benchmark::kMillisecond);

} // namespace
