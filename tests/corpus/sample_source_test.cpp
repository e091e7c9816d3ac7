#include "corpus_fixtures.h"

#include "corpus/sample_source.h"
#include "corpus/sutra_corpus.h"
#include "script/display_codec.h"
#include "script/shaper.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::testing::bytes;
using morvena::testing::ScratchDir;
using morvena::testing::ScriptedPrompter;

namespace {

std::vector<SampleSutra> parse(std::string_view text, std::string* error = nullptr)
{
    std::vector<SampleSutra> out;
    std::string why;
    const bool ok = parseSampleSource(text, "t.txt", out, &why);
    if (error)
        *error = ok ? std::string() : why;
    return out;
}

} // namespace

TEST(SampleSource, EntriesKeysContinuationAndMarkup)
{
    std::string error;
    const auto sutras = parse("# comment\n"
                              "@ 1.1.001\n"
                              "numbers: 1 2 0 32767\n"
                              "sutra: vṛddhirādaic\n"
                              "anuvritti:\n"
                              "translation: {en}The {b}vṛddhi{b} vowels.{en}{de}Die.{de}\r\n"
                              "explanation: {en}first\n"
                              "  second {-}small{=}{150}\n"
                              "\n"
                              "  third\n"
                              "  fourth\n"
                              "\n"
                              "@ 1.1.002\n"
                              "sutra: adeṅguṇaḥ\n"
                              "sutra.dvn: अदेङ्गुणः\n",
                              &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(sutras.size(), 2u);
    const SampleSutra& a = sutras[0];
    EXPECT_EQ(a.reference, "1.1.001");
    EXPECT_EQ(a.numbers.kashika, 1u);
    EXPECT_EQ(a.numbers.siddhanta, 2u);
    EXPECT_EQ(a.numbers.laghu, 32767u);
    EXPECT_EQ(a.roman[1], "v\xF8" "ddhir\xE1" "daic");
    EXPECT_TRUE(a.roman[3].empty());
    EXPECT_EQ(a.roman[9], "\xB2The \x95v\xF8" "ddhi\x95 vowels.\xB2\xB4" "Die.\xB4");
    // Lines of a paragraph are joined with a blank; a blank line before a continuation line
    // starts a new paragraph, one before a key ends the value.
    EXPECT_EQ(a.roman[10], "\xB2" "first second \x97small\x98\x96\r\nthird fourth");
    EXPECT_EQ(a.source, "t.txt:2");
    EXPECT_EQ(sutras[1].dvn[1], convertToDvn("ade\xFEgu\xF5" "a\xF2"));
    EXPECT_TRUE(sutras[1].hasDvn[1]);

    // The Devanagari record: shaped from the Roman views unless a .dvn value is given.
    const SutraRecordPair r = makeSampleRecords(a);
    EXPECT_EQ(dvnRecordToFields(r.devanagari)[1], convertToDvn(a.roman[1]));
    EXPECT_EQ(romanRecordToFields(r.roman)[11], encodeKaumudiNumbers(a.numbers));
    EXPECT_EQ(romanRecordField(r.roman, 0), "1.1.001");
}

TEST(SampleSource, ShapingKeepsMarkupBytesAndLineEndsInPlace)
{
    const std::string roman = "ka\x95kha\x95\r\nga";
    EXPECT_EQ(shapeRomanView(roman),
              convertToDvn("ka") + "\x95" + convertToDvn("kha") + "\x95\r\n" + convertToDvn("ga"));
    EXPECT_EQ(shapeRomanView(""), "");

    // Continuous text joins a final consonant to the next word; a word list keeps every word apart.
    EXPECT_EQ(dvnGlyphsToUnicode(shapeRomanView("v\xF8" "ddhi\xF2 \xE1t aic")), "वृद्धिः आतैच्");
    EXPECT_EQ(dvnGlyphsToUnicode(shapeRomanView("v\xF8" "ddhi\xF2 \xE1t aic", true)), "वृद्धिः आत् ऐच्");
    EXPECT_EQ(dvnGlyphsToUnicode(shapeRomanView("sth\xE1nivat  ac\xE1\xF2\r\nparasmin", true)),
              "स्थानिवत्  अचाः\r\nपरस्मिन्");
}

TEST(SampleSource, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"sutra: a\n", "t.txt:1: a value before the first"},
        {"@ 1.1.001\n  cont\n", "t.txt:2: a continuation line"},
        {"@ 1.1.001\nsutra: a\nsutra: b\n", "t.txt:3: 'sutra' given twice"},
        {"@ 1.1.001\nfoo: a\n", "t.txt:2: unknown key 'foo'"},
        {"@ 1.1.001\ntranslation.dvn: a\n", "t.txt:2: unknown key 'translation.dvn'"},
        {"@ 1.1.001\nnumbers: 1 2 3\n", "t.txt:2: numbers:"},
        {"@ 1.1.001\nnumbers: 1 2 3 40000\n", "t.txt:2: numbers:"},
        {"@ 1.1.001\nsutra: {x}\n", "t.txt:2: unknown markup {x}"},
        {"@ 1.1.001\nsutra: {0}\n", "t.txt:2: unknown markup {0}"},
        {"@ 1.1.001\nsutra: {b\n", "t.txt:2: a markup token is not closed"},
        {"@ 1.1.001\nsutra: 漢\n", "t.txt:2: text that the encoding cannot hold"},
        {"@ 1 1\n", "t.txt:1: a reference is one word"},
        {"@ 1.1.001\njust text\n", "t.txt:2: expected"},
    };
    for (const Case& c : cases) {
        std::string error;
        parse(c.text, &error);
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(SampleSource, FolderRefusesReferencesOutOfOrder)
{
    ScratchDir dir;
    const auto a = dir.write("a.txt", "@ 1.1.002\nsutra: a\n");
    const auto b = dir.write("b.txt", "@ 1.1.001\nsutra: b\n");
    std::string error;
    EXPECT_FALSE(buildSampleDataFolder({b, a}, dir.path() / "out", &error));
    EXPECT_NE(error.find("does not come after 1.1.002"), std::string::npos) << error;
    const auto c = dir.write("c.txt", "@ 1.1.002\nsutra: c\n");
    EXPECT_FALSE(buildSampleDataFolder({a, c}, dir.path() / "out", &error));
    const auto d = dir.write("d.txt", "@ 1.1.001abcdefgh\nsutra: d\n");
    EXPECT_FALSE(buildSampleDataFolder({d}, dir.path() / "out", &error));
    EXPECT_NE(error.find("is not chapter.quarter.number"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out" / "sutra.pni"));
}

TEST(SampleSource, WordIndexHoldsTheWordsOfEachTopic)
{
    const auto sutras = parse("@ 1.1.001\nsutra: kha, ka.\nkashika: {b}ga{b} (ka)\n"
                              "@ 1.1.002\nsutra: ka ā\n");
    const WordIndexSource idx = makeSampleWordIndex(sutras);
    EXPECT_EQ(idx.wordsE[0], (std::vector<std::string>{"\xE1", "ka", "kha"}));
    EXPECT_EQ(idx.wordsD[0], (std::vector<std::string>{convertToDvn("\xE1"), convertToDvn("ka"), convertToDvn("kha")}));
    EXPECT_EQ(idx.wordsE[2], (std::vector<std::string>{"ka", "ga"}));
    EXPECT_TRUE(idx.wordsE[1].empty());

    // An avagraha between letters stays in its word; quotes around a word do not.
    const auto elided = parse("@ 1.1.064\nsutra: aco'ntyādi ṭi 'ka' ya'\n");
    EXPECT_EQ(makeSampleWordIndex(elided).wordsE[0],
              (std::vector<std::string>{"aco'nty\xE1" "di", "ka", "\xFDi", "ya"}));
}

// The sample corpus of the repository: it builds, and the program starts on it without a question.
TEST(SampleSource, RepositorySamplesLoadWithoutAQuestion)
{
    const std::filesystem::path sources = std::filesystem::path(MORVENA_SOURCE_DIR) / "data" / "sources";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(sources))
        if (e.path().extension() == ".txt")
            files.push_back(e.path());
    if (files.empty())
        GTEST_SKIP() << "no sample sources";
    ScratchDir dir;
    std::string error;
    int count = 0;
    ASSERT_TRUE(buildSampleDataFolder(files, dir.path(), &error, &count)) << error;

    SutraCorpus corpus;
    ScriptedPrompter prompter;
    LoadOptions options;
    options.prompter = &prompter;
    const LoadOutcome out = loadSutraFile(corpus, dir.path() / "sutra.pni", options);
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(corpus.sutraCount(), count);
    EXPECT_EQ(corpus.indexList(IndexListId::E0).size(), static_cast<std::size_t>(count));
    EXPECT_EQ(corpus.indexList(IndexListId::D0).size(), static_cast<std::size_t>(count));
    EXPECT_FALSE(corpus.wordIndex().wordsE[0].empty());
    bool found = false;
    for (const IndexEntry& e : corpus.indexList(IndexListId::E0))
        found |= e.text == " 1.1.027 - sarv\xE1" "d\xE5" "ni sarvan\xE1" "m\xE1" "ni";
    EXPECT_TRUE(found);

    // The whole first quarter, 1.1.1 to 1.1.75, opens the corpus in order.
    for (int n = 1; n <= 75; ++n) {
        const std::string digits = std::to_string(n);
        EXPECT_EQ(corpus.reference(n), "1.1." + std::string(3 - digits.size(), '0') + digits);
    }
    // Devanagari records: the Sutra view as continuous text, the Pada-Patha word by word.
    EXPECT_EQ(dvnGlyphsToUnicode(corpus.dvnFields(1)[1]), "वृद्धिरादैच्");
    EXPECT_EQ(dvnGlyphsToUnicode(corpus.dvnFields(1)[2]), "वृद्धिः आत् ऐच्");
    // Some texts carry bold and italic markup for the composer to show.
    int bold = 0, italic = 0;
    for (int n = 1; n <= count; ++n) {
        const std::string rec = corpus.romanRecord(n);
        bold += rec.find('\x95') != std::string::npos;
        italic += rec.find('\x96') != std::string::npos;
    }
    EXPECT_GT(bold, 0);
    EXPECT_GT(italic, 0);
    // The Sutra and Vartika sections of the word index hold words in both scripts.
    for (int topic : {0, 1}) {
        EXPECT_FALSE(corpus.wordIndex().wordsE[topic].empty()) << topic;
        EXPECT_FALSE(corpus.wordIndex().wordsD[topic].empty()) << topic;
    }
}
