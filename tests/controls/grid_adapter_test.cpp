#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QApplication>
#include <QHelpEvent>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#ifdef __linux__
#include <sched.h>
#endif
#include <gtest/gtest.h>

#include "controls/grid_adapter.h"
#include "platform/twips.h"

using namespace morvena;

namespace {

GridRowData rowOf(std::initializer_list<const char*> texts)
{
    GridRowData r;
    for (const char* t : texts)
        r.push_back(QString::fromUtf8(t));
    return r;
}

struct ShownGrid {
    GridAdapter grid;
    ShownGrid()
    {
        grid.resize(600, 300);
        grid.setColumns({"Sl", "Form", "Ref"}, 1500);
        grid.setMinRowHeightTwips(360);
        std::vector<GridRowData> rows;
        rows.push_back(rowOf({"A1", "rāma + su", "4.1.002"}));
        rows.push_back(rowOf({"B2", "rāmaḥ", "8.3.015"}));
        rows.push_back(rowOf({"C10", "rāmas", "10.1.1"}));
        grid.setRows(std::move(rows));
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid, 60000)) << "waited 60 s for the window to show";
    }
};

} // namespace

TEST(GridLayout, Arithmetic)
{
    EXPECT_EQ(gridColumnPixels(0, 96), 0);
    EXPECT_EQ(gridColumnPixels(-20, 96), 0);
    EXPECT_EQ(gridColumnPixels(5, 96), 1); // a shown column never vanishes by rounding
    EXPECT_EQ(gridColumnPixels(1500, 96), 100);
    EXPECT_EQ(gridColumnPixels(1500, 192), 200);

    EXPECT_EQ(gridRowPixels(360, 10, 96), 24);
    EXPECT_EQ(gridRowPixels(360, 30, 96), 34); // a taller font wins

    EXPECT_EQ(fittedColumnTwips({300, 900, 450}, 500, 100), 1000);
    EXPECT_EQ(fittedColumnTwips({300, 390}, 500, 100), std::nullopt); // wide enough: nothing
    EXPECT_EQ(fittedColumnTwips({}, 500, 100), std::nullopt);

    EXPECT_EQ(leadingNumber("  12abc"), 12);
    EXPECT_EQ(leadingNumber("-3.5/7"), -3.5);
    EXPECT_EQ(leadingNumber("x12"), 0);
    EXPECT_EQ(leadingNumber(""), 0);
}

TEST(GridAdapter, RowsCountFromOneUnderTheHeader)
{
    ShownGrid s;
    GridAdapter& g = s.grid;
    EXPECT_EQ(g.dataRowCount(), 3);
    EXPECT_EQ(g.rowCountWithHeader(), 4);
    EXPECT_EQ(g.text(0, 1), "Form");
    EXPECT_EQ(g.text(1, 0), "A1");
    EXPECT_EQ(g.text(3, 2), "10.1.1");
    EXPECT_EQ(g.text(4, 0), "");  // beyond the last row
    EXPECT_EQ(g.cell(0, 0), nullptr);

    g.setText(2, 1, "rāmo");
    EXPECT_EQ(g.text(2, 1), "rāmo");
    const int added = g.addRow();
    EXPECT_EQ(added, 4);
    g.setText(4, 0, "D1");
    EXPECT_EQ(g.text(4, 0), "D1");

    g.clearRows();
    EXPECT_EQ(g.dataRowCount(), 0);
    EXPECT_EQ(g.text(0, 2), "Ref"); // the header stays
}

TEST(GridAdapter, WidthsInTwipsAndZeroHides)
{
    ShownGrid s;
    GridAdapter& g = s.grid;
    const double dpi = g.dpi();
    EXPECT_EQ(g.columnWidthTwips(1), 1500);
    EXPECT_EQ(g.columnWidth(1), twipsToPixels(1500, dpi));

    g.setColumnWidthTwips(1, 0);
    EXPECT_TRUE(g.isColumnHidden(1));
    EXPECT_EQ(g.columnWidthTwips(1), 0);
    g.setColumnWidthTwips(1, 2000);
    EXPECT_FALSE(g.isColumnHidden(1));
    EXPECT_EQ(g.columnWidthTwips(1), 2000);
    EXPECT_EQ(g.columnWidth(1), twipsToPixels(2000, dpi));

    // A width dragged by the user is read back in twips.
    g.horizontalHeader()->resizeSection(2, 50);
    EXPECT_EQ(g.columnWidthTwips(2), pixelsToTwips(50, dpi));

    // Out of range columns are ignored.
    g.setColumnWidthTwips(7, 100);
    EXPECT_EQ(g.columnWidthTwips(7), 0);
}

