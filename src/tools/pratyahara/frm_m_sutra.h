#pragma once

// The pratyāhāra window `frmMSutra` ("Maheswara Sutra"): a title picture with the verse of the
// fourteen sūtras and a strip that scrolls them, the panel of the sūtras, the list of every
// pratyāhāra (all 305 or Pāṇini's 43, Roman or Devanagari), a history of those looked at, a popup
// with the letters of the current one and a list of the expansions asked for. A top-level window
// beside the browser.

#include "controls/window_helpers.h"
#include "tools/pratyahara/pratyahara_logic.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace morvena {

class TextScroller;
class lbl3D;

// The fonts the window shows its texts in: the screen families chosen at start-up and the two
// point sizes (`toolFontSize` for Roman text, `dvnFontSize` for Devanagari).
struct PratyaharaFonts {
    QString romanFamily;
    QString dvnFamily;
    int toolFontSize = 14;
    int dvnFontSize = 14;
};

class frmMSutra : public QWidget {
    Q_OBJECT
public:
    // Loads the window hidden: its set-up at the size of the screen and the generation of the lists.
    explicit frmMSutra(const PratyaharaFonts& fonts, QWidget* parent = nullptr);
    ~frmMSutra() override;

    // Composes a new title picture, starts the strip, and brings the window up maximised with the
    // focus in the pratyāhāra list that is showing. A minimised window is restored first.
    void createImg();
    void scrollTxt();
    // Shows the letters of a pratyāhāra: in the popup, or as rows of the letters list. A text that
    // is not one of the generated names is refused.
    void expMSutra(const std::string& name, bool dblClick);
    void locateStr(bool wholeWord);
    void locateStrF();

    // ---- handlers, by the names the program knows them ----
    void lvPratya_ItemClick(int index, QTreeWidgetItem* item);
    void lvPratya_DblClick(int index);
    void lvPratya_MouseDown(int index, Qt::MouseButton button, double yTwips);
    // False when the key is left to the list (navigation it handles itself).
    bool lvPratya_KeyDown(int index, std::uint16_t keyCode, std::uint16_t shift);
    void lvPre_ItemClick(QTreeWidgetItem* item);
    void lvPre_MouseUp();
    void lvPre_KeyDown(std::uint16_t keyCode);
    void lvVarnas_MouseDown(Qt::MouseButton button);
    void lblCap_Click(int index);
    void tbSearch_Change();
    void tbSearch_KeyDown(std::uint16_t keyCode, std::uint16_t shift);
    void mpPratya_Click();
    void mAllPratya_Click();
    void mDevPratya_Click();
    void mDev_Click();
    void mEng_Click();
    void mClear_Click();
    void Form_Resize();

    // ---- state the tests read ----
    const std::vector<std::string>& allPratyaharaNames() const { return allPratyaharas_; }
    const std::vector<std::string>& historyNames() const { return historyNames_; }
    const std::string& curPratya() const { return curPratya_; }
    const std::string& expandedNames() const { return expandedNames_; }
    int popupRowY() const { return popupRowY_; }
    // The popup's height in twips, as its caption asked for.
    double popupHeightTwips() const { return popupHeight_; }
    bool varnasDevanagari() const { return varnasDevanagari_; }
    bool showingDevanagariList() const { return showDevList_; }
    const PratyaharaLayout& layout() const { return layout_; }
    // Where the title picture's verse, translation and lotus go at the window's fonts.
    TitlePlaces titleLayout() const;
    // The background picked by the last createImg (2 to 17) and the composed title picture.
    int titleBackground() const { return titleBackground_; }
    QImage titlePicture() const { return title_; }
    // The random source of the background choice, a uniform number in [0, 1).
    void setRandomSource(std::function<double()> source) { random_ = std::move(source); }
    // The row of a list by its name (bytes as generated), or null.
    QTreeWidgetItem* pratyaharaRow(int index, const std::string& name) const;

    // The pratyāhāra list of a script (0 Roman, 1 Devanagari) and the history list. The Roman list
    // is made with the window; the Devanagari list and the history list, hidden at first, are made
    // the first time they are asked for, with the rows, place and columns they would have had.
    QTreeWidget* pratyaList(int index) const;
    QTreeWidget* historyList() const;

