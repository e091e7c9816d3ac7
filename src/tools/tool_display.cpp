#include "tools/tool_display.h"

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

QFont ToolDisplay::sansFont(int pointSize, bool bold) const
{
    QFont f(headingScreenFamilies().value(0));
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

int toolFontSizeFor(int romanFontSize)
{
    return static_cast<int>(std::nearbyint(romanFontSize + 1.5));
}

} // namespace morvena
