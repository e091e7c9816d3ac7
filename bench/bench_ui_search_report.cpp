// Time to the shown search report: the scan, the report RTF and the report read into the
// document the Search window shows, on the full-size generated corpus and on the shipped file.

#include "bench_application.h"
#include "search_bench_data.h"

#include "corpus/text_search.h"
#include "script/display_codec.h"
#include "views/rtf_reader.h"

#include <QApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

using namespace morvena;

// The document needs the GUI font machinery: one application on the offscreen platform.
void ensureApplication()
{
    bench::benchApplication();
}

void shownOn(benchmark::State& state, const SutraCorpus* corpus, int topic, const std::string& word)
{
    ensureApplication();
    if (!corpus || word.empty()) {
        state.SkipWithError("no corpus or no word to search");
        return;
    }
    int hits = 0;
    for (auto _ : state) {
        const auto snap = TextSearchSnapshot::take(*corpus, kSearchTopics[topic]);
        const auto result = runTextSearch(snap, word);
        QTextDocument doc;
        RtfReadOptions readOnly;
        readOnly.keepSourceBytes = false; // as the Search window reads its report
        readRtfIntoDocument(&doc, result.reportRtf, readOnly);
        hits = result.count;
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.counters["hits"] = hits;
    state.SetLabel(romanToIast(word));
}

void shown(benchmark::State& state, int topic, bool common)
{
    const bench::Words& w = bench::wordsOf(topic);
    shownOn(state, &bench::fullCorpus(), topic, common ? w.common : w.rare);
}

// The shipped file, its Sutra view, and its most frequent word.
void BM_ReportShown_Shipped_Common(benchmark::State& s)
{
    shownOn(s, bench::shippedCorpus(), 0, bench::shippedWords().common);
}

void BM_ReportShown_Sutra_Rare(benchmark::State& s) { shown(s, 0, false); }
void BM_ReportShown_Sutra_Common(benchmark::State& s) { shown(s, 0, true); }
void BM_ReportShown_Kashika_Rare(benchmark::State& s) { shown(s, 2, false); }
void BM_ReportShown_Kashika_Common(benchmark::State& s) { shown(s, 2, true); }

BENCHMARK(BM_ReportShown_Shipped_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportShown_Sutra_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportShown_Sutra_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportShown_Kashika_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportShown_Kashika_Common)->Unit(benchmark::kMillisecond);

} // namespace
