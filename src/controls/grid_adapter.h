#pragma once

// The one grid of the program. Every table of records on screen (the step grids of a derivation,
// the lexicon tables) is a GridAdapter: a QTableView over a GridModel that holds the cells.
//
// How the grid counts and measures, for every user of it:
// - Row 0 is the fixed header row: it holds the column titles and never scrolls. Data rows are
//   counted from 1 to dataRowCount(). Columns are counted from 0.
// - Column widths are kept in twips (1/1440 inch); a width of 0 hides the column. The grid
//   remembers each column's width in twips, so hiding and showing, or a change of screen, never
//   drifts by rounding; a width the user drags with the mouse is read back into twips.
// - Each cell holds its text and, where set, its own font, background and text colour, and a
//   picture drawn at the alignment given (a tick mark in an otherwise empty cell, say). A cell
//   without its own font or colour takes the grid's. Header cells have a font and background too.
// - Fixed columns (the first n) are drawn on the fixed background unless a cell has its own.
// - Sorting reorders the rows as shown (numeric, or text with or without regard to letter case,
//   ascending or descending) through a proxy model; every row number the adapter takes or gives is the row as shown. Clearing the rows
//   drops the sort order.
// - The cell under the mouse: cellAt(point) gives the row (0 in the header) and column there.
// - Word wrap: while wordWrap() is on, cell texts break between words within their column and
//   resizeRowsToContents() makes each row tall enough for its wrapped texts (never lower than the
//   grid's minimum row height); while it is off every cell is one line.
// - Events: the window connects to the signals below (key down, mouse down and move, click,
//   double click, entering a cell). A header double click comes with row 0.
//
// Filling: for many rows build them first (GridRowData) and hand them over with setRows or
// appendRows, which tell the view once; addRow and the cell setters suit a handful of edits.
//
// Layout arithmetic that needs no widget (twips and pixels, fitting a column to its texts) is in
// plain functions at the bottom of this header so tests call it directly.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <optional>
#include <vector>

class QStyledItemDelegate;

namespace morvena {

// One cell: text and the formats it sets for itself.
// A cell's picture. Only a cell that has one holds a QPixmap: making and destroying even a null
// QPixmap checks the thread it is made on, for each of a grid's many cells.
class CellPicture {
public:
    CellPicture() = default;
    CellPicture(const QPixmap& picture) { *this = picture; } // NOLINT: a pixmap is a picture
    CellPicture& operator=(const QPixmap& picture)
    {
        if (picture.isNull())
            pixmap_.reset();
        else
            pixmap_ = picture;
        return *this;
    }
    bool isNull() const { return !pixmap_; }
    const QPixmap& pixmap() const { return pixmap_ ? *pixmap_ : none(); }
    operator const QPixmap&() const { return pixmap(); } // NOLINT: used where a pixmap is
    QSizeF deviceIndependentSize() const { return pixmap_ ? pixmap_->deviceIndependentSize() : QSizeF(); }

private:
    static const QPixmap& none();
    std::optional<QPixmap> pixmap_;
};

struct GridCell {
    GridCell() = default;
    GridCell(QString t) : text(std::move(t)) {} // NOLINT: a text is a plain cell

    QString text;
    std::optional<QFont> font;
    std::optional<QColor> background;
    std::optional<QColor> foreground;
    CellPicture picture;                            // drawn over the background, at pictureAlignment
    Qt::Alignment pictureAlignment = Qt::AlignCenter;
    Qt::Alignment textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // A text in a font of its own stands on the baseline of the grid's font, as the other cells'
    // texts do, instead of centring its own font's line box: a Devanagari text, whose font has a
    // deep line box, then stands level with the Roman texts beside it, in the middle of the row.
    bool onGridBaseline = false;
};

// One data row as it is built before it goes into a grid: its cells from column 0. A row shorter
// than the column count leaves the rest empty; cells beyond the last column are ignored.
using GridRowData = std::vector<GridCell>;

enum class GridSort {
    TextAscending,     // letter case ignored
    TextDescending,
    NumericAscending,  // by the number the text begins with (0 for none), then as text
    NumericDescending,
    CaseTextAscending, // with regard to case: by character code, so "B" comes before "a"
    CaseTextDescending,
};

// The cells of one grid. Rows here are the model's own (0-based, in the order filled); the view
// and its callers count data rows from 1 in the order shown. Windows normally use GridAdapter.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    // Sets the columns and their titles; the rows are emptied.
    void setColumns(const QStringList& titles);
    int columnCountValue() const { return static_cast<int>(titles_.size()); }
    QString title(int col) const;
    void setTitle(int col, const QString& title);
    void setHeaderFont(int col, const QFont& font);
    void setHeaderBackground(int col, const QColor& color);

    int dataRows() const { return static_cast<int>(rows_.size()); }
    void clearRows();
    void setRows(std::vector<GridRowData> rows);
    void appendRows(std::vector<GridRowData> rows);

