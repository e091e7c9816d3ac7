#pragma once

// The Sandhi window: the user types two words (deva + indra) into the entry box or picks one of
// the examples, and Enter or the arrow button joins them by the rules of the engine. Every pair
// becomes a numbered item of the result list; choosing an item shows its result and its
// Rupa-Siddhi (the sūtras applied) in the brief or the detail grid, and choosing the shown item
// again switches between the two. The results can be saved to a Sandhi Results File and read back
// into this window or a new one. Any number of Sandhi windows may be open; they share one list of
// examples. Closing a window only hides it: its results stay until the program ends.

#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/window_helpers.h"
#include "engine/sandhi_results.h"
#include "tools/sandhi/sandhi_layout.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace morvena {

class KeyFilter;
class SandhiTool;
class SiddhiViews;
class cCDialog;
class GridAdapter;
class SandhiResultsModel;

// A results file's name as it is saved: the name chosen, with ".srf" added when it does not end so.
QString withResultsExtension(const QString& path);

class frmSandhi : public QMainWindow {
    Q_OBJECT
public:
    // `number` is the window's number, 1 for the first window of the run.
    frmSandhi(SandhiTool& tool, int number, QWidget* parent = nullptr);
    ~frmSandhi() override;

    int number() const { return number_; }

    // ---- Controls ----
    SidePanel panel;
    QWidget* frSandhi = nullptr;
    QLabel* lbl0 = nullptr;
    QComboBox* coFirst = nullptr;
    QPushButton* cbGo = nullptr;
    QLabel* lbl2 = nullptr;
    QLineEdit* tbResult = nullptr;
    QTreeView* lvSandhiResult = nullptr;
    // The results the list shows, with their check marks: what Save writes.
    SandhiResultsModel* resultsModel = nullptr;
    QFrame* frScroll = nullptr;
    SiddhiViews* views = nullptr;
    GridAdapter* fgSandhiShort = nullptr;
    GridAdapter* fgSandhiDetails = nullptr;

    // ---- Menus ----
    QAction* mSandhiOpen = nullptr;
    QAction* mSandhiOpenNew = nullptr;
    QAction* mSandhiSave = nullptr;
    QAction* mSandhiSaveAs = nullptr;
    QAction* mAdd = nullptr;
    QAction* mDel = nullptr;

    // ---- Deriving and showing ----
    // Joins the pair typed in the entry box and adds its result to the list. Text that is no pair
    // does nothing; text the engine cannot take is refused with a message.
    void doSandhi();
    // Shows the selected item; choosing the item shown last switches the grids.
    void selectSandhiResult();
    // Shows the selected item: its pair in the entry box, its result in the result box, its steps
    // in both grids.
    void sandhiResultClick();
    void setfgViews();

    // ---- Results files ----
    void mSandhiOpen_Click();
    void mSandhiOpenNew_Click();
    void mSandhiSave_Click();
    void mSandhiSaveAs_Click();
    // Save as the menu runs it; true when the results were written.
    bool saveResults();
    // True while the list holds results (or check marks) that no save or open has put in a file.
    bool hasUnsavedResults() const { return unsaved_; }
    // Reads `fileOpened` into this window; empties it when the file cannot be read.
    void openNew(QString& fileOpened);
    // Reads a results file into this window, replacing its results. False (after a message) when
    // it cannot be read; the window is then as it was.
    bool readResultsFile(const QString& path);

    // ---- Examples ----
    void mAdd_Click();
    void mDel_Click();

    // ---- State ----
    // The results with the check marks as the list shows them.
    const std::vector<SandhiResultItem>& results() const;
    QString resultsFile() const { return resultsFile_; }
    int lastShownResult() const { return lastShownResult_; }
    // The typed text of the entry box as RomanEncoding bytes.
    std::string entryText() const;
    void setEntryText(const std::string& roman);
    // The layout last applied (twips).
    const SandhiLayout& layoutTwips() const { return layout_; }
    // Moves the split between list and grids to `dropY` twips below the top of the work area, as a
    // drop of the splitter bar does.
    void dropSplitter(int dropY);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void fillExamples();
    void applyLayout(const SandhiLayout& layout);
    void relayout();
    void addResult(SandhiResultItem item);
    // The row of the list's current item; -1 for none.
    int currentRow() const;
    void showResultText(const SandhiResultItem& item);
    bool saveTo(const QString& path);
    QString askForFile(bool save);
    cCDialog& dialog();
    void message(const QString& text);

    SandhiTool& tool_;
    int number_;
    QString resultsFile_;
    int lastShownResult_ = 0;
    SandhiLayout layout_;
    KeyFilter* keys_ = nullptr;
    std::unique_ptr<cCDialog> dialog_;
    int currentBeforePress_ = -1;
    bool settingCurrent_ = false;
    bool checkToggled_ = false;
    bool draggingSplitter_ = false;
    bool unsaved_ = false;
    std::uint64_t examplesRevision_ = 0;
};

} // namespace morvena
