#include "intro/desktop_capture.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace morvena {

QImage drawnDesktop(QSize size)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, img.width(), img.height());
    g.setColorAt(0, QColor(32, 74, 110));
    g.setColorAt(1, QColor(12, 30, 52));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(255, 255, 255, 18));
    for (int x = 0; x < img.width(); x += 48)
        p.drawLine(x, 0, x, img.height());
    for (int y = 0; y < img.height(); y += 48)
        p.drawLine(0, y, img.width(), y);
    return img;
}

QImage ScreenCapture::captureDesktop(QSize size)
{
    // Only X11 hands a program the picture of the whole screen.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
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
