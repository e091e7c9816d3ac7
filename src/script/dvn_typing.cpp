// Typed Unicode Devanagari -> Roman bytes -> glyph bytes.

#include "script/display_codec.h"
#include "script/display_codec_utf8.h"
#include "script/shaper.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace morvena {
namespace {

using codec_detail::nextUtf8;

enum class Cls : std::uint8_t { Other, Consonant, Vowel, Sign, Virama, Bindu, Skip, Nukta };

struct Entry {
    Cls cls = Cls::Other;
    const char* roman = nullptr; // Roman letters (without the inherent a for consonants); nullptr: none
};

// Roman spelling of the Devanagari block U+0900..U+097F. Letters the Roman encoding has no
// letter for (the candra and short vowels, the Dravidian consonants) have no entry; nukta
// letters take their base letter; the candrabindu is written as the anusvara, its nearest sign.
Entry lookup(char32_t cp) {
    Entry e;
    switch (cp) {
    // consonants
    case 0x0915: case 0x0958: return {Cls::Consonant, "k"};
    case 0x0916: case 0x0959: return {Cls::Consonant, "kh"};
    case 0x0917: case 0x095A: return {Cls::Consonant, "g"};
    case 0x0918: return {Cls::Consonant, "gh"};
    case 0x0919: return {Cls::Consonant, "\xFE"};
    case 0x091A: return {Cls::Consonant, "c"};
    case 0x091B: return {Cls::Consonant, "ch"};
    case 0x091C: case 0x095B: return {Cls::Consonant, "j"};
    case 0x091D: return {Cls::Consonant, "jh"};
    case 0x091E: return {Cls::Consonant, "\xF1"};
    case 0x091F: return {Cls::Consonant, "\xFD"};
    case 0x0920: return {Cls::Consonant, "\xFDh"};
    case 0x0921: case 0x095C: return {Cls::Consonant, "\xF0"};
    case 0x0922: case 0x095D: return {Cls::Consonant, "\xF0h"};
    case 0x0923: return {Cls::Consonant, "\xF5"};
    case 0x0924: return {Cls::Consonant, "t"};
    case 0x0925: return {Cls::Consonant, "th"};
    case 0x0926: return {Cls::Consonant, "d"};
    case 0x0927: return {Cls::Consonant, "dh"};
    case 0x0928: case 0x0929: return {Cls::Consonant, "n"};
    case 0x092A: return {Cls::Consonant, "p"};
    case 0x092B: case 0x095E: return {Cls::Consonant, "ph"};
    case 0x092C: return {Cls::Consonant, "b"};
    case 0x092D: return {Cls::Consonant, "bh"};
    case 0x092E: return {Cls::Consonant, "m"};
    case 0x092F: case 0x095F: return {Cls::Consonant, "y"};
    case 0x0930: case 0x0931: return {Cls::Consonant, "r"};
    case 0x0932: return {Cls::Consonant, "l"};
    case 0x0935: return {Cls::Consonant, "v"};
    case 0x0936: return {Cls::Consonant, "\xFF"};
    case 0x0937: return {Cls::Consonant, "\xFA"};
    case 0x0938: return {Cls::Consonant, "s"};
    case 0x0939: return {Cls::Consonant, "h"};
    // independent vowels
    case 0x0905: return {Cls::Vowel, "a"};
    case 0x0906: return {Cls::Vowel, "\xE1"};
    case 0x0907: return {Cls::Vowel, "i"};
    case 0x0908: return {Cls::Vowel, "\xE5"};
    case 0x0909: return {Cls::Vowel, "u"};
    case 0x090A: return {Cls::Vowel, "\xED"};
    case 0x090B: return {Cls::Vowel, "\xF8"};
    case 0x0960: return {Cls::Vowel, "\xBD"};
    case 0x090C: return {Cls::Vowel, "\xF3"};
    case 0x0961: return {Cls::Vowel, "\xBB"};
    case 0x090F: return {Cls::Vowel, "e"};
    case 0x0910: return {Cls::Vowel, "ai"};
    case 0x0913: return {Cls::Vowel, "o"};
    case 0x0914: return {Cls::Vowel, "au"};
    // vowel signs
    case 0x093E: return {Cls::Sign, "\xE1"};
    case 0x093F: return {Cls::Sign, "i"};
    case 0x0940: return {Cls::Sign, "\xE5"};
    case 0x0941: return {Cls::Sign, "u"};
    case 0x0942: return {Cls::Sign, "\xED"};
    case 0x0943: return {Cls::Sign, "\xF8"};
    case 0x0944: return {Cls::Sign, "\xBD"};
    case 0x0962: return {Cls::Sign, "\xF3"};
    case 0x0963: return {Cls::Sign, "\xBB"};
    case 0x0947: return {Cls::Sign, "e"};
    case 0x0948: return {Cls::Sign, "ai"};
    case 0x094B: return {Cls::Sign, "o"};
    case 0x094C: return {Cls::Sign, "au"};
    case 0x094D: return {Cls::Virama, ""};
    case 0x0901: case 0x0902: return {Cls::Bindu, "\x9A"};
    case 0x0903: return {Cls::Bindu, "\xF2"};
    case 0x093C: return {Cls::Nukta, ""};
    case 0x200C: case 0x200D: return {Cls::Skip, ""};
    // marks and digits
    case 0x093D: return {Cls::Other, "'"};
    case 0x0964: return {Cls::Other, "."};
    case 0x0965: return {Cls::Other, ".."};
    case 0x0950: return {Cls::Other, "o\x9A"};
    default: break;
    }
    if (cp >= 0x0966 && cp <= 0x096F) {
        static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        return {Cls::Other, digits[cp - 0x0966]};
    }
    // Characters the Devanagari font draws as themselves pass unchanged; "+" comes back from the
    // glyph the shaper writes for it.
    switch (cp) {
    case ' ': return {Cls::Other, " "};
    case '\t': return {Cls::Other, "\t"};
    case '\r': return {Cls::Other, "\r"};
    case '\n': return {Cls::Other, "\n"};
    case 0x00A0: return {Cls::Other, "\xA0"};
    case '!': return {Cls::Other, "!"};
    case '(': return {Cls::Other, "("};
    case ')': return {Cls::Other, ")"};
    case ',': return {Cls::Other, ","};
    case '-': return {Cls::Other, "-"};
    case '+': return {Cls::Other, "+"};
    case '.': return {Cls::Other, "."};
    case '/': return {Cls::Other, "/"};
    case ':': return {Cls::Other, ":"};
    case ';': return {Cls::Other, ";"};
    case '?': return {Cls::Other, "?"};
    default: break;
    }
    if (cp >= '0' && cp <= '9') {
        static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        return {Cls::Other, digits[cp - '0']};
    }
    return e;
}

bool takesAspirate(const char* roman) {
    // The stops whose Roman letter followed by "h" would read as their aspirate.
    if (roman == nullptr || roman[0] == '\0' || roman[1] != '\0') {
        return false;
    }
    switch (static_cast<unsigned char>(roman[0])) {
    case 'k': case 'g': case 'c': case 'j': case 't': case 'd': case 'p': case 'b': case 0xFD: case 0xF0:
        return true;
    default:
        return false;
    }
}

bool isBlank(const Entry& e) {
    return e.cls == Cls::Other && e.roman != nullptr && e.roman[0] == ' ' && e.roman[1] == '\0';
}

// True when a blank after a consonant and before `roman` makes its first letter the vowel sign of
// that consonant (the Roman vowels other than the long vocalic r).
bool startsVowelSign(const char* roman) {
    return static_cast<unsigned char>(roman[0]) != 0xBD;
}

} // namespace

