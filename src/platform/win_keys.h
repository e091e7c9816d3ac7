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
std::uint16_t windowsKeyCode(const QKeyEvent& event);

// Shift 1, Ctrl 2, Alt 4; every other modifier is left out.
std::uint16_t windowsModifierBits(Qt::KeyboardModifiers modifiers);

} // namespace morvena
