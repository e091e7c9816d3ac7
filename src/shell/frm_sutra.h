#pragma once

// The sūtra browser: the maximised child of the parent window with the index pane (one of twelve
// lists), the detail pane with its reference labels, the side panel, the menus and the toolbar.

#include "controls/window_helpers.h"
#include "corpus/sutra_corpus.h"
#include "shell/browser_layout.h"
#include "shell/commands.h"
#include "browse/index_pane.h"
#include "shell/shell_state.h"

#include <QAbstractListModel>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class QToolButton;

namespace morvena {

class BrowserInteraction;
class DetailPane;
class SutraView;
class ViewOptions;
class lbl3D;

// One index list as a Qt model: each row shows its entry through the display codec and carries
// its sūtra number under Qt::UserRole.
class IndexListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit IndexListModel(bool devanagari, QObject* parent = nullptr);
    // Replaces every row with the entries `source` gives when the list is first read (a list that
    // is never shown never asks). The entries stay the corpus's: a row's caption is made from its
    // bytes the first time the row is shown, until the next call.
    void setSource(std::function<const std::vector<IndexEntry>&()> source);
    // Leaves the list with no rows and no entries to read.
    void clear();
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void takeEntries(const std::vector<IndexEntry>& entries) const;
    void readSource() const
    {
        if (source_)
            takeEntries(std::exchange(source_, nullptr)());
    }

    bool devanagari_;
    mutable std::function<const std::vector<IndexEntry>&()> source_;
    mutable const std::vector<IndexEntry>* entries_ = nullptr;
    mutable std::vector<QString> shown_; // a null string: not made yet
    mutable std::vector<int> sutras_;
};

// The title strip of a book for the side panel (the anthology shows the Aṣṭādhyāyī's): the
// store's pale strip with the title written bottom to top in blue Devanagari.
QPixmap bookTitleStrip(Book book);
// The same picture drawn over `strip` (the store's strip), as an image: it touches nothing shared,
// so it may be drawn on another thread.
QImage bookTitleImage(Book book, QImage strip);

class frmSutra : public QWidget {
    Q_OBJECT
public:
    explicit frmSutra(ShellState& state, QWidget* parent = nullptr);
    ~frmSutra() override;

    // ---- one-time creation (`Form_Load`) ----
    void Form_Load();
    bool isLoaded() const { return loaded_; }

    // The view options (switches, Options dialog, popup menus) once start-up has made them.
    void setViewOptions(ViewOptions* options);
    ViewOptions* viewOptions() const { return viewOptions_; }

    // ---- index lists ----
    // Fills every list from the corpus (each list is emptied first).
    void fillIndexLists();
    // A list's view is made the first time it is asked for (most lists are never shown in a
    // session), with everything the lists made so far have: place, font, keys and tab order.
    QListView* indexList(IndexListId id);
    IndexListModel* indexModel(IndexListId id) const;
    IndexPaneModel& pane() { return pane_; }
    const IndexPaneModel& pane() const { return pane_; }
    // The lists that are visible now (at most one).
    std::vector<IndexListId> visibleLists() const;
    // Selects a row of a list as a click would (runs the click action).
    void selectRow(IndexListId id, int row);

    // ---- sūtra display ----
    void selectSutra(int n);
    void showSutraDetail();
    void setSizes();

    // ---- books, script, order ----
    void selectBook(Book book);
    void setSortOrder(SortOrder order);
    void setIndexCaption();

    // ---- layout, index pane, zoom ----
    void arrangeSutraForm();
    BrowserLayoutInput layoutInput() const;
    const BrowserLayout& lastLayout() const { return layout_; }

    // Start-up shows the browser with its menus, its panes and its toolbar.
    void showBrowser();
    // Once the window has its shown size: the side panel's pictures are stretched to it on
    // another thread while the rest of the first paint goes on.
    void scaleSidePanelAhead();

    // ---- commands ----
    // The one action of a command: its menu item, and its toolbar button unless that button is
    // one of a group (books, index, sort), whose pressed state the browser keeps apart from the
    // menu's checks. Null for a command the browser does not show.
    QAction* action(Command command) const;
    // The action behind a command's toolbar button: the command's own action, or the group
    // button's; null when the command has no button.
    QAction* buttonAction(Command command) const;
    // The same, by the names and keys the menus and the toolbar give them.
    QAction* menuItem(const QString& name) const;
    QAction* toolButton(const QString& key) const;
    // A click on a command's toolbar button (nothing while the button is disabled).
    void pressToolbarButton(Command command);
    // Runs a command as its menu item does.
    void runCommand(Command command);
    // A window opener for a tool command exists (or no longer exists): its item and button follow.
    void setCommandAvailable(Command command, bool available);
    // Sets every command's enabled state from its rule (zoom level, view options, Search window,
    // registered windows).
    void refreshCommands();

    // Seams for the parts built elsewhere. Each is optional.
    std::function<void()> onExit;          // File > Exit: the application shuts down
    std::function<void()> onSaveAndReload; // Save panel's Save: write the file and start again
    std::function<void()> onBackRule;      // Esc in an index list while the back button shows
    std::function<void(const QString&)> onSearchTopic; // Search items: show the Search window
    std::function<void(Command)> onToolCommand;        // a tool command: open its window

