#include "script/key_chords.h"

#include <algorithm>
#include <array>

namespace morvena {

namespace {

constexpr std::uint16_t kShift = kShiftBit;
constexpr std::uint16_t kCtrl = kCtrlBit;
constexpr std::uint16_t kAlt = kAltBit;

constexpr std::uint16_t key(char letter) { return static_cast<std::uint16_t>(letter); }

// Ctrl with a letter: the small letters, and with Shift their capitals.
constexpr std::array<ChordEntry, 12> kCtrlSmall = {{
    {key('A'), 0xE1},         // long a
    {key('D'), 0xF0},         // retroflex d
    {key('E'), 0xE3},         // the letter after e
    {key('H'), 0xF2, true},   // visarga; Ctrl+H is also Backspace
    {key('I'), 0xE5},         // long i
    {key('L'), 0xF3},         // vocalic l
    {key('N'), 0xF5},         // retroflex n
    {key('O'), 0xEC},         // the letter after o
    {key('R'), 0xF8},         // vocalic r
    {key('S'), 0xFA},         // retroflex s
    {key('T'), 0xFD},         // retroflex t
    {key('U'), 0xED},         // long u
}};
constexpr std::array<ChordEntry, 12> kCtrlCapital = {{
    {key('A'), 0xC1},
    {key('D'), 0xD0},
    {key('E'), 0xC3},
    {key('H'), 0xD2, true},
    {key('I'), 0xC5},
    {key('L'), 0xD3},
    {key('N'), 0xD5},
    {key('O'), 0xCC},
    {key('R'), 0xD8},
    {key('S'), 0xDA},
    {key('T'), 0xDD},
    {key('U'), 0xCD},
}};

// Alt with a letter.
constexpr std::array<ChordEntry, 3> kAltSmall = {{
    {key('M'), 0x9A}, // anusvara
    {key('N'), 0xFE}, // velar nasal
    {key('S'), 0xFF}, // palatal s
}};
constexpr std::array<ChordEntry, 3> kAltCapital = {{
    {key('M'), 0x8A},
    {key('N'), 0xDE},
    {key('S'), 0x9F},
}};

// Ctrl+Alt: the long vocalic letters.
constexpr std::array<ChordEntry, 2> kCtrlAltSmall = {{
    {key('L'), 0xBB},
    {key('R'), 0xBD},
}};
constexpr std::array<ChordEntry, 2> kCtrlAltCapital = {{
    {key('L'), 0xBA},
    {key('R'), 0xBC},
}};

// The grave key without Ctrl and Alt: the palatal nasal.
constexpr std::array<ChordEntry, 1> kGraveSmall = {{{kGraveKey, 0xF1}}};
constexpr std::array<ChordEntry, 1> kGraveCapital = {{{kGraveKey, 0xD1}}};

constexpr std::array<ChordLine, 8> kBothCasesLines = {{
    {kCtrl | kAlt | kShift, 0, kCtrlAltCapital},
    {kAlt | kShift, 0, kAltCapital},
    {kCtrl | kShift, 0, kCtrlCapital},
    {kCtrl | kAlt, 0, kCtrlAltSmall},
    {kCtrl, 0, kCtrlSmall},
    {kAlt, 0, kAltSmall},
    {kShift, kCtrl | kAlt, kGraveCapital, Retype::CapitalLetter},
    {0, kCtrl | kAlt, kGraveSmall, Retype::SmallLetter},
}};

// Shift makes no difference in a chord here, only to the grave key.
constexpr std::array<ChordLine, 5> kLowerCaseLines = {{
    {kCtrl | kAlt, 0, kCtrlAltSmall},
    {kCtrl, 0, kCtrlSmall},
    {kAlt, 0, kAltSmall},
    {kShift, kCtrl | kAlt, kGraveCapital, Retype::SmallLetter},
    {0, kCtrl | kAlt, kGraveSmall, Retype::SmallLetter},
}};

// The detail pane's own table. It differs from the mappers of the word boxes: Ctrl+N types ṅ and
// Alt+N ṇ, Ctrl+S ś and Alt+S ṣ, Alt+H ḥ, and the capitals of ḹ and ṝ come with Shift+Alt. Each line
// excludes the modifiers it does not name, so a chord of all three types nothing.
constexpr std::array<ChordEntry, 6> kPaneShiftAlt = {{
    {key('H'), 0xD2}, // Ḥ
    {key('L'), 0xBA}, // Ḹ
    {key('M'), 0x8A}, // Ṃ
    {key('N'), 0xD5}, // Ṇ
    {key('R'), 0xBC}, // Ṝ
    {key('S'), 0xDA}, // Ṣ
}};
constexpr std::array<ChordEntry, 11> kPaneShiftCtrl = {{
    {key('A'), 0xC1}, // Ā
    {key('D'), 0xD0}, // Ḍ
    {key('E'), 0xC3},
    {key('I'), 0xC5}, // Ī
    {key('L'), 0xD3}, // Ḷ
    {key('N'), 0xDE}, // Ṅ
    {key('O'), 0xCC},
    {key('R'), 0xD8}, // Ṛ
    {key('S'), 0x9F}, // Ś
    {key('T'), 0xDD}, // Ṭ
    {key('U'), 0xCD}, // Ū
}};
constexpr std::array<ChordEntry, 2> kPaneCtrlAlt = {{
    {key('L'), 0xBB}, // ḹ
    {key('R'), 0xBD}, // ṝ
}};
constexpr std::array<ChordEntry, 11> kPaneCtrl = {{
    {key('A'), 0xE1}, // ā
    {key('D'), 0xF0}, // ḍ
    {key('E'), 0xE3},
    {key('I'), 0xE5}, // ī
    {key('L'), 0xF3}, // ḷ
    {key('N'), 0xFE}, // ṅ
    {key('O'), 0xEC},
    {key('R'), 0xF8}, // ṛ
    {key('S'), 0xFF}, // ś
    {key('T'), 0xFD}, // ṭ
    {key('U'), 0xED}, // ū
}};
constexpr std::array<ChordEntry, 4> kPaneAlt = {{
    {key('H'), 0xF2}, // ḥ
    {key('M'), 0x9A}, // ṃ
    {key('N'), 0xF5}, // ṇ
    {key('S'), 0xFA}, // ṣ
}};

constexpr std::array<ChordLine, 7> kDetailPaneLines = {{
    {kShift | kAlt, kCtrl, kPaneShiftAlt},
    {kShift | kCtrl, kAlt, kPaneShiftCtrl},
    {kCtrl | kAlt, kShift, kPaneCtrlAlt},
    {kCtrl, kShift | kAlt, kPaneCtrl},
    {kAlt, kShift | kCtrl, kPaneAlt},
    {kShift, kCtrl | kAlt, kGraveCapital},
    {0, kShift | kCtrl | kAlt, kGraveSmall},
}};

// Control, navigation and digit keys (codes up to 64) reach no line in either table.
constexpr std::uint16_t kFirstLetterKey = 65;

constexpr std::array<ChordTable, 3> kTables = {{
    {ChordTableId::BothCases, "both cases", kFirstLetterKey, {}, kBothCasesLines},
    {ChordTableId::LowerCase, "lower case", kFirstLetterKey, {}, kLowerCaseLines},
    {ChordTableId::DetailPane, "detail pane", kFirstLetterKey, {}, kDetailPaneLines},
}};

bool isLetterKey(std::uint16_t keyCode) { return keyCode >= key('A') && keyCode <= key('Z'); }

} // namespace

const ChordTable& chordTable(ChordTableId id)
{
    for (const ChordTable& table : kTables)
        if (table.id == id)
            return table;
    return kTables.front();
}

ChordResult mapKeyChord(const ChordTable& table, std::uint16_t keyCode, std::uint16_t modifiers,
                        bool searchBoxActive)
{
    ChordResult result;
    if (keyCode < table.firstKey
        && std::find(table.lowKeys.begin(), table.lowKeys.end(), keyCode) == table.lowKeys.end())
        return result;

    const std::uint16_t held = modifiers & (kShift | kCtrl | kAlt);
    for (const ChordLine& line : table.lines) {
        if ((held & line.required) != line.required || (held & line.excluded) != 0)
            continue;
        for (const ChordEntry& entry : line.entries) {
            if (entry.key == keyCode) {
                result.kind = ChordResult::Kind::Letter;
                result.text.assign(1, static_cast<char>(entry.letter));
                result.producesBackspace = entry.producesBackspace;
                return result;
            }
        }
        // A plain key is typed again only for a control that did not get its character, and only
        // when it is a letter key: the character whose code equals a function or keypad key's
        // code would be a wrong letter.
        if (line.retype != Retype::Nothing && !searchBoxActive && isLetterKey(keyCode)) {
            const char capital = static_cast<char>(keyCode);
            result.kind = ChordResult::Kind::Retyped;
            result.text.assign(1, line.retype == Retype::CapitalLetter ? capital
                                                                       : static_cast<char>(capital - 'A' + 'a'));
        }
        return result;
    }
    return result;
}

ChordResult romanKeyDownBothCases(std::uint16_t keyCode, std::uint16_t modifiers, bool searchBoxActive)
{
    return mapKeyChord(chordTable(ChordTableId::BothCases), keyCode, modifiers, searchBoxActive);
}

ChordResult romanKeyDownLowerCase(std::uint16_t keyCode, std::uint16_t modifiers, bool searchBoxActive)
{
    return mapKeyChord(chordTable(ChordTableId::LowerCase), keyCode, modifiers, searchBoxActive);
}

ChordResult detailPaneKeyChord(std::uint16_t keyCode, std::uint16_t modifiers)
{
    return mapKeyChord(chordTable(ChordTableId::DetailPane), keyCode, modifiers, true);
}

} // namespace morvena
