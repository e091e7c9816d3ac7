#include "corpus_fixtures.h"

#include "corpus/word_index.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::testing::ScratchDir;

namespace {

using Words = std::vector<std::string>;

WordIndex parsed(std::string_view text)
{
    WordIndex index;
    parseWordIndex(text, index);
    return index;
}

} // namespace

TEST(WordIndexItems, LinesCommasBlanksAndQuotes)
{
    EXPECT_EQ(splitWordIndexItems("one\r\n  two,three\nfour\r\"a, b\"  ,x\r\n\r\n"),
              (Words{"one", "two", "three", "four", "a, b", "x"}));
    EXPECT_EQ(splitWordIndexItems(""), Words{});
    EXPECT_EQ(splitWordIndexItems("\"open"), Words{"open"});
}

TEST(WordIndexParse, SectionsChooseTheirLists)
{
    // Words before the first marker go to Roman list 0; markers outside the table are words.
    WordIndex a = parsed("w0\r\nSUD2\r\nsut1\r\n");
    EXPECT_EQ(a.wordsE[0], (Words{" w0", " SUD2", " sut1"}));

    // SUT1, w1, SUD7, w2, SUT7, w3.
    WordIndex b = parsed("SUT1\r\nw1\r\nSUD7\r\nw2\r\nSUT7\r\nw3\r\n");
    EXPECT_EQ(b.wordsE[0], Words{" w1"});
    EXPECT_EQ(b.wordsD[5], Words{" w2"});
    EXPECT_EQ(b.wordsE[5], Words{" w3"});

    // After SUD1 every later word goes to Devanagari list 0, whatever markers follow.
    WordIndex c = parsed("SUD1\r\nx\r\nSUT3\r\ny\r\nSUD7\r\nz\r\n");
    EXPECT_EQ(c.wordsD[0], (Words{" x", " y", " z"}));
    EXPECT_TRUE(c.wordsE[1].empty());

    // A section after a marker of higher rank goes to that marker's list.
    WordIndex d = parsed("SUT3\r\nv\r\nSUT4\r\nk\r\n");
    EXPECT_EQ(d.wordsE[1], (Words{" v", " k"}));
    EXPECT_TRUE(d.wordsE[2].empty());

    // Two words on one line.
    EXPECT_EQ(parsed("a,b").wordsE[0], (Words{" a", " b"}));
    EXPECT_TRUE(parsed("").empty());
}

TEST(WordIndexParse, LoadingTwiceWithoutEmptyingDoubles)
{
    WordIndex index;
    parseWordIndex("w", index);
    parseWordIndex("w", index);
    EXPECT_EQ(index.wordsE[0], (Words{" w", " w"}));
}

TEST(WordIndexFile, WriterFillsEveryListWithItsOwnSection)
{
    WordIndexSource source;
    for (int t = 0; t < kWordTopicCount; ++t) {
        source.wordsE[t] = {"e" + std::to_string(t), "comma, word"};
        source.wordsD[t] = {"d" + std::to_string(t), std::string("\xA0\"q", 3)};
    }
    source.wordsE[0].push_back(" lead");
    source.wordsE[0].push_back("SUD1");        // a marker cannot be a word
    source.wordsD[0].push_back("\"a,b");       // neither can a quoted text with a comma
    int skipped = -1;
    const std::string text = buildWordIndexText(source, &skipped);
    EXPECT_EQ(skipped, 2);

    ScratchDir dir;
    ASSERT_TRUE(writeWordIndexFile(dir.path() / "rurire.idx", source));
    WordIndex back;
    ASSERT_TRUE(loadWordIndex(dir.path() / "rurire.idx", back));
    for (int t = 0; t < kWordTopicCount; ++t) {
        Words e = {" e" + std::to_string(t), " comma, word"};
        if (t == 0)
            e.push_back("  lead");
        EXPECT_EQ(back.wordsE[t], e) << t;
        EXPECT_EQ(back.wordsD[t], (Words{" d" + std::to_string(t), std::string(" \xA0\"q", 4)})) << t;
    }
}

TEST(WordIndexFile, MissingFileReportsAndKeepsTheLists)
{
    WordIndex index;
    parseWordIndex("kept", index);
    std::string error;
    EXPECT_FALSE(loadWordIndex("/nonexistent-morvena/rurire.idx", index, &error));
    EXPECT_EQ(error.rfind("Error loading Index File: rurire.idx", 0), 0u);
    EXPECT_EQ(index.wordsE[0], Words{" kept"});
}
