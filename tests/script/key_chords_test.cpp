/*
 * Checks which letter byte, if any, the two key mappers give for a key code, a set of modifier
 * bits and the search box flag. The expected chords are written out by hand as maps, and a sweep
 * compares each mapper with its map over all letter keys and modifier combinations. The lower-case
 * map is derived from the both-cases one, so a wrong small letter there fails both sweeps. Single
 * cases then cover what the sweep leaves out: keys that are not letters, letters typed again
 * outside an entry box, and extra modifier bits.
 */
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "script/key_chords.h"

namespace morvena {
namespace {

// The sweep counts modifiers from 0 to 7, which reaches every combination only while these three
// bits are 1, 2 and 4 in some order.
constexpr std::uint16_t S = kShiftBit;
constexpr std::uint16_t C = kCtrlBit;
constexpr std::uint16_t A = kAltBit;

using Mapper = ChordResult (*)(std::uint16_t, std::uint16_t, bool);
using Chord = std::pair<std::uint16_t, char>; // modifier bits, letter key
using Letters = std::map<Chord, unsigned char>;

// The chords of the both-cases mapper as a user reads them off the keyboard card.
Letters bothCasesLetters()
{
    Letters m;
    // The key string and the two arrays run in parallel: H is at index 3, so Ctrl+H is 242 and
    // Ctrl+Shift+H is 210. The loop stops at the end of the string, so a key added here needs a
    // byte at the same position in both arrays.
    const char* ctrlKeys = "ADEHILNORSTU";
    const unsigned char small[] = {225, 240, 227, 242, 229, 243, 245, 236, 248, 250, 253, 237};
    const unsigned char capital[] = {193, 208, 195, 210, 197, 211, 213, 204, 216, 218, 221, 205};
    for (int i = 0; ctrlKeys[i]; ++i) {
        m[{C, ctrlKeys[i]}] = small[i];
        m[{C | S, ctrlKeys[i]}] = capital[i];
    }
    // These capitals are listed singly because they keep no fixed distance from the small letters:
    // 154 and 138 differ by 16, 255 and 159 by 96, 187 and 186 by 1, whereas the Ctrl letters all
    // differ by 32.
    m[{A, 'M'}] = 154;
    m[{A, 'N'}] = 254;
    m[{A, 'S'}] = 255;
    m[{A | S, 'M'}] = 138;
    m[{A | S, 'N'}] = 222;
    m[{A | S, 'S'}] = 159;
    m[{C | A, 'L'}] = 187;
    m[{C | A, 'R'}] = 189;
    m[{C | A | S, 'L'}] = 186;
    m[{C | A | S, 'R'}] = 188;
    return m;
}

// The lower-case mapper ignores Shift in every chord.
Letters lowerCaseLetters()
{
    Letters m;
    for (const auto& [chord, letter] : bothCasesLetters()) {
        // Dropping the shifted chords keeps the capitals out. Each small letter is then entered
        // twice, so 225 stands under both Ctrl+A and Ctrl+Shift+A, and 193 does not occur.
        if (chord.first & S)
            continue;
        m[chord] = letter;
        m[{static_cast<std::uint16_t>(chord.first | S), chord.second}] = letter;
    }
    return m;
}

// Makes 8 × 26 × 2 = 416 calls per mapper. A chord missing from `expected` must type nothing, so
// an extra entry in a mapper's table fails as surely as a missing one. Plain and shifted keys
// outside an entry box pass through unchecked here, because they are typed again; the KeyCase rows
// sample those.
void expectEveryLetterChord(Mapper mapper, const Letters& expected, const char* name)
{
    for (std::uint16_t mods = 0; mods < 8; ++mods) {
        for (char k = 'A'; k <= 'Z'; ++k) {
            for (bool searchBoxActive : {true, false}) {
                const ChordResult r = mapper(static_cast<std::uint16_t>(k), mods, searchBoxActive);
                const auto it = expected.find({mods, k});
                // Names the key and modifiers in any failure of this round; without it, nothing
                // would tell which of the many calls went wrong.
                SCOPED_TRACE(std::string(name) + " key " + k + " modifiers " + std::to_string(mods));
                if (it != expected.end()) {
                    EXPECT_EQ(r.kind, ChordResult::Kind::Letter);
                    EXPECT_EQ(r.text, std::string(1, static_cast<char>(it->second)));
                    // Ctrl+H is also the control character for backspace, so its letter has to
                    // carry this flag and no other letter may.
                    EXPECT_EQ(r.producesBackspace, k == 'H');
                } else if ((mods & (C | A)) != 0 || searchBoxActive) {
                    // chords outside the tables, and plain keys in an entry box, type nothing
                    EXPECT_EQ(r.kind, ChordResult::Kind::None);
                    EXPECT_TRUE(r.text.empty());
                }
            }
        }
    }
}

TEST(KeyChords, BothCasesMapperTypesExactlyItsChordTable)
{
    expectEveryLetterChord(romanKeyDownBothCases, bothCasesLetters(), "both cases");
}

TEST(KeyChords, LowerCaseMapperTypesExactlyItsChordTable)
{
    expectEveryLetterChord(romanKeyDownLowerCase, lowerCaseLetters(), "lower case");
}

// The mapper is part of the case, so the same chord can be listed once for each mapper where their
// answers differ.
struct KeyCase {
    const char* what;
    Mapper mapper;
    std::uint16_t key;
    std::uint16_t mods;
    bool searchBoxActive;
    ChordResult::Kind kind;
    std::string text;
};

class KeyCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCases, MapAsTheKeyboardCardSays)
{
    const KeyCase& c = GetParam();
    const ChordResult r = c.mapper(c.key, c.mods, c.searchBoxActive);
    EXPECT_EQ(r.kind, c.kind) << c.what;
    // The text is compared even when nothing is typed, so a result of kind None that still carries
    // a letter fails.
    EXPECT_EQ(r.text, c.text) << c.what;
}

using K = ChordResult::Kind;
constexpr auto both = romanKeyDownBothCases;
constexpr auto lower = romanKeyDownLowerCase;

// Key codes are not characters: 97 is keypad 1 but also the character "a", and 112 is F1 but also
// "p". Those rows fail if a mapper mistakes one for the other. For a retyped letter, Shift gives
// "K" with the both-cases mapper and "k" with the lower-case one.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCases,
    ::testing::Values(
        // the grave key types the palatal nasal, in an entry box too
        KeyCase{"grave, both", both, 192, 0, true, K::Letter, "\xF1"},
        KeyCase{"Shift+grave, both", both, 192, S, true, K::Letter, "\xD1"},
        KeyCase{"grave, lower", lower, 192, 0, false, K::Letter, "\xF1"},
        KeyCase{"Shift+grave, lower", lower, 192, S, true, K::Letter, "\xD1"},
        KeyCase{"Ctrl+grave", both, 192, C, false, K::None, ""},
        KeyCase{"Alt+grave", lower, 192, A, false, K::None, ""},
        // a control that did not get the key's character has the letter typed again
        KeyCase{"K, lower, list", lower, 'K', 0, false, K::Retyped, "k"},
        KeyCase{"Shift+K, lower, list", lower, 'K', S, false, K::Retyped, "k"},
        KeyCase{"K, both, list", both, 'K', 0, false, K::Retyped, "k"},
        KeyCase{"Shift+K, both, list", both, 'K', S, false, K::Retyped, "K"},
        KeyCase{"Shift+Z, both, list", both, 'Z', S, false, K::Retyped, "Z"},
        KeyCase{"K, lower, entry box", lower, 'K', 0, true, K::None, ""},
        KeyCase{"Shift+K, both, entry box", both, 'K', S, true, K::None, ""},
        // keys that are no letters never type one
        KeyCase{"keypad 1 (97)", lower, 97, 0, false, K::None, ""},
        KeyCase{"keypad 1 (97) with Shift", both, 97, S, false, K::None, ""},
        KeyCase{"F1 (112)", both, 112, 0, false, K::None, ""},
        KeyCase{"F12 (123)", lower, 123, 0, false, K::None, ""},
        KeyCase{"semicolon key (186)", both, 186, 0, false, K::None, ""},
        KeyCase{"Scroll Lock (145)", both, 145, 0, false, K::None, ""},
        KeyCase{"Ctrl+keypad 1 (97)", both, 97, C, false, K::None, ""},
        // codes up to 64 reach no table
        KeyCase{"Delete (46)", lower, 46, 0, false, K::None, ""},
        KeyCase{"Enter (13)", both, 13, 0, false, K::None, ""},
        KeyCase{"digit 1 (49)", both, 49, C, false, K::None, ""},
        KeyCase{"Ctrl+Backspace (8)", lower, 8, C, false, K::None, ""},
        KeyCase{"code 64", both, 64, C, false, K::None, ""},
        // chords outside the tables
        KeyCase{"Ctrl+Alt+Shift+M", both, 'M', C | A | S, false, K::None, ""},
        KeyCase{"Ctrl+Alt+Shift+M", lower, 'M', C | A | S, false, K::None, ""},
        KeyCase{"Ctrl+B", both, 'B', C, false, K::None, ""},
        KeyCase{"Alt+A", lower, 'A', A, false, K::None, ""},
        // Shift changes the letter only for the both-cases mapper
        KeyCase{"Ctrl+Shift+A, both", both, 'A', C | S, true, K::Letter, "\xC1"},
        KeyCase{"Ctrl+Shift+A, lower", lower, 'A', C | S, true, K::Letter, "\xE1"},
        KeyCase{"Alt+Shift+S, both", both, 'S', A | S, true, K::Letter, "\x9F"},
        KeyCase{"Alt+Shift+S, lower", lower, 'S', A | S, true, K::Letter, "\xFF"},
        // bits other than Shift, Ctrl and Alt are ignored
        KeyCase{"Ctrl+A with bit 8", both, 'A', C | 8, true, K::Letter, "\xE1"}));

TEST(KeyChords, TablesAreFoundById)
{
    // Compares the id stored in the table with the one asked for, which catches tables returned in
    // the wrong order.
    EXPECT_EQ(chordTable(ChordTableId::BothCases).id, ChordTableId::BothCases);
    EXPECT_EQ(chordTable(ChordTableId::LowerCase).id, ChordTableId::LowerCase);
    // the generic mapper and the named mappers agree
    const ChordResult r = mapKeyChord(chordTable(ChordTableId::LowerCase), 'R', C | A, true);
    // Hex BD is 189, the byte the chord map above gives for Ctrl+Alt+R.
    EXPECT_EQ(r.text, "\xBD");
}

} // namespace
} // namespace morvena
