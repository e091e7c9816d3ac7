// The sūtra texts of the steps come from the shipped tables: the sūtrapāṭha, and the readings of
// the sūtras whose words the steps show apart.
#include "engine/sutra_texts.h"
#include "engine/rule_table.h"

#include "script/display_codec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

using namespace morvena;

namespace {
std::string withoutBlanksAndHyphens(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '-')
            out += c;
    return out;
}
} // namespace

TEST(SutraTexts, EveryRowOfTheSutrapatha) {
    std::ifstream in(std::string(MORVENA_SOURCE_DIR) + "/data/sutrapatha.tsv");
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line); // header
    int rows = 0;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        const auto n = SutraNumber::parse(line.substr(0, tab));
        ASSERT_TRUE(n) << line;
        ASSERT_EQ(sutrapathaText(*n), line.substr(tab + 1)) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 3983);
    EXPECT_EQ(sutrapathaText({3, 4, 2}), "kriyāsamabhihāre loṭ; loṭo hisvau; vā ca tadhvamoḥ"); // its semicolons kept
    EXPECT_EQ(sutrapathaText({9, 1, 1}), "");
    EXPECT_EQ(sutrapathaText({8, 4, 69}), "");
}

TEST(SutraTexts, RuleTextsAreTheReadingOrTheSutrapathasTextWithAStop) {
    struct Case {
        SutraNumber n;
        const char* roman; // IAST of the Roman bytes
        const char* devanagari;
    };
    const Case cases[] = {
        {{8, 4, 40}, "stoḥ ścunā ścuḥ.", "स्तोः श्चुना श्चुः।"},      // no reading: the sūtrapāṭha's text
        {{6, 1, 77}, "iko yaṇ aci.", "इको यणचि।"},                    // a reading; the Devanagari joins the words
        {{1, 3, 3}, "hal-antyam.", "हलन्त्यम्।"},                      // the compound written as one word
        {{6, 1, 87}, "ād guṇaḥ.", "आद् गुणः।"},                        // words apart: the virāma stays
        {{6, 1, 123}, "avaṅ sphoṭāyanasya.", "अवङ् स्फोटायनस्य।"},    // words apart without a reading
        {{8, 3, 17}, "bho-bhago-agho-apūrvasya yo'śi.", "भो-भगो-अघो-अपूर्वस्य योऽशि।"}, // hyphens kept
        {{1, 1, 35}, "svam ajñāti-dhanākhyāyām.", "स्वमज्ञाति-धनाख्यायाम्।"},       // a pronoun's optional form
        {{6, 1, 113}, "ato ror aplutād aplute.", "अतो रोरप्लुतादप्लुते।"},      // the words the sūtrapāṭha joins
        {{6, 1, 103}, "tasmāc-chaso naḥ puṃsi.", "तस्माच्छसो नः पुंसि।"},      // the anusvāra kept
    };
    for (const Case& c : cases) {
        const RuleText t = ruleText(c.n);
        EXPECT_EQ(romanToIast(t.roman), c.roman) << c.n.plain();
        EXPECT_EQ(dvnGlyphsToUnicode(t.glyphs), c.devanagari) << c.n.plain();
    }
    EXPECT_TRUE(ruleText({9, 1, 1}).roman.empty());
}

// A reading changes only where the words part; a letter of its own (an m for the anusvāra, an
// avagraha where no a is elided, a doubled consonant) is a slip in one of the two tables, and the
// steps would show a text the sūtrapāṭha does not have. The one reading that undoes a sandhi at a
// word's end is listed.
TEST(SutraTexts, ReadingsSpellTheSutrapathasLetters) {
    const std::map<std::string, std::string> knownDifferences = {
        // The ending ām before ṅyos, where the sūtrapāṭha has the sandhi āṅṅyos.
        {"4.1.2", "svaujasamauṭ-chaṣṭā-bhyām-bhis-ṅe-bhyām-bhyas-ṅasi-bhyām-bhyas-ṅas-os-ām-ṅyos-sup"},
    };
    std::set<SutraNumber> seen;
    for (const RuleReading& r : ruleReadings()) {
        EXPECT_TRUE(seen.insert(r.number).second) << r.number.plain() << " has two readings";
        const std::string_view shipped = sutrapathaText(r.number);
        ASSERT_FALSE(shipped.empty()) << r.number.plain();
        if (r.iast.empty())
            continue;
        const auto known = knownDifferences.find(r.number.plain());
        if (known != knownDifferences.end()) {
            EXPECT_EQ(r.iast, known->second);
            EXPECT_NE(withoutBlanksAndHyphens(r.iast), withoutBlanksAndHyphens(shipped)) << r.number.plain();
        } else {
            EXPECT_EQ(withoutBlanksAndHyphens(r.iast), withoutBlanksAndHyphens(shipped)) << r.number.plain();
        }
        bool exact = false;
        iastToRoman(r.iast, &exact);
        EXPECT_TRUE(exact) << r.number.plain() << ": a letter the Roman bytes cannot hold";
    }
    // Every rule of the table has its text.
    for (const SutraRule& rule : ruleTable().rules)
        EXPECT_FALSE(ruleText(rule.sutra).roman.empty()) << rule.sutraNum;
}
