// The intro's picture transitions: one frame on a 1920 × 1080 screen, for the cheapest and the
// costliest effects (a wipe moves seven rows; a mask sweep draws seventy elements into its mask and
// combines the whole picture). Target: every frame under 8 ms. Also the flash and bolt of a strike.
#include <benchmark/benchmark.h>

#include <QImage>

#include <random>

#include "intro/lightning.h"
#include "intro/picture_transitions.h"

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
    for (auto _ : state) {
        QImage stage = back;
        const morvena::Bolt bolt = morvena::makeBolt(1080, 1920 * 15.0, 15, false, rnd);
        morvena::brightenDIB(stage, 60);
        morvena::drawBoltFirstPass(stage, bolt);
        benchmark::DoNotOptimize(stage.constBits());
    }
}
BENCHMARK(BM_IntroLightningFlash)->Unit(benchmark::kMillisecond);

} // namespace
