// Opening the tool windows as the user does, each beside its yardstick: a bare Qt window of the
// same size holding a QTableWidget with as many rows and columns (every cell a short text) as the
// tool window's main list. Both are timed the same way, from construction until the window has
// painted, and closed and deleted outside the timing. Offscreen by default (scripts/bench.sh);
// under an X server: DISPLAY=… QT_QPA_PLATFORM=xcb build/bench/bin/morvena_bench --benchmark_filter=UiOpen
//   UiOpenDhatupatha    the Dhātupāṭha window on all 2,229 roots (a new tool context each time, so
//                       each opening is the first of a run and makes the roots-and-meanings window)
//   UiOpenPratyaharas   the Pratyāhāras window, its title picture composed and shown maximised

#include "bench_application.h"
#include "controls/grid_adapter.h"
#include "corpus/ucf_container.h"
#include "tools/lexicon/dhatu_tools.h"
#include "tools/lexicon/frm_dhatu.h"
#include "tools/lexicon/frm_usarga.h"
#include "tools/pratyahara/frm_m_sutra.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace morvena;
using Clock = std::chrono::steady_clock;

void ensureApplication()
{
    bench::benchApplication();
}

// Notes the first paint of a window.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Runs the events until the watched window has painted, waiting for them: under an X server the
// first paint comes when the server has mapped and exposed the window. At most five seconds.
void untilPainted(PaintWatch& watch)
{
    QDeadlineTimer deadline(5000);
    QTimer wake; // wakes the wait now and then, so that the deadline is seen
    wake.start(10);
    while (!watch.painted && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct TableSize {
    int rows = 0;
    int columns = 0;
    QSize window;
    bool maximised = false;
};

// One opening of the yardstick: a bare window with a table of `size` filled with short texts.
QWidget* openYardstick(const TableSize& size, PaintWatch& watch)
{
    auto* window = new QWidget;
    auto* layout = new QHBoxLayout(window);
    auto* table = new QTableWidget(size.rows, size.columns, window);
    for (int r = 0; r < size.rows; ++r) {
        for (int c = 0; c < size.columns; ++c)
            table->setItem(r, c, new QTableWidgetItem(QStringLiteral("cell %1").arg(c)));
    }
    layout->addWidget(table);
    window->installEventFilter(&watch);
    if (size.maximised) {
        window->showMaximized();
    } else {
        window->resize(size.window);
        window->show();
    }
    untilPainted(watch);
    return window;
}

// Times `open` (which returns the painted window) and `close` apart from it, per iteration.
void timeOpenings(benchmark::State& state, const std::function<QWidget*(PaintWatch&)>& open,
                  const std::function<void(QWidget*)>& close)
{
    for (auto _ : state) {
        PaintWatch watch;
        const auto start = Clock::now();
        QWidget* w = open(watch);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!watch.painted)
            state.SkipWithError("the window did not paint");
        close(w);
        QApplication::processEvents();
    }
}

// ---- the Dhātupāṭha window ----

struct DhatuFiles {
    QTemporaryDir dir;
    std::filesystem::path dhatupatha, upadhatu;
    bool ok = false;
};

DhatuFiles& dhatuFiles()
{
    static DhatuFiles* f = [] {
        auto* d = new DhatuFiles;
        const std::filesystem::path bin = std::filesystem::canonical("/proc/self/exe").parent_path();
        const std::filesystem::path work = d->dir.path().toStdString();
        d->dhatupatha = work / "dhatupatha.tmp";
        d->upadhatu = work / "upadhatu.tmp";
        UcfContainer c;
        d->ok = c.unpackDataFile(bin / "dhatupatha.cse", d->dhatupatha) && c.unpackDataFile(bin / "upadhatu.cse", d->upadhatu);
        return d;
    }();
    return *f;
}

struct DhatuOpening {
    std::unique_ptr<DhatuToolContext> ctx;
    frmDhatu* window = nullptr;
};

QWidget* openDhatu(DhatuOpening& o, PaintWatch& watch)
{
    o.ctx = std::make_unique<DhatuToolContext>();
    o.ctx->dhatupathaTmp = dhatuFiles().dhatupatha;
    o.ctx->upadhatuTmp = dhatuFiles().upadhatu;
    o.window = new frmDhatu(*o.ctx);
    o.window->installEventFilter(&watch);
    o.window->show();
    untilPainted(watch);
    return o.window;
}

void closeDhatu(DhatuOpening& o)
{
    delete o.window;
    o.window = nullptr;
    delete o.ctx->existingRootsWindow();
    o.ctx.reset();
}

TableSize dhatuSize()
{
    static const TableSize size = [] {
        DhatuOpening o;
        PaintWatch watch;
        openDhatu(o, watch);
        TableSize s;
        s.rows = o.window->grid()->dataRowCount();
        s.columns = o.window->grid()->columnCount();
        s.window = o.window->size();
        closeDhatu(o);
        return s;
    }();
    return size;
}

void UiOpenDhatupatha(benchmark::State& state)
{
    ensureApplication();
    if (!dhatuFiles().ok) {
        state.SkipWithError("dhatupatha.cse or upadhatu.cse is missing beside the benchmark");
        return;
    }
    const TableSize size = dhatuSize();
    DhatuOpening o;
    timeOpenings(state, [&](PaintWatch& w) { return openDhatu(o, w); }, [&](QWidget*) { closeDhatu(o); });
    state.counters["rows"] = size.rows;
    state.counters["columns"] = size.columns;
}
BENCHMARK(UiOpenDhatupatha)->UseManualTime()->Unit(benchmark::kMillisecond);

void UiOpenDhatupathaYardstick(benchmark::State& state)
{
    ensureApplication();
    if (!dhatuFiles().ok) {
        state.SkipWithError("dhatupatha.cse or upadhatu.cse is missing beside the benchmark");
        return;
    }
    const TableSize size = dhatuSize();
    timeOpenings(state, [&](PaintWatch& w) { return openYardstick(size, w); }, [](QWidget* w) { delete w; });
    state.counters["rows"] = size.rows;
    state.counters["columns"] = size.columns;
}
BENCHMARK(UiOpenDhatupathaYardstick)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the Pratyāhāras window ----

QWidget* openPratyaharas(PaintWatch& watch)
{
    auto* window = new frmMSutra(PratyaharaFonts{});
    window->installEventFilter(&watch);
    window->createImg();
    untilPainted(watch);
    return window;
}

TableSize pratyaharaSize()
{
    static const TableSize size = [] {
        PaintWatch watch;
        auto* w = static_cast<frmMSutra*>(openPratyaharas(watch));
        TableSize s;
        const QTreeWidget* list = w->pratyaList(w->showingDevanagariList() ? 1 : 0);
        s.rows = list->topLevelItemCount();
        s.columns = list->columnCount();
        s.maximised = true;
        delete w;
        return s;
    }();
    return size;
}

void UiOpenPratyaharas(benchmark::State& state)
{
    ensureApplication();
    const TableSize size = pratyaharaSize();
    timeOpenings(state, openPratyaharas, [](QWidget* w) { delete w; });
    state.counters["rows"] = size.rows;
    state.counters["columns"] = size.columns;
}
BENCHMARK(UiOpenPratyaharas)->UseManualTime()->Unit(benchmark::kMillisecond);

void UiOpenPratyaharasYardstick(benchmark::State& state)
{
    ensureApplication();
    const TableSize size = pratyaharaSize();
    timeOpenings(state, [&](PaintWatch& w) { return openYardstick(size, w); }, [](QWidget* w) { delete w; });
    state.counters["rows"] = size.rows;
    state.counters["columns"] = size.columns;
}
BENCHMARK(UiOpenPratyaharasYardstick)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
