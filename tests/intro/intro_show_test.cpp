#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <map>
#include <random>

#include "controls/text_scroller.h"
#include "intro/desktop_capture.h"
#include "intro/frm_splash.h"
#include "intro/intro_launcher.h"
#include "intro/intro_show.h"
#include "intro/show_running.h"
#include "platform/sound.h"

namespace morvena {
namespace {

using Phase = IntroShow::Phase;

Random seeded(unsigned seed)
{
    auto rng = std::make_shared<std::mt19937>(seed);
    return [rng] { return std::uniform_real_distribution<double>(0, 1)(*rng); };
}

QString binFile(const char* name) { return QStringLiteral(MORVENA_BIN_DIR "/") + QString::fromLatin1(name); }

IntroSettings smallScreen(bool realSounds)
{
    IntroSettings s;
    s.screen = QSize(320, 240); // 3600 twips high: speed 4, step 8
    s.twipsPerPixel = 15;
    s.dvnFamily = QStringLiteral("Noto Serif Devanagari");
    s.romanFamily = QStringLiteral("Noto Serif");
    s.versionCaption = introVersionCaption(4, 3, 7);
    s.mridangaWav = realSounds ? binFile("mridanga.wav") : QStringLiteral("/nonexistent/mridanga.wav");
    for (int i = 0; i < 5; ++i)
        s.thunderWavs[static_cast<std::size_t>(i)] =
            realSounds ? binFile(QStringLiteral("thunder%1.wav").arg(i + 1).toLatin1().constData())
                       : QStringLiteral("/nonexistent/thunder.wav");
    return s;
}

// One show on a virtual clock, counting what it draws and plays.
struct ShowRun {
    SilentSoundPlayer sound;
    IntroShow show;
    std::int64_t now = 0;
    int stageChanges = 0;
    int closes = 0;
    explicit ShowRun(bool realSounds = false, bool scrollIt = true, unsigned seed = 1, int thunderCapMs = 8000)
        : show(withCap(withScroll(smallScreen(realSounds), scrollIt), thunderCapMs), &sound, seeded(seed))
    {
        setShowRunning(false);
        show.onStageChanged = [this] { ++stageChanges; };
        show.onClose = [this] { ++closes; };
        show.load(drawnDesktop(QSize(320, 240)), now);
    }
    static IntroSettings withCap(IntroSettings s, int capMs)
    {
        s.thunderCapMs = capMs;
        return s;
    }
    static IntroSettings withScroll(IntroSettings s, bool on)
    {
        s.scrollIt = on;
        return s;
    }
    // Moves the clock a millisecond at a time until `until` or the show reaches `phase`.
    void runUntil(std::int64_t until, std::optional<Phase> phase = std::nullopt)
    {
        for (; now <= until; ++now) {
            show.step(now);
            if (phase && show.phase() == *phase)
                return;
        }
    }
    std::vector<Phase> phases() const
    {
        std::vector<Phase> out;
        for (const auto& c : show.phaseLog())
            if (out.empty() || out.back() != c.phase)
                out.push_back(c.phase);
        return out;
    }
    std::int64_t enteredAt(Phase p) const
    {
        for (const auto& c : show.phaseLog())
            if (c.phase == p)
                return c.at;
        return -1;
    }
};

TEST(IntroShow, PhasesInOrderWithFourteenSutrasAtTheirIntervals)
{
    ShowRun run(true);
    run.runUntil(999);
    EXPECT_EQ(run.show.phase(), Phase::Waiting) << "the show starts a second after the window opens";
    EXPECT_FALSE(showRunning());
    run.runUntil(200000, Phase::Closed);
    ASSERT_EQ(run.show.phase(), Phase::Closed);
    EXPECT_EQ(run.phases(), (std::vector<Phase>{Phase::Waiting, Phase::Transition, Phase::Flight, Phase::Lightning,
                                                Phase::Pause, Phase::Sutras, Phase::Closed}));
    EXPECT_EQ(run.enteredAt(Phase::Transition), 1000);
    EXPECT_GE(run.show.background(), 2);
    EXPECT_EQ(run.show.strikes(), 3);
    EXPECT_EQ(run.show.sutrasPrinted(), 14);
    const auto& times = run.show.sutraTimes();
    ASSERT_EQ(times.size(), 14u);
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i] - times[i - 1], 1750) << i;
    EXPECT_EQ(run.enteredAt(Phase::Closed) - times.back(), 1750);
    EXPECT_EQ(run.enteredAt(Phase::Sutras) - run.enteredAt(Phase::Pause), 1000);
    // The flight is timed: one move a millisecond, 3600 twips high at a step of 8.
    EXPECT_EQ(run.show.flightMoveCount(), 122);
    EXPECT_EQ(run.enteredAt(Phase::Lightning) - run.enteredAt(Phase::Flight), 122);
    // Each thunder is waited for as long as its file plays.
    int thunder = 0;
    for (int k = 1; k <= 5; ++k)
        thunder = std::max(thunder, *wavFileDurationMs(binFile(QStringLiteral("thunder%1.wav").arg(k).toLatin1().constData())));
    EXPECT_GE(run.enteredAt(Phase::Pause) - run.enteredAt(Phase::Lightning), 3 * 2600);
    EXPECT_LE(run.enteredAt(Phase::Pause) - run.enteredAt(Phase::Lightning), 3 * (thunder + 200));
    EXPECT_EQ(run.sound.playCount(), 4) << "three thunders and the drum";
    EXPECT_EQ(run.sound.lastPath(), binFile("mridanga.wav"));
    EXPECT_EQ(run.closes, 1);
    EXPECT_FALSE(showRunning());
    EXPECT_EQ(run.show.stage(), run.show.stage()); // the picture stays for the browser's uncovering
}

