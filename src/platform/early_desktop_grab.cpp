#include "platform/early_desktop_grab.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#if MORVENA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace morvena {

namespace {

// The QImage format Qt's screen grab reads a 32-bit pixel as, for the depth and masks of the
// screen's visual; Format_Invalid for the layouts it is not read as here.
QImage::Format grabFormat(int depth, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    if (green != 0xff00)
        return QImage::Format_Invalid;
    const bool rgb = red == 0xff0000 && blue == 0xff;
    const bool bgr = red == 0xff && blue == 0xff0000;
    if (depth == 24)
        return rgb ? QImage::Format_RGB32 : bgr ? QImage::Format_RGBX8888 : QImage::Format_Invalid;
    if (depth == 32)
        return rgb ? QImage::Format_ARGB32_Premultiplied : bgr ? QImage::Format_RGBA8888_Premultiplied
                                                              : QImage::Format_Invalid;
    return QImage::Format_Invalid;
}

// Lines of this many bytes or fewer at a time: a piece that size is taken from the heap and given
// back to it, where a larger one would be mapped and unmapped, and the C library, seeing that,
// would keep every later allocation up to its size on the heap and give less memory back.
constexpr std::size_t kPieceBytes = 120000;

int linesPerPiece(int width) { return std::max(1, static_cast<int>(kPieceBytes / (static_cast<std::size_t>(width) * 4))); }

// The format the layout's pixels are read as, Format_Invalid when they are not read here or when
// `length` bytes cannot hold the lines the layout says.
QImage::Format readableFormat(std::size_t length, const ZPixmapLayout& l)
{
    const bool hostLsbFirst = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if (l.width <= 0 || l.height <= 0 || l.bitsPerPixel != 32 || l.lsbFirst != hostLsbFirst)
        return QImage::Format_Invalid;
    const std::size_t line = static_cast<std::size_t>(l.width) * 4;
    if (l.bytesPerLine < 0 || static_cast<std::size_t>(l.bytesPerLine) < line ||
        length / static_cast<std::size_t>(l.bytesPerLine) < static_cast<std::size_t>(l.height))
        return QImage::Format_Invalid;
    return grabFormat(l.depth, l.redMask, l.greenMask, l.blueMask);
}

// Converts the layout's lines into `out` (Format_RGB888, as wide) from line `top` down.
void convertLines(const unsigned char* data, const ZPixmapLayout& l, QImage::Format format, QImage& out, int top)
{
    if (format == QImage::Format_RGB32) {
        // The common screen: 0x??RRGGBB in host order. The top byte is left as it comes: the
        // grab's alpha is dropped anyway.
        for (int y = 0; y < l.height; ++y) {
            const unsigned char* in = data + static_cast<std::size_t>(y) * l.bytesPerLine;
            unsigned char* to = out.scanLine(top + y);
            for (int x = 0; x < l.width; ++x) {
                std::uint32_t p;
                std::memcpy(&p, in + 4 * x, 4);
                to[3 * x] = static_cast<unsigned char>(p >> 16);
                to[3 * x + 1] = static_cast<unsigned char>(p >> 8);
                to[3 * x + 2] = static_cast<unsigned char>(p);
            }
        }
        return;
    }
    // The rarer visuals go through Qt's own conversions, a few lines at a time, so that each pixel
    // (premultiplied ones too) comes out as the grab gives it, without a copy of the whole screen.
    const int band = linesPerPiece(l.width);
    for (int y = 0; y < l.height; y += band) {
        const int rows = std::min(band, l.height - y);
        QImage lines(data + static_cast<std::size_t>(y) * l.bytesPerLine, l.width, rows, l.bytesPerLine, format);
        if (format == QImage::Format_RGBX8888) {
            // An opaque format whose padding byte the server may leave as anything: the grab sets
            // the pixel's top byte, as here.
            lines = lines.copy();
            for (int r = 0; r < rows; ++r) {
                auto* p = reinterpret_cast<std::uint32_t*>(lines.scanLine(r));
                for (int x = 0; x < l.width; ++x)
                    p[x] |= 0xff000000u;
            }
        }
        const QImage rgb = lines.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_RGB888);
        for (int r = 0; r < rows; ++r)
            std::memcpy(out.scanLine(top + y + r), rgb.constScanLine(r), static_cast<std::size_t>(l.width) * 3);
    }
}

} // namespace

