#pragma once

// The intro window `frmSplash`: a borderless window over the whole screen, above every other
// window, that shows the intro show (intro/intro_show.h) and the flying trident as a shaped child.
// A click asks the show to stay at its end, a double-click skips it; when the window closes the
// browser becomes visible. While it is open it has the keyboard and blocks the program's other
// windows.

#include "intro/intro_show.h"
#include "intro/trident_region.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QTimer;

namespace morvena {

class DesktopCapture;
class ScrollClock;
class SoundPlayer;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    // `browser` is made visible when the window closes; `capture` takes the desktop picture.
    frmSplash(const IntroSettings& settings, SoundPlayer* sound, DesktopCapture& capture, QWidget* browser,
              Random rnd = {});
    ~frmSplash() override;

    // The load handler: captures the desktop, covers the screen with it and starts the timer.
    void loadIntro();

    // Tests: read time from `clock` and drive the show with pump() instead of the timer.
    void setClock(const ScrollClock* clock) { clock_ = clock; }
    void setAutoTick(bool on);
    void pump();

    IntroShow& intro() { return *show_; }
    QLabel* trident() const { return trident_; }
    const cRegion& tridentRegion() const { return region_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    void placeTrident();
    void prepareTrident();
    // Raised over every window and given the keyboard.
    void comeToFront();
    std::int64_t now() const;

    std::unique_ptr<IntroShow> show_;
    DesktopCapture& capture_;
    QPointer<QWidget> browser_;
    QTimer* timer_;
    QLabel* trident_;
    cRegion region_;
    bool tridentReady_ = false;
    const ScrollClock* clock_ = nullptr;
    bool autoTick_ = true;
    double twipsPerPixel_ = 15;
};

} // namespace morvena