TEST(GridAdapter, SortsTextAndNumbersAndClearingDropsTheOrder)
{
    ShownGrid s;
    GridAdapter& g = s.grid;
    g.sortRows(2, GridSort::NumericDescending);
    EXPECT_EQ(g.text(1, 2), "10.1.1");
    EXPECT_EQ(g.text(2, 2), "8.3.015");
    EXPECT_EQ(g.text(3, 2), "4.1.002");
    // Writes go to the row as shown.
    g.setText(1, 1, "changed");
    EXPECT_EQ(g.text(1, 1), "changed");
    EXPECT_EQ(g.gridModel()->cellAt(2, 1)->text, "changed");

    g.sortRows(2, GridSort::TextAscending);
    EXPECT_EQ(g.text(1, 2), "10.1.1");
    EXPECT_EQ(g.text(3, 2), "8.3.015");

    g.sortRows(0, GridSort::NumericAscending); // no numbers: by text
    EXPECT_EQ(g.text(1, 0), "A1");

    std::vector<GridRowData> rows;
    rows.push_back(rowOf({"z", "", "2"}));
    rows.push_back(rowOf({"y", "", "1"}));
    g.setRows(std::move(rows));
    EXPECT_EQ(g.text(1, 0), "z"); // filled order again
}

TEST(GridAdapter, CellUnderAPointAndSelectionEnd)
{
    ShownGrid s;
    GridAdapter& g = s.grid;
    const QRect r2 = g.visualRect(g.model()->index(1, 1));
    const QPoint inRow2 = g.viewport()->mapTo(&g, r2.center());
    EXPECT_EQ(g.cellAt(inRow2), (GridCellPos{2, 1}));

    const QPoint inHeader = g.horizontalHeader()->mapTo(&g, QPoint(g.columnViewportPosition(2) + 3, 5));
    EXPECT_EQ(g.cellAt(inHeader), (GridCellPos{0, 2}));

    const QPoint below = g.viewport()->mapTo(&g, QPoint(5, g.viewport()->height() - 2));
    EXPECT_EQ(g.cellAt(below).row, -1);

    EXPECT_EQ(g.selectionEndRow(), 0);
    g.setCurrentCell(1, 0);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      g.visualRect(g.model()->index(1, 0)).center());
    EXPECT_EQ(g.selectionEndRow(), 2);
    EXPECT_EQ(g.currentRow(), 2);
}

TEST(GridAdapter, EventsCarryRowsFromOne)
{
    ShownGrid s;
    GridAdapter& g = s.grid;
    QSignalSpy dbl(&g, &GridAdapter::cellDoubleClicked);
    QSignalSpy down(&g, &GridAdapter::mouseDown);
    const QPoint c = g.visualRect(g.model()->index(2, 2)).center();
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, c);
    ASSERT_GE(dbl.count(), 1);
    EXPECT_EQ(dbl.last().at(0).toInt(), 3);
    EXPECT_EQ(dbl.last().at(1).toInt(), 2);

    down.clear();
    QTest::mousePress(g.viewport(), Qt::RightButton, {}, c);
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.last().at(0).value<GridCellPos>(), (GridCellPos{3, 2}));
    EXPECT_EQ(down.last().at(1).value<Qt::MouseButton>(), Qt::RightButton);

    // Header: a double click comes with row 0.
    dbl.clear();
    QHeaderView* h = g.horizontalHeader();
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
    ASSERT_GE(dbl.count(), 1);
    EXPECT_EQ(dbl.last().at(0).toInt(), 0);
    EXPECT_EQ(dbl.last().at(1).toInt(), 1);

    // Keys reach the window first and can be taken.
    bool seen = false;
    QObject::connect(&g, &GridAdapter::keyDown, [&](QKeyEvent* e, bool* handled) {
        seen = e->key() == Qt::Key_C;
        *handled = true;
    });
    g.setFocus();
    g.setCurrentCell(1, 0);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.currentRow(), 1); // taken by the handler: the cursor did not move
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(seen);
}