    // Model row (0-based) access.
    const GridCell* cellAt(int modelRow, int col) const;
    GridCell* mutableCell(int modelRow, int col); // call cellChanged afterwards
    void cellChanged(int modelRow, int col);
    void rowChanged(int modelRow);

    void setFixedColumns(int n) { fixedColumns_ = n; }
    int fixedColumns() const { return fixedColumns_; }
    void setFixedBackground(const QColor& c) { fixedBackground_ = c; }

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Role under which a cell's GridCell is handed to the painter.
    static constexpr int kCellRole = Qt::UserRole + 40;

private:
    void normalise(GridRowData& row) const;

    QStringList titles_;
    std::vector<std::optional<QFont>> headerFonts_;
    std::vector<std::optional<QColor>> headerBackgrounds_;
    std::vector<GridRowData> rows_;
    int fixedColumns_ = 0;
    QColor fixedBackground_;
};

// The sorting proxy: compares the cells' texts as the chosen GridSort says.
class GridSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridSortProxy(QObject* parent = nullptr);
    void setSortKind(GridSort kind) { kind_ = kind; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    GridSort kind_ = GridSort::TextAscending;
};

// The position of a cell in a grid: row 0 is the header row, -1 is outside any row or column.
struct GridCellPos {
    int row = -1;
    int col = -1;
    bool operator==(const GridCellPos&) const = default;
};

class GridAdapter : public QTableView {
    Q_OBJECT
public:
    explicit GridAdapter(QWidget* parent = nullptr);
    ~GridAdapter() override;

    GridModel* gridModel() const { return model_; }

    // ---- Columns ----
    // Sets the columns (titles); rows are emptied, widths of new columns start at defaultTwips.
    void setColumns(const QStringList& titles, int defaultTwips = 1000);
    int columnCount() const { return model_->columnCountValue(); }
    QString title(int col) const { return model_->title(col); }
    void setTitle(int col, const QString& title) { model_->setTitle(col, title); }
    void setHeaderFont(int col, const QFont& font) { model_->setHeaderFont(col, font); }
    void setHeaderBackground(int col, const QColor& color) { model_->setHeaderBackground(col, color); }
    // Width in twips; 0 hides the column, anything above shows it again. Negative counts as 0.
    void setColumnWidthTwips(int col, int twips);
    int columnWidthTwips(int col) const;
    // The first n columns are fixed: drawn on the fixed background (light grey).
    void setFixedColumns(int n);
    int fixedColumns() const { return model_->fixedColumns(); }

    // ---- Rows (data rows from 1, in the order shown) ----
    int dataRowCount() const { return model_->dataRows(); }
    // Rows of the grid as the grid control counts them: the header row and the data rows.
    int rowCountWithHeader() const { return dataRowCount() + 1; }
    void clearRows();
    void setRows(std::vector<GridRowData> rows);
    void appendRows(std::vector<GridRowData> rows);
    // Adds one empty row at the bottom; returns its number.
    int addRow();
    // Minimum height of every row in twips (the rows grow to the tallest font set on the grid).
    void setMinRowHeightTwips(int twips);
    int minRowHeightTwips() const { return minRowHeightTwips_; }
    // A font some cells use besides the grid's own (a Devanagari column, say): rows are made tall
    // enough for it too. Nothing: only the grid's font counts.
    void setCellFontHint(const std::optional<QFont>& font);

    // ---- Cells (row 0 = the header: its text is the title) ----
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    const GridCell* cell(int row, int col) const; // nullptr for the header or out of range
    void setCellFont(int row, int col, const QFont& font);
    void setCellBackground(int row, int col, const QColor& color);
    void setCellForeground(int row, int col, const QColor& color);
    void setCellPicture(int row, int col, const QPixmap& picture, Qt::Alignment align = Qt::AlignCenter);
    void setRowBackground(int row, const QColor& color);

    // ---- Sorting ----
    void sortRows(int col, GridSort kind);

    // ---- Cursor and selection ----
    // The current cell (row 0 when there is none).
    int currentRow() const;
    int currentCol() const;
    void setCurrentCell(int row, int col);
    // The lowest data row of the selection, 0 when nothing is selected.
    int selectionEndRow() const;
    // While the grid selects free cells, the current cell (where a selection ends) shows its own
    // colours inside the selection instead of the selection's, as a grid control's cursor cell
    // does: a colour its owner gives it to mark it shows. Off by default.
    void setCurrentCellKeepsColours(bool on);
    bool currentCellKeepsColours() const { return currentKeepsColours_; }

    // ---- Mouse ----
    // The cell under a point in the grid's own coordinates: row 0 in the header row, -1 for no
    // row or column (below the last row, right of the last column).
    GridCellPos cellAt(const QPoint& gridPos) const;
    // The cell under the mouse as last seen by a mouse event over the grid.
    GridCellPos mouseCell() const { return mouseCell_; }
    // The grid's tooltip, shown over its cells and its header. While it is empty, a grid whose
    // text elide mode is not Qt::ElideNone (setTextElideMode) shows the whole text of a cell it
    // shows cut short; by default a grid clips a long text at the cell's edge.
    void setGridToolTip(const QString& text);
    QString gridToolTip() const { return toolTip_; }

