#pragma once

// The Amarakośa index and its synonyms, as two popups beside the declension window's word box:
// the index lists every headword with its gender, meaning and reference; typing in the word box
// moves it to the first headword that begins with the typed letters; a right click offers the
// synonyms of a headword (the rows of its group) in a second popup, and a switch between the Roman
// and the Devanagari headword column. A double click or Enter on a headword in either popup hands it
// with its genders to the declension window. The index is built from the table on first use.

#include "lexicon/amarakosha.h"
#include "tools/lexicon/word_decliner.h"

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QKeyEvent;
class QMenu;
class QWidget;

namespace morvena {

class GridAdapter;
class Prompter;
class lbl3D;
struct GridCellPos;

struct AmaraIndexSetup {
    std::filesystem::path table;  // the working copy amarakosha.tmp
    LexiconFonts fonts;
    Prompter* prompter = nullptr; // reports a missing or empty table
    DeclineFn decline;            // the chosen headword and its genders
    // Whether the declension table has a highlighted form: the first letter typed then puts the
    // popups away (the table's Esc) instead of looking the word up. Empty: never.
    std::function<bool()> tableHighlighted;
};

// Column widths of the popups, in twips.
inline constexpr int kAmaraWordColumn = 2200;
inline constexpr int kAmaraMeaningColumn = 1350;
inline constexpr int kAmaraIndexExtra = 2690; // the wide index: word box width + this
inline constexpr int kAmaraNarrowing = 1350;  // the index narrows by this while the synonyms show
// A strip of the window's controls narrower than this beside the index shows only slivers of them:
// the index takes it too.
inline constexpr int kAmaraStripTwips = 1440;

class AmaraIndexPopups : public QObject {
    Q_OBJECT
public:
    // The popups are children of the word box's parent and lie over what is below it.
    AmaraIndexPopups(QComboBox* wordBox, AmaraIndexSetup setup, QObject* parent = nullptr);
    ~AmaraIndexPopups() override;

    // The "Amara Index" menu item: builds the index on first use (again while it is empty) and
    // shows it.
    void mAmaraIndex_Click();
    // A change of the word box's text while the index is shown: the type-ahead.
    void coAmara_Change();
    // The synonyms of the selected headword, beside the narrowed index.
    void mPopSynony_Click();
    // The headword column's script (Roman or Devanagari), in both popups.
    void mPopDev_Click();
    // Hides both popups and widens the index again.
    void hidePopups();
    void hideSynonyms();
    // Widen: the index takes its wide width again when it is narrow; narrow: the opposite.
    void setAmaraIdxWidth(bool widen);
    // Places the popups for the word box's current place (the window's layout calls it).
    void layoutPopups();

    bool indexShown() const;
    bool synonymsShown() const;
    bool devanagariColumn() const { return idxDevanagari_; }

    // The index rows and the order they are shown in (row positions into rows()).
    const std::vector<AmaraIndexRow>& rows() const { return rows_; }
    const std::vector<int>& order() const { return order_; }
    // The row of the index shown in data row `row` (from 1); -1 for none.
    int rowOf(int gridRow) const;
    // The synonyms shown, as rows of rows().
    const std::vector<int>& synonyms() const { return synonyms_; }
    // A header click on column `col` of the index (what a left click on its header does).
    void sortIndexByHeader(int col);
    void sortSynonymsByHeader(int col);
    // Hands the headword of index row `gridRow` (or of synonyms row `gridRow`) to the declension.
    void chooseIndexRow(int gridRow);
    void chooseSynonymRow(int gridRow);

    QWidget* pbAmaraIdx = nullptr;
    GridAdapter* fgAmaraIdx = nullptr;
    QWidget* pbSynony = nullptr;
    lbl3D* lbl3DSynony = nullptr;
    QWidget* pbLAIdx = nullptr;      // "Loading Amara Kosha Index ..." while the index is built
    lbl3D* lbl3DLoading = nullptr;
    GridAdapter* fgSynony = nullptr;
    QMenu* mPop = nullptr;
    QAction* mPopDev = nullptr;
    QAction* mPopSynony = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildIndex();
    void fillIndex();
    void fillSynonyms();
    int synonymsLeft(int besideIndex) const;
    void indexKeyDown(QKeyEvent* e, bool* handled);
    void synonymKeyDown(QKeyEvent* e, bool* handled);
    void indexMouseDown(const GridCellPos& cell, Qt::MouseButton button, QPoint global);
    void applyHeadwordColumn();
    void showLoadingPanel();

    QPointer<QComboBox> wordBox_;
    AmaraIndexSetup setup_;
    AmaraColumns columns_;
    std::vector<AmaraIndexRow> rows_;
    std::vector<int> order_;
    std::vector<int> synonyms_;
    std::map<int, int> synonymSerial_; // row -> its SL number
    bool idxSortDesc_ = false;
    int synSortClicks_ = 0;
    bool idxDevanagari_ = false;
    bool fromIndex_ = false;
    bool narrow_ = false;
    // The widths (twips) the headword and meaning columns take: their default widths, or what
    // their widest texts need when that is more; the index popup grows by as much.
    int wordWidth_[3] = {0, kAmaraWordColumn, kAmaraWordColumn};
    int meaningWidth_ = kAmaraMeaningColumn;
    int indexGrowth() const;
};

} // namespace morvena
