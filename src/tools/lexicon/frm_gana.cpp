/*
 * Shows a table of gaṇas in a sortable grid, with a type-ahead find box over its header and a
 * popup that lists the words of the current gaṇa. Grid rows reach the data through order_, the
 * list of gaṇa indexes in display order: sorting rewrites order_, and a row number must pass
 * through ganaOfRow before it can index grid_. A column width of 0 means hidden, and colTags_
 * holds the width to give back. showGDetail rebuilds the popup from the current row and keeps its
 * placement in popupLayout_, from which markWord finds the Roman word that declineMarkedWord hands
 * on.
 */
#include "tools/lexicon/frm_gana.h"

#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "corpus/prompter.h"
#include "platform/busy_cursor.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "script/display_codec.h"
#include "script/shaper.h"
#include "shell/command_menus.h"
#include "shell/jump_protocol.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace morvena {

namespace {

// Taking a mark off paints this colour with black text, in both grids; the colours the cell had
// before are not remembered.
const QColor kUnmarked(224, 255, 255);
const QColor kFindMark(0, 0, 128);
const QColor kMarkedWord(0, 0, 255);
const QColor kSerialCell(224, 255, 224);
const QColor kHeader(200, 200, 200);
constexpr OleColor kCaptionBack = oleRgb(0, 128, 128);

// The least width of a serial column in the popup; showGDetail widens it when the largest number
// needs more.
constexpr int kSerialTwips = 500;
constexpr int kCaptionTwips = 435;

QString roman(std::string_view bytes)
{
    return QString::fromStdString(romanToIast(bytes));
}

QString dvn(std::string_view glyphs)
{
    return QString::fromStdString(dvnGlyphsToUnicode(glyphs));
}

// A cell of the gaṇa grid as shown: Devanagari cells keep their leading blank.
QString cellText(const std::string& bytes, bool devanagari)
{
    if (!devanagari)
        return roman(bytes);
    // The blank is split off before conversion and put back as it is, so only the glyphs after it
    // go through the converter. With two leading blanks, the second goes with the rest.
    if (!bytes.empty() && bytes.front() == ' ')
        return " " + dvn(std::string_view(bytes).substr(1));
    return dvn(bytes);
}

} // namespace

