/*
 * Lays out, fills, copies and fits the step grids of a tool window and runs their mouse, keyboard
 * and menu actions. Stored rows pass through siddhiGridRows to showSiddhiRows, which converts
 * their bytes to display text, and then to fitSiddhiColumns, which needs the texts in place to
 * measure them. A grid's kind is read from its object name, so the name must be set before the
 * layout functions run. The widened-column lists and the one column menu outlive a single window;
 * a hidden column is one of width 0.
 */
#include "tools/siddhi/siddhi_views.h"

#include "script/display_codec.h"
#include "browse/index_search.h"
#include "lexicon/lexicon_table.h"
#include "platform/twips.h"
#include "tools/tool_display.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QVariant>

#include <cmath>

namespace morvena {

namespace {

QString shownRoman(const std::string& bytes)
{
    return QString::fromStdString(romanToIast(bytes));
}

QString shownDvn(const std::string& bytes)
{
    return QString::fromStdString(dvnGlyphsToUnicode(bytes));
}

std::string rowText(const GridAdapter& grid, int row, int col)
{
    return grid.text(row, col).toStdString();
}

} // namespace

SiddhiGridKind siddhiGridKind(const GridAdapter& grid)
{
    return siddhiGridKindOf(grid.objectName().toStdString());
}

void setSiddhiGrid(GridAdapter& grid, bool setWidths, bool devanagariMode)
{
    const SiddhiGridKind kind = siddhiGridKind(grid);
    const auto& titles = siddhiColumnTitles(kind);
    const auto& widths = siddhiDefaultWidths(kind);

    // Widths are read before the grid is emptied so that the loop below can put them back,
    // including the 0 of a hidden column. The list stays empty when defaults are asked for or the
    // column count differs, and the loop then uses the defaults.
    std::vector<int> kept;
    const bool sameColumns = grid.columnCount() == static_cast<int>(titles.size());
    if (!setWidths && sameColumns)
        for (int c = 0; c < grid.columnCount(); ++c)
            kept.push_back(grid.columnWidthTwips(c));

    if (sameColumns) {
        grid.clearRows();
    } else {
        QStringList list;
        for (const auto& t : titles)
            list << QString::fromStdString(t);
        grid.setColumns(list);
    }
    grid.setFixedColumns(siddhiFixedColumns(kind));
    QFont header = ToolDisplay{}.sansFont(9, true);
    for (int c = 0; c < static_cast<int>(titles.size()); ++c) {
        grid.setTitle(c, QString::fromStdString(titles[c]));
        grid.setHeaderFont(c, header);
        grid.setHeaderBackground(c, kSiddhiHeaderBack);
        if (setWidths || kept.empty())
            grid.setColumnWidthTwips(c, widths[c]);
        else
            grid.setColumnWidthTwips(c, kept[c]);
    }
    grid.setMinRowHeightTwips(360);

    // This follows the loop because the two sūtra widths depend on the script and replace what the
    // loop gave, kept or default.
    const SiddhiColumns cols = siddhiColumns(kind);
    const SutraColumnWidths s = sutraColumnWidths(kind, devanagariMode);
    grid.setColumnWidthTwips(cols.sutraE, s.roman);
    grid.setColumnWidthTwips(cols.sutraD, s.devanagari);
}

QString siddhiGridCopyText(const GridAdapter& grid)
{
    std::vector<std::vector<std::string>> rows;
    rows.reserve(grid.dataRowCount());
    // Row 0 is the header, so data rows run from 1 to dataRowCount inclusive. All are gathered
    // here; siddhiCopyText makes the cut at the selection's end row.
    for (int r = 1; r <= grid.dataRowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < 8; ++c)
            cells.push_back(rowText(grid, r, c));
        rows.push_back(std::move(cells));
    }
    return QString::fromStdString(siddhiCopyText(rows, grid.selectionEndRow()));
}

void copyGridToClipboard(const GridAdapter& grid)
{
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb)
        return;
    cb->clear();
    cb->setText(siddhiGridCopyText(grid));
}

