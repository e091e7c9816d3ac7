// The shaper never loses, doubles or invents a letter: for generated words,
// reading the glyph bytes of convertToDvn back as Unicode gives the same text
// as reading the letter codes of romanToDvn directly.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "script/display_codec.h"
#include "script/shaper.h"
#include "shaper_test_support.h"

namespace morvena {
namespace {

using test::roman;

// Every consonant and vowel letter of the Roman encoding.
const std::vector<std::string>& consonants() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> v;
        for (const char* c : {"k", "kh", "g", "gh", "þ", "c", "ch", "j", "jh", "ñ", "ý", "ýh", "ð", "ðh", "õ", "t",
                              "th", "d", "dh", "n", "p", "ph", "b", "bh", "m", "y", "r", "l", "v", "ÿ", "ú", "s", "h"})
            v.push_back(roman(c));
        return v;
    }();
    return list;
}

const std::vector<std::string>& vowels() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> v;
        for (const char* c : {"a", "á", "i", "å", "u", "í", "ø", "½", "ó", "e", "ai", "o", "au", "ã", "ì"})
            v.push_back(roman(c));
        return v;
    }();
    return list;
}

const std::string kBindus[] = {"", roman("š"), roman("ò")};

struct Checker {
    std::uint64_t checked = 0;
    std::uint64_t mismatches = 0;

    void check(const std::string& text) {
        ++checked;
        const std::string viaGlyphs = dvnGlyphsToUnicode(convertToDvn(text));
        const std::string viaCodes = dvnCodesToUnicode(romanToDvn(text));
        if (viaGlyphs == viaCodes) return;
        if (++mismatches <= 25) {
            ADD_FAILURE() << "\"" << romanToIast(text) << "\": glyphs " << test::dec(convertToDvn(text))
                          << " read as " << viaGlyphs << ", letters are " << viaCodes;
        }
    }

    // The cluster at word start, between vowels and at word end, with every
    // vowel and every bindu.
    void checkCluster(const std::string& cluster) {
        for (const std::string& v : vowels()) {
            for (const std::string& b : kBindus) {
                check(cluster + v + b);
                check("a" + cluster + v + b);
            }
        }
        check("a" + cluster);
        check(cluster);
    }

    void report(const char* what) const {
        std::printf("%s: %llu words checked, %llu mismatches\n", what, static_cast<unsigned long long>(checked),
                    static_cast<unsigned long long>(mismatches));
        std::fflush(stdout);
    }
};

TEST(ShaperProperty, ClustersOfOneToThreeConsonants) {
    Checker checker;
    const auto& cs = consonants();
    for (const auto& a : cs) {
        checker.checkCluster(a);
        for (const auto& b : cs) {
            checker.checkCluster(a + b);
            for (const auto& c : cs) checker.checkCluster(a + b + c);
        }
    }
    checker.report("clusters of 1 to 3 consonants");
    EXPECT_EQ(checker.mismatches, 0u);
}

TEST(ShaperProperty, SampleOfFourAndFiveConsonantClusters) {
    Checker checker;
    const auto& cs = consonants();
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::size_t> pick(0, cs.size() - 1);
    for (int length : {4, 5}) {
        for (int i = 0; i < 4000; ++i) {
            std::string cluster;
            for (int k = 0; k < length; ++k) cluster += cs[pick(rng)];
            checker.checkCluster(cluster);
        }
    }
    // Clusters longer than the shaper holds at once go on with a virama.
    checker.checkCluster(std::string(40, 't'));
    checker.checkCluster("r" + std::string(40, 'k') + "r");
    checker.report("clusters of 4 and 5 consonants");
    EXPECT_EQ(checker.mismatches, 0u);
}

TEST(ShaperProperty, RunningTextOfRandomWords) {
    // Words joined by one blank (sandhi across the blank), two blanks, a
    // danda or an avagraha, so that clusters meet across word ends.
    Checker checker;
    const auto& cs = consonants();
    const auto& vs = vowels();
    std::mt19937 rng(7);
    auto pickOf = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const std::string joins[] = {" ", "  ", ". ", "'", " 1. "};
    for (int t = 0; t < 20000; ++t) {
        std::string text;
        const std::size_t words = 1 + pickOf(4);
        for (std::size_t w = 0; w < words; ++w) {
            if (w) text += joins[pickOf(std::size(joins))];
            const std::size_t syllables = 1 + pickOf(3);
            for (std::size_t s = 0; s < syllables; ++s) {
                const std::size_t clusterLength = pickOf(4);
                for (std::size_t k = 0; k < clusterLength; ++k) text += cs[pickOf(cs.size())];
                text += vs[pickOf(vs.size())];
                if (pickOf(5) == 0) text += kBindus[1 + pickOf(2)];
            }
            if (pickOf(3) == 0) text += cs[pickOf(cs.size())];
        }
        checker.check(text);
    }
    checker.report("running texts");
    EXPECT_EQ(checker.mismatches, 0u);
}

TEST(ShaperProperty, RandomTextsOverTheRomanAlphabet) {
    // Any mix of letters, capitals, blanks, digits and punctuation, in any
    // order: bindus after blanks, viramas before bindus, marks inside words.
    const std::string alphabet = roman("aAiIuUkKgtdnmyrRvsSh .'-+1,áåíø½óþñýðõÿúšòãìŸŠÁ»");
    Checker checker;
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(1, 10);
    for (int t = 0; t < 200000; ++t) {
        std::string text;
        for (int n = length(rng); n > 0; --n) text += alphabet[pick(rng)];
        checker.check(text);
    }
    checker.report("random texts");
    EXPECT_EQ(checker.mismatches, 0u);
}

}  // namespace
}  // namespace morvena
