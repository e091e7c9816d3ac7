/*
 * Checks the sound lists, the pratyahara names generated from them, the expansion of a name into
 * its letters and the display text. The tests climb in that order: the letter table pairs each
 * letter with the markers that can close a span from it, the names come from those pairs, and
 * expansion turns a name back into letters. A trailing star marks a name from Pāṇini's own list,
 * and the digit 2 tells apart a sound or marker that occurs twice. Expected values are written in
 * IAST and converted by R, because the engine works on Roman bytes.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/pratyahara.h"
#include "script/display_codec.h"

namespace morvena {
namespace {

// RomanEncoding bytes written in IAST, so the tables below read as Sanskrit.
std::string R(const char* iast) { return iastToRoman(iast); }

// Keeps empty pieces: an empty list gives one empty string, and a trailing separator adds one at
// the end. The separator must not be empty, or start would never advance and the loop would not
// end.
std::vector<std::string> split(std::string_view list, std::string_view sep)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = list.find(sep, start);
        out.emplace_back(list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return out;
        start = end + sep.size();
    }
}

TEST(PratyaharaLists, SoundListAndSutrasHoldTheirItems)
{
    EXPECT_EQ(kSoundList.size(), 151u);
    EXPECT_EQ(split(kSoundList, ",").size(), 62u);
    const auto sutras = split(kMaheshvaraList, ",");
    ASSERT_EQ(sutras.size(), 57u);
    // The starred items are the sūtra-final markers; 57 items less these 14 leave 43 letters.
    // back() needs a non-empty item, so a doubled comma in the list would break this count.
    EXPECT_EQ(std::count_if(sutras.begin(), sutras.end(), [](const std::string& s) { return s.back() == '*'; }), 14);
    EXPECT_EQ(split(kRurirePratyaharas, ", ").size(), 43u);
}

TEST(PratyaharaGeneration, LetterTableHasOneEntryPerLetter)
{
    const auto& table = letterMarkers();
    EXPECT_EQ(table[0], R("a,ṇ,k,ṅ,c,ṭ,ṇ2,m,ñ,ṣ,ś,v,y,r,l"));
    // One marker fewer than au above: c closes the sūtra before this h, so no span from h can end
    // there.
    EXPECT_EQ(table[9], R("ha,ṭ,ṇ2,m,ñ,ṣ,ś,v,y,r,l")); // the h of the fifth sūtra
    EXPECT_EQ(table[8], R("au,c,ṭ,ṇ2,m,ñ,ṣ,ś,v,y,r,l"));
    // Index 42 is the last of the 43 letters, the second h, with only the final l left to close
    // it.
    EXPECT_EQ(table[42], "h2a,l");
}

TEST(PratyaharaGeneration, AllNamesDistinctWithPaninisStarred)
{
    const std::vector<std::string>& names = allPratyaharas();
    ASSERT_EQ(names.size(), 305u);
    EXPECT_EQ(names, generatePratyaharas());
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 305u);
    std::vector<std::string> starred;
    for (const std::string& n : names)
        if (n.back() == '*')
            starred.push_back(n.substr(0, n.size() - 1));
    ASSERT_EQ(starred.size(), 43u);
    // Every name of Pāṇini's list is among them, marked.
    for (const std::string& r : split(kRurirePratyaharas, ", "))
        EXPECT_NE(std::find(starred.begin(), starred.end(), r), starred.end()) << r;
}

TEST(PratyaharaGeneration, RowsFollowTheSanskritOrder)
{
    const std::vector<std::string>& names = allPratyaharas();
    struct Row {
        int row;
        const char* iast;
    };
    // Rows are counted from 1. The letter a has 14 markers and fills rows 1 to 14, so i opens at
    // 15 with ik; iṅ, ic, iñ and iṭ follow, which puts iṇ at 20.
    const Row rows[] = {
        {1, "ak*"},   {2, "aṅ"},    {3, "ac*"},   {4, "añ"},    {5, "aṭ*"},  {6, "aṇ*"},   {7, "aṇ2*"},
        {8, "am*"},   {9, "ay"},    {10, "ar"},   {11, "al*"},  {12, "av"},  {13, "aś*"},  {14, "aṣ"},
        {15, "ik*"},  {20, "iṇ"},   {21, "iṇ2*"}, {34, "uṇ"},   {35, "uṇ2"}, {114, "auṣ"}, {115, "kay"},
        {291, "ṣar"}, {295, "hañ"}, {301, "h2al"}, {302, "hal*"}, {305, "haṣ"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(names[static_cast<std::size_t>(r.row - 1)], R(r.iast)) << "row " << r.row;
}

TEST(PratyaharaGeneration, NamesDifferingByTheDigitStandSideBySide)
{
    const std::vector<std::string>& names = allPratyaharas();
    // An absent name gives names.size(), so a missing first name cannot pass the neighbour check
    // below.
    auto rowOf = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) - names.begin();
    };
    const std::pair<const char*, const char*> ties[] = {
        {"aṇ*", "aṇ2*"}, {"iṇ", "iṇ2*"}, {"uṇ", "uṇ2"}, {"h2al", "hal*"}};
    for (const auto& [first, second] : ties)
        EXPECT_EQ(rowOf(R(first)) + 1, rowOf(R(second))) << first;
}

TEST(PratyaharaGeneration, PaniniTestMatchesWholeNames)
{
    // Entries such as "a" and "al," would satisfy a plain substring search of the joined list, so
    // they require a whole-item match. A trailing star on the argument is accepted.
    const std::pair<const char*, bool> cases[] = {
        {"hal", true}, {"h2al", false}, {"aṇ", true}, {"aṇ2", true}, {"iṇ2", true}, {"iṇ", false},
        {"ak*", true}, {"a", false},    {"", false},  {"al,", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(isRurirePratyahara(R(name)), expected) << name;
}

TEST(PratyaharaExpansion, LettersOfTheSpan)
{
    // A span ends at its own marker: jhaṣ stops after dh, while jhaś runs on through j, b, g, ḍ,
    // d. Simple vowels bring their long forms, and markers passed on the way are left out.
    const std::pair<const char*, const char*> cases[] = {
        {"ak", "a, ā, i, ī, u, ū, ṛ, ṝ, ḷ, ḹ"},
        {"ak*", "a, ā, i, ī, u, ū, ṛ, ṝ, ḷ, ḹ"},
        {"ac", "a, ā, i, ī, u, ū, ṛ, ṝ, ḷ, ḹ, e, o, ai, au"},
        {"aṇ", "a, ā, i, ī, u, ū"},
        {"aṇ2*", "a, ā, i, ī, u, ū, ṛ, ṝ, ḷ, ḹ, e, o, ai, au, h, y, v, r, l"},
        {"yaṇ2", "y, v, r, l"},
        {"eṅ", "e, o"},
        {"aic", "ai, au"},
        {"jhaś", "jh, bh, gh, ḍh, dh, j, b, g, ḍ, d"},
        {"jhaṣ", "jh, bh, gh, ḍh, dh"},
        {"yañ", "y, v, r, l, ñ, m, ṅ, ṇ, n, jh, bh"},
        {"hal", "h, y, v, r, l, ñ, m, ṅ, ṇ, n, jh, bh, gh, ḍh, dh, j, b, g, ḍ, d, kh, ph, ch, ṭh, th, c, ṭ, t, "
                "k, p, ś, ṣ, s, h"},
        {"h2al", "h"},
    };
    for (const auto& [name, letters] : cases) {
        const auto got = expandPratyahara(R(name));
        ASSERT_TRUE(got.has_value()) << name;
        EXPECT_EQ(romanToIast(*got), letters) << name;
    }
    EXPECT_EQ(split(*expandPratyahara("ac"), ", ").size(), 14u);
    EXPECT_EQ(split(*expandPratyahara("hal"), ", ").size(), 34u);
    // The 14 vowels of ac and the 34 consonants of hal make 48. The h counts twice, once from each
    // sūtra that holds it.
    const auto al = split(*expandPratyahara("al"), ", ");
    ASSERT_EQ(al.size(), 48u);
    EXPECT_EQ(al.front(), "a");
    EXPECT_EQ(al.back(), "h");
}

TEST(PratyaharaExpansion, EveryGeneratedNameExpandsAndOthersAreRefused)
{
    for (const std::string& n : allPratyaharas()) {
        const auto got = expandPratyahara(n);
        ASSERT_TRUE(got.has_value()) << n;
        EXPECT_FALSE(got->empty()) << n;
        EXPECT_EQ(got->find('*'), std::string::npos) << n;
        // The digit belongs to the name only, so the second h must expand to a plain h.
        EXPECT_EQ(got->find('2'), std::string::npos) << n;
    }
    // The one-letter type-ahead text and other strays never reach the span search.
    for (const char* stray : {"", "*", "a", "h", "k", "x", "ak**", "ka", "2*", "hl", "a\xF5" "3"})
        EXPECT_FALSE(expandPratyahara(stray).has_value()) << stray;
}

TEST(PratyaharaDisplay, DigitShowsAsSubscriptInBothScripts)
{
    EXPECT_EQ(pratyaharaDisplayRoman(R("ak*")), "ak");
    EXPECT_EQ(pratyaharaDisplayRoman(R("aṇ2*")), "aṇ₂");
    EXPECT_EQ(pratyaharaDisplayRoman("h2al"), "h₂al");
    EXPECT_EQ(pratyaharaDisplayDvn("hal*"), "हल्");
    EXPECT_EQ(pratyaharaDisplayDvn(R("aṇ2*")), "अण्₂");
    EXPECT_EQ(pratyaharaDisplayDvn(R("yaṇ2*")), "यण्₂");
    // The subscript follows the sound it qualifies: after ह here, but after the final virāma in
    // अण्₂.
    EXPECT_EQ(pratyaharaDisplayDvn("h2al"), "ह₂ल्");
}

} // namespace
} // namespace morvena