// Builds the widgets, then the menus, then the connections, and loads the table last, because
// loading fills the grid and the column menu and ends by laying out the window. The setup is moved
// into setup_, so the body must read setup_ and not the parameter.
frmGana::frmGana(GanaWindowSetup setup, QWidget* parent) : QWidget(parent), setup_(std::move(setup))
{
    setObjectName(QStringLiteral("frmGana"));
    setWindowTitle(QStringLiteral("Ganapatha"));
    setFont(setup_.fonts.roman);

    panel_ = createSidePanel(this);

    frGana = new QFrame(this);
    frGana->setObjectName(QStringLiteral("frGana"));

    lbl3DCap = new lbl3D(frGana);
    lbl3DCap->setObjectName(QStringLiteral("lbl3DCap"));
    lbl3DCap->setCaption(QStringLiteral("Ganapatha"));
    lbl3DCap->setAlignment(2);
    lbl3DCap->setBackColor(kCaptionBack);
    QFont capFont = setup_.fonts.roman;
    capFont.setPointSizeF(14.25);
    lbl3DCap->setFont(capFont);

    fgGana = new GridAdapter(frGana);
    fgGana->setObjectName(QStringLiteral("fgGana"));
    fgGana->setFont(setup_.fonts.roman);
    fgGana->setMinRowHeightTwips(420);
    fgGana->setSelectionBehavior(QAbstractItemView::SelectRows);
    fgGana->setSelectionMode(QAbstractItemView::SingleSelection);

    fgGanaW = new GridAdapter(frGana);
    fgGanaW->setObjectName(QStringLiteral("fgGanaW"));
    QFont popupFont = setup_.fonts.roman;
    popupFont.setPointSizeF(14.25);
    fgGanaW->setFont(popupFont);
    fgGanaW->horizontalHeader()->hide(); // the word list has no fixed row
    fgGanaW->setSelectionMode(QAbstractItemView::SingleSelection);
    fgGanaW->hide();

    // Index 0 is the Devanagari caption and 1 the Roman one, the same order as mLang. Both take
    // the same place above the word list, and showGDetail leaves just one of them visible.
    for (int i = 0; i < 2; ++i) {
        lbl3DSutra[i] = new lbl3D(frGana);
        lbl3DSutra[i]->setObjectName(QStringLiteral("lbl3DSutra%1").arg(i));
        lbl3DSutra[i]->setBackColor(kCaptionBack);
        lbl3DSutra[i]->setCaption(QStringLiteral("Sutra"));
        QFont f = i == 0 ? setup_.fonts.dvn : setup_.fonts.roman;
        f.setPointSizeF(14.25);
        lbl3DSutra[i]->setFont(f);
        lbl3DSutra[i]->hide();
    }

    tbFind = new QLineEdit(frGana);
    tbFind->setObjectName(QStringLiteral("tbFind"));
    tbFind->setFrame(false);
    tbFind->setStyleSheet(QStringLiteral("background: rgb(255, 255, 208);"));
    QFont findFont = setup_.fonts.roman;
    findFont.setPointSizeF(14.25);
    tbFind->setFont(findFont);
    tbFind->hide();
    auto* chords = new KeyFilter(ChordTableId::LowerCase, tbFind);
    chords->attach(tbFind);
    // Qt runs the most recently installed event filter first, so the window's filter sees Return,
    // Escape and the arrows ahead of a filter put on the box earlier.
    tbFind->installEventFilter(this);
    connect(tbFind, &QLineEdit::textChanged, this, [this] { tbFindChange(); });

    mPopColView = new QMenu(this);
    mPopColView->setObjectName(QStringLiteral("mPopColView"));
    mPopLang = new QMenu(this);
    const std::map<Command, QAction*> langItems = buildPopupMenu(mPopLang, CommandWindow::Ganapatha, "mPopLang", mPopLang);
    const Command langs[2] = {Command::GanaDevanagari, Command::GanaEnglish};
    for (int i = 0; i < 2; ++i) {
        // at() throws if the built menu lacks one of the two commands, so both must be among the
        // items of this popup menu.
        mLang[i] = langItems.at(langs[i]);
        connect(mLang[i], &QAction::triggered, this, [this, i] { chooseScript(i); });
    }
    // Roman is the starting script. setChecked does not emit triggered, so chooseScript does not
    // run during construction.
    mLang[1]->setChecked(true);

    connect(fgGana, &GridAdapter::cellClicked, this, [this](int, int) { fgGanaClick(); });
    connect(fgGana, &GridAdapter::cellDoubleClicked, this, [this](int row, int col) { fgGanaDblClick(row, col); });
    // While the popup is open it follows the current row; moving about the grid does not open it.
    connect(fgGana, &GridAdapter::cellEntered, this, [this](int, int) {
        if (popupShown())
            showGDetail();
    });
    connect(fgGana, &GridAdapter::keyDown, this, [this](QKeyEvent* e, bool* handled) { fgGanaKeyDown(e, handled); });
    connect(fgGana, &GridAdapter::mouseDown, this,
            [this](GridCellPos cell, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint g) {
                fgGanaMouseDown(cell, b, m, g);
            });
    connect(fgGanaW, &GridAdapter::mouseDown, this,
            [this](GridCellPos cell, Qt::MouseButton b, Qt::KeyboardModifiers, QPoint g) { fgGanaWMouseDown(cell, b, g); });
    connect(fgGanaW, &GridAdapter::cellEntered, this, [this](int row, int col) { fgGanaWEnterCell(row, col); });
    connect(fgGanaW, &GridAdapter::cellDoubleClicked, this, [this](int, int) { declineMarkedWord(); });
    connect(fgGanaW, &GridAdapter::keyDown, this, [this](QKeyEvent* e, bool* handled) {
        if (e->key() == Qt::Key_Escape) {
            hidePopup();
            *handled = true;
        } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            declineMarkedWord();
            *handled = true;
        }
    });
    // For the two grids the filter only reacts to FocusIn, to show the tip.
    fgGana->installEventFilter(this);
    fgGanaW->installEventFilter(this);

    // At 96 dpi a pixel is 15 twips, so this is 792 by 496 pixels.
    resize(twipsToPixels(11880), twipsToPixels(7440));
    loadGanaToView();
}

frmGana::~frmGana() = default;

// ---- the grid ----

