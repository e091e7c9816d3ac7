#include "engine/sound_list.h"

#include "roman.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;

TEST(SoundList, HoldsTheSixtyTwoItemsOfTheFourteenSutras) {
    EXPECT_EQ(kSoundList.size(), 151u);
    ASSERT_EQ(soundListItems().size(), 62u);
    EXPECT_EQ(soundListItems().front(), "a");
    EXPECT_EQ(soundListItems()[24], R("ṇ") + "2*");
    EXPECT_EQ(soundListItems().back(), "l*");
}

// A separator byte follows ai at 34 and 35, which puts au at 37; 0 is free to mean absent.
TEST(SoundList, PositionsAreOneBasedBytePositionsOfWholeItems) {
    struct Case { const char* sound; int pos; } cases[] = {
        {"a", 1}, {"ā", 3}, {"i", 5}, {"ṛ", 16}, {"e", 27}, {"ai", 34}, {"au", 37}, {"h", 43},
        {"jh", 73}, {"j", 94}, {"c", 122}, {"s", 142}, {"h2", 147}, {"x", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(soundPos(R(c.sound)), c.pos) << c.sound;
    EXPECT_TRUE(isSound("h"));
    // The second h has its own position, 147 against 43, yet h2 is no sound.
    EXPECT_FALSE(isSound("h2"));
    EXPECT_FALSE(isSound("k*"));
}

// The 2 in iṇ2* selects the later ṇ marker, and jhal* returns h2 as plain h.
TEST(SoundList, PratyaharasCutFromTheList) {
    struct Case { const char* name; const char* sounds; } cases[] = {
        {"ac*", "a,ā,i,ī,u,ū,ṛ,ṝ,ḷ,ḹ,e,o,ai,au"},
        {"ik*", "i,ī,u,ū,ṛ,ṝ,ḷ,ḹ"},
        {"ec*", "e,o,ai,au"},
        {"eṅ*", "e,o"},
        {"ak*", "a,ā,i,ī,u,ū,ṛ,ṝ,ḷ,ḹ"},
        {"haś*", "h,y,v,r,l,ñ,m,ṅ,ṇ,n,jh,bh,gh,ḍh,dh,j,b,g,ḍ,d"},
        {"jhal*", "jh,bh,gh,ḍh,dh,j,b,g,ḍ,d,kh,ph,ch,ṭh,th,c,ṭ,t,k,p,ś,ṣ,s,h"},
        {"khar*", "kh,ph,ch,ṭh,th,c,ṭ,t,k,p,ś,ṣ,s"},
        {"jaś*", "j,b,g,ḍ,d"},
        {"car*", "c,ṭ,t,k,p,ś,ṣ,s"},
        {"yañ*", "y,v,r,l,ñ,m,ṅ,ṇ,n,jh,bh"},
        {"yaṇ2*", "y,v,r,l"},
        {"iṇ2*", "i,ī,u,ū,ṛ,ṝ,ḷ,ḹ,e,o,ai,au,h,y,v,r,l"},
        // Heads or markers the list does not hold name nothing.
        {"qa*", ""}, {"aq*", ""}, {"*", ""}, {"a", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(I(pratyaharaSounds(R(c.name))), c.sounds) << c.name;
    const PratyaharaCut jhal = cutPratyahara("jhal*");
    EXPECT_TRUE(jhal.valid);
    EXPECT_EQ(jhal.start, 73);
    // The marker l* fills bytes 150 and 151, ending the list.
    EXPECT_EQ(jhal.markerPos, 150);
}
