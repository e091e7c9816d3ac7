/*
 * Converts lengths and rectangles between twips and pixels at a given dpi, rounding whole-pixel
 * results to the nearest, halves away from zero.
 */
#include "platform/twips.h"

#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace morvena {

double twipsToPixelsF(double twips, double dpi)
{
    return twips * dpi / kTwipsPerInch;
}

int twipsToPixels(int twips, double dpi)
{
    return static_cast<int>(std::lround(twipsToPixelsF(twips, dpi)));
}

QRect twipsToPixels(const QRect& twips, double dpi)
{
    // Width and height are rounded on their own, so equal sizes stay equal wherever the rectangle
    // lies.
    return QRect(twipsToPixels(twips.left(), dpi), twipsToPixels(twips.top(), dpi), twipsToPixels(twips.width(), dpi),
                 twipsToPixels(twips.height(), dpi));
}

QRect twipsEdgesToPixels(const QRectF& twips, double dpi)
{
    // Rounding edges lets neighbours that share an edge meet without a gap. At 96 dpi, 20 to 40
    // twips gives pixels 1 to 3, width 2, though 20 twips alone round to 1.
    const auto px = [dpi](double t) { return static_cast<int>(std::lround(twipsToPixelsF(t, dpi))); };
    const int left = px(twips.left());
    const int top = px(twips.top());
    return QRect(left, top, std::max(1, px(twips.right()) - left), std::max(1, px(twips.bottom()) - top));
}

int pixelsToTwips(int pixels, double dpi)
{
    if (dpi <= 0)
        dpi = kDefaultDpi;
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi));
}

double twipsPerPixel(double dpi)
{
    if (dpi <= 0)
        dpi = kDefaultDpi;
    return kTwipsPerInch / dpi;
}

double logicalDpi(const QWidget* widget)
{
    if (!widget)
        return kDefaultDpi;
    const int dpi = widget->logicalDpiX();
    return dpi > 0 ? dpi : kDefaultDpi;
}

} // namespace morvena
