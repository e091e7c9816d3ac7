#include "engine/sutra_texts.h"

#include "script/display_codec.h"
#include "script/shaper.h"

#include <algorithm>
#include <vector>

namespace morvena {

namespace {

struct SutraTextRow {
    SutraNumber number;
    const char* iast;
};

constexpr SutraTextRow kSutraTexts[] = {
#include "sutra_texts.inc"
};

constexpr RuleReading kReadings[] = {
#include "rule_readings.inc"
};

// The Roman text with every blank doubled: the shaper then keeps the words apart, a word's final
// consonant with its virāma instead of in a cluster with the next word's first letter.
std::string wordsApart(const std::string& roman) {
    std::string out;
    for (char c : roman) {
        out += c;
        if (c == ' ')
            out += ' ';
    }
    return out;
}

std::string withoutHyphens(std::string roman) {
    roman.erase(std::remove(roman.begin(), roman.end(), '-'), roman.end());
    return roman;
}

} // namespace

std::string_view sutrapathaText(SutraNumber n) {
    // The table is in the sūtrapāṭha's order; a copy sorted by number makes the look-up safe
    // whatever order the file keeps.
    static const std::vector<SutraTextRow> sorted = [] {
        std::vector<SutraTextRow> rows(std::begin(kSutraTexts), std::end(kSutraTexts));
        std::stable_sort(rows.begin(), rows.end(),
                         [](const SutraTextRow& a, const SutraTextRow& b) { return a.number < b.number; });
        return rows;
    }();
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), n,
                                     [](const SutraTextRow& row, SutraNumber k) { return row.number < k; });
    return it != sorted.end() && it->number == n ? std::string_view(it->iast) : std::string_view();
}

std::span<const RuleReading> ruleReadings() { return kReadings; }

RuleText ruleText(SutraNumber n) {
    std::string_view iast = sutrapathaText(n);
    if (iast.empty())
        return {};
    RuleGlyphs glyphs = RuleGlyphs::CompoundsJoined;
    for (const RuleReading& r : kReadings)
        if (r.number == n) {
            if (!r.iast.empty())
                iast = r.iast;
            glyphs = r.glyphs;
            break;
        }
    RuleText text;
    text.roman = iastToRoman(iast) + ".";
    switch (glyphs) {
    case RuleGlyphs::CompoundsJoined: text.glyphs = convertToDvn(withoutHyphens(text.roman)); break;
    case RuleGlyphs::WordsApart: text.glyphs = convertToDvn(wordsApart(withoutHyphens(text.roman))); break;
    case RuleGlyphs::AsWritten: text.glyphs = convertToDvn(text.roman); break;
    }
    return text;
}

} // namespace morvena
