#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/siddhi_step.h"
#include "platform/twips.h"
#include "script/display_codec.h"
#include "support/scripted_prompter.h"
#include "support/text_fit.h"
#include "tools/sandhi/frm_sandhi.h"
#include "tools/sandhi/sandhi_tool.h"
#include "tools/siddhi/siddhi_views.h"

using namespace morvena;

namespace {

// A browser door that records the jumps.
struct RecordingJumps : SutraJumps {
    std::optional<IndexListId> shown = IndexListId::E0;
    std::vector<std::string> refs;
    QWidget* lastSender = nullptr;
    BackTarget lastBack = BackTarget::Search;
    std::optional<IndexListId> displayedIndexList() const override { return shown; }
    void jumpTo(const std::string& reference, BackTarget back, QWidget* sender) override
    {
        refs.push_back(reference);
        lastBack = back;
        lastSender = sender;
    }
};

SiddhiStep step(const char* sl, const char* ref, const char* skLk, bool ok)
{
    SiddhiStep s;
    s.sl = sl;
    s.samyoga = "r\xE1ma + \xFD\xE1";
    s.rule = "a + \xFD\xE1 > ina";
    s.equation = "a + \xFD\xE1 > ina";
    s.rupaSiddhi = "r\xE1ma + ina";
    s.ref = ref;
    s.skLk = skLk;
    s.sutraE = "\xFD\xE1\xFE" "asi\xFE" "asám inátsyá\xF8";
    s.sutraD = "\x9A\x9B";
    s.ok = ok;
    return s;
}

std::vector<std::string> detailRows()
{
    return {packDetailRow(step("A1", "4.1.002", "183/118", true)), packDetailRow(step(" ", "", "", false)),
            packDetailRow(step("B1", "7.1.012", "203/144", true)), packDetailRow(step("B2", "6.1.087", "69/27", false)),
            packDetailRow(step("C1", "6.1.091", "74/0", true))};
}

struct Window {
    QWidget w;
    RecordingJumps jumps;
    SiddhiViews views{&w, SiddhiOwner::Shabda, ToolDisplay{}, &jumps, BackTarget::Shabdarupa};
    Window()
    {
        w.resize(900, 400);
        for (GridAdapter* g : {views.fgSandhiShort, views.fgSandhiDetails})
            g->setGeometry(0, 0, 900, 400);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, 60000)) << "waited 60 s for the window to show";
    }
};

} // namespace

TEST(SiddhiGrids, SetUpLaysOutColumnsAndKeepsUserWidths)
{
    Window win;
    GridAdapter& d = *win.views.fgSandhiDetails;
    GridAdapter& b = *win.views.fgSandhiShort;
    EXPECT_EQ(d.columnCount(), 10);
    EXPECT_EQ(b.columnCount(), 9);
    EXPECT_EQ(d.fixedColumns(), 3);
    EXPECT_EQ(b.fixedColumns(), 2);
    EXPECT_EQ(d.text(0, 8), "Rurire Sutra");
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(d.columnWidthTwips(c), siddhiDefaultWidth(SiddhiGridKind::Detail, c)) << c;
    EXPECT_EQ(d.minRowHeightTwips(), 360);

    // A refill keeps the widths the user set, except the sūtra columns, which follow the script.
    d.setColumnWidthTwips(2, 3100);
    d.setColumnWidthTwips(8, 1234);
    setSiddhiGrid(d, false, true);
    EXPECT_EQ(d.columnWidthTwips(2), 3100);
    EXPECT_EQ(d.columnWidthTwips(8), 0);
    EXPECT_EQ(d.columnWidthTwips(9), 5000);
    setSiddhiGrid(d, true, false);
    EXPECT_EQ(d.columnWidthTwips(2), 2000);
    EXPECT_EQ(d.columnWidthTwips(8), 5000);
    EXPECT_EQ(d.columnWidthTwips(9), 0);
    EXPECT_TRUE(d.isColumnHidden(9));
}

