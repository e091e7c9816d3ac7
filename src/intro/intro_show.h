#pragma once

// The intro show as a state machine over time: a second after it is loaded it turns the desktop
// picture into a background with a random transition, pastes the figure and the trident, prints
// its captions with a glow, flies the trident window in, strikes three lightning bolts with
// thunder and prints the fourteen Māheśvara sūtras one by one to a drum. Nothing here waits:
// step() does what is due at the given time and dueMs() says when it wants to be called next, so
// the window drives it from a timer and tests from a virtual clock. A click asks the show to stay
// on screen at its end; a double-click ends it at once, and nothing more is drawn or played.

#include "intro/lightning.h"
#include "intro/picture_transitions.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <vector>

namespace morvena {

class SoundPlayer;

struct IntroSettings {
    QSize screen{1024, 768};     // pixels
    // Device pixels a pixel of the screen: the show's pictures hold that many, so that it fills a
    // scaled screen once and sharp.
    double devicePixelRatio = 1;
    double twipsPerPixel = 15;
    QString dvnFamily;
    QString romanFamily;
    QFont defaultFont;
    QString versionCaption;      // "Version: 4.3  build: 1"
    QString mridangaWav;
    std::array<QString, 5> thunderWavs;
    bool scrollIt = true;        // print the sūtras (with the drum)
    int thunderCapMs = 8000;     // no thunder holds the show longer than this
    int drumCapMs = 30000;
};

// "Version: " major "." minor, two blanks, "build: " revision.
QString introVersionCaption(int major, int minor, int revision);

class IntroShow {
public:
    enum class Phase { Idle, Waiting, Transition, Flight, Lightning, Pause, Sutras, Held, Closed };

    IntroShow(IntroSettings settings, SoundPlayer* sound, Random rnd);
    ~IntroShow();

    // The window opens on the desktop picture; the show starts one second later.
    void load(const QImage& desktop, std::int64_t now);
    // Does what is due at `now`.
    void step(std::int64_t now);
    // A click: while the show runs, asks it to stay on screen at its end.
    void click();
    // A double-click: while the show runs (or is held), ends it at once.
    void doubleClick();

    const IntroSettings& settings() const { return s_; }
    Phase phase() const { return phase_; }
    std::int64_t dueMs() const { return due_; }
    const QImage& stage() const { return stage_; }
    const QImage& backBuffer() const { return back_; }
    const QImage& cleanCopy() const { return clean_; }
    // The background the transition turned the desktop into, before anything was pasted or printed.
    const QImage& backgroundPicture() const { return background_img_; }
    QString hideMessage() const { return hideMsg_; }
    bool showStarted() const { return showStarted_; }

    // The trident window: shown during the flight, at a place in twips.
    bool tridentVisible() const { return tridentVisible_; }
    QPoint tridentPlaceTwips() const { return tridentPlace_; }
    int tridentStepTwips() const { return step_; }
    int flightMoveCount() const { return moves_; }

    // What the show has done, for the window and the tests.
    std::function<void()> onStageChanged;   // the stage shows a new picture
    std::function<void()> onTridentChanged; // the trident window moved, showed or hid
    std::function<void()> onClose;          // the show is over: the window closes
    int background() const { return background_; }
    int effect() const { return effect_; }
    int sutrasPrinted() const { return sutrasPrinted_; }
    const std::vector<std::int64_t>& sutraTimes() const { return sutraTimes_; }
    int strikes() const { return strikes_; }
    struct PhaseChange {
        std::int64_t at;
        Phase phase;
    };
    const std::vector<PhaseChange>& phaseLog() const { return log_; }

    // The sūtras as printed, "1. अइउण्।" …
    static QStringList sutraTexts();

    // Where the verse, its transliteration and the English lines stand: their own places where
    // those keep them clear of the figure's and the overlay's ink, else the first of a few places
    // beside them that does; and the x of the sūtras, 50 or less where the overlay needs it.
    struct VersePlaces {
        QStringList dvn, roman;
        QPointF dvnAt, romanAt, englishAt;
    };
    VersePlaces placeVerse() const;
    int sutraX() const;

private:
    void enter(Phase p, std::int64_t now, std::int64_t due);
    // The screen in device pixels, and a device pixel of it for a pixel.
    QSize deviceScreen() const;
    int devicePixel(double pixel) const;
    void startShow(std::int64_t now);
    // The desktop picture (and the stage showing it) in the format the transitions draw on, a copy
    // of it for the transition to draw on, and the show's background, chosen at random (the show's
    // first draw of the random source) and stretched over the screen into the back buffer; made
    // once, on a thread of their own while the desktop waits: each is a screenful of new memory,
    // which no tick of the show should stop to fill.
    struct PreparedStage {
        QImage desktop, stage, back;
    };
    void startPreparing();
    // Takes what was prepared once it is ready, or at once waiting for it; false while not ready.
    bool takePrepared(bool wait);
    void takePrepared(PreparedStage prepared);
    void afterTransition(std::int64_t now);
    void stepFlight(std::int64_t now);
    void stepLightning(std::int64_t now);
    void printSutra(std::int64_t now);
    void endShow(std::int64_t now);
    void stageChanged();
    void printCaptions();
    struct Pictures {
        QSize screen;
        QRegion figure, overlay;
    };
    Pictures pictureInk() const;
    void rehearseCaption(int index);
    void printCaption(const QStringList& lines, const QFont& font, QPointF at, const QColor& first, const QColor& last,
                      bool glow, bool onStage, bool onBack);

    IntroSettings s_;
    SoundPlayer* sound_;
    Random rnd_;
    Phase phase_ = Phase::Idle;
    std::int64_t due_ = 0;
    bool showStarted_ = false;
    QString hideMsg_;
    QImage desktop_, background_img_;
    QImage back_, clean_, stage_;
    QImage flash_; // the flash and bolt of a strike
    std::future<PreparedStage> preparing_;
    QImage ownStage_; // the desktop's pixels in memory of their own, for the transition to draw on
    PictureTransition transition_;
    int background_ = 0;
    int effect_ = -1;
    // flight
    int speed_ = 0, step_ = 0, moves_ = 0;
    std::int64_t flightStart_ = 0;
    bool tridentVisible_ = false;
    QPoint tridentPlace_;
    // lightning
    int strikes_ = 0;
    int strikeStage_ = 0;
    Bolt bolt_;
    // sūtras
    int sutrasPrinted_ = 0;
    std::vector<std::int64_t> sutraTimes_;
    std::vector<PhaseChange> log_;
    // The wait before the show: when it starts, and how many captions were rehearsed meanwhile.
    static constexpr int kCaptionCount = 7;
    static constexpr std::int64_t kFirstRehearsalMs = 100;
    // The stage and the background are prepared on a thread from this long before the show starts;
    // the ticks look every kPreparedLookMs whether they are ready, and wait for them from
    // kPreparedByMs before the start.
    static constexpr std::int64_t kStageReadyBeforeMs = 400;
    static constexpr std::int64_t kPreparedLookMs = 10;
    static constexpr std::int64_t kPreparedByMs = 100;
    std::int64_t startAt_ = 0;
    int rehearsed_ = 0;
    bool backgroundReady_ = false;
    int rehearsal_ = -1;    // the caption being rehearsed; -1 while printing for the show
    mutable Pictures pictures_;
    int sutraX_ = -1;
    int captionIndex_ = 0;  // the captions printCaptions has come to
};

} // namespace morvena