void frmGana::loadGanaToView()
{
    BusyCursor busy;
    LexiconFileLoad load = loadLexiconFile(setup_.table, kGanaLayout, "Ganapatha");
    // Headers are measured in font(), the same font they are given below, so the widths built here
    // suit the text as drawn.
    grid_ = buildGanaGrid(load.table, [this](std::string_view header) {
        return fgGana->textWidthTwips(roman(header), font());
    });
    // A failed load does not return early: its message and the warnings from building the grid are
    // joined into one prompt, parted by blank lines, and the window is filled from whatever table
    // came back.
    std::vector<std::string> problems;
    if (!load.ok())
        problems.push_back(load.message);
    problems.insert(problems.end(), grid_.warnings.begin(), grid_.warnings.end());
    if (setup_.prompter && !problems.empty()) {
        PromptRequest m;
        m.title = "Ganapatha";
        m.icon = PromptIcon::Warning;
        for (const std::string& p : problems)
            m.text += (m.text.empty() ? "" : "\n\n") + p;
        setup_.prompter->ask(m);
    }

    // Starts as the table's own order: three gaṇas give 0, 1, 2.
    order_.resize(grid_.rows.size());
    std::iota(order_.begin(), order_.end(), 0);
    colTags_ = grid_.widths;
    const int sutraCol = grid_.roles.sutra;
    // The sūtra column's width from the table is kept apart as the floor for fillRoomWithSutra,
    // since that method overwrites both grid_.widths and colTags_. The value 0, used when there is
    // no such column, switches the filling off.
    sutraTableWidth_ = sutraCol > 0 && sutraCol < grid_.columnCount() ? grid_.widths[static_cast<std::size_t>(sutraCol)] : 0;

    QStringList titles;
    for (const std::string& h : grid_.headers)
        titles << roman(h);
    fgGana->setColumns(titles);
    for (int c = 0; c < grid_.columnCount(); ++c) {
        QFont hf = font();
        hf.setBold(false);
        fgGana->setHeaderFont(c, hf);
        fgGana->setHeaderBackground(c, kHeader);
        fgGana->setColumnWidthTwips(c, grid_.widths[static_cast<std::size_t>(c)]);
    }
    // The rows must be in the grid before the loop below, which measures the text of their cells.
    fillGrid();
    // The gaṇa names, the SK numbers and the references grow to their widest text where the
    // table's width would cut it (the sūtra columns keep theirs); the grown width is the one the
    // column menu gives back, and the popup's word columns take the name column's.
    const GanaRoles& ro = grid_.roles;
    // Two roles may name the same column; the second visit then finds it wide enough and changes
    // nothing. Columns of width 0 are skipped so that growing them does not bring a hidden column
    // into view.
    for (int c : {1, ro.devanagari, ro.gana, ro.sk, ro.ref}) {
        if (c <= 0 || c >= grid_.columnCount() || c == ro.sutra || c == ro.devanagariSutra
            || grid_.widths[static_cast<std::size_t>(c)] <= 0)
            continue;
        const int need = fgGana->columnTextTwips(c);
        if (need > fgGana->columnWidthTwips(c)) {
            fgGana->setColumnWidthTwips(c, need);
            grid_.widths[static_cast<std::size_t>(c)] = need;
            colTags_[static_cast<std::size_t>(c)] = need;
        }
    }

    // The column menu: one item per column, the Sl column never offered.
    mPopColView->clear();
    // clear() deletes the actions the menu owns, so the pointers kept in mCols must go with them.
    mCols.clear();
    for (int c = 0; c < grid_.columnCount(); ++c) {
        QAction* a = mPopColView->addAction(titles[c]);
        a->setCheckable(true);
        a->setChecked(true);
        // A column without width still gets an action, only an invisible one, so that the index in
        // mCols stays equal to the column number that toggleColumn is given.
        a->setVisible(c != 0 && grid_.widths[static_cast<std::size_t>(c)] >= 1);
        connect(a, &QAction::triggered, this, [this, c] { toggleColumn(c); });
        mCols.push_back(a);
    }
    // Must be set before layoutWindow, because fillRoomWithSutra does nothing until it is true.
    loaded_ = true;
    layoutWindow();
}

// Rebuilds all rows of the grid from order_, so it has to run after each change of order_;
// otherwise ganaOfRow would name a different gaṇa from the one displayed.
void frmGana::fillGrid()
{
    std::vector<GridRowData> rows;
    rows.reserve(order_.size());
    for (int g : order_) {
        GridRowData row;
        row.reserve(static_cast<std::size_t>(grid_.columnCount()));
        for (int c = 0; c < grid_.columnCount(); ++c) {
            const bool dv = grid_.devanagari[static_cast<std::size_t>(c)];
            GridCell cell(cellText(grid_.cell(g, c), dv));
            if (dv) {
                cell.font = setup_.fonts.dvn;
                cell.onGridBaseline = true; // on the line of the Roman texts beside it
            }
            row.push_back(std::move(cell));
        }
        rows.push_back(std::move(row));
    }
    fgGana->setRows(std::move(rows));
    // The new rows carry no find mark, and the old row number may now belong to another gaṇa, so
    // endFind must not repaint or select it.
    findRow_ = 0;
}

// Grid rows count from 1, with 0 as the header. With order_ at 2, 0, 1, row 1 gives gaṇa 2, while
// rows 0 and 4 give -1, which callers must test before indexing grid_.
int frmGana::ganaOfRow(int row) const
{
    if (row < 1 || row > static_cast<int>(order_.size()))
        return -1;
    return order_[static_cast<std::size_t>(row - 1)];
}

void frmGana::sortByHeader(int col)
{
    if (col < 0 || col >= grid_.columnCount())
        return;
    // Read before the sort, because the same row number stands for another gaṇa once order_ has
    // changed.
    const int gana = ganaOfRow(fgGana->currentRow());
    // The counter moves on with each header click, whichever column it falls on, and goes to
    // ganaHeaderSort together with the column.
    sortCounter_ = nextGanaSortCounter(sortCounter_);
    sortGanaOrder(order_, grid_, ganaHeaderSort(col, sortCounter_, grid_.columnCount()));
    fillGrid();
    // The gaṇa that was selected stays selected, so the popup keeps showing its words.
    if (gana >= 0) {
        // Position 0 in order_ is grid row 1, hence the + 1 below.
        const auto at = std::find(order_.begin(), order_.end(), gana);
        fgGana->setCurrentCell(static_cast<int>(at - order_.begin()) + 1, col);
    }
}

void frmGana::toggleColumn(int col)
{
    if (col < 0 || col >= static_cast<int>(mCols.size()))
        return;
    QAction* a = mCols[static_cast<std::size_t>(col)];
    // The action's check has already flipped when it comes from the menu; take the width shown.
    const bool shown = fgGana->columnWidthTwips(col) > 0;
    // The width comes back from colTags_, so a column that headerWidthToggle had widened to its
    // text returns at its ordinary width.
    fgGana->setColumnWidthTwips(col, shown ? 0 : colTags_[static_cast<std::size_t>(col)]);
    a->setChecked(!shown);
    // The popup's left edge depends on which columns are visible, so it has to be placed again.
    if (popupShown())
        showGDetail();
}

