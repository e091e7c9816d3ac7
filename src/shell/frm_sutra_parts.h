#pragma once

// What the source files of the browser window share among themselves: the twips-to-pixels
// rectangle. Not for use outside the browser.

#include <QRect>
#include <QRectF>
#include <QString>

namespace morvena {

// A rectangle in twips as pixels at `dpi`, each value cut to whole twips first.
QRect toPx(const QRectF& twips, double dpi);

} // namespace morvena
