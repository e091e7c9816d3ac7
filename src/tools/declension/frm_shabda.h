#pragma once

// The Śabdarūpa window: a stem typed in the word box and a gender give the 24 case forms in a
// table of three numbers by eight cases; the form chosen shows its Rupa-Siddhi in the brief or
// detail grid, and a step's sūtra opens in the browser. Words come from the keyboard, from the
// box's history, or from other tools through declineWord.
//
// Every declined word is kept in a ShabdaStore shared by every opening of the window, so a word
// shown again (a second command, a history pick, the script switch) runs no derivation. The
// derivations run without pumping events, so no input can start a second one in the middle.

#include "tools/declension/shabda_logic.h"
#include "tools/siddhi/siddhi_views.h"
#include "tools/tool_display.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QMenuBar;

namespace morvena {

class CTooltip;
class Engine;
class KeyFilter;
class Prompter;
class SutraJumps;
struct SidePanel;

// One result cell of the table: a label that reports clicks.
class ShabdaCell : public QLabel {
    Q_OBJECT
public:
    explicit ShabdaCell(int index, QWidget* parent = nullptr);
    int index() const { return index_; }
    // The font the text is drawn in: the cell's font, or a smaller size of it when the text (a
    // form with its alternatives) is wider than the cell, so that it is read whole.
    QFont shownFont() const;
signals:
    void clicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int index_;
};

// What the window needs from the program.
struct ShabdaSetup {
    std::shared_ptr<ShabdaStore> store;      // required: outlives the window
    ToolDisplay display;                     // fonts and sizes
    bool* devanagariMode = nullptr;          // the shared script switch; null: the window's own
    const Engine* engine = nullptr;          // null: Engine::instance()
    SutraJumps* jumps = nullptr;             // null: steps do not jump
    Prompter* prompter = nullptr;            // null: message boxes of the window's own
    std::function<void()> openGanapatha;     // the Ganapatha menu item; empty: item disabled
    std::function<void()> openAmaraIndex;    // the Amara Index menu item; empty: item disabled
};

class frmShabda : public QWidget {
    Q_OBJECT
public:
    explicit frmShabda(ShabdaSetup setup, QWidget* parent = nullptr);
    ~frmShabda() override;

    // ---- for other tools ----
    // Puts a word into the word box with the genders it may take ("m", "mfn" ...; RomanEncoding
    // stem). With one gender the word is declined at once when `declineNow` is set; with several
    // the gender prompt asks which. A word outside what the engine can decline gets the refusal
    // message and stays in the box.
    void declineWord(std::string_view stem, std::string_view genders, bool declineNow = true);

    // ---- the window's operations, by the names the rest of the program knows ----
    void coAmara_Click();        // shows the entry in the word box (a history pick, an entry text)
    void shabdaCommand();        // the Shabdarupa button: declines or shows the word in the box
    void lblResult_Click(int index);
    void lblHiLight(int index, bool keepLook = false);
    void shabdaResultClick();    // fills the shown grid with the steps of the chosen cell
    void mEngDev_Click();        // the script switch
    void tableKey(int key, Qt::KeyboardModifiers modifiers); // the table keyboard

    // ---- state, for the program and the tests ----
    int curCell() const { return curCell_; }
    int shabdaSlot() const { return slot_; }
    int derivationsRun() const { return derivations_; }
    bool devanagariMode() const { return *devMode_; }
    std::string wordText() const;         // the word box in RomanEncoding
    void setWordText(std::string_view roman);
    QString cellText(int index) const;    // a cell as shown
    std::string cellCaption(int index) const; // a cell in RomanEncoding ("" in Devanagari)
    Gender selectedGender() const;
    void selectGender(Gender gender);
    SiddhiViews* views() const { return views_; }
    QString genderTipText() const;        // the gender prompt on show ("" when none)
    QString genderTipTitle() const;
    QWidget* genderTipWindow() const;     // the balloon's window, null when none
    // Where the gender prompt puts the pointer (screen coordinates): on the command button.
    QPoint genderPromptPointerPos() const;

    QMenuBar* menuBar = nullptr;
    QMenu* mView = nullptr;
    QAction* mEngDev = nullptr;
    QAction* mGana = nullptr;
    QAction* mAmaraIndex = nullptr;
    QComboBox* coAmara = nullptr;
    QFrame* frGen = nullptr;
    QLabel* lblCap1 = nullptr;
    QComboBox* coGender = nullptr;
    QPushButton* pbShabda = nullptr;
    QFrame* frCase = nullptr;
    std::array<ShabdaCell*, 25> lblResult{}; // 1..24
    std::array<QLabel*, 12> lblCase{};
    std::array<QFrame*, 8> lnV{};
    std::array<QFrame*, 3> line1{};

    // The two lists of case captions (Roman, Devanagari glyph bytes).
    static const std::array<std::string, 12>& caseCaptionsRoman();
    static const std::array<std::string, 12>& caseCaptionsDvn();

    void applyLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void applyCaptionScript();
    void showCaptions(const DeclinedWord& word);
    void clearCells(bool captionsToo);
    void plainLook(ShabdaCell* cell);
    // The refusal box: text (IAST) or, when empty, the three lines of the domain.
    void showRefusal(const std::string& text = {});
    // A word that is not declined: the table and the grids are emptied (no earlier word's forms
    // stay under its name), then the refusal shows.
    void refuseWord(const std::string& text = {});
    // The stem in the word box as it is declined: small letters, blanks at both ends trimmed.
    std::string typedStem() const;
    void genderChanged();
    bool wordBoxKey(QKeyEvent* event);
    bool promptKey(QKeyEvent* event);
    void promptGotFocus();
    void promptLostFocus();
    int declineNew(const std::string& stem, Gender gender);
    void historyStep(int delta);
    QString shownText(const std::string& roman) const;

    ShabdaSetup s_;
    bool ownDevMode_ = false;
    bool* devMode_ = nullptr;
    const Engine* engine_ = nullptr;
    SiddhiViews* views_ = nullptr;
    std::unique_ptr<SidePanel> panel_;
    KeyFilter* chords_ = nullptr;
    std::unique_ptr<CTooltip> genderTip_;
    std::unique_ptr<Prompter> ownPrompter_;

    int curCell_ = 0;
    int slot_ = 0;
    int historyPos_ = -1;
    bool historyStepping_ = false;
    bool skipGenderTip_ = false;
    bool fromIndex_ = false;
    std::string promptGenders_;
    int derivations_ = 0;
    bool settingGender_ = false;
    bool promptOpen_ = false;
};

// Opens the program's Śabdarūpa window (made on first use) as the menu item does.
class MorvenaApp;
frmShabda* openShabdarupa(MorvenaApp& app);
// Registers the window with the application: the menu item, the toolbar button, other tools.
void registerShabdarupa(MorvenaApp& app);

} // namespace morvena
