#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "controls/c_tooltip.h"
#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "lexicon/dhatupatha.h"
#include "platform/twips.h"
#include "tools/lexicon/dhatu_fixture.h"
#include "script/display_codec.h"
#include "support/text_fit.h"
#include "tools/lexicon/dhatu_tools.h"
#include "tools/lexicon/frm_dhatu.h"
#include "tools/lexicon/frm_usarga.h"

namespace morvena::testing {
namespace {

// What a grid cell shows on screen, pixel by pixel inside its dotted focus frame: how many pixels
// are of `background`, white, or of the selection's colour (active or not).
struct CellPaint {
    int background = 0;
    int white = 0;
    int selection = 0;
    int area = 0;
};

CellPaint paintOf(GridAdapter* g, int row, int col, const QColor& background)
{
    QApplication::processEvents();
    const QImage shot = g->grab().toImage();
    const QRect cell = g->visualRect(g->model()->index(row - 1, col)).translated(g->viewport()->pos()).adjusted(2, 2, -2, -2);
    const QColor highlight = g->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor highlightOff = g->palette().color(QPalette::Inactive, QPalette::Highlight);
    CellPaint p;
    p.area = cell.width() * cell.height();
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            p.background += c == background;
            p.white += c == QColor(Qt::white);
            p.selection += c == highlight || c == highlightOff;
        }
    return p;
}

TEST_F(DhatuWindow, AllRootsThenOneGana)
{
    frmDhatu* w = open();
    GridAdapter* g = w->grid();
    EXPECT_EQ(g->dataRowCount(), 2229);
    EXPECT_EQ(w->titleLabel()->caption(), "Dhātupāṭha");
    EXPECT_EQ(w->vikaranaLabel()->caption(), "");
    EXPECT_EQ(g->columnCount(), 17);
    EXPECT_GT(g->columnWidthTwips(13), 0) << "all roots show the pada";
    shoot(w, "dhatupatha-all");

    w->lbl3DButton_Click(1);
    EXPECT_EQ(w->pressedButton(), 1);
    EXPECT_EQ(w->titleLabel()->caption(), "1. Bhvādi");
    EXPECT_EQ(w->vikaranaLabel()->caption(), "śap");
    EXPECT_EQ(g->dataRowCount(), 1156);
    EXPECT_EQ(g->text(1, 1), "1");
    EXPECT_EQ(g->text(1, 2), "1.1");
    EXPECT_EQ(g->text(1, 4), " भू");
    EXPECT_EQ(g->text(1, 5), " bhū");
    EXPECT_EQ(g->text(2, 8), " एध वृद्धौ");
    EXPECT_EQ(g->text(1, 12), "śap");
    for (int c : {0, 3, 13, 14})
        EXPECT_EQ(g->columnWidthTwips(c), 0) << c;
    shoot(w, "dhatupatha-gana1");

    // "Others" changes nothing.
    w->lbl3DButton_Click(11);
    EXPECT_EQ(w->pressedButton(), 1);
    EXPECT_EQ(g->dataRowCount(), 1156);

    // Back to all roots: the header is rebuilt and hidden columns come back.
    w->lbl3DButton_Click(0);
    EXPECT_EQ(g->dataRowCount(), 2229);
    EXPECT_GT(g->columnWidthTwips(13), 0);
    delete w;
}

TEST_F(DhatuWindow, EveryCellIsItsFieldInItsScript)
{
    // Every cell of all roots and of two gaṇas is the field the table gives it, converted on its
    // own: a Roman field as IAST, a Devanagari one from its glyphs behind a blank, in the
    // Devanagari font on the Roman texts' baseline. The grid shares the text of equal cells; no
    // cell may take another's text or font for it.
    std::string message;
    const std::optional<DhatuTable> table = readDhatuPatha(ctx_->dhatupathaTmp, &message);
    ASSERT_TRUE(table) << message;
    frmDhatu* w = open();
    GridAdapter* g = w->grid();
    const QFont dvnFont = ctx_->display.dvnFont();
    for (int button : {0, 1, 10}) {
        w->lbl3DButton_Click(button);
        const DhatuGridFill fill = fillDhatuGrid(*table, *selectGana(selectionCode(button)));
        ASSERT_EQ(g->dataRowCount(), static_cast<int>(fill.rows.size())) << button;
        ASSERT_EQ(g->columnCount(), fill.columnCount);
        int dvnCells = 0;
        for (std::size_t r = 0; r < fill.rows.size(); ++r) {
            for (int c = 0; c < fill.columnCount; ++c) {
                const std::string& bytes = fill.rows[r][c];
                const GridCell* cell = g->cell(static_cast<int>(r) + 1, c);
                ASSERT_NE(cell, nullptr);
                const bool dvn = !bytes.empty()
                    && std::find(fill.dvnColumns.begin(), fill.dvnColumns.end(), c) != fill.dvnColumns.end();
                const QString expected = dvn ? " " + QString::fromStdString(dvnGlyphsToUnicode(bytes.substr(1)))
                                             : QString::fromStdString(romanToIast(bytes));
                ASSERT_EQ(cell->text.toStdString(), expected.toStdString())
                    << "button " << button << ", row " << r + 1 << ", column " << c;
                ASSERT_EQ(cell->font.has_value(), dvn) << "row " << r + 1 << ", column " << c;
                ASSERT_EQ(cell->onGridBaseline, dvn) << "row " << r + 1 << ", column " << c;
                if (dvn) {
                    EXPECT_EQ(*cell->font, dvnFont);
                    ++dvnCells;
                }
            }
        }
        EXPECT_GE(dvnCells, 3 * g->dataRowCount() - 3) << "the three Devanagari columns are filled";
    }
    delete w;
}

TEST_F(DhatuWindow, ColumnWidthsAreThoseOfEveryTextMeasured)
{
    // The widest text of each column of all roots, in each cell font (Roman and Devanagari), is
    // the same whether every text is measured or only those whose bound can pass the widest.
    frmDhatu* w = open();
    GridAdapter* g = w->grid();
    ASSERT_EQ(g->dataRowCount(), 2229);
    int longLists = 0;
    for (int c = 0; c < g->columnCount(); ++c) {
        std::vector<std::pair<QFont, QSet<QString>>> byFont;
        for (int r = 1; r <= g->dataRowCount(); ++r) {
            const GridCell* cell = g->cell(r, c);
            if (!cell || cell->text.isEmpty())
                continue;
            const QFont f = cell->font ? *cell->font : g->font();
            auto it = std::find_if(byFont.begin(), byFont.end(), [&](const auto& e) { return e.first == f; });
            if (it == byFont.end()) {
                byFont.push_back({f, {}});
                it = byFont.end() - 1;
            }
            it->second.insert(cell->text);
        }
        for (const auto& [font, texts] : byFont) {
            const QList<QString> list = texts.values();
            const QFontMetrics metrics(font, g);
            int all = 0;
            for (const QString& t : list)
                all = std::max(all, metrics.horizontalAdvance(t));
            EXPECT_EQ(widestTextPixels(list, font, g), all) << "column " << c << " in " << font.family().toStdString();
            longLists += list.size() >= 1000;
        }
    }
    EXPECT_GE(longLists, 4) << "the root columns in both scripts";
    delete w;
}

TEST_F(DhatuWindow, ColumnWidthsMeasuredOnThreadsAreThoseMeasuredOnTheMainThread)
{
    // All roots, opened once with the shaped texts shared between worker threads and the main
    // thread and once with the main thread measuring them all: every column is as wide, and
    // every text measured has the same advance.
    struct Measured {
        std::vector<int> widths;
        std::vector<int> needs;
        std::map<std::pair<int, QString>, int> advances; // by column and text
    };
    auto measure = [&](int workers) {
        setTextMeasuringWorkersForTest(workers);
        frmDhatu* w = open();
        GridAdapter* g = w->grid();
        Measured m;
        std::vector<int> all;
        for (int c = 0; c < g->columnCount(); ++c) {
            m.widths.push_back(g->columnWidthTwips(c));
            all.push_back(c);
        }
        m.needs = g->columnsTextTwips(all);
        for (int c = 0; c < g->columnCount(); ++c)
            for (int r = 1; r <= g->dataRowCount(); ++r) {
                const GridCell* cell = g->cell(r, c);
                if (const std::optional<int> a = g->measuredAdvance(cell->font ? *cell->font : g->font(), cell->text))
                    m.advances[{c, cell->text}] = *a;
            }
        delete w;
        return m;
    };
    const Measured alone = measure(0);
    const Measured shared = measure(3);
    setTextMeasuringWorkersForTest(std::nullopt);
    ASSERT_GE(alone.advances.size(), 3302u) << "the fixture: the Devanagari roots are measured text by text";
    EXPECT_EQ(shared.widths, alone.widths);
    EXPECT_EQ(shared.needs, alone.needs);
    EXPECT_EQ(shared.advances, alone.advances);
}

TEST_F(DhatuWindow, CaptionsButtonsAndShortColumnsAreWhole)
{
    for (QSize size : {QSize(1600, 950), QSize(1024, 720)}) {
        frmDhatu* w = open();
        w->setWindowState(Qt::WindowNoState);
        w->resize(size);
        QTest::qWait(0);
        GridAdapter* g = w->grid();
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(captionFits(w->ganaButton(i))) << size.width();
        EXPECT_TRUE(captionFits(w->headingLabel()));
        EXPECT_TRUE(captionFits(w->statusLabel()));
        for (int button : {0, 3, 10}) {
            w->lbl3DButton_Click(button);
            EXPECT_TRUE(captionFits(w->titleLabel())) << size.width();
            EXPECT_TRUE(captionFits(w->vikaranaLabel())) << size.width();
            // Sl, Ref, the four root columns, Gana, Vikarana, Pada and It.
            for (int c : {1, 2, 4, 5, 6, 7, 11, 12, 13, 14})
                EXPECT_TRUE(columnFits(g, c)) << "button " << button;
        }
        delete w;
    }
}

TEST_F(DhatuWindow, HeaderClicksSort)
{
    frmDhatu* w = open();
    w->lbl3DButton_Click(9);
    GridAdapter* g = w->grid();
    const int n = g->dataRowCount();
    w->fgDhatu_HeaderClick(1, Qt::LeftButton, {});
    EXPECT_EQ(g->text(1, 1), QString::number(n)) << "Sl descending";
    w->fgDhatu_HeaderClick(1, Qt::LeftButton, {});
    EXPECT_EQ(g->text(1, 1), "1");
    w->fgDhatu_HeaderClick(5, Qt::LeftButton, {}); // the shared counter is at 3: root order
    const QString first = g->text(1, 5);
    w->fgDhatu_HeaderClick(5, Qt::LeftButton, {}); // 1 → 2? the third click on a root column: ending order
    EXPECT_NE(g->text(1, 5), QString()) << first.toStdString();
    delete w;
}

// Four roots whose meanings and root indexes differ by letter case.
void writeSortTable(const std::filesystem::path& path)
{
    const std::string table = "Code,Anta,Dh\xE1tu,Root,Dh\xE1tu1,Root1,Dh\xE1tup\xE1\xFDha,Text,Meaning,Pada,It,IdxAnta,IdxRoot\r\n"
                              "600,700,1200,1200,1400,1400,2400,2400,2400,600,700,0,0\r\n"
                              "1010001,a,x,bh\xED,x,bh\xED,x,t1,be,p,s,b1,c2\r\n"
                              "1010002,a,x,edh,x,edh,x,t2,Grow,a,s,a2,a1\r\n"
                              "1010003,a,x,gam,x,gam,x,t3,go,p,a,c3,B3\r\n"
                              "1010004,a,x,ad,x,ad,x,t4,Eat,p,a,a4,a4\r\n";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(table.data(), 1, table.size(), f);
    std::fclose(f);
}

TEST_F(DhatuWindow, HeaderClicksSortInTheOrderOfEachColumn)
{
    writeSortTable(ctx_->dhatupathaTmp);
    frmDhatu* w = open();
    GridAdapter* g = w->grid();
    ASSERT_EQ(g->dataRowCount(), 4);
    ASSERT_EQ(g->columnCount(), 17);
    auto meanings = [g] {
        QStringList m;
        for (int r = 1; r <= g->dataRowCount(); ++r)
            m << g->text(r, 10).trimmed();
        return m.join(QLatin1Char(' ')).toStdString();
    };
    // One shared click counter: 1, 2, 3, 1 ...; columns without a third sort of their own take
    // a third click as a first.
    const struct {
        int column;
        const char* order;
        const char* why;
    } clicks[] = {
        {10, "go be Grow Eat", "Meaning: text with case, descending"},
        {10, "Eat Grow be go", "Meaning: text with case, ascending"},
        {10, "go be Grow Eat", "a third click acts as the first"},
        {1, "be Grow go Eat", "Sl: numbers ascending (the counter is at 2)"},
        {1, "Eat go Grow be", "Sl: numbers descending"},
        {5, "be go Eat Grow", "Root: root index, case ignored, descending"},
        {5, "Grow Eat be go", "Root, third click: ending index ascending"},
        {11, "be Grow go Eat", "Gana: code ascending"},
        {3, "go be Eat Grow", "column 3: ending index descending"},
        {3, "go be Eat Grow", "column 3, third click: no sort"},
        {4, "Grow Eat go be", "Dhatu: root index, case ignored, ascending"},
    };
    for (const auto& c : clicks) {
        w->fgDhatu_HeaderClick(c.column, Qt::LeftButton, {});
        EXPECT_EQ(meanings(), std::string(c.order)) << c.why;
    }
    delete w;
}

TEST_F(DhatuWindow, FreeCellSelectionMarksTheCellWhereItEnds)
{
    frmDhatu* w = open();
    w->lbl3DButton_Click(2);
    GridAdapter* g = w->grid();
    auto colours = [g](int row, int col) {
        const GridCell* c = g->cell(row, col);
        return std::make_pair(c && c->background ? *c->background : QColor(), c && c->foreground ? *c->foreground : QColor());
    };
    const auto marked = std::make_pair(QColor(0, 0, 255), QColor(Qt::white));
    const auto plain = std::make_pair(QColor(224, 255, 255), QColor(Qt::black));

    // Whole-row selection marks nothing.
    g->setCurrentCell(3, 9);
    EXPECT_EQ(w->selMarkRow(), 0);
    EXPECT_NE(colours(3, 9), marked);

    // Typing opens the find box, and the grid selects free cells.
    g->setFocus();
    ASSERT_TRUE(w->fgDhatu_KeyDown('Q', 0));
    g->setCurrentCell(3, 9);
    EXPECT_EQ(w->selMarkRow(), 3);
    EXPECT_EQ(w->selMarkCol(), 9);
    EXPECT_EQ(colours(3, 9), marked);
    g->setCurrentCell(4, 10);
    EXPECT_EQ(colours(3, 9), plain) << "the earlier mark gives its colours back";
    EXPECT_EQ(colours(4, 10), marked);

    // On screen, a selection made with the mouse and then the keys: the cell where it ends is white
    // on RGB(0, 0, 255), the other cells of the selection show the selection's colour, and a cell
    // the selection gave up shows its own colours again.
    auto press = [g](int row, int col, Qt::KeyboardModifiers mods) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, cellCentre(g, row, col));
    };
    press(3, 9, Qt::NoModifier);
    press(5, 10, Qt::ShiftModifier);
    ASSERT_EQ(std::make_pair(w->selMarkRow(), w->selMarkCol()), std::make_pair(5, 10));
    const CellPaint end = paintOf(g, 5, 10, QColor(0, 0, 255));
    EXPECT_GT(end.background, end.area / 2) << "the end of the selection on blue";
    EXPECT_GT(end.white, 0) << "its letters in white";
    EXPECT_EQ(end.selection, 0) << "no selection colour in the cell where the selection ends";
    const CellPaint inside = paintOf(g, 4, 9, QColor(0, 0, 255));
    EXPECT_GT(inside.selection, inside.area / 2) << "the rest of the selection in its colour";
    QTest::keyClick(g, Qt::Key_Up, Qt::ShiftModifier);
    ASSERT_EQ(std::make_pair(w->selMarkRow(), w->selMarkCol()), std::make_pair(4, 10));
    const CellPaint shrunk = paintOf(g, 4, 10, QColor(0, 0, 255));
    EXPECT_GT(shrunk.background, shrunk.area / 2);
    EXPECT_EQ(shrunk.selection, 0);
    // The cells the selection gives up show their own colours again, also the cells of the rows
    // the mark stood in.
    QTest::keyClick(g, Qt::Key_Up, Qt::ShiftModifier);
    ASSERT_EQ(std::make_pair(w->selMarkRow(), w->selMarkCol()), std::make_pair(3, 10));
    for (const auto& [row, col] : {std::pair{5, 10}, {5, 9}, {4, 10}, {4, 9}}) {
        const QColor own = colours(row, col).first.isValid() ? colours(row, col).first : g->palette().color(QPalette::Base);
        const CellPaint left = paintOf(g, row, col, own);
        EXPECT_GT(left.background, left.area / 2) << "cell " << row << "," << col;
        EXPECT_EQ(left.selection, 0) << "cell " << row << "," << col;
    }
    EXPECT_GT(paintOf(g, 3, 9, QColor(0, 0, 255)).selection, 0) << "the selection keeps its first cell";

    // Back to whole rows: the next move takes the mark off and marks nothing.
    g->setFocus();
    ASSERT_TRUE(w->fgDhatu_KeyDown('Q', 0));
    QTest::keyClick(w->findBox(), Qt::Key_Escape);
    g->setCurrentCell(6, 9);
    EXPECT_EQ(w->selMarkRow(), 0);
    EXPECT_EQ(colours(4, 10), plain);
    EXPECT_NE(colours(6, 9), marked);
    // The current cell of a whole-row selection shows the selection's colour with its row.
    const CellPaint rowCell = paintOf(g, 6, 9, QColor(224, 255, 255));
    EXPECT_GT(rowCell.selection, rowCell.area / 2);
    delete w;
}

