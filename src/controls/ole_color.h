#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace morvena {

// A colour as the program stores it: red, green and blue in the low three bytes (red lowest), or
// 0x80000000 plus n for the desktop's colour of index n (15 button face, 18 button text,
// 23 tooltip text, 24 tooltip background).
using OleColor = std::uint32_t;

inline constexpr OleColor kSystemColorFlag = 0x80000000u;
inline constexpr int kColorButtonFace = 15;
inline constexpr int kColorButtonText = 18;
inline constexpr int kColorInfoText = 23;
inline constexpr int kColorInfoBk = 24;

constexpr OleColor oleRgb(int r, int g, int b)
{
    return static_cast<OleColor>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}
constexpr OleColor oleSystemColor(int index)
{
    return kSystemColorFlag | static_cast<OleColor>(index & 0xFF);
}
constexpr bool isSystemColor(OleColor c)
{
    return (c & kSystemColorFlag) != 0;
}

// The colour to paint with; system colours come from `palette` (the application palette by default).
QColor toQColor(OleColor c, const QPalette& palette);
QColor toQColor(OleColor c);
OleColor fromQColor(const QColor& c);

} // namespace morvena
