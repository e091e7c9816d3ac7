#include "intro/desktop_capture.h"

#include "platform/early_desktop_grab.h"
#include "platform/thread_start.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>


namespace morvena {

namespace {

// A pixel of the faint grid: white at an alpha of 18 over an opaque pixel, rounded as the raster
// paint engine blends a translucent pen.
QRgb gridPixel(QRgb under)
{
    auto channel = [](int c) {
        const int t = c * (255 - 18);
        return 18 + ((t + (t >> 8) + 0x80) >> 8);
    };
    return qRgb(channel(qRed(under)), channel(qGreen(under)), channel(qBlue(under)));
}

} // namespace

QImage drawnDesktop(QSize size)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    {
        QPainter p(&img);
        QLinearGradient g(0, 0, img.width(), img.height());
        g.setColorAt(0, QColor(32, 74, 110));
        g.setColorAt(1, QColor(12, 30, 52));
        p.fillRect(img.rect(), g);
    }
    // The grid, a line every 48 pixels, is blended on the scan lines: the pen's lines, one by one,
    // cost the paint engine more than the whole gradient. The columns first, then the rows, so a
    // crossing is blended twice, as two lines drawn over each other are.
    const int w = img.width();
    const int h = img.height();
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; x += 48)
            row[x] = gridPixel(row[x]);
    }
    for (int y = 0; y < h; y += 48) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = gridPixel(row[x]);
    }
    return img;
}

ScreenCapture::~ScreenCapture() = default; // a picture still being drawn is waited for

void ScreenCapture::drawAhead(QSize size)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb") || drawn_.valid())
        return;
    // With no thread to spare, the desktop is drawn when the intro asks for it.
    drawn_ = startOnThread([size] { return drawnDesktop(size).convertToFormat(QImage::Format_RGB888); });
}

QImage ScreenCapture::captureDesktop(QSize size)
{
    if (early_) {
        QImage picture = early_->take(size);
        if (!picture.isNull())
            return picture;
    }
    // Only X11 hands a program the picture of the whole screen.
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!x11 && drawn_.valid()) {
        QImage picture = drawn_.get();
        if (picture.size() == size.expandedTo(QSize(1, 1)))
            return picture;
    }
    if (x11) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QPixmap shot = screen->grabWindow(0);
            if (!shot.isNull()) {
                QImage img = shot.toImage().convertToFormat(QImage::Format_RGB32);
                if (img.size() != size)
                    img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                return img;
            }
        }
    }
    return drawnDesktop(size);
}

} // namespace morvena
