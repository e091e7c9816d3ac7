#include "intro/intro_show.h"

#include "controls/frm_images.h"
#include "engine/maheshvara_texts.h"
#include "controls/show_running.h"
#include "intro/trident_region.h"
#include "platform/sound.h"
#include "platform/thread_start.h"
#include "script/display_codec.h"
#include "script/shaper.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace morvena {
namespace {

int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The background `index` of the picture store as it shows stretched over `screen` device pixels,
// drawn at that size, in the transitions' format; black where the store has no such picture. Any
// thread may call it.
QImage stretchedBackground(int index, QSize screen)
{
    QImage bg = frmImages::backgroundAt(index, screen);
    if (bg.isNull()) {
        QImage black(screen, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    return bg.convertToFormat(QImage::Format_RGB32);
}

// The picture with `ratio` device pixels a pixel.
QImage withRatio(QImage picture, double ratio)
{
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QString dvn(std::string_view glyphs) { return QString::fromStdString(dvnGlyphsToUnicode(glyphs)); }

// The program's name in Devanagari, the heading of the show.
QString titleText() { return QString::fromStdString(dvnGlyphsToUnicode(convertToDvn("morven\xE1"))); }

// The verse in two lines of Devanagari, and the same in transliteration.
QStringList verseDvn()
{
    return {dvn(std::string(kMaheshvaraVerseGlyphs[0]) + " " + std::string(kMaheshvaraVerseGlyphs[1])),
            dvn(std::string(kMaheshvaraVerseGlyphs[2]) + " " + std::string(kMaheshvaraVerseGlyphs[3]))};
}

QStringList verseRoman()
{
    return {QString::fromStdString(romanToIast("n\xF8tt\xE1vas\xE1ne na\xFD" "ar\xE1ja-r\xE1jo nan\xE1"
                                               "da \xF0hakk\xE1\x9A nava-pa\xF1" "ca v\xE1ram")),
            QString::fromStdString(romanToIast("uddhartu-k\xE1ma\xF2 sanak\xE1" "di-siddh\xE1n etad vimar\xFF"
                                               "e \xFFiva-s\xEDtra-j\xE1lam."))};
}

// The verse in its four quarters, a line each, for a narrow place.
QStringList verseDvnQuarters()
{
    QStringList lines;
    for (std::string_view quarter : kMaheshvaraVerseGlyphs)
        lines << dvn(quarter);
    return lines;
}

// Each line split at the blank nearest its middle.
QStringList halved(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) {
        qsizetype cut = -1;
        for (qsizetype i = 0; i < line.size(); ++i)
            if (line.at(i) == u' ' && (cut < 0 || std::abs(i - line.size() / 2) < std::abs(cut - line.size() / 2)))
                cut = i;
        if (cut < 0) {
            out << line;
        } else {
            out << line.left(cut) << line.mid(cut + 1);
        }
    }
    return out;
}

// The ink of lines printed from `at` in `font`, one line height apart, each line's own box,
// widened by two pixels for the glow.
std::vector<QRect> inkOfLines(const QStringList& lines, const QFont& font, QPointF at)
{
    const QFontMetricsF fm(font);
    std::vector<QRect> boxes;
    double y = at.y();
    for (const QString& line : lines) {
        const QRectF ink = fm.tightBoundingRect(line.trimmed()).translated(at.x(), y + fm.ascent());
        boxes.push_back(ink.adjusted(-2, -2, 2, 2).toAlignedRect());
        y += fm.height();
    }
    return boxes;
}

bool clearOf(const QRegion& pictures, const std::vector<QRect>& boxes)
{
    return std::none_of(boxes.begin(), boxes.end(), [&pictures](const QRect& box) { return pictures.intersects(box); });
}

QStringList verseEnglish()
{
    QStringList lines;
    for (std::string_view line : kMaheshvaraVerseEnglish)
        lines << QString::fromLatin1(line.data(), static_cast<int>(line.size()));
    return lines;
}

const QString kPauseRequest = QStringLiteral("Click To Continue...");

} // namespace

IntroShow::Pictures IntroShow::pictureInk() const
{
    // Where the figure and the overlay leave their ground out: their ink, at their places.
    if (pictures_.screen != s_.screen) {
        const frmImages& store = frmImages::instance();
        cRegion figure, overlay;
        figure.RegionFromPicture(store.pbShiva());
        overlay.RegionFromPicture(store.imgLSplash(1));
        pictures_.figure = figure.region().translated(roundEven(s_.screen.width() / 2.0 - store.pbShiva().width() / 2.0), 10);
        pictures_.overlay = overlay.region().translated(kTridentPicture);
        pictures_.screen = s_.screen;
    }
    return pictures_;
}

IntroShow::VersePlaces IntroShow::placeVerse() const
{
    QFont dvnFont(s_.dvnFamily);
    dvnFont.setPointSizeF(15.75);
    QFont romanFont(s_.romanFamily);
    romanFont.setPointSizeF(15.75);
    QFont italic(s_.romanFamily);
    italic.setPointSize(12);
    italic.setItalic(true);
    const QFontMetricsF dfm(dvnFont), rfm(romanFont);
    const int W = s_.screen.width();
    const Pictures pictures = pictureInk();
    const QRegion all = pictures.figure + pictures.overlay;
    const QStringList english = verseEnglish();
    double englishW = 0;
    for (const QString& line : english)
        englishW = std::max(englishW, QFontMetricsF(italic).horizontalAdvance(line.trimmed()));

    // The blocks from the verse's top at y, a block's lines one below the other, each block as far
    // below the one before as two lines of it would leave.
    auto at = [&](QStringList dvnLines, QStringList romanLines, double x, double y, double englishX) {
        VersePlaces p;
        p.dvnAt = QPointF(x, y);
        p.romanAt = QPointF(x, y + 75 + (dvnLines.size() - 2) * dfm.height());
        p.englishAt = QPointF(englishX, p.romanAt.y() + 75 + (romanLines.size() - 2) * rfm.height());
        p.dvn = std::move(dvnLines);
        p.roman = std::move(romanLines);
        return p;
    };
    auto clear = [&](const VersePlaces& p) {
        return clearOf(all, inkOfLines(p.dvn, dvnFont, p.dvnAt)) && clearOf(all, inkOfLines(p.roman, romanFont, p.romanAt)) &&
               clearOf(all, inkOfLines(english, italic, p.englishAt));
    };
    auto whole = [&](const VersePlaces& p) {
        double right = p.englishAt.x() + englishW;
        for (const QString& line : p.dvn)
            right = std::max(right, p.dvnAt.x() + dfm.horizontalAdvance(line.trimmed()));
        for (const QString& line : p.roman)
            right = std::max(right, p.romanAt.x() + rfm.horizontalAdvance(line.trimmed()));
        return right <= W - 10;
    };

    // Its own place: centred on its second line at the top, the English lines starting where it
    // starts, or right of the overlay where that place would put them over it (as far as they stay
    // whole).
    const QStringList dv = verseDvn();
    const int x = roundEven(W / 2.0 - dfm.horizontalAdvance(dv.at(1).trimmed()) / 2);
    const int clearX = kTridentPicture.x() + frmImages::instance().imgLSplash(1).width() + 10;
    const int englishX = x < clearX ? std::max(x, std::min(clearX, roundEven(W - englishW - 10))) : x;
    const VersePlaces own = at(dv, verseRoman(), x, 125, englishX);
    if (clear(own))
        return own;
    // Where the texts would meet the figure or the overlay, they go below the figure, then beside
    // the overlay, then beside it in the verse's four quarters; the first place that keeps all of
    // them clear and whole.
    const double belowFigure =
        std::max(125.0, pictures.figure.boundingRect().bottom() + 4 - dfm.ascent() -
                            dfm.tightBoundingRect(dv.at(0).trimmed()).top());
    const std::vector<VersePlaces> places = {
        at(dv, verseRoman(), x, belowFigure, englishX),
        at(dv, verseRoman(), clearX, 125, clearX),
        at(dv, verseRoman(), clearX, belowFigure, clearX),
        at(verseDvnQuarters(), halved(verseRoman()), clearX, 125, clearX),
        at(verseDvnQuarters(), halved(verseRoman()), clearX, belowFigure, clearX),
    };
    for (const VersePlaces& p : places)
        if (clear(p) && whole(p))
            return p;
    return own;
}

int IntroShow::sutraX() const
{
    // The sūtras stand at x 50, or as much further left (down to 4) as keeps every one of them
    // clear of the overlay.
    QFont font(s_.dvnFamily);
    font.setPointSizeF(14.25);
    const Pictures pictures = pictureInk();
    const QRegion all = pictures.figure + pictures.overlay;
    const QStringList sutras = sutraTexts();
    for (int x = 50; x >= 4; --x) {
        bool clear = true;
        for (qsizetype k = 0; k < sutras.size() && clear; ++k)
            clear = clearOf(all, inkOfLines({sutras.at(k)}, font, QPointF(x, 125 + 25 * static_cast<double>(k))));
        if (clear)
            return x;
    }
    return 50;
}

QString introVersionCaption(int major, int minor, int revision)
{
    return QStringLiteral("Version: %1.%2  build: %3").arg(major).arg(minor).arg(revision);
}

QStringList IntroShow::sutraTexts()
{
    QStringList out;
    for (std::size_t k = 0; k < kMaheshvaraSutraGlyphs.size(); ++k)
        out << QStringLiteral("%1. ").arg(k + 1) + dvn(kMaheshvaraSutraGlyphs[k]);
    return out;
}

IntroShow::IntroShow(IntroSettings settings, SoundPlayer* sound, Random rnd)
    : s_(std::move(settings)), sound_(sound), rnd_(std::move(rnd)),
      hideMsg_(QStringLiteral("Click to Pause / Double Click to Bypass"))
{
}

IntroShow::~IntroShow()
{
    if (transition_.running())
        transition_.abandon();
}

void IntroShow::enter(Phase p, std::int64_t now, std::int64_t due)
{
    phase_ = p;
    due_ = due;
    log_.push_back({now, p});
}

QSize IntroShow::deviceScreen() const
{
    const double r = s_.devicePixelRatio;
    return QSize(static_cast<int>(std::ceil(s_.screen.width() * r)), static_cast<int>(std::ceil(s_.screen.height() * r)));
}

int IntroShow::devicePixel(double pixel) const { return roundEven(pixel * s_.devicePixelRatio); }

void IntroShow::stageChanged()
{
    if (onStageChanged)
        onStageChanged();
}

void IntroShow::load(const QImage& desktop, std::int64_t now)
{
    if (phase_ != Phase::Idle)
        return;
    // While the desktop waits, its picture is kept in three bytes a pixel (a quarter less memory
    // while the program starts; it paints as fast); a tick before the show turns it into the
    // format the transitions draw on.
    // The desktop is held at the screen's device pixels, whatever ratio the picture came with.
    desktop_ = desktop.isNull() ? QImage(deviceScreen(), QImage::Format_RGB888) : desktop.convertToFormat(QImage::Format_RGB888);
    if (desktop.isNull())
        desktop_.fill(Qt::black);
    desktop_.setDevicePixelRatio(s_.devicePixelRatio);
    stage_ = desktop_;
    startAt_ = now + 1000;
    rehearsed_ = 0;
    enter(Phase::Waiting, now, now + kFirstRehearsalMs);
}

void IntroShow::step(std::int64_t now)
{
    if (now < due_)
        return;
    switch (phase_) {
    case Phase::Waiting:
        if (now < startAt_) {
            // While the desktop waits, the captions are printed once, one a tick, onto a scratch
            // picture: their fonts and letters are then ready, and the frame that prints them
            // for the show does not stop to load them.
            if (rehearsed_ < kCaptionCount) {
                rehearseCaption(rehearsed_++);
                due_ = std::min(rehearsed_ < kCaptionCount ? now + 1 : std::max(now + 1, startAt_ - kStageReadyBeforeMs),
                                startAt_);
                return;
            }
            // Then the desktop picture takes the transitions' format and the background is chosen
            // and stretched over the screen, on a thread, so that the show's first frame only
            // starts the transition; the ticks meanwhile only look whether they are ready.
            if (!backgroundReady_) {
                startPreparing();
                due_ = std::min(now + kPreparedLookMs, startAt_);
                return;
            }
            if (!takePrepared(now >= startAt_ - kPreparedByMs)) {
                due_ = std::min(now + kPreparedLookMs, startAt_);
                return;
            }
            due_ = startAt_;
            return;
        }
        if (showRunning()) {
            due_ = now + 1000; // another picture show is pasting: the next tick tries again
            startAt_ = due_;
            return;
        }
        startShow(now);
        return;
    default:
        break;
    }
    // The flag was cleared outside a double-click on this window: the show ends the same way.
    if (phase_ != Phase::Idle && phase_ != Phase::Held && phase_ != Phase::Closed && !showRunning()) {
        setShowRunning(true);
        doubleClick();
        return;
    }
    switch (phase_) {
    case Phase::Transition:
        if (transition_.step(now)) {
            stageChanged();
            const std::int64_t next = transition_.dueMs();
            due_ = next > now && next <= now + 1000 ? next : now + 1;
        } else {
            stageChanged();
            afterTransition(now);
        }
        return;
    case Phase::Flight:
        stepFlight(now);
        return;
    case Phase::Lightning:
        stepLightning(now);
        return;
    case Phase::Pause:
        if (!showRunning())
            return;
        if (s_.scrollIt) {
            enter(Phase::Sutras, now, now);
            if (sound_)
                sound_->play(s_.mridangaWav, s_.drumCapMs); // the show does not wait for the drum
            printSutra(now);
        } else {
            endShow(now);
        }
        return;
    case Phase::Sutras:
        if (sutrasPrinted_ < 14)
            printSutra(now);
        else
            endShow(now);
        return;
    default:
        return;
    }
}

void IntroShow::startPreparing()
{
    if (backgroundReady_)
        return;
    backgroundReady_ = true;
    background_ = titleBackgroundIndex(rnd_()); // the random source is drawn here, on this thread
    auto prepare = [desktop = desktop_, background = background_, screen = deviceScreen(), ratio = s_.devicePixelRatio] {
        PreparedStage p;
        p.desktop = desktop.format() == QImage::Format_RGB32 ? desktop : desktop.convertToFormat(QImage::Format_RGB32);
        if (p.desktop.size() == screen)
            p.stage = p.desktop.copy();
        p.back = withRatio(stretchedBackground(background, screen), ratio);
        return p;
    };
    preparing_ = startOnThread(prepare);
    if (!preparing_.valid())
        takePrepared(prepare()); // no thread to spare: the same work, here
}

bool IntroShow::takePrepared(bool wait)
{
    if (!preparing_.valid())
        return true;
    if (!wait && preparing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    takePrepared(preparing_.get());
    return true;
}

void IntroShow::takePrepared(PreparedStage p)
{
    desktop_ = std::move(p.desktop);
    stage_ = desktop_; // the same picture
    ownStage_ = std::move(p.stage);
    back_ = std::move(p.back);
}

void IntroShow::startShow(std::int64_t now)
{
    // A show started before its wait prepared anything prepares now and waits for it.
    startPreparing();
    takePrepared(true);
    setShowRunning(true);
    showStarted_ = true;
    clean_ = back_;
    background_img_ = back_;
    // The transition draws on the stage: a copy of the desktop made ahead, where there is one, so
    // that its first frame does not stop to copy the desktop it shares its pixels with.
    if (desktop_.size() != deviceScreen())
        stage_ = desktop_.scaled(deviceScreen()).convertToFormat(QImage::Format_RGB32);
    else if (ownStage_.size() == desktop_.size())
        stage_ = std::move(ownStage_);
    else
        stage_ = desktop_;
    ownStage_ = QImage();
    speed_ = tridentSpeed(roundEven(s_.screen.height() * s_.twipsPerPixel));
    step_ = tridentStep(speed_);
    effect_ = std::clamp(static_cast<int>(rnd_() * 15), 0, 14);
    const TransParams params = transParamsFor(effect_, rnd_);
    enter(Phase::Transition, now, now);
    if (!transition_.start(params, &stage_, &background_img_, &desktop_, now, rnd_)) {
        // Another transition is running: this one draws nothing and the show goes on.
        stage_ = background_img_;
        stageChanged();
        afterTransition(now);
    }
}

void IntroShow::afterTransition(std::int64_t now)
{
    if (!showRunning())
        return;
    const frmImages& store = frmImages::instance();
    const QImage& figure = store.pbShiva();
    // The pictures are pasted as drawn for the screen's device pixels, on a transparent ground.
    const double ratio = s_.devicePixelRatio;
    // The transition's last frame has copied the whole background onto the stage: the figure is
    // pasted there, and that picture becomes the clean copy without a copy of the whole screen.
    // The back buffer, which shares the background's pixels, takes a copy of it for the overlay,
    // made in the desktop picture's memory: the desktop is not shown again, and memory in use is
    // written faster than new memory.
    clean_ = QImage();
    doTransition(stage_, frmImages::figureAt(ratio),
                 devicePixel(roundEven(s_.screen.width() / 2.0 - figure.width() / 2.0)), devicePixel(10), showRunning());
    clean_ = std::move(stage_);
    stage_ = QImage();
    if (desktop_.isDetached() && desktop_.size() == clean_.size() && desktop_.format() == clean_.format()) {
        blitRect(desktop_, clean_.rect(), clean_, QPoint(0, 0));
        back_ = std::move(desktop_);
    } else {
        back_ = clean_.copy();
    }
    desktop_ = QImage();
    doTransition(back_, frmImages::overlayAt(ratio), devicePixel(kTridentPicture.x()), devicePixel(kTridentPicture.y()),
                 showRunning());
    printCaptions();
    stage_ = clean_;
    stageChanged();

    moves_ = flightMoves(roundEven(s_.screen.height() * s_.twipsPerPixel), step_);
    flightStart_ = now;
    tridentVisible_ = true;
    tridentPlace_ = flightPosition(roundEven(s_.screen.height() * s_.twipsPerPixel), step_, 0);
    if (onTridentChanged)
        onTridentChanged();
    enter(Phase::Flight, now, now + kFlightMoveMs);
}

void IntroShow::stepFlight(std::int64_t now)
{
    if (!showRunning())
        return;
    // The flight is timed: one move a millisecond however often the clock is read.
    const std::int64_t move = (now - flightStart_) / kFlightMoveMs;
    if (move < moves_) {
        tridentPlace_ = flightPosition(roundEven(s_.screen.height() * s_.twipsPerPixel), step_, static_cast<int>(move));
        if (onTridentChanged)
            onTridentChanged();
        // A frame every 10 ms at most; the landing comes when the last move is due.
        due_ = std::min(now + 10, flightStart_ + static_cast<std::int64_t>(moves_) * kFlightMoveMs);
        return;
    }
    // Landing: the window rests, goes, and the painted trident takes its place.
    tridentPlace_ = kTridentRest;
    tridentVisible_ = false;
    if (onTridentChanged)
        onTridentChanged();
    stage_ = back_;
    stageChanged();
    strikes_ = 0;
    strikeStage_ = 0;
    enter(Phase::Lightning, now, now);
}

void IntroShow::stepLightning(std::int64_t now)
{
    if (!showRunning())
        return;
    switch (strikeStage_) {
    case 0: { // the flash and the bolt
        // Drawn in a picture of their own, kept from strike to strike; the stage lets go of it
        // while it is drawn, so that the drawing copies nothing.
        stage_ = QImage();
        bolt_ = makeBolt(s_.screen.height(), s_.screen.width() * s_.twipsPerPixel, s_.twipsPerPixel, strikes_ == 0, rnd_);
        brightenInto(flash_, back_, 60);
        drawBoltFirstPass(flash_, bolt_);
        stage_ = flash_;
        stageChanged();
        strikeStage_ = 1;
        due_ = now + 25 * (static_cast<int>(rnd_() * 3) + 1);
        return;
    }
    case 1: // the flicker
        stage_ = QImage();
        drawBoltSecondPass(flash_, bolt_, [] { return showRunning(); });
        stage_ = flash_;
        stageChanged();
        strikeStage_ = 2;
        due_ = now + 20 + 10 * (static_cast<int>(rnd_() * 3) + 1);
        return;
    case 2: { // the picture comes back, the thunder rolls
        stage_ = back_;
        stageChanged();
        const int k = std::clamp(static_cast<int>(rnd_() * 5), 0, 4);
        const int wait = sound_ ? sound_->play(s_.thunderWavs[static_cast<std::size_t>(k)], s_.thunderCapMs) : 0;
        strikeStage_ = 3;
        due_ = now + std::max(0, wait);
        return;
    }
    default:
        if (sound_)
            sound_->stop();
        ++strikes_;
        strikeStage_ = 0;
        if (strikes_ < 3) {
            due_ = now;
        } else {
            flash_ = QImage(); // the last strike is over
            enter(Phase::Pause, now, now + 1000);
        }
        return;
    }
}

void IntroShow::printSutra(std::int64_t now)
{
    if (!showRunning())
        return;
    const QString text = sutraTexts().at(sutrasPrinted_);
    QFont font(s_.dvnFamily);
    font.setPointSizeF(14.25);
    QPainter p(&stage_);
    p.setFont(font);
    const QFontMetricsF fm(font);
    const double y = 125 + 25 * sutrasPrinted_;
    if (sutraX_ < 0)
        sutraX_ = sutraX();
    p.setPen(Qt::white);
    p.drawText(QPointF(sutraX_, y + fm.ascent()), text);
    p.setPen(QColor(0, 0, 192));
    p.drawText(QPointF(sutraX_ - 0.6, y - 0.6 + fm.ascent()), text);
    p.end();
    ++sutrasPrinted_;
    sutraTimes_.push_back(now);
    stageChanged();
    due_ = now + 1750;
}

void IntroShow::endShow(std::int64_t now)
{
    if (sound_)
        sound_->stop();
    if (hideMsg_.contains(QStringLiteral("Continue"))) {
        // Asked to stay: the finished picture holds until a double-click.
        enter(Phase::Held, now, INT64_MAX);
        return;
    }
    setShowRunning(false);
    tridentVisible_ = false;
    enter(Phase::Closed, now, INT64_MAX);
    if (onClose)
        onClose();
}

void IntroShow::click()
{
    if (!showRunning() || phase_ == Phase::Closed)
        return;
    hideMsg_ = kPauseRequest;
    if (tridentVisible_ && onTridentChanged)
        onTridentChanged();
}

void IntroShow::doubleClick()
{
    if (!showRunning() || phase_ == Phase::Closed || phase_ == Phase::Idle || phase_ == Phase::Waiting)
        return;
    setShowRunning(false);
    if (transition_.running())
        transition_.abandon();
    if (sound_)
        sound_->stop();
    tridentVisible_ = false;
    enter(Phase::Closed, due_, INT64_MAX);
    if (onClose)
        onClose();
}

// ---- Captions ----

void IntroShow::rehearseCaption(int index)
{
    rehearsal_ = index;
    printCaptions();
    rehearsal_ = -1;
}

void IntroShow::printCaption(const QStringList& lines, const QFont& font, QPointF at, const QColor& first,
                             const QColor& last, bool glow, bool onStage, bool onBack)
{
    const QFontMetricsF fm(font);
    std::vector<QImage*> surfaces;
    QImage scratch;
    double shiftY = 0;
    if (rehearsal_ >= 0) {
        // A rehearsal prints only its own caption, onto a strip as wide as the screen.
        if (captionIndex_++ != rehearsal_)
            return;
        scratch = QImage(s_.screen.width(), static_cast<int>(fm.height() * lines.size()) + 16, QImage::Format_RGB32);
        scratch.fill(Qt::black);
        surfaces.push_back(&scratch);
        shiftY = 8 - std::floor(at.y());
    } else {
        if (onBack)
            surfaces.push_back(&back_);
        if (onStage)
            surfaces.push_back(&stage_);
        surfaces.push_back(&clean_);
    }
    struct Pass {
        double dx, dy;
        QColor colour;
    };
    std::vector<Pass> passes{{0, 0, first}};
    if (glow) {
        passes.push_back({-0.2, -0.3, Qt::white});
        passes.push_back({-0.3, -0.4, Qt::white});
    }
    passes.push_back({-1.2, -1, last});
    for (QImage* surface : surfaces) {
        QPainter p(surface);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(0, shiftY);
        p.setFont(font);
        for (const Pass& pass : passes) {
            p.setPen(pass.colour);
            double y = at.y() + pass.dy;
            for (const QString& line : lines) {
                p.drawText(QPointF(at.x() + pass.dx, y + fm.ascent()), line.trimmed());
                y += fm.height();
            }
        }
    }
}

void IntroShow::printCaptions()
{
    // The captions go onto the background and its clean copy; the stage shows the clean copy
    // right after, so nothing is printed onto the picture the stage holds before. A rehearsal
    // loads the fonts and measures the texts of its own caption only (and of those it is placed
    // by), so that no tick of the wait loads every font at once.
    auto wanted = [this](int caption) { return rehearsal_ < 0 || rehearsal_ == caption; };
    const int W = s_.screen.width();
    const int H = s_.screen.height();
    if (wanted(0)) {
        QFont title(s_.dvnFamily);
        title.setPointSize(30);
        captionIndex_ = 0;
        printCaption({titleText()}, title, QPointF(20, 25), Qt::white, QColor(0, 0, 192), true, false, true);
    }

    QFont italic(s_.romanFamily);
    italic.setPointSize(12);
    italic.setItalic(true);
    if (wanted(1)) {
        const double verW = QFontMetricsF(italic).horizontalAdvance(s_.versionCaption);
        captionIndex_ = 1;
        printCaption({s_.versionCaption}, italic, QPointF(roundEven(W - verW - 10), 35), Qt::white, QColor(0, 0, 192),
                     true, false, true);
    }

    // The verse is centred on its second line; the Roman verse and the English lines start where
    // it starts, all of them clear of the figure and the overlay (placeVerse).
    if (wanted(2) || wanted(3) || wanted(4)) {
        const VersePlaces places = placeVerse();
        if (wanted(2)) {
            QFont verseFont(s_.dvnFamily);
            verseFont.setPointSizeF(15.75);
            captionIndex_ = 2;
            printCaption(places.dvn, verseFont, places.dvnAt, Qt::black, QColor(192, 0, 0), true, false, true);
        }
        if (wanted(3)) {
            QFont romanVerse(s_.romanFamily);
            romanVerse.setPointSizeF(15.75);
            captionIndex_ = 3;
            printCaption(places.roman, romanVerse, places.romanAt, Qt::black, QColor(192, 0, 0), true, false, true);
        }
        if (wanted(4)) {
            captionIndex_ = 4;
            printCaption(verseEnglish(), italic, places.englishAt, Qt::white, QColor(192, 0, 0), true, false, true);
        }
    }

    // The two lines at the bottom: the message stays whole on the screen.
    const QFont small = s_.defaultFont;
    if (wanted(5)) {
        const double msgW = QFontMetricsF(small).horizontalAdvance(hideMsg_);
        captionIndex_ = 5;
        printCaption({hideMsg_}, small, QPointF(std::min(W - 200.0, W - msgW - 10), H - 25), QColor(0, 0, 255),
                     Qt::white, false, false, true);
    }
    if (wanted(6)) {
        captionIndex_ = 6;
        printCaption({QStringLiteral("Morvena"), QStringLiteral("A workbench for the grammar of P\u0101\u1E47ini")},
                     small, QPointF(25, H - 40), QColor(0, 0, 255), Qt::white, false, false, true);
    }
}

} // namespace morvena