// A double click on a header switches between the column's ordinary width and the width of its
// widest text. The state is not stored: a column wider than its tag counts as fitted and goes
// back.
void frmGana::headerWidthToggle(int col)
{
    if (col < 0 || col >= grid_.columnCount())
        return;
    const int tag = colTags_[static_cast<std::size_t>(col)];
    if (fgGana->columnWidthTwips(col) > tag) {
        fgGana->setColumnWidthTwips(col, tag);
        return;
    }
    int widest = 0;
    for (int row = 0; row <= fgGana->dataRowCount(); ++row) {
        // Row 0 is the header, which has no GridCell here and is measured in the grid's font. Data
        // rows start at 1, so the loop includes dataRowCount().
        const GridCell* cell = row ? fgGana->cell(row, col) : nullptr;
        const QFont f = cell && cell->font ? *cell->font : fgGana->font();
        const int w = fgGana->textWidthTwips(fgGana->text(row, col), f);
        // The result is never narrower than the widest text. Texts of 500 and then 550 twips leave
        // 600, since 550 does not exceed the padded 600; a further text of 650 would raise it to
        // 750.
        if (w > widest)
            widest = w + 100;
    }
    if (widest > tag)
        fgGana->setColumnWidthTwips(col, widest);
}

// ---- events of the gaṇa grid ----

void frmGana::fgGanaClick()
{
    endFind();
    tbFind->hide();
    // unmarkWord repaints the cell that markRow_ and markCol_ name, so it has to come before they
    // are zeroed.
    unmarkWord();
    markRow_ = markCol_ = 0;
    if (popupShown())
        showGDetail();
}

void frmGana::fgGanaDblClick(int row, int col)
{
    if (row == 0) {
        headerWidthToggle(col);
        return;
    }
    showGDetail();
}

void frmGana::fgGanaMouseDown(const GridCellPos& cell, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint global)
{
    // Comparing the masked modifiers for equality lets Ctrl through only on its own; Ctrl with
    // Shift goes on to the tests below. The return stands outside the inner test, so Ctrl and a
    // click on a header neither jumps nor sorts.
    if (button == Qt::LeftButton && (mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier) {
        if (cell.row >= 1 && cell.col > 2)
            jumpFromCell(cell.row, cell.col);
        return;
    }
    if (button == Qt::RightButton) {
        mPopColView->popup(global);
        return;
    }
    if (cell.row == 0 && cell.col >= 0)
        sortByHeader(cell.col);
}

void frmGana::jumpFromCell(int row, int col)
{
    const int gana = ganaOfRow(row);
    if (gana < 0 || col <= 2 || !setup_.jumps)
        return;
    // The reference and the SK number of the row's gaṇa are both passed, whichever column past
    // index 2 was clicked.
    setup_.jumps->jumpToSutra(grid_.cell(gana, grid_.roles.ref), grid_.cell(gana, grid_.roles.sk), BackTarget::Ganapatha,
                              this);
}

void frmGana::fgGanaKeyDown(QKeyEvent* e, bool* handled)
{
    const int key = e->key();
    const bool findShown = tbFind->isVisible();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        *handled = true;
        // With the find box open, Return only closes it, and endFind makes the found row current.
        // A second Return then opens the popup for that gaṇa.
        if (findShown) {
            endFind();
            tbFind->hide();
        } else {
            showGDetail(); // the selected row, whatever lies under the mouse
        }
        return;
    }
    if (key == Qt::Key_Escape) {
        *handled = true;
        hidePopup();
        endFind();
        tbFind->hide();
        return;
    }
    const QString text = e->text();
    // Blanks are left out, so the space bar does not open the find box.
    const bool plainChar = !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
    const bool chord = (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && key >= Qt::Key_A && key <= Qt::Key_Z;
    if (plainChar || chord) {
        *handled = true;
        // A chord passes no text, even when its event carries a printable letter; the key is sent
        // to the box below, and inserting the text too would enter it twice.
        openFind(chord ? QString() : text);
        if (chord) {
            // The find box's own key filter types the transliteration letter of the chord.
            QKeyEvent copy(QEvent::KeyPress, key, e->modifiers(), e->text());
            // sendEvent delivers before it returns, so an event on the stack is enough. It passes
            // through the box's event filters like a key typed there.
            QApplication::sendEvent(tbFind, &copy);
        }
        return;
    }
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // These keys are not marked as handled here, so the grid can still move its selection.
        // Clearing the text runs tbFindChange, which takes the mark's colours off and, for an
        // empty text, returns before it would pull the focus into the box.
        if (findShown) {
            tbFind->clear();
            tbFind->hide();
        }
        break;
    default:
        break;
    }
}

// ---- find ----

