#include "controls/text_scroller.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace morvena {

namespace {

class SteadyClock : public ScrollClock {
public:
    SteadyClock() { timer_.start(); }
    std::int64_t nowMs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

const SteadyClock& steadyClock()
{
    static const SteadyClock clock;
    return clock;
}

} // namespace

// ---- ScrollMachine ----

void ScrollMachine::start(const Settings& s, bool override, std::int64_t now)
{
    stop_ = false;
    nextVertical_ = s.vertical;
    nextLoop_ = s.loop;
    if (running() && !override)
        return;
    settings_.text = s.text;
    settings_.speed = s.speed;
    settings_.pauseMs = s.pauseMs;
    settings_.vertical = s.vertical;
    settings_.loop = s.loop;
    if (running() || !armed()) {
        // A scroll begins at the next tick, from the edge; a running one is replaced.
        started_ = false;
        phase_ = Phase::Approach;
        due_ = now + 1;
    }
    // Armed but not begun yet: the pending scroll takes the new settings.
}

void ScrollMachine::begin(std::int64_t now)
{
    scrollVertical_ = nextVertical_;
    if (scrollVertical_) {
        x_ = 1;
        y_ = height_;
    } else {
        x_ = width_;
        y_ = 0;
    }
    started_ = true;
    phase_ = Phase::Approach;
    due_ = now;
}

void ScrollMachine::drawFrame()
{
    if (onFrame)
        onFrame(x_, y_);
    ++frames_;
    // A negative speed moves the text away for ever; the position stops at the ends of its range
    // instead of wrapping round to the other side.
    int& pos = scrollVertical_ ? y_ : x_;
    const std::int64_t next = static_cast<std::int64_t>(pos) - settings_.speed;
    pos = static_cast<int>(std::clamp<std::int64_t>(next, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

void ScrollMachine::finish(std::int64_t now)
{
    started_ = false;
    if (nextLoop_) {
        phase_ = Phase::Approach;
        due_ = now + 1;
    } else {
        phase_ = Phase::Idle;
    }
}

void ScrollMachine::step(std::int64_t now)
{
    while (phase_ != Phase::Idle && now >= due_) {
        if (!started_) {
            begin(now);
            continue;
        }
        switch (phase_) {
        case Phase::Approach:
            if (moving() > 1) {
                drawFrame();
                if (stop_)
                    phase_ = Phase::Pause;
                else
                    due_ = now + kFrameMs;
            } else {
                phase_ = Phase::Pause;
            }
            break;
        case Phase::Pause:
            due_ = now + std::max(0, settings_.pauseMs);
            phase_ = Phase::Exit;
            break;
        case Phase::Exit: {
            const int end = scrollVertical_ ? kVerticalExitEnd : -textWidth_;
            if (moving() > end) {
                drawFrame();
                if (stop_)
                    finish(now);
                else
                    due_ = now + kFrameMs;
            } else {
                finish(now);
            }
            break;
        }
        case Phase::Idle:
            break;
        }
    }
}

// ---- TextScroller ----

TextScroller::TextScroller(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPointSize(12);
    font_.setBold(false);
    font_.setItalic(false);
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &TextScroller::pump);
    machine_.onFrame = [this](int x, int y) { composeFrame(x, y); };
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TextScroller::~TextScroller()
{
    machine_.onFrame = nullptr;
}

std::int64_t TextScroller::now() const
{
    return (clock_ ? clock_ : &steadyClock())->nowMs();
}

void TextScroller::setAutoTick(bool on)
{
    autoTick_ = on;
    if (!on)
        timer_->stop();
    else
        schedule();
}

QImage TextScroller::surface(QSize size) const
{
    // The control's pixels at the screen's device pixels, so that the text is drawn sharp.
    const double ratio = devicePixelRatioF();
    const QSize s = size.expandedTo(QSize(1, 1));
    QImage img(static_cast<int>(std::ceil(s.width() * ratio)), static_cast<int>(std::ceil(s.height() * ratio)),
               QImage::Format_RGB32);
    img.setDevicePixelRatio(ratio);
    return img;
}

void TextScroller::setBackPicture(const QImage& source)
{
    QImage snap = surface(size());
    snap.fill(backColor_);
    QPainter p(&snap);
    // The band at the given point, in the source's own pixels whatever their density.
    const double r = source.devicePixelRatio();
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), source,
                QRectF(backLeft_ * r, backTop_ * r, width() * r, height() * r));
    p.end();
    snapshot_ = snap;
}

int TextScroller::measuredTextWidth() const
{
    return QFontMetrics(font_).horizontalAdvance(machine_.settings().text);
}

void TextScroller::DoScroll(const QString& text, int speed, int pauseMs, bool override, bool loopIt, int direction)
{
    // The exit of a leftward scroll ends when the newest text has passed, also for a scroll that
    // was already running.
    machine_.setTextWidth(QFontMetrics(font_).horizontalAdvance(text));
    machine_.setSurface(width(), height());
    textInk_ = QFontMetricsF(font_).tightBoundingRect(text);
    ScrollMachine::Settings s;
    s.text = text;
    s.speed = speed;
    s.pauseMs = pauseMs;
    s.vertical = direction == 1;
    s.loop = loopIt;
    machine_.start(s, override, now());
    schedule();
}

void TextScroller::pump()
{
    machine_.step(now());
    schedule();
}

void TextScroller::schedule()
{
    if (!autoTick_ || !machine_.armed()) {
        timer_->stop();
        return;
    }
    const std::int64_t wait = std::max<std::int64_t>(0, machine_.dueMs() - now());
    timer_->start(static_cast<int>(std::min<std::int64_t>(wait, 60000)));
}

void TextScroller::composeFrame(int x, int y)
{
    if (buffer_.size() != surface(size()).size() || buffer_.devicePixelRatio() != devicePixelRatioF())
        buffer_ = surface(size());
    buffer_.fill(backColor_);
    QPainter p(&buffer_);
    if (!snapshot_.isNull())
        p.drawImage(QPoint(0, 0), snapshot_);
    p.setFont(font_);
    p.setPen(textColor_);
    const QFontMetrics fm(font_);
    // A line moving sideways stands with its ink in the middle of the strip, so that a strip lower
    // than the font's line (marks above and below the letters) cuts none of it.
    const double baseline = machine_.settings().vertical || textInk_.isEmpty()
                                ? y + fm.ascent()
                                : std::round((height() - textInk_.height()) / 2 - textInk_.top());
    p.drawText(QPointF(x, baseline), machine_.settings().text);
    p.end();
    shown_ = buffer_;
    update();
}

void TextScroller::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (shown_.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(QPoint(0, 0), shown_);
}

void TextScroller::resizeEvent(QResizeEvent*)
{
    QImage snap = surface(size());
    snap.fill(Qt::white);
    if (!snapshot_.isNull()) {
        QPainter p(&snap);
        p.drawImage(QPoint(0, 0), snapshot_);
    }
    snapshot_ = snap;
    QImage shown = surface(size());
    shown.fill(Qt::black);
    if (!shown_.isNull()) {
        QPainter p(&shown);
        p.drawImage(QPoint(0, 0), shown_);
    }
    shown_ = shown;
    buffer_ = surface(size());
    machine_.setSurface(width(), height());
}

} // namespace morvena
