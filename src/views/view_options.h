#pragma once

// The view options of the detail pane: the eighteen view switches, their store in the per-user
// settings, the Options dialog `frmOptions`, the popup menus of `frmPop` ("Sort-File" and "View")
// and the empty-view marks. Every change of a check box runs its handler once, and only when its
// value changes; the handlers set the switch, bring the popup item into step and compose the pane.

#include "corpus/sutra_file.h"
#include "browse/index_pane.h"
#include "browse/sutra_composer.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;

namespace morvena {

// The per-user store of the view switches: the application title names the file, section "View".
class ViewOptionsStore {
public:
    // The default store: "<application title>.ini" in the user's config folder.
    ViewOptionsStore();
    // A store in the given INI file (tests use a temporary one).
    explicit ViewOptionsStore(QString iniPath);

    const QString& path() const { return path_; }
    // The stored text, or `fallback` when the section or key is missing or the file is too large
    // to be a settings file (it is then not read at all).
    QString read(const QString& key, const QString& fallback) const;
    // False when the value could not be stored; `lastError()` says why (the system's reason when
    // the file could not be written).
    bool write(const QString& key, const QString& value);
    // Several values in one write of the file.
    bool write(const std::vector<std::pair<QString, QString>>& values);
    // Empty, or why the file cannot be read or written (a file too large to be a settings file).
    QString problem() const;
    const QString& lastError() const { return lastError_; }

    static QString defaultPath();

private:
    QString path_;
    QString lastError_;
};

// The numeric value of a stored text: its leading number (0 when it has none), rounded to a whole
// number (halves to even) and clamped to a box's values 0..1.
int storedSwitchValue(const QString& text);

// The eighteen switches, one row each: text, store key, box and popup item names.
struct ViewSwitchRow {
    View view;
    bool devanagari;
    const char* key;     // store key ("Sutra", "SutraD", …)
    const char* box;     // check box name in frmOptions
    const char* item;    // popup item name (empty for Translation and Explanation)
};
// In store (load and save) order.
const std::array<ViewSwitchRow, 18>& viewSwitchRows();

// What the options act on: the fields of the current sūtra (for the empty-view marks), the slots,
// the switches, and the composer.
struct ViewOptionsHost {
    SutraFields* fieldsE = nullptr;
    SutraFields* fieldsD = nullptr;
    const ViewSlots* viewSlots = nullptr;
    ViewHideFlags* hide = nullptr;
    std::function<void()> showSutraDetail;
    // Sort-File menu actions of the browser.
    std::function<void(Book)> selectBook;        // also stores curBook
    std::function<void(SortOrder)> setSortOrder; // also stores the sort order
    // Shows a problem with the store of the view switches (a file that cannot be read, a change
    // that cannot be saved); nothing is shown when unset.
    std::function<void(const QString&)> reportProblem;
};

class ViewOptions;

// The Options dialog: the eighteen view boxes, the Translation and Explanation rows, Ok and
// Cancel. Closing it by its title-bar button acts as Cancel.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(ViewOptions* owner, QWidget* parent = nullptr);

    QCheckBox* box(const QString& name) const;
    QCheckBox* ckViewTranslation = nullptr;
    QCheckBox* ckViewExplanation = nullptr;
    std::array<QCheckBox*, 4> ckViewTrans{}; // E, F, G, K
    std::array<QCheckBox*, 4> ckViewExpl{};  // E, F, G, K
    QPushButton* cbOk = nullptr;
    QPushButton* cbCancel = nullptr;

    void reject() override; // Esc and the close box: Cancel

private:
    ViewOptions* owner_;
};

// The two popup menus of the browser.
class frmPop : public QObject {
    Q_OBJECT
public:
    explicit frmPop(ViewOptions* owner);
    ~frmPop() override;

    QMenu* mSort = nullptr;
    QMenu* mView = nullptr;
    QAction* item(const QString& name) const;
    std::array<QAction*, 4> mFile{};       // books 0 (Astadhyayi), 3 (Anthology), 1 (SK), 2 (LK) in menu order
    QAction* mSortNumerical = nullptr;
    QAction* mSortAlphabetical = nullptr;
    std::array<QAction*, 4> mViewTrans{};  // E, F, G, K
    std::array<QAction*, 4> mViewExpl{};   // E, F, G, K

private:
    std::unique_ptr<QMenu> sortMenu_;
    std::unique_ptr<QMenu> viewMenu_;
};

class ViewOptions : public QObject {
    Q_OBJECT
public:
    ViewOptions(ViewOptionsHost host, std::unique_ptr<ViewOptionsStore> store, QWidget* dialogParent = nullptr);
    ~ViewOptions() override;

    frmOptions* options() const { return options_.data(); }
    frmPop* pop() const { return pop_.get(); }
    ViewOptionsStore& store() { return *store_; }

    // The language boxes as the composer reads them.
    LanguageBoxes languageBoxes() const;

    void loadViewOptions();
    void saveViewOptions();
    void markEditViews();
    void clearViewMarks();

    // `mViewOptions_Click`: places the dialog at (leftTwips, topTwips) of its parent window and shows
    // it modally.
    void showOptionsDialog(int leftTwips = 0, int topTwips = 600);

    // Popup menu checks the browser sets when the book or the sort order changes.
    void showBookChecks(Book book);
    void showSortChecks(SortOrder order, bool enabled);

    // Dialog buttons.
    void cbOk_Click();
    void cbCancel_Click();

private:
    void boxChanged(const ViewSwitchRow& row, bool ticked);
    void masterChanged(bool translation, bool ticked);
    void viewItemChosen(const ViewSwitchRow& row, bool nowChecked);
    void languageItemChosen(bool translation, int lang, bool nowChecked);
    void compose();
    std::string* fieldFor(const ViewSwitchRow& row) const;

    ViewOptionsHost host_;
    std::unique_ptr<ViewOptionsStore> store_;
    // The dialog may belong to a parent window that goes first; the pointer then turns null.
    QPointer<frmOptions> options_;
    std::unique_ptr<frmPop> pop_;
};

} // namespace morvena