    // ---- the parts other windows and the tests look at ----
    QMenuBar* menuBar() const { return menuBar_; }
    QMenu* sortMenu() const { return mSort; }
    QWidget* toolBarBand() const { return cBar; }
    QToolBar* toolBar() const { return tBarUser; }
    QWidget* panesPanel() const { return picSutra; }
    QFrame* indexFrame() const { return frIndex; }
    lbl3D* indexHeading() const { return lbl3DIndex; }
    QLineEdit* indexSearchBox() const { return tbIdxSearch; }
    QFrame* detailFrame() const { return frDetail; }
    lbl3D* referenceLabel() const { return lbl3DRef; }
    // The commentary number labels: 0 Kāśikā, 1 Siddhānta, 2 Madhya, 3 Laghu Kaumudī.
    lbl3D* numberLabel(int k) const { return lbl3DKaumudi[static_cast<std::size_t>(k & 3)]; }
    const std::array<lbl3D*, 4>& numberLabels() const { return lbl3DKaumudi; }
    DetailPane* detailPane() const { return rtbE0; }
    // The current sūtra: selection, fields, switches, composing.
    SutraView* view() const { return sutraView; }
    QFrame* savePanel() const { return frStore; }

    // ---- Save panel after a save ----
    // The save failed or was stopped: the panel offers Save and Cancel again and the toolbar
    // comes back.
    void showSaveFailed();
    // The file is written: the panel and the panes go out of sight while start-up runs again.
    void hideForReload();

    bool searchBoxActive() const { return searchBoxActive_; }
    // The index search box: opened by a key typed in a list, closed (emptied) by its own keys.
    void openSearchBox();
    void closeSearchBox();
    // The index search shows a list of its own choosing (an alphabetical list's numerical twin),
    // leaving the menus and buttons as they are.
    void showIndexList(IndexListId id);
    // The search box, jumps and the back button, the reference editor and the pane's typing.
    BrowserInteraction* interaction() const { return interaction_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The handlers of the menu items, the lists and the Save panel's buttons.
    void mFileDev_Click();
    void mViewIndex_Click();
    void mViewNormal_Click();
    void mViewZoomIn_Click();
    void mViewZoomOut_Click();
    // The click action of a list: the selected entry's sūtra is shown.
    void indexList_Click(IndexListId id, int row);
    void cbOk_Click();
    void cbCancel_Click();
    void cbTerm_Click();

    void createSavePanel();
    void createCommands();
    void createToolBar();
    void zoomChanged();
    void createPanes();
    void createIndexLists();
    QListView* makeIndexList(IndexListId id);
    void applyListFont(IndexListId id, QListView* view) const;
    void applyIndexPane();
    void markCurrentSutra(IndexListId id);
    void applyMenuState();
    void applyListFonts();
    void bookChosen(Book book);
    void sortChosen(SortOrder order);
    bool listKeyDown(IndexListId id, QKeyEvent* key);
    void typeIntoSearchBox(const QString& text);
    void openSortPopup();
    std::optional<IndexListId> listOf(const QObject* widget) const;

    // Widgets, by the names the rest of the program knows them.
    QMenuBar* menuBar_ = nullptr;
    QMenu* mSort = nullptr;
    QWidget* cBar = nullptr;
    QToolBar* tBarUser = nullptr;
    QWidget* imgMainPg = nullptr;
    QWidget* picSutra = nullptr;
    SidePanel panel;
    QFrame* frIndex = nullptr;
    lbl3D* lbl3DIndex = nullptr;
    QLineEdit* tbIdxSearch = nullptr;
    QFrame* frDetail = nullptr;
    QLabel* lblDetail = nullptr;
    lbl3D* lbl3DRef = nullptr;
    std::array<lbl3D*, 4> lbl3DKaumudi{};
    DetailPane* rtbE0 = nullptr;
    SutraView* sutraView = nullptr;
    std::array<QFrame*, 2> lnG{};
    std::array<QFrame*, 2> lnW{};
    QFrame* frStore = nullptr;
    QPushButton* cbOk = nullptr;
    QPushButton* cbCancel = nullptr;
    QPushButton* cbTerm = nullptr;
    lbl3D* lbl3DProgress = nullptr;

    ShellState& s_;
    ViewOptions* viewOptions_ = nullptr;
    IndexPaneModel pane_;
    BrowserLayout layout_;
    bool loaded_ = false;
    bool searchBoxActive_ = false;
    BrowserInteraction* interaction_ = nullptr;
    std::map<IndexListId, QListView*> lists_; // the views made so far
    std::map<IndexListId, IndexListModel*> models_;
    // The font each script's lists take (family, points), as the last fill set it; none until a
    // fill finds the script's font.
    struct ListFont {
        QString family;
        int points = 0;
    };
    std::array<std::optional<ListFont>, 2> listFonts_; // Roman, Devanagari
    // The widget the lists come after in the tab order, as when they were all made at once.
    QWidget* listsFollow_ = nullptr;
    bool arranged_ = false; // the layout has placed the panes at least once
    std::map<Command, QAction*> actions_;
    std::map<Command, QAction*> groupButtons_;
    std::map<Command, bool> available_;
    std::map<std::string, QMenu*> menus_;
    QActionGroup* bookGroup_ = nullptr;
    QActionGroup* indexGroup_ = nullptr;
    QActionGroup* sortGroup_ = nullptr;
    QToolButton* searchButton_ = nullptr;
    // The title strip of a book's side panel, drawn the first time it is asked for. The
    // Aṣṭādhyāyī's, which start-up shows, is drawn on another thread from the moment the window is
    // made until the index pane first asks for it.
    const QPixmap& titleStrip(Book book);
    std::array<QPixmap, 3> imgDum_;
    std::future<QImage> firstStrip_;
};

} // namespace morvena
