#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMenu>
#include <QTest>

#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "tools/lexicon/lexicon_fixtures.h"
#include "support/text_fit.h"
#include "shell/jump_protocol.h"
#include "tools/lexicon/frm_gana.h"

using namespace morvena;
using namespace morvena::testing;

namespace {

class RecordingJumps : public SutraJumps {
public:
    std::optional<IndexListId> shown = IndexListId::E0;
    std::vector<std::string> refs;
    std::optional<IndexListId> displayedIndexList() const override { return shown; }
    void jumpTo(const std::string& reference, BackTarget back, QWidget*) override
    {
        EXPECT_EQ(back, BackTarget::Ganapatha);
        refs.push_back(reference);
    }
};

class GanaWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        GanaWindowSetup s;
        s.table = tables.ganapatha();
        s.fonts = testFonts();
        s.jumps = &jumps;
        s.prompter = &prompter;
        s.decline = [this](const std::string& word, const std::string& genders) { declined.push_back({word, genders}); };
        w = std::make_unique<frmGana>(std::move(s));
        w->resize(1400, 900);
        w->show();
        QApplication::processEvents();
    }
    QString popupWord(int row, int col) const { return w->fgGanaW->text(row, col); }
    void select(int row)
    {
        w->fgGana->setCurrentCell(row, 2);
        QApplication::processEvents();
    }
    // Clicks a cell of a grid in the middle of the cell.
    void clickCell(GridAdapter* g, int row, int col, Qt::KeyboardModifiers mods = {})
    {
        const QModelIndex i = g->model()->index(row - 1, col);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, g->visualRect(i).center());
        QApplication::processEvents();
    }

    LexiconTables tables;
    ScriptedPrompter prompter;
    RecordingJumps jumps;
    std::vector<std::pair<std::string, std::string>> declined;
    std::unique_ptr<frmGana> w;
};

TEST_F(GanaWindow, SarvadisWordsUnderItsSutra)
{
    EXPECT_TRUE(prompter.asked.empty());
    ASSERT_EQ(w->fgGana->dataRowCount(), 262);
    EXPECT_EQ(w->fgGana->title(0), QStringLiteral("Sl"));
    EXPECT_EQ(w->fgGana->text(1, 2), QString::fromUtf8(" sarva"));
    EXPECT_EQ(w->fgGana->text(1, 1), QString::fromUtf8(" सर्वादिः"));
    EXPECT_EQ(w->fgGana->columnWidthTwips(7), 0); // IdxOrd hidden and not in the column menu
    EXPECT_FALSE(w->mCols[7]->isVisible());
    EXPECT_FALSE(w->mCols[0]->isVisible());

    select(1);
    w->showGDetail();
    ASSERT_TRUE(w->popupShown());
    EXPECT_TRUE(w->lbl3DSutra[1]->isVisible());
    EXPECT_FALSE(w->lbl3DSutra[0]->isVisible());
    EXPECT_EQ(w->lbl3DSutra[1]->caption(), QString::fromUtf8("1.1.027 -  sarvādīni sarvanāmāni"));
    EXPECT_EQ(popupWord(1, 1), QStringLiteral("1"));
    EXPECT_EQ(popupWord(1, 2), QStringLiteral(" sarva"));
    EXPECT_EQ(popupWord(2, 2), QString::fromUtf8(" viśva"));
    // All 35 words, numbered across the pairs.
    const GanaPopupLayout& p = w->popupLayout();
    ASSERT_EQ(p.places.size(), 35u);
    const auto last = p.places.back();
    EXPECT_EQ(popupWord(last.row + 1, 1 + 2 * last.pair), QStringLiteral("35"));
    EXPECT_EQ(popupWord(last.row + 1, 2 + 2 * last.pair), QStringLiteral(" kim"));
    saveShot(w.get(), QStringLiteral("ganapatha-sarvadi"));

    // Another row while the popup is shown replaces the list and the caption.
    select(4);
    EXPECT_EQ(popupWord(1, 2), QStringLiteral(" pra"));
    EXPECT_TRUE(w->lbl3DSutra[1]->caption().startsWith(QStringLiteral("1.4.058 - ")));

    // Devanagari: the words through the shaper, the Devanagari caption.
    w->chooseScript(0);
    EXPECT_TRUE(w->lbl3DSutra[0]->isVisible());
    EXPECT_FALSE(w->lbl3DSutra[1]->isVisible());
    EXPECT_EQ(popupWord(1, 2), QString::fromUtf8(" प्र"));
    saveShot(w.get(), QStringLiteral("ganapatha-devanagari"));

    // Esc in the popup hides it with its captions.
    w->fgGanaW->setFocus();
    QTest::keyClick(w->fgGanaW, Qt::Key_Escape);
    EXPECT_FALSE(w->popupShown());
    EXPECT_FALSE(w->lbl3DSutra[0]->isVisible());
}