TEST(SiddhiGrids, FillShowsTicksShadingArrowsAndDevanagari)
{
    Window win;
    win.views.mRuleApplied_Click(1);
    win.views.fill(SiddhiGridKind::Detail, detailRows());
    GridAdapter& d = *win.views.fgSandhiDetails;
    ASSERT_EQ(d.dataRowCount(), 4); // the separator step shows nothing
    EXPECT_EQ(d.text(1, 0), "A1");
    EXPECT_EQ(d.text(2, 0), "B1");
    EXPECT_EQ(d.text(1, 2), QString::fromUtf8("[rāma + ṭā]"));
    EXPECT_EQ(d.text(1, 4), QString::fromUtf8("a + ṭā → ina"));
    EXPECT_EQ(d.text(1, 1), "");
    EXPECT_FALSE(d.cell(1, 1)->picture.isNull());
    EXPECT_TRUE(d.cell(3, 1)->picture.isNull());
    EXPECT_EQ(d.cell(2, 5)->background, kSiddhiShade);
    EXPECT_FALSE(d.cell(1, 5)->background.has_value());
    EXPECT_EQ(d.text(1, 9), QString::fromStdString(dvnGlyphsToUnicode("\x9A\x9B")));
    ASSERT_TRUE(d.cell(1, 9)->font.has_value());

    // The tick is drawn in the Ok cell, on white or on the shading.
    d.clearSelection();
    d.setCurrentIndex({});
    const QImage img = d.viewport()->grab().toImage();
    auto darkPixels = [&](int row) {
        const QRect r = d.visualRect(d.model()->index(row - 1, 1));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(img.pixel(x, y)) < 60 ? 1 : 0;
        return n;
    };
    EXPECT_GT(darkPixels(1), 5);
    EXPECT_GT(darkPixels(2), 5);
    EXPECT_EQ(darkPixels(3), 0);
    const QRect shaded = d.visualRect(d.model()->index(1, 4));
    EXPECT_EQ(QColor(img.pixel(shaded.right() - 2, shaded.top() + 2)), kSiddhiShade);
}

