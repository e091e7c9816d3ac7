#include <gtest/gtest.h>

#include "support/text_fit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "tools/lexicon/lexicon_fixtures.h"
#include "platform/twips.h"
#include "script/display_codec.h"
#include "tools/declension/frm_shabda.h"
#include "tools/lexicon/amara_index.h"

using namespace morvena;
using namespace morvena::testing;

namespace {

// The declension window with the Amarakośa popups beside its word box.
class AmaraIndex : public ::testing::Test {
protected:
    void SetUp() override { open(tables.amarakosha()); }
    void open(const std::filesystem::path& table)
    {
        ShabdaSetup s;
        s.store = store;
        s.devanagariMode = &devanagari;
        s.prompter = &prompter;
        w = std::make_unique<frmShabda>(std::move(s));
        AmaraIndexSetup a;
        a.table = table;
        a.fonts = testFonts();
        a.prompter = &prompter;
        a.decline = [this](const std::string& word, const std::string& genders) { w->declineWord(word, genders); };
        a.tableHighlighted = [this] { return w->curCell() > 0; };
        popups = new AmaraIndexPopups(w->coAmara, std::move(a), w.get());
        w->resize(1400, 900);
        w->show();
        QApplication::processEvents();
    }
    QString word(int gridRow) const { return popups->fgAmaraIdx->text(gridRow, 1).trimmed(); }
    void typeWord(const QString& text)
    {
        // As typed: the box's text changes letter by letter.
        w->coAmara->setFocus();
        w->coAmara->lineEdit()->clear();
        for (int i = 1; i <= text.size(); ++i)
            w->coAmara->setEditText(text.left(i));
        QApplication::processEvents();
    }
    int rowOfWord(const char* utf8)
    {
        const int pos = findAmaraHeadword(popups->rows(), popups->order(), iastToRoman(utf8));
        return pos < 0 ? -1 : pos + 1;
    }
    void clickHeader(GridAdapter* g, int col)
    {
        const int x = g->horizontalHeader()->sectionViewportPosition(col) + 5;
        QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QApplication::processEvents();
    }