void frmGana::placeFindBox()
{
    const int col = grid_.roles.gana;
    const QHeaderView* h = fgGana->horizontalHeader();
    // The box lies over the header of the gaṇa name column. sectionViewportPosition already takes
    // horizontal scrolling into account, and the minimum of 40 pixels keeps the box usable when
    // that column is hidden or very narrow.
    const int x = fgGana->x() + fgGana->frameWidth() + h->sectionViewportPosition(col);
    tbFind->setGeometry(x, fgGana->y() + fgGana->frameWidth(), std::max(40, h->sectionSize(col)),
                        std::max(h->height(), tbFind->sizeHint().height()));
}

void frmGana::openFind(const QString& first)
{
    placeFindBox();
    // Old text is dropped only when the box was closed; a character that reaches the grid while it
    // is open is added to what stands there. insert() fires textChanged, so the search runs from
    // the first letter.
    if (!tbFind->isVisible())
        tbFind->clear();
    tbFind->show();
    tbFind->raise();
    tbFind->setFocus();
    if (!first.isEmpty())
        tbFind->insert(first);
}

// Runs on each change of the text, and searches again from row 1 in the order shown, so the first
// match depends on the current sort. When nothing matches, findRow_ stays on the last match, and
// that is the row endFind will select.
void frmGana::tbFindChange()
{
    if (findRow_ > 0) {
        fgGana->setCellBackground(findRow_, findCol_, kUnmarked);
        fgGana->setCellForeground(findRow_, findCol_, Qt::black);
    }
    // The typed IAST is turned into the Roman encoding of the table, because the names are
    // compared in their stored form and not as displayed.
    const std::string typed(trimBlanks(typedIastToRoman(tbFind->text().toStdString())));
    if (typed.empty())
        return;
    const int col = grid_.roles.gana;
    for (int row = 1; row <= fgGana->dataRowCount(); ++row) {
        const std::string_view name = trimBlanks(grid_.cell(ganaOfRow(row), col));
        if (startsWithNoCase(name, typed)) {
            findRow_ = row;
            findCol_ = col;
            fgGana->setCellBackground(row, col, kFindMark);
            fgGana->setCellForeground(row, col, Qt::white);
            fgGana->setCurrentCell(row, col);
            // The model counts data rows from 0, the grid adapter from 1.
            fgGana->scrollTo(fgGana->model()->index(row - 1, col));
            break;
        }
    }
    // Focus goes back to the box after the selection has moved, so that typing can go on.
    tbFind->setFocus();
}

// Ends a search by making the found cell current and taking its colours off. With no match
// recorded it leaves the selection alone, so callers need not check first. It does not hide the
// box; they do that themselves.
void frmGana::endFind()
{
    if (findRow_ > 0) {
        fgGana->setCurrentCell(findRow_, findCol_);
        fgGana->setCellBackground(findRow_, findCol_, kUnmarked);
        fgGana->setCellForeground(findRow_, findCol_, Qt::black);
    }
    findRow_ = findCol_ = 0;
}

GridCellPos frmGana::findMark() const
{
    return {findRow_, findCol_};
}

// ---- the word-list popup ----

bool frmGana::popupShown() const
{
    // isVisible is also false while the window itself is hidden, so a layout done then does not
    // rebuild the popup.
    return fgGanaW->isVisible();
}

bool frmGana::devanagariPopup() const
{
    // The check mark in the menu is the only record of the popup's script.
    return mLang[0]->isChecked();
}

void frmGana::hidePopup()
{
    fgGanaW->hide();
    lbl3DSutra[0]->hide();
    lbl3DSutra[1]->hide();
}

