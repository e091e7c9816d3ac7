// The Devanagari sūtra texts of the rule table are what the shaper makes of
// their Roman texts (hyphens removed; a double blank where the words stay
// apart, so that the first word shows its final virama).

#include <gtest/gtest.h>

#include <sstream>

#include "script/shaper.h"
#include "shaper_test_support.h"

namespace morvena {
namespace {

using test::dec;
using test::roman;

// One sūtra of the table with the input and output expected of the shaper. Both texts are kept in
// a readable form and turned into bytes when the test runs: roman() folds romanText into one byte
// per character, fromHex() parses glyphHex. The rows are filled by position, so the order of the
// fields is the order of the values in every row below.
struct SutraText {
    // Counts from 1 in table order. It goes into the failure message and is not compared with
    // anything, so a wrong number would mislead the reader without failing the test.
    int row;
    const char* sutra;
    // roman() maps three characters specially (Ÿ, š, Š) and otherwise keeps the low eight bits of
    // the code point. A letter outside that range is therefore not rejected but becomes another
    // byte: ā (U+0101) would turn into 01, while á (U+00E1) gives E1 as wanted.
    const char* romanText;  // UTF-8 of the Windows-1252 characters
    // Blanks between the numbers are needed: they are what separates one byte from the next for
    // fromHex(). The whole output is listed, closing punctuation included.
    const char* glyphHex;   // DvnEncoding bytes in hexadecimal
};

// The blanks inside a Roman text are part of the input, so tidying them changes what is tested.
// Row 7 has two single blanks and row 10 one double blank, yet the byte 20 occurs once in each
// expected output. The rows do not depend on one another; a new one also needs the count in the
// test raised.
const SutraText kSutraTexts[] = {
        {1, "1.3.002", "upadeÿe'janunásika it.", "47 67 F2 6F 6E 4D F2 6E E7 6C F2 72 F2 66 72 F2 F2 F2 65 6B F2 69 F2 C0 20 46 6A F2 64 7A"},
        {2, "1.3.003", "halantyam.", "7D 71 F2 72 6A B3 F2 63 F2 64 7A"},
        {3, "1.3.007", "cuýí.", "AE F2 66 EC 70 7A"},
        {4, "1.3.008", "laÿakvataddhite.", "71 F2 4D F2 69 F2 CC 4A F2 6A F2 F2 65 FE 6A F2 6E 7A"},
        {5, "1.3.009", "tasya lopaò.", "6A F2 6B B3 F2 20 71 F2 F2 6E 67 F2 EB 7A"},
        // The bytes as stored write ṅ twice (2A 64 2A DB: half ṅ with virama, then ṅ
        // again before the r form of h), a letter the text does not have; the
        // bytes here drop the second 2A.
        {6, "6.1.069", "eþhrasvát  sambuddheò.", "53 2A 64 DB 6B 4A F2 F2 6A F2 64 20 6B F2 63 75 F2 66 FE 6E EB 7A"},
        {7, "6.1.077", "iko yaõ aci.", "46 69 F2 C0 F2 6E 20 B3 F2 43 F2 F2 65 AE F2 7A"},
        {8, "6.1.078", "eco'yaváyávaò.", "53 AE F2 F2 6E E7 B3 F2 4A F2 F2 B3 F2 F2 4A F2 EB 7A"},
        {9, "6.1.079", "vánto yi pratyaye.", "4A F2 F2 72 6A F2 F2 6E 20 F2 65 B3 F2 20 D2 F2 6A B3 F2 B3 F2 6E 7A"},
        {10, "6.1.087", "ád  guõaò.", "44 F2 F2 6F 64 20 7C F2 66 43 F2 EB 7A"},
        {11, "6.1.088", "vøddhir eci.", "4A F2 3D F2 65 FE 68 6E F2 65 AE F2 7A"},
        // The bytes as stored lack the ṭh glyph 22 (the double-quote character)
        // before its virama in "ýhsu" (20 64 6B ...): the quote was lost from the
        // text, leaving a virama with no letter. The bytes here restore it.
        {12, "6.1.089", "etyedhatyí ýhsu.", "53 6A B3 F2 6E 4F F2 6A B3 F2 70 20 22 64 6B F2 66 7A"},
        {13, "6.1.091", "upasargád  øti dhátau.", "47 67 F2 6B F2 7C F2 F2 26 6F 64 20 24 F2 2B F2 65 6A F2 20 4F F2 F2 6A F2 F2 73 7A"},
        {14, "6.1.094", "eþi pararípam.", "53 F2 65 2A 20 67 F2 68 AA 67 F2 63 F2 64 7A"},
        {15, "6.1.095", "omáþoÿ ca.", "44 F2 F2 6E 63 F2 F2 2A F2 6E 4D AE F2 7A"},
        {16, "6.1.101", "akaò savarõe dårghaò.", "44 F2 69 F2 C0 EB 20 6B F2 4A F2 43 F2 74 20 6F F2 6D 49 F2 26 EB 7A"},
        {17, "6.1.102", "prathamayoò pírvasavarõaò.", "D2 F2 4C F2 63 F2 B3 F2 F2 6E EB 20 67 F2 70 4A F2 26 6B F2 4A F2 43 F2 26 EB 7A"},
        {18, "6.1.103", "tasmácchaso naò pumsi.", "6A F2 6B 63 F2 F2 AE ED 6B F2 F2 6E 20 72 F2 EB 20 67 F2 66 F2 65 63 6B F2 7A"},
        {19, "6.1.104", "nádici.", "72 F2 F2 F2 65 6F F2 65 AE F2 7A"},
        {20, "6.1.107", "ami pírvaò.", "44 F2 F2 65 63 F2 20 67 F2 70 4A F2 26 EB 7A"},
        {21, "6.1.109", "eþaò padántád ati.", "53 2A EB 20 67 F2 6F F2 72 6A F2 F2 6F F2 65 6A F2 7A"},
        {22, "6.1.110", "þasi þasoÿ ca.", "2A F2 65 6B F2 20 2A 6B F2 F2 6E 4D AE F2 7A"},
        {23, "6.1.113", "ato ro'raplutád aplute.", "44 F2 6A F2 F2 6E 20 68 F2 6E E7 68 67 71 F2 66 6A F2 F2 6F 67 71 F2 66 6A F2 6E 7A"},
        {24, "6.1.114", "haÿi ca.", "7D F2 65 4D F2 20 AE F2 7A"},
        {25, "6.1.123", "avaþ  sphoýáyanasya.", "44 F2 4A F2 2A 64 20 6B 48 F2 C0 F2 6E EC F2 B3 F2 72 F2 6B B3 F2 7A"},
        {26, "6.1.124", "indre ca.", "46 72 EA 6E 20 AE F2 7A"},
        {27, "6.1.128", "øtyakaò.", "24 F2 2B 6A B3 F2 69 F2 C0 EB 7A"},
        {28, "6.3.111", "ðhralope pírvasya dårgho'õaò.", "77 5E 71 F2 F2 6E 67 F2 6E 20 67 F2 70 4A F2 26 6B B3 F2 20 6F F2 6D 49 F2 F2 74 E7 43 F2 EB 7A"},
        {29, "6.4.003", "námi.", "72 F2 F2 F2 65 63 F2 7A"},
        {30, "6.4.008", "sarvanámastháne cásambuddhau.", "6B F2 4A F2 26 72 F2 F2 63 F2 6B 4C F2 F2 72 F2 6E 20 AE F2 F2 6B F2 63 75 F2 66 FE F2 73 7A"},
        {31, "7.1.009", "ato bhisa ais.", "44 F2 6A F2 F2 6E 20 F2 65 59 F2 6B F2 20 53 6E 6B F2 64 7A"},
        {32, "7.1.012", "ýáþasiþasám inátsyáò.", "EC F2 2A F2 65 6B F2 2A 6B F2 F2 F2 65 63 F2 72 F2 F2 6A 6B B3 F2 F2 EB 7A"},
        {33, "7.1.013", "þer yaò.", "2A 6E B3 F2 26 EB 7A"},
        {34, "7.1.014", "sarvanámnaò smai.", "6B F2 4A F2 26 72 F2 F2 63 72 F2 EB 20 6B 63 F2 73 7A"},
        {35, "7.1.015", "þasiþyoò smátsminau.", "2A F2 65 6B F2 2A 64 B3 F2 F2 6E EB 20 6B 63 F2 F2 F2 65 6A 6B 63 F2 72 F2 F2 73 7A"},
        {36, "7.1.017", "jasaò ÿå.", "6C F2 6B F2 EB 20 4D F2 F2 6D 7A"},
        {37, "7.1.019", "napušsakác ca.", "72 F2 67 F2 66 62 6B F2 69 F2 C0 F2 AE AE F2 7A"},
        {38, "7.1.020", "jaÿÿasoò ÿiò.", "6C F2 4D 4D F2 6B F2 F2 6E EB 20 F2 65 4D F2 EB 7A"},
        {39, "7.1.024", "ato'm.", "44 F2 6A F2 F2 6E E7 63 F2 64 7A"},
        {40, "7.1.052", "ámi sarvanámnaò suý.", "44 F2 F2 F2 65 63 F2 20 6B F2 4A F2 26 72 F2 F2 63 72 F2 EB 20 6B F2 66 EC 64 7A"},
        {41, "7.1.054", "hrasvanadyápo nuý.", "DB 6B 4A F2 72 F2 D0 F2 F2 67 F2 F2 6E 20 72 F2 66 EC 64 7A"},
        {42, "7.1.072", "napušsakasya jhalacaò.", "72 F2 67 F2 66 62 6B F2 69 F2 C0 6B B3 F2 20 50 F2 71 F2 AE F2 EB 7A"},
        {43, "7.3.102", "supi ca.", "6B F2 66 F2 65 67 F2 20 AE F2 7A"},
        {44, "7.3.103", "bahuvacane jhalyet.", "75 F2 7D 66 4A F2 AE F2 72 F2 6E 20 50 F2 71 B3 F2 6E 6A F2 64 7A"},
        {45, "7.3.104", "osi ca.", "44 F2 F2 6E F2 65 6B F2 20 AE F2 7A"},
        {46, "7.3.108", "hrasvasya guõaò.", "DB 6B 4A F2 6B B3 F2 20 7C F2 66 43 F2 EB 7A"},
        {47, "7.3.109", "jasi ca.", "6C F2 F2 65 6B F2 20 AE F2 7A"},
        {48, "7.3.111", "gher þiti.", "49 F2 6E F2 78 2A F2 65 6A F2 7A"},
        {49, "7.3.119", "acca gheò.", "44 F2 AE AE F2 20 49 F2 6E EB 7A"},
        {50, "7.3.120", "áþo ná'striyám.", "44 F2 F2 2A F2 6E 20 72 F2 F2 E7 F2 65 F0 F2 B3 F2 F2 63 F2 64 7A"},
        {51, "8.2.039", "jhaláš jaÿo'nte.", "50 F2 71 F2 F2 62 20 6C F2 4D F2 F2 6E E7 72 6A F2 6E 7A"},
        {52, "8.2.066", "sasajuúo ruò.", "6B F2 6B F2 6C F2 66 3C F2 F2 6E 20 A9 EB 7A"},
        {53, "8.3.015", "kharavasánayor visarjanåyaò.", "4B F2 68 4A F2 6B F2 F2 72 F2 B3 F2 F2 6E F2 78 4A F2 6B F2 6C F2 26 72 F2 F2 6D B3 F2 EB 7A"},
        {54, "8.3.059", "ádeÿapratyayayoò.", "44 F2 F2 6F 6E 4D F2 D2 F2 6A B3 F2 B3 F2 B3 F2 F2 6E EB 7A"},
        {55, "8.4.056", "vá'vasáne.", "4A F2 F2 E7 4A F2 6B F2 F2 72 F2 6E 7A"},
};

// Turns "6A F2 7A" into the three bytes 106, 242 and 122. Reading stops at the end of the text or
// at the first token that is no hexadecimal number, so a typing error shortens the result instead
// of raising an error, and the comparison in the test then shows the missing tail. A token longer
// than two digits keeps its low byte: "6AF2" would give F2 alone.
std::string fromHex(const char* hex) {
    std::istringstream in(hex);
    std::string out;
    // An integer, because extracting into a char would take one character at a time: "47" would
    // arrive as '4' and '7' instead of the single byte 71.
    unsigned value = 0;
    while (in >> std::hex >> value) out.push_back(static_cast<char>(value));
    return out;
}

// Runs each row through roman() and convertToDvn() and compares the outcome with the listed bytes.
// The checks are EXPECT, not ASSERT, so one run reports every row that differs.
TEST(ShaperSutraTexts, RuleTableTextsInDevanagari) {
    // Guards against rows dropped by accident; the loop below would pass just as well on a shorter
    // table.
    EXPECT_EQ(std::size(kSutraTexts), 55u);
    for (const SutraText& s : kSutraTexts) {
        // Both sides go through dec() so that a failure prints number lists instead of unprintable
        // bytes. Nothing is lost by this: the numbers are separated by blanks, so two lists are
        // equal exactly when the bytes are.
        EXPECT_EQ(dec(convertToDvn(roman(s.romanText))), dec(fromHex(s.glyphHex)))
            << "row " << s.row << " (" << s.sutra << ") " << s.romanText;
    }
}

}  // namespace
}  // namespace morvena