// Draws the tick as two joined strokes, down from (2,5) to (4,8) and up to (10,2). The background
// is opaque, so a shaded row needs its own variant or the tick would stand in a white box.
QPixmap siddhiTickPicture(bool shaded)
{
    QPixmap pic(12, 11);
    pic.fill(shaded ? QColor(227, 239, 240) : QColor(Qt::white));
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black);
    pen.setWidth(2);
    p.setPen(pen);
    p.drawLine(QPoint(2, 5), QPoint(4, 8));
    p.drawLine(QPoint(4, 8), QPoint(10, 2));
    return pic;
}

void fillSiddhiGrid(GridAdapter& grid, const std::vector<std::string>& storedRows, const ToolDisplay& display,
                    const SiddhiViewStyle& style)
{
    SiddhiFillOptions options;
    options.replaceOperators = style.replaceOperators;
    showSiddhiRows(grid, siddhiGridRows(storedRows, siddhiGridKind(grid), options), display);
}

void showSiddhiRows(GridAdapter& grid, const std::vector<SiddhiGridRow>& rows, const ToolDisplay& display)
{
    setSiddhiGrid(grid, false, display.devanagariMode);
    const SiddhiColumns cols = siddhiColumns(siddhiGridKind(grid));
    const QPixmap tick[2] = {siddhiTickPicture(false), siddhiTickPicture(true)};
    // Devanagari as tall as the Roman text beside it, on the same baseline.
    const QFont dvnFont = display.dvnFontMatching(grid.font());
    // The Devanagari sūtra column, when shown, needs taller rows than the Roman text.
    grid.setCellFontHint(display.devanagariMode ? std::optional<QFont>(dvnFont) : std::nullopt);
    std::vector<GridRowData> data;
    data.reserve(rows.size());
    for (const SiddhiGridRow& r : rows) {
        GridRowData cells(r.cells.size());
        for (std::size_t c = 0; c < r.cells.size(); ++c) {
            GridCell& cell = cells[c];
            if (static_cast<int>(c) == cols.sutraD) {
                cell.text = shownDvn(r.cells[c]);
                cell.font = dvnFont;
                cell.onGridBaseline = true;
            } else {
                cell.text = shownRoman(r.cells[c]);
            }
            if (r.shaded)
                cell.background = kSiddhiShade;
        }
        // A kind without a tick column has a negative index here, so the sign is tested before the
        // index is used.
        if (cols.ok >= 0 && r.ok)
            cells[cols.ok].picture = tick[r.shaded ? 1 : 0];
        data.push_back(std::move(cells));
    }
    grid.setRows(std::move(data));
    fitSiddhiColumns(grid);
}

