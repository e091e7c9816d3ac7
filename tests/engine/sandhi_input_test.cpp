#include <gtest/gtest.h>

#include "engine/sandhi_input.h"

#include "roman.h"

using morvena::SandhiPair;

TEST(SandhiInput, SplitsAtTheFirstPlusOrElseTheFirstInnerBlank)
{
    struct Case {
        const char* text;
        std::optional<SandhiPair> pair;
    };
    const Case cases[] = {
        {"deva+indra", SandhiPair{"deva", "indra"}},
        {"deva indra", SandhiPair{"deva", "indra"}},
        {"   deva indra  ", SandhiPair{"deva", "indra"}},
        {" deva  +   indra ", SandhiPair{"deva", "indra"}},
        {"a + b + c", SandhiPair{"a", "b + c"}},
        {"r\xE1mas gacchati tatra", SandhiPair{"r\xE1mas", "gacchati tatra"}},
        {"deva", std::nullopt},
        {"  deva  ", std::nullopt},
        {"", std::nullopt},
        {"deva +", std::nullopt},
        {"+ indra", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(morvena::splitSandhiText(c.text), c.pair) << '"' << c.text << '"';
}

TEST(SandhiInput, RefusesNotationBackslashDoubleSlashAndNull)
{
    const char* refused[] = {
        "deva + indra1", "de{va + x", "a} + b", "(a + b", "a) + b", "ik* + ac", "#a + b", "a@ + b",
        "a? + b", "a & b", "$a + b", "a < b", "a > b", "a = b", "a\\b + c", "ab + c\\",
        "a//b + c", "null + indra", "deva NULL", "deva + Null", "deva\xA0indra", "deva\tindra",
    };
    for (const char* text : refused)
        EXPECT_FALSE(morvena::sandhiInputProblem(text).empty()) << '"' << text << '"';

    const char* accepted[] = {"deva + indra", "hare + ava", "hare' + va", "a/b + c", "nullam + iti",
                              "anull + a", "r\xE1mas + gacchati", "a + b + c", ""};
    for (const char* text : accepted)
        EXPECT_EQ(morvena::sandhiInputProblem(text), "") << '"' << text << '"';

    EXPECT_NE(morvena::sandhiInputProblem("deva + 5").find("\"5\""), std::string::npos);
}

TEST(SandhiInput, LowerCaseCoversTheCapitalTransliterationLetters)
{
    // ASCII, Windows-1252 pairs (Á Ÿ Š Ø) and the capitals outside them (¼ º ¯ ¾).
    EXPECT_EQ(morvena::romanLowerCase("DEVA + Indra"), "deva + indra");
    EXPECT_EQ(morvena::romanLowerCase("\xC1\x9F\x8A\xD8\xBC\xBA\xAF\xBE\xD1"), "\xE1\xFF\x9A\xF8\xBD\xBB\xB0\xBF\xF1");
    // Small letters, signs and the arrow glyph stay.
    const std::string kept = "\xE1\xFF\x87\xA0'+ ,";
    EXPECT_EQ(morvena::romanLowerCase(kept), kept);
}

TEST(SandhiInput, AWordWithTwoVowelsSideBySideIsRefused)
{
    using morvena::test::R;
    // The text typed, and the word that is no word (empty: the text may be derived).
    struct Case { const char* text; const char* word; } cases[] = {
        {"āā + indra", "āā"}, {"rāmāa + iti", "rāmāa"}, {"deva uurmi", "uurmi"}, {"rāma + ta iha eaka", "eaka"},
        {"hareiti + x", "hareiti"}, {"aiu + x", "aiu"}, {"ṛi + x", "ṛi"},
        // ai and au are one vowel each; words apart and a phrase's words are words of their own.
        {"deva + aiśvarya", ""}, {"gau + atra", ""}, {"prauga + iti", ""}, {"ta iha", ""}, {"hare + iti", ""},
        {"a + i", ""}, {"rāmo'tra + iti", ""}, {"hara + iti gacchati", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(morvena::wordWithHiatus(R(c.text)), R(c.word)) << c.text;
        const std::string problem = morvena::sandhiInputProblem(R(c.text));
        if (*c.word)
            EXPECT_NE(problem.find("two vowels side by side"), std::string::npos) << c.text << ": " << problem;
        else
            EXPECT_EQ(problem, "") << c.text;
    }
}

TEST(SandhiInput, AVisargaThatDoesNotEndItsWordIsRefused)
{
    using morvena::test::R;
    // The text typed, and the word whose visarga stands before another letter (empty: none).
    struct Case { const char* text; const char* word; } cases[] = {
        {"rāmaḥḥ + indra", "rāmaḥḥ"}, {"raḥma indra", "raḥma"}, {"ḥa + indra", "ḥa"}, {"deva + iḥndra", "iḥndra"},
        {"rāma + iti rāmaḥḥ gacchati", "rāmaḥḥ"},
        {"ḥ + a", "ḥ"}, {"deva + ḥ", "ḥ"}, {"manaḥma + x", "manaḥma"},
        // At a word's end, before a blank or "+", and inside a word before a voiceless consonant, it stands.
        {"rāmaḥ + gacchati", ""}, {"rāmaḥ+gacchati", ""}, {"rāma + iti rāmaḥ gacchati", ""},
        {"duḥkha + ta", ""}, {"śunaḥśepaḥ + raṇa", ""}, {"niḥṣaṃdhiḥ + x", ""}, {"antaḥpura + x", ""},
        {"manaḥsthita + x", ""}, {"antaḥtāpa + x", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(morvena::wordWithInnerVisarga(R(c.text)), R(c.word)) << c.text;
        const std::string problem = morvena::sandhiInputProblem(R(c.text));
        if (*c.word)
            EXPECT_NE(problem.find("visarga (ḥ) where none stands"), std::string::npos) << c.text << ": " << problem;
        else
            EXPECT_EQ(problem, "") << c.text;
    }
}
