#pragma once
// Prints a block of lines as the program's drawing code does: from `at`, one line height apart,
// each line trimmed, with its top at the line's place. Drawing tests print the expected text on a
// sheet of their own and compare where its ink falls with what the window drew.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace morvena::test {

inline void printLines(QImage& sheet, const QStringList& lines, const QFont& font, QPointF at, const QColor& ink)
{
    QPainter p(&sheet);
    p.setFont(font);
    p.setPen(ink);
    const QFontMetricsF fm(font);
    double y = at.y();
    for (const QString& line : lines) {
        p.drawText(QPointF(at.x(), y + fm.ascent()), line.trimmed());
        y += fm.height();
    }
}

} // namespace morvena::test
