#include "engine/typed_visarga.h"

#include "engine/engine.h"
#include "engine/krt_domain.h"
#include "engine/roman_words.h"
#include "script/display_codec.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace morvena {

namespace {

constexpr char kVisarga = '\xF2';

// The words whose own final is r, which a visarga at a pada's end hides as it hides an s: the
// indeclinables punar, antar, prātar, svar (and the Vedic sanutar, amnar), and the stems in r (catur; gir, pur, dhur with their
// long vowel; dvār, vār). After a or ā an r stays before a voiced sound where an s becomes o, a
// or ā (punar atra, but rāmo 'tra; 6.1.113, 6.1.114, 8.3.17 act only on the r that 8.2.66 made of
// an s). After another vowel the two join alike; the r is still read, so that no step says 8.2.66
// made it of an s.
const std::vector<std::string>& rWords() {
    static const std::vector<std::string> words = romanWords({"punar", "antar", "prātar", "svar", "sanutar", "amnar", "catur",
                                                              "gir", "gīr", "pur", "pūr", "dhur", "dhūr", "dvār", "vār"});
    return words;
}

// Words that are plainly s-words though their shape does not say so: the forms of the pronouns
// and the adverbs of one syllable (saḥ, kaḥ, naḥ, hyaḥ, śvaḥ), the prefixes nis and dus, and the
// adverbs in tas of the pronouns (tataḥ, kutaḥ). Stems without the final.
bool plainlyS(std::string_view stem) {
    static const std::vector<std::string> words =
        romanWords({"sa", "sya", "ka", "ya", "na", "va", "hya", "śva", "kā", "yā", "tā", "ni", "du", "bho", "ata", "ita",
                    "tata", "yata", "kuta", "amuta", "sarvata", "anyata", "itarata", "ubhayata"});
    return isOneOf(stem, words);
}

// Words whose visarga may stand for an s or for an r, as the word cannot tell: a word of one
// syllable, or one in a consonant and ḥ, may be a root in r (car, tvar, kṣar; cur, gur) as well as one in s; the vocative of a
// stem in ṛ ends in ar (pitar, mātar, dātar, hantar, draṣṭar; svasar, nanāndar) beside the many
// words in tas (gataḥ, sutaḥ); ahan is ahar before a word and ahas before an ending (8.2.68,
// 8.2.69: ahar ahaḥ, ahobhiḥ); bhuvaḥ is written bhuvar too.
bool mayStandForR(std::string_view stem) {
    static const std::vector<std::string> either = romanWords({"svasa", "nanānda", "aha", "bhuva"});
    static const std::string sta = iastToRoman("ṣṭa");
    static constexpr std::string_view vowels = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eo";
    // After ṃ it is the s of a root in ṃs (śaṃs, dhvaṃs); after another consonant the root may end
    // in a cluster with s or with r (bharts, kuts; mantr, yantr).
    if (plainlyS(stem) || stem.back() == '\x9A')
        return false;
    if (vowels.find(stem.back()) == std::string_view::npos)
        return true;
    std::size_t syllables = 0;
    for (std::size_t i = 0; i < stem.size(); ++i)
        if (vowels.find(stem[i]) != std::string_view::npos && !(i > 0 && stem[i - 1] == 'a' && (stem[i] == 'i' || stem[i] == 'u')))
            ++syllables; // ai and au are one vowel
    if (syllables <= 1 || isOneOf(stem, either) || stem.ends_with(sta))
        return true;
    return stem.ends_with("ta");
}

// Before a vowel or a voiced consonant an s after a or ā and an r part ways; before a voiceless
// sound (k, c, ṭ, t, p with their aspirates, ś, ṣ, s) both are ḥ or the sibilant.
bool voicedAtStart(std::string_view word) {
    static constexpr std::string_view voiceless = "kc\xFDtp\xFF\xFAs";
    return !word.empty() && voiceless.find(word.front()) == std::string_view::npos;
}

// The word's two readings before the second word, after a or ā where they part ways: "pito
// gacchati from pitas, pitar gacchati from pitar". The s after a is o before a voiced consonant
// (6.1.114) and before a, which is then dropped (6.1.109: pito 'tra); before another vowel it is
// dropped (8.3.19: pita iha), and after ā always (devā atra).
std::string twoReadings(std::string_view stem, std::string_view second) {
    const std::string s(stem), next(second);
    std::string withS;
    const bool beforeShortA = next.front() == 'a' && (next.size() == 1 || (next[1] != 'i' && next[1] != 'u'));
    if (stem.back() == 'a' && beforeShortA)
        withS = s.substr(0, s.size() - 1) + "o '" + next.substr(1);
    else if (stem.back() == 'a' && std::string_view("a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eo").find(next.front()) == std::string_view::npos)
        withS = s.substr(0, s.size() - 1) + "o " + next;
    else
        withS = s + " " + next;
    return withS + " from " + s + "s, " + s + "r " + next + " from " + s + "r";
}

} // namespace

TypedVisarga readTypedVisarga(std::string_view first, std::string_view second) {
    TypedVisarga out;
    out.word = std::string(first);
    if (first.size() < 2 || first.back() != kVisarga)
        return out;
    const std::string_view stem = first.substr(0, first.size() - 1);
    if (isOneOf(std::string(stem) + "r", rWords())) {
        out.word = std::string(stem) + "r";
        out.read = 'r';
        // Not for gir, pur, dhur, whose i or u a pada's end lengthens (8.2.76: gīr), nor before a
        // kṛt suffix, where the word may be a root.
        static const std::vector<std::string> shortBeforeR = romanWords({"gir", "pur", "dhur"});
        out.keptR = voicedAtStart(second) && !isOneOf(out.word, shortBeforeR) &&
                    !isRootBeforeKrtSuffix(out.word, second);
        return out;
    }
    // Before a kṛt suffix the word is a root of the Dhātupāṭha typed with a visarga: read it as the
    // root it spells, and ask where it spells two (the checks of a root before its suffix then run).
    const std::string withS = std::string(stem) + "s", withR = std::string(stem) + "r";
    const bool sRoot = isRootBeforeKrtSuffix(withS, second), rRoot = isRootBeforeKrtSuffix(withR, second);
    if (sRoot && rRoot) {
        out.refusal = std::string(kSandhiNotFound) + ": '" + std::string(first) + "' may stand for the root " + withS +
                      " or the root " + withR + ": type the s or r the visarga stands for.";
        return out;
    }
    if (sRoot || rRoot) {
        out.word = sRoot ? withS : withR;
        out.read = sRoot ? 's' : 'r';
        return out;
    }
    const bool afterA = stem.back() == 'a' || stem.back() == '\xE1';
    if (mayStandForR(stem)) {
        const std::string lead = std::string(kSandhiNotFound) + ": '" + std::string(first) + "' may stand for " +
                                 std::string(stem) + "s or for " + std::string(stem) + "r";
        static const std::string partWays = iastToRoman(": type the s or r the visarga stands for.");
        static const std::string insideWord = iastToRoman(
            ", which part ways inside one word, where no pada's end makes them one (8.2.66): type the s or r the "
            "visarga stands for.");
        if (afterA && voicedAtStart(second)) {
            out.refusal = lead + ", which part ways before a vowel or a voiced sound (" + twoReadings(stem, second) + ")" +
                          partWays;
            return out;
        }
        out.insideWordRefusal = lead + insideWord;
    }
    out.word = std::string(stem) + "s";
    out.read = 's';
    return out;
}

} // namespace morvena