// Takes a starting width and a text need for each column, lets siddhiFittedWidths share out the
// room, and stores result and starting widths on the grid for the next call. A column of 1000
// twips fitted to 1400 starts again from 1000; if it was dragged to 1200 meanwhile, it starts from
// 1200.
void fitSiddhiColumns(GridAdapter& grid)
{
    const int n = grid.columnCount();
    if (n == 0)
        return;
    // A result's texts widen their columns for that result only. A column this fit finds as the
    // last fit left it starts again from the width it had before that fit (its default, or what
    // the user, a header double click or the column menu gave it); any other width is taken as
    // the column's own.
    static const char* const kFitSet = "siddhiFitSet";
    static const char* const kFitBase = "siddhiFitBase";
    const QList<int> lastSet = grid.property(kFitSet).value<QList<int>>();
    const QList<int> lastBase = grid.property(kFitBase).value<QList<int>>();
    // Before the first fit both lists are empty, and after a change of column count their sizes no
    // longer match n; the current widths then count as the columns' own.
    const bool known = lastSet.size() == n && lastBase.size() == n;
    // A text as wide as its cell's room may still be elided by the fraction of a pixel its
    // rounded width hides: each column is given a pixel more than its texts measure.
    const int pixel = static_cast<int>(std::lround(twipsPerPixel(grid.dpi())));
    std::vector<int> widths(static_cast<std::size_t>(n)), need(static_cast<std::size_t>(n));
    int shown = 0;
    for (int c = 0; c < n; ++c) {
        const int now = grid.columnWidthTwips(c);
        widths[c] = known && now == lastSet[c] ? lastBase[c] : now;
        // At 96 dpi a pixel is 15 twips, so a text of 600 twips needs 615. A hidden column needs
        // nothing and is left out of the count.
        need[c] = now > 0 ? grid.columnTextTwips(c) + pixel : 0;
        shown += now > 0 ? 1 : 0;
    }
    // Each shown column may round up by a pixel on screen: that much is kept free, so the columns
    // never ask for a scroll bar they do not need.
    const int room = pixelsToTwips(grid.viewport()->width(), grid.dpi()) -
                     static_cast<int>(std::lround(shown * twipsPerPixel(grid.dpi())));
    // For a viewport of 800 pixels at 96 dpi with seven shown columns, room is 12000 - 105 = 11895
    // twips.
    const std::vector<int> fitted = siddhiFittedWidths(siddhiGridKind(grid), widths, need, room);
    for (int c = 0; c < n; ++c)
        if (fitted[c] != grid.columnWidthTwips(c))
            grid.setColumnWidthTwips(c, fitted[c]);
    // Both lists are needed: the fitted widths show whether a column was changed since, and the
    // starting widths let it shrink again for shorter texts.
    grid.setProperty(kFitSet, QVariant::fromValue(QList<int>(fitted.begin(), fitted.end())));
    grid.setProperty(kFitBase, QVariant::fromValue(QList<int>(widths.begin(), widths.end())));
}

// ---- SiddhiViews ----

namespace {

// The columns fitted by header double clicks: the declension window's two grids, and the grids of
// all Sandhi windows together. They last as long as the program.
std::string& widenedList(SiddhiOwner owner, SiddhiGridKind kind)
{
    // Being static, the lists keep the returned references valid after a window closes, and a
    // change made through one Sandhi window is seen by the others.
    static std::string lists[2][2];
    return lists[owner == SiddhiOwner::Shabda ? 0 : 1][kind == SiddhiGridKind::Brief ? 0 : 1];
}

} // namespace

// The order matters: the grids are named before setUp, which picks each layout by name, and the
// two actions exist before setfgViews, which reads the Detail mark. The window is the Qt parent of
// this object and of both grids, and deletes them.
SiddhiViews::SiddhiViews(QWidget* window, SiddhiOwner owner, ToolDisplay display, SutraJumps* jumps,
                         BackTarget back, SiddhiViewStyle style)
    : QObject(window), window_(window), owner_(owner), display_(std::move(display)), jumps_(jumps), back_(back), style_(style)
{
    fgSandhiShort = new GridAdapter(window);
    fgSandhiShort->setObjectName(QStringLiteral("fgSandhiShort"));
    fgSandhiDetails = new GridAdapter(window);
    fgSandhiDetails->setObjectName(QStringLiteral("fgSandhiDetails"));
    for (GridAdapter* g : {fgSandhiShort, fgSandhiDetails}) {
        g->setFont(display_.romanFont());
        // A text cut to leave the sūtra columns in view ends in an ellipsis.
        g->setTextElideMode(Qt::ElideRight);
        wire(g);
    }

    viewGroup_ = new QActionGroup(this);
    viewGroup_->setExclusive(true);
    mRuleApplied[0] = new QAction(QStringLiteral("R&upa Siddhi - Brief"), this);
    mRuleApplied[1] = new QAction(QStringLiteral("R&upa Siddhi - Detail"), this);
    for (int i = 0; i < 2; ++i) {
        mRuleApplied[i]->setCheckable(true);
        viewGroup_->addAction(mRuleApplied[i]);
        connect(mRuleApplied[i], &QAction::triggered, this, [this, i] { mRuleApplied_Click(i); });
    }
    // Marking an item in code does not emit triggered, so the grids are switched by the explicit
    // setfgViews call below.
    mRuleApplied[0]->setChecked(true);
    setUp();
    setfgViews();
}

SiddhiViews::~SiddhiViews() = default;