TEST(GridAdapter, CellFormatsAndPicturesArePainted)
{
    ShownGrid s;
    GridAdapter& g = s.grid;
    g.setRowBackground(2, QColor(228, 240, 240));
    QPixmap dot(6, 6);
    dot.fill(QColor(200, 0, 0));
    g.setText(3, 1, "");
    g.setCellPicture(3, 1, dot);
    g.setCellFont(1, 1, QFont("DejaVu Sans", 20, QFont::Bold));
    EXPECT_EQ(g.cell(1, 1)->font->pointSize(), 20);
    g.clearSelection();
    g.setCurrentIndex({});

    const QImage img = g.viewport()->grab().toImage();
    const QRect shaded = g.visualRect(g.model()->index(1, 0));
    EXPECT_EQ(QColor(img.pixel(shaded.right() - 2, shaded.top() + 2)), QColor(228, 240, 240));
    const QRect pic = g.visualRect(g.model()->index(2, 1));
    EXPECT_EQ(QColor(img.pixel(pic.center())), QColor(200, 0, 0));
    EXPECT_NE(QColor(img.pixel(pic.left() + 2, pic.top() + 2)), QColor(200, 0, 0));
}

TEST(GridAdapter, TextOnTheGridsBaselineKeepsItsAlignment)
{
    // A text in a font of its own standing on the grid's baseline still sits where its alignment
    // puts it: against the cell's left edge, its right edge, or in its middle.
    struct Case {
        Qt::Alignment align;
        const char* what;
    };
    const Case cases[] = {{Qt::AlignLeft | Qt::AlignVCenter, "left"},
                          {Qt::AlignRight | Qt::AlignVCenter, "right"},
                          {Qt::AlignHCenter | Qt::AlignVCenter, "centre"}};
    for (const Case& c : cases) {
        GridAdapter g;
        g.resize(500, 200);
        g.setColumns({"A"}, 4500);
        GridCell cell(QStringLiteral("भू"));
        cell.font = QFont(QStringLiteral("Noto Serif Devanagari"), 14);
        cell.onGridBaseline = true;
        cell.textAlignment = c.align;
        g.setRows({{cell}});
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g, 60000)) << "waited 60 s for the window to show";
        g.clearSelection();
        g.setCurrentIndex({});
        const QImage img = g.viewport()->grab().toImage();
        const QRect rect = g.visualRect(g.model()->index(0, 0));
        int inkLeft = rect.right(), inkRight = rect.left();
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x < rect.right(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        ASSERT_LT(inkLeft, inkRight) << c.what << ": the text is painted";
        const int room = rect.width();
        if (c.what == std::string_view("left")) {
            EXPECT_LT(inkLeft - rect.left(), room / 10) << c.what;
        } else if (c.what == std::string_view("right")) {
            EXPECT_LT(rect.right() - inkRight, room / 10) << c.what;
        } else {
            EXPECT_NEAR((inkLeft + inkRight) / 2 - rect.left(), room / 2, room / 20) << c.what;
        }
    }
}

TEST(GridAdapter, TextSortsWithAndWithoutRegardToCase)
{
    GridAdapter g;
    g.setColumns({"Word"});
    auto order = [&g] {
        QString s;
        for (int r = 1; r <= g.dataRowCount(); ++r)
            s += g.text(r, 0);
        return s;
    };
    const struct {
        GridSort kind;
        QString order;
    } cases[] = {
        {GridSort::CaseTextAscending, "ABab"},
        {GridSort::CaseTextDescending, "baBA"},
        // Case ignored: equal letters keep the order they had (the sort is stable).
        {GridSort::TextAscending, "aAbB"},
        {GridSort::TextDescending, "bBaA"},
    };
    for (const auto& c : cases) {
        g.setRows({rowOf({"b"}), rowOf({"a"}), rowOf({"A"}), rowOf({"B"})});
        g.sortRows(0, c.kind);
        EXPECT_EQ(order(), c.order) << static_cast<int>(c.kind);
    }
}

// The ink of a cell's text: the rows of the cell's rectangle that hold dark pixels.
static std::vector<int> inkRows(const QImage& img, const QRect& cell)
{
    std::vector<int> rows;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (qGray(img.pixel(x, y)) < 100) {
                rows.push_back(y - cell.top());
                break;
            }
        }
    }
    return rows;
}

