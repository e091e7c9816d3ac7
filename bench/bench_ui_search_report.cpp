// Time to the shown search report: the scan, the report RTF and the report's opening (the
// paragraphs that fill the pane, which the Search window shows first) read into a document, on
// the full-size generated corpus and on the shipped file; and for the common word in the
// Kāśikā, the time until the whole report is read as well.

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

// What the user waits for: the scan, then the report's opening read into a document (as the
// Search window shows it first), or the whole report when it has no opening. With `whole`, the
// whole report read into a document as well (when the pane holds all of it).
void shownOn(benchmark::State& state, const SutraCorpus* corpus, int topic, const std::string& word, bool whole = false)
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
        RtfReadOptions readOnly;
        readOnly.keepSourceBytes = false; // as the Search window reads its report
        const std::string opening = reportOpening(result, kReportOpeningLines);
        QTextDocument first;
        readRtfIntoDocument(&first, opening.empty() ? std::string_view(result.reportRtf) : opening, readOnly);
        benchmark::DoNotOptimize(first.blockCount());
        if (whole && !opening.empty()) {
            QTextDocument doc;
            readRtfIntoDocument(&doc, result.reportRtf, readOnly);
            benchmark::DoNotOptimize(doc.blockCount());
        }
        hits = result.count;
    }
    state.counters["hits"] = hits;
    state.SetLabel(romanToIast(word));
}

void shown(benchmark::State& state, int topic, bool common, bool whole = false)
{
    const bench::Words& w = bench::wordsOf(topic);
    shownOn(state, &bench::fullCorpus(), topic, common ? w.common : w.rare, whole);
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
// Until the pane holds the whole report of the common word.
void BM_ReportWhole_Kashika_Common(benchmark::State& s) { shown(s, 2, true, true); }

BENCHMARK(BM_ReportShown_Shipped_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportShown_Sutra_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportShown_Sutra_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportShown_Kashika_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportShown_Kashika_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportWhole_Kashika_Common)->Unit(benchmark::kMillisecond);

} // namespace
