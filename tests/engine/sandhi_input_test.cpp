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

namespace {

// A typed text, and the word in it that is no word (empty: the text may be derived).
struct WordCase {
    const char* text;
    const char* word;
};

// Each text's word as `find` finds it, and the input check's refusal of the text naming `why`
// (nothing refused where there is no such word).
template <std::size_t N>
void expectNoWordFound(std::string_view (*find)(std::string_view), const WordCase (&cases)[N], std::string_view why)
{
    using morvena::test::R;
    for (const WordCase& c : cases) {
        EXPECT_EQ(find(R(c.text)), R(c.word)) << c.text;
        const std::string problem = morvena::sandhiInputProblem(R(c.text));
        if (*c.word)
            EXPECT_NE(problem.find(why), std::string::npos) << c.text << ": " << problem;
        else
            EXPECT_EQ(problem, "") << c.text;
    }
}

} // namespace

TEST(SandhiInput, AWordWithTwoVowelsSideBySideIsRefused)
{
    const WordCase cases[] = {
        {"āā + indra", "āā"}, {"rāmāa + iti", "rāmāa"}, {"deva uurmi", "uurmi"}, {"rāma + ta iha eaka", "eaka"},
        {"hareiti + x", "hareiti"}, {"aiu + x", "aiu"}, {"ṛi + x", "ṛi"},
        // ai and au are one vowel each; words apart and a phrase's words are words of their own.
        {"deva + aiśvarya", ""}, {"gau + atra", ""}, {"prauga + iti", ""}, {"ta iha", ""}, {"hare + iti", ""},
        {"a + i", ""}, {"rāmo'tra + iti", ""}, {"hara + iti gacchati", ""},
    };
    expectNoWordFound(morvena::wordWithHiatus, cases, "two vowels side by side");
}

TEST(SandhiInput, AVisargaThatDoesNotEndItsWordIsRefused)
{
    const WordCase cases[] = {
        {"rāmaḥḥ + indra", "rāmaḥḥ"}, {"raḥma indra", "raḥma"}, {"ḥa + indra", "ḥa"}, {"deva + iḥndra", "iḥndra"},
        {"rāma + iti rāmaḥḥ gacchati", "rāmaḥḥ"},
        {"ḥ + a", "ḥ"}, {"deva + ḥ", "ḥ"}, {"manaḥma + x", "manaḥma"},
        // At a word's end, before a blank or "+", and inside a word before a voiceless consonant, it stands.
        {"rāmaḥ + gacchati", ""}, {"rāmaḥ+gacchati", ""}, {"rāma + iti rāmaḥ gacchati", ""},
        {"duḥkha + ta", ""}, {"śunaḥśepaḥ + raṇa", ""}, {"niḥṣaṃdhiḥ + x", ""}, {"antaḥpura + x", ""},
        {"manaḥsthita + x", ""}, {"antaḥtāpa + x", ""},
    };
    expectNoWordFound(morvena::wordWithInnerVisarga, cases, "visarga (ḥ) where none stands");
}

// A word longer than the engine joins is refused for its length before anything inside it (a×300
// is not refused for its vowels side by side, nor one holding a digit for the digit), and the
// message quotes only its start, whatever its length. Words are counted in letters, and each
// word of a phrase on its own.
TEST(SandhiInputLength, AWordOverTheLimitIsRefusedForItsLengthFirst)
{
    using morvena::test::R;
    const std::string ka = R("kā");
    auto times = [](const std::string& piece, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i)
            out += piece;
        return out;
    };
    struct Case {
        std::string text;
        bool tooLong;
    };
    const Case cases[] = {
        {std::string(300, 'a') + " + indra", true},
        {std::string(100000, 'a') + " + indra", true},
        {"deva + " + std::string(257, 'k') + "5", true},
        {"deva + indra " + std::string(300, 'a'), true},
        {times(ka, 129) + " + iti", true},
        {times(ka, 128) + " + iti", false},                       // 256 letters, 384 bytes of IAST
        {"deva + " + times(ka, 100) + " " + times(ka, 100), false}, // a phrase of short words
        {std::string(256, 'a') + " + indra", false},              // refused, but for its vowels
    };
    for (const Case& c : cases) {
        const std::string problem = morvena::sandhiInputProblem(c.text);
        SCOPED_TRACE(c.text.substr(0, 40) + " (" + std::to_string(c.text.size()) + " bytes)");
        EXPECT_EQ(problem.find("is longer than 256 letters") != std::string::npos, c.tooLong) << problem;
        if (c.tooLong) {
            EXPECT_LT(problem.size(), 120u) << problem;
            EXPECT_NE(problem.find("\u2026\""), std::string::npos) << problem;
        }
    }
    EXPECT_EQ(morvena::sandhiInputProblem(std::string(300, 'a') + " + indra"),
              "\"" + std::string(24, 'a') + "\u2026\" is longer than 256 letters, the most the engine joins.");
    EXPECT_NE(morvena::sandhiInputProblem(times(ka, 129)).find("\"" + times("kā", 12) + "\u2026\""), std::string::npos);
}
