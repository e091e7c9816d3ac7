#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvena {

// Transliteration keyboard: chords of Ctrl, Alt and Shift with letter keys type the diacritic
// letters of RomanEncoding. Keys are Windows virtual-key codes (65..90 the letters A..Z, 192 the
// key left of 1, 112.. the function keys, 96..105 the keypad digits); the platform layer maps its
// own key events to these codes in one place. The mapping is data: each chord table is a list of
// modifier lines tried in order, and the first line whose modifiers match decides.

enum ModifierBit : std::uint16_t {
    kShiftBit = 1,
    kCtrlBit = 2,
    kAltBit = 4,
};

inline constexpr std::uint16_t kGraveKey = 192; // types the palatal nasal

enum class ChordTableId {
    BothCases, // index lists and the Search window's word box: Shift gives capitals
    LowerCase, // word boxes and lists of the tool windows: small letters only
    DetailPane, // the browser's detail pane: a table of its own (Ctrl+N types ṅ, Alt+N ṇ ...)
};

// What a line does with a plain key (one without an entry of its own) when the control does not
// receive the key's character itself.
enum class Retype {
    Nothing,
    SmallLetter,
    CapitalLetter,
};

struct ChordEntry {
    std::uint16_t key;
    unsigned char letter;        // RomanEncoding byte
    bool producesBackspace = false; // the chord also yields a Backspace character (Ctrl+H)
};

struct ChordLine {
    std::uint16_t required; // modifier bits that must be held
    std::uint16_t excluded; // modifier bits that must not be held
    std::span<const ChordEntry> entries;
    Retype retype = Retype::Nothing;
};

struct ChordTable {
    ChordTableId id;
    std::string_view name;
    std::uint16_t firstKey;                  // keys below it reach no line ...
    std::span<const std::uint16_t> lowKeys; // ... except these
    std::span<const ChordLine> lines;
};

struct ChordResult {
    enum class Kind {
        None,    // the key types nothing; it goes on to the control unchanged
        Letter,  // a chord letter (or the letter of the grave key)
        Retyped, // a plain letter key typed again for a control that did not receive it
    };
    Kind kind = Kind::None;
    std::string text;               // RomanEncoding bytes to type
    bool producesBackspace = false; // the chord's own character is a Backspace

    bool typesSomething() const { return kind != Kind::None; }
};

// The table of `id`.
const ChordTable& chordTable(ChordTableId id);

// Maps a key and its modifier bits by `table`. `searchBoxActive` is true when the control receives
// the key's own character itself (an entry box), so plain keys are not typed again. Only the letter
// keys A..Z are ever re-typed: function, keypad and punctuation keys never type a letter.
ChordResult mapKeyChord(const ChordTable& table, std::uint16_t keyCode, std::uint16_t modifiers,
                        bool searchBoxActive);

// The two mappers of the program's word-entry controls.
ChordResult romanKeyDownBothCases(std::uint16_t keyCode, std::uint16_t modifiers, bool searchBoxActive);
ChordResult romanKeyDownLowerCase(std::uint16_t keyCode, std::uint16_t modifiers, bool searchBoxActive);
// The detail pane's chord of a key (Scroll Lock off); plain keys are never typed again.
ChordResult detailPaneKeyChord(std::uint16_t keyCode, std::uint16_t modifiers);

} // namespace morvena
