#include "intro/frm_splash.h"

#include "controls/frm_images.h"
#include "controls/text_scroller.h"
#include "intro/desktop_capture.h"
#include "controls/show_running.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <random>

namespace morvena {
namespace {

Random clockSeededRandom()
{
    auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

std::int64_t steadyMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

// The rest of the double click that ended the show: its release, and a press or a double click
// the user adds in the same breath, land on whatever window lies under the pointer once the
// show's window is gone (the browser's sūtra pane, where a double click selects a word). For the
// double-click interval after the show ends, mouse buttons reach no window of the program.
class ClickAfterShow : public QObject {
public:
    ClickAfterShow() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(std::max(QApplication::doubleClickInterval(), 400), this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::MouseMove:
            return static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
        default:
            return false;
        }
    }
};

} // namespace

frmSplash::frmSplash(const IntroSettings& settings, SoundPlayer* sound, DesktopCapture& capture, QWidget* browser,
                     Random rnd)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      show_(std::make_unique<IntroShow>(settings, sound, rnd ? std::move(rnd) : clockSeededRandom())), capture_(capture),
      browser_(browser), timer_(new QTimer(this)), trident_(new QLabel(this)), twipsPerPixel_(settings.twipsPerPixel)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // While the show runs it owns the keyboard: every other window of the program is blocked, so
    // keys and shortcuts typed meanwhile reach neither the browser nor its menus, and a request to
    // close a blocked window (Alt+F4) is refused.
    setWindowModality(Qt::ApplicationModal);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { pump(); });

    // The trident: a child cut to the shape of its picture (masks of top-level windows are not
    // honoured everywhere). Its picture is drawn while the desktop waits, before the show.
    trident_->setObjectName(QStringLiteral("pbTrisula"));
    trident_->setAttribute(Qt::WA_TransparentForMouseEvents);
    trident_->hide();

    show_->onStageChanged = [this] { update(); };
    show_->onTridentChanged = [this] { placeTrident(); };
    show_->onClose = [this] {
        timer_->stop();
        close();
    };
    resize(settings.screen);
}

frmSplash::~frmSplash() = default;

std::int64_t frmSplash::now() const { return clock_ ? clock_->nowMs() : steadyMs(); }

void frmSplash::loadIntro()
{
    setGeometry(QRect(QPoint(0, 0), size()));
    // The desktop is taken at the screen's device pixels, as the show holds its pictures.
    const double ratio = show_->settings().devicePixelRatio;
    show_->load(capture_.captureDesktop(QSize(static_cast<int>(std::ceil(width() * ratio)),
                                              static_cast<int>(std::ceil(height() * ratio)))),
                now());
    show();
    comeToFront();
    // The browser is shown after the intro; without a window manager the window shown last lies on
    // top, so the intro comes back in front of it.
    if (browser_)
        browser_->window()->installEventFilter(this);
    schedule();
}

void frmSplash::comeToFront()
{
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (browser_ && watched == browser_->window() && isVisible() &&
        (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                comeToFront();
        });
    }
    return QWidget::eventFilter(watched, event);
}



void frmSplash::setAutoTick(bool on)
{
    autoTick_ = on;
    if (!on)
        timer_->stop();
    else
        schedule();
}

void frmSplash::prepareTrident()
{
    if (tridentReady_)
        return;
    tridentReady_ = true;
    // Shown as drawn for the screen's device pixels, cut to the shape of the stored picture.
    const QImage picture = frmImages::instance().imgLSplash(1);
    trident_->setPixmap(QPixmap::fromImage(frmImages::overlayAt(show_->settings().devicePixelRatio)));
    trident_->resize(picture.size());
    region_.RegionFromPicture(picture);
    region_.Clone().Apply(trident_);
}

void frmSplash::pump()
{
    // The first tick comes while the desktop still waits: the trident is made then, not while the
    // program starts.
    prepareTrident();
    show_->step(now());
    schedule();
}

void frmSplash::schedule()
{
    const IntroShow::Phase phase = show_->phase();
    if (!autoTick_ || phase == IntroShow::Phase::Closed || phase == IntroShow::Phase::Held ||
        phase == IntroShow::Phase::Idle) {
        timer_->stop();
        return;
    }
    const std::int64_t wait = std::clamp<std::int64_t>(show_->dueMs() - now(), 0, 60000);
    timer_->start(static_cast<int>(wait));
}

void frmSplash::placeTrident()
{
    prepareTrident();
    const QPoint twips = show_->tridentPlaceTwips();
    trident_->move(static_cast<int>(std::lround(twips.x() / twipsPerPixel_)),
                   static_cast<int>(std::lround(twips.y() / twipsPerPixel_)));
    trident_->setVisible(show_->tridentVisible());
    if (trident_->isVisible())
        trident_->raise();
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QImage& stage = show_->stage();
    if (stage.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(QPoint(0, 0), stage);
}

void frmSplash::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        show_->click();
}

void frmSplash::mouseDoubleClickEvent(QMouseEvent*)
{
    const bool open = show_->phase() != IntroShow::Phase::Closed;
    show_->doubleClick();
    // The click that ends the show is the show's alone.
    if (open && show_->phase() == IntroShow::Phase::Closed)
        new ClickAfterShow;
}

void frmSplash::closeEvent(QCloseEvent* e)
{
    timer_->stop();
    trident_->hide();
    if (show_->phase() != IntroShow::Phase::Closed && showRunning()) {
        // Closed from outside while the show runs: it ends as a skip does.
        show_->doubleClick();
    }
    if (browser_) {
        browser_->window()->removeEventFilter(this);
        browser_->setVisible(true);
        // The browser takes the keyboard back.
        QWidget* top = browser_->window();
        QTimer::singleShot(0, top, [top] {
            top->raise();
            top->activateWindow();
        });
    }
    e->accept();
}

} // namespace morvena
