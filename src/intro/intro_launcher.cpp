/*
 * Gathers the screen, font and sound settings for the intro, then opens its window at most once
 * per launcher. The state must be set before the load, since its values are copied into the
 * settings there. The window deletes itself on closing, and the guarded pointer then reads null.
 */
#include "intro/intro_launcher.h"

#include "intro/desktop_capture.h"
#include "intro/frm_splash.h"
#include "platform/sound.h"
#include "platform/twips.h"
#include "shell/shell_state.h"
#include "version.h"

#include <QApplication>
#include <QScreen>

#include <cmath>

namespace morvena {

QSize introScreenSize()
{
    const QScreen* screen = QApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

// Rounds up as the show does for its own stage, so a picture of this size needs no rescaling: 1366
// × 768 at ratio 1.25 gives 1708 × 960.
QSize introScreenDeviceSize()
{
    const QScreen* screen = QApplication::primaryScreen();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QSize size = introScreenSize();
    return QSize(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)));
}

IntroShowLauncher::IntroShowLauncher(SoundPlayer* sound, DesktopCapture* capture) : sound_(sound), capture_(capture)
{
    if (!sound_) {
        ownSound_ = createSoundPlayer();
        sound_ = ownSound_.get();
    }
    if (!capture_) {
        ownCapture_ = std::make_unique<ScreenCapture>();
        capture_ = ownCapture_.get();
    }
}

IntroShowLauncher::~IntroShowLauncher()
{
    // A window still open goes first, while the player and capture it uses exist; the owned ones
    // are destroyed after this body.
    if (window_)
        delete window_.data();
}

frmSplash* IntroShowLauncher::window() const { return window_.data(); }

void IntroShowLauncher::loadIntro(QWidget* browser)
{
    // The show runs once per program run.
    if (loaded_)
        return;
    loaded_ = true;

    IntroSettings s;
    const QScreen* screen = QApplication::primaryScreen();
    s.screen = introScreenSize();
    const double dpi = screen && screen->logicalDotsPerInchX() > 0 ? screen->logicalDotsPerInchX() : kDefaultDpi;
    s.twipsPerPixel = twipsPerPixel(dpi);
    s.devicePixelRatio = screen ? screen->devicePixelRatio() : 1.0;
    s.defaultFont = QApplication::font();
    // The same numbers as the About box's version line.
    s.versionCaption = introVersionCaption(kVersionMajor, kVersionMinor, kVersionRevision);
    // Without a state the font families and sound paths stay as the settings' defaults.
    if (state_) {
        s.dvnFamily = QString::fromStdString(state_->display.dvnFamily);
        s.romanFamily = QString::fromStdString(state_->display.romanFamily);
        s.mridangaWav = QString::fromStdString(state_->env.mridangaWav.string());
        for (std::size_t i = 0; i < s.thunderWavs.size(); ++i)
            s.thunderWavs[i] = QString::fromStdString(state_->env.thunderWavs[i].string());
    }
    window_ = new frmSplash(s, sound_, *capture_, browser);
    // Closing frees the window, so the destructor deletes only one that never closed.
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->loadIntro();
}

} // namespace morvena