    LexiconTables tables;
    ScriptedPrompter prompter;
    std::shared_ptr<ShabdaStore> store = std::make_shared<ShabdaStore>();
    bool devanagari = false;
    std::unique_ptr<frmShabda> w;
    AmaraIndexPopups* popups = nullptr;
};

TEST_F(AmaraIndex, TheIndexListsEveryHeadwordWithItsGroupsMeaning)
{
    popups->mAmaraIndex_Click();
    ASSERT_TRUE(popups->indexShown());
    EXPECT_TRUE(prompter.asked.empty());
    const int n = popups->fgAmaraIdx->dataRowCount();
    ASSERT_GE(n, 300);
    EXPECT_EQ(popups->fgAmaraIdx->title(1), QStringLiteral(" Words"));
    EXPECT_EQ(word(1), QStringLiteral("agni"));
    for (int row = 1; row <= n; ++row)
        ASSERT_FALSE(popups->fgAmaraIdx->text(row, 4).isEmpty()) << row;
    const int nirjara = rowOfWord("nirjara");
    EXPECT_EQ(popups->fgAmaraIdx->text(nirjara, 4), QStringLiteral("a god, one of the immortals"));
    EXPECT_EQ(popups->fgAmaraIdx->text(nirjara, 5), QStringLiteral("1.1 "));
    // The wide index: the word box's width and 2690 twips, and more where whole headwords and
    // meanings need it.
    const double dpi = logicalDpi(w.get());
    EXPECT_GE(popups->pbAmaraIdx->width(), twipsToPixels(pixelsToTwips(w->coAmara->width(), dpi) + 2690, dpi) - 1);
}

TEST_F(AmaraIndex, TypingMovesTheIndexToTheFirstHeadwordThatBeginsWithIt)
{
    popups->mAmaraIndex_Click();
    typeWord(QStringLiteral("sva"));
    EXPECT_TRUE(word(popups->fgAmaraIdx->currentRow()).startsWith(QStringLiteral("sva")));
    const int first = popups->fgAmaraIdx->currentRow();
    typeWord(QStringLiteral("SVA")); // capitals match alike
    EXPECT_EQ(popups->fgAmaraIdx->currentRow(), first);
    typeWord(QString::fromUtf8("śiva"));
    EXPECT_EQ(word(popups->fgAmaraIdx->currentRow()), QString::fromUtf8("śiva"));
    const int siva = popups->fgAmaraIdx->currentRow();
    typeWord(QStringLiteral("qqq")); // nothing begins with it: the index stays
    EXPECT_EQ(popups->fgAmaraIdx->currentRow(), siva);

    // After a lookup the index has the keyboard: a letter goes on into the word box, Down moves in
    // the index and Enter chooses the headword there.
    typeWord(QStringLiteral("in"));
    ASSERT_TRUE(popups->fgAmaraIdx->hasFocus());
    QTest::keyClick(popups->fgAmaraIdx, Qt::Key_D);
    EXPECT_EQ(w->coAmara->currentText(), QStringLiteral("ind"));
    EXPECT_EQ(word(popups->fgAmaraIdx->currentRow()), QStringLiteral("indra"));
    QTest::keyClick(popups->fgAmaraIdx, Qt::Key_Backspace);
    EXPECT_EQ(w->coAmara->currentText(), QStringLiteral("in"));
    popups->fgAmaraIdx->setFocus();
    QTest::keyClick(popups->fgAmaraIdx, Qt::Key_Down);
    const std::string chosen = popups->rows()[static_cast<std::size_t>(popups->rowOf(popups->fgAmaraIdx->currentRow()))].words;
    QTest::keyClick(popups->fgAmaraIdx, Qt::Key_Return);
    EXPECT_FALSE(popups->indexShown());
    EXPECT_EQ(w->wordText(), chosen);
}

TEST_F(AmaraIndex, HeaderClicksSortAndASecondClickReverses)
{
    popups->mAmaraIndex_Click();
    clickHeader(popups->fgAmaraIdx, 3); // gender ascending
    EXPECT_EQ(popups->fgAmaraIdx->text(1, 3), QStringLiteral("f"));
    const int n = popups->fgAmaraIdx->dataRowCount();
    EXPECT_EQ(popups->fgAmaraIdx->text(n, 3), QStringLiteral("n"));
    clickHeader(popups->fgAmaraIdx, 3); // descending
    EXPECT_EQ(popups->fgAmaraIdx->text(1, 3), QStringLiteral("n"));
    clickHeader(popups->fgAmaraIdx, 5); // Ref sorts by the code: the text's first group first
    EXPECT_EQ(word(1), QStringLiteral("svarga"));
    clickHeader(popups->fgAmaraIdx, 1); // back to the order of the index, reversed
    EXPECT_EQ(popups->fgAmaraIdx->text(1, 0).toInt(), n);
}

// While the index is built the "Loading Amara Kosha Index ..." panel stands over the word box,
// its caption whole; it goes when the index shows, and a later opening (index built) shows it not.
TEST_F(AmaraIndex, ALoadingPanelShowsWhileTheIndexIsBuilt)
{
    struct ShowWatch : QObject {
        int shows = 0;
        QRect at;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show) {
                ++shows;
                at = static_cast<QWidget*>(o)->geometry();
            }
            return false;
        }
    } watch;
    ASSERT_NE(popups->pbLAIdx, nullptr);
    popups->pbLAIdx->installEventFilter(&watch);
    popups->mAmaraIndex_Click();
    EXPECT_EQ(watch.shows, 1);
    EXPECT_EQ(watch.at.topLeft(), w->coAmara->geometry().topLeft());
    EXPECT_GE(watch.at.width(), w->coAmara->width());
    EXPECT_EQ(popups->lbl3DLoading->caption(), QStringLiteral("Loading Amara Kosha Index ..."));
    EXPECT_TRUE(morvena::testing::captionFits(popups->lbl3DLoading));
    EXPECT_FALSE(popups->pbLAIdx->isVisible());
    EXPECT_TRUE(popups->indexShown());
    popups->hidePopups();
    popups->mAmaraIndex_Click();
    EXPECT_EQ(watch.shows, 1) << "the index is built once";
}

