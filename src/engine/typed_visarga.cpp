#include "engine/typed_visarga.h"

#include "engine/engine.h"
#include "script/display_codec.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace morvena {

namespace {

constexpr char kVisarga = '\xF2';

std::vector<std::string> romanWords(std::initializer_list<const char*> iast) {
    std::vector<std::string> out;
    for (const char* w : iast)
        out.push_back(iastToRoman(w));
    return out;
}

bool isOneOf(std::string_view word, const std::vector<std::string>& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The words whose own final is r, which a visarga at a pada's end hides as it hides an s: the
// indeclinables punar, antar, prātar, svar, and the stems in r (catur; gir, pur, dhur with their
// long vowel; dvār, vār). After a or ā an r stays before a voiced sound where an s becomes o, a
// or ā (punar atra, but rāmo 'tra; 6.1.113, 6.1.114, 8.3.17 act only on the r that 8.2.66 made of
// an s). After another vowel the two join alike; the r is still read, so that no step says 8.2.66
// made it of an s.
const std::vector<std::string>& rWords() {
    static const std::vector<std::string> words = romanWords({"punar", "antar", "prātar", "svar", "catur", "gir",
                                                              "gīr", "pur", "pūr", "dhur", "dhūr", "dvār", "vār"});
    return words;
}

// Words in aḥ that may stand for an s or for an r, as the pair cannot tell: the vocative of a
// stem in ṛ ends in ar (pitar, mātar, dātar, hantar, draṣṭar; svasar, nanāndar) beside the many
// words in tas (gataḥ, sutaḥ); ahan is ahar before a word and ahas before an ending (8.2.68,
// 8.2.69: ahar ahaḥ, ahobhiḥ). The adverbs in tas of the pronouns are plainly s.
bool mayStandForR(std::string_view stem) {
    static const std::vector<std::string> either = romanWords({"svasa", "nanānda", "aha"});
    static const std::vector<std::string> adverbsInTas =
        romanWords({"ata", "ita", "tata", "yata", "kuta", "amuta", "sarvata", "anyata", "itarata", "ubhayata"});
    static const std::string sta = iastToRoman("ṣṭa");
    if (isOneOf(stem, either))
        return true;
    if (stem.ends_with(sta))
        return true;
    return stem.size() > 2 && stem.ends_with("ta") && !isOneOf(stem, adverbsInTas);
}

// Before a vowel or a voiced consonant an s after a or ā and an r part ways; before a voiceless
// sound (k, c, ṭ, t, p with their aspirates, ś, ṣ, s) both are ḥ or the sibilant.
bool voicedAtStart(std::string_view word) {
    static constexpr std::string_view voiceless = "kc\xFDtp\xFF\xFAs";
    return !word.empty() && voiceless.find(word.front()) == std::string_view::npos;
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
        return out;
    }
    const bool afterA = stem.back() == 'a' || stem.back() == '\xE1';
    if (afterA && mayStandForR(stem) && voicedAtStart(second)) {
        static const std::string why = iastToRoman(
            ", which part ways before a vowel or a voiced sound (pito gacchati from pitas, pitar gacchati from the "
            "vocative pitar): type the s or r the visarga stands for.");
        out.refusal = std::string(kSandhiNotFound) + ": '" + std::string(first) + "' may stand for " + std::string(stem) +
                      "s or for " + std::string(stem) + "r" + why;
        return out;
    }
    out.word = std::string(stem) + "s";
    out.read = 's';
    return out;
}

} // namespace morvena