TEST(GridAdapter, WordWrapBreaksCellTextsOverTallerRows)
{
    GridAdapter g;
    g.resize(500, 300);
    g.setFont(QFont("DejaVu Sans", 11));
    g.setColumns({"Sl", "English"}, 600);
    const QString text = "to be, become, exist";
    // The column takes about half of the text, so it needs two or three lines.
    g.setColumnWidthTwips(1, pixelsToTwips(g.fontMetrics().horizontalAdvance(text) * 6 / 10, g.dpi()));
    g.setMinRowHeightTwips(300);
    GridRowData row = rowOf({"1.", ""});
    row[1].text = text;
    row[1].textAlignment = Qt::AlignLeft | Qt::AlignTop;
    g.setRows({row, rowOf({"2.", "go"})});
    g.setSelectionMode(QAbstractItemView::NoSelection);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g, 60000)) << "waited 60 s for the window to show";
    const int oneLine = g.rowHeight(0);
    const int lineH = g.fontMetrics().height();

    // Without wrap the text is one line, cut at the column's edge.
    g.setWordWrap(false);
    g.resizeRowsToContents();
    EXPECT_EQ(g.rowHeight(0), oneLine);
    QImage img = g.viewport()->grab().toImage();
    QRect cell = g.visualRect(g.model()->index(0, 1));
    std::vector<int> ink = inkRows(img, cell);
    ASSERT_FALSE(ink.empty());
    EXPECT_LT(ink.back(), lineH);

    // With wrap the row grows and the text's later words are drawn on the lines below.
    g.setWordWrap(true);
    g.resizeRowsToContents();
    EXPECT_GE(g.rowHeight(0), 2 * lineH);
    EXPECT_EQ(g.rowHeight(1), oneLine) << "a short text keeps the row height; never less";
    img = g.viewport()->grab().toImage();
    cell = g.visualRect(g.model()->index(0, 1));
    ink = inkRows(img, cell);
    ASSERT_FALSE(ink.empty());
    EXPECT_GT(ink.back(), lineH) << "ink on the second line";
}

// The widest advance measured text by text, as the grid measured every column before.
int widestMeasuringAll(const QList<QString>& texts, const QFont& font)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, metrics.horizontalAdvance(t));
    return widest;
}

TEST(GridAdapter, WidestTextOfALongListIsTheWidestMeasured)
{
    // A long list is measured only where a text's bound can pass the widest found: the result must
    // still be the widest text, also where kerning widens a text past its letters set one by one,
    // where a shaped (Devanagari) text or one with a combining mark is the widest, and in any font.
    QFont kerned(QStringLiteral("Noto Sans"), 12);
    const QFontMetricsF fine(kerned);
    // The pair of printable ASCII letters that kerning widens most in this font.
    QString pair;
    qreal gain = 0;
    for (char16_t a = 0x21; a < 0x7F; ++a)
        for (char16_t b = 0x21; b < 0x7F; ++b) {
            const QChar p[2] = {QChar(a), QChar(b)};
            const qreal g = fine.horizontalAdvance(QString(p, 2)) - fine.horizontalAdvance(p[0]) - fine.horizontalAdvance(p[1]);
            if (g > gain) {
                gain = g;
                pair = QString(p, 2);
            }
        }
    ASSERT_GT(gain, 0.5) << "the fixture needs a font that kerns some pair apart";
    // Texts of that pair set apart by blanks: wider than their letters alone by `gain` per pair.
    QString widened;
    for (int i = 0; i < 10; ++i)
        widened += pair + u' ';
    qreal alone = 0;
    for (QChar ch : widened)
        alone += fine.horizontalAdvance(ch);
    ASSERT_GT(fine.horizontalAdvance(widened), alone + 4);
    // A rival of dots between the letters-alone width and the kerned width: a bound that left
    // kerning out would stop at the rival.
    QString rival;
    while (fine.horizontalAdvance(rival) < alone + 2)
        rival += u'.';
    ASSERT_LT(fine.horizontalAdvance(rival) + 1, fine.horizontalAdvance(widened));

    QList<QString> filler;
    for (int i = 0; i < 300; ++i)
        filler.push_back(QString::number(i * 7919 % 1000) + QStringLiteral(" ābhū") + QString(i % 7, u'm'));
    struct Case {
        const char* what;
        QFont font;
        QList<QString> extra;
    };
    const QFont serif(QStringLiteral("Noto Serif"), 11);
    const QFont devanagari(QStringLiteral("Noto Serif Devanagari"), 14);
    const Case cases[] = {
        {"kerned text widest", kerned, {rival, widened}},
        {"rival widest", kerned, {rival}},
        {"plain Latin, serif", serif, {}},
        {"Devanagari widest", serif, {QStringLiteral(" संस्कृतम् संस्कृतम् संस्कृतम्")}},
        {"combining marks widest", serif, {QString(QStringLiteral("a\u0304")).repeated(30)}},
        {"Devanagari font", devanagari, {QStringLiteral(" भू"), QStringLiteral(" एध वृद्धौ"), QStringLiteral(" क्ष्म्ये")}},
        {"short list", serif, {QStringLiteral("WWW"), QStringLiteral("iii")}},
    };
    for (const Case& c : cases) {
        QList<QString> texts = std::string_view(c.what) == "short list" ? QList<QString>{} : filler;
        texts += c.extra;
        const int all = widestMeasuringAll(texts, c.font);
        EXPECT_EQ(widestTextPixels(texts, c.font, nullptr), all) << c.what;
        EXPECT_EQ(widestTextPixels(texts, c.font, nullptr, all + 3), all + 3) << c.what << ": at least the given width";
    }
}