// Rebuilds the popup from scratch for the current row, and is called again whenever the row, the
// script, the columns or the window size change. The steps depend on each other: the font gives
// the row height and text widths, these feed the layout, the layout gives columns and rows, and
// the geometry comes last.
void frmGana::showGDetail()
{
    const int row = fgGana->currentRow();
    const int gana = ganaOfRow(row);
    if (gana < 0)
        return; // the header row has no gaṇa
    const double dpi = logicalDpi(this);
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    auto tw = [dpi](int pixels) { return pixelsToTwips(pixels, dpi); };

    const bool dvnMode = devanagariPopup();
    std::vector<std::string> words = ganaWords(grid_.wordLists[static_cast<std::size_t>(gana)]);
    // Taken from colTags_ and not from the grid, so the word columns keep their width when the
    // name column is hidden. Without a usable width it is 2000 twips.
    const int W = colTags_.size() > 1 && colTags_[1] > 0 ? colTags_[1] : 2000;

    // The popup's script first: its rows take their height from its font.
    QFont wordFont = dvnMode ? setup_.fonts.dvn : setup_.fonts.roman;
    if (!dvnMode)
        wordFont.setPointSizeF(14.25);
    fgGanaW->setFont(wordFont);

    // The words as shown; their column is as wide as the name column, or as the longest word
    // needs in the popup's font where that is wider.
    QStringList shownWords;
    int wordColumn = W;
    const QFontMetrics wordMetrics(wordFont);
    for (const std::string& w : words) {
        const std::string word(trimBlanks(w));
        shownWords << " " + (dvnMode ? dvn(convertToDvn(word)) : roman(word));
        // The text gets 6 pixels to spare. At 96 dpi, a word 150 pixels wide needs 156 * 15 = 2340
        // twips, so a name column of 2000 would be exceeded and all word columns become 2340 or
        // wider.
        const int need = static_cast<int>(std::ceil((wordMetrics.horizontalAdvance(shownWords.back()) + 6) * twipsPerPixel(dpi)));
        wordColumn = std::max(wordColumn, need);
    }

    // The serial numbers likewise: the column takes the largest number whole.
    const int serialColumn = std::max(
        kSerialTwips, static_cast<int>(std::ceil(
                          (wordMetrics.horizontalAdvance(QString::number(words.size())) + 6) * twipsPerPixel(dpi))));

    GanaPopupInput in;
    in.words = static_cast<int>(words.size());
    // Only the part of the serial column beyond 500 twips is added to the word width, as the 650
    // per pair is counted separately: a serial column of 620 adds 120.
    in.wordWidth = wordColumn + (serialColumn - kSerialTwips); // a pair is the word column and 650 more
    in.popupWidth = tw(fgGana->width()) - (W + 650);
    in.rowHeight = tw(fgGanaW->verticalHeader()->defaultSectionSize());
    in.captionHeight = kCaptionTwips;
    in.availableHeight = tw(fgGana->height()) - tw(fgGana->y()) - 50;
    // Kept in a member because markWord later needs the same places to turn a cell back into a
    // word.
    popupLayout_ = ganaPopupLayout(in);
    const GanaPopupLayout& p = popupLayout_;

    QStringList titles;
    titles << QString();
    for (int k = 0; k < p.pairs; ++k)
        titles << QString() << QString();
    fgGanaW->setColumns(titles);
    fgGanaW->setColumnWidthTwips(0, 0);
    // Column 0 is hidden; pair k has its serial number in column 1 + 2k and its word in 2 + 2k, so
    // pair 1 fills columns 3 and 4. The mouse handler and markWord rely on odd columns being
    // serials and even ones words.
    for (int k = 0; k < p.pairs; ++k) {
        fgGanaW->setColumnWidthTwips(1 + 2 * k, serialColumn);
        fgGanaW->setColumnWidthTwips(2 + 2 * k, wordColumn);
    }

    // The rows start out full of empty cells, so places that get no word stay blank.
    std::vector<GridRowData> rows(static_cast<std::size_t>(p.rowCount), GridRowData(titles.size()));
    for (std::size_t k = 0; k < words.size(); ++k) {
        const auto& place = p.places[k];
        // A place beyond the row count is passed over, as it would write past the end of rows.
        if (place.row >= p.rowCount)
            continue;
        GridRowData& r = rows[static_cast<std::size_t>(place.row)];
        GridCell serial(QString::number(k + 1));
        serial.background = kSerialCell;
        r[static_cast<std::size_t>(1 + 2 * place.pair)] = serial;
        r[static_cast<std::size_t>(2 + 2 * place.pair)] = GridCell(shownWords[static_cast<int>(k)]);
    }
    fgGanaW->setRows(std::move(rows));
    if (p.scrollBars == GanaScrollBars::Horizontal)
        fgGanaW->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    else if (p.scrollBars == GanaScrollBars::None)
        fgGanaW->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The caption names the citing sūtra: its reference and its text in the popup's script.
    const std::string& ref = grid_.cell(gana, grid_.roles.ref);
    // Both captions are filled each time, though only the one for the current script is shown at
    // the end.
    lbl3DSutra[0]->setCaption(roman(ref) + " - " + cellText(grid_.cell(gana, grid_.roles.devanagariSutra), true));
    lbl3DSutra[1]->setCaption(roman(ref) + " - " + roman(grid_.cell(gana, grid_.roles.sutra)));

    // Size and place, in twips of the frame that holds the grid.
    int popupWidth = tw(fgGana->width()) - (W + 650);
    const int A = in.availableHeight;
    const int T = p.neededHeight;
    int Q = 0;
    for (int c = 0; c < fgGanaW->columnCount(); ++c)
        Q += fgGanaW->columnWidthTwips(c);
    // With T at 3000 and columns of 6000 twips in all, a popup 7000 wide gives 2670, since 6240 is
    // less than 7000; a popup 6200 wide gives the taller 2940.
    int height = Q + 240 < popupWidth ? T - 330 : T - 60;
    const int headerH = tw(fgGana->horizontalHeader()->height());
    // The top of the selected row, below the header; a row scrolled out above counts as the first
    // visible line.
    const int Y = headerH + tw(std::max(0, fgGana->rowViewportPosition(row - 1)));
    const int H = in.rowHeight;
    int captionTop = 0;
    // A list too tall for the room starts near the header. One that would run past the bottom from
    // its row goes higher: with A 6000, height 2000, H 400 and Y 5000, U is 4200 and the caption
    // sits at 3800. Otherwise it hangs 300 twips below the row's top, so Y 1500 gives 1800.
    if (T > A) {
        captionTop = headerH + 300;
    } else if (Y + height > A) {
        const int U = Y - height + 3 * H;
        captionTop = U < 400 ? headerH + 300 : U - 400;
    } else {
        captionTop = Y + 300;
    }
    if (T <= A)
        popupWidth -= 415;
    const int top = captionTop; // in the frame that holds the grid, as the grid's row position
    // The popup never reaches below the grid: beyond that the words scroll.
    height = std::max(H + 60, std::min(height, tw(fgGana->y() + fgGana->height()) - (top + kCaptionTwips) - 60));

    // The popup starts at column 2 and leaves column 1 in view; when column 1 is hidden it starts
    // at column 3, so that column 2 stays readable instead.
    const int leftCol = fgGana->columnWidthTwips(1) > 0 ? 2 : 3;
    const int left = tw(fgGana->x() + fgGana->frameWidth() + fgGana->columnViewportPosition(leftCol)) + 130;
    // Within the grid's right edge, however wide the name columns to its left are.
    popupWidth = std::min(popupWidth, tw(fgGana->x() + fgGana->width()) - left - 30);
    // Applied after the limit at the right edge, so the minimum of 1000 twips wins over it.
    popupWidth = std::max(popupWidth, 1000);
    for (lbl3D* cap : lbl3DSutra)
        cap->setGeometry(px(left), px(top), px(popupWidth), px(kCaptionTwips));
    fgGanaW->setGeometry(px(left), px(top + kCaptionTwips), px(popupWidth), px(height));

    fgGanaW->show();
    fgGanaW->raise();
    lbl3DSutra[dvnMode ? 0 : 1]->show();
    lbl3DSutra[dvnMode ? 0 : 1]->raise();
    lbl3DSutra[dvnMode ? 1 : 0]->hide();
    // setRows has replaced the marked cell, so there is nothing to repaint. Clearing wordEntry_
    // keeps declineMarkedWord from acting on a word of the previous list.
    markRow_ = markCol_ = 0;
    wordEntry_.clear();
}

