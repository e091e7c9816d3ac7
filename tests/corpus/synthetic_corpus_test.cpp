/*
 * Writes a generated corpus of full size to a scratch folder, loads it with its word index and
 * checks that the index lists agree with the numbers in the records. The expected lengths of the
 * Kaumudi lists are counted from the loaded corpus, so they follow whatever numbers were
 * generated.
 */
#include "corpus_fixtures.h"

#include "corpus/sutra_corpus.h"
#include "corpus/synthetic_corpus.h"

#include <gtest/gtest.h>

using namespace morvena;

TEST(SyntheticCorpus, FullSizeCorpusLoadsWithEveryList)
{
    morvena::testing::ScratchDir dir;
    std::string error;
    ASSERT_TRUE(writeSyntheticCorpus(dir.path(), {}, &error)) << error;
    SutraCorpus corpus;
    const LoadOutcome out = loadSutraFile(corpus, dir.path() / "sutra.pni");
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_TRUE(out.wordIndexLoaded);
    EXPECT_EQ(corpus.sutraCount(), kMaxSutras);

    std::size_t sk = 0, lk = 0;
    // A number of 0 means that the sūtra has no place in that Kaumudi, so it must be missing from
    // the lists too.
    for (int n = 1; n <= kMaxSutras; ++n) {
        sk += corpus.kaumudiNumbers(n).siddhanta > 0;
        lk += corpus.kaumudiNumbers(n).laghu > 0;
    }
    auto size = [&](IndexListId id) { return corpus.indexList(id).size(); };
    EXPECT_EQ(size(IndexListId::E0), static_cast<std::size_t>(kMaxSutras));
    EXPECT_EQ(size(IndexListId::Ex0), static_cast<std::size_t>(kMaxSutras));
    EXPECT_EQ(size(IndexListId::Dx0), static_cast<std::size_t>(kMaxSutras));
    EXPECT_EQ(size(IndexListId::E1), sk);
    EXPECT_EQ(size(IndexListId::D1), sk);
    EXPECT_EQ(size(IndexListId::E2), lk);
    EXPECT_EQ(size(IndexListId::E3), lk);
    EXPECT_EQ(size(IndexListId::Dx3), lk);
    // The Siddhānta list runs 1, 2, 3 … although the sūtras are in another order.
    const auto& e1 = corpus.indexList(IndexListId::E1);
    // Entry i must carry number i + 1, so a gap or a duplicate stops the test where it first
    // occurs.
    for (std::size_t i = 0; i < e1.size(); ++i)
        ASSERT_EQ(corpus.kaumudiNumbers(e1[i].sutra).siddhanta, i + 1);
    for (int t = 0; t < kWordTopicCount; ++t) {
        EXPECT_FALSE(corpus.wordIndex().wordsE[t].empty()) << t;
        EXPECT_FALSE(corpus.wordIndex().wordsD[t].empty()) << t;
    }
}
