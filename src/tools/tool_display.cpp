/*
 * Builds the tool windows' fonts from chosen families and sizes, falling back to the first screen
 * family and to 14 points where a setting is empty or not positive. toolDisplayOf fills those
 * settings from the program's display settings.
 */
#include "tools/tool_display.h"

#include <QFontMetricsF>

#include "shell/shell_state.h"
#include "views/rtf_reader.h"

#include <cmath>

namespace morvena {

QFont ToolDisplay::romanFont() const
{
    QFont f(romanFamily.isEmpty() ? romanScreenFamilies().value(0) : romanFamily);
    f.setPointSize(toolFontSize > 0 ? toolFontSize : 14);
    f.setBold(false);
    return f;
}

QFont ToolDisplay::dvnFont(int pointSize) const
{
    QFont f(dvnFamily.isEmpty() ? devanagariScreenFamilies().value(0) : dvnFamily);
    const int size = pointSize > 0 ? pointSize : dvnFontSize;
    f.setPointSize(size > 0 ? size : 14);
    return f;
}

QFont ToolDisplay::dvnFontMatching(const QFont& roman) const
{
    QFont f = dvnFont();
    // The top of a glyph's box is negative above the baseline, hence the minus signs. With 14
    // points, a capital of 10 and a headline of 12, 11.67 becomes 11.5.
    const double capital = -QFontMetricsF(roman).tightBoundingRect(QStringLiteral("H")).top();
    const double headline = -QFontMetricsF(f).tightBoundingRect(QString(QChar(0x0915))).top();
    if (capital > 0 && headline > 0 && f.pointSizeF() > 0)
        f.setPointSizeF(std::round(f.pointSizeF() * capital / headline * 2) / 2); // to half points
    return f;
}

QFont ToolDisplay::sansFont(int pointSize, bool bold) const
{
    QFont f(headingScreenFamilies().value(0));
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

ToolDisplay toolDisplayOf(const DisplaySettings& d)
{
    ToolDisplay t;
    t.romanFamily = QString::fromStdString(d.romanFamily);
    t.dvnFamily = QString::fromStdString(d.dvnFamily);
    if (d.romanFontSize > 0)
        t.toolFontSize = toolFontSizeFor(d.romanFontSize);
    if (d.dvnFontSize > 0)
        t.dvnFontSize = d.dvnFontSize;
    t.devanagariMode = d.devanagariMode;
    return t;
}

int toolFontSizeFor(int romanFontSize)
{
    // In the default rounding mode nearbyint takes 14.5 to 14; std::round would give 15.
    return static_cast<int>(std::nearbyint(romanFontSize + 1.5));
}

} // namespace morvena