void frmGana::unmarkWord()
{
    // Row 0 means no mark, and a row past the end can no longer be painted. The position itself is
    // kept, so a caller that drops the mark must zero it.
    if (markRow_ < 1 || markRow_ > fgGanaW->dataRowCount())
        return;
    fgGanaW->setCellBackground(markRow_, markCol_, kUnmarked);
    fgGanaW->setCellForeground(markRow_, markCol_, Qt::black);
}

void frmGana::markWord(int row, int col)
{
    if (row < 1 || row > fgGanaW->dataRowCount() || col < 1 || col >= fgGanaW->columnCount())
        return;
    // Has to run while markRow_ and markCol_ still name the old cell.
    unmarkWord();
    markRow_ = row;
    markCol_ = col;
    fgGanaW->setCellBackground(row, col, kMarkedWord);
    fgGanaW->setCellForeground(row, col, Qt::white);
    // The word as a value: the Roman word of the list, whatever script the popup shows.
    wordEntry_.clear();
    const int gana = ganaOfRow(fgGana->currentRow());
    if (gana < 0)
        return;
    const std::vector<std::string> words = ganaWords(grid_.wordLists[static_cast<std::size_t>(gana)]);
    // The cell is traced back to a word by its place: row 3, column 4 is pair (4 - 1) / 2 = 1 and
    // layout row 2. A blank cell matches no place, so it is coloured but wordEntry_ stays empty.
    const int pair = (col - 1) / 2;
    for (std::size_t k = 0; k < words.size() && k < popupLayout_.places.size(); ++k)
        if (popupLayout_.places[k].pair == pair && popupLayout_.places[k].row == row - 1)
            wordEntry_ = std::string(trimBlanks(words[k]));
}

GridCellPos frmGana::markedWordCell() const
{
    return {markRow_, markCol_};
}

void frmGana::fgGanaWMouseDown(const GridCellPos& cell, Qt::MouseButton button, QPoint global)
{
    if (button == Qt::RightButton) {
        mPopLang->popup(global);
        return;
    }
    if (cell.row < 1 || cell.col < 0)
        return;
    int col = cell.col;
    if (col % 2 == 1)
        ++col; // a serial number marks the word beside it
    // Moving the current cell can raise cellEntered, which leads to fgGanaWEnterCell; the flag
    // makes that handler return, so the word is marked once, by the call below.
    markingWord_ = true;
    fgGanaW->setCurrentCell(cell.row, col);
    markingWord_ = false;
    markWord(cell.row, col);
}

void frmGana::fgGanaWEnterCell(int row, int col)
{
    if (markingWord_)
        return;
    // The column marked before goes in with the one just entered, and the result is the column to
    // mark. It is capped at the last column, which is the word column of the last pair.
    const int target = ganaWordColumn(col, markCol_);
    if (target != col) {
        markingWord_ = true;
        fgGanaW->setCurrentCell(row, std::min(target, fgGanaW->columnCount() - 1));
        markingWord_ = false;
    }
    markWord(row, std::min(target, fgGanaW->columnCount() - 1));
}

void frmGana::chooseScript(int index)
{
    // The two checks are set by hand so that exactly one is on, and before showGDetail, which
    // reads them to choose the script. The rebuild also drops the marked word.
    mLang[0]->setChecked(index == 0);
    mLang[1]->setChecked(index != 0);
    lbl3DSutra[index == 0 ? 0 : 1]->show();
    lbl3DSutra[index == 0 ? 1 : 0]->hide();
    showGDetail();
}