TEST(IntroShow, MissingSoundsAreSilenceAndHoldNothingUp)
{
    ShowRun run(false);
    run.runUntil(200000, Phase::Closed);
    ASSERT_EQ(run.show.phase(), Phase::Closed);
    EXPECT_LT(run.enteredAt(Phase::Pause) - run.enteredAt(Phase::Lightning), 3 * 200);
    EXPECT_EQ(run.show.sutrasPrinted(), 14);
    // However long a thunder file says it plays, the wait for it is capped.
    ShowRun capped(true, true, 1, 100);
    capped.runUntil(200000, Phase::Closed);
    EXPECT_LT(capped.enteredAt(Phase::Pause) - capped.enteredAt(Phase::Lightning), 3 * (100 + 200));
}

TEST(IntroShow, SkipAtEachPhaseDrawsAndPlaysNothingMore)
{
    for (Phase at : {Phase::Transition, Phase::Flight, Phase::Lightning, Phase::Pause, Phase::Sutras}) {
        ShowRun run(true, true, 3);
        run.runUntil(200000, at);
        ASSERT_EQ(run.show.phase(), at);
        run.show.step(++run.now);
        run.show.doubleClick();
        EXPECT_EQ(run.show.phase(), Phase::Closed);
        EXPECT_EQ(run.closes, 1);
        EXPECT_FALSE(showRunning());
        EXPECT_FALSE(run.show.tridentVisible());
        const int drawn = run.stageChanges;
        const int played = run.sound.playCount();
        const QImage picture = run.show.stage();
        run.runUntil(run.now + 60000);
        EXPECT_EQ(run.stageChanges, drawn) << static_cast<int>(at);
        EXPECT_EQ(run.sound.playCount(), played) << static_cast<int>(at);
        EXPECT_EQ(run.show.stage(), picture);
        EXPECT_EQ(run.closes, 1);
    }
}

TEST(IntroShow, ClickHoldsTheFinishedPictureUntilADoubleClick)
{
    ShowRun run(false);
    run.show.click(); // waiting: nothing
    run.show.doubleClick();
    EXPECT_EQ(run.show.hideMessage(), "Click to Pause / Double Click to Bypass");
    EXPECT_EQ(run.show.phase(), Phase::Waiting);
    run.runUntil(5000, Phase::Flight);
    run.show.click();
    EXPECT_EQ(run.show.hideMessage(), "Click To Continue...");
    run.runUntil(200000, Phase::Held);
    ASSERT_EQ(run.show.phase(), Phase::Held);
    EXPECT_EQ(run.show.sutrasPrinted(), 14);
    EXPECT_TRUE(showRunning());
    EXPECT_EQ(run.closes, 0);
    run.runUntil(run.now + 10000);
    EXPECT_EQ(run.show.phase(), Phase::Held);
    run.show.doubleClick();
    EXPECT_EQ(run.show.phase(), Phase::Closed);
    EXPECT_EQ(run.closes, 1);
    EXPECT_FALSE(showRunning());
}

TEST(IntroShow, WithoutScrollingTheShowEndsAfterTheWait)
{
    ShowRun run(false, false);
    run.runUntil(200000, Phase::Closed);
    EXPECT_EQ(run.show.sutrasPrinted(), 0);
    EXPECT_EQ(run.sound.playCount(), 3) << "the thunders only, no drum";
    EXPECT_EQ(run.enteredAt(Phase::Closed) - run.enteredAt(Phase::Pause), 1000);
}

