#include "controls/window_helpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>

#include "controls/frm_images.h"
#include "platform/thread_start.h"
#include "platform/twips.h"

namespace morvena {

namespace {
int g_noPumpDepth = 0;
}

NoEventPumpScope::NoEventPumpScope()
{
    ++g_noPumpDepth;
}

NoEventPumpScope::~NoEventPumpScope()
{
    --g_noPumpDepth;
}

bool NoEventPumpScope::active()
{
    return g_noPumpDepth > 0;
}

QRect fitWindowToArea(const QRect& client, const QMargins& frame, const QRect& available, const QSize& minimum)
{
    QRect r = client;
    // The frame's top left corner goes inside the area first; the room below and right of it is
    // then what the window may take.
    r.translate(std::max(0, available.left() + frame.left() - r.left()),
                std::max(0, available.top() + frame.top() - r.top()));
    const int maxWidth = available.right() + 1 - frame.right() - r.left();
    if (r.width() > maxWidth)
        r.setWidth(std::max(minimum.width(), maxWidth));
    const int maxHeight = available.bottom() + 1 - frame.bottom() - r.top();
    if (r.height() > maxHeight)
        r.setHeight(std::max(minimum.height(), maxHeight));
    const QRect outer = r.marginsAdded(frame);
    r.translate(std::min(0, available.right() - outer.right()), std::min(0, available.bottom() - outer.bottom()));
    const QRect moved = r.marginsAdded(frame);
    r.translate(std::max(0, available.left() - moved.left()), std::max(0, available.top() - moved.top()));
    return r;
}

QMargins windowFrameMargins(const QWidget* window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

void setTopMost(QWidget* form, bool onTop)
{
    if (!form)
        return;
    QWidget* w = form->window();
    const bool isOnTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (isOnTop != onTop) {
        // Changing a window's flags hides it; show it again where it was.
        const bool visible = w->isVisible();
        const QPoint pos = w->pos();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (visible) {
            w->move(pos);
            w->show();
        }
    }
    if (w->isVisible()) {
        w->raise();
        w->activateWindow();
    }
}

void waitMs(int ms)
{
    QElapsedTimer t;
    t.start();
    if (NoEventPumpScope::active() || !QCoreApplication::instance()) {
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms <= 0)
        return;
    // A timer wakes the wait when the time is up, so it sleeps while nothing happens.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(ms);
    while (t.elapsed() < ms) {
        wake.start(static_cast<int>(std::max<qint64>(0, ms - t.elapsed())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

// ---- PanelPicture ----

PanelPicture::~PanelPicture() = default; // any copy still being made is waited for

void PanelPicture::scaleAhead()
{
    armed_ = true;
    startScaling();
}

void PanelPicture::startScaling()
{
    const QPixmap pm = pixmap();
    const QSize size = contentsRect().size();
    if (!armed_ || painted_ || pm.isNull() || !hasScaledContents() || size.isEmpty())
        return;
    if (ahead_.valid() && size == aheadSize_ && pm.cacheKey() == aheadKey_)
        return;
    dropMadeStaleCopies();
    if (ahead_.valid())
        stale_.push_back(std::move(ahead_));
    aheadSize_ = size;
    aheadKey_ = pm.cacheKey();
    // The label scales the image its pixmap gives; that image is shared, not copied, with the thread.
    ahead_ = startOnThread([image = pm.toImage(), size] {
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
}

void PanelPicture::dropMadeStaleCopies()
{
    // A copy for a size the window has left is not waited for; it is let go once it is made.
    std::erase_if(stale_, [](const std::future<QImage>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

void PanelPicture::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    startScaling(); // the window is still taking its shown size
}

void PanelPicture::paintEvent(QPaintEvent* event)
{
    const QPixmap pm = pixmap();
    const QSize size = contentsRect().size();
    const bool same = !pm.isNull() && pm.cacheKey() == aheadKey_ && size == aheadSize_ && hasScaledContents()
                      && isEnabled() && margin() == 0 && devicePixelRatio() == 1.0;
    if (!painted_) {
        if (same && ahead_.valid())
            scaled_ = QPixmap::fromImage(ahead_.get());
        dropMadeStaleCopies();
        painted_ = true;
    }
    if (!same || scaled_.isNull()) {
        // Any other state takes the label's own way from now on.
        scaled_ = QPixmap();
        QLabel::paintEvent(event);
        return;
    }
    // What the label draws: its frame, then the stretched picture in its contents, aligned as set.
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemPixmap(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                            scaled_);
}

SidePanelRects sidePanelRects(int innerHeight)
{
    SidePanelRects r;
    const int panelTop = 0;
    const int panelHeight = std::max(0, innerHeight - (panelTop + 100));
    r.frPanel = QRect(80, panelTop, 1000, panelHeight);
    r.imgPnl0 = QRect(80, 160, r.frPanel.width() - 160, 750);
    const int top1 = r.imgPnl0.top() + r.imgPnl0.height() + 60;
    const int height1 = std::max(0, panelHeight - (r.imgPnl0.top() + r.imgPnl0.height() + 140));
    r.imgPnl1 = QRect(r.imgPnl0.left(), top1, r.imgPnl0.width(), height1);
    return r;
}

SidePanel createSidePanel(QWidget* form, TallPicture tall)
{
    SidePanel panel;
    panel.frPanel = new QFrame(form);
    panel.frPanel->setFrameShape(QFrame::Box);
    panel.frPanel->setFrameShadow(QFrame::Sunken);
    const frmImages& store = frmImages::instance();
    for (std::size_t i = 0; i < panel.imgPnl.size(); ++i) {
        auto* img = new PanelPicture(panel.frPanel);
        img->setScaledContents(true);
        img->setFrameShape(QFrame::Box);
        img->setLineWidth(1);
        panel.imgPnl[i] = img;
    }
    panel.imgPnl[0]->setPixmap(QPixmap::fromImage(store.imgPnl()));
    if (tall == TallPicture::StoreStrip)
        panel.imgDum0 = QPixmap::fromImage(store.imgDum());
    return panel;
}

void layoutSidePanel(QWidget* form, SidePanel& panel)
{
    if (!form || !panel.frPanel)
        return;
    const double dpi = logicalDpi(form);
    const SidePanelRects r = sidePanelRects(pixelsToTwips(form->contentsRect().height(), dpi));
    auto px = [dpi](const QRect& t) { return twipsToPixels(t, dpi); };
    panel.frPanel->setGeometry(px(r.frPanel));
    if (panel.imgPnl[0])
        panel.imgPnl[0]->setGeometry(px(r.imgPnl0));
    if (panel.imgPnl[1]) {
        panel.imgPnl[1]->setGeometry(px(r.imgPnl1));
        if (!panel.imgDum0.isNull()) // else the form's own picture stays
            panel.imgPnl[1]->setPixmap(panel.imgDum0);
    }
}

} // namespace morvena