// Whole headwords and whole meanings: the index grows for them, within the window, in either
// script of the headwords.
TEST_F(AmaraIndex, TheIndexShowsWholeHeadwordsAndMeanings)
{
    popups->mAmaraIndex_Click();
    GridAdapter* g = popups->fgAmaraIdx;
    for (bool devanagariWords : {false, true}) {
        if (devanagariWords)
            popups->mPopDev_Click();
        for (int c : {1, 2, 3, 4, 5})
            EXPECT_TRUE(morvena::testing::columnFits(g, c)) << "devanagari words " << devanagariWords;
        EXPECT_LE(popups->pbAmaraIdx->geometry().right(), w->coAmara->parentWidget()->width());
        int sum = 0;
        for (int c = 0; c < g->columnCount(); ++c)
            sum += g->columnWidth(c);
        EXPECT_LE(sum, g->viewport()->width()) << "no column beyond the popup's edge";
    }
    popups->mPopDev_Click();
    saveShot(w.get(), QStringLiteral("amarakosha-index-wide"));
}

// The index lies over the forms table and the step grid: it covers the grid down to its bottom
// edge (no row or scroll bar of it shows below the list), and where its own width would end just
// short of their right edge it takes the strip too, instead of leaving a sliver of them beside it.
TEST_F(AmaraIndex, TheIndexLeavesNoStripOfTheTableOrGridBesideOrBelowIt)
{
    popups->mAmaraIndex_Click();
    const double dpi = logicalDpi(w.get());
    const auto expectCovered = [&](const std::string& what) {
        QApplication::processEvents();
        const QRect index = popups->pbAmaraIdx->geometry();
        GridAdapter* grid = w->views()->visibleGrid();
        EXPECT_GE(index.bottom(), grid->geometry().bottom()) << what;
        for (QWidget* under : {static_cast<QWidget*>(w->frCase), static_cast<QWidget*>(grid)}) {
            const int strip = under->geometry().right() - index.right();
            EXPECT_TRUE(strip <= 0 || strip >= twipsToPixels(kAmaraStripTwips, dpi))
                << what << ": a strip of " << strip << " px of " << under->metaObject()->className();
        }
    };
    w->resize(1600, 979);
    expectCovered("1600 × 979");
    // Windows whose table ends a little right of the index's own right edge.
    const int gap = w->frCase->geometry().right() - popups->pbAmaraIdx->geometry().right();
    ASSERT_GT(gap, twipsToPixels(kAmaraStripTwips, dpi));
    for (int strip : {1, 5, 12, 40}) {
        w->resize(1600 - gap + strip, 979);
        expectCovered("a strip of " + std::to_string(strip) + " px");
    }
    w->resize(1024, 747);
    expectCovered("1024 × 747");
    saveShot(w.get(), QStringLiteral("amarakosha-index-1024"));
}

// The Devanagari headwords stand on the line of the Roman texts beside them: अनल (nothing below
// the line) ends where its gender m does, not some pixels higher.
TEST_F(AmaraIndex, DevanagariHeadwordsStandOnTheLineOfTheRomanTexts)
{
    popups->mAmaraIndex_Click();
    popups->mPopDev_Click();
    GridAdapter* g = popups->fgAmaraIdx;
    const int row = rowOfWord("anala");
    ASSERT_GT(row, 0);
    ASSERT_EQ(g->text(row, 2).trimmed(), QStringLiteral("अनल"));
    ASSERT_EQ(g->text(row, 3), QStringLiteral("m"));
    g->scrollTo(g->model()->index(row - 1, 0));
    QApplication::processEvents();
    const int dvn = morvena::testing::cellInkBottom(g, row, 2);
    const int roman = morvena::testing::cellInkBottom(g, row, 3);
    ASSERT_GT(dvn, 0);
    ASSERT_GT(roman, 0);
    EXPECT_NEAR(dvn, roman, 1);
}

