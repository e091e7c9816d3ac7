#pragma once

#include <QImage>
#include <QLabel>
#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <array>
#include <future>
#include <vector>

class QWidget;
class QFrame;

namespace morvena {

// Keeps a top-level window above all others (onTop) or releases it; either way the window is
// raised and activated.
void setTopMost(QWidget* form, bool onTop);

// The place of a window within a screen's available area (the screen less its panels), all in
// screen pixels: `client` is the client rectangle the window asks for, `frame` the frame the window
// manager puts around it. A frame whose top left corner lies outside the area is moved in; where
// the frame would reach beyond the area's right or bottom edge, the window is made smaller (never
// below `minimum`), keeping its top left corner, and then moved in as far as its least size still
// reaches out; an area smaller than that keeps the top left edges in view.
QRect fitWindowToArea(const QRect& client, const QMargins& frame, const QRect& available, const QSize& minimum);
// The frame a top-level window has around its client area (none before the window manager gave it one).
QMargins windowFrameMargins(const QWidget* window);

// Waits `ms` milliseconds while the program stays responsive: pending events (timers, input,
// repaints, the closing of windows) run during the wait, at least once even for 0 or a negative
// count. The wait sleeps between events instead of spinning. Callers that must stop early test
// their own flags afterwards.
//
// Inside a NoEventPumpScope (code that is not reentrant, such as a Devanagari conversion, whose
// state is process-wide) waitMs runs no events at all: it only sleeps, so no handler can start a
// second conversion in the middle of the first.
void waitMs(int ms);

// Marks a stretch of code during which waitMs must not run events. Nests.
class NoEventPumpScope {
public:
    NoEventPumpScope();
    ~NoEventPumpScope();
    NoEventPumpScope(const NoEventPumpScope&) = delete;
    NoEventPumpScope& operator=(const NoEventPumpScope&) = delete;
    static bool active();
};

// ---- The side panel: a narrow picture panel down the left side of a window ----

// All in twips. The two pictures are placed inside the panel, relative to it.
struct SidePanelRects {
    QRect frPanel;
    QRect imgPnl0; // small picture at the top
    QRect imgPnl1; // tall picture filling the rest
};
// The panel for a window whose inner height is `innerHeightTwips`: 1000 wide at (80, 0), ending
// 100 twips above the window's bottom; heights that would go negative in a low window are 0.
SidePanelRects sidePanelRects(int innerHeightTwips);

// One picture of a side panel: a label that stretches its pixmap over its contents. Before its
// first paint it can be asked to have the stretched copy made on another thread at its present
// size (scaleAhead); the first paint then draws that copy, made exactly as the label itself would
// make it, while painting the rest of the window, and keeps it for later paints as the label keeps
// its own. A copy made for another size or another pixmap is left unused, and once the size or the
// pixmap changes the label scales the pixmap itself as always.
class PanelPicture : public QLabel {
public:
    using QLabel::QLabel;
    ~PanelPicture() override;
    void scaleAhead();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startScaling();
    void dropMadeStaleCopies();

    bool armed_ = false;
    bool painted_ = false;
    QSize aheadSize_;
    qint64 aheadKey_ = 0;
    std::future<QImage> ahead_;
    std::vector<std::future<QImage>> stale_; // copies for sizes the window passed through
    QPixmap scaled_; // the copy made ahead, drawn while the pixmap and the size stay those it was made for
};

struct SidePanel {
    QFrame* frPanel = nullptr;
    std::array<PanelPicture*, 2> imgPnl{};
    QPixmap imgDum0; // the tall picture imgPnl[1] shows
};

// What the tall picture of a side panel shows: the picture store's strip, or pictures the form
// puts there itself (then imgDum0 stays null and the strip is not drawn for it).
enum class TallPicture { StoreStrip, FormsOwn };

// Builds the panel's frame and two stretching pictures on `form`, with the picture store's
// small picture and, unless the form shows its own, the store's tall strip.
SidePanel createSidePanel(QWidget* form, TallPicture tall = TallPicture::StoreStrip);
// Lays the panel out for the form's current inner height (call it from the form's resize).
void layoutSidePanel(QWidget* form, SidePanel& panel);

} // namespace morvena
