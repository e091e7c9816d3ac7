// Letter codes (DvnCode) -> Unicode Devanagari.

#include "script/display_codec.h"
#include "script/display_codec_letters.h"
#include "script/display_codec_utf8.h"

#include <array>

namespace morvena {
namespace codec_detail {
namespace {

constexpr char32_t kNukta = 0x093C;

// One row per code; up to three code points. Codes whose glyph rows are those of another
// letter (176 and 240 drawn as e, 180 and 244 as o) read as that letter, since the screen shows
// nothing else. The candra letters (178, 182 and their signs 242, 246) use the candra mark the
// font draws for them; 248 and 250, two marks of the font without a letter of the alphabet, read
// as om and the abbreviation sign.
struct CodeRow {
    int code;
    char32_t cps[3];
};

constexpr CodeRow kCodeRows[] = {
    {161, {0x0901}}, {162, {0x0902}}, {163, {0x0903}},
    // independent vowels
    {165, {0x0905}}, {166, {0x0906}}, {167, {0x0907}}, {168, {0x0908}}, {169, {0x0909}},
    {170, {0x090A}}, {171, {0x090B}}, {172, {0x0960}}, {173, {0x090C}}, {174, {0x0961}},
    {175, {0x090F}}, {176, {0x090F}}, {177, {0x0910}}, {178, {0x090D}}, {179, {0x0913}},
    {180, {0x0913}}, {181, {0x0914}}, {182, {0x0911}},
    // consonants; nukta letters as base + nukta except the three with a composed form
    {183, {0x0915}}, {184, {0x0915, kNukta}}, {185, {0x0916}}, {186, {0x0916, kNukta}},
    {187, {0x0917}}, {188, {0x0917, kNukta}}, {189, {0x0918}}, {190, {0x0919}},
    {191, {0x091A}}, {192, {0x091B}}, {193, {0x091C}}, {194, {0x091C, kNukta}},
    {195, {0x091D}}, {196, {0x091E}}, {197, {0x091F}}, {198, {0x0920}},
    {199, {0x0921}}, {200, {0x0921, kNukta}}, {201, {0x0922}}, {202, {0x0922, kNukta}},
    {203, {0x0923}}, {204, {0x0924}}, {205, {0x0925}}, {206, {0x0926}},
    {207, {0x0927}}, {208, {0x0928}}, {209, {0x0929}}, {210, {0x092A}},
    {211, {0x092B}}, {212, {0x092B, kNukta}}, {213, {0x092C}}, {214, {0x092D}},
    {215, {0x092E}}, {216, {0x092F}}, {217, {0x092F, kNukta}}, {218, {0x0930}},
    {219, {0x0931}}, {220, {0x0932}}, {221, {0x0933}}, {222, {0x0934}},
    {223, {0x0935}}, {224, {0x0936}}, {225, {0x0937}}, {226, {0x0938}}, {227, {0x0939}},
    // vowel signs
    {230, {0x093E}}, {231, {0x093F}}, {232, {0x0940}}, {233, {0x0941}}, {234, {0x0942}},
    {235, {0x0943}}, {236, {0x0944}}, {237, {0x0962}}, {238, {0x0963}}, {239, {0x0947}},
    {240, {0x0947}}, {241, {0x0948}}, {242, {0x0945}}, {243, {0x094B}}, {244, {0x094B}},
    {245, {0x094C}}, {246, {0x0949}},
    {247, {0x094D}},
    // marks
    {248, {0x0950}}, {249, {0x093D}}, {250, {0x0970}}, {251, {0x0964}},
    // ligature keys: ś + r with the i sign, and k + ś
    {252, {0x0936, 0x094D, 0x0930}}, {253, {0x0915, 0x094D, 0x0936}},
};

std::array<std::string, 256> buildLetters() {
    std::array<std::string, 256> letters;
    for (const CodeRow& row : kCodeRows) {
        std::string& s = letters[row.code];
        for (char32_t cp : row.cps) {
            if (cp != 0) {
                appendUtf8(s, cp);
            }
        }
    }
    letters[252] += "\xE0\xA4\xBF"; // the i sign of śri
    return letters;
}

} // namespace

const std::string& letterOfCode(int code) {
    static const std::array<std::string, 256> letters = buildLetters();
    return letters[static_cast<unsigned char>(code)];
}

} // namespace codec_detail

std::string dvnCodesToUnicode(std::string_view dvnCodes) {
    using namespace codec_detail;
    std::string out;
    out.reserve(dvnCodes.size() * 3);
    // True while the last letter written is a consonant (or the k + ś key) still without its
    // vowel: only then does a virama show. A virama with no consonant writes nothing, and the
    // doubled virama the parse writes for a blank at the end of a text shows once.
    bool consonantOpen = false;
    const std::size_t n = dvnCodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int code = static_cast<unsigned char>(dvnCodes[i]);
        if (isConsonantCode(code) || code == 253) {
            out += letterOfCode(code);
            consonantOpen = true;
        } else if (code == kViramaCode) {
            if (consonantOpen) {
                out += kVirama;
            }
            consonantOpen = false;
        } else if (isScriptSwitchCode(code)) {
            // a script switch writes nothing
        } else if (code == kDandaCode && i + 1 < n && static_cast<unsigned char>(dvnCodes[i + 1]) == kDandaCode) {
            out += kDoubleDanda;
            ++i;
            consonantOpen = false;
        } else if (isVowelCode(code) || isVowelSignCode(code) || isMarkCode(code) || code == 252) {
            out += letterOfCode(code);
            consonantOpen = false;
        } else if (isBinduCode(code)) {
            out += letterOfCode(code);
            consonantOpen = false;
        } else if (code == '+') {
            out += '+';
            consonantOpen = false;
        } else {
            // Any other byte is copied to the output as a glyph byte; read it as that glyph.
            out += glyphByteAlone(static_cast<unsigned char>(code));
            consonantOpen = false;
        }
    }
    return out;
}

} // namespace morvena
