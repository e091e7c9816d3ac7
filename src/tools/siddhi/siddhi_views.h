#pragma once

// The Rupa-Siddhi views of a tool window: its brief grid `fgSandhiShort` and detail grid
// `fgSandhiDetails` (one shown at a time, switched by the View menu's radio pair), filled from the
// packed step rows a derivation leaves, with
// - Ctrl+C copying the grid as tab-separated lines,
// - the right or middle button opening the column menu (SiddhiColumnMenu) for this window,
// - a tooltip that spells out a cut-off cell or its pratyāhāras,
// - a header double click fitting a column to its texts and the next restoring its default width,
// - a double click on a step's Ref, SK/LK or Roman sūtra cell sending the browser to that sūtra,
//   with the back button returning to this window.
// The declension window and every Sandhi window own one SiddhiViews each.

#include "controls/grid_adapter.h"
#include "shell/jump_protocol.h"
#include "tools/siddhi/siddhi_text.h"
#include "tools/tool_display.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace morvena {

// Empties a grid down to its header row and lays out the columns of its kind: titles, header
// style (bold sans 9 pt on grey), fixed columns, a minimum row height of 360 twips; with setWidths
// the default widths. The two sūtra columns follow the script whatever setWidths is.
void setSiddhiGrid(GridAdapter& grid, bool setWidths, bool devanagariMode);
// The kind of a grid, by its object name.
SiddhiGridKind siddhiGridKind(const GridAdapter& grid);

// The clipboard text of a grid (rows 1 to the end of the selection) and its copy to the clipboard.
QString siddhiGridCopyText(const GridAdapter& grid);
void copyGridToClipboard(const GridAdapter& grid);

// The tick pictures: 12 × 11 pixels, black on white (0) or on the shading (1).
QPixmap siddhiTickPicture(bool shaded);
inline const QColor kSiddhiShade(228, 240, 240);
inline const QColor kSiddhiHeaderBack(210, 210, 210);

// How a window's steps are shown.
struct SiddhiViewStyle {
    bool replaceOperators = true; // arrows in the Equation
    bool tooltips = true;         // tooltips over the cells
};

// Fills a grid with the rows of one result (packed rows from step 1, up to the first empty one).
void fillSiddhiGrid(GridAdapter& grid, const std::vector<std::string>& storedRows, const ToolDisplay& display,
                    const SiddhiViewStyle& style);
// Gives the grid's columns the width the grid has: every shown column as wide as its title and
// texts need (never narrower than it is), the shown sūtra column the rest of the grid's width.
void fitSiddhiColumns(GridAdapter& grid);
// Shows rows already made from stored rows (the grid is emptied first, widths kept).
void showSiddhiRows(GridAdapter& grid, const std::vector<SiddhiGridRow>& rows, const ToolDisplay& display);

// Which window kind owns the views: the widened-column records are kept per declension window's
// grids and for all Sandhi windows' grids together.
enum class SiddhiOwner { Shabda, Sandhi };

class SiddhiViews : public QObject {
    Q_OBJECT
public:
    // `window` is the tool window (parent of the grids, the window a jump returns to). `jumps` may
    // be null (no browser): double clicks on steps then do nothing.
    SiddhiViews(QWidget* window, SiddhiOwner owner, ToolDisplay display, SutraJumps* jumps,
                BackTarget back, SiddhiViewStyle style = {});
    ~SiddhiViews() override;

    GridAdapter* fgSandhiShort = nullptr;
    GridAdapter* fgSandhiDetails = nullptr;
    // The View menu's radio pair: "R&upa Siddhi - Brief" (marked at start), "R&upa Siddhi - Detail".
    std::array<QAction*, 2> mRuleApplied{};

    GridAdapter* grid(SiddhiGridKind kind) const;
    GridAdapter* visibleGrid() const; // the grid the View menu names
    bool detailShown() const;

    void setJumps(SutraJumps* jumps) { jumps_ = jumps; }
    // Fonts and script of the grids; a change of script shows at the next set-up or fill.
    const ToolDisplay& display() const { return display_; }
    void setDevanagariMode(bool on) { display_.devanagariMode = on; }
    void setStyle(SiddhiViewStyle style) { style_ = style; }

    // Both grids set up again with their default widths (the window's load).
    void setUp();
    // Empties one grid (or both) keeping the widths.
    void reset(SiddhiGridKind kind);
    void resetBoth();
    // Fills one grid from a result's stored rows.
    void fill(SiddhiGridKind kind, const std::vector<std::string>& storedRows);

    // Shows the grid the marked View item names and hides the other.
    void setfgViews();
    void mRuleApplied_Click(int index);
    // The second choice of the same result: the View menu flips to the other grid.
    void flipView();

    // The column menu's action on this window: column idx of the detail grid (2..8) and idx - 1 of
    // the brief grid hidden (false) or set to its default width (true).
    void cHdrs(int idx, bool onOff);

    // The header double click's width toggle and the jump, as the mouse runs them.
    void headerDoubleClick(GridAdapter& grid, int col);
    void stepDoubleClick(GridAdapter& grid, int row, int col);
    // The tooltip rule for the cell under the mouse: a cut text or its pratyāhāras spelled out;
    // over a sūtra cell the grid's own tooltip, which shows a sūtra cut short whole. The tooltip
    // is left as it was over the header or outside the rows.
    void updateToolTip(GridAdapter& grid, GridCellPos cell);

    // The columns fitted by header double clicks (one digit each) for this window's grids.
    std::string& widened(SiddhiGridKind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A grid became visible (the declension window refills it when the user switches the view).
    void viewChanged(SiddhiGridKind shown);

private:
    void wire(GridAdapter* grid);

    QWidget* window_;
    SiddhiOwner owner_;
    ToolDisplay display_;
    SutraJumps* jumps_;
    BackTarget back_;
    SiddhiViewStyle style_;
    QActionGroup* viewGroup_ = nullptr;
};

// The shared popup menu that hides and shows the content columns of a window's two grids. Its
// marks are read from the target window's detail grid each time it opens, so each window shows
// its own columns' state.
class SiddhiColumnMenu : public QObject {
    Q_OBJECT
public:
    static SiddhiColumnMenu& instance();

    // Items in menu order with their detail grid column.
    struct Item {
        const char* name;
        const char* caption;
        int detailColumn;
    };
    static const std::array<Item, 7> kItems;

    // Opens the menu for `target` at `globalPos` (not modal: returns at once).
    void popupFor(SiddhiViews* target, const QPoint& globalPos);
    // Makes `target` the window the items act on and reads the marks from its grids.
    void prepareFor(SiddhiViews* target);
    SiddhiViews* target() const { return target_; }
    QMenu* menu() const { return menu_; }
    QAction* item(const char* name) const;
    // An item's click: reverses its mark and applies it to the target window.
    void itemClicked(int index);

    ~SiddhiColumnMenu() override;

private:
    SiddhiColumnMenu();
    QMenu* menu_;
    std::array<QAction*, 7> actions_{};
    QPointer<SiddhiViews> target_;
};

} // namespace morvena
