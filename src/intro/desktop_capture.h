#pragma once

// The picture of the desktop the intro starts from. Where the platform lets a program read the
// screen (X11) it is the screen's own picture; elsewhere (Wayland, the offscreen platform) a
// drawn desktop stands in for it.

#include <QImage>
#include <QSize>

#include <future>
#include <memory>

namespace morvena {

class DesktopCapture {
public:
    virtual ~DesktopCapture() = default;
    // A picture of the desktop, `size` device pixels (the screen's own); never null for a valid
    // size.
    virtual QImage captureDesktop(QSize size) = 0;
};

// A plain desktop of the program's own: a gradient ground with a faint grid.
QImage drawnDesktop(QSize size);

class EarlyDesktopGrab;

// The screen's picture where the platform gives one, else drawnDesktop. With an early grab, its
// picture when it has one of the size asked for (already in three bytes a pixel), else Qt's grab.
class ScreenCapture : public DesktopCapture {
public:
    explicit ScreenCapture(EarlyDesktopGrab* early = nullptr) : early_(early) {}
    ~ScreenCapture() override;
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    // Where the program cannot read the screen (any platform but X11), the drawn desktop for a
    // screen of `size` is drawn from now on on a thread of its own, already in the three bytes a
    // pixel the intro keeps it in; captureDesktop takes it over (waiting for it if need be) when
    // asked for that size, and draws one itself for any other size. On X11, or with no thread to
    // spare, nothing is drawn ahead.
    void drawAhead(QSize size);
    QImage captureDesktop(QSize size) override;

private:
    EarlyDesktopGrab* early_;
    std::future<QImage> drawn_;
};

// Always the drawn desktop (tests).
class DrawnCapture : public DesktopCapture {
public:
    QImage captureDesktop(QSize size) override { return drawnDesktop(size); }
};

} // namespace morvena
