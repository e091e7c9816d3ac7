#pragma once

// What the source files of the browser window share among themselves: the toolbar picture maker
// and the twips-to-pixels rectangle. Not for use outside the browser.

#include <QIcon>
#include <QRect>
#include <QRectF>
#include <QString>

namespace morvena {

// A toolbar picture: a small rounded tile with a few letters on it.
QIcon toolIcon(const QString& text);
// A rectangle in twips as pixels at `dpi`.
QRect toPx(const QRectF& twips, double dpi);

} // namespace morvena
