// Time to fill a Rupa-Siddhi grid with a long derivation: the stored rows turned into cells
// (brackets, arrows, IAST and Devanagari for the screen, ticks and shading) and handed to the
// shown grid, which lays them out and paints them.

#include "bench_application.h"
#include "engine/siddhi_step.h"
#include "tools/siddhi/siddhi_views.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

using namespace morvena;

QApplication* ensureApplication()
{
    return bench::benchApplication();
}

std::vector<std::string> stepRows(int n, bool detail)
{
    std::vector<std::string> rows;
    for (int i = 0; i < n; ++i) {
        SiddhiStep s;
        s.sl = std::string(1, static_cast<char>('A' + (i / 8) % 26)) + std::to_string(i % 8 + 1);
        s.samyoga = "r\xE1ma + \xFD\xE1 + ina + su";
        s.rule = "a* + \xFD\xE1 > ina";
        s.equation = "$a$ + \xFD\xE1 => ina";
        s.rupaSiddhi = "r\xE1me + ina + s";
        s.ref = "7.1.012";
        s.skLk = "203/144";
        s.sutraE = "\xFD\xE1\xFE" "asi\xFE" "as\xE1m in\xE1tsy\xE1\xF8";
        s.sutraD = "kJòòslòkòcòòsìdíkìò";
        s.ok = i % 3 != 0;
        rows.push_back(detail ? packDetailRow(s) : packBriefRow(s));
    }
    return rows;
}

void fillGrid(benchmark::State& state, bool detail)
{
    QApplication* app = ensureApplication();
    QWidget window;
    window.resize(1200, 700);
    SiddhiViews views(&window, SiddhiOwner::Shabda, ToolDisplay{}, nullptr, BackTarget::Shabdarupa);
    views.mRuleApplied_Click(detail ? 1 : 0);
    GridAdapter* grid = views.visibleGrid();
    grid->setGeometry(0, 0, 1200, 700);
    window.show();
    app->processEvents();
    const auto stored = stepRows(static_cast<int>(state.range(0)), detail);
    const SiddhiGridKind kind = detail ? SiddhiGridKind::Detail : SiddhiGridKind::Brief;
    for (auto _ : state) {
        // Every stored row is converted (a window reads at most 100 steps of one result; the
        // benchmark fills all of them).
        std::vector<SiddhiGridRow> rows;
        rows.reserve(stored.size());
        for (const std::string& s : stored) {
            SiddhiGridRow r;
            if (siddhiGridRow(s, kind, {}, r))
                rows.push_back(std::move(r));
        }
        showSiddhiRows(*grid, rows, views.display());
        if (state.range(1)) grid->viewport()->repaint(); // the rows on screen are painted
        benchmark::DoNotOptimize(grid->dataRowCount());
    }
    state.counters["rows"] = grid->dataRowCount();
}

void BM_SiddhiGridFillDetail(benchmark::State& state) { fillGrid(state, true); }
void BM_SiddhiGridFillBrief(benchmark::State& state) { fillGrid(state, false); }

} // namespace

// Arguments: the number of step rows, and 1 when the shown rows are painted as well.
BENCHMARK(BM_SiddhiGridFillDetail)->Args({24,1})->Args({200,1})->Args({200,0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiddhiGridFillBrief)->Args({200,1})->Unit(benchmark::kMillisecond);
