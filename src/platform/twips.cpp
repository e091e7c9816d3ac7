#include "platform/twips.h"

#include <QWidget>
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