TEST_F(GanaWindow, EnterShowsTheSelectedRowNotTheRowUnderTheMouse)
{
    select(3);
    // The mouse rests over another row; Enter acts on the selection.
    const QPoint over = w->fgGana->visualRect(w->fgGana->model()->index(0, 2)).center();
    QMouseEvent move(QEvent::MouseMove, over, w->fgGana->viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w->fgGana->viewport(), &move);
    ASSERT_EQ(w->fgGana->mouseCell().row, 1);
    w->fgGana->setFocus();
    QTest::keyClick(w->fgGana, Qt::Key_Return);
    ASSERT_TRUE(w->popupShown());
    EXPECT_EQ(popupWord(1, 2), QStringLiteral(" ca"));
}

TEST_F(GanaWindow, AWordIsDeclinedInRomanModeOnly)
{
    select(1);
    w->showGDetail();
    clickCell(w->fgGanaW, 2, 1); // the serial number marks the word beside it
    EXPECT_EQ(w->markedWordCell(), (GridCellPos{2, 2}));
    EXPECT_EQ(w->wordEntry(), "vi\xFF" "va");

    QTest::mouseDClick(w->fgGanaW->viewport(), Qt::LeftButton, {},
                       w->fgGanaW->visualRect(w->fgGanaW->model()->index(1, 2)).center());
    QApplication::processEvents();
    ASSERT_EQ(declined.size(), 1u);
    EXPECT_EQ(declined[0], (std::pair<std::string, std::string>{"vi\xFF" "va", "mfn"}));
    EXPECT_FALSE(w->isVisible()); // the window steps aside for the declension window

    w->show();
    w->chooseScript(0);
    clickCell(w->fgGanaW, 1, 2);
    w->declineMarkedWord();
    EXPECT_EQ(declined.size(), 1u);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(GanaWindow, ArrowKeysStepFromWordColumnToWordColumn)
{
    select(1);
    w->showGDetail();
    ASSERT_GE(w->popupLayout().pairs, 2);
    clickCell(w->fgGanaW, 1, 2);
    w->fgGanaW->setFocus();
    QTest::keyClick(w->fgGanaW, Qt::Key_Right);
    EXPECT_EQ(w->markedWordCell(), (GridCellPos{1, 4}));
    const int rows = w->popupLayout().rowsPerPair;
    EXPECT_EQ(w->wordEntry(), std::string(trimBlanks(ganaWords(w->grid().wordLists[0])[static_cast<std::size_t>(rows)])));
    QTest::keyClick(w->fgGanaW, Qt::Key_Left);
    EXPECT_EQ(w->markedWordCell(), (GridCellPos{1, 2}));
    QTest::keyClick(w->fgGanaW, Qt::Key_Left); // the first pair's word stays
    EXPECT_EQ(w->markedWordCell(), (GridCellPos{1, 2}));
    QTest::keyClick(w->fgGanaW, Qt::Key_Down);
    EXPECT_EQ(w->markedWordCell(), (GridCellPos{2, 2}));
}

TEST_F(GanaWindow, CtrlClickSendsRefSkOrLkByTheListShown)
{
    struct Case {
        std::optional<IndexListId> list;
        const char* sent;
    };
    const Case cases[] = {
        {IndexListId::E0, "1.1.027"}, {IndexListId::E1, "213"}, {IndexListId::D2, "150"}, {std::nullopt, "1.1.027"},
    };
    for (const Case& c : cases) {
        jumps.shown = c.list;
        clickCell(w->fgGana, 1, 4, Qt::ControlModifier);
        ASSERT_FALSE(jumps.refs.empty());
        EXPECT_EQ(jumps.refs.back(), c.sent);
    }
    // Columns 0 to 2 do not jump, and neither does Ctrl+Shift.
    const std::size_t sent = jumps.refs.size();
    clickCell(w->fgGana, 1, 2, Qt::ControlModifier);
    clickCell(w->fgGana, 1, 5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(jumps.refs.size(), sent);
}

TEST_F(GanaWindow, HeaderClicksRunTheFourStepSortCycle)
{
    auto firstGanas = [this] {
        std::vector<int> g;
        for (int row = 1; row <= 3; ++row)
            g.push_back(w->ganaOfRow(row));
        return g;
    };
    auto clickHeader = [this](int col) {
        const int x = w->fgGana->horizontalHeader()->sectionViewportPosition(col) + 5;
        QTest::mouseClick(w->fgGana->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
        QApplication::processEvents();
    };
    select(1);
    clickHeader(2); // by the sort key, ascending
    const std::vector<int> ascending = firstGanas();
    EXPECT_NE(ascending, (std::vector<int>{0, 1, 2}));
    const std::string& firstName = w->grid().cell(ascending[0], 2);
    EXPECT_TRUE(firstName == " a" || firstName.rfind(" a", 0) == 0) << firstName;
    // The selected gaṇa stays selected: the popup still shows sarvādi's words.
    EXPECT_EQ(w->ganaOfRow(w->fgGana->currentRow()), 0);
    clickHeader(2); // descending
    EXPECT_NE(firstGanas(), ascending);
    clickHeader(1); // serial order
    EXPECT_EQ(firstGanas(), (std::vector<int>{0, 1, 2}));
    clickHeader(2); // serial order reversed
    EXPECT_EQ(firstGanas(), (std::vector<int>{261, 260, 259}));
    EXPECT_EQ(w->sortCounter(), 4);
    EXPECT_EQ(w->fgGana->text(1, 0), QStringLiteral("262"));
}

TEST_F(GanaWindow, TypingFindsAGanaByItsName)
{
    w->fgGana->setFocus();
    QTest::keyClicks(w->fgGana, QStringLiteral("u"));
    ASSERT_TRUE(w->tbFind->isVisible());
    EXPECT_EQ(w->tbFind->text(), QStringLiteral("u"));
    const GridCellPos mark = w->findMark();
    ASSERT_GT(mark.row, 0);
    EXPECT_TRUE(w->fgGana->text(mark.row, 2).startsWith(QStringLiteral(" u")));
    QTest::keyClicks(w->tbFind, QStringLiteral("zzz"));
    EXPECT_EQ(w->findMark().row, mark.row); // nothing more matches: the mark's colours go
    EXPECT_NE(w->fgGana->cell(mark.row, 2)->background, QColor(0, 0, 128));
    QTest::keyClick(w->tbFind, Qt::Key_Escape);
    EXPECT_FALSE(w->tbFind->isVisible());
    EXPECT_EQ(w->findMark().row, 0);
}

TEST_F(GanaWindow, HiddenColumnsComeBackAtTheirBuiltWidth)
{
    const int built = w->fgGana->columnWidthTwips(1);
    w->toggleColumn(1);
    EXPECT_EQ(w->fgGana->columnWidthTwips(1), 0);
    EXPECT_FALSE(w->mCols[1]->isChecked());
    // With the Devanagari names hidden the popup starts at the SK column.
    select(1);
    w->showGDetail();
    const int skLeft = w->fgGana->x() + w->fgGana->frameWidth() + w->fgGana->columnViewportPosition(3);
    EXPECT_GE(w->fgGanaW->x(), skLeft);
    w->toggleColumn(1);
    EXPECT_EQ(w->fgGana->columnWidthTwips(1), built);

    // A header double click fits a column to its widest cell and a second one takes it back; the
    // column menu restores the width of the build, not the fitted one.
    const int sutraBuilt = w->fgGana->columnWidthTwips(6);
    emit w->fgGana->cellDoubleClicked(0, 6);
    const int fitted = w->fgGana->columnWidthTwips(6);
    EXPECT_GT(fitted, sutraBuilt);
    w->toggleColumn(6);
    w->toggleColumn(6);
    EXPECT_EQ(w->fgGana->columnWidthTwips(6), sutraBuilt);
    emit w->fgGana->cellDoubleClicked(0, 6);
    emit w->fgGana->cellDoubleClicked(0, 6);
    EXPECT_EQ(w->fgGana->columnWidthTwips(6), sutraBuilt);
}

TEST_F(GanaWindow, TheRomanSutraColumnTakesTheRoomLeftAtTheGridsRight)
{
    constexpr int sutra = 6;
    w->resize(1024, 720);
    QApplication::processEvents();
    const int narrow = w->fgGana->columnWidthTwips(sutra);
    w->resize(1600, 950);
    QApplication::processEvents();
    // On the wide window the columns reach the grid's right edge, without a horizontal scroll bar.
    int shown = 0;
    for (int c = 0; c < w->fgGana->columnCount(); ++c)
        shown += w->fgGana->columnWidth(c);
    const int inner = w->fgGana->viewport()->width();
    EXPECT_LE(shown, inner);
    EXPECT_GE(shown, inner - 3);
    EXPECT_FALSE(w->fgGana->horizontalScrollBar()->isVisible());
    EXPECT_GT(w->fgGana->columnWidthTwips(sutra), narrow);
    // The grown width is the one the column menu gives back; narrower again, the column shrinks.
    const int wide = w->fgGana->columnWidthTwips(sutra);
    w->toggleColumn(sutra);
    w->toggleColumn(sutra);
    EXPECT_EQ(w->fgGana->columnWidthTwips(sutra), wide);
    w->resize(1024, 720);
    QApplication::processEvents();
    EXPECT_EQ(w->fgGana->columnWidthTwips(sutra), narrow);
}

// The Devanagari columns stand on the line of the Roman texts beside them: the gaṇa's name in
// Devanagari ends where its Roman name does, not some pixels higher.
TEST_F(GanaWindow, DevanagariCellsStandOnTheLineOfTheRomanOnes)
{
    GridAdapter* g = w->fgGana;
    ASSERT_EQ(g->text(1, 1).trimmed(), QStringLiteral("सर्वादिः"));
    ASSERT_EQ(g->text(1, 2).trimmed(), QStringLiteral("sarva"));
    const int dvn = cellInkBottom(g, 1, 1);
    const int roman = cellInkBottom(g, 1, 2);
    ASSERT_GT(dvn, 0);
    ASSERT_GT(roman, 0);
    EXPECT_NEAR(dvn, roman, 1);
}

TEST(GanaWindowFaults, AMissingTableIsReportedAndGivesAnEmptyGrid)
{
    ScriptedPrompter prompter;
    GanaWindowSetup s;
    s.table = "/nonexistent/ganapatha.tmp";
    s.fonts = testFonts();
    s.prompter = &prompter;
    frmGana w(std::move(s));
    w.show();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_NE(prompter.asked[0].text.find("missing"), std::string::npos);
    EXPECT_EQ(w.fgGana->dataRowCount(), 0);
    w.showGDetail(); // no row: nothing to show
    EXPECT_FALSE(w.popupShown());
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/ganapatha.tmp"));
}

} // namespace

namespace {

TEST_F(GanaWindow, NamesNumbersAndWordListsAreWholeAtBothScreenSizes)
{
    for (QSize size : {QSize(1600, 950), QSize(1024, 720)}) {
        w->resize(size);
        QApplication::processEvents();
        EXPECT_TRUE(captionFits(w->lbl3DCap)) << size.width();
        // The Sl, the two gaṇa names, SK and Ref; the sūtra columns hold long texts.
        for (int c = 0; c <= 4; ++c)
            EXPECT_TRUE(columnFits(w->fgGana, c)) << size.width();
        for (int script : {1, 0}) {
            w->chooseScript(script);
            for (int row : {1, 2, 13, 15, 100, 262}) { // 2: svarādi, over a hundred words
                select(row);
                w->showGDetail();
                ASSERT_TRUE(w->popupShown());
                // Row 100 cites 4.2.80, a compound of some 150 letters that no one line holds.
                if (row != 100) {
                    EXPECT_TRUE(captionFits(w->lbl3DSutra[script == 0 ? 0 : 1])) << size.width() << " row " << row;
                }
                for (int c = 0; c < w->fgGanaW->columnCount(); ++c)
                    EXPECT_TRUE(columnFits(w->fgGanaW, c)) << size.width() << " row " << row << " script " << script;
            }
        }
    }
}

} // namespace
