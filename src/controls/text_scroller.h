#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QTimer;

namespace morvena {

// A millisecond clock; the scroller reads time only through it, so tests can drive it.
class ScrollClock {
public:
    virtual ~ScrollClock() = default;
    virtual std::int64_t nowMs() const = 0;
};

// The course of one scroll as a state machine over time: the text enters at the right (or bottom)
// edge, moves by `speed` pixels a frame, one frame every 20 ms, until its start reaches the left
// (or top) side, pauses, and moves on until it has left. Nothing here waits: step() does what is
// due at the given time and says when it wants to be called next.
class ScrollMachine {
public:
    enum class Phase { Idle, Approach, Pause, Exit };
    static constexpr int kFrameMs = 20;
    // The vertical exit ends when the text's top reaches this row, whatever the text's height.
    static constexpr int kVerticalExitEnd = -16;

    struct Settings {
        QString text;
        int speed = 1;
        int pauseMs = 0;
        bool vertical = false;
        bool loop = false;
    };

    // Starts a scroll (DoScroll). While a scroll runs and `override` is false the call only takes
    // the direction and loop choice for the next round and clears the stop request; the running
    // scroll keeps its text, speed and pause. With `override` it starts again from the edge.
    void start(const Settings& s, bool override, std::int64_t now);
    // Asks the running scroll to finish: the approach ends after the frame in progress or the
    // next one, the pause still elapses, the exit draws one frame and ends.
    void requestStop() { stop_ = true; }

    // Frame surface size and text extent (pixels); set before start().
    void setSurface(int width, int height) { width_ = width; height_ = height; }
    void setTextWidth(int w) { textWidth_ = w; }

    // Does everything due at `now`: draws at most one frame (through the callback, with the
    // position the text is printed at) and moves through zero-length phases.
    void step(std::int64_t now);

    Phase phase() const { return phase_; }
    bool running() const { return phase_ != Phase::Idle && started_; }
    bool armed() const { return phase_ != Phase::Idle; }
    std::int64_t dueMs() const { return due_; }
    int x() const { return x_; }
    int y() const { return y_; }
    bool stopRequested() const { return stop_; }
    const Settings& settings() const { return settings_; }
    int framesDrawn() const { return frames_; }

    std::function<void(int x, int y)> onFrame;

private:
    void begin(std::int64_t now);
    void drawFrame();
    void finish(std::int64_t now);
    int moving() const { return scrollVertical_ ? y_ : x_; }

    Settings settings_;
    bool nextVertical_ = false;
    bool nextLoop_ = false;
    bool scrollVertical_ = false;
    bool stop_ = false;
    bool started_ = false;
    Phase phase_ = Phase::Idle;
    std::int64_t due_ = 0;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    int textWidth_ = 0;
    int frames_ = 0;
};

// Scrolls one text across a snapshot of the picture behind it without flicker: each frame is
// composed off-screen from the snapshot and the text and shown in one piece. Runs from a timer;
// nothing blocks and no event loop is nested.
class TextScroller : public QWidget {
    Q_OBJECT
public:
    explicit TextScroller(QWidget* parent = nullptr);
    ~TextScroller() override;

    void setBackPictureLeft(int left) { backLeft_ = left; }
    void setBackPictureTop(int top) { backTop_ = top; }
    // Takes the background snapshot at once: the control's size from `source` at the point set
    // by setBackPictureLeft/Top. The source is not kept.
    void setBackPicture(const QImage& source);
    void setBackColor(const QColor& c) { backColor_ = c; }
    void setTextColor(const QColor& c) { textColor_ = c; }
    void setTextFont(const QString& family) { font_.setFamily(family); }
    void setTextBold(bool on) { font_.setBold(on); }
    void setTextItalic(bool on) { font_.setItalic(on); }
    void setTextSize(int points) { font_.setPointSize(points > 0 ? points : 1); }

    void stopIt() { machine_.requestStop(); }
    // Direction 1 scrolls upwards, any other value leftwards.
    void DoScroll(const QString& text, int speed, int pauseMs, bool override, bool loopIt, int direction);

    // Tests: read time from `clock` instead of the system clock, and drive the scroll with
    // pump() instead of the timer when `autoTick` is false.
    void setClock(const ScrollClock* clock) { clock_ = clock; }
    void setAutoTick(bool on);
    void pump();

    const ScrollMachine& machine() const { return machine_; }
    QImage snapshot() const { return snapshot_; }
    QImage shownFrame() const { return shown_; }
    int measuredTextWidth() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void composeFrame(int x, int y);
    QImage surface(QSize size) const;
    void schedule();
    std::int64_t now() const;

    ScrollMachine machine_;
    const ScrollClock* clock_ = nullptr;
    QTimer* timer_;
    bool autoTick_ = true;
    QImage snapshot_;
    QImage buffer_;
    QImage shown_;
    QFont font_;
    QColor backColor_{0, 0, 0};
    QColor textColor_{240, 240, 240};
    QRectF textInk_; // the ink of the scrolling text, from its baseline
    int backLeft_ = 0;
    int backTop_ = 0;
};

} // namespace morvena