std::string unicodeDvnToRoman(std::string_view utf8) {
    // Read the text into entries first, so that a consonant can look at what follows it.
    std::vector<Entry> items;
    items.reserve(utf8.size() / 3 + 1);
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        Entry e = lookup(nextUtf8(utf8, pos));
        if (e.cls == Cls::Skip || e.cls == Cls::Nukta) {
            continue; // joiners carry nothing; a nukta letter is written as its base letter
        }
        items.push_back(e);
    }

    std::string out;
    out.reserve(utf8.size());
    // The state of the Roman parse that will read `out`: the last letter is a consonant without
    // its vowel (a dead consonant), or the text ends in the letter a (alone or inherent).
    bool deadConsonant = false;
    const char* deadLetter = nullptr;
    bool endsInA = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Entry& e = items[i];
        switch (e.cls) {
        case Cls::Consonant: {
            if (deadConsonant && takesAspirate(deadLetter) && e.roman[0] == 'h') {
                out += ' '; // "k h" keeps k + h apart from the aspirate kh
            }
            out += e.roman;
            const Cls next = i + 1 < items.size() ? items[i + 1].cls : Cls::Other;
            if (next == Cls::Virama) {
                deadConsonant = true;
                deadLetter = e.roman;
                endsInA = false;
                ++i;
            } else if (next == Cls::Sign) {
                out += items[i + 1].roman;
                deadConsonant = false;
                endsInA = false;
                ++i;
            } else {
                out += 'a';
                deadConsonant = false;
                endsInA = true;
            }
            break;
        }
        case Cls::Vowel:
            if (deadConsonant) {
                // One blank before a letter that cannot be a vowel sign joins the words with the
                // virama shown; before any other vowel two blanks keep the virama and the vowel apart.
                out += startsVowelSign(e.roman) ? "  " : " ";
            } else if (endsInA && (e.roman[0] == 'i' || e.roman[0] == 'u')) {
                out += ' '; // a then i or u would read as ai or au
            }
            out += e.roman;
            deadConsonant = false;
            endsInA = e.roman[0] == 'a' && e.roman[1] == '\0';
            break;
        case Cls::Sign:
            // A sign with no consonant before it has no Roman spelling of its own: write its vowel.
            if (deadConsonant) {
                out += "  ";
            }
            out += e.roman;
            deadConsonant = false;
            endsInA = false;
            break;
        case Cls::Bindu:
            if (deadConsonant) {
                out += ' '; // the consonant keeps its virama, and the bindu follows it
            }
            out += e.roman;
            deadConsonant = false;
            endsInA = false;
            break;
        case Cls::Virama:
            break; // a virama that follows no consonant has nothing to write
        case Cls::Other:
            if (e.roman == nullptr) {
                out += '?';
            } else if (isBlank(e)) {
                // The Roman parse reads two blanks as one, so a run of n blanks is written as
                // 2n - 1 of them; a word that ends in a virama keeps it with at least two.
                std::size_t run = 1;
                while (i + run < items.size() && isBlank(items[i + run])) {
                    ++run;
                }
                out.append(std::max<std::size_t>(2 * run - 1, deadConsonant ? 2 : 1), ' ');
                i += run - 1;
            } else {
                if (deadConsonant && e.roman[0] >= '0' && e.roman[0] <= '9') {
                    out += ' '; // a digit right after a consonant would drop its virama
                }
                out += e.roman;
            }
            deadConsonant = false;
            endsInA = false;
            break;
        case Cls::Skip:
        case Cls::Nukta:
            break;
        }
    }
    return out;
}

std::string unicodeDvnToGlyphs(std::string_view utf8) {
    return convertToDvn(unicodeDvnToRoman(utf8));
}

} // namespace morvena