TEST_F(AmaraIndex, SynonymsOfAHeadwordBesideTheNarrowedIndex)
{
    popups->mAmaraIndex_Click();
    const int wide = popups->pbAmaraIdx->width();
    typeWord(QStringLiteral("svarga"));
    popups->mPopSynony_Click();
    ASSERT_TRUE(popups->synonymsShown());
    EXPECT_EQ(popups->lbl3DSynony->caption(), QStringLiteral("Synonyms [ svarga ]"));
    ASSERT_EQ(popups->fgSynony->dataRowCount(), 8);
    for (int row = 1; row <= 8; ++row)
        EXPECT_EQ(popups->fgSynony->text(row, 1), QString::number(row));
    QStringList words;
    for (int row = 1; row <= 8; ++row)
        words << popups->fgSynony->text(row, 2).trimmed();
    EXPECT_TRUE(words.contains(QString::fromUtf8("nāka")));
    EXPECT_TRUE(words.contains(QStringLiteral("triviṣṭapa")));
    const double dpi = logicalDpi(w.get());
    EXPECT_NEAR(popups->pbAmaraIdx->width(), wide - twipsToPixels(1350, dpi), 1);
    saveShot(w.get(), QStringLiteral("amarakosha-synonyms"));

    // The popup follows the selection; Devanagari shows in both popups.
    typeWord(QString::fromUtf8("śiva"));
    EXPECT_EQ(popups->lbl3DSynony->caption(), QString::fromUtf8("Synonyms [ śiva ]"));
    EXPECT_EQ(popups->fgSynony->dataRowCount(), 48);
    popups->mPopDev_Click();
    EXPECT_EQ(popups->fgAmaraIdx->columnWidthTwips(1), 0);
    EXPECT_GT(popups->fgAmaraIdx->columnWidthTwips(2), 0);
    EXPECT_GT(popups->fgSynony->columnWidthTwips(3), 0);
    EXPECT_EQ(popups->mPopDev->text(), QStringLiteral("Roman"));
    saveShot(w.get(), QStringLiteral("amarakosha-devanagari"));

    // The synonyms' header: a click sorts descending, the next ascending; SL stays with its row.
    clickHeader(popups->fgSynony, 0);
    EXPECT_EQ(popups->fgSynony->text(1, 1), QStringLiteral("48"));
    clickHeader(popups->fgSynony, 0);
    EXPECT_EQ(popups->fgSynony->text(1, 1), QStringLiteral("1"));

    // Esc in the synonyms closes them and widens the index; Esc in the index closes it.
    const int narrowed = popups->pbAmaraIdx->width();
    popups->fgSynony->setFocus();
    QTest::keyClick(popups->fgSynony, Qt::Key_Escape);
    EXPECT_FALSE(popups->synonymsShown());
    EXPECT_NEAR(popups->pbAmaraIdx->width(), narrowed + twipsToPixels(1350, dpi), 1);
    popups->fgAmaraIdx->setFocus();
    QTest::keyClick(popups->fgAmaraIdx, Qt::Key_Escape);
    EXPECT_FALSE(popups->indexShown());
}