    // Widgets, by the names the rest of the program knows them.
    QTreeWidget* lvVarnas = nullptr;
    QFrame* pbPratya = nullptr;
    QFrame* pbPre = nullptr;
    QFrame* pbVarnas = nullptr;
    QLabel* lblVarnas = nullptr;
    QLineEdit* tbSearch = nullptr;
    std::array<QLabel*, 2> lblCap{};
    std::array<lbl3D*, 2> lbl3DMSutra{};
    QFrame* frMSutra = nullptr;
    QFrame* pbDum = nullptr;
    QLabel* lblMSutra = nullptr;
    QLabel* pbMSutra = nullptr;
    TextScroller* Scroller1 = nullptr;
    QMenu* mpopPratya = nullptr;
    QAction* mpPratya = nullptr;
    QAction* mAllPratya = nullptr;
    QAction* mDevPratya = nullptr;
    QMenu* mpopPratya1 = nullptr;
    QAction* mClear = nullptr;
    QAction* mEng = nullptr;
    QAction* mDev0 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void generateLists();
    void fillLists(bool rurireOnly);
    // Makes a list asked for the first time (pratyaList, historyList).
    void makePratyaList(std::size_t index);
    void makeHistoryList();
    // Fills a pratyāhāra list with the rows of the names shown now (all, or Pāṇini's own).
    void fillPratyaList(std::size_t index);
    // Places a list and sets its columns as the last layout says (nothing before the first layout).
    void layOutPratyaList(std::size_t index);
    void layOutHistoryList();
    void addHistory(const std::string& name);
    void setVarnasScript(bool devanagari);
    QTreeWidget* visibleList() const;
    QFont romanFont() const;
    QFont dvnFont() const;
    QFont varnasFont() const;
    QFont translationFont() const;
    static QStringList titleVerse();
    TitlePlaces measureTitle() const;
    double textWidthTwips(const QFont& font, const QString& text) const;
    // The least width of the letters list's name column, in pixels.
    int varnasNameMinWidth() const;
    // The width of the letters column, in twips: what rows of letters are wrapped to.
    double lettersWidthTwips() const;
    double twips(int pixels) const;
    int px(double twips) const;
    void selectRow(QTreeWidget* list, QTreeWidgetItem* item, bool atTop);
    QString shownName(const std::string& name) const;
    void placeTwips(QWidget* w, const QRect& twipsRect) const;
    void setListColumns(QTreeWidget* list, const QRect& place, int slWidth, int nameWidth) const;
    // How far below the letters list's top its header and the kept rows in view reach, in twips.
    double keptBottomTwips() const;
    // Places the letters popup beside the row, off the letters list's header and rows.
    void placePopup();
    void keepRowsAbovePopup();
    // How far Up and Down move the popup: a row of the pratyāhāra list, in twips.
    int rowStepTwips(int index) const;

    // The lists, made when first asked for (pratyaList, historyList): null until then.
    std::array<QTreeWidget*, 2> lvPratya{};
    QTreeWidget* lvPre = nullptr;
    PratyaharaFonts fonts_;
    PratyaharaLayout layout_;
    bool laidOut_ = false;     // layout_ holds the window's layout
    bool rurireOnly_ = false;  // the lists show Pāṇini's own pratyāhāras only
    SidePanel panel_;
    std::vector<std::string> allPratyaharas_;
    std::vector<std::string> historyNames_;
    std::string curPratya_;
    std::string expandedNames_;
    int popupRowY_ = 0;
    double popupHeight_ = 600;     // twips, of the popup last shown
    double popupListHeight_ = 0;   // twips, of the letters list while the popup shows
    bool varnasDevanagari_ = false;
    bool showDevList_ = false;
    bool selecting_ = false;  // a row is being selected by the program, not by the user
    bool keyMoving_ = false;  // the list is handling a navigation key
    bool built_ = false;      // every control exists
    int titleBackground_ = 0;
    // The title's places last worked out, and the resolutions (the window's, the fonts') they were
    // worked out at.
    mutable std::optional<TitlePlaces> titlePlaces_;
    mutable std::pair<double, double> titlePlacesDpi_;
    QImage title_;
    std::function<double()> random_;
};

} // namespace morvena
