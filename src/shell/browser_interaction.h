#pragma once

// What the user does inside the browser beyond choosing lists: the incremental index search box
// `tbIdxSearch` with its keys, jumps from the tool windows with the back button `pbBack`, the
// reference editor `tbRefModify`, typing in the detail pane, and the help command. The browser
// makes one of these when it is created.

#include "script/toggle_keys.h"
#include "shell/jump_protocol.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <string>

class QKeyEvent;
class QLineEdit;
class QListView;
class QToolButton;

namespace morvena {

class frmSutra;
class PaneTyping;
class RefEditor;
struct ShellState;

class BrowserInteraction : public QObject, public SutraJumps {
    Q_OBJECT
public:
    BrowserInteraction(frmSutra& browser, ShellState& state);
    ~BrowserInteraction() override;

    // ---- jumps ----
    std::optional<IndexListId> displayedIndexList() const override;
    void jumpTo(const std::string& reference, BackTarget back, QWidget* sender) override;
    // `pbBack_Click` and Esc in the index lists: hides the back button and returns to the window
    // that sent the last jump (nothing more when that window has been closed since).
    void backRule();
    QToolButton* pbBack() const { return pbBack_; }
    const std::string& gotoRef() const { return gotoRef_; }

    // ---- index search ----
    // A chord typed in an index list (Alt+N, Ctrl+S ...) is a letter for the search box; the
    // browser hands each list's view here when it makes it.
    void watchIndexList(QListView* list);
    // `tbIdxSearch_Change`: one complete search of the box's text.
    void tbIdxSearch_Change();

    RefEditor* refEditor() const { return refEditor_.get(); }
    PaneTyping* paneTyping() const { return paneTyping_.get(); }
    KeyToggleTable& keyToggles() { return keys_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool tbIdxSearch_KeyDown(QKeyEvent* key);
    bool tbIdxSearch_KeyPress(QKeyEvent* key);
    void placeBackButton();

    frmSutra& b_;
    ShellState& s_;
    QLineEdit* box_;
    QToolButton* pbBack_ = nullptr;
    std::string gotoRef_;
    QString autoPointText_; // the box's text just after an automatic point
    BackTarget backTarget_ = BackTarget::Shabdarupa;
    std::map<BackTarget, QPointer<QWidget>> senders_;
    KeyToggleTable keys_;
    std::unique_ptr<RefEditor> refEditor_;
    std::unique_ptr<PaneTyping> paneTyping_;
};

// The jump door of a browser (tool windows use this to send the user to a sūtra).
SutraJumps* sutraJumpsOf(frmSutra* browser);

} // namespace morvena