GridAdapter* SiddhiViews::grid(SiddhiGridKind kind) const
{
    return kind == SiddhiGridKind::Brief ? fgSandhiShort : fgSandhiDetails;
}

bool SiddhiViews::detailShown() const
{
    return mRuleApplied[1]->isChecked();
}

GridAdapter* SiddhiViews::visibleGrid() const
{
    return detailShown() ? fgSandhiDetails : fgSandhiShort;
}

void SiddhiViews::setUp()
{
    setSiddhiGrid(*fgSandhiDetails, true, display_.devanagariMode);
    setSiddhiGrid(*fgSandhiShort, true, display_.devanagariMode);
}

// The layout call removes the rows, so the fit that follows lets columns widened for the last
// result go back to their own widths.
void SiddhiViews::reset(SiddhiGridKind kind)
{
    setSiddhiGrid(*grid(kind), false, display_.devanagariMode);
    fitSiddhiColumns(*grid(kind));
}

void SiddhiViews::resetBoth()
{
    reset(SiddhiGridKind::Detail);
    reset(SiddhiGridKind::Brief);
}

void SiddhiViews::fill(SiddhiGridKind kind, const std::vector<std::string>& storedRows)
{
    fillSiddhiGrid(*grid(kind), storedRows, display_, style_);
}

void SiddhiViews::setfgViews()
{
    const bool detail = detailShown();
    fgSandhiDetails->setVisible(detail);
    fgSandhiShort->setVisible(!detail);
    emit viewChanged(detail ? SiddhiGridKind::Detail : SiddhiGridKind::Brief);
}

void SiddhiViews::mRuleApplied_Click(int index)
{
    if (index < 0 || index > 1)
        return;
    mRuleApplied[index]->setChecked(true);
    setfgViews();
}

void SiddhiViews::flipView()
{
    mRuleApplied[detailShown() ? 0 : 1]->setChecked(true);
    setfgViews();
}

// The content columns stand one place further right in the detail grid, so idx 6 acts on column 6
// there and on column 5 of the brief grid. An idx outside 2 to 8 is ignored.
void SiddhiViews::cHdrs(int idx, bool onOff)
{
    if (idx < 2 || idx > 8)
        return;
    fgSandhiDetails->setColumnWidthTwips(idx, onOff ? siddhiDefaultWidth(SiddhiGridKind::Detail, idx) : 0);
    fgSandhiShort->setColumnWidthTwips(idx - 1, onOff ? siddhiDefaultWidth(SiddhiGridKind::Brief, idx - 1) : 0);
    fitSiddhiColumns(*fgSandhiDetails);
    fitSiddhiColumns(*fgSandhiShort);
}

std::string& SiddhiViews::widened(SiddhiGridKind kind)
{
    return widenedList(owner_, kind);
}

// Works as a toggle: a listed column is taken off the list and gets its default width, even in a
// grid without rows; another is fitted to its texts and listed. The width is set before
// fitSiddhiColumns runs, so that the fit can start from it.
void SiddhiViews::headerDoubleClick(GridAdapter& g, int col)
{
    const SiddhiGridKind kind = siddhiGridKind(g);
    std::string& list = widened(kind);
    if (takeWidenedColumn(list, col)) {
        g.setColumnWidthTwips(col, siddhiDefaultWidth(kind, col));
        fitSiddhiColumns(g);
        return;
    }
    if (g.dataRowCount() < 1)
        return;
    std::vector<int> widths;
    for (int r = 1; r <= g.dataRowCount(); ++r) {
        // A cell with its own font, such as a Devanagari one, must be measured in that font;
        // otherwise the grid's font applies.
        const GridCell* c = g.cell(r, col);
        const QFont f = c && c->font ? *c->font : g.font();
        widths.push_back(g.textWidthTwips(g.text(r, col), f));
    }
    // An empty result leaves the column unchanged and unlisted, so the next double click tries to
    // fit it again instead of restoring the default.
    if (const auto fitted = fittedColumnTwips(widths, g.columnWidthTwips(col), 100)) {
        g.setColumnWidthTwips(col, *fitted);
        recordWidenedColumn(list, col);
        fitSiddhiColumns(g);
    }
}

