#pragma once

// The picture of the desktop, read from the X server on a thread of its own while the program
// starts, so that the intro finds it ready instead of grabbing the screen itself. The thread opens
// a connection of its own (libxcb), reads the root window's pixels and turns them into three bytes
// a pixel, the form the intro keeps while the desktop waits. It starts only where the application
// runs on X11 (the xcb platform) and the build has libxcb; anywhere else, or when anything fails,
// take() hands over nothing and the caller grabs the screen through Qt.
//
// The picture must not show the program's own windows: until it is taken, a window of the program
// about to be shown first waits for the picture to be read.

#include <QImage>
#include <QObject>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace morvena {

// How a ZPixmap image from the X server lays out its pixels.
struct ZPixmapLayout {
    int width = 0;
    int height = 0;
    int depth = 0;          // bits of colour in a pixel (24, 32 …)
    int bitsPerPixel = 0;   // bits a pixel takes in memory
    int bytesPerLine = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    bool lsbFirst = true;   // the server's image byte order: least significant byte first
};

// The picture a ZPixmap image shows, in QImage::Format_RGB888, each pixel the colour Qt's own
// screen grab gives it (the grab's format for the visual, then RGB32, then RGB888). A null image
// for a layout Qt's grab does not read the same way (another bit count, byte order or masks) or
// when `length` bytes cannot hold the lines the layout says.
QImage desktopFromZPixmap(const unsigned char* data, std::size_t length, const ZPixmapLayout& layout);

// The display the program will open: the value of a "-display" or "--display" argument, else the
// DISPLAY variable (empty when neither is there). Read before QApplication takes the argument away.
std::string xDisplayName(int argc, char** argv);

class EarlyDesktopGrab : public QObject {
public:
    // Starts reading the desktop of `display` when the application (already built) runs on the
    // xcb platform, its primary screen is the whole desktop at the server's own pixels (one screen,
    // not scaled) and the build has libxcb; otherwise does nothing.
    explicit EarlyDesktopGrab(std::string display);
    ~EarlyDesktopGrab() override;

    // Whether the reading thread was started.
    bool started() const;

    // Waits for the picture and hands it over when it is `size` pixels, the whole root window
    // being the one screen the intro covers; a null image otherwise (not started, failed, several
    // screens, a scaled screen, an unread format) and on every later call.
    QImage take(QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct State;
    void finish();
    std::unique_ptr<State> state_;
};

} // namespace morvena
