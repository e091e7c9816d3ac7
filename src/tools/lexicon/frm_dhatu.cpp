/*
 * Shows the table of roots in a grid, with a button for each gaṇa, sortable headers, a find box
 * over the root column and a menu that hides columns. The constructor builds the controls, reads
 * the table and presses button 0; each press ends in fillDhatuPatha, which refills the grid,
 * passes the selection to the roots window and rebuilds the menu. Column 0 has no width but holds
 * the key by which a double click finds the row's root in that window. The pressed button, sort
 * clicks and tip switch live in the shared context and outlast this window.
 */
#include "tools/lexicon/frm_dhatu.h"

#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "controls/window_helpers.h"
#include "lexicon/lexicon_table.h"
#include "platform/busy_cursor.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "platform/win_keys.h"
#include "script/display_codec.h"
#include "script/text_util.h"
#include "tools/lexicon/dhatu_tools.h"
#include "tools/lexicon/frm_usarga.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <string_view>
#include <unordered_map>

namespace morvena {

namespace {

QString roman(std::string_view bytes)
{
    return romanDisplayText(bytes);
}

// DhatuSortKind::None would fall into the default and sort ascending, so fgDhatu_HeaderClick tests
// for it before calling.
GridSort gridSortOf(DhatuSortKind kind)
{
    switch (kind) {
    case DhatuSortKind::NumericAscending: return GridSort::NumericAscending;
    case DhatuSortKind::NumericDescending: return GridSort::NumericDescending;
    case DhatuSortKind::TextDescending: return GridSort::TextDescending;
    case DhatuSortKind::CaseTextAscending: return GridSort::CaseTextAscending;
    case DhatuSortKind::CaseTextDescending: return GridSort::CaseTextDescending;
    default: return GridSort::TextAscending;
    }
}

// The grid rows of a fill: the Roman cells as IAST, the Devanagari cells (their bytes after the
// leading blank) decoded from their glyphs, behind a blank, in `dvnFont` on the Roman texts'
// baseline. Equal bytes give equal texts, so a cell whose bytes are those of the cell above it
// shares that cell's text, and a Devanagari text met before in any of its columns is decoded once.
std::vector<GridRowData> dhatuGridRows(const DhatuGridFill& fill, const QFont& dvnFont)
{
    // The pointers in aboveBytes and the views that key the decoded map refer to strings inside
    // fill.rows. They stay valid because the fill is constant here and outlives the loop.
    const int columns = fill.columnCount;
    std::vector<bool> isDvn(columns, false);
    for (int c : fill.dvnColumns)
        isDvn[c] = true;
    std::vector<const std::string*> aboveBytes(columns, nullptr);
    std::vector<QString> aboveText(columns);
    std::unordered_map<std::string_view, QString> decoded;
    decoded.reserve(fill.rows.size() * fill.dvnColumns.size());
    std::string line; // " " and the decoded text, before it becomes a QString
    std::vector<GridRowData> rows;
    rows.reserve(fill.rows.size());
    for (const std::vector<std::string>& cells : fill.rows) {
        GridRowData row(columns);
        for (int c = 0; c < columns; ++c) {
            const std::string& bytes = cells[c];
            GridCell& cell = row[c];
            // An empty cell in a Devanagari column takes the Roman path: there is no leading blank
            // to skip, and substr(1) on an empty view would throw.
            const bool dvn = isDvn[c] && !bytes.empty();
            if (aboveBytes[c] && *aboveBytes[c] == bytes) {
                cell.text = aboveText[c];
            } else if (dvn) {
                // One lookup both finds and reserves the entry; fresh tells whether its text still
                // has to be decoded. The stored leading blank is cut off before decoding and a new
                // one is put in front of the result.
                auto [it, fresh] = decoded.try_emplace(bytes);
                if (fresh) {
                    line.assign(1, ' ');
                    line += dvnGlyphsToUnicode(std::string_view(bytes).substr(1));
                    it->second = QString::fromStdString(line);
                }
                cell.text = it->second;
            } else {
                cell.text = roman(bytes);
            }
            // Done after the text is chosen, because a cell that shares the text above it still
            // needs its own font and baseline.
            if (dvn) {
                cell.font = dvnFont;
                cell.onGridBaseline = true; // on the line of the Roman texts beside it
            }
            aboveBytes[c] = &bytes;
            aboveText[c] = cell.text;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

// The order matters: the controls come first, then the table and cols_, then the layout, and last
// the press of button 0. Form_Resize uses the controls and cols_, and the first fill divides the
// grid width that the layout has just set.
frmDhatu::frmDhatu(DhatuToolContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx), hoverTip_(std::make_unique<CTooltip>())
{
    setObjectName("frmDhatu");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Dhatupatha");
    const double dpi = logicalDpi(this);
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    setMinimumSize(px(9000), px(6000));
    QFont windowFont = ctx_.display.romanFont();
    setFont(windowFont);

    panel_ = std::make_unique<SidePanel>(createSidePanel(this));
    frDhatu_ = new QFrame(this);
    frDhatu_->setFrameShape(QFrame::StyledPanel);

    QFont capFont = ctx_.display.romanFont();
    capFont.setPointSizeF(14.25);
    auto caption = [&](lbl3D*& l, const QString& text, int widthTwips) {
        l = new lbl3D(frDhatu_);
        l->setCaption(text);
        l->setFont(capFont);
        l->setFont3D(3);
        l->setBackColor(oleRgb(0, 128, 128));
        l->setBorderShade(0);
        l->setAlignment(2);
        l->resize(px(widthTwips), px(435));
    };
    // The literals are split because a hex escape takes in every hex digit that follows, and the
    // letter a is one.
    caption(lbl3DCapa_, roman("Da\xFF" "a Ga\xF5" "as"), 1935);
    caption(lbl3DCap_, QString(), 4000);
    caption(lbl3DCapb_, QString(), 915);
    lbl3DCapb_->setToolTip("Vikarana");

    frButton_ = new QFrame(frDhatu_);
    frButton_->setFrameShape(QFrame::StyledPanel);
    frButton_->setGeometry(px(120), px(660), px(1935), px(6000));
    // Button 0 stands for all roots, 1 to 10 carry their number and 11 has a name alone. The blank
    // before the one-digit numbers brings their names nearer in line with that of number 10.
    for (int i = 0; i < 12; ++i) {
        auto* b = new lbl3D(frButton_);
        QString text;
        if (i == 0)
            text = "All";
        else if (i <= 9)
            text = " " + QString::number(i) + ". " + roman(ganaTable()[i].name);
        else if (i == 10)
            text = "10. " + roman(ganaTable()[i].name);
        else
            text = roman(ganaTable()[i].name);
        b->setCaption(text);
        b->setFont(capFont);
        b->setFont3D(2);
        b->setAlignment(i == 0 ? 2 : 0);
        connect(b, &lbl3D::clicked, this, [this, i] { lbl3DButton_Click(i); });
        buttons_[i] = b;
        setButtonLook(i, false);
    }
    // The buttons are as wide as the longest gaṇa name needs and as tall as the screen font needs
    // (the caption's lowest copy lies 45 twips down, above the bevel 20 twips from the bottom
    // edge); the frame and the heading over it grow with them.
    {
        const QFontMetrics fm(capFont);
        int w = px(1695);
        int h = px(435);
        for (lbl3D* b : buttons_) {
            w = std::max(w, b->sizeHint().width());
            h = std::max(h, px(45) + fm.ascent() + fm.tightBoundingRect(b->caption()).bottom() + 1 + px(20) + 2);
        }
        // Placed in a second pass, since the common size is known only after all twelve captions
        // are measured. At the least height of 435 twips the step is 555, which puts button 3
        // about 240 + 3 * 555 = 1905 twips down in the frame.
        for (int i = 0; i < 12; ++i)
            buttons_[i]->setGeometry(px(120), px(240) + i * (h + px(120)), w, h);
        frButton_->resize(w + px(240), frButton_->height());
        lbl3DCapa_->resize(frButton_->width(), lbl3DCapa_->height());
    }

    lbl3DStat_ = new lbl3D(frDhatu_);
    lbl3DStat_->setCaption("Loading ...");
    lbl3DStat_->setFont(ctx_.display.sansFont(8));
    lbl3DStat_->setShadeColor(oleRgb(0, 0, 255));
    lbl3DStat_->setFont3D(3);
    lbl3DStat_->setBackColor(oleRgb(0, 128, 128));
    lbl3DStat_->setBorderShade(0);
    lbl3DStat_->resize(px(1275), px(285));
    lbl3DStat_->hide();

    fgDhatu_ = new GridAdapter(frDhatu_);
    fgDhatu_->setObjectName("fgDhatu");
    fgDhatu_->setFont(ctx_.display.romanFont());
    fgDhatu_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The cell where a free selection ends is marked in colours of its own (fgDhatu_SelChange),
    // which the selection's colour must not cover.
    fgDhatu_->setCurrentCellKeepsColours(true);
    // The entries and meanings run longer than the window has room for: a text cut short ends in
    // an ellipsis, and the mouse resting on it shows it whole.
    fgDhatu_->setTextElideMode(Qt::ElideRight);
    fgDhatu_->setMouseTracking(true);
    fgDhatu_->viewport()->setMouseTracking(true);
    fgDhatu_->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(fgDhatu_, &GridAdapter::mouseDown, this,
            [this](GridCellPos cell, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint global) {
                // A right click opens the column menu and leaves the find box and the tips as they
                // are. Other buttons close the box and switch the tips off in the shared context,
                // so the setting outlasts this window.
                if (button == Qt::RightButton) {
                    mPopColView_->popup(global);
                    return;
                }
                tbFind_->hide();
                ctx_.hoverTipsOff = true;
                if (cell.row == 0 && cell.col >= 0)
                    fgDhatu_HeaderClick(cell.col, button, global);
            });
    connect(fgDhatu_, &GridAdapter::cellDoubleClicked, this, [this](int row, int col) {
        closeHoverTip();
        if (row == 0)
            fgDhatu_HeaderDblClick(col);
        else
            fgDhatu_RowDblClick(row);
    });
    connect(fgDhatu_, &GridAdapter::mouseMoved, this, [this](GridCellPos, Qt::MouseButtons, Qt::KeyboardModifiers) {
        // A running timer is not restarted, so the tip is due six seconds after the first move and
        // further moves do not put it off.
        if (!tmrToolTip_->isActive() && !ctx_.hoverTipsOff)
            tmrToolTip_->start();
    });
    connect(fgDhatu_, &GridAdapter::cellEntered, this, [this](int, int) { fgDhatu_SelChange(); });
    connect(fgDhatu_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { fgDhatu_SelChange(); });
    connect(fgDhatu_, &GridAdapter::keyDown, this, [this](QKeyEvent* e, bool* handled) {
        *handled = fgDhatu_KeyDown(windowsKeyCode(*e), windowsModifierBits(e->modifiers()));
    });

    tbFind_ = new QLineEdit(frDhatu_);
    tbFind_->setObjectName("tbFind");
    tbFind_->setFrame(false);
    tbFind_->setFont(capFont);
    tbFind_->setStyleSheet("background: rgb(255, 255, 208);");
    tbFind_->hide();
    findKeys_ = new KeyFilter(ChordTableId::LowerCase, this);
    findKeys_->attach(tbFind_);
    // Qt asks the filter installed last first, so Enter, Escape and the arrows reach this window
    // ahead of filters put on the box earlier.
    tbFind_->installEventFilter(this);
    connect(tbFind_, &QLineEdit::textChanged, this, &frmDhatu::tbFind_Change);

    mPopColView_ = new QMenu("mPopColView", this);
    tmrToolTip_ = new QTimer(this);
    tmrToolTip_->setInterval(6000);
    tmrToolTip_->setSingleShot(true);
    connect(tmrToolTip_, &QTimer::timeout, this, &frmDhatu::tmrToolTip_Timer);

    // Load: the table, then every root.
    resize(px(15000), px(9000));
    setWindowState(Qt::WindowMaximized);
    gridLoading_ = true;
    // The flag is shared and may still be set by an earlier window, whose header went with its
    // grid. This grid is new and needs a header of its own.
    ctx_.dhatuGridBuilt = false;
    {
        BusyCursor busy;
        if (std::optional<DhatuTable> t = readDhatuPatha(ctx_.dhatupathaTmp, &loadMessage_)) {
            table_ = std::make_shared<const DhatuTable>(std::move(*t));
        } else {
            // Without its table the window shows the default columns and no rows.
            table_ = std::make_shared<const DhatuTable>(parseDhatuTable(std::string_view()));
            ctx_.tell("Dhatupatha", loadMessage_);
        }
        cols_ = dhatuColumns(table_->roles);
    }
    Form_Resize();
    lbl3DButton_Click(0);
}

frmDhatu::~frmDhatu()
{
    // The tip names the grid as its parent control, and it goes here while the grid still exists:
    // child widgets are deleted later, in the QWidget destructor.
    closeHoverTip();
}

int frmDhatu::pressedButton() const
{
    return ctx_.pressedButton;
}

bool frmDhatu::hoverTipsOff() const
{
    return ctx_.hoverTipsOff;
}

// Changes colours alone; which button counts as pressed is recorded in the context by
// lbl3DButton_Click. The index must lie between 0 and 11.
void frmDhatu::setButtonLook(int index, bool pressed)
{
    lbl3D* b = buttons_[index];
    if (pressed) {
        b->setBackColor(oleRgb(0, 128, 128));
        b->setForeColor(oleRgb(255, 255, 192));
        b->setShadeColor(oleRgb(0, 0, 0));
    } else {
        b->setBackColor(oleSystemColor(kColorButtonFace));
        b->setForeColor(oleRgb(224, 0, 0));
        b->setShadeColor(oleRgb(255, 255, 192));
    }
}

void frmDhatu::lbl3DButton_Click(int index)
{
    if (index == 11)
        return; // "Others": no roots of their own
    tmrToolTip_->stop();
    gridLoading_ = true;
    // The old button is released before its number is overwritten, and the new one is coloured
    // afterwards, so pressing the same button twice leaves it pressed.
    setButtonLook(ctx_.pressedButton, false);
    ctx_.pressedButton = index;
    const double dpi = logicalDpi(this);
    // The button's position is relative to its frame, so the frame's own offset is added. For
    // button 0 that is about 660 + 240 + 70 = 970 twips, which sets the notice level with the
    // button.
    lbl3DStat_->move(lbl3DStat_->x(), buttons_[index]->y() + frButton_->y() + twipsToPixels(730, dpi) - twipsToPixels(660, dpi));
    lbl3DStat_->show();
    lbl3DStat_->raise();
    setButtonLook(index, true);
    fillDhatuPatha(selectionCode(index));
}

// Needs table_ and cols_ to be set. The rows must be in place before widths are measured, and the
// final widths before the menu is built, because the menu remembers them.
void frmDhatu::fillDhatuPatha(const std::string& dCods)
{
    BusyCursor busy;
    std::optional<GanaSelection> selection = selectGana(dCods);
    if (!selection)
        selection = GanaSelection{}; // a code outside the gaṇas shows every root
    DhatuGridFill fill = fillDhatuGrid(*table_, *selection);
    lbl3DCap_->setCaption(roman(fill.title));
    lbl3DCapb_->setCaption(roman(fill.vikarana));
    // Clearing the flag sends a fill of all roots to the branch that builds the header anew. A
    // single gaṇa's fill can keep the existing header and its widths, and hides columns 3, 13 and
    // 14 in it.
    if (fill.allRoots)
        ctx_.dhatuGridBuilt = false;

    // Painting stays off until the widths are settled, so the grid is not drawn with half of its
    // columns or rows changed.
    fgDhatu_->setUpdatesEnabled(false);
    bool headerBuilt = false;
    // Reset before the rows go: a selection signal raised by the refill would otherwise make
    // unmarkSelection recolour a cell of the new rows.
    findRow_ = 0; // the rows and their marks are made anew
    selMarkRow_ = 0;
    const int columns = fill.columnCount;
    if (ctx_.dhatuGridBuilt && fgDhatu_->columnCount() == columns) {
        fgDhatu_->clearRows();
        fgDhatu_->setColumnWidthTwips(3, 0);
        if (!fill.allRoots) {
            fgDhatu_->setColumnWidthTwips(13, 0);
            fgDhatu_->setColumnWidthTwips(14, 0);
        }
    } else {
        const DhatuHeader header = dhatuHeader(*table_);
        QStringList titles;
        for (const std::string& t : header.titles)
            titles << roman(t);
        fgDhatu_->setColumns(titles);
        fgDhatu_->setFixedColumns(0);
        QFont headerFont = ctx_.display.romanFont();
        for (int c = 0; c < columns; ++c) {
            fgDhatu_->setHeaderFont(c, headerFont);
            fgDhatu_->setHeaderBackground(c, QColor(200, 200, 200));
            // A column without a width in the header keeps the one that the grid gave it.
            if (header.widths[c])
                fgDhatu_->setColumnWidthTwips(c, *header.widths[c]);
        }
        headerBuilt = true;
    }

    // Rows: Roman cells as IAST, the Devanagari columns through the glyph decoder in their font.
    fgDhatu_->setRows(dhatuGridRows(fill, ctx_.display.dvnFont()));
    // Measured once the rows are in, and for a new header alone; later fills that reuse the header
    // keep these widths.
    if (headerBuilt)
        fitShortColumns();

    // The trees of the roots-and-meanings window, with their upasarga branches; the hidden window
    // makes their roots (and reads the upasarga table for them) when it is next shown.
    frmUSarga* roots = ctx_.rootsWindow();
    if (roots->isVisible())
        roots->hide();
    // The tree nodes are built when the roots window asks for them, perhaps after this window has
    // closed. The function therefore holds its own share of the table and a copy of the selection,
    // and no pointer to this window.
    roots->setRoots([table = table_, selection = *selection] { return dhatuRootNodes(*table, selection); },
                    fill.prefix);

    // Comes after the rows and the hidden columns are settled, since it depends on the row count
    // and on the room the other columns leave.
    rSetColWid();
    fgDhatu_->setUpdatesEnabled(true);

    // The column menu: one item per column, checked while the column shows.
    mPopColView_->clear();
    mCols_.clear();
    colTags_.resize(columns, 0);
    for (int c = 0; c < columns; ++c) {
        QAction* a = mPopColView_->addAction(fgDhatu_->title(c));
        a->setCheckable(true);
        const int w = fgDhatu_->columnWidthTwips(c);
        // A column without width keeps the value remembered from an earlier fill, or 0 if it never
        // had one.
        if (w > 1)
            colTags_[c] = w;
        // Setting the check mark in code does not emit triggered, so building the menu changes no
        // column.
        a->setChecked(true);
        a->setVisible(w >= 1 && c != 0);
        connect(a, &QAction::triggered, this, [this, c] { mCols_Click(c); });
        mCols_.push_back(a);
    }
    // Hidden after the loop, but its text remains readable for fgDhatu_RowDblClick.
    fgDhatu_->setColumnWidthTwips(0, 0);

    gridLoading_ = false;
    lbl3DStat_->hide();
    if (!ctx_.hoverTipsOff)
        tmrToolTip_->start();
    ctx_.dhatuGridBuilt = true;
}

void frmDhatu::fitShortColumns()
{
    // The columns of short values (numbers, roots, gaṇa, vikaraṇa, pada, it) grow to their widest
    // text, title included, where the table's width would cut it; the long entries and meanings
    // keep theirs.
    // The two scripts' root columns share many texts: they are measured together.
    const int columns = fgDhatu_->columnCount();
    std::vector<int> shortColumns;
    for (int c : {1, 2, 4, 5, 6, 7, kDhatuGanaColumn, kDhatuVikaranaColumn, 13, 14}) {
        // A width of 0 marks a hidden column, which must not reappear by being fitted. The text
        // and meaning columns are left out because rSetColWid sizes them.
        if (c < columns && fgDhatu_->columnWidthTwips(c) > 0 && c != cols_.text && c != cols_.meaning)
            shortColumns.push_back(c);
    }
    const std::vector<int> need = fgDhatu_->columnsTextTwips(shortColumns);
    for (std::size_t i = 0; i < shortColumns.size(); ++i) {
        // Columns grow but do not shrink: a need of 900 against a width of 700 gives 900, while a
        // need of 500 leaves 700.
        if (need[i] > fgDhatu_->columnWidthTwips(shortColumns[i]))
            fgDhatu_->setColumnWidthTwips(shortColumns[i], need[i]);
    }
}

// The width in twips that is not available to the text and meaning columns. Hidden columns add 0,
// and a role of -1 matches no column, so nothing is left out for it.
int frmDhatu::otherColumnsWidth() const
{
    int sum = 0;
    for (int c = 0; c < fgDhatu_->columnCount(); ++c) {
        if (c != cols_.text && c != cols_.meaning)
            sum += fgDhatu_->columnWidthTwips(c);
    }
    return sum;
}

void frmDhatu::rSetColWid()
{
    if (cols_.meaning < 0 || cols_.meaning >= fgDhatu_->columnCount())
        return;
    const double dpi = logicalDpi(this);
    const int gridW = pixelsToTwips(fgDhatu_->width(), dpi);
    // With no rows the first row's height is 0, and the header's height stands in for it; the
    // lower bound of 1 keeps the product below positive.
    const int rowH = std::max(1, fgDhatu_->rowHeight(0) > 0 ? fgDhatu_->rowHeight(0) : fgDhatu_->horizontalHeader()->height());
    // The header counts as a line. Eleven lines of 20 pixels need 220, so a grid 220 high does not
    // count as fitting and one 221 high does.
    const bool allFit = fgDhatu_->height() > rowH * fgDhatu_->rowCountWithHeader();
    // The qualified name is needed because inside this method the plain one would mean the method
    // itself. The free function computes one width, which then goes to both the meaning and the
    // text column.
    const int meaning = morvena::rSetColWid(gridW, otherColumnsWidth(), allFit, fgDhatu_->columnWidthTwips(cols_.meaning));
    fgDhatu_->setColumnWidthTwips(cols_.meaning, meaning);
    if (cols_.text >= 0 && cols_.text < fgDhatu_->columnCount())
        fgDhatu_->setColumnWidthTwips(cols_.text, meaning);
}

void frmDhatu::fgDhatu_HeaderClick(int col, Qt::MouseButton button, QPoint)
{
    if (button != Qt::LeftButton)
        return;
    // The click history lies in the shared context, so a sequence of clicks carries on after the
    // window is reopened. The step names its own key column, which need not be the clicked one and
    // is therefore checked against the grid.
    const DhatuSortStep step = ctx_.sortClicks.click(col, fgDhatu_->columnCount());
    if (step.kind != DhatuSortKind::None && step.keyColumn < fgDhatu_->columnCount()) {
        // The marks are kept by row as shown: they give their colours back before the rows move.
        unmarkFind();
        unmarkSelection();
        fgDhatu_->sortRows(step.keyColumn, gridSortOf(step.kind));
    }
    // Row 0 is the header, so the current cell is kept at row 1 or below, also when no row was
    // current.
    fgDhatu_->setCurrentCell(std::max(1, fgDhatu_->currentRow()), col);
}

// Switches between the remembered width and one that shows the longest text. A column wider than
// its remembered width goes back to it; otherwise the title and all rows are measured, which takes
// time in proportion to the rows.
void frmDhatu::fgDhatu_HeaderDblClick(int col)
{
    if (col < 0 || col >= static_cast<int>(colTags_.size()))
        return;
    const int tag = colTags_[col];
    if (fgDhatu_->columnWidthTwips(col) > tag) {
        fgDhatu_->setColumnWidthTwips(col, tag);
        return;
    }
    int fit = 0;
    for (int r = 0; r <= fgDhatu_->dataRowCount(); ++r) {
        const GridCell* cell = r > 0 ? fgDhatu_->cell(r, col) : nullptr;
        const QFont f = cell && cell->font ? *cell->font : fgDhatu_->font();
        const int w = fgDhatu_->textWidthTwips(fgDhatu_->text(r, col), f);
        // The 100 twips of padding count in the next comparison: texts of 500, 560 and 700 give
        // 600, 600 and 800.
        if (w > fit)
            fit = w + 100;
    }
    if (fit > tag)
        fgDhatu_->setColumnWidthTwips(col, fit);
}

// Finds the row's root in the tree that the roots window has in front. If the key is not found
// there, the window still opens and gets the key with an empty text and tag.
void frmDhatu::fgDhatu_RowDblClick(int row)
{
    frmUSarga* roots = ctx_.rootsWindow();
    const int tree = roots->visibleTree();
    const std::string key = concat({"P", iastToRoman(fgDhatu_->text(row, 0).toStdString())});
    const std::optional<frmUSarga::NodeData> node = roots->selectKey(key, tree);
    tmrToolTip_->stop();
    if (!roots->placed()) {
        // The first showing places the window over the grid, as far as the screen reaches; later
        // showings keep the place the user gave it.
        const double dpi = logicalDpi(this);
        const QRect screen = this->screen()->availableGeometry();
        // Measured from the corner of the usable screen area, because rootsWindowPlace counts from
        // 0; the corner is added back when the window is placed. On a screen that starts at pixel
        // 1920, a frame at 2000 counts as 80.
        const QPoint origin = frDhatu_->mapToGlobal(QPoint(0, 0)) - screen.topLeft();
        const RootsWindowPlace at = rootsWindowPlace(pixelsToTwips(origin.x() + fgDhatu_->x(), dpi),
                                                     pixelsToTwips(origin.y() + lbl3DCap_->y(), dpi),
                                                     pixelsToTwips(screen.width(), dpi),
                                                     pixelsToTwips(screen.height(), dpi));
        roots->place(QRect(screen.x() + twipsToPixels(at.left, dpi), screen.y() + twipsToPixels(at.top, dpi),
                           twipsToPixels(at.width, dpi), twipsToPixels(at.height, dpi)));
    }
    roots->showAtRoot();
    roots->getMeaning(node ? node->text : std::string(), key, false, node ? node->tag : std::string(), tree);
}

// Returns true when the key is used up here. Enter, Escape and keys for which findBoxText gives
// nothing are left to the grid; an empty text opens the box without typing into it.
bool frmDhatu::fgDhatu_KeyDown(std::uint16_t keyCode, std::uint16_t shift)
{
    if (tbFind_->isVisible())
        return true; // keys in the grid wait while the find box is open
    if (keyCode == 13 || keyCode == 27 || cols_.root < 0)
        return false;
    const std::optional<std::string> typed = findBoxText(keyCode, shift);
    if (!typed)
        return false;
    // The box goes over the Root column's header.
    const int col = cols_.root;
    QHeaderView* header = fgDhatu_->horizontalHeader();
    // The section's position already allows for sideways scrolling but is relative to the
    // viewport. The grid's position and frame are added because the box is a child of the
    // surrounding frame, not of the grid.
    const int x = fgDhatu_->x() + fgDhatu_->frameWidth() + header->sectionViewportPosition(col);
    tbFind_->setGeometry(x, fgDhatu_->y() + fgDhatu_->frameWidth(), std::max(header->sectionSize(col), 40),
                         header->height());
    tbFind_->setToolTip(QString());
    if (tbFind_->isHidden())
        tbFind_->clear();
    // Single cells become selectable while the box is open; fgDhatu_SelChange marks a cell in this
    // mode alone.
    fgDhatu_->setSelectionBehavior(QAbstractItemView::SelectItems);
    tbFind_->show();
    tbFind_->raise();
    tbFind_->setFocus();
    // Inserted last, because the change of text starts the search in tbFind_Change at once, for
    // the first letter too.
    if (!typed->empty())
        insertIntoTextBox(tbFind_, roman(*typed));
    return true;
}

// Gives the marked cell the grid's plain colours, not a saved copy of what it had. A row of 0
// means no mark, so repeated calls do nothing, and the upper bound covers a grid that has since
// become shorter.
void frmDhatu::unmarkSelection()
{
    if (selMarkRow_ > 0 && selMarkRow_ <= fgDhatu_->dataRowCount()) {
        fgDhatu_->setCellBackground(selMarkRow_, selMarkCol_, QColor(224, 255, 255));
        fgDhatu_->setCellForeground(selMarkRow_, selMarkCol_, Qt::black);
    }
    selMarkRow_ = 0;
}

void frmDhatu::fgDhatu_SelChange()
{
    // Stops a call that arrives while the marks are being changed, which would otherwise work on a
    // half-updated mark.
    if (markingSelection_)
        return;
    markingSelection_ = true;
    const int rows = fgDhatu_->dataRowCount();
    unmarkSelection();
    // Whole-row selection marks nothing; free cell selection marks the cell where it ends.
    const int row = fgDhatu_->currentRow();
    const int col = fgDhatu_->currentCol();
    if (fgDhatu_->selectionBehavior() != QAbstractItemView::SelectItems || row < 1 || row > rows) {
        selMarkRow_ = 0;
    } else {
        selMarkRow_ = row;
        selMarkCol_ = col;
        fgDhatu_->setCellBackground(row, col, QColor(0, 0, 255));
        fgDhatu_->setCellForeground(row, col, Qt::white);
    }
    markingSelection_ = false;
}

// Must run before rows are sorted or replaced, as the mark is known by its row number and would be
// cleared on another root's cell.
void frmDhatu::unmarkFind()
{
    if (findRow_ > 0 && findRow_ <= fgDhatu_->dataRowCount()) {
        fgDhatu_->setCellBackground(findRow_, cols_.root, QColor(224, 255, 255));
        fgDhatu_->setCellForeground(findRow_, cols_.root, Qt::black);
    }
    findRow_ = 0;
}

void frmDhatu::tbFind_Change()
{
    // Runs before the early return, so emptying the box also removes the mark of the last match.
    unmarkFind();
    const std::string typed = typedIastToRoman(tbFind_->text().toStdString());
    if (std::string_view(trimBlanks(typed)).empty() || cols_.root < 0)
        return;
    // The roots are collected from the grid in their present order, so after a sort the search
    // follows what is shown. Entry 0 is row 1, and the result is used as a grid row counted from
    // 1.
    std::vector<std::string> roots;
    roots.reserve(fgDhatu_->dataRowCount());
    for (int r = 1; r <= fgDhatu_->dataRowCount(); ++r)
        roots.push_back(iastToRoman(fgDhatu_->text(r, cols_.root).toStdString()));
    const int row = findRootRow(roots, typed);
    if (row > 0) {
        findRow_ = row;
        fgDhatu_->setCurrentCell(row, cols_.root);
        // The found cell stays current but leaves the selection, whose colour would hide the mark.
        fgDhatu_->selectionModel()->select(fgDhatu_->model()->index(row - 1, cols_.root),
                                           QItemSelectionModel::Deselect);
        // Coloured after the selection has changed, because those changes run fgDhatu_SelChange,
        // which can paint this same cell in its own blue.
        fgDhatu_->setCellBackground(row, cols_.root, QColor(0, 0, 128));
        fgDhatu_->setCellForeground(row, cols_.root, Qt::white);
        fgDhatu_->scrollTo(fgDhatu_->model()->index(row - 1, cols_.root));
    }
    // Keeps the keyboard in the box, so typing can go on after the current cell has moved.
    tbFind_->setFocus();
}

// Returns true for the keys that close the box; all others go on to the text field. The two arrows
// also step one row from the match: from row 5, Up goes to 4 and Down to 6, while the first and
// last rows hold their place.
bool frmDhatu::tbFind_KeyDown(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        unmarkFind();
        fgDhatu_->setSelectionBehavior(QAbstractItemView::SelectRows);
        tbFind_->hide();
        fgDhatu_->setFocus();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int row = fgDhatu_->currentRow();
        unmarkFind();
        // Whole-row selection is restored before the move, so the new current cell selects its
        // full row.
        fgDhatu_->setSelectionBehavior(QAbstractItemView::SelectRows);
        tbFind_->hide();
        if (qtKey == Qt::Key_Up && row > 1)
            fgDhatu_->setCurrentCell(row - 1, std::max(0, fgDhatu_->currentCol()));
        if (qtKey == Qt::Key_Down && row < fgDhatu_->dataRowCount())
            fgDhatu_->setCurrentCell(row + 1, std::max(0, fgDhatu_->currentCol()));
        fgDhatu_->setFocus();
        return true;
    }
    default:
        return false;
    }
}

void frmDhatu::closeHoverTip()
{
    // Replacing the object destroys the old tip, and the fresh one keeps hoverTip_ usable without
    // a null check.
    hoverTip_ = std::make_unique<CTooltip>();
}

void frmDhatu::tmrToolTip_Timer()
{
    // The timer fires once per start, so a tip that falls due during loading is put off by another
    // six seconds.
    if (gridLoading_) {
        tmrToolTip_->start();
        return;
    }
    const GridCellPos cell = fgDhatu_->mouseCell();
    const QHeaderView* header = fgDhatu_->horizontalHeader();
    const double dpi = logicalDpi(this);
    const int headerH = pixelsToTwips(header->height(), dpi);
    // The coordinates given to dhatuHoverTip are made up from the cell under the mouse: a point
    // just inside the right zone is enough. With a header of 300 twips, a data row gives 301 and
    // the header gives 0.
    const int mouseY = cell.row > 0 ? headerH + 1 : 0;
    int padaLeft = -1, padaW = 0;
    if (cols_.pada >= 0 && cols_.pada < fgDhatu_->columnCount()) {
        padaLeft = pixelsToTwips(header->sectionViewportPosition(cols_.pada), dpi);
        padaW = fgDhatu_->columnWidthTwips(cols_.pada);
    }
    // The width test also covers a table without a pada column: its role is -1, which would equal
    // the column of a mouse outside the cells. The large negative number lies left of every
    // column.
    const int mouseX = cell.col == cols_.pada && padaW > 0 ? padaLeft + 1 : -100000;
    closeHoverTip();
    const DhatuHoverTip tip = dhatuHoverTip(mouseX, mouseY, headerH, padaLeft, padaW, false);
    if (tip != DhatuHoverTip::None) {
        hoverTip_->HwndParentControl = fgDhatu_;
        hoverTip_->Style = 1;
        if (tip == DhatuHoverTip::Pada) {
            hoverTip_->Title = QString::fromLatin1(kPadaTipTitle.data(), kPadaTipTitle.size());
            hoverTip_->Text = QString::fromLatin1(kPadaTipText.data(), kPadaTipText.size());
        } else {
            hoverTip_->Text = QString::fromLatin1(kRowTipText.data(), kRowTipText.size());
        }
        hoverTip_->toolTip();
    }
    tmrToolTip_->stop();
}

void frmDhatu::mCols_Click(int index)
{
    if (index < 0 || index >= static_cast<int>(mCols_.size()))
        return;
    QAction* a = mCols_[index];
    // The action has already changed its check mark when triggered arrives, so unchecked means
    // that the column is to be hidden now. Checking it again brings back the width remembered by a
    // fill.
    if (!a->isChecked()) {
        fgDhatu_->setColumnWidthTwips(index, 0);
    } else {
        fgDhatu_->setColumnWidthTwips(index, colTags_[index]);
    }
}

// Works in twips and converts when placing, so the proportions hold at other screen resolutions.
// The window's size is read afresh each time, and the caption widths come from the labels, which
// may have grown with the font.
void frmDhatu::Form_Resize()
{
    if (isMinimized())
        return;
    const double dpi = logicalDpi(this);
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    auto tw = [dpi](int pixels) { return pixelsToTwips(pixels, dpi); };
    layoutSidePanel(this, *panel_);
    const int innerW = tw(width());
    const int innerH = tw(height());
    const int panelH = innerH - 60;
    const int frLeft = 80 + 1000 + 60;
    const int frW = innerW - (1000 + 180);
    frDhatu_->setGeometry(px(frLeft), 0, px(frW), px(panelH));
    lbl3DCapa_->move(px(120), px(200));
    const int capaW = tw(lbl3DCapa_->width());
    const int capbW = tw(lbl3DCapb_->width());
    const int capLeft = capaW + 240;
    // In a window 15000 twips wide the frame gets 13820. With captions of 1935 and 915 the middle
    // one starts at 2175 and takes 13820 - 3210 = 10610, so the grid below is 11525 wide and ends
    // 120 before the frame's edge.
    const int capW = std::max(frW - (capbW + capaW + 360), 500);
    lbl3DCap_->setGeometry(px(capLeft), px(200), px(capW), px(435));
    lbl3DCapb_->move(px(capLeft + capW), px(200));
    frButton_->resize(frButton_->width(), px(std::max(panelH - 760, 600)));
    const int gridTop = 200 + 435 + 30;
    fgDhatu_->setGeometry(px(capLeft), px(gridTop), px(capW + capbW), px(std::max(panelH - (435 + 350), 600)));
    // Only x changes; the height of the notice was chosen by the last button press.
    lbl3DStat_->move(fgDhatu_->x() + px(20), lbl3DStat_->y());
    // The widths are left alone while the grid does not yet have the meaning column. An empty
    // result from resizeTextMeaningWidth also keeps the present ones.
    if (cols_.meaning >= 0 && cols_.meaning < fgDhatu_->columnCount()) {
        if (const std::optional<int> w = resizeTextMeaningWidth(tw(fgDhatu_->width()), otherColumnsWidth())) {
            fgDhatu_->setColumnWidthTwips(cols_.meaning, *w);
            if (cols_.text >= 0)
                fgDhatu_->setColumnWidthTwips(cols_.text, *w);
        }
    }
}

void frmDhatu::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

bool frmDhatu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tbFind_ && event->type() == QEvent::KeyPress) {
        // Returning true ends the key press here, so the text field does not see the keys that
        // closed it.
        if (tbFind_KeyDown(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace morvena