void frmGana::declineMarkedWord()
{
    // Works only from the Roman list and only with a word marked; a blank cell leaves wordEntry_
    // empty and ends here. The window is hidden before the callback gets the word.
    if (devanagariPopup() || wordEntry_.empty() || !setup_.decline)
        return;
    hide();
    setup_.decline(wordEntry_, "mfn");
}

// ---- window ----

void frmGana::layoutWindow()
{
    if (isMinimized())
        return;
    const double dpi = logicalDpi(this);
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    // The order matters: the panel's geometry places the frame, the frame places the grid, and the
    // sūtra column and the popup are measured from the grid.
    layoutSidePanel(this, panel_);
    const QRect panel = panel_.frPanel->geometry();
    // QRect::right() is the last pixel inside the rectangle, so + 1 gives the first one beyond the
    // panel.
    frGana->setGeometry(panel.right() + 1 + px(60), panel.top(), width() - (panel.width() + px(180)), panel.height());
    lbl3DCap->setGeometry(px(120), px(200), frGana->width() - px(240), px(kCaptionTwips));
    const int gridTop = lbl3DCap->y() + lbl3DCap->height() + px(30);
    // The 350 twips are the 200 above the caption, the 30 between caption and grid, and 120 left
    // below the grid.
    fgGana->setGeometry(px(120), gridTop, frGana->width() - px(240), frGana->height() - (lbl3DCap->height() + px(350)));
    fillRoomWithSutra();
    if (popupShown())
        showGDetail();
}

// The Roman sūtra column takes the room the grid has left at its right, so a long sūtra is cut
// only where the grid is full. Its grown width is its built width (the one the column menu gives
// back); a column hidden or fitted to its text by a header double click is left as it is.
void frmGana::fillRoomWithSutra()
{
    const int c = grid_.roles.sutra;
    if (!loaded_ || sutraTableWidth_ <= 0 || c <= 0 || c >= fgGana->columnCount())
        return;
    const auto at = static_cast<std::size_t>(c);
    if (fgGana->columnWidthTwips(c) != colTags_[at])
        return;
    int others = 0;
    for (int k = 0; k < fgGana->columnCount(); ++k)
        if (k != c)
            others += fgGana->columnWidthTwips(k);
    const double dpi = logicalDpi(this);
    // A pixel spare, so that rounding never brings up the horizontal scroll bar.
    // The grid's inner width, measured from its frame (its viewport is laid out only later).
    const QScrollBar* bar = fgGana->verticalScrollBar();
    // isVisibleTo tells whether the bar would be shown along with the grid, so its width is also
    // counted before the window first appears, when isVisible would be false.
    const int inner = fgGana->width() - 2 * fgGana->frameWidth() - (bar->isVisibleTo(fgGana) ? bar->sizeHint().width() : 0);
    const int room = pixelsToTwips(inner - 1, dpi) - others;
    // At 96 dpi, an inner width of 800 pixels gives 799 * 15 = 11985 twips. With the other columns
    // at 9000 there is room for 2985; with them at 10000 only 1985 is left, and a table width of
    // 2500 is kept instead.
    const int width = std::max(sutraTableWidth_, room);
    // The tag and the shown width change together, so the equality test above still holds at the
    // next resize and the column can grow or shrink again.
    colTags_[at] = width;
    grid_.widths[at] = width;
    fgGana->setColumnWidthTwips(c, width);
}

void frmGana::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutWindow();
}

void frmGana::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hidePopup();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmGana::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tbFind && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            endFind();
            tbFind->hide();
            fgGana->setFocus();
            // Returning true keeps the key from the line edit; keys not named in this switch go on
            // to it as usual.
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            endFind();
            tbFind->hide();
            // Read after endFind, which has made the found row current, so the arrow steps from
            // the match: found at row 5, Down selects row 6. The tests below stop at the first and
            // last data rows.
            const int row = fgGana->currentRow();
            if (e->key() == Qt::Key_Up && row > 1)
                fgGana->setCurrentCell(row - 1, fgGana->currentCol());
            if (e->key() == Qt::Key_Down && row < fgGana->dataRowCount())
                fgGana->setCurrentCell(row + 1, fgGana->currentCol());
            fgGana->setFocus();
            return true;
        }
        default:
            break;
        }
    }
    if (event->type() == QEvent::FocusIn && (watched == fgGana || watched == fgGanaW)) {
        // One tip object serves both grids, so its fields are filled afresh at each focus change
        // before toolTip() is called. The event is not consumed, and the grid still receives its
        // focus.
        tip_.HwndParentControl = static_cast<QWidget*>(watched);
        tip_.Style = 1;
        if (watched == fgGana) {
            tip_.Title = QStringLiteral("Click");
            tip_.Text = QStringLiteral("  Double Click on words to view list of words\r\n"
                                       "  Ctrl + Click on SK or Ref to view Astadhyayi");
        } else {
            tip_.Title = QStringLiteral("Double Click");
            tip_.Text = QStringLiteral("  on words to view Shabdarupa");
        }
        tip_.toolTip();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace morvena
