#pragma once
// Keys as X11 reports them under a keyboard layout, sent to a widget as the platform sends them:
// the shortcut check, the press and the release.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace morvena::testing {

// A key under a layout: its Qt key, its place (the X11 keycode: 38 is where a US keyboard has A,
// 49 the key left of 1), its keysym and the text it types.
struct LayoutKey {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers mods;
    quint32 place;
    quint32 keysym;
    const char16_t* text;
};

inline void pressLayoutKey(QWidget* widget, const LayoutKey& k)
{
    const QString text = QString::fromUtf16(k.text);
    for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, k.qtKey, k.mods, k.place, k.keysym, 0, text);
        QCoreApplication::sendEvent(widget, &event);
    }
}

// Keys of the Indian (Devanagari) layout: two plain keys and a chord by place (Ctrl+A types ā).
inline constexpr LayoutKey kDevanagariKa{"Devanagari K", 0x0915, Qt::NoModifier, 45, 0x1000915, u"\u0915"};
inline constexpr LayoutKey kDevanagariSignAa{"Devanagari E", 0x093E, Qt::NoModifier, 26, 0x100093E, u"\u093E"};
inline constexpr LayoutKey kDevanagariCtrlA{"Devanagari Ctrl+A", 0x094B, Qt::ControlModifier, 38, 0x100094B,
                                            u"\u094B"};

} // namespace morvena::testing
