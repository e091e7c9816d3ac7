#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "intro/desktop_capture.h"

namespace morvena {
namespace {

// The drawn desktop as a painter draws it: the diagonal gradient, then a faint white line every
// 48 pixels, the columns before the rows.
QImage paintedDesktop(QSize size)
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

// Every pixel of the drawn desktop, grid lines and their crossings included, is the one a painter
// gives, on screens of several shapes.
TEST(DrawnDesktop, IsThePaintersPictureToThePixel)
{
    for (const QSize size : {QSize(1920, 1080), QSize(1024, 768), QSize(97, 49), QSize(1, 1), QSize(0, 0)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        const QImage want = paintedDesktop(size);
        const QImage got = drawnDesktop(size);
        ASSERT_EQ(got.size(), want.size());
        ASSERT_EQ(got.format(), QImage::Format_RGB32);
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << "," << y;
    }
}

} // namespace
} // namespace morvena
