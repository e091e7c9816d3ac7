#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "tools/pratyahara/pratyahara_logic.h"

namespace morvena {
namespace {

TEST(PratyaharaLogic, TypeAheadKeyTable)
{
    struct Case {
        std::uint16_t key, mods;
        int letter; // -1 nothing
    };
    const Case cases[] = {
        {'A', 0, 'a'}, {'A', 1, 'a'}, {'A', 2, 225}, {'H', 2, 242}, {'S', 2, 250}, {'B', 2, -1}, {'L', 6, 187},
        {'R', 6, 189}, {'A', 6, -1}, {'M', 4, 154}, {'N', 4, 254}, {'S', 4, 255}, {'A', 4, -1}, {192, 0, 241},
        {192, 1, 209}, {'1', 0, -1}, {32, 0, -1}, {112, 0, -1}, {123, 0, -1}, {96, 0, -1}, {105, 0, -1}, {186, 0, -1},
    };
    for (const Case& c : cases) {
        const TypeAheadKey k = typeAheadLetter(c.key, c.mods);
        if (c.letter < 0)
            EXPECT_FALSE(k.letter.has_value()) << c.key << "/" << c.mods;
        else
            EXPECT_EQ(k.letter.value_or(0), c.letter) << c.key << "/" << c.mods;
    }
    EXPECT_TRUE(typeAheadLetter('H', 2).skipBackspace);
    EXPECT_FALSE(typeAheadLetter('S', 2).skipBackspace);
}

TEST(PratyaharaLogic, WrappingEndsWhateverTheColumn)
{
    // Each character 100 twips wide.
    auto measure = [](const QString& t) { return 100.0 * t.size(); };
    const QString letters = QStringLiteral("a, ā, i, ī, jh, bh");
    EXPECT_EQ(wrapLetters(letters, 5000, measure), QStringList{letters});
    const QStringList rows = wrapLetters(letters, 900, measure);
    ASSERT_GT(rows.size(), 1);
    EXPECT_EQ(rows.join(", "), letters);
    // A column narrower than one letter: one letter a row, and the loop ends.
    EXPECT_EQ(wrapLetters(letters, 0, measure), (QStringList{"a", "ā", "i", "ī", "jh", "bh"}));
    EXPECT_EQ(wrapLetters(letters, -500, measure).size(), 6);
}

TEST(PratyaharaLogic, WordWrappingKeepsEveryWord)
{
    auto measure = [](const QString& t) { return 10.0 * t.size(); }; // 10 px a character
    struct Case {
        const char* line;
        double room;
        QStringList lines;
    };
    const Case cases[] = {
        {"Shiva, the Lord of Dance,", 1000, {"Shiva, the Lord of Dance,"}},
        {"Shiva, the Lord of Dance,", 100, {"Shiva, the", "Lord of", "Dance,"}},
        {"Shiva, the Lord of Dance,", 30, {"Shiva,", "the", "Lord", "of", "Dance,"}}, // a word wider than the room
        {"  two  blanks ", 1000, {"two blanks"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapWords(QString::fromUtf8(c.line), c.room, measure), c.lines) << c.line << " " << c.room;
}

TEST(PratyaharaLogic, PopupHeightAndPlace)
{
    EXPECT_EQ(popupHeight(3000, 2000, 300), 600);
    EXPECT_EQ(popupHeight(3000, 4600, 300), 4600.0 / 2300 * 300 + 500);
    for (double width : {700.0, 300.0, 0.0, -100.0}) {
        const double h = popupHeight(width, 1000, 300);
        EXPECT_GT(h, 0) << width;
        EXPECT_TRUE(std::isfinite(h)) << width;
    }
    EXPECT_EQ(popupTop(5000, 600, 2000, 5300), 2000 + 5300 - 720);
    EXPECT_EQ(popupTop(50, 600, 2000, 5300), 2120);
    EXPECT_EQ(popupTop(1000, 600, 2000, 5300), 3000);
    // Off the header and the kept rows; at the bottom, with the list ending above it, when they fill it.
    struct Case {
        double rowY, keptBottom, top, listHeight;
    };
    const Case cases[] = {
        {1000, 360, 3000, 5300},       // beside the row, below the header
        {50, 360, 2420, 5300},         // a row at the top: below the header, not over it
        {1000, 2500, 4560, 5300},      // below the last kept row
        {5000, 360, 6580, 5300},       // near the bottom: ends 120 above it
        {1000, 5300, 6580, 4520},      // the rows fill the list: it ends 60 above the popup
    };
    for (const Case& c : cases) {
        const LettersPopupPlace at = lettersPopupPlace(c.rowY, 600, 2000, 5300, c.keptBottom);
        EXPECT_EQ(at.top, c.top) << c.rowY << " " << c.keptBottom;
        EXPECT_EQ(at.listHeight, c.listHeight) << c.rowY << " " << c.keptBottom;
    }
}

TEST(PratyaharaLogic, LayoutFollowsTheClientArea)
{
    const PratyaharaLayout narrow = pratyaharaLayout(12000, 9000, 12000);
    EXPECT_EQ(narrow.pbDum.height(), 1650);
    EXPECT_EQ(narrow.pbPratya.top(), 2645);
    const PratyaharaLayout wide = pratyaharaLayout(15360, 9000, 15360);
    EXPECT_EQ(wide.pbDum.height(), 1250);
    EXPECT_EQ(wide.pbPratya.top(), 2245);
    EXPECT_EQ(wide.frMSutra, QRect(5200, 0, 15360 - 5260, 8940));
    EXPECT_EQ(wide.lvPratya.width(), 2080);
    EXPECT_EQ(wide.lvPratya0NameWidth, 980);
    EXPECT_EQ(wide.scroller, QRect(1140, 9000 - 560, 4000, 400));
    EXPECT_EQ(wide.imgPnl1.height(), 9000 - 1110);
    // Widening moves only the right frame's width.
    const PratyaharaLayout wider = pratyaharaLayout(18000, 9000, 15360);
    EXPECT_EQ(wider.lvVarnas.width() - wide.lvVarnas.width(), 18000 - 15360);
    EXPECT_EQ(wider.pbMSutra, wide.pbMSutra);
    EXPECT_EQ(wider.pbPratya, wide.pbPratya);
    EXPECT_EQ(wider.pbVarnas.height(), 1800);
    // A client area below the minimum is laid out at the minimum: nothing gets a negative size.
    const PratyaharaLayout tiny = pratyaharaLayout(100, 100, 15360);
    EXPECT_EQ(tiny.width, kPratyaharaMinWidthTwips);
    for (const QRect& r : {tiny.frPanel, tiny.imgPnl1, tiny.pbMSutra, tiny.frMSutra, tiny.lblMSutra, tiny.pbPratya,
                           tiny.lvPratya, tiny.lvVarnas, tiny.pbVarnas, tiny.lblVarnas, tiny.lvPre})
        EXPECT_TRUE(r.width() >= 0 && r.height() >= 0) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_GT(tiny.lvVarnasLettersWidth, 0);
}

} // namespace
} // namespace morvena