// The text width a grid of one column holding `cells`, one a row, finds that column needs.
static int oneColumnTextTwips(const std::vector<GridCell>& cells)
{
    GridAdapter grid;
    grid.setColumns({"N"}, 300);
    std::vector<GridRowData> rows;
    for (const GridCell& c : cells)
        rows.push_back({c});
    grid.setRows(std::move(rows));
    return grid.columnTextTwips(0);
}

TEST(GridAdapter, ColumnTextWidthIsThatOfItsWidestText)
{
    // The width a column needs is that of its widest text, however the texts repeat, whatever
    // their digits, and in the font each cell has: a grid holding only that text needs the same.
    // (The lone text ends in a zero-width space, so that it is measured as it is, not as a number.)
    const auto need = oneColumnTextTwips;
    const QFontMetrics metrics(GridAdapter().font());
    auto widest = [&](const QStringList& texts) {
        QString best;
        for (const QString& t : texts)
            if (best.isEmpty() || metrics.horizontalAdvance(t) > metrics.horizontalAdvance(best))
                best = t;
        return best;
    };
    const QStringList tables[] = {
        {"7", "1.11", "10.25", "999", "4.59", "1 2", "888"},
        {"1", "11", "111", "1111", "4", "44", "444"},
        {"12", "3.4", "a", "mmmm", "12"},
        {"ā", "ṃ", "śyan", "iiiii", "WW"},
        {"i", "i", "WW", "WW", "WW", "ā", "ā"},
    };
    for (const QStringList& texts : tables) {
        std::vector<GridCell> cells(texts.cbegin(), texts.cend());
        EXPECT_EQ(need(cells), need({GridCell(widest(texts) + QChar(0x200B))})) << texts.join(u',').toStdString();
    }
    // A cell in a larger font of its own widens the column by its text in that font.
    GridCell big(QStringLiteral("1111"));
    QFont font = GridAdapter().font();
    font.setPointSize(font.pointSize() * 3);
    big.font = font;
    const std::vector<GridCell> plain{GridCell(QStringLiteral("1111")), GridCell(QStringLiteral("22"))};
    std::vector<GridCell> withBig = plain;
    withBig.push_back(big);
    EXPECT_GT(need(withBig), need(plain));
    // Also where the same text stands in the row right before in the grid's font.
    EXPECT_EQ(need({GridCell(QStringLiteral("1111")), big}), need({big}));
}

