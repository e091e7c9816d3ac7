// Filling the Dhātupāṭha grid with its root trees: the grid of all 2,229 roots (or of one gaṇa),
// the four root trees of the roots-and-meanings window and their upasarga branches, from the
// shipped tables beside the benchmark binary.

#include "bench_application.h"
#include "controls/grid_adapter.h"
#include "corpus/ucf_container.h"
#include "lexicon/dhatupatha.h"
#include "tools/lexicon/dhatu_tools.h"
#include "tools/lexicon/frm_dhatu.h"
#include "tools/lexicon/frm_usarga.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace morvena;

struct DhatuBench {
    QTemporaryDir dir;
    std::unique_ptr<DhatuToolContext> ctx;
    frmDhatu* window = nullptr;
    bool ok = false;
};

DhatuBench& dhatuBench()
{
    static DhatuBench* b = [] {
        morvena::bench::benchApplication();
        auto* d = new DhatuBench;
        const std::filesystem::path bin = std::filesystem::canonical("/proc/self/exe").parent_path();
        const std::filesystem::path work = d->dir.path().toStdString();
        UcfContainer c;
        d->ok = c.unpackDataFile(bin / "dhatupatha.cse", work / "dhatupatha.tmp")
                && c.unpackDataFile(bin / "upadhatu.cse", work / "upadhatu.tmp");
        d->ctx = std::make_unique<DhatuToolContext>();
        d->ctx->dhatupathaTmp = work / "dhatupatha.tmp";
        d->ctx->upadhatuTmp = work / "upadhatu.tmp";
        d->window = new frmDhatu(*d->ctx);
        d->window->resize(1400, 900);
        d->window->show();
        QApplication::processEvents();
        return d;
    }();
    return *b;
}

void fill(benchmark::State& state, const char* code)
{
    DhatuBench& b = dhatuBench();
    if (!b.ok) {
        state.SkipWithError("dhatupatha.cse or upadhatu.cse is missing beside the benchmark");
        return;
    }
    for (auto _ : state) {
        b.window->fillDhatuPatha(code);
        b.ctx->rootsWindow()->tree(0); // the hidden window's trees are built when asked for
        QApplication::processEvents(); // the grid and trees lay themselves out and paint
    }
    state.counters["rows"] = b.window->grid()->dataRowCount();
}

void BM_DhatupathaAllRootsWithTrees(benchmark::State& state)
{
    fill(state, "100");
}
BENCHMARK(BM_DhatupathaAllRootsWithTrees)->Unit(benchmark::kMillisecond);

void BM_DhatupathaBhvadiWithTrees(benchmark::State& state)
{
    fill(state, "101");
}
BENCHMARK(BM_DhatupathaBhvadiWithTrees)->Unit(benchmark::kMillisecond);

// The plain arithmetic alone: records split into rows and root nodes, no widgets.
void BM_DhatupathaGridFillArithmetic(benchmark::State& state)
{
    DhatuBench& b = dhatuBench();
    const DhatuTable& table = b.window->table();
    for (auto _ : state) {
        const DhatuGridFill f = fillDhatuPatha(table, *selectGana("100"));
        benchmark::DoNotOptimize(f.rows.size());
    }
}
BENCHMARK(BM_DhatupathaGridFillArithmetic)->Unit(benchmark::kMillisecond);

} // namespace
