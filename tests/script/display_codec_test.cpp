// Display codec: Roman bytes <-> IAST, letter codes and glyph bytes -> Unicode Devanagari, and
// typed Devanagari back to bytes.

#include "script/display_codec.h"
#include "script/glyph_tables.h"
#include "script/shaper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace morvena {
namespace {

// "6B F2 70" -> the three bytes.
std::string hexBytes(std::string_view hex) {
    std::string out;
    std::istringstream in{std::string(hex)};
    std::string token;
    while (in >> token) {
        out.push_back(static_cast<char>(std::stoi(token, nullptr, 16)));
    }
    return out;
}

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

std::string byteString(int b) {
    return std::string(1, static_cast<char>(b));
}

// Counts code points and checks that the text is well-formed UTF-8.
bool isValidUtf8(const std::string& s, std::size_t* count = nullptr) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            return false;
        }
        for (int k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += len;
        ++n;
    }
    if (count != nullptr) {
        *count = n;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Roman bytes <-> IAST

TEST(RomanIast, EveryByteShowsAsOneCharacterOfItsOwnAndComesBack) {
    std::set<std::string> seen;
    for (int b = 0; b < 256; ++b) {
        const std::string shown = romanToIast(byteString(b));
        std::size_t count = 0;
        ASSERT_TRUE(isValidUtf8(shown, &count)) << "byte " << b;
        EXPECT_EQ(count, 1u) << "byte " << b;
        EXPECT_TRUE(seen.insert(shown).second) << "byte " << b << " shares its character " << shown;
        bool exact = false;
        EXPECT_EQ(iastToRoman(shown, &exact), byteString(b)) << "byte " << b;
        EXPECT_TRUE(exact) << "byte " << b;
    }
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(iastToRoman(romanToIast(all)), all);
}

TEST(RomanIast, TheUtf16TextIsTheUtf8TextUnitForUnit) {
    // Every byte alone and all of them in one text: the UTF-16 text, written out as UTF-8, is the
    // UTF-8 text.
    auto asUtf8 = [](const std::u16string& units) {
        std::string out;
        for (char16_t u : units) {
            if (u < 0x80) {
                out.push_back(static_cast<char>(u));
            } else if (u < 0x800) {
                out.push_back(static_cast<char>(0xC0 | (u >> 6)));
                out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
            } else {
                out.push_back(static_cast<char>(0xE0 | (u >> 12)));
                out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
            }
        }
        return out;
    };
    auto utf16 = [](const std::string& bytes) {
        std::u16string units(bytes.size() + 1, u'#'); // the unit past the end stays as it was
        romanToIastUtf16(bytes, units.data());
        EXPECT_EQ(units.back(), u'#') << "written past the text's end";
        units.pop_back();
        return units;
    };
    std::string all;
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(asUtf8(utf16(byteString(b))), romanToIast(byteString(b))) << "byte " << b;
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(asUtf8(utf16(all)), romanToIast(all));
    EXPECT_EQ(utf16(""), u"");
}

TEST(RomanIast, LettersAndSignsShowAsTransliteration) {
    struct Case {
        int byte;
        const char* shown;
    };
    const Case cases[] = {
        {225, "ā"}, {193, "Ā"}, {229, "ī"}, {197, "Ī"}, {237, "ū"}, {205, "Ū"}, {248, "ṛ"}, {216, "Ṛ"},
        {189, "ṝ"}, {188, "Ṝ"}, {243, "ḷ"}, {211, "Ḷ"}, {187, "ḹ"}, {186, "Ḹ"}, {154, "ṃ"}, {138, "Ṃ"},
        {242, "ḥ"}, {210, "Ḥ"}, {254, "ṅ"}, {222, "Ṅ"}, {241, "ñ"}, {209, "Ñ"}, {253, "ṭ"}, {221, "Ṭ"},
        {240, "ḍ"}, {208, "Ḍ"}, {245, "ṇ"}, {213, "Ṇ"}, {255, "ś"}, {159, "Ś"}, {250, "ṣ"}, {218, "Ṣ"},
        {227, "ē"}, {195, "Ē"}, {236, "ō"}, {204, "Ō"}, {176, "ṁ"}, {175, "Ṁ"}, {191, "ḻ"}, {190, "Ḻ"},
        {135, "→"},
        // the rest of Windows-1252: markup bytes, punctuation, the no-break space
        {130, "‚"}, {149, "•"}, {150, "–"}, {178, "²"}, {181, "µ"}, {160, "\u00A0"}, {128, "€"},
        // unassigned Windows-1252 slots keep the C1 control of the same value
        {129, "\u0081"}, {141, "\u008D"}, {157, "\u009D"},
        {'k', "k"}, {'\r', "\r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(romanToIast(byteString(c.byte)), c.shown) << "byte " << c.byte;
    }
    EXPECT_EQ(romanToIast(std::string(1, '\0')), std::string(1, '\0'));
    EXPECT_EQ(romanToIast("r\xE1ma\x9A \x9F" "ak\xFDi"), "rāmaṃ Śakṭi");
}

TEST(RomanIast, TypedTextBackToBytes) {
    struct Case {
        const char* typed;
        std::string roman;
        bool exact;
    };
    const std::vector<Case> cases = {
        {"rāmaḥ", "r\xE1ma\xF2", true},
        {"Śiva-sūtra", "\x9Fiva-s\xEDtra", true},
        {"kṛṣṇa", "k\xF8\xFA\xF5" "a", true},
        // decomposed letters are composed first
        {"ra\u0304ma", "r\xE1ma", true},
        {"r\u0323\u0304", "\xBD", true},
        {"s\u0301an\u0303", "\xFF" "a\xF1", true},
        // characters no byte shows
        {"á", "?", false},      // the Latin-1 letter that byte 225 no longer shows as
        {"‡", "?", false},      // the Windows-1252 character of byte 135, which shows as "→"
        {"k\u0308", "k?", false}, // a combining mark that composes with nothing
        {"अ", "?", false},
        {"\xFF\xFE", "??", false}, // not UTF-8 at all
        {"\xE0\xA4", "??", false}, // cut-off sequence
        {"", "", true},
    };
    for (const Case& c : cases) {
        bool exact = !c.exact;
        EXPECT_EQ(iastToRoman(c.typed, &exact), c.roman) << c.typed;
        EXPECT_EQ(exact, c.exact) << c.typed;
    }
    EXPECT_EQ(iastToRoman("ṃ"), "\x9A"); // the flag is optional
}

// A typed word is read as stored text is, trimmed of its outer blanks; a control character is no
// letter of a word, though iastToRoman keeps it for stored texts. The number of the first
// character that cannot be read counts the characters of the text as given.
TEST(RomanIast, TypedWordsAreTrimmedAndControlCharactersRefused) {
    struct Case {
        const char* typed;
        std::string roman;     // when read
        std::size_t badAt;     // 0: read
        char32_t bad;
    };
    const std::vector<Case> cases = {
        {"  rāmaḥ ", "r\xE1ma\xF2", 0, 0},
        {"a + b c", "a + b c", 0, 0},
        {"   ", "", 0, 0},
        {"dev\na", "", 4, U'\n'},
        {"deva\r\n", "", 5, U'\r'},
        {"\ta", "", 1, U'\t'},
        {"a\x01", "", 2, 0x01},
        {"a\x1F", "", 2, 0x1F},
        {"a\x7F", "", 2, 0x7F},
        {"a\u0090", "", 2, 0x90}, // a C1 control, though a byte shows as it
        {"ra\u0304m\x02", "", 5, 0x02}, // a decomposed letter counts its mark
        {"rāдa", "", 3, 0x0434},
        {"\xFF" "a", "", 1, 0xFFFD}, // not UTF-8
    };
    for (const Case& c : cases) {
        const TypedWord w = readTypedWord(c.typed);
        EXPECT_EQ(w.read(), c.badAt == 0) << c.typed;
        EXPECT_EQ(w.roman, c.roman) << c.typed;
        EXPECT_EQ(w.badAt, c.badAt) << c.typed;
        EXPECT_EQ(w.badCharacter, c.bad) << c.typed;
    }
    EXPECT_EQ(iastToRoman("dev\na"), "dev\na"); // stored text keeps its control bytes
}

// ṁ, the anusvāra as ISO 15919 and many keyboards write it, is ṃ in a typed word, composed or
// not, small or capital; stored text keeps it as the sign of its own byte (the anunāsika mark).
TEST(RomanIast, TypedWordsReadTheAnusvaraWithTheDotAboveAsTheOneBelow) {
    struct Case {
        const char* typed;
        std::string roman;
    };
    const std::vector<Case> cases = {
        {"ahaṁ", "aha\x9A"}, {"aham\u0307", "aha\x9A"}, {"AHAṀ", "AHA\x8A"},
        {"saṁskṛta", "sa\x9Ask\xF8ta"}, {"ahaṃ", "aha\x9A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readTypedWord(c.typed).roman, c.roman) << c.typed;
        bool exact = false;
        EXPECT_EQ(typedIastToRoman(c.typed, &exact), c.roman) << c.typed;
        EXPECT_TRUE(exact) << c.typed;
    }
    EXPECT_EQ(iastToRoman("ṁṀ"), "\xB0\xAF");
    bool exact = true;
    EXPECT_EQ(typedIastToRoman("kṁд", &exact), "k\x9A?");
    EXPECT_FALSE(exact);
}

// ---------------------------------------------------------------------------
// Letter codes -> Unicode

TEST(DvnCodes, LettersOfTheCodeStream) {
    struct Case {
        std::string codes;
        const char* unicode;
    };
    const std::vector<Case> cases = {
        {bytes({183}), "क"},
        {bytes({183, 247}), "क्"},
        {bytes({183, 247, 247}), "क्"},           // a blank at the end doubles the virama
        {bytes({183, 247, 225}), "क्ष"},
        {bytes({218, 230, 193}), "राज"},
        {bytes({204, 204, 210, 231}), "ततपि"},     // tat api
        {bytes({204, 204, 247, 32, 191}), "तत् च"},
        {bytes({226, 243, 249, 227, 215, 247}), "सोऽहम्"},
        {bytes({218, 230, 215, 163}), "रामः"},
        {bytes({165, 162}), "अं"},
        {bytes({183, 241}), "कै"},
        {bytes({183, 245}), "कौ"},
        {bytes({49, 46, 50}), "1.2"},
        {bytes({183, 251}), "क।"},
        {bytes({183, 251, 251}), "क॥"},
        {bytes({184, 209, 219, 222}), "क़ऩऱऴ"},
        {bytes({252}), "श्रि"},
        {bytes({253, 230}), "क्शा"},
        {bytes({247}), ""},                         // a virama after no consonant writes nothing
        {bytes({130, 129, 143}), ""},               // script switches write nothing
        {bytes({43}), "+"},
        {bytes({171, 172, 173, 174}), "ऋॠऌॡ"},
        {bytes({178, 182, 183, 242, 183, 246}), "ऍऑकॅकॉ"},
        {bytes({183, 161}), "कँ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dvnCodesToUnicode(c.codes), c.unicode);
    }
}

// ---------------------------------------------------------------------------
// Glyph bytes -> Unicode: what the shaper writes

TEST(DvnGlyphs, ClustersAsTheShaperDrawsThem) {
    struct Case {
        const char* what;
        std::string glyphs;
        const char* unicode;
    };
    const std::vector<Case> cases = {
        {"ka", bytes({105, 242, 192}), "क"},
        {"k", bytes({105, 242, 100, 192}), "क्"},
        {"kā", bytes({105, 242, 192, 242}), "का"},
        {"ko", bytes({105, 242, 192, 242, 110}), "को"},
        {"kai", bytes({105, 242, 115, 192}), "कै"},
        {"kṣa", bytes({35, 242}), "क्ष"},
        {"kṣma", bytes({35, 99, 242}), "क्ष्म"},
        {"tra", bytes({36, 242}), "त्र"},
        {"ntra", bytes({114, 36, 242}), "न्त्र"},
        {"strī", bytes({240, 242, 242, 109}), "स्त्री"},
        {"ddha", bytes({254}), "द्ध"},
        {"hma", bytes({239, 242}), "ह्म"},
        {"jña", bytes({37, 242}), "ज्ञ"},
        {"vma", bytes({74, 242, 100, 99, 242}), "व्म"},
        {"ṭya", bytes({236, 238, 242}), "ट्य"},
        {"hṇa", bytes({212, 100, 67, 242}), "ह्ण"},
        // reph: drawn after its cluster, read in front of it
        {"arka", bytes({68, 242, 105, 242, 38, 192}), "अर्क"},
        {"karma", bytes({105, 242, 192, 99, 242, 38}), "कर्म"},
        {"kārya", bytes({105, 242, 192, 242, 179, 242, 38}), "कार्य"},
        {"rge", bytes({124, 242, 116}), "र्गे"},
        {"rkeṃ", bytes({105, 242, 88, 192}), "र्कें"},
        // i sign: drawn in front of its cluster, read after it
        {"kiṃ", bytes({242, 69, 105, 242, 192}), "किं"},
        {"kki", bytes({242, 101, 105, 242, 204, 105, 242, 192}), "क्कि"},
        {"sti", bytes({242, 101, 107, 106, 242}), "स्ति"},
        {"dvi", bytes({242, 101, 220}), "द्वि"},
        {"kri", bytes({242, 101, 172, 242, 192}), "क्रि"},
        {"rkiṃ", bytes({242, 92, 105, 242, 192}), "र्किं"},
        {"ṭki", bytes({236, 100, 242, 101, 105, 242, 192}), "ट्कि"},
        {"śri", bytes({242, 101, 222, 242}), "श्रि"},
        {"kśa", bytes({105, 242, 204, 77, 242}), "क्श"},
        // u and ū signs, r strokes, one-glyph syllables
        {"ṅku", bytes({185, 167}), "ङ्कु"},
        {"ṭṭu", bytes({198, 167}), "ट्टु"},
        {"kku", bytes({105, 242, 204, 105, 242, 102, 192}), "क्कु"},
        {"ru rū", bytes({169, 32, 170}), "रु रू"},
        {"kru", bytes({172, 242, 102, 192}), "क्रु"},
        {"dru", bytes({234, 102}), "द्रु"},
        {"śru", bytes({222, 242, 102}), "श्रु"},
        {"ghra", bytes({73, 242, 180}), "घ्र"},
        {"cra", bytes({174, 242, 207}), "च्र"},
        {"chra", bytes({237, 94}), "छ्र"},
        {"ṭru ṭrū", bytes({236, 229, 32, 236, 166}), "ट्रु ट्रू"},
        {"ṣṭra", bytes({228, 94}), "ष्ट्र"},
        {"dṛ hṛ kṛ", bytes({162, 32, 203, 32, 105, 242, 61, 192}), "दृ हृ कृ"},
        {"kṛṃ", bytes({105, 242, 61, 98, 192}), "कृं"},
        {"kaḥ", bytes({105, 242, 192, 235}), "कः"},
        {"kam̐", bytes({105, 242, 192, 66}), "कँ"},
        {"ś with virama and anusvara", bytes({77, 242, 98, 100}), "श्ं"},
        // independent vowels and the signs drawn with them
        {"a aṃ", bytes({68, 242, 32, 68, 242, 98}), "अ अं"},
        {"ā", bytes({68, 242, 242}), "आ"},
        {"o au", bytes({68, 242, 242, 110, 32, 68, 242, 242, 115}), "ओ औ"},
        {"e ai", bytes({83, 32, 83, 110}), "ए ऐ"},
        {"ī īṃ", bytes({70, 38, 32, 70, 165}), "ई ईं"},
        {"im̐", bytes({70, 66}), "इँ"},
        {"ṛ ṝ ḷ", bytes({36, 242, 43, 32, 36, 242, 247, 32, 201}), "ऋ ॠ ऌ"},
        {"candra e, candra o", bytes({83, 64, 32, 68, 242, 242, 64}), "ऍ ऑ"},
        {"adhi", bytes({68, 242, 242, 101, 79, 242}), "अधि"},
        // nukta letters
        {"qa", bytes({93, 105, 242, 192}), "क़"},
        {"ṛa", bytes({230, 91}), "ड़"},
        {"n + nukta", bytes({93, 114, 242}), "ऩ"},
        // words
        {"vāk kim", bytes({74, 242, 242, 242, 101, 105, 242, 204, 105, 242, 192, 99, 242, 100}), "वाक्किम्"},
        {"tat api", bytes({106, 242, 106, 242, 242, 101, 103, 242}), "ततपि"},
        {"so'ham.", bytes({107, 242, 242, 110, 231, 125, 99, 242, 100, 122}), "सोऽहम्।"},
        {"double danda", bytes({122, 122}), "॥"},
        {"plus", bytes({163}), "+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dvnGlyphsToUnicode(c.glyphs), c.unicode) << c.what;
    }
}

TEST(DvnGlyphs, EveryFormOfTheGlyphTablesReadsAsItsLetters) {
    namespace g = morvena::glyphs;
    auto seq = [](const g::GlyphSeq& s) { return std::string(s.view()); };
    auto tail = [](int t) { return t != 0 ? byteString(t) : std::string(); };
    // Glyphs that the tables give to two letters (ṟ drawn as r, the ligatures of y and y with
    // nukta, the sign codes drawn as ḷ, e and o) read as the first of them only.
    std::set<std::string> seen;
    auto firstTime = [&seen](const std::string& glyphs) { return seen.insert(glyphs).second; };
    for (int code = 183; code <= 227; ++code) {
        const g::ConsonantRow* row = g::consonantRow(code);
        if (row->full.empty()) {
            continue;
        }
        const std::string nukta = row->nukta != 0 ? byteString(row->nukta) : std::string();
        const std::string letter = dvnCodesToUnicode(bytes({code}));
        const std::string full = nukta + seq(row->full) + tail(row->fullTail);
        if (firstTime(full)) {
            EXPECT_EQ(dvnGlyphsToUnicode(full), letter) << "full " << code;
        }
        // half form in front of k
        const std::string half = nukta + seq(row->half) + tail(row->halfTail) + (row->wholeDrawn ? "\x64" : "");
        EXPECT_EQ(dvnGlyphsToUnicode(half + "\x69\xF2\xC0"), dvnCodesToUnicode(bytes({code, 247, 183}))) << "half " << code;
        if (!row->ra.empty()) {
            EXPECT_EQ(dvnGlyphsToUnicode(nukta + seq(row->ra) + tail(row->raTail)),
                      dvnCodesToUnicode(bytes({code, 247, 218})))
                << "r form " << code;
        }
    }
    for (const g::Ligature2& l : g::conjFullTable) {
        if (l.first == 229 || !firstTime(seq(l.glyphs))) {
            continue;
        }
        EXPECT_EQ(dvnGlyphsToUnicode(seq(l.glyphs)), dvnCodesToUnicode(bytes({l.first, 247, l.second})))
            << "ligature " << int(l.first) << " " << int(l.second);
    }
    for (const g::Ligature3& l : g::conj3Table) {
        EXPECT_EQ(dvnGlyphsToUnicode(seq(l.glyphs)), dvnCodesToUnicode(bytes({l.a, 247, l.b, 247, l.c})));
    }
    // Every sign combination on k: the i sign in front, the others after it; the hook of k in
    // front of the ā, ī, o and au signs.
    for (int sign = 229; sign <= 246; ++sign) {
        for (bool reph : {false, true}) {
            for (int bindu : {0, 161, 162}) {
                const std::string combo = seq(g::signComboGlyphs(g::signComboIndex(sign, reph, bindu)));
                if (!firstTime("sign " + combo)) {
                    continue;
                }
                const bool hookFirst = sign == 230 || sign == 232 || sign >= 243;
                const std::string glyphs = sign == 231 ? combo + "\x69\xF2\xC0"
                                           : hookFirst ? "\x69\xF2\xC0" + combo
                                                       : "\x69\xF2" + combo + "\xC0";
                // The dotted hooks and the dotted reph draw a candrabindu like an anusvara.
                const bool ownCandrabindu = combo.find('\x42') != std::string::npos;
                const int shownBindu = bindu == 161 && !ownCandrabindu ? 162 : bindu;
                std::string codes = reph ? bytes({218, 247, 183}) : bytes({183});
                if (sign != 229) {
                    codes += byteString(sign);
                }
                if (shownBindu != 0) {
                    codes += byteString(shownBindu);
                }
                EXPECT_EQ(dvnGlyphsToUnicode(glyphs), dvnCodesToUnicode(codes))
                    << "sign " << sign << " reph " << reph << " bindu " << bindu;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Glyph bytes -> Unicode: the ready-made Devanagari stored with the program

struct ReadyMade {
    const char* name;
    const char* hex;
    const char* unicode;
};

void expectDecodes(const std::vector<ReadyMade>& texts) {
    for (const ReadyMade& t : texts) {
        EXPECT_EQ(dvnGlyphsToUnicode(hexBytes(t.hex)), t.unicode) << t.name;
    }
}

TEST(DvnReadyMade, ViewCaptions) {
    expectDecodes({
        {"Sutra", "6B F2 70 24 F2 62", "सूत्रं"},
        {"Pada-Patha", "67 F2 6F 67 F2 F2 22 EB", "पदपाठः"},
        {"AnuVritti", "44 F2 72 F2 66 4A F2 3D F2 65 CA F2 EB", "अनुवृत्तिः"},
        {"Vartika", "4A F2 F2 F2 78 6A F2 69 F2 C0 EB", "वार्तिकः"},
        {"Kashika", "69 F2 C0 F2 F2 65 4D F2 69 F2 C0 F2", "काशिका"},
        {"Siddhanta Kaumudi", "F2 65 6B F2 FE F2 72 6A F2 69 F2 C0 F2 73 63 F2 66 6F F2 6D", "सिद्धान्तकौमुदी"},
        {"Madhya Kaumudi", "63 F2 4F B0 F2 69 F2 C0 F2 73 63 F2 66 6F F2 6D", "मध्यकौमुदी"},
        {"Laghu Kaumudi", "71 F2 49 F2 66 69 F2 C0 F2 73 63 F2 66 6F F2 6D", "लघुकौमुदी"},
    });
}

TEST(DvnReadyMade, RuleTexts) {
    // Two stored texts differ from their Roman sūtra and read as their glyphs stand: 6.1.069
    // holds the ṅ glyph twice (eṅ, ṅ, hr), and in 6.1.089 the ṭh of "ṭhsu" is missing, which
    // leaves a virama glyph alone after the blank.
    const std::vector<ReadyMade> rules = {
        {"1.3.002", "47 67 F2 6F 6E 4D F2 6E E7 6C F2 72 F2 66 72 F2 F2 F2 65 6B F2 69 F2 C0 20 46 6A F2 64 7A", "उपदेशेऽजनुनासिक इत्।"},
        {"1.3.003", "7D 71 F2 72 6A B3 F2 63 F2 64 7A", "हलन्त्यम्।"},
        {"1.3.007", "AE F2 66 EC 70 7A", "चुटू।"},
        {"1.3.008", "71 F2 4D F2 69 F2 CC 4A F2 6A F2 F2 65 FE 6A F2 6E 7A", "लशक्वतद्धिते।"},
        {"1.3.009", "6A F2 6B B3 F2 20 71 F2 F2 6E 67 F2 EB 7A", "तस्य लोपः।"},
        {"6.1.069", "53 2A 64 2A DB 6B 4A F2 F2 6A F2 64 20 6B F2 63 75 F2 66 FE 6E EB 7A", "एङ्ङह्रस्वात् सम्बुद्धेः।"},
        {"6.1.077", "46 69 F2 C0 F2 6E 20 B3 F2 43 F2 F2 65 AE F2 7A", "इको यणचि।"},
        {"6.1.078", "53 AE F2 F2 6E E7 B3 F2 4A F2 F2 B3 F2 F2 4A F2 EB 7A", "एचोऽयवायावः।"},
        {"6.1.079", "4A F2 F2 72 6A F2 F2 6E 20 F2 65 B3 F2 20 D2 F2 6A B3 F2 B3 F2 6E 7A", "वान्तो यि प्रत्यये।"},
        {"6.1.087", "44 F2 F2 6F 64 20 7C F2 66 43 F2 EB 7A", "आद् गुणः।"},
        {"6.1.088", "4A F2 3D F2 65 FE 68 6E F2 65 AE F2 7A", "वृद्धिरेचि।"},
        {"6.1.089", "53 6A B3 F2 6E 4F F2 6A B3 F2 70 20 64 6B F2 66 7A", "एत्येधत्यू ्सु।"},
        {"6.1.091", "47 67 F2 6B F2 7C F2 F2 26 6F 64 20 24 F2 2B F2 65 6A F2 20 4F F2 F2 6A F2 F2 73 7A", "उपसर्गाद् ऋति धातौ।"},
        {"6.1.094", "53 F2 65 2A 20 67 F2 68 AA 67 F2 63 F2 64 7A", "एङि पररूपम्।"},
        {"6.1.095", "44 F2 F2 6E 63 F2 F2 2A F2 6E 4D AE F2 7A", "ओमाङोश्च।"},
        {"6.1.101", "44 F2 69 F2 C0 EB 20 6B F2 4A F2 43 F2 74 20 6F F2 6D 49 F2 26 EB 7A", "अकः सवर्णे दीर्घः।"},
        {"6.1.102", "D2 F2 4C F2 63 F2 B3 F2 F2 6E EB 20 67 F2 70 4A F2 26 6B F2 4A F2 43 F2 26 EB 7A", "प्रथमयोः पूर्वसवर्णः।"},
        {"6.1.103", "6A F2 6B 63 F2 F2 AE ED 6B F2 F2 6E 20 72 F2 EB 20 67 F2 66 F2 65 63 6B F2 7A", "तस्माच्छसो नः पुम्सि।"},
        {"6.1.104", "72 F2 F2 F2 65 6F F2 65 AE F2 7A", "नादिचि।"},
        {"6.1.107", "44 F2 F2 65 63 F2 20 67 F2 70 4A F2 26 EB 7A", "अमि पूर्वः।"},
        {"6.1.109", "53 2A EB 20 67 F2 6F F2 72 6A F2 F2 6F F2 65 6A F2 7A", "एङः पदान्तादति।"},
        {"6.1.110", "2A F2 65 6B F2 20 2A 6B F2 F2 6E 4D AE F2 7A", "ङसि ङसोश्च।"},
        {"6.1.113", "44 F2 6A F2 F2 6E 20 68 F2 6E E7 68 67 71 F2 66 6A F2 F2 6F 67 71 F2 66 6A F2 6E 7A", "अतो रोऽरप्लुतादप्लुते।"},
        {"6.1.114", "7D F2 65 4D F2 20 AE F2 7A", "हशि च।"},
        {"6.1.123", "44 F2 4A F2 2A 64 20 6B 48 F2 C0 F2 6E EC F2 B3 F2 72 F2 6B B3 F2 7A", "अवङ् स्फोटायनस्य।"},
        {"6.1.124", "46 72 EA 6E 20 AE F2 7A", "इन्द्रे च।"},
        {"6.1.128", "24 F2 2B 6A B3 F2 69 F2 C0 EB 7A", "ऋत्यकः।"},
        {"6.3.111", "77 5E 71 F2 F2 6E 67 F2 6E 20 67 F2 70 4A F2 26 6B B3 F2 20 6F F2 6D 49 F2 F2 74 E7 43 F2 EB 7A", "ढ्रलोपे पूर्वस्य दीर्घोऽणः।"},
        {"6.4.003", "72 F2 F2 F2 65 63 F2 7A", "नामि।"},
        {"6.4.008", "6B F2 4A F2 26 72 F2 F2 63 F2 6B 4C F2 F2 72 F2 6E 20 AE F2 F2 6B F2 63 75 F2 66 FE F2 73 7A", "सर्वनामस्थाने चासम्बुद्धौ।"},
        {"7.1.009", "44 F2 6A F2 F2 6E 20 F2 65 59 F2 6B F2 20 53 6E 6B F2 64 7A", "अतो भिस ऐस्।"},
        {"7.1.012", "EC F2 2A F2 65 6B F2 2A 6B F2 F2 F2 65 63 F2 72 F2 F2 6A 6B B3 F2 F2 EB 7A", "टाङसिङसामिनात्स्याः।"},
        {"7.1.013", "2A 6E B3 F2 26 EB 7A", "ङेर्यः।"},
        {"7.1.014", "6B F2 4A F2 26 72 F2 F2 63 72 F2 EB 20 6B 63 F2 73 7A", "सर्वनाम्नः स्मै।"},
        {"7.1.015", "2A F2 65 6B F2 2A 64 B3 F2 F2 6E EB 20 6B 63 F2 F2 F2 65 6A 6B 63 F2 72 F2 F2 73 7A", "ङसिङ्योः स्मात्स्मिनौ।"},
        {"7.1.017", "6C F2 6B F2 EB 20 4D F2 F2 6D 7A", "जसः शी।"},
        {"7.1.019", "72 F2 67 F2 66 62 6B F2 69 F2 C0 F2 AE AE F2 7A", "नपुंसकाच्च।"},
        {"7.1.020", "6C F2 4D 4D F2 6B F2 F2 6E EB 20 F2 65 4D F2 EB 7A", "जश्शसोः शिः।"},
        {"7.1.024", "44 F2 6A F2 F2 6E E7 63 F2 64 7A", "अतोऽम्।"},
        {"7.1.052", "44 F2 F2 F2 65 63 F2 20 6B F2 4A F2 26 72 F2 F2 63 72 F2 EB 20 6B F2 66 EC 64 7A", "आमि सर्वनाम्नः सुट्।"},
        {"7.1.054", "DB 6B 4A F2 72 F2 D0 F2 F2 67 F2 F2 6E 20 72 F2 66 EC 64 7A", "ह्रस्वनद्यापो नुट्।"},
        {"7.1.072", "72 F2 67 F2 66 62 6B F2 69 F2 C0 6B B3 F2 20 50 F2 71 F2 AE F2 EB 7A", "नपुंसकस्य झलचः।"},
        {"7.3.102", "6B F2 66 F2 65 67 F2 20 AE F2 7A", "सुपि च।"},
        {"7.3.103", "75 F2 7D 66 4A F2 AE F2 72 F2 6E 20 50 F2 71 B3 F2 6E 6A F2 64 7A", "बहुवचने झल्येत्।"},
        {"7.3.104", "44 F2 F2 6E F2 65 6B F2 20 AE F2 7A", "ओसि च।"},
        {"7.3.108", "DB 6B 4A F2 6B B3 F2 20 7C F2 66 43 F2 EB 7A", "ह्रस्वस्य गुणः।"},
        {"7.3.109", "6C F2 F2 65 6B F2 20 AE F2 7A", "जसि च।"},
        {"7.3.111", "49 F2 6E F2 78 2A F2 65 6A F2 7A", "घेर्ङिति।"},
        {"7.3.119", "44 F2 AE AE F2 20 49 F2 6E EB 7A", "अच्च घेः।"},
        {"7.3.120", "44 F2 F2 2A F2 6E 20 72 F2 F2 E7 F2 65 F0 F2 B3 F2 F2 63 F2 64 7A", "आङो नाऽस्त्रियाम्।"},
        {"8.2.039", "50 F2 71 F2 F2 62 20 6C F2 4D F2 F2 6E E7 72 6A F2 6E 7A", "झलां जशोऽन्ते।"},
        {"8.2.066", "6B F2 6B F2 6C F2 66 3C F2 F2 6E 20 A9 EB 7A", "ससजुषो रुः।"},
        {"8.3.015", "4B F2 68 4A F2 6B F2 F2 72 F2 B3 F2 F2 6E F2 78 4A F2 6B F2 6C F2 26 72 F2 F2 6D B3 F2 EB 7A", "खरवसानयोर्विसर्जनीयः।"},
        {"8.3.059", "44 F2 F2 6F 6E 4D F2 D2 F2 6A B3 F2 B3 F2 B3 F2 F2 6E EB 7A", "आदेशप्रत्यययोः।"},
        {"8.4.056", "4A F2 F2 E7 4A F2 6B F2 F2 72 F2 6E 7A", "वाऽवसाने।"},
    };
    expectDecodes(rules);
}

TEST(DvnReadyMade, NatvaTexts) {
    expectDecodes({
        {"8.4.002", "44 F2 EC 64 69 F2 66 C0 67 4A F2 F2 2A 64 72 F2 66 63 4A B3 F2 4A F2 F2 B3 F2 6E E7 F2 65 67 F2 7A",
         "अट्कुप्वाङ्नुम्व्यवायेऽपि।"},
        {"8.4.037", "67 F2 6F F2 72 6A F2 6B B3 F2 7A", "पदान्तस्य।"},
    });
}

TEST(DvnReadyMade, CaseCaptions) {
    expectDecodes({
        {"case captions",
         "F2 65 4A F2 59 F2 F2 65 69 F2 CC 6A F2 EB 2C 53 69 F2 C0 4A F2 AE F2 72 F2 63 F2 64 2C F2 65 DC 4A F2 AE F2 72 "
         "F2 63 F2 64 2C 75 F2 7D 66 4A F2 AE F2 72 F2 63 F2 64 2C 31 2E 20 D2 F2 4C F2 63 F2 F2 2C 6B F2 62 2E 20 D2 F2 "
         "4C F2 63 F2 F2 2C 32 2E 20 F2 65 DC 6A F2 F2 6D B3 F2 F2 2C 33 2E 20 6A F2 3D 6A F2 F2 6D B3 F2 F2 2C 34 2E 20 "
         "AE F2 6A F2 66 4C F2 F2 61 2C 35 2E 20 67 F2 E1 F2 63 F2 F2 6D 2C 36 2E 20 3C F2 FF F2 6D 2C 37 2E 20 6B F2 67 "
         "6A F2 63 F2 F2 6D",
         "विभक्तिः,एकवचनम्,द्विवचनम्,बहुवचनम्,1. प्रथमा,सं. प्रथमा,2. द्वितीया,3. तृतीया,4. चतुर्थी,5. पञ्चमी,"
         "6. षष्ठी,7. सप्तमी"},
    });
}

TEST(DvnReadyMade, UpasargasAndTicker) {
    expectDecodes({
        {"upasargas",
         "D2 F2 2C 67 F2 68 F2 2C 44 F2 67 F2 2C 6B F2 63 F2 64 2C 44 F2 72 F2 66 2C 44 F2 4A F2 2C F2 65 72 F2 6B F2 64 "
         "2C F2 65 72 F2 68 64 2C 6F 66 6B F2 64 2C 6F 66 68 64 2C F2 65 4A F2 2C 44 F2 F2 2A 64 2C F2 65 72 F2 2C 44 F2 "
         "F2 65 4F F2 2C 44 F2 F2 65 67 F2 2C 44 F2 F2 65 6A F2 2C 6B F2 66 2C 47 6F 64 2C 44 F2 F2 65 59 F2 2C D2 F2 F2 "
         "65 6A F2 2C 67 F2 F2 65 68 2C 47 67 F2",
         "प्र,परा,अप,सम्,अनु,अव,निस्,निर्,दुस्,दुर्,वि,आङ्,नि,अधि,अपि,अति,सु,उद्,अभि,प्रति,परि,उप"},
        {"ticker 1.1",
         "47 67 F2 6B F2 7C F2 74 43 F2 20 4F F2 F2 6A 4A F2 4C F2 F2 74 20 75 F2 71 F2 F2 6F 72 B3 F2 24 F2 20 72 F2 F2 "
         "6D B3 F2 6A F2 6E 7A",
         "उपसर्गेण धात्वर्थो बलादन्यत्र नीयते।"},
        {"ticker 1.2",
         "D2 F2 7D F2 68 F2 7D F2 68 6B F2 62 7D F2 68 F2 65 4A F2 7D F2 68 67 F2 F2 65 68 7D F2 68 4A F2 6A F2 64 7A 7A",
         "प्रहाराहारसंहारविहारपरिहारवत्॥"},
        // "&&" is the reph doubled for a label that takes "&" as an access-key marker: one reph.
        {"ticker 2.1",
         "4F F2 F2 6A 4A F2 4C F2 A5 20 75 F2 F2 4F F2 6A F2 6E 20 69 F2 C0 F2 65 4D AE F2 6A F2 64 2C 20 69 F2 C0 F2 65 "
         "4D AE F2 6A F2 64 20 6A F2 63 F2 72 F2 66 4A F2 6A F2 26 26 6A F2 6E 7A",
         "धात्वर्थं बाधते कश्चित्, कश्चित् तमनुवर्तते।"},
        {"ticker 2.2",
         "6A F2 63 F2 6E 4A F2 20 F2 65 4A F2 F2 65 4D F2 72 F2 E4 EE F2 72 B3 F2 F2 6E E7 72 F2 4C F2 26 69 F2 C0 F2 6E "
         "E7 72 B3 F2 EB 20 D2 F2 B3 F2 66 6C B3 F2 6A F2 6E 7A 7A",
         "तमेव विशिनष्ट्यन्योऽनर्थकोऽन्यः प्रयुज्यते॥"},
    });
}

TEST(DvnReadyMade, MaheshvaraSutrasAndVerse) {
    expectDecodes({
        {"1", "44 F2 46 47 43 F2 64 7A", "अइउण्।"},
        {"2", "24 F2 2B C9 69 F2 64 C0 7A", "ऋऌक्।"},
        {"3", "53 44 F2 F2 6E 2A 64 7A", "एओङ्।"},
        {"4", "53 6E 44 F2 F2 73 AE F2 64 7A", "ऐऔच्।"},
        {"5", "7D B0 F2 4A F2 68 EC 64 7A", "हयवरट्।"},
        {"6", "71 F2 43 F2 64 7A", "लण्।"},
        {"7", "5F F2 63 F2 2A 43 F2 72 F2 63 F2 64 7A", "ञमङणनम्।"},
        {"8", "50 F2 59 F2 5F F2 64 7A", "झभञ्।"},
        {"9", "49 F2 77 4F F2 3C F2 64 7A", "घढधष्।"},
        {"10", "6C F2 75 F2 7C F2 5B 6F 4D F2 64 7A", "जबगडदश्।"},
        {"11", "4B F2 48 F2 C0 ED 22 4C F2 AE F2 EC 6A F2 4A F2 64 7A", "खफछठथचटतव्।"},
        {"12", "69 F2 C0 67 F2 B0 F2 64 7A", "कपय्।"},
        {"13", "4D F2 3C F2 6B F2 68 64 7A", "शषसर्।"},
        {"14", "7D 71 F2 64 7A", "हल्।"},
        {"verse 1", "72 F2 3D CA F2 F2 4A F2 6B F2 F2 72 F2 6E 20 72 F2 EC 68 F2 6C F2 68 F2 6C F2 F2 6E",
         "नृत्तावसाने नटराजराजो"},
        {"verse 2", "72 F2 72 F2 F2 6F 20 77 69 F2 CC 69 F2 C0 F2 62 20 72 F2 4A F2 67 F2 E1 F2 4A F2 F2 68 63 F2 64 7A",
         "ननाद ढक्कां नवपञ्चवारम्।"},
        {"verse 3",
         "47 FE 6A F2 66 26 26 69 F2 C0 F2 63 F2 EB 20 6B F2 72 F2 69 F2 C0 F2 F2 65 6F F2 65 6B F2 FE F2 72 F2 64",
         "उद्धर्तुकामः सनकादिसिद्धान्"},
        {"verse 4",
         "53 6A F2 F2 65 DC 63 F2 4D F2 74 20 F2 65 4D F2 4A F2 6B F2 70 24 F2 6C F2 F2 71 F2 63 F2 64 7A 7A",
         "एतद्विमर्शे शिवसूत्रजालम्॥"},
        {"intro verse 1",
         "72 F2 3D CA F2 F2 4A F2 6B F2 F2 72 F2 6E 20 72 F2 EC 68 F2 6C F2 68 F2 6C F2 F2 6E 20 72 F2 72 F2 F2 6F 20 77 "
         "69 F2 CC 69 F2 C0 F2 62 20 72 F2 4A F2 67 F2 E1 F2 4A F2 F2 68 63 F2 64 7A",
         "नृत्तावसाने नटराजराजो ननाद ढक्कां नवपञ्चवारम्।"},
        {"intro verse 2",
         "47 FE 6A F2 66 26 26 69 F2 C0 F2 63 F2 EB 20 6B F2 72 F2 69 F2 C0 F2 F2 65 6F F2 65 6B F2 FE F2 72 F2 64 20 53 "
         "6A F2 F2 65 DC 63 F2 4D F2 74 20 F2 65 4D F2 4A F2 6B F2 70 24 F2 6C F2 F2 71 F2 63 F2 64 7A 7A",
         "उद्धर्तुकामः सनकादिसिद्धान् एतद्विमर्शे शिवसूत्रजालम्॥"},
        {"verse lines joined by U+00A0", "7D 71 F2 64 A0 6C F2 75 F2", "हल्\u00A0जब"},
    });
}

// ---------------------------------------------------------------------------
// Glyph bytes -> Unicode: bad input

TEST(DvnGlyphs, UnknownBytesDecodeToTheReplacementCharacter) {
    for (int b : {126, 128, 135, 159, 173, 216, 253}) {
        EXPECT_EQ(dvnGlyphsToUnicode(byteString(b)), "\uFFFD") << b;
    }
    // an unknown byte inside a word leaves its neighbours alone
    EXPECT_EQ(dvnGlyphsToUnicode(bytes({105, 242, 192, 126, 105, 242, 192})), "क\uFFFDक");
    // hooks of the i, ī, o signs without their stem
    EXPECT_EQ(dvnGlyphsToUnicode(bytes({101, 109})), "\uFFFD\uFFFD");
    EXPECT_EQ(dvnGlyphsToUnicode(""), "");
}

TEST(DvnGlyphs, AViramaStaysInItsOwnSyllable) {
    // A virama after a glyph that draws a consonant with its sign (ru, dru, hṛ) follows that
    // syllable, even when a syllable before it ends in a bare bindu.
    const struct {
        std::string glyphs;
        const char* unicode;
    } cases[] = {
        {bytes({105, 242, 192, 98, 169, 100}), "कंरु्"},
        {bytes({105, 242, 192, 98, 203, 100}), "कंहृ्"},
        {bytes({105, 242, 192, 98, 236, 229, 100}), "कंट्रु्"},
        {bytes({105, 242, 192, 98, 32, 169, 100}), "कं रु्"},
        // the bindu of a dead consonant still reads after its virama
        {bytes({105, 242, 192, 98, 100}), "क्ं"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dvnGlyphsToUnicode(c.glyphs), c.unicode);
    }
}

TEST(DvnGlyphs, AnyBytesDecodeToWellFormedText) {
    // Every pair of bytes, and longer random runs, decode without failing to valid UTF-8.
    std::string pair(2, '\0');
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            pair[0] = static_cast<char>(a);
            pair[1] = static_cast<char>(b);
            ASSERT_TRUE(isValidUtf8(dvnGlyphsToUnicode(pair))) << a << " " << b;
        }
    }
    std::uint32_t seed = 7;
    std::string run;
    for (int k = 0; k < 20000; ++k) {
        run.clear();
        const int len = 1 + static_cast<int>(seed % 24);
        for (int i = 0; i < len; ++i) {
            seed = seed * 1664525u + 1013904223u;
            run.push_back(static_cast<char>(seed >> 24));
        }
        ASSERT_TRUE(isValidUtf8(dvnGlyphsToUnicode(run)));
        ASSERT_TRUE(isValidUtf8(dvnCodesToUnicode(run)));
    }
}

// ---------------------------------------------------------------------------
// Typing: Unicode Devanagari -> Roman bytes -> glyph bytes

TEST(DvnTyping, RomanSpellingKeepsTheLetters) {
    struct Case {
        const char* typed;
        std::string roman;
    };
    const std::vector<Case> cases = {
        {"रामः", "r\xE1ma\xF2"},
        {"कृष्णं", "k\xF8\xFA\xF5" "a\x9A"},
        {"तत् अपि", "tat  api"},       // two blanks keep the virama before the next word
        {"तत् च", "tat  ca"},
        {"वाक्", "v\xE1k"},
        {"क्ह", "k ha"},                 // k + h, not the aspirate kh
        {"ख", "kha"},
        {"अइउण्", "a iu\xF5"},           // a then i would read as ai: a blank keeps them apart
        {"कइ", "ka i"},
        {"सोऽहम्।", "so'ham."},
        {"१२", "12"},
        {"॥", ".."},
        {"क़लम", "kalama"},             // nukta letters take their base letter
        {"कँ", "ka\x9A"},                // the candrabindu is written as the anusvara
        {"ॡ ळ x", "\xBB ? ?"},          // ḹ, then letters without a Roman letter
        // a consonant keeps its virama before a bindu, a digit and the vowel ṝ with one blank
        {"क्ं", "k \x9A"},
        {"क्ः", "k \xF2"},
        {"क्1", "k 1"},
        {"श्ॠ", "\xFF \xBD"},
        // two blanks read as one, so a run of n blanks is written as 2n - 1
        {"क  ख", "ka   kha"},
        {"तत्   च", "tat     ca"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unicodeDvnToRoman(c.typed), c.roman) << c.typed;
    }
}

TEST(DvnTyping, TypedDevanagariComesBackFromTheGlyphs) {
    struct Case {
        const char* typed;
        const char* shown; // nullptr: the text as typed
    };
    const Case cases[] = {
        {"रामः", nullptr}, {"कृष्णः", nullptr}, {"धर्मक्षेत्रे कुरुक्षेत्रे", nullptr}, {"तत् च", nullptr},
        {"तत् अपि", nullptr}, {"सोऽहम्।", nullptr}, {"उपदेशेऽजनुनासिक इत्।", nullptr}, {"हलन्त्यम्।", nullptr},
        {"वृद्धिरादैच्।", nullptr}, {"प्रत्याहार", nullptr}, {"स्त्री", nullptr}, {"कार्त्स्न्य", nullptr},
        {"ऊर्ध्व", nullptr}, {"लक्ष्म्याः", nullptr}, {"श्रीः", nullptr}, {"ॠ ऌ", nullptr}, {"ऐ औ ओं", nullptr},
        {"उद्धर्तुकामः सनकादिसिद्धान्", nullptr}, {"एतद्विमर्शे शिवसूत्रजालम्॥", nullptr},
        {"प्रहाराहारसंहारविहारपरिहारवत्॥", nullptr}, {"धात्वर्थं बाधते कश्चित्, कश्चित् तमनुवर्तते।", nullptr},
        {"क्ह", nullptr},
        {"क्ं", nullptr}, {"वाक्ः", nullptr}, {"क्1", nullptr}, {"श्ॠ", nullptr}, {"राम  कृष्ण", nullptr},
        {"तत्  च", nullptr}, {"  शि", nullptr},
        // what the Roman encoding cannot keep apart comes back with a blank, or as its nearest letters
        {"अइउण्", "अ इउण्"},
        {"१२", "12"},
        {"क़", "क"},
    };
    for (const Case& c : cases) {
        const std::string glyphs = unicodeDvnToGlyphs(c.typed);
        EXPECT_EQ(glyphs, convertToDvn(unicodeDvnToRoman(c.typed))) << c.typed;
        EXPECT_EQ(dvnGlyphsToUnicode(glyphs), c.shown != nullptr ? c.shown : c.typed) << c.typed;
    }
}

TEST(DvnTyping, WhatTheScreenShowsTypesBackTheSame) {
    // Devanagari as the screen shows it for random Roman texts (letters, blanks, digits and
    // punctuation), typed back, shows the same again.
    std::string alphabet = "aAiIuUeEokgcjtdnpbmyrlvsh .'0123456789(),-+!?:;/";
    for (int b : {225, 229, 237, 248, 189, 243, 227, 236, 154, 242, 254, 241, 253, 240, 245, 255, 250}) {
        alphabet.push_back(static_cast<char>(b));
    }
    std::uint32_t seed = 12;
    int mismatches = 0;
    for (int t = 0; t < 50000; ++t) {
        std::string roman;
        seed = seed * 1664525u + 1013904223u;
        for (int n = 1 + static_cast<int>((seed >> 24) % 8); n > 0; --n) {
            seed = seed * 1664525u + 1013904223u;
            roman.push_back(alphabet[(seed >> 16) % alphabet.size()]);
        }
        const std::string shown = dvnGlyphsToUnicode(convertToDvn(roman));
        const std::string again = dvnGlyphsToUnicode(unicodeDvnToGlyphs(shown));
        if (again != shown && ++mismatches <= 10) {
            ADD_FAILURE() << romanToIast(roman) << ": shown " << shown << ", typed back " << again;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace morvena
