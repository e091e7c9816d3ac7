#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStyleHints>
#include <QPainter>
#include <QTextEdit>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

#include <map>
#include <memory>
#include <random>

#include "controls/text_scroller.h"
#include "controls/frm_images.h"
#include "engine/maheshvara_texts.h"
#include "intro/desktop_capture.h"
#include "intro/frm_splash.h"
#include "intro/intro_launcher.h"
#include "intro/intro_show.h"
#include "controls/show_running.h"
#include "platform/sound.h"
#include "script/display_codec.h"
#include "support/printed_lines.h"
#include "script/shaper.h"

namespace morvena {
namespace {

using Phase = IntroShow::Phase;

Random seeded(unsigned seed)
{
    auto rng = std::make_shared<std::mt19937>(seed);
    return [rng] { return std::uniform_real_distribution<double>(0, 1)(*rng); };
}

// Waits for the show to start: a second after loading, later on a slow machine.
bool showStarts()
{
    return QTest::qWaitFor([] { return showRunning(); }, 60000);
}
constexpr const char* kNoShow = "waited 60 s for the show to start";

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

// While the desktop waits, the stage shows the desktop's own pixels, before and after the picture
// takes the transitions' format; the transition's first frame starts from them.
TEST(IntroShow, TheWaitShowsTheDesktopAsItWas)
{
    ShowRun run;
    const QImage desktop = drawnDesktop(QSize(320, 240));
    auto sameAsDesktop = [&desktop](const QImage& stage) {
        if (stage.size() != desktop.size())
            return false;
        for (int y = 0; y < desktop.height(); ++y)
            for (int x = 0; x < desktop.width(); ++x)
                if (stage.pixel(x, y) != desktop.pixel(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(sameAsDesktop(run.show.stage())) << "as loaded";
    run.runUntil(300);
    EXPECT_TRUE(sameAsDesktop(run.show.stage())) << "after the rehearsals";
    run.runUntil(999);
    ASSERT_EQ(run.show.phase(), Phase::Waiting);
    EXPECT_EQ(run.show.stage().format(), QImage::Format_RGB32);
    EXPECT_TRUE(sameAsDesktop(run.show.stage())) << "in the transitions' format";
    EXPECT_GE(run.show.background(), 2) << "the background is chosen and stretched while the desktop waits";
    EXPECT_EQ(run.show.backBuffer().size(), QSize(320, 240));
    EXPECT_EQ(run.stageChanges, 0);
    EXPECT_FALSE(showRunning());
    run.show.step(run.now = 1000);
    ASSERT_EQ(run.show.phase(), Phase::Transition);
    EXPECT_TRUE(sameAsDesktop(run.show.stage())) << "the transition starts from the desktop";
}

// The stage and the background are prepared on a thread while the desktop waits. However the
// window's ticks come (none while it is prepared, or the show's start at once), the show starts
// from the desktop on the background its random source chose first, and a show closed while the
// thread works ends cleanly.
TEST(IntroShow, TheStagePreparedAheadIsTheOneTheShowStartsFrom)
{
    const QImage desktop = drawnDesktop(QSize(320, 240));
    const int chosen = titleBackgroundIndex(seeded(1)());
    for (const std::int64_t lastTick : {std::int64_t{0}, std::int64_t{600}, std::int64_t{601}, std::int64_t{950}}) {
        ShowRun run;
        run.runUntil(lastTick);
        run.show.step(run.now = 1000);
        ASSERT_EQ(run.show.phase(), Phase::Transition) << lastTick;
        EXPECT_EQ(run.show.background(), chosen) << lastTick;
        EXPECT_EQ(run.show.stage().format(), QImage::Format_RGB32) << lastTick;
        EXPECT_EQ(run.show.stage().convertToFormat(QImage::Format_RGB888), desktop.convertToFormat(QImage::Format_RGB888))
            << lastTick;
        EXPECT_EQ(run.show.backgroundPicture().size(), QSize(320, 240)) << lastTick;
    }
    for (const std::int64_t closedAt : {std::int64_t{601}, std::int64_t{700}}) {
        auto run = std::make_unique<ShowRun>();
        run->runUntil(closedAt);
        EXPECT_EQ(run->show.phase(), Phase::Waiting);
        run.reset();
    }
}

TEST(IntroShow, PhasesInOrderWithFourteenSutrasAtTheirIntervals)
{
    ShowRun run(true);
    QImage lastSutra;
    int changesAtEnd = -1;
    run.show.onStageChanged = [&] {
        ++run.stageChanges;
        if (run.show.sutrasPrinted() == 14 && lastSutra.isNull()) {
            lastSutra = run.show.stage().copy();
            changesAtEnd = run.stageChanges;
        }
    };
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
    // The last picture of the show stays for the browser's uncovering; nothing draws on it later.
    EXPECT_EQ(run.show.stage(), lastSutra);
    run.runUntil(run.now + 10000);
    EXPECT_EQ(run.show.stage(), lastSutra);
    EXPECT_EQ(run.stageChanges, changesAtEnd);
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

// Where a caption puts its ink: its lines printed at `at` in `font`, one line height apart, on a
// sheet of the screen's size. `grow` widens the mask by that many pixels all round.
QImage captionInk(const QStringList& lines, const QFont& font, QPointF at, QSize size, int grow)
{
    QImage sheet(size, QImage::Format_Grayscale8);
    sheet.fill(0);
    morvena::test::printLines(sheet, lines, font, at, Qt::white);
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    for (int yy = 0; yy < size.height(); ++yy)
        for (int x = 0; x < size.width(); ++x)
            if (qGray(sheet.pixel(x, yy)) > 64)
                for (int dy = -grow; dy <= grow; ++dy)
                    for (int dx = -grow; dx <= grow; ++dx)
                        if (QRect(QPoint(0, 0), size).contains(x + dx, yy + dy))
                            mask.setPixel(x + dx, yy + dy, 255);
    return mask;
}

struct Caption {
    const char* name;
    QStringList lines;
    QFont font;
    QPointF at;
};

// The pixels in which `after` differs from `before` all lie in the captions' places (widened by two
// pixels for the glow and the blending), and each caption has printed most of its own strokes.
void expectCaptionsPrinted(const QImage& before, const QImage& after, const std::vector<Caption>& captions)
{
    const QSize size = after.size();
    QImage allowed(size, QImage::Format_Grayscale8);
    allowed.fill(0);
    for (const Caption& c : captions) {
        const QImage wide = captionInk(c.lines, c.font, c.at, size, 2);
        const QImage core = captionInk(c.lines, c.font, c.at, size, 0);
        int strokes = 0, printed = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                if (qGray(wide.pixel(x, y)))
                    allowed.setPixel(x, y, 255);
                if (qGray(core.pixel(x, y))) {
                    ++strokes;
                    printed += before.pixel(x, y) != after.pixel(x, y);
                }
            }
        EXPECT_GT(strokes, 20) << c.name;
        EXPECT_GT(printed, strokes * 7 / 10) << c.name << ": printed " << printed << " of " << strokes;
    }
    int stray = 0;
    QPoint firstStray;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && !qGray(allowed.pixel(x, y)) && stray++ == 0)
                firstStray = QPoint(x, y);
    EXPECT_EQ(stray, 0) << "changed outside the captions' places, first at " << firstStray.x() << "," << firstStray.y();
}

TEST(IntroShow, CaptionsAndSutrasPrintWhereTheyBelong)
{
    IntroSettings s = smallScreen(false);
    s.screen = QSize(1024, 768);
    s.defaultFont = QApplication::font();
    SilentSoundPlayer sound;
    IntroShow show(s, &sound, seeded(5));
    setShowRunning(false);
    show.load(drawnDesktop(s.screen), 0);
    std::int64_t now = 0;
    for (; now < 100000 && show.phase() != Phase::Flight; ++now)
        show.step(now);
    ASSERT_EQ(show.phase(), Phase::Flight);
    const int W = s.screen.width(), H = s.screen.height();

    // The picture under the captions: the background with the figure pasted at the top centre.
    QImage under = show.backgroundPicture().copy();
    const QImage figure = frmImages::figureAt(1);
    doTransition(under, figure, static_cast<int>(std::nearbyint(W / 2.0 - figure.width() / 2.0)), 10, true);

    QFont title(s.dvnFamily);
    title.setPointSize(30);
    QFont italic(s.romanFamily);
    italic.setPointSize(12);
    italic.setItalic(true);
    QFont verseDvn(s.dvnFamily);
    verseDvn.setPointSizeF(15.75);
    QFont verseRoman(s.romanFamily);
    verseRoman.setPointSizeF(15.75);
    auto dvnLine = [](int a, int b) {
        return QString::fromStdString(dvnGlyphsToUnicode(std::string(kMaheshvaraVerseGlyphs[static_cast<std::size_t>(a)]) +
                                                         " " + std::string(kMaheshvaraVerseGlyphs[static_cast<std::size_t>(b)])));
    };
    const QStringList verse = {dvnLine(0, 1), dvnLine(2, 3)};
    QStringList english;
    for (std::string_view line : kMaheshvaraVerseEnglish)
        english << QString::fromLatin1(line.data(), static_cast<int>(line.size()));
    // On this narrow screen the verse's own place would put it over the trident picture: it stands
    // right of the picture in its four quarters, its transliteration and the English lines under it.
    const QImage trident = frmImages::overlayAt(1);
    const IntroShow::VersePlaces places = show.placeVerse();
    QStringList quarters;
    for (std::string_view quarter : kMaheshvaraVerseGlyphs)
        quarters << QString::fromStdString(dvnGlyphsToUnicode(quarter)).trimmed();
    EXPECT_EQ(places.dvn.size(), 4);
    EXPECT_EQ(places.roman.size(), 4);
    EXPECT_GT(places.dvnAt.x(), kTridentPicture.x() + trident.width());
    const QString version = s.versionCaption;
    const QString message = QStringLiteral("Click to Pause / Double Click to Bypass");
    const double messageW = QFontMetricsF(s.defaultFont).horizontalAdvance(message);
    const std::vector<Caption> captions = {
        {"title", {QString::fromStdString(dvnGlyphsToUnicode(convertToDvn("morven\xE1")))}, title, {20, 25}},
        {"version", {version}, italic, {std::nearbyint(W - QFontMetricsF(italic).horizontalAdvance(version) - 10), 35}},
        {"verse", places.dvn, verseDvn, places.dvnAt},
        {"verse in Roman", places.roman, verseRoman, places.romanAt},
        {"English", english, italic, places.englishAt},
        {"message", {message}, s.defaultFont, {std::min(W - 200.0, W - messageW - 10), H - 25.0}},
        {"maker", {QStringLiteral("Morvena"), QStringLiteral("A workbench for the grammar of Pāṇini")}, s.defaultFont,
         {25, H - 40.0}},
    };
    {
        SCOPED_TRACE("clean copy");
        expectCaptionsPrinted(under, show.cleanCopy(), captions);
    }
    // The back buffer, from which the stage is restored, holds them too, over the trident.
    doTransition(under, trident, kTridentPicture.x(), kTridentPicture.y(), true);
    for (qsizetype i = 0; i < quarters.size(); ++i)
        EXPECT_EQ(places.dvn.at(i).trimmed(), quarters.at(i)) << i;
    EXPECT_EQ(places.roman.join(u' '), QStringLiteral("nṛttāvasāne naṭarāja-rājo nanāda ḍhakkāṃ nava-pañca vāram "
                                                      "uddhartu-kāmaḥ sanakādi-siddhān etad vimarśe śiva-sūtra-jālam."));
    EXPECT_EQ(places.roman.at(0), QStringLiteral("nṛttāvasāne naṭarāja-rājo"));
    EXPECT_EQ(places.roman.at(2), QStringLiteral("uddhartu-kāmaḥ sanakādi-siddhān"));
    {
        SCOPED_TRACE("back buffer");
        expectCaptionsPrinted(under, show.backBuffer(), captions);
    }

    // The sūtras, one by one down the left side, each on the picture as it stood.
    QFont sutraFont(s.dvnFamily);
    sutraFont.setPointSizeF(14.25);
    const QStringList sutras = IntroShow::sutraTexts();
    for (; now < 200000 && show.phase() != Phase::Closed; ++now) {
        const QImage before = show.stage();
        const int k = show.sutrasPrinted();
        show.step(now);
        if (show.sutrasPrinted() == k + 1) {
            SCOPED_TRACE(k + 1);
            expectCaptionsPrinted(before, show.stage(),
                                  {{"sūtra", {sutras.at(k)}, sutraFont, {double(show.sutraX()), 125.0 + 25 * k}}});
        }
    }
    EXPECT_EQ(show.sutrasPrinted(), 14);
}

// The show's pictures on a screen of more device pixels a pixel: the same picture, held at the
// device pixels, so that it fills the screen once.
TEST(IntroShow, PicturesHoldTheScreensDevicePixels)
{
    auto finished = [](double ratio) {
        IntroSettings s = smallScreen(false);
        s.devicePixelRatio = ratio;
        SilentSoundPlayer sound;
        IntroShow show(s, &sound, seeded(3));
        setShowRunning(false);
        show.load(drawnDesktop(s.screen), 0);
        for (std::int64_t now = 0; now < 100000 && show.phase() != Phase::Lightning; ++now)
            show.step(now);
        EXPECT_EQ(show.phase(), Phase::Lightning);
        QImage back = show.backBuffer();
        show.doubleClick();
        return back;
    };
    const QImage plain = finished(1).convertToFormat(QImage::Format_RGB32);
    for (double ratio : {2.0, 1.5}) {
        SCOPED_TRACE(ratio);
        const QImage dense = finished(ratio);
        EXPECT_EQ(dense.size(), QSize(static_cast<int>(std::ceil(320 * ratio)), static_cast<int>(std::ceil(240 * ratio))));
        EXPECT_EQ(dense.devicePixelRatio(), ratio);
        // Brought back to a pixel a pixel it is the plain picture, bar the edges of its strokes
        // (many on this small screen).
        const QImage down = dense.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
        qint64 off = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb a = plain.pixel(x, y), b = down.pixel(x, y);
                off += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 90;
            }
        EXPECT_LT(off, qint64(plain.width()) * plain.height() * 15 / 100) << "pixels far from the plain picture";
    }
}

// On the screens the program is used at, no caption and no sūtra is printed over the figure or
// the overlay: every pixel the pictures change keeps what they made of it, on the back buffer and
// on the finished stage.
TEST(IntroShow, TextsStandClearOfThePictures)
{
    for (QSize screen : {QSize(1024, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(screen.width());
        IntroSettings s = smallScreen(false);
        s.screen = screen;
        s.defaultFont = QApplication::font();
        SilentSoundPlayer sound;
        IntroShow show(s, &sound, seeded(7));
        setShowRunning(false);
        show.load(drawnDesktop(screen), 0);
        std::int64_t now = 0;
        for (; now < 100000 && show.phase() != Phase::Flight; ++now)
            show.step(now);
        ASSERT_EQ(show.phase(), Phase::Flight);
        const QImage back = show.backBuffer().convertToFormat(QImage::Format_RGB32);
        for (; now < 300000 && show.phase() != Phase::Closed; ++now)
            show.step(now);
        ASSERT_EQ(show.sutrasPrinted(), 14);
        const QImage finalStage = show.stage().convertToFormat(QImage::Format_RGB32);

        const QImage bare = show.backgroundPicture().convertToFormat(QImage::Format_RGB32);
        QImage pictures = bare.copy();
        const QImage figure = frmImages::figureAt(1);
        doTransition(pictures, figure, static_cast<int>(std::nearbyint(screen.width() / 2.0 - figure.width() / 2.0)), 10,
                     true);
        doTransition(pictures, frmImages::overlayAt(1), kTridentPicture.x(), kTridentPicture.y(), true);
        int ink = 0, covered = 0, coveredLater = 0;
        QPoint first;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) {
                if (pictures.pixel(x, y) == bare.pixel(x, y))
                    continue;
                ++ink;
                if (back.pixel(x, y) != pictures.pixel(x, y) && covered++ == 0)
                    first = QPoint(x, y);
                coveredLater += finalStage.pixel(x, y) != back.pixel(x, y);
            }
        EXPECT_GT(ink, 20000);
        EXPECT_EQ(covered, 0) << "captions over the pictures, first at " << first.x() << "," << first.y();
        EXPECT_EQ(coveredLater, 0) << "sūtras over the pictures";
    }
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
    // Through the transition into the flight: the trident shows, cut to the shape of its picture.
    bool sawTrident = false;
    for (; clock.now < 200000 && splash->intro().phase() != IntroShow::Phase::Closed; ++clock.now) {
        splash->pump();
        if (!sawTrident && splash->trident()->isVisible()) {
            sawTrident = true;
            EXPECT_FALSE(splash->tridentRegion().empty());
            EXPECT_EQ(splash->trident()->mask(), splash->tridentRegion().region());
        }
    }
    EXPECT_TRUE(sawTrident);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(browser.isVisible());
    delete splash;
}

// On a scaled screen (the suite runs this at QT_SCALE_FACTOR 2 and 1.5 too) the desktop is taken
// at the screen's device pixels and the window shows the show's picture pixel for pixel, once.
TEST(IntroWindow, FillsTheScreenOnceAtItsDevicePixels)
{
    setShowRunning(false);
    QWidget browser;
    browser.hide();
    SilentSoundPlayer sound;
    struct AskedCapture : DesktopCapture {
        QSize asked;
        QImage captureDesktop(QSize size) override
        {
            asked = size;
            return drawnDesktop(size);
        }
    } capture;
    IntroShowLauncher launcher(&sound, &capture);
    launcher.loadIntro(&browser);
    frmSplash* splash = launcher.window();
    ASSERT_NE(splash, nullptr);
    const double ratio = splash->devicePixelRatioF();
    const QSize device(static_cast<int>(std::ceil(splash->width() * ratio)), static_cast<int>(std::ceil(splash->height() * ratio)));
    EXPECT_EQ(capture.asked, device);
    ASSERT_TRUE(QTest::qWaitFor([splash] { return splash->intro().phase() == IntroShow::Phase::Sutras; }, 60000))
        << "waited 60 s for the show to reach the sūtras";
    const QImage stage = splash->intro().stage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(stage.size(), device);
    ASSERT_EQ(shown.size(), stage.size());
    qint64 differ = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differ += shown.pixel(x, y) != stage.pixel(x, y);
    EXPECT_LT(differ, qint64(shown.width()) * shown.height() / 100);
    QTest::mouseDClick(splash, Qt::LeftButton);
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
    ASSERT_TRUE(showStarts()) << kNoShow;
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
    // Once the browser is up, the front stays the intro's: nothing takes it in the events that follow.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browserTop, 60000)) << "waited 60 s for the browser to show";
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

    ASSERT_TRUE(showStarts()) << kNoShow;
    typeAt(browserTop.windowHandle());
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(opened, 0);

    QTest::mouseDClick(splash, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&browserTop] { return !QGuiApplication::modalWindow() && QApplication::activeWindow() == &browserTop; }, 60000))
        << "waited 60 s for the browser to have the front and the keyboard back";
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), &browserTop) << "the browser has the keyboard back";
    box->setFocus();
    typeAt(browserTop.windowHandle());
    EXPECT_EQ(box->text(), QStringLiteral("x"));
    EXPECT_EQ(opened, 1);
}