// The synonyms list stands inside the window with every column whole and its scroll bar in
// view, at a small screen's size and a large one, beside the widened index.
TEST_F(AmaraIndex, TheSynonymsStayInsideTheWindowWithTheirColumnsWhole)
{
    for (const QSize size : {QSize(1024, 747), QSize(1600, 979)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " × " + std::to_string(size.height()));
        w->resize(size);
        QApplication::processEvents();
        popups->mAmaraIndex_Click();
        typeWord(QStringLiteral("agni")); // 28 synonyms and more: the list scrolls
        popups->mPopSynony_Click();
        QApplication::processEvents();
        ASSERT_TRUE(popups->synonymsShown());
        const QRect list = popups->pbSynony->geometry();
        EXPECT_LE(list.right(), w->rect().right());
        EXPECT_GE(list.left(), popups->pbAmaraIdx->x());
        GridAdapter* g = popups->fgSynony;
        ASSERT_TRUE(g->verticalScrollBar()->isVisible());
        EXPECT_LE(g->verticalScrollBar()->mapTo(w.get(), QPoint(g->verticalScrollBar()->width(), 0)).x(),
                  w->rect().right() + 1);
        EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
        // The headword chosen in the index stays in view beside the list.
        const int words = popups->fgAmaraIdx->columnViewportPosition(1) + popups->fgAmaraIdx->columnWidth(1);
        EXPECT_LE(popups->fgAmaraIdx->viewport()->mapTo(w.get(), QPoint(words, 0)).x(), list.left());
        saveShot(w.get(), QStringLiteral("amarakosha-synonyms-%1").arg(size.width()));
        popups->hidePopups();
    }
}

TEST_F(AmaraIndex, AChosenNounIsDeclinedOrItsGenderAsked)
{
    popups->mAmaraIndex_Click();
    // deva, masculine: declined at once.
    popups->chooseIndexRow(rowOfWord("deva"));
    EXPECT_FALSE(popups->indexShown());
    EXPECT_EQ(w->wordText(), "deva");
    EXPECT_EQ(w->cellText(1).trimmed(), QString::fromUtf8("devaḥ"));

    // With a form highlighted, the first letter typed puts the index away instead of looking up.
    ASSERT_GT(w->curCell(), 0);
    popups->mAmaraIndex_Click();
    w->coAmara->setFocus();
    QTest::keyClick(w->coAmara->lineEdit(), Qt::Key_S);
    EXPECT_FALSE(popups->indexShown());
    EXPECT_EQ(w->curCell(), 0);

    // aśani, "mf": the gender prompt lists M and F only.
    popups->mAmaraIndex_Click();
    typeWord(QString::fromUtf8("aśani"));
    popups->fgAmaraIdx->setFocus();
    QTest::keyClick(popups->fgAmaraIdx, Qt::Key_Return);
    EXPECT_EQ(w->wordText(), iastToRoman("aśani"));
    EXPECT_EQ(w->genderTipText().toStdString(), "Select a Gender\r\n\r\nM = Masculine\r\nF = Feminine\r\n\r\nand Hit Enter.");

    // A neuter synonym from the synonyms popup: declined at once as neuter.
    popups->mAmaraIndex_Click();
    typeWord(QStringLiteral("kuli"));
    popups->mPopSynony_Click();
    int row = 0;
    for (int r = 1; r <= popups->fgSynony->dataRowCount(); ++r)
        if (popups->fgSynony->text(r, 2).trimmed() == QString::fromUtf8("kuliśa"))
            row = r;
    ASSERT_GT(row, 0);
    QTest::mouseDClick(popups->fgSynony->viewport(), Qt::LeftButton, {},
                       popups->fgSynony->visualRect(popups->fgSynony->model()->index(row - 1, 2)).center());
    QApplication::processEvents();
    EXPECT_FALSE(popups->synonymsShown());
    EXPECT_EQ(w->selectedGender(), Gender::Neuter);
    EXPECT_EQ(w->cellText(1).trimmed(), QString::fromUtf8("kuliśam"));
}

TEST_F(AmaraIndex, AMissingTableIsReportedAndTheIndexStaysEmpty)
{
    popups->deleteLater();
    w.reset();
    open(tables.folder() / "gone.tmp");
    popups->mAmaraIndex_Click();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_NE(prompter.asked[0].text.find("missing"), std::string::npos);
    EXPECT_EQ(popups->fgAmaraIdx->dataRowCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(tables.folder() / "gone.tmp"));
    typeWord(QStringLiteral("a")); // nothing to look up, nothing breaks
    popups->mPopSynony_Click();
    EXPECT_FALSE(popups->synonymsShown());
    // The next opening tries the table again.
    popups->mAmaraIndex_Click();
    EXPECT_EQ(prompter.asked.size(), 2u);
}

} // namespace