    // The width in twips a column needs to show its title and every cell's text whole, each in its
    // own font, with the room the grid leaves beside a text.
    int columnTextTwips(int col) const;
    // The same for several columns at once (0 for a column out of range), cheaper than asking
    // column by column: the rows are read once, and a text two columns share in one font is
    // measured once.
    std::vector<int> columnsTextTwips(const std::vector<int>& cols) const;
    // The advance in pixels of `text` in `font` where the last columnsTextTwips measured it whole
    // (nothing for a text it did not measure, or found narrow enough without measuring). Painting
    // asks it before measuring a cell's text again to see whether it must be cut short.
    std::optional<int> measuredAdvance(const QFont& font, const QString& text) const;

    // Width in twips that `text` takes in the grid's font (or `font`).
    int textWidthTwips(const QString& text) const;
    int textWidthTwips(const QString& text, const QFont& font) const;

    double dpi() const;

    // A row's height for its texts: the tallest cell (wrapped at its column's width while word
    // wrap is on), never less than the grid's row height.
    int sizeHintForRow(int row) const override;

signals:
    // A key pressed while the grid has the focus. Setting *handled stops the grid's own handling.
    void keyDown(QKeyEvent* event, bool* handled);
    void mouseDown(GridCellPos cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPos);
    void mouseMoved(GridCellPos cell, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col); // row 0: the header
    void cellEntered(int row, int col);       // the current cell changed

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QModelIndex viewIndex(int row, int col) const;  // proxy index of a shown row
    int modelRow(int row) const;                    // model row of a shown row, -1 when none
    void applyColumnWidth(int col);
    void applyRowHeight();
    void onSectionResized(int col, int oldSize, int newSize);
    GridCellPos posFromViewport(const QPoint& viewportPos) const;
    GridCellPos posFromHeader(const QPoint& headerPos) const;
    // The whole text of the cell at a point of the viewport when the grid shows it cut short.
    QString cutTextAt(const QPoint& viewportPos) const;

    GridModel* model_;
    GridSortProxy* proxy_;
    QStyledItemDelegate* delegate_;
    std::vector<int> widthsTwips_;
    int minRowHeightTwips_ = 0;
    std::optional<QFont> cellFontHint_;
    GridCellPos mouseCell_;
    QString toolTip_;
    bool applyingWidths_ = false;
    bool currentKeepsColours_ = false;
    // What the last columnsTextTwips measured whole, font by font, with the font's resolution.
    struct MeasuredFont {
        QFont font;
        qreal dpi = 0;
        QHash<QString, int> advances;
    };
    mutable std::vector<MeasuredFont> measured_;
};

// ---- Layout arithmetic ----

// The pixel width of a column of `twips` at `dpi`; 0 twips (hidden) is 0 pixels, and any shown
// column is at least one pixel wide.
int gridColumnPixels(int twips, double dpi);

// The height of a grid row in pixels: the minimum height in twips, or the font's line height and
// a margin when that is taller.
int gridRowPixels(int minRowTwips, int fontLineHeightPx, double dpi);

// Fitting a column to its texts: the width is the widest text plus `marginTwips` when that is more
// than `currentTwips`; otherwise nothing (the column is wide enough already).
std::optional<int> fittedColumnTwips(const std::vector<int>& textWidthsTwips, int currentTwips, int marginTwips);

// The widest advance in pixels among `texts` set in `font` on `device` (or `atLeast` when that is
// more), each text as QFontMetrics::horizontalAdvance measures it. A long list of Latin texts is
// not measured text by text: each text first gets an upper bound from its characters measured
// alone and from each pair of neighbours set together; then texts are measured in order of falling
// bound until no bound left can pass the widest text found. Where `learnt` is given, it holds what
// earlier lists in this font on this device measured, is used again, and gains what this one measures.
struct TextMeasures {
    QHash<QString, int> texts;     // advances of whole texts
    QHash<char16_t, qreal> chars;  // fractional advances of characters set alone
    QHash<quint32, qreal> pairs;   // what setting a pair of characters together adds to the two alone
};
int widestTextPixels(const QList<QString>& texts, const QFont& font, QPaintDevice* device, int atLeast = 0,
                     TextMeasures* learnt = nullptr);

// The threads that measure a grid's shaped texts (Devanagari, combining marks) beside the main
// thread while it finds its columns' widths: one fewer than the cores the process may run on, at
// most three. None on one core: the main thread then measures every text itself, as it does for
// a list too short to share. The threads live for the program's run, so that the fonts they load
// stay loaded for the next grid.
int textMeasuringWorkers();
// Makes textMeasuringWorkers give `workers` whatever the cores (nothing: as the cores allow), so
// that tests can compare measuring on threads with measuring on the main thread alone.
void setTextMeasuringWorkersForTest(std::optional<int> workers);

// The number a text begins with, as numeric sorts read it: blanks skipped, an optional sign,
// digits and one decimal point; 0 when the text begins with no number.
double leadingNumber(const QString& text);

} // namespace morvena