TEST(GridAdapter, ColumnsMeasuredTogetherNeedWhatEachNeedsAlone)
{
    // Measured together, columns share what they measure in one font: each must still get the
    // width of its own widest text in its own cells' fonts. Columns 0 and 1 hold the same
    // Devanagari texts, column 1 one wider besides; column 2 the same texts in the grid's font.
    // Columns 3 and 4 hold one long list of Latin texts (found through their letters' bounds), in
    // the grid's font and in a wider one.
    const QFont devanagari(QStringLiteral("Noto Serif Devanagari"), 14);
    QFont wideLatin = GridAdapter().font();
    wideLatin.setPointSize(wideLatin.pointSize() * 2);
    const QStringList roots = {" भू", " एध", " स्पर्ध", " गाधृ", " बाधृ", " नाथृ", " क्ष्म्ये"};
    const QString wider = QStringLiteral(" संस्कृतम् संस्कृतम्");
    std::vector<std::vector<GridCell>> columns(5);
    for (int i = 0; i < 300; ++i) {
        GridCell shared(roots[i % roots.size()] + QString(i % 5, QChar(0x0915)));
        shared.font = devanagari;
        columns[0].push_back(shared);
        columns[1].push_back(i == 150 ? GridCell(wider) : shared);
        columns[1].back().font = devanagari;
        columns[2].push_back(GridCell(shared.text));
        const QString latin = QStringLiteral("bh\u016B") + QString(i % 9, u'W') + QString(i % 4, u'i') + QString::number(i);
        columns[3].push_back(GridCell(latin));
        columns[4].push_back(GridCell(latin));
        columns[4].back().font = wideLatin;
    }
    const auto alone = oneColumnTextTwips;
    GridAdapter grid;
    grid.setColumns({"A", "B", "C", "D", "E"}, 300);
    std::vector<GridRowData> rows(300);
    for (int i = 0; i < 300; ++i)
        rows[i] = {columns[0][i], columns[1][i], columns[2][i], columns[3][i], columns[4][i]};
    grid.setRows(std::move(rows));
    const std::vector<int> want = {alone(columns[2]), alone(columns[0]), 0, alone(columns[1]), alone(columns[3]),
                                   alone(columns[4])};
    EXPECT_LT(want[1], want[3]) << "the fixture: the wider text widens column 1";
    EXPECT_NE(want[0], want[1]) << "the fixture: the same texts set apart in the two fonts";
    EXPECT_GT(want[5], want[4] * 3 / 2) << "the fixture: the Latin texts set apart in the two fonts";
    EXPECT_EQ(grid.columnsTextTwips({2, 0, 7, 1, 3, 4}), want) << "in the order asked, 0 for a column out of range";
}

TEST(GridAdapter, AnElidingGridEndsACutTextWithAnEllipsisAndShowsItWholeInATooltip)
{
    // A column of 900 twips (60 pixels) with a text far wider and one that fits. By default the
    // long text runs to the cell's edge and is clipped there; with the elide mode on it is cut
    // short before the edge, and the mouse resting on it shows it whole.
    const QString longText = QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    auto shown = [&](Qt::TextElideMode mode) {
        auto grid = std::make_unique<GridAdapter>();
        grid->resize(400, 200);
        grid->setColumns({"Text", "Other"}, 900);
        grid->setColumnWidthTwips(1, 3000);
        std::vector<GridRowData> rows;
        rows.push_back(rowOf({"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", "x"}));
        rows.push_back(rowOf({"ab", "y"}));
        grid->setRows(std::move(rows));
        grid->setTextElideMode(mode);
        grid->clearSelection();
        grid->setCurrentIndex({});
        grid->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(grid.get(), 60000)) << "waited 60 s for the window to show";
        return grid;
    };
    // The rightmost column of pixels inside the cell that carries ink.
    auto inkRight = [](const QImage& img, const QRect& cell) {
        const QRgb back = img.pixel(cell.right() - 1, cell.top() + 1);
        int right = -1;
        for (int x = cell.left(); x < cell.right(); ++x)
            for (int y = cell.top() + 1; y < cell.bottom(); ++y)
                if (img.pixel(x, y) != back)
                    right = std::max(right, x);
        return right;
    };
    {
        auto g = shown(Qt::ElideNone);
        const QImage img = g->viewport()->grab().toImage();
        const QRect cell = g->visualRect(g->model()->index(0, 0));
        EXPECT_GE(inkRight(img, cell), cell.right() - 3) << "clipped at the edge";
    }
    auto g = shown(Qt::ElideRight);
    const QImage img = g->viewport()->grab().toImage();
    const QRect cell = g->visualRect(g->model()->index(0, 0));
    const int right = inkRight(img, cell);
    EXPECT_GT(right, cell.left() + cell.width() / 2) << "the text and its ellipsis are drawn";
    EXPECT_LT(right, cell.right() - 2) << "cut short before the edge";

    auto tipAt = [&](int row, int col) {
        QToolTip::hideText(); // it goes after a short delay
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 30000)) << "waited 30 s for the last tip to go";
        const QPoint at = g->visualRect(g->model()->index(row, col)).center();
        QHelpEvent help(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
        QApplication::sendEvent(g->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(0, 0), longText);
    EXPECT_EQ(tipAt(1, 0), QString()) << "a text that fits has no tip";
    EXPECT_EQ(tipAt(0, 1), QString());
    // A tooltip the grid's owner set comes first.
    g->setGridToolTip(QStringLiteral("own"));
    EXPECT_EQ(tipAt(0, 0), QStringLiteral("own"));
    QToolTip::hideText();
}