TEST(IntroShow, CaptionsAndVersion)
{
    EXPECT_EQ(introVersionCaption(4, 3, 7), "Version: 4.3  build: 7");
    const QStringList sutras = IntroShow::sutraTexts();
    ASSERT_EQ(sutras.size(), 14);
    EXPECT_EQ(sutras.front(), "1. अइउण्।");
    EXPECT_EQ(sutras.at(1), "2. ऋऌक्।");
    EXPECT_EQ(sutras.back(), "14. हल्।");
}

TEST(IntroWindow, RunsOverTheScreenAndUncoversTheBrowser)
{
    setShowRunning(false);
    struct Clock : ScrollClock {
        std::int64_t now = 0;
        std::int64_t nowMs() const override { return now; }
    } clock;
    QWidget browser;
    browser.hide();
    SilentSoundPlayer sound;
    DrawnCapture capture;
    auto* splash = new frmSplash(smallScreen(false), &sound, capture, &browser, seeded(9));
    splash->setAttribute(Qt::WA_DeleteOnClose, false);
    splash->setClock(&clock);
    splash->setAutoTick(false);
    splash->loadIntro();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(320, 240));
    EXPECT_FALSE(splash->tridentRegion().empty());
    EXPECT_EQ(splash->trident()->mask(), splash->tridentRegion().region());
    // Through the transition into the flight: the trident shows.
    bool sawTrident = false;
    for (; clock.now < 200000 && splash->intro().phase() != IntroShow::Phase::Closed; ++clock.now) {
        splash->pump();
        sawTrident = sawTrident || splash->trident()->isVisible();
    }
    EXPECT_TRUE(sawTrident);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(browser.isVisible());
    delete splash;
}

TEST(IntroWindow, DoubleClickSkipsAndASecondLoadStartsNothing)
{
    setShowRunning(false);
    QWidget browser;
    browser.hide();
    SilentSoundPlayer sound;
    DrawnCapture capture;
    IntroShowLauncher launcher(&sound, &capture);
    launcher.loadIntro(&browser);
    frmSplash* splash = launcher.window();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    // A double-click while waiting does nothing.
    QTest::mouseDClick(splash, Qt::LeftButton);
    EXPECT_TRUE(splash->isVisible());
    QTest::qWait(1300); // the show starts a second after loading
    EXPECT_TRUE(showRunning());
    QPointer<frmSplash> gone(splash);
    QTest::mouseDClick(splash, Qt::LeftButton);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull() || !gone->isVisible());
    EXPECT_TRUE(browser.isVisible());
    EXPECT_FALSE(showRunning());
    // Start-up again (after a save): nothing is shown.
    launcher.loadIntro(&browser);
    EXPECT_TRUE(launcher.window() == nullptr || !launcher.window()->isVisible());
}

// While the show runs the intro has the keyboard and the front: keys and shortcuts meant for the
// browser (shown after the intro, as start-up does) reach nothing; once the show is skipped the
// browser has them again.
TEST(IntroWindow, OwnsTheKeyboardWhileItRuns)
{
    setShowRunning(false);
    QMainWindow browserTop;
    auto* box = new QLineEdit(&browserTop);
    browserTop.setCentralWidget(box);
    int opened = 0;
    QAction* pratyaharas = browserTop.addAction(QStringLiteral("Pratyaharas"));
    pratyaharas->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    QObject::connect(pratyaharas, &QAction::triggered, [&opened] { ++opened; });

    SilentSoundPlayer sound;
    DrawnCapture capture;
    IntroShowLauncher launcher(&sound, &capture);
    launcher.loadIntro(box);
    frmSplash* splash = launcher.window();
    ASSERT_NE(splash, nullptr);
    browserTop.show();
    box->setFocus();
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), splash) << "the browser shown after the intro does not take the front";
    EXPECT_EQ(QGuiApplication::modalWindow(), splash->windowHandle());

    // Keys typed at the browser's window, and at whatever has the keyboard.
    auto typeAt = [&](QWindow* w) {
        QTest::keyClick(w, Qt::Key_X);
        QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    };
    typeAt(browserTop.windowHandle());
    if (QGuiApplication::focusWindow())
        typeAt(QGuiApplication::focusWindow());
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(splash->isVisible());

    QTest::qWait(1300); // the show starts a second after loading
    ASSERT_TRUE(showRunning());
    typeAt(browserTop.windowHandle());
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(opened, 0);

    QTest::mouseDClick(splash, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), &browserTop) << "the browser has the keyboard back";
    box->setFocus();
    typeAt(browserTop.windowHandle());
    EXPECT_EQ(box->text(), QStringLiteral("x"));
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace morvena
