#pragma once

// The Dhātupāṭha window `frmDhatu` ("Dhatupatha"): a column of gaṇa buttons ("All", the ten gaṇas,
// "Others") beside the grid of the chosen gaṇa's roots under a title with the gaṇa's name and
// vikaraṇa. A header click sorts, typing a root finds it, a right click offers the columns, a
// header double click fits a column to its text, balloon tips explain the grid, and a double
// click on a root opens the roots-and-meanings window at that root.

#include "controls/c_tooltip.h"
#include "lexicon/dhatupatha.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QTimer;

namespace morvena {

class DhatuToolContext;
class GridAdapter;
class KeyFilter;
class lbl3D;
struct SidePanel;

class frmDhatu : public QWidget {
    Q_OBJECT
public:
    explicit frmDhatu(DhatuToolContext& ctx, QWidget* parent = nullptr);
    ~frmDhatu() override;

    // Fills the grid with the roots of a gaṇa selection code ("100" all, "101" to "110") and gives
    // the roots-and-meanings window the roots and upasarga branches of its trees.
    void fillDhatuPatha(const std::string& dCods);
    void rSetColWid();

    // ---- handlers ----
    void lbl3DButton_Click(int index);
    void fgDhatu_HeaderClick(int col, Qt::MouseButton button, QPoint globalPos);
    void fgDhatu_HeaderDblClick(int col);
    void fgDhatu_RowDblClick(int row);
    // True when the key was taken for the find box.
    bool fgDhatu_KeyDown(std::uint16_t keyCode, std::uint16_t shift);
    // Free cell selection marks the cell where the selection ends (white on blue) and gives the
    // previously marked cell its colours back.
    void fgDhatu_SelChange();
    void tbFind_Change();
    bool tbFind_KeyDown(int qtKey);
    void tmrToolTip_Timer();
    void mCols_Click(int index);
    void Form_Resize();

    // ---- state, for tests ----
    GridAdapter* grid() const { return fgDhatu_; }
    lbl3D* headingLabel() const { return lbl3DCapa_; }
    lbl3D* titleLabel() const { return lbl3DCap_; }
    lbl3D* vikaranaLabel() const { return lbl3DCapb_; }
    lbl3D* statusLabel() const { return lbl3DStat_; }
    lbl3D* ganaButton(int i) const { return buttons_[i]; }
    QLineEdit* findBox() const { return tbFind_; }
    QMenu* columnMenu() const { return mPopColView_; }
    const std::vector<QAction*>& columnActions() const { return mCols_; }
    QTimer* toolTipTimer() const { return tmrToolTip_; }
    CTooltip& hoverTip() { return *hoverTip_; }
    int pressedButton() const;
    int findRow() const { return findRow_; }
    int selMarkRow() const { return selMarkRow_; }
    int selMarkCol() const { return selMarkCol_; }
    bool hoverTipsOff() const;
    const DhatuTable& table() const { return *table_; }
    const DhatuColumns& columns() const { return cols_; }
    const std::string& loadMessage() const { return loadMessage_; }

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setButtonLook(int index, bool pressed);
    void unmarkFind();
    void unmarkSelection();
    void closeHoverTip();
    int otherColumnsWidth() const;
    void fitShortColumns();

    DhatuToolContext& ctx_;
    // Shared with the roots-and-meanings window, which makes its roots from it when it needs them
    // (it may outlive this window).
    std::shared_ptr<const DhatuTable> table_;
    DhatuColumns cols_;
    std::string loadMessage_;
    std::unique_ptr<SidePanel> panel_;
    QFrame* frDhatu_ = nullptr;
    QFrame* frButton_ = nullptr;
    lbl3D* lbl3DCapa_ = nullptr;
    lbl3D* lbl3DCap_ = nullptr;
    lbl3D* lbl3DCapb_ = nullptr;
    lbl3D* lbl3DStat_ = nullptr;
    std::array<lbl3D*, 12> buttons_{};
    GridAdapter* fgDhatu_ = nullptr;
    QLineEdit* tbFind_ = nullptr;
    KeyFilter* findKeys_ = nullptr;
    QMenu* mPopColView_ = nullptr;
    std::vector<QAction*> mCols_;
    std::vector<int> colTags_;
    QTimer* tmrToolTip_ = nullptr;
    std::unique_ptr<CTooltip> hoverTip_;
    bool gridLoading_ = false;
    int findRow_ = 0;
    int selMarkRow_ = 0;
    int selMarkCol_ = 0;
    bool markingSelection_ = false;
};

} // namespace morvena