TEST(GridAdapter, ATextMeasuredForItsColumnIsCutShortJustAsOneNotMeasured)
{
    // Painting takes the advances the column's measuring found instead of shaping a text again to
    // see whether it fits. Two eliding grids of the same texts, one of them measured: at every
    // width around each text's own, both show the same pixels (the text whole, or cut short).
    const QFont devanagari(QStringLiteral("Noto Serif Devanagari"), 14);
    const QStringList texts = {QStringLiteral(" भू"), QStringLiteral(" स्पर्ध"), QStringLiteral(" क्ष्म्ये"),
                               QStringLiteral(" गाधृ"), QStringLiteral("śyan"), QStringLiteral("WWWiW")};
    auto shown = [&](bool measured) {
        auto grid = std::make_unique<GridAdapter>();
        grid->resize(300, 360);
        grid->setColumns({"Root"}, 3000);
        std::vector<GridRowData> rows;
        for (const QString& t : texts) {
            GridCell cell(t);
            if (t.startsWith(u' '))
                cell.font = devanagari;
            rows.push_back({cell});
        }
        grid->setRows(std::move(rows));
        grid->setTextElideMode(Qt::ElideRight);
        grid->setCurrentIndex({});
        if (measured)
            grid->columnTextTwips(0);
        grid->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(grid.get(), 60000)) << "waited 60 s for the window to show";
        return grid;
    };
    auto measured = shown(true);
    auto plain = shown(false);
    std::vector<int> rooms;
    for (int r = 1; r <= static_cast<int>(texts.size()); ++r) {
        const GridCell* c = measured->cell(r, 0);
        const QFont font = c->font ? *c->font : measured->font();
        const std::optional<int> advance = measured->measuredAdvance(font, c->text);
        ASSERT_TRUE(advance.has_value()) << "the fixture: a list this short is measured text by text";
        EXPECT_EQ(*advance, QFontMetrics(font).horizontalAdvance(c->text));
        EXPECT_FALSE(plain->measuredAdvance(font, c->text).has_value());
        for (int d = -2; d <= 1; ++d)
            rooms.push_back(*advance + d);
    }
    // The grid line and the margins beside a cell's text.
    const int besideText = measured->columnWidth(0) - measured->visualRect(measured->model()->index(0, 0)).width() + 5;
    for (int room : rooms) {
        measured->setColumnWidth(0, room + besideText);
        plain->setColumnWidth(0, room + besideText);
        EXPECT_EQ(measured->viewport()->grab().toImage(), plain->viewport()->grab().toImage()) << "room " << room;
    }
}