void SiddhiViews::stepDoubleClick(GridAdapter& g, int row, int col)
{
    if (!jumps_ || row < 1 || row > g.dataRowCount())
        return;
    const SiddhiColumns c = siddhiColumns(siddhiGridKind(g));
    if (col != c.ref && col != c.skLk && col != c.sutraE)
        return;
    bool exact = true;
    // The cells hold display text, which is turned back into the program's bytes before
    // chooseJumpReference picks one according to the browser's displayed index list.
    const std::string ref = iastToRoman(g.text(row, c.ref).toStdString(), &exact);
    const std::string kaumudi = iastToRoman(g.text(row, c.skLk).toStdString(), &exact);
    std::string reference = chooseJumpReference(jumps_->displayedIndexList(), ref, kaumudi);
    // A sūtra that the Kaumudī does not hold has the number 0 there ("74/0"): its own reference
    // finds it instead.
    const std::string_view trimmed = trimBlanks(reference);
    // Blank, "0" and "00" fall back to ref, while "10" is kept because it has a character other
    // than 0. The view trimmed must not be read once reference is assigned.
    if (trimmed.empty() || trimmed.find_first_not_of('0') == std::string_view::npos)
        reference = ref;
    jumps_->jumpTo(reference, back_, window_);
}

void SiddhiViews::updateToolTip(GridAdapter& g, GridCellPos cell)
{
    const SiddhiGridKind kind = siddhiGridKind(g);
    if (g.rowCountWithHeader() < 2 || g.columnCount() < 2)
        return;
    if (cell.row < 1 || cell.col < 0)
        return;
    const int firstSutraCol = kind == SiddhiGridKind::Detail ? 8 : 7;
    if (cell.col >= firstSutraCol) {
        // A sūtra cut short shows whole in the grid's own tooltip, and a tooltip of the cell the
        // mouse left does not stay over the sūtra.
        g.setGridToolTip(QString());
        return;
    }
    const QString shown = g.text(cell.row, cell.col);
    const std::string bytes = iastToRoman(shown.toStdString());
    const int w = g.textWidthTwips(shown);
    const bool hasStar = bytes.find('*') != std::string::npos;
    if (w <= g.columnWidthTwips(cell.col) && !hasStar) {
        g.setGridToolTip(QString());
        return;
    }
    bool expand = hasStar;
    if (hasStar && kind == SiddhiGridKind::Brief) {
        // In the brief grid a text that begins with a star and has no "2*" gets no tooltip, even
        // when it is cut. A star was found, so bytes is not empty and front() is valid.
        const bool secondMarker = bytes.find("2*") != std::string::npos;
        if (!secondMarker && bytes.front() == '*') {
            g.setGridToolTip(QString());
            return;
        }
    }
    g.setGridToolTip(shownRoman(expand ? expandStarText(bytes) : bytes));
}

bool SiddhiViews::eventFilter(QObject* watched, QEvent* event)
{
    // A grid that changes its width gives the change to its sūtra column.
    if (event->type() == QEvent::Resize)
        for (GridAdapter* g : {fgSandhiShort, fgSandhiDetails})
            if (g && watched == g->viewport())
                fitSiddhiColumns(*g);
    return QObject::eventFilter(watched, event);
}