QImage desktopFromZPixmap(const unsigned char* data, std::size_t length, const ZPixmapLayout& layout)
{
    const QImage::Format format = readableFormat(length, layout);
    if (!data || format == QImage::Format_Invalid)
        return {};
    QImage out(layout.width, layout.height, QImage::Format_RGB888);
    if (out.isNull())
        return {};
    convertLines(data, layout, format, out, 0);
    return out;
}

std::string xDisplayName(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0)
            return argv[i + 1];
    }
    const char* env = std::getenv("DISPLAY");
    return env ? env : "";
}

struct EarlyDesktopGrab::State {
    std::thread worker;
    QImage picture; // written by the worker, read after it is joined
    bool started = false;
    bool finished = false;
};

namespace {

#if MORVENA_HAVE_XCB
// Reads the root window of the display's default screen, a few lines a request (the next request
// is sent before the last reply is converted), and converts it; a null image on any failure or when
// the root is not `expected` pixels. Runs on the worker thread with a connection of its own.
QImage readRootWindow(const std::string& display, QSize expected)
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return {};
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return {};
    }
    const xcb_screen_t* screen = it.data;
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    if (QSize(width, height) != expected) {
        xcb_disconnect(c);
        return {};
    }
    QImage out(width, height, QImage::Format_RGB888);
    const int piece = linesPerPiece(width);
    auto request = [&](int top) {
        return xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, static_cast<std::int16_t>(top),
                             static_cast<std::uint16_t>(width),
                             static_cast<std::uint16_t>(std::min(piece, height - top)), ~0u);
    };
    bool ok = !out.isNull() && width > 0 && height > 0;
    xcb_get_image_cookie_t next = {};
    if (ok)
        next = request(0);
    for (int top = 0; ok && top < height; top += piece) {
        const xcb_get_image_cookie_t cookie = next;
        if (top + piece < height)
            next = request(top + piece);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
        if (!reply) {
            ok = false;
            break;
        }
        ZPixmapLayout layout;
        layout.width = width;
        layout.height = std::min(piece, height - top);
        layout.depth = reply->depth;
        layout.lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
        for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
            if (f.data->depth == reply->depth)
                layout.bitsPerPixel = f.data->bits_per_pixel;
        }
        for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
            for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == reply->visual) {
                    layout.redMask = v.data->red_mask;
                    layout.greenMask = v.data->green_mask;
                    layout.blueMask = v.data->blue_mask;
                }
            }
        }
        const auto length = static_cast<std::size_t>(xcb_get_image_data_length(reply));
        layout.bytesPerLine = static_cast<int>(length / static_cast<std::size_t>(layout.height));
        const QImage::Format format = readableFormat(length, layout);
        if (format == QImage::Format_Invalid)
            ok = false;
        else
            convertLines(xcb_get_image_data(reply), layout, format, out, top);
        std::free(reply);
    }
    // A reply still on its way is read and thrown away with the connection.
    xcb_disconnect(c);
    return ok ? out : QImage();
}
#endif

} // namespace

EarlyDesktopGrab::EarlyDesktopGrab(std::string display) : state_(std::make_unique<State>())
{
#if MORVENA_HAVE_XCB
    if (display.empty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The intro covers the primary screen; the root window is its picture only when that screen is
    // the whole desktop and its pixels are the server's (no scaling).
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->virtualSize() != screen->geometry().size() || screen->devicePixelRatio() != 1.0)
        return;
    state_->started = true;
    State* s = state_.get();
    s->worker = std::thread([s, display = std::move(display), expected = screen->geometry().size()] {
        s->picture = readRootWindow(display, expected);
    });
    // Until the picture is read, a window of the program about to be shown waits for it.
    QCoreApplication::instance()->installEventFilter(this);
#else
    (void)display;
#endif
}

EarlyDesktopGrab::~EarlyDesktopGrab() { finish(); }

bool EarlyDesktopGrab::started() const { return state_->started; }

void EarlyDesktopGrab::finish()
{
    if (state_->finished)
        return;
    state_->finished = true;
    if (state_->worker.joinable())
        state_->worker.join();
    if (state_->started && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool EarlyDesktopGrab::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window is mapped: the picture is read first.
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        finish();
    return false;
}

QImage EarlyDesktopGrab::take(QSize size)
{
    finish();
    QImage picture = std::move(state_->picture);
    state_->picture = QImage();
    if (picture.size() != size)
        return {};
    return picture;
}

} // namespace morvena
