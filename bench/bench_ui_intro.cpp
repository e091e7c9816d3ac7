// The intro's picture transitions: one frame on a 1920 × 1080 screen, for the cheapest and the
// costliest effects (a wipe moves seven rows; a mask sweep draws seventy elements into its mask and
// combines the whole picture). Target: every frame under 8 ms. Also the flash and bolt of a strike.
#include "bench_application.h"
#include <benchmark/benchmark.h>

#include <QImage>

#include <random>

#include "intro/intro_show.h"
#include "intro/lightning.h"
#include "intro/picture_transitions.h"
#include "controls/show_running.h"

#include <QApplication>
#include <QFontDatabase>
#include <chrono>
#include <thread>

namespace {

QImage picture(QColor c)
{
    QImage img(1920, 1080, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

void BM_IntroTransitionFrame(benchmark::State& state)
{
    const int effect = static_cast<int>(state.range(0));
    const QImage oldPic = picture(Qt::darkBlue);
    const QImage newPic = picture(Qt::darkYellow);
    std::mt19937 rng(1);
    const morvena::Random rnd = [&rng] { return std::uniform_real_distribution<double>(0, 1)(rng); };
    QImage dest = oldPic;
    morvena::PictureTransition t;
    std::int64_t now = 1LL << 40;
    morvena::TransParams p = morvena::transParamsFor(effect, rnd);
    if (effect == 7)
        p.direction = 1; // the sideways rolls draw nothing
    t.start(p, &dest, &newPic, &oldPic, now, rnd);
    for (auto _ : state) {
        now += 100;
        if (!t.step(now)) {
            state.PauseTiming();
            dest = oldPic;
            t.start(p, &dest, &newPic, &oldPic, now, rnd);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(dest.constBits());
    }
    t.abandon();
}
// 0 wipe, 1 doors, 4 dissolve, 5 comb, 7 roll, 8 blinds, 9 radar, 10 iris, 11 to 14 the other sweeps.
BENCHMARK(BM_IntroTransitionFrame)
    ->Arg(0)->Arg(1)->Arg(4)->Arg(5)->Arg(7)->Arg(8)->Arg(9)->Arg(10)->Arg(11)->Arg(12)->Arg(13)->Arg(14)
    ->Unit(benchmark::kMillisecond);

void BM_IntroLightningFlash(benchmark::State& state)
{
    const QImage back = picture(Qt::darkGreen);
    std::mt19937 rng(2);
    const morvena::Random rnd = [&rng] { return std::uniform_real_distribution<double>(0, 1)(rng); };
    QImage flash; // kept from strike to strike, as the show keeps it
    for (auto _ : state) {
        const morvena::Bolt bolt = morvena::makeBolt(1080, 1920 * 15.0, 15, false, rnd);
        morvena::brightenInto(flash, back, 60);
        morvena::drawBoltFirstPass(flash, bolt);
        benchmark::DoNotOptimize(flash.constBits());
    }
}
BENCHMARK(BM_IntroLightningFlash)->Unit(benchmark::kMillisecond);

// The frames of the show itself, from its load over the desktop to the trident's flight on a
// 1920 × 1080 screen: the frame after the transition (the figure and the overlay pasted, the
// captions printed) is the time of an iteration; the counter is the worst frame of the whole run,
// the ticks of the wait before the show included. Each tick comes when it is due on the clock, as
// the window's timer gives it, so that what the show does on a thread of its own during the wait
// has the time it has in the program (an iteration takes about as long as the show to its flight).
// Target: no frame over 16 ms.
void BM_IntroFrameAfterTransition(benchmark::State& state)
{
    morvena::bench::benchApplication();
    morvena::IntroSettings settings;
    settings.screen = QSize(1920, 1080);
    settings.dvnFamily = QStringLiteral("Noto Serif Devanagari");
    settings.romanFamily = QStringLiteral("Noto Serif");
    settings.versionCaption = morvena::introVersionCaption(1, 0, 0);
    settings.scrollIt = false;
    const QImage desktop = picture(Qt::darkCyan);
    // The program has read the list of the system's fonts (its font check) before it loads the
    // intro; so does the benchmark, before the first show.
    QFontDatabase::families();
    double worst = 0;
    std::mt19937 rng(3);
    for (auto _ : state) {
        morvena::IntroShow show(settings, nullptr, [&rng] { return std::uniform_real_distribution<double>(0, 1)(rng); });
        // The program hands the show its only copy of the desktop picture, as here.
        const auto loadedAt = std::chrono::steady_clock::now();
        show.load(desktop.copy(), 0);
        double afterTransition = 0;
        for (std::int64_t now = 1; show.phase() != morvena::IntroShow::Phase::Flight
                                      && show.phase() != morvena::IntroShow::Phase::Closed && now < 100000;
             now = std::max(now + 1, show.dueMs())) {
            std::this_thread::sleep_until(loadedAt + std::chrono::milliseconds(now));
            const bool inTransition = show.phase() == morvena::IntroShow::Phase::Transition
                || show.phase() == morvena::IntroShow::Phase::Waiting;
            const auto start = std::chrono::steady_clock::now();
            show.step(now);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, ms);
            if (inTransition && show.phase() == morvena::IntroShow::Phase::Flight)
                afterTransition = ms;
        }
        state.SetIterationTime(afterTransition / 1000.0);
        show.doubleClick();
        morvena::setShowRunning(false);
    }
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_IntroFrameAfterTransition)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