void SiddhiViews::wire(GridAdapter* g)
{
    // The filter sits on the viewport because its width, not the whole grid's, is what
    // fitSiddhiColumns shares out.
    g->viewport()->installEventFilter(this);
    connect(g, &GridAdapter::keyDown, this, [g](QKeyEvent* e, bool* handled) {
        if (e->key() == Qt::Key_C && e->modifiers() == Qt::ControlModifier) {
            copyGridToClipboard(*g);
            *handled = true;
        }
    });
    connect(g, &GridAdapter::mouseDown, this,
            [this](GridCellPos, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint globalPos) {
                if (button == Qt::RightButton || button == Qt::MiddleButton)
                    SiddhiColumnMenu::instance().popupFor(this, globalPos);
            });
    connect(g, &GridAdapter::mouseMoved, this,
            [this, g](GridCellPos cell, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
                if (!style_.tooltips || buttons != Qt::NoButton
                    || (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
                    return;
                updateToolTip(*g, cell);
            });
    connect(g, &GridAdapter::cellDoubleClicked, this, [this, g](int row, int col) {
        if (row == 0)
            headerDoubleClick(*g, col);
        else
            stepDoubleClick(*g, row, col);
    });
}

// ---- The column menu ----

const std::array<SiddhiColumnMenu::Item, 7> SiddhiColumnMenu::kItems = {{
    {"mPSandhi", "Samyoga", 2},
    {"mPRule", "Rule", 3},
    {"mPEquation", "Equation", 4},
    {"mPResult", "Rupa-Siddi", 5},
    {"mPRef", "Reference", 6},
    {"mPSKLK", "SK/LK", 7},
    {"mPSutra", "Sutra", 8},
}};

namespace {
// Set on the first instance() call and cleared by the destructor, so that a later call builds a
// new menu instead of returning a deleted one.
SiddhiColumnMenu* gColumnMenu = nullptr;
}

SiddhiColumnMenu& SiddhiColumnMenu::instance()
{
    if (!gColumnMenu)
        gColumnMenu = new SiddhiColumnMenu();
    return *gColumnMenu;
}

SiddhiColumnMenu::SiddhiColumnMenu() : QObject(QCoreApplication::instance()), menu_(new QMenu(QStringLiteral("popUp")))
{
    menu_->setObjectName(QStringLiteral("mpopUp"));
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        QAction* a = menu_->addAction(QString::fromLatin1(kItems[i].caption));
        a->setObjectName(QString::fromLatin1(kItems[i].name));
        a->setCheckable(true);
        a->setChecked(true);
        const int index = static_cast<int>(i);
        // The mark is set by itemClicked, not by the menu's own toggling.
        connect(a, &QAction::triggered, this, [this, a, index](bool) {
            // Qt has already flipped the mark when triggered arrives. Flipping it back leaves one
            // net change after itemClicked: a marked item is unmarked by Qt, marked here and
            // unmarked there, which hides its column.
            a->setChecked(!a->isChecked());
            itemClicked(index);
        });
        actions_[i] = a;
    }
    // The index is the entry's place in kItems, so a change of order there must be followed here.
    actions_[1]->setVisible(false); // the Rule column stays hidden
}

SiddhiColumnMenu::~SiddhiColumnMenu()
{
    delete menu_;
    if (gColumnMenu == this)
        gColumnMenu = nullptr;
}

QAction* SiddhiColumnMenu::item(const char* name) const
{
    for (std::size_t i = 0; i < kItems.size(); ++i)
        if (qstrcmp(kItems[i].name, name) == 0)
            return actions_[i];
    return nullptr;
}

// Setting marks in code does not emit triggered, so no column changes here. The detail grid can
// speak for both grids because cHdrs hides and shows their columns in pairs.
void SiddhiColumnMenu::prepareFor(SiddhiViews* target)
{
    target_ = target;
    if (!target)
        return;
    for (std::size_t i = 0; i < kItems.size(); ++i)
        actions_[i]->setChecked(target->fgSandhiDetails->columnWidthTwips(kItems[i].detailColumn) > 0);
}

void SiddhiColumnMenu::popupFor(SiddhiViews* target, const QPoint& globalPos)
{
    prepareFor(target);
    menu_->popup(globalPos);
}

// The target is a QPointer, null once its views are destroyed; a click then changes the mark and
// nothing else. Index 4, Reference, passes column 6 to cHdrs.
void SiddhiColumnMenu::itemClicked(int index)
{
    if (index < 0 || index >= static_cast<int>(kItems.size()))
        return;
    QAction* a = actions_[index];
    a->setChecked(!a->isChecked());
    if (target_)
        target_->cHdrs(kItems[index].detailColumn, a->isChecked());
}

} // namespace morvena
