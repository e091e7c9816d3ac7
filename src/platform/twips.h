#pragma once

class QRect;
class QRectF;
class QWidget;

namespace morvena {

// Window positions and sizes are kept in twips (1/1440 inch). On screen one pixel is
// 1440 / logical DPI twips: 15 twips a pixel at 96 DPI.
inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kDefaultDpi = 96.0;

// pixels = twips × dpi ÷ 1440, rounded to the nearest pixel (halves away from zero).
int twipsToPixels(int twips, double dpi = kDefaultDpi);
// The same, without rounding.
double twipsToPixelsF(double twips, double dpi = kDefaultDpi);
// twips = pixels × 1440 ÷ dpi, rounded to the nearest twip.
int pixelsToTwips(int pixels, double dpi = kDefaultDpi);
// Twips per pixel at `dpi` (15 at 96 DPI).
double twipsPerPixel(double dpi = kDefaultDpi);

// A rectangle in twips as pixels, its left, top, width and height each rounded on its own.
QRect twipsToPixels(const QRect& twips, double dpi = kDefaultDpi);
// A rectangle in twips as pixels by its edges: left, top, right and bottom each rounded, so that two
// rectangles that meet in twips still meet on screen; at least one pixel wide and high.
QRect twipsEdgesToPixels(const QRectF& twips, double dpi = kDefaultDpi);

// The logical DPI of a widget's screen (horizontal); kDefaultDpi without a widget.
double logicalDpi(const QWidget* widget);

} // namespace morvena