// The double click that ends the show is the show's alone. What follows it at once lands on the
// browser's text, where the show's window was: it selects no word there. Once the double-click
// interval has passed, a double click on the text selects its word as ever.
TEST(IntroWindow, TheDoubleClickThatEndsTheShowSelectsNothingInTheBrowser)
{
    setShowRunning(false);
    // The click that follows at once must come within the double-click interval of the show's
    // end: an interval of one and a half seconds leaves room for a slow machine between the two.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(std::max(interval, 1500));
    const std::unique_ptr<QStyleHints, std::function<void(QStyleHints*)>> restore(
        hints, [interval](QStyleHints* h) { h->setMouseDoubleClickInterval(interval); });
    QMainWindow browserTop;
    auto* pane = new QTextEdit(&browserTop);
    pane->setReadOnly(true);
    pane->setPlainText(QStringLiteral("vṛddhirādaic adeṅ guṇaḥ"));
    browserTop.setCentralWidget(pane);
    browserTop.resize(500, 300);

    SilentSoundPlayer sound;
    DrawnCapture capture;
    IntroShowLauncher launcher(&sound, &capture);
    launcher.loadIntro(pane);
    frmSplash* splash = launcher.window();
    ASSERT_NE(splash, nullptr);
    browserTop.show();
    ASSERT_TRUE(showStarts()) << kNoShow;

    QTextCursor inWord(pane->document());
    inWord.setPosition(3);
    const QPoint word = pane->viewport()->mapTo(&browserTop, pane->cursorRect(inWord).center());
    QTest::mouseDClick(splash->windowHandle(), Qt::LeftButton, {}, word);
    ASSERT_FALSE(showRunning());
    QApplication::processEvents();
    ASSERT_TRUE(browserTop.isVisible());
    QTest::mouseDClick(browserTop.windowHandle(), Qt::LeftButton, {}, word);
    QApplication::processEvents();
    EXPECT_FALSE(pane->textCursor().hasSelection()) << pane->textCursor().selectedText().toStdString();

    QTest::qWait(std::max(QApplication::doubleClickInterval(), 400) + 100);
    // The interval is over however long the wait took: what fell due in it runs now.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseDClick(browserTop.windowHandle(), Qt::LeftButton, {}, word);
    EXPECT_EQ(pane->textCursor().selectedText(), QStringLiteral("vṛddhirādaic"));
}

} // namespace
} // namespace morvena
