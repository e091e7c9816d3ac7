#include "platform/win_keys.h"

#include <QKeyEvent>

#include <string_view>

#include "script/key_chords.h"

namespace morvena {

namespace {

// Keys of the numeric keypad (Qt marks them with KeypadModifier).
std::uint16_t keypadCode(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<std::uint16_t>(96 + (qtKey - Qt::Key_0));
    switch (qtKey) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma: return 110; // the decimal key, whichever sign the layout prints
    case Qt::Key_Slash: return 111;
    default: return 0;
    }
}

} // namespace

std::uint16_t windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (const std::uint16_t code = keypadCode(qtKey))
            return code;
        // Enter and the navigation keys of the keypad share the codes of the main keys.
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<std::uint16_t>(qtKey); // 65..90, the same values
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<std::uint16_t>(qtKey); // 48..57
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<std::uint16_t>(112 + (qtKey - Qt::Key_F1));

    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;

    // Shifted digits of the main keyboard report the sign (US layout); the key is the digit's.
    case Qt::Key_ParenRight: return 48;
    case Qt::Key_Exclam: return 49;
    case Qt::Key_At: return 50;
    case Qt::Key_NumberSign: return 51;
    case Qt::Key_Dollar: return 52;
    case Qt::Key_Percent: return 53;
    case Qt::Key_AsciiCircum: return 54;
    case Qt::Key_Ampersand: return 55;
    case Qt::Key_Asterisk: return 56;
    case Qt::Key_ParenLeft: return 57;

    // Punctuation keys, unshifted and shifted sign alike.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
    case Qt::Key_Dead_Grave:
    case Qt::Key_Dead_Tilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

std::uint16_t windowsKeyCodeAtPlace(std::uint32_t nativeScanCode)
{
    // The rows of the main block from the key left of 1 down, each from its first key's code.
    struct Row {
        std::uint32_t first;
        std::string_view keys; // one byte a key: the US key's own code, as a char
    };
    static constexpr char kDigits[] = {49, 50, 51, 52, 53, 54, 55, 56, 57, 48, char(189), char(187)};
    static constexpr char kTop[] = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', char(219), char(221)};
    static constexpr char kHome[] = {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', char(186), char(222), char(192)};
    static constexpr char kBottom[] = {'Z', 'X', 'C', 'V', 'B', 'N', 'M', char(188), char(190), char(191)};
    static constexpr Row rows[] = {
        {10, {kDigits, sizeof kDigits}}, // 1 … 0, minus, equals
        {24, {kTop, sizeof kTop}},       // Q … P, the two brackets
        {38, {kHome, sizeof kHome}},     // A … L, semicolon, apostrophe, the key left of 1
        {51, {"\xDC", 1}},              // backslash
        {52, {kBottom, sizeof kBottom}}, // Z … M, comma, full stop, slash
    };
    for (const Row& row : rows) {
        if (nativeScanCode >= row.first && nativeScanCode < row.first + row.keys.size())
            return static_cast<unsigned char>(row.keys[nativeScanCode - row.first]);
    }
    return 0;
}

std::uint16_t windowsKeyCode(const QKeyEvent& event)
{
    const std::uint16_t byKey = windowsKeyCode(event.key(), event.modifiers());
    if (event.modifiers().testFlag(Qt::KeypadModifier))
        return byKey;
    const std::uint16_t byPlace = windowsKeyCodeAtPlace(event.nativeScanCode());
    // The key left of 1 types ñ on every layout, also where it is a dead key or prints a sign of
    // its own.
    if (byPlace == kGraveKey)
        return byPlace;
    return byKey != 0 ? byKey : byPlace;
}

std::uint16_t windowsModifierBits(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t bits = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        bits |= 1;
    if (modifiers.testFlag(Qt::ControlModifier))
        bits |= 2;
    if (modifiers.testFlag(Qt::AltModifier))
        bits |= 4;
    return bits;
}

} // namespace morvena
