/*
 * Tests the logic behind the declension window without opening one: key moves between table cells,
 * word entries and their parsing, the gender prompt, layout arithmetic, the store of declined
 * words and form captions. Cells and store slots both count from 1, with 0 for none. Each test
 * builds its own values, and only the last runs the derivation engine.
 */
#include <gtest/gtest.h>

#include "tools/declension/shabda_logic.h"

#include "engine/derivation.h"

using namespace morvena;

TEST(ShabdaLogic, CellKeysMoveOverTheTable)
{
    struct Case {
        CellKey key;
        int from, to;
    };
    // The 24 cells stand in eight rows of three, so Up and Down step by 3. Past a column's end
    // they go on in the neighbouring column: Down from 22 gives 2, Up from 2 gives 22. Leaving the
    // table at either end, or starting outside it (25), gives 0.
    const Case cases[] = {
        {CellKey::Home, 17, 1},  {CellKey::End, 3, 24},   {CellKey::Left, 5, 4},   {CellKey::Left, 1, 0},
        {CellKey::Right, 3, 4},  {CellKey::Right, 24, 0}, {CellKey::Up, 7, 4},     {CellKey::Up, 2, 22},
        {CellKey::Up, 3, 23},    {CellKey::Up, 1, 0},     {CellKey::Down, 21, 24}, {CellKey::Down, 22, 2},
        {CellKey::Down, 23, 3},  {CellKey::Down, 24, 0},  {CellKey::Home, 0, 0},   {CellKey::Down, 25, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellAfterKey(c.key, c.from), c.to) << int(c.key) << " from " << c.from;
}

TEST(ShabdaLogic, EntryTexts)
{
    // The stem fills 27 characters, padded or cut, and the genders follow: 27 + 1 = 28 here, 27 +
    // 3 = 30 for the 40-letter stem.
    const std::string e = shabdaEntryText("r\xE1ma", "m");
    EXPECT_EQ(e.size(), 28u);
    EXPECT_EQ(e.substr(0, 5), "r\xE1ma ");
    EXPECT_EQ(e.back(), 'm');
    EXPECT_EQ(shabdaEntryText(std::string(40, 'a'), "mfn").size(), 30u);

    const auto parsed = parseShabdaEntry(shabdaEntryText("deva", "MFN"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->stem, "deva");
    EXPECT_EQ(parsed->genders, "mfn");
    EXPECT_FALSE(parseShabdaEntry("deva"));
    // A full stem field with no gender after it is no entry.
    EXPECT_FALSE(parseShabdaEntry(std::string(27, 'a')));

    EXPECT_TRUE(endsInDeclinableVowel("r\xE1ma"));
    EXPECT_TRUE(endsInDeclinableVowel("nad\xE5"));
    EXPECT_TRUE(endsInDeclinableVowel("HARI"));
    EXPECT_FALSE(endsInDeclinableVowel("marut"));
    EXPECT_FALSE(endsInDeclinableVowel(""));
}

TEST(ShabdaLogic, GenderPromptText)
{
    // No known genders offers all three, while a single one needs no prompt.
    EXPECT_EQ(*genderPromptText(""),
              "Select a Gender\r\n\r\nM = Masculine\r\nF = Feminine\r\nN = Neuter\r\n\r\nand Hit Enter.");
    EXPECT_EQ(*genderPromptText("mf"), "Select a Gender\r\n\r\nM = Masculine\r\nF = Feminine\r\n\r\nand Hit Enter.");
    EXPECT_EQ(*genderPromptText("fn"), "Select a Gender\r\n\r\nF = Feminine\r\nN = Neuter\r\n\r\nand Hit Enter.");
    EXPECT_EQ(*genderPromptText("xy"), "Select a Gender\r\n\r\n\r\n\r\nand Hit Enter.");
    EXPECT_FALSE(genderPromptText("m"));
}

TEST(ShabdaLogic, LayoutKeepsTheTableUsableInSmallWindows)
{
    const ShabdaLayout big = shabdaLayout(18000, 11000, 18120);
    EXPECT_EQ(big.frCase.left(), 1140);
    EXPECT_EQ(big.frCase.width(), 18120 - 300 - 1080);
    // Integer division: (16740 - 1720) / 3 = 5006, so cell 5, second in its row, starts at 6726.
    const int w = (big.frCase.width() - 1720) / 3;
    EXPECT_EQ(big.columnWidth, w);
    EXPECT_EQ(big.cells[1], QRect(1720, 525, w - 60, 435));
    EXPECT_EQ(big.cells[5].left(), 1720 + w);
    EXPECT_EQ(big.cells[24], QRect(1720 + 2 * w, 3670, w - 60, 435));
    EXPECT_EQ(big.line1X[1], 1720 + 2 * w - 40);
    EXPECT_EQ(big.grids.top(), 4740);
    EXPECT_EQ(big.grids.height(), 11000 - (4155 + 700));
    EXPECT_EQ(big.pbShabda.left(), 9000 - 877);

    // A narrow, low window: cells keep a usable width, grids no negative height.
    const ShabdaLayout small = shabdaLayout(2000, 3000, 2100);
    // The width formula would go negative here: 2100 - 300 - 1080 = 720, less than the 1720 taken
    // off before the columns.
    EXPECT_EQ(small.columnWidth, kMinFormColumn);
    for (int k = 1; k <= 24; ++k)
        EXPECT_GT(small.cells[k].width(), 0);
    EXPECT_EQ(small.grids.height(), 0);
}

TEST(ShabdaLogic, StoreKeepsEachWordAndGenderInItsOwnSlot)
{
    ShabdaStore store;
    EXPECT_EQ(store.find("r\xE1ma", Gender::Masculine), 0);
    DeclinedWord a;
    a.stem = "r\xE1ma";
    EXPECT_EQ(store.add(a), 1);
    DeclinedWord b = a;
    b.gender = Gender::Neuter;
    EXPECT_EQ(store.add(b), 2);
    EXPECT_EQ(store.find("r\xE1ma", Gender::Masculine), 1);
    EXPECT_EQ(store.find("r\xE1ma", Gender::Neuter), 2);
    // Slots 1 and 2 are taken, so deva0 gets 3, deva50 gets 53 and the last word 62; 63 is the
    // first empty slot.
    for (int i = 0; i < 60; ++i) {
        DeclinedWord w;
        w.stem = "deva" + std::to_string(i);
        store.add(w);
    }
    EXPECT_EQ(store.find("deva50", Gender::Masculine), 53); // no limit of 50 words
    EXPECT_EQ(store.slot(53)->stem, "deva50");
    EXPECT_EQ(store.slot(0), nullptr);
    EXPECT_EQ(store.slot(63), nullptr);

    // Only ending 4 puts "he" before the form, and an empty form stays empty rather than showing a
    // lone "he".
    FormResult voc;
    voc.endingNum = 4;
    voc.shownResult = " r\xE1ma";
    EXPECT_EQ(shabdaCaption(voc), " he r\xE1ma");
    voc.shownResult = "";
    EXPECT_EQ(shabdaCaption(voc), "");
    voc.endingNum = 1;
    voc.shownResult = " r\xE1maò";
    EXPECT_EQ(shabdaCaption(voc), " r\xE1maò");

    // A derivation stopped by the pass cap shows the cap's message, never a vocative of it.
    for (int ending : {3, 4, 6}) { // "au" runs round through 7.3.109 and 6.1.88 in these
        Derivation d(ruleTable());
        FormResult capped;
        d.runShabda("au", 'm', ending, capped);
        ASSERT_TRUE(capped.stoppedByCap) << ending;
        EXPECT_EQ(shabdaCaption(capped), " " + std::string(kStoppedByCap)) << ending;
    }
}