// The lowest row of dark pixels inside a rectangle of an image, -1 for none.
int inkBottom(const QImage& image, const QRect& r)
{
    for (int y = r.bottom(); y >= r.top(); --y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return y;
    return -1;
}

// Devanagari sūtra cells stand as tall as the Roman texts and on their baseline, so both scripts
// stand level in the middle of the row.
TEST(SiddhiGrids, DevanagariCellsMatchTheRomanOnesInSizeAndLine)
{
    Window win;
    win.views.mRuleApplied_Click(1);
    win.views.setDevanagariMode(true);
    win.views.fill(SiddhiGridKind::Detail, detailRows());
    GridAdapter& d = *win.views.fgSandhiDetails;
    const SiddhiColumns cols = siddhiColumns(SiddhiGridKind::Detail);
    d.setText(1, cols.ref, QStringLiteral("HHH"));
    d.setText(1, cols.sutraD, QString::fromUtf8("कमक"));
    const GridCell* dvn = d.cell(1, cols.sutraD);
    ASSERT_NE(dvn, nullptr);
    ASSERT_TRUE(dvn->font.has_value());
    const int capital = QFontMetrics(d.font()).tightBoundingRect(QStringLiteral("H")).height();
    const int headline = QFontMetrics(*dvn->font).tightBoundingRect(QString::fromUtf8("क")).height();
    EXPECT_NEAR(headline, capital, 1);
    QApplication::processEvents();
    const QImage shot = d.viewport()->grab().toImage();
    const QRect roman = d.visualRect(d.model()->index(0, cols.ref)).adjusted(1, 1, -1, -1);
    const QRect devanagari = d.visualRect(d.model()->index(0, cols.sutraD)).adjusted(1, 1, -1, -1);
    const int romanBottom = inkBottom(shot, roman);
    ASSERT_GT(romanBottom, 0);
    EXPECT_NEAR(inkBottom(shot, devanagari), romanBottom, 1) << "the same baseline";
}

TEST(SiddhiGrids, CopyTakesRowsFromOneToTheSelection)
{
    Window win;
    win.views.mRuleApplied_Click(1);
    win.views.fill(SiddhiGridKind::Detail, detailRows());
    GridAdapter& d = *win.views.fgSandhiDetails;
    d.setFocus();
    QTest::keyClick(&d, Qt::Key_C, Qt::ControlModifier);
    QString all = QApplication::clipboard()->text();
    EXPECT_EQ(all.count(QStringLiteral("\r\n")), 4);
    const QStringList lines = all.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0].count(QLatin1Char('\t')), 7);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("A1\t\t")));
    EXPECT_FALSE(all.contains(QStringLiteral("Rurire"))); // no header

    // Selection ending at row 2: rows 1 and 2, wherever the selection starts.
    d.setCurrentCell(2, 3);
    d.selectionModel()->select(d.model()->index(1, 3), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(&d, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().count(QStringLiteral("\r\n")), 2);

    // Ctrl+Shift+C copies nothing.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(&d, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

TEST(SiddhiGrids, HeaderDoubleClickFitsThenRestores)
{
    Window win;
    // Wide enough for the long text beside the sūtra column's.
    win.w.resize(1700, 400);
    for (GridAdapter* g : {win.views.fgSandhiShort, win.views.fgSandhiDetails})
        g->setGeometry(0, 0, 1600, 400);
    win.views.widened(SiddhiGridKind::Brief).clear();
    std::vector<std::string> rows;
    SiddhiStep s = step("A", "1.1.001", "1/1", false);
    s.samyoga = std::string(60, 'a') + " + su";
    rows.push_back(packBriefRow(s));
    win.views.fill(SiddhiGridKind::Brief, rows);
    GridAdapter& b = *win.views.fgSandhiShort;
    EXPECT_TRUE(morvena::testing::columnFits(&b, 1)) << "a long text widens its column when the grid is filled";

    // A column the user made narrower: the double click fits it again, and the next one gives it
    // its default width, never narrower than its texts.
    b.setColumnWidthTwips(1, 1000);
    win.views.headerDoubleClick(b, 1);
    const int fitted = b.columnWidthTwips(1);
    EXPECT_GT(fitted, 2000);
    // Its widest text plus 100 twips, and the pixel more the grid keeps so that no text as wide as
    // its room is cut by an ellipsis.
    const int text = b.textWidthTwips(b.text(1, 1));
    EXPECT_GE(fitted, text + 100);
    EXPECT_LE(fitted, text + 100 + std::lround(twipsPerPixel(b.dpi())));
    EXPECT_EQ(win.views.widened(SiddhiGridKind::Brief), "1");
    win.views.headerDoubleClick(b, 1);
    EXPECT_EQ(win.views.widened(SiddhiGridKind::Brief), "");
    EXPECT_TRUE(morvena::testing::columnFits(&b, 1));
    // A column wide enough for its texts is not recorded.
    win.views.headerDoubleClick(b, 0);
    EXPECT_EQ(b.columnWidthTwips(0), 500);
    EXPECT_EQ(win.views.widened(SiddhiGridKind::Brief), "");
}

// Every text of a step shows whole where the grid has the room, and the sūtra column takes the rest
// of the grid's width, also after the grid grows or shrinks; columns hidden by the column menu stay
// hidden.
TEST(SiddhiGrids, ColumnsShowEveryTextAndTheSutraColumnTakesTheRest)
{
    Window win;
    win.views.mRuleApplied_Click(1);
    std::vector<std::string> rows = detailRows();
    SiddhiStep longer = step("C2", "6.1.087", "69/27", true);
    longer.rupaSiddhi = "r\xE1m + e + na + \xFD\xE1 + su + am";
    longer.samyoga = "[(r\xE1m + e) + na] + bhy\xE1m";
    rows.push_back(packDetailRow(longer));
    auto sumOfWidths = [](const GridAdapter& g) {
        int sum = 0;
        for (int c = 0; c < g.columnCount(); ++c)
            sum += g.columnWidth(c);
        return sum;
    };
    auto setWidth = [&win](int width) {
        win.w.resize(width + 100, 400);
        for (GridAdapter* g : {win.views.fgSandhiShort, win.views.fgSandhiDetails})
            g->setGeometry(0, 0, width, 400);
        QApplication::processEvents();
    };
    setWidth(1300);
    for (bool devanagari : {false, true}) {
        win.views.setDevanagariMode(devanagari);
        win.views.fill(SiddhiGridKind::Detail, rows);
        GridAdapter& d = *win.views.fgSandhiDetails;
        const SiddhiColumns cols = siddhiColumns(SiddhiGridKind::Detail);
        for (int c = 0; c < d.columnCount(); ++c)
            EXPECT_TRUE(morvena::testing::columnFits(&d, c)) << "devanagari " << devanagari;
        const int sutra = devanagari ? cols.sutraD : cols.sutraE;
        EXPECT_EQ(d.columnWidthTwips(devanagari ? cols.sutraE : cols.sutraD), 0);
        // The columns fill the grid's width, within a pixel for each column's rounding.
        EXPECT_NEAR(sumOfWidths(d), d.viewport()->width(), d.columnCount()) << devanagari;
        const int before = d.columnWidth(sutra);
        setWidth(1700);
        EXPECT_NEAR(d.columnWidth(sutra), before + 400, 3) << "the sūtra column takes what the grid gained";
        setWidth(1300);
        EXPECT_NEAR(d.columnWidth(sutra), before, 3);
    }
    // A grid too narrow for the texts: the number columns keep their texts whole, the long texts
    // are cut to the grid's width, which needs no scroll bar; a text cut short ends in an ellipsis
    // and shows whole in its tooltip.
    setWidth(500);
    {
        GridAdapter& d = *win.views.fgSandhiDetails;
        const SiddhiColumns cols = siddhiColumns(SiddhiGridKind::Detail);
        for (int c : {cols.sl, cols.ok, cols.ref, cols.skLk})
            EXPECT_TRUE(morvena::testing::columnFits(&d, c));
        EXPECT_FALSE(morvena::testing::columnFits(&d, cols.samyoga));
        EXPECT_LE(sumOfWidths(d), d.viewport()->width());
        EXPECT_EQ(d.horizontalScrollBar()->maximum(), 0);
        const int last = d.dataRowCount();
        win.views.updateToolTip(d, {last, cols.samyoga});
        EXPECT_EQ(d.gridToolTip(), d.text(last, cols.samyoga));
    }
    setWidth(1300);
    // Hidden by the column menu: hidden still after the next fill, the sūtra column wider.
    win.views.setDevanagariMode(false);
    GridAdapter& d = *win.views.fgSandhiDetails;
    const int sutraBefore = d.columnWidthTwips(8);
    win.views.cHdrs(4, false);
    win.views.fill(SiddhiGridKind::Detail, rows);
    EXPECT_EQ(d.columnWidthTwips(4), 0);
    EXPECT_GT(d.columnWidthTwips(8), sutraBefore);
    win.views.cHdrs(4, true);
}

TEST(SiddhiGrids, DoubleClickOnAStepJumpsByTheListShown)
{
    Window win;
    win.views.mRuleApplied_Click(1);
    win.views.fill(SiddhiGridKind::Detail, detailRows());
    GridAdapter& d = *win.views.fgSandhiDetails;
    RecordingJumps& j = win.jumps;

    struct Case {
        std::optional<IndexListId> list;
        int row, col;
        const char* expected;
    };
    const Case cases[] = {
        {IndexListId::E0, 3, 6, "6.1.087"},
        {IndexListId::E1, 3, 7, "69"},
        {IndexListId::D2, 3, 8, "27"},
        {IndexListId::E2, 4, 6, "6.1.091"}, // Laghu number 0: the reference instead
        {IndexListId::Ex0, 2, 7, "7.1.012"},
        {std::nullopt, 1, 6, "4.1.002"},
    };
    for (const Case& c : cases) {
        j.shown = c.list;
        j.refs.clear();
        win.views.stepDoubleClick(d, c.row, c.col);
        ASSERT_EQ(j.refs.size(), 1u) << c.expected;
        EXPECT_EQ(j.refs[0], c.expected);
        EXPECT_EQ(j.lastSender, &win.w);
        EXPECT_EQ(j.lastBack, BackTarget::Shabdarupa);
    }
    // Other columns, and the Devanagari sūtra column, do nothing.
    j.refs.clear();
    win.views.stepDoubleClick(d, 3, 4);
    win.views.stepDoubleClick(d, 3, 9);
    EXPECT_TRUE(j.refs.empty());

    // The mouse: a real double click on the Ref cell.
    j.shown = IndexListId::E0;
    QTest::mouseDClick(d.viewport(), Qt::LeftButton, {}, d.visualRect(d.model()->index(2, 6)).center());
    ASSERT_FALSE(j.refs.empty());
    EXPECT_EQ(j.refs.back(), "6.1.087");
}

TEST(SiddhiGrids, TooltipsSpellOutCutTextAndPratyaharas)
{
    Window win;
    std::vector<std::string> rows;
    SiddhiStep s = step("A1", "1.1.001", "1/1", false);
    s.samyoga = "a + ik*";
    s.rupaSiddhi = "short";
    s.equation = std::string(80, 'x');
    rows.push_back(packDetailRow(s));
    win.views.mRuleApplied_Click(1);
    win.views.fill(SiddhiGridKind::Detail, rows);
    GridAdapter& d = *win.views.fgSandhiDetails;

    win.views.updateToolTip(d, {1, 2});
    EXPECT_EQ(d.gridToolTip(), QString::fromUtf8("[a + i,ī,u,ū,ṛ,ṝ,ḷ,ḹ]"));
    d.setColumnWidthTwips(4, 1000); // made narrower than its text by the user
    win.views.updateToolTip(d, {1, 4});
    EXPECT_EQ(d.gridToolTip(), QString(80, QLatin1Char('x')));
    win.views.updateToolTip(d, {1, 5});
    EXPECT_EQ(d.gridToolTip(), "");
    d.setGridToolTip("kept");
    win.views.updateToolTip(d, {0, 2}); // the header has none
    EXPECT_EQ(d.gridToolTip(), "kept");
    // Over a sūtra the grid's own tooltip shows it whole where it is cut, and none where it fits:
    // the tip of the cell the mouse left does not stay.
    win.views.updateToolTip(d, {1, 8});
    EXPECT_EQ(d.gridToolTip(), "");
}

TEST(SiddhiColumnMenu, MarksComeFromTheTargetWindow)
{
    Window a;
    Window b;
    SiddhiColumnMenu& menu = SiddhiColumnMenu::instance();
    EXPECT_FALSE(menu.item("mPRule")->isVisible());
    EXPECT_EQ(menu.item("mPResult")->text(), "Rupa-Siddi");

    menu.prepareFor(&a.views);
    EXPECT_TRUE(menu.item("mPRef")->isChecked());
    menu.itemClicked(4); // Reference off in window a
    EXPECT_FALSE(menu.item("mPRef")->isChecked());
    EXPECT_EQ(a.views.fgSandhiDetails->columnWidthTwips(6), 0);
    EXPECT_EQ(a.views.fgSandhiShort->columnWidthTwips(5), 0);
    EXPECT_EQ(b.views.fgSandhiDetails->columnWidthTwips(6), 1000);

    // Opened over window b, the menu shows b's columns.
    menu.prepareFor(&b.views);
    EXPECT_TRUE(menu.item("mPRef")->isChecked());
    menu.itemClicked(0); // Samyoga off in b only
    EXPECT_EQ(b.views.fgSandhiDetails->columnWidthTwips(2), 0);
    EXPECT_EQ(b.views.fgSandhiShort->columnWidthTwips(1), 0);
    EXPECT_EQ(a.views.fgSandhiDetails->columnWidthTwips(2), 2000);

    menu.prepareFor(&a.views);
    EXPECT_FALSE(menu.item("mPRef")->isChecked());
    EXPECT_TRUE(menu.item("mPSandhi")->isChecked());
    menu.menu()->actions()[4]->trigger(); // the menu's own click turns Reference back on
    EXPECT_TRUE(menu.item("mPRef")->isChecked());
    EXPECT_EQ(a.views.fgSandhiDetails->columnWidthTwips(6), 1000);
    EXPECT_EQ(a.views.fgSandhiShort->columnWidthTwips(5), 1000);
}

TEST(SiddhiGrids, ViewMenuSwitchesTheGrids)
{
    Window win;
    EXPECT_TRUE(win.views.mRuleApplied[0]->isChecked());
    EXPECT_TRUE(win.views.fgSandhiShort->isVisible());
    EXPECT_FALSE(win.views.fgSandhiDetails->isVisible());
    win.views.flipView();
    EXPECT_TRUE(win.views.mRuleApplied[1]->isChecked());
    EXPECT_TRUE(win.views.fgSandhiDetails->isVisible());
    EXPECT_FALSE(win.views.fgSandhiShort->isVisible());
    win.views.mRuleApplied[0]->trigger();
    EXPECT_TRUE(win.views.fgSandhiShort->isVisible());
}

// The views of a real Sandhi window, built as the window builds them (arrows in the equation,
// tooltips), jump to a step's sūtra as the declension window's do and come back to that window.
TEST(SiddhiGrids, SandhiGridsJumpLikeTheDeclensionGrids)
{
    RecordingJumps jumps;
    morvena::testing::ScriptedPrompter prompter;
    SandhiServices services;
    services.prompter = &prompter;
    services.jumps = &jumps;
    services.userExamples = std::filesystem::temp_directory_path() / "morvena-no-such-folder" / "sandhi.smp";
    services.shippedExamples = services.userExamples;
    SandhiTool tool(services);
    std::unique_ptr<frmSandhi> w(tool.makeWindow(nullptr));
    SiddhiViews& views = *w->views;
    views.fill(SiddhiGridKind::Brief, {packBriefRow(step("A", "6.1.087", "69/27", false))});
    GridAdapter& b = *views.fgSandhiShort;
    EXPECT_EQ(b.text(1, 3), QString::fromUtf8("a + ṭā → ina")); // the operator shown as the arrow
    for (int col : {5, 6, 7}) {
        jumps.refs.clear();
        views.stepDoubleClick(b, 1, col);
        ASSERT_FALSE(jumps.refs.empty()) << col;
        EXPECT_EQ(jumps.refs.back(), "6.1.087");
        EXPECT_EQ(jumps.lastBack, BackTarget::Sandhi);
        EXPECT_EQ(jumps.lastSender, w.get());
    }
    // Tooltips spell out a pratyāhāra of a step, as in the declension window.
    b.setText(1, 1, QStringLiteral("ik* + ac*"));
    views.updateToolTip(b, GridCellPos{1, 1});
    EXPECT_FALSE(b.gridToolTip().isEmpty());
    EXPECT_EQ(backToolTip(BackTarget::Sandhi), "Back to Sandhi");
    EXPECT_TRUE(prompter.asked.empty());
}
