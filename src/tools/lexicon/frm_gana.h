#pragma once

// The Gaṇapāṭha window `frmGana`: one row per gaṇa (its name in Devanagari and Roman, the
// Siddhānta Kaumudī and Aṣṭādhyāyī numbers of the sūtra that cites it and that sūtra's text), a
// word-list popup with the selected gaṇa's words, a type-to-find box over the Gana column, a column
// menu, a script menu for the popup, Ctrl+click to open the citing sūtra in the browser, and a
// double click on a word that hands it to the declension window.

#include "controls/c_tooltip.h"
#include "controls/window_helpers.h"
#include "lexicon/ganapatha.h"
#include "tools/lexicon/word_decliner.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;

namespace morvena {

class GridAdapter;
class Prompter;
class SutraJumps;
class lbl3D;
struct GridCellPos;

struct GanaWindowSetup {
    std::filesystem::path table;     // the working copy ganapatha.tmp
    LexiconFonts fonts;
    SutraJumps* jumps = nullptr;     // the door into the browser; none: Ctrl+click does nothing
    DeclineFn decline;               // to the declension window; none: a double click does nothing
    Prompter* prompter = nullptr;    // reports a missing or damaged table
};

class frmGana : public QWidget {
    Q_OBJECT
public:
    explicit frmGana(GanaWindowSetup setup, QWidget* parent = nullptr);
    ~frmGana() override;

    // Reads the table and builds the grid, the word lists and the column menu (once, at load).
    void loadGanaToView();
    // Fills, sizes, places and shows the word-list popup for the grid's selected row.
    void showGDetail();
    void hidePopup();

    // ---- for the tests and the windows that open this one ----
    GridAdapter* fgGana = nullptr;
    GridAdapter* fgGanaW = nullptr;
    QLineEdit* tbFind = nullptr;
    std::array<lbl3D*, 2> lbl3DSutra{}; // 0 Devanagari, 1 Roman
    lbl3D* lbl3DCap = nullptr;
    QFrame* frGana = nullptr;
    QMenu* mPopColView = nullptr;
    std::vector<QAction*> mCols;
    QMenu* mPopLang = nullptr;
    std::array<QAction*, 2> mLang{}; // "Devanagari", "English"

    const GanaGrid& grid() const { return grid_; }
    // The gaṇa (index into grid().rows) shown in data row `row` (from 1); -1 for none.
    int ganaOfRow(int row) const;
    bool popupShown() const;
    bool devanagariPopup() const;
    // The word marked in the popup, as it goes to the declension window.
    const std::string& wordEntry() const { return wordEntry_; }
    GridCellPos markedWordCell() const;
    GridCellPos findMark() const;
    int sortCounter() const { return sortCounter_; }
    // The popup's layout of the last showing.
    const GanaPopupLayout& popupLayout() const { return popupLayout_; }

    // The header click sort of column `col` (what a left click on the header does).
    void sortByHeader(int col);
    // A Ctrl+left click on data row `row`, column `col`.
    void jumpFromCell(int row, int col);
    // Hides or restores a column as its column-menu item does.
    void toggleColumn(int col);
    // Switches the popup's script as the script menu does (0 Devanagari, 1 English).
    void chooseScript(int index);
    // Hands the marked word to the declension window (a double click on a word).
    void declineMarkedWord();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutWindow();
    void fillRoomWithSutra();
    void fillGrid();
    void fgGanaClick();
    void fgGanaDblClick(int row, int col);
    void fgGanaKeyDown(QKeyEvent* event, bool* handled);
    void fgGanaMouseDown(const GridCellPos& cell, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint global);
    void fgGanaWMouseDown(const GridCellPos& cell, Qt::MouseButton button, QPoint global);
    void fgGanaWEnterCell(int row, int col);
    void markWord(int row, int col);
    void unmarkWord();
    void headerWidthToggle(int col);
    void openFind(const QString& first);
    void tbFindChange();
    void endFind();
    void placeFindBox();

    GanaWindowSetup setup_;
    SidePanel panel_;
    GanaGrid grid_;
    std::vector<int> order_;    // gaṇa of each shown data row
    std::vector<int> colTags_;  // each column's width after the build
    int sutraTableWidth_ = 0;   // the Roman sūtra column's width as the table gives it
    GanaPopupLayout popupLayout_;
    int sortCounter_ = 0;
    int findRow_ = 0;
    int findCol_ = 0;
    int markRow_ = 0;
    int markCol_ = 0;
    bool markingWord_ = false;
    std::string wordEntry_;
    CTooltip tip_;
    bool loaded_ = false;
};

} // namespace morvena