namespace {

// A Devanagari text that spells the digits of `i` with a syllable each, after a blank.
QString devanagariNumberText(int i)
{
    static const QStringList syllables = {"क", "ष्म्ये", "र्ध", "गा", "धृ", "भू", "स्", "ज्ञ", "त्र्य", "ॐ"};
    QString text = QStringLiteral(" ");
    for (int k = i; k > 0 || text.size() == 1; k /= 10)
        text += syllables[k % 10];
    return text;
}

// What a grid of `rows` finds with `workers` measuring threads: every column's needed width, and
// each cell's advance in its font as measured whole (nothing where it was not), row by row.
struct GridMeasures {
    std::vector<int> widths;
    std::vector<std::optional<int>> advances;
};

GridMeasures measureWithWorkers(int workers, const QStringList& titles, const std::vector<GridRowData>& rows)
{
    setTextMeasuringWorkersForTest(workers);
    GridAdapter grid;
    grid.setColumns(titles, 300);
    grid.setRows(rows);
    std::vector<int> cols(static_cast<std::size_t>(titles.size()));
    std::iota(cols.begin(), cols.end(), 0);
    GridMeasures m;
    m.widths = grid.columnsTextTwips(cols);
    for (const GridRowData& row : rows)
        for (const GridCell& cell : row)
            m.advances.push_back(grid.measuredAdvance(cell.font ? *cell.font : grid.font(), cell.text));
    setTextMeasuringWorkersForTest(std::nullopt);
    return m;
}

// Expects one and three workers to find what the main thread alone finds, and gives that.
GridMeasures expectWorkersMeasureAsTheMainThread(const QStringList& titles, const std::vector<GridRowData>& rows)
{
    GridMeasures alone = measureWithWorkers(0, titles, rows);
    for (int workers : {1, 3}) {
        const GridMeasures shared = measureWithWorkers(workers, titles, rows);
        EXPECT_EQ(shared.widths, alone.widths) << workers << " workers";
        EXPECT_EQ(shared.advances, alone.advances) << workers << " workers";
    }
    return alone;
}

} // namespace

TEST(GridAdapter, ShapedTextsMeasuredOnThreadsNeedWhatTheMainThreadMeasures)
{
    // Columns of shaped texts (Devanagari in two sizes, Latin with combining marks in the grid's
    // font) enough to be shared with worker threads: with any number of workers every column
    // needs what the main thread alone finds, and every text has the advance it finds.
    const QFont devanagari(QStringLiteral("Noto Serif Devanagari"), 14);
    const QFont small(QStringLiteral("Noto Serif Devanagari"), 9);
    std::vector<GridRowData> rows;
    for (int i = 0; i < 400; ++i) {
        const QString dvn = devanagariNumberText(i);
        GridCell big(dvn);
        big.font = devanagari;
        GridCell little(i % 3 ? dvn : dvn + devanagariNumberText(i % 10).mid(1));
        little.font = small;
        const GridCell marked(QStringLiteral("bhu\u0304") + QString(i % 7, u'W') + QString::number(i) + QStringLiteral("a\u0301"));
        rows.push_back({big, little, marked, GridCell(QString::number(i))});
    }
    const GridMeasures alone = expectWorkersMeasureAsTheMainThread({"Big", "Small", "Marked", "N"}, rows);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_TRUE(alone.advances[r * 4 + c]) << "the fixture: the shaped texts are measured whole, row " << r;
}

TEST(GridAdapter, ShapedTextsFoundAfterTheWorkersStartedAreMeasuredToo)
{
    // The workers start once the rows read so far hold enough shaped texts; the rows after that
    // bring more shaped texts in the same font, a font first met there, and a column that held
    // only Latin texts until then. With any number of workers every column needs what the main
    // thread alone finds, and every text has the advance it finds.
    const QFont early(QStringLiteral("Noto Serif Devanagari"), 14);
    const QFont late(QStringLiteral("Noto Serif Devanagari"), 11);
    std::vector<GridRowData> rows;
    for (int i = 0; i < 600; ++i) {
        GridCell first(devanagariNumberText(i));
        first.font = early;
        GridCell second(QString::number(i) + QStringLiteral(" ab"));
        if (i >= 400) {
            second.text = devanagariNumberText(i + 1000);
            second.font = i % 2 ? late : early;
        }
        rows.push_back({first, second});
    }
    const GridMeasures alone = expectWorkersMeasureAsTheMainThread({"First", "Second"}, rows);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < 2; ++c)
            if (rows[r][c].font) {
                EXPECT_TRUE(alone.advances[r * 2 + c]) << "the fixture: the shaped texts are measured whole, row " << r;
            }
}

#ifdef __linux__
TEST(GridAdapter, TextsAreMeasuredOnTheMainThreadAloneOnOneCore)
{
    // The workers follow the cores the process may run on (as taskset pins it): none on one core,
    // where the main thread measures everything itself, one fewer than the cores otherwise, and
    // at most three.
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &original))
            cpus.push_back(c);
    for (std::size_t n = 1; n <= cpus.size(); ++n) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t i = 0; i < n; ++i)
            CPU_SET(cpus[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(textMeasuringWorkers(), std::min<int>(static_cast<int>(n) - 1, 3)) << n << " cores";
    }
    sched_setaffinity(0, sizeof original, &original);
}
#endif
