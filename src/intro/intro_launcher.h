#pragma once

// Start-up's intro: the first load of a program run opens the intro window over the screen; any
// later load (start-up runs again after a save) shows and starts nothing.

#include "shell/application.h"

#include <QPointer>
#include <QSize>

#include <memory>

namespace morvena {

class DesktopCapture;
class SoundPlayer;
class frmSplash;
struct ShellState;

// The size of the screen the intro covers: the primary screen's, or 1024 × 768 without one.
QSize introScreenSize();
// The same in the screen's device pixels, the size the desktop picture is taken at.
QSize introScreenDeviceSize();

class IntroShowLauncher : public IntroLauncher {
public:
    // Without a player or capture of its own it uses the program's (sound where an audio device
    // exists, the screen's picture where the platform gives one).
    explicit IntroShowLauncher(SoundPlayer* sound = nullptr, DesktopCapture* capture = nullptr);
    ~IntroShowLauncher() override;

    // Where the fonts and the sound files are: the shell's state, read when the intro loads.
    void setState(const ShellState* state) { state_ = state; }

    void loadIntro(QWidget* browser) override;

    frmSplash* window() const;
    bool loaded() const { return loaded_; }

private:
    std::unique_ptr<SoundPlayer> ownSound_;
    std::unique_ptr<DesktopCapture> ownCapture_;
    SoundPlayer* sound_;
    DesktopCapture* capture_;
    const ShellState* state_ = nullptr;
    QPointer<frmSplash> window_;
    bool loaded_ = false;
};

} // namespace morvena
