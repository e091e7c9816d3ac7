#include "controls/ole_color.h"

#include <QGuiApplication>

namespace morvena {

QColor toQColor(OleColor c, const QPalette& p)
{
    if (!isSystemColor(c))
        return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    switch (c & 0xFF) {
    case 0: // scroll bar
        return p.color(QPalette::Button);
    case 1: // desktop
        return p.color(QPalette::Dark);
    case 4: // menu
    case 15: // button face
        return p.color(QPalette::Button);
    case 5: // window
        return p.color(QPalette::Base);
    case 7: // menu text
    case 8: // window text
        return p.color(QPalette::WindowText);
    case 13: // highlight
        return p.color(QPalette::Highlight);
    case 14: // highlight text
        return p.color(QPalette::HighlightedText);
    case 16: // button shadow
        return p.color(QPalette::Mid);
    case 17: // grey text
        return p.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return p.color(QPalette::ButtonText);
    case 20: // button highlight
        return p.color(QPalette::Light);
    case 21: // 3-D dark shadow
        return p.color(QPalette::Shadow);
    case 22: // 3-D light
        return p.color(QPalette::Midlight);
    case 23: // tooltip text
        return p.color(QPalette::ToolTipText);
    case 24: // tooltip background
        return p.color(QPalette::ToolTipBase);
    default:
        return p.color(QPalette::Window);
    }
}

QColor toQColor(OleColor c)
{
    return toQColor(c, QGuiApplication::palette());
}

OleColor fromQColor(const QColor& c)
{
    return oleRgb(c.red(), c.green(), c.blue());
}

} // namespace morvena
