#pragma once

#include <cstdint>

#include <Qt>

class QKeyEvent;

namespace morvena {

// The one place where Qt key events become the Windows virtual-key codes and modifier bits that
// the key tables of the program are written in (65..90 letters, 112.. function keys, 96..105
// keypad digits, 192 the grave key; modifier bits 1 Shift, 2 Ctrl, 4 Alt).

// Virtual-key code of a Qt key; `modifiers` tells keypad keys apart. 0 for a key without one.
std::uint16_t windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// The code of the key at a place of the keyboard's main block, named by what a US layout prints
// there: `nativeScanCode` is the key's code as X11 and Wayland report it (the evdev code + 8, so
// 38 is the place of A and 49 the key left of 1). 0 outside the letter, digit and sign keys.
std::uint16_t windowsKeyCodeAtPlace(std::uint32_t nativeScanCode);

// The code of a key event. The key's own code where its layout prints a letter, digit or sign on
// it (so a Latin layout's keys are the keys they show); where it prints a letter of another
// script (Devanagari …) or is a dead key, the code of its place. The key left of 1 is always the
// grave key, whatever the layout prints on it.
std::uint16_t windowsKeyCode(const QKeyEvent& event);

// Shift 1, Ctrl 2, Alt 4; every other modifier is left out.
std::uint16_t windowsModifierBits(Qt::KeyboardModifiers modifiers);

} // namespace morvena