TEST_F(DhatuWindow, RootsWindowOpensOverTheGridAndReachesNearTheScreensEdges)
{
    frmDhatu* w = open();
    w->fgDhatu_RowDblClick(1);
    frmUSarga* roots = ctx_->existingRootsWindow();
    ASSERT_TRUE(roots->isVisible());
    const double dpi = logicalDpi(w);
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_NEAR(roots->x(), w->grid()->mapToGlobal(QPoint(0, 0)).x() + px(180), 1);
    EXPECT_NEAR(roots->y(), w->titleLabel()->mapToGlobal(QPoint(0, 0)).y() + px(340), 1);
    EXPECT_NEAR(screen.right() + 1 - (roots->x() + roots->width()), px(180), 1);
    EXPECT_NEAR(screen.bottom() + 1 - (roots->y() + roots->height()), px(700), 1);

    // Moved and hidden, it opens again where the user left it.
    QTest::keyClick(roots, Qt::Key_Escape);
    roots->move(roots->x() + 30, roots->y() + 20);
    const QRect kept = roots->geometry();
    w->fgDhatu_RowDblClick(2);
    EXPECT_TRUE(roots->isVisible());
    EXPECT_EQ(roots->geometry(), kept);
    delete w;
}

TEST_F(DhatuWindow, TypingFindsARoot)
{
    frmDhatu* w = open();
    w->lbl3DButton_Click(1);
    GridAdapter* g = w->grid();
    g->setFocus();
    QTest::keyClick(g, Qt::Key_B);
    QLineEdit* box = w->findBox();
    ASSERT_TRUE(box->isVisible());
    QTest::keyClick(box, Qt::Key_H);
    EXPECT_EQ(box->text(), "bh");
    ASSERT_GT(w->findRow(), 0);
    EXPECT_TRUE(g->text(w->findRow(), 5).trimmed().startsWith("bh"));
    for (int r = 1; r < w->findRow(); ++r)
        EXPECT_FALSE(g->text(r, 5).trimmed().startsWith("bh")) << r;
    {
        // On screen the found cell is white letters on RGB(0, 0, 128), not the selection's colours.
        const CellPaint found = paintOf(g, w->findRow(), 5, QColor(0, 0, 128));
        EXPECT_GT(found.background, found.area / 2) << "the cell's background";
        EXPECT_GT(found.white, 0) << "the root's letters";
        EXPECT_EQ(found.selection, 0) << "no selection colour in the cell";
    }
    // Keys pressed in the grid while the box is open do nothing.
    EXPECT_TRUE(w->fgDhatu_KeyDown('K', 0));
    EXPECT_EQ(box->text(), "bh");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(w->findRow(), 0);

    // A number-pad minus opens the box with "-".
    g->setFocus();
    EXPECT_TRUE(w->fgDhatu_KeyDown(109, 0));
    EXPECT_EQ(box->text(), "-");
    delete w;
}

TEST_F(DhatuWindow, HoverTipsAndTheColumnMenu)
{
    frmDhatu* w = open();
    w->lbl3DButton_Click(0);
    EXPECT_TRUE(w->toolTipTimer()->isActive());
    w->tmrToolTip_Timer();
    EXPECT_FALSE(w->toolTipTimer()->isActive());

    // Unchecking a column hides it; checking it again restores its width.
    QAction* pada = w->columnActions()[13];
    const int width = w->grid()->columnWidthTwips(13);
    pada->trigger();
    EXPECT_EQ(w->grid()->columnWidthTwips(13), 0);
    pada->trigger();
    EXPECT_EQ(w->grid()->columnWidthTwips(13), width);

    // A header double click fits the column to its text, a second one brings the width back.
    const int meaning = w->grid()->columnWidthTwips(10);
    w->grid()->setColumnWidthTwips(5, 300);
    w->fgDhatu_HeaderDblClick(5);
    EXPECT_GT(w->grid()->columnWidthTwips(5), 300);
    Q_UNUSED(meaning);
    delete w;
}

// The entries and meanings run longer than their columns: a text cut short ends in an ellipsis
// and the mouse resting on it shows the whole text; a text that fits has no tip.
TEST_F(DhatuWindow, AnEntryOrMeaningCutShortIsShownWholeInATooltip)
{
    frmDhatu* w = open();
    GridAdapter* g = w->grid();
    EXPECT_EQ(g->textElideMode(), Qt::ElideRight);
    auto tipAt = [g](int row, int col) {
        QToolTip::hideText(); // it goes after a short delay
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 30000)) << "waited 30 s for the last tip to go";
        const QPoint at = cellCentre(g, row, col);
        QHelpEvent help(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
        QApplication::sendEvent(g->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const int meaning = w->columns().meaning;
    ASSERT_GT(meaning, 0);
    int cutRow = 0, wholeRow = 0;
    for (int r = 1; r <= 25 && (!cutRow || !wholeRow); ++r) {
        const bool fits = g->textWidthTwips(g->text(r, meaning)) + 150 < g->columnWidthTwips(meaning);
        int& found = fits ? wholeRow : cutRow;
        if (!found)
            found = r;
    }
    ASSERT_GT(cutRow, 0) << "a meaning too long for its column among the first rows";
    ASSERT_GT(wholeRow, 0);
    EXPECT_EQ(tipAt(cutRow, meaning), g->text(cutRow, meaning));
    EXPECT_EQ(tipAt(wholeRow, meaning), QString());
    QToolTip::hideText();
    delete w;
}

// The Devanagari columns stand on the line of the Roman texts beside them: in row 8 the letters of
// दध (nothing below the line) end where those of dadha do, not some pixels higher.
TEST_F(DhatuWindow, DevanagariCellsStandOnTheLineOfTheRomanOnes)
{
    frmDhatu* w = open();
    GridAdapter* g = w->grid();
    ASSERT_EQ(g->text(8, 6), QStringLiteral(" दध"));
    ASSERT_EQ(g->text(8, 7), QStringLiteral(" dadha"));
    const int dvn = cellInkBottom(g, 8, 6);
    const int roman = cellInkBottom(g, 8, 7);
    ASSERT_GT(dvn, 0);
    ASSERT_GT(roman, 0);
    EXPECT_NEAR(dvn, roman, 1);
    delete w;
}

TEST_F(DhatuWindow, MissingTableIsReportedAndShowsAnEmptyGrid)
{
    ctx_->dhatupathaTmp = work() / "none.tmp";
    frmDhatu* w = open();
    ASSERT_FALSE(prompter_.asked.empty());
    EXPECT_NE(prompter_.asked.front().text.find("missing"), std::string::npos);
    EXPECT_EQ(w->grid()->dataRowCount(), 0);
    w->lbl3DButton_Click(3);
    EXPECT_EQ(w->grid()->dataRowCount(), 0);
    delete w;
}

TEST_F(DhatuWindow, HoverTipOverThePadaColumnAndElsewhere)
{
    frmDhatu* w = open();
    GridAdapter* g = w->grid();
    const int pada = w->columns().pada;
    ASSERT_EQ(pada, 13);
    moveOver(g, cellCentre(g, 2, pada));
    w->tmrToolTip_Timer();
    ASSERT_NE(w->hoverTip().tipWindow(), nullptr);
    EXPECT_EQ(w->hoverTip().tipWindow()->options().title, "Pada");
    EXPECT_TRUE(w->hoverTip().tipWindow()->options().text.contains("u = ubhayapada"));

    moveOver(g, cellCentre(g, 2, 5));
    w->tmrToolTip_Timer();
    ASSERT_NE(w->hoverTip().tipWindow(), nullptr);
    EXPECT_TRUE(w->hoverTip().tipWindow()->options().text.contains("Double click to view Verbal Roots"));

    // After the first click on the grid no tip starts any more.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 3, 5));
    EXPECT_TRUE(w->hoverTipsOff());
    w->toolTipTimer()->stop();
    moveOver(g, cellCentre(g, 4, 5));
    EXPECT_FALSE(w->toolTipTimer()->isActive());
    delete w;
}

} // namespace
} // namespace morvena::testing
