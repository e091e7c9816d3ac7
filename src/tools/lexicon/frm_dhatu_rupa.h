#pragma once

// The conjugation window `frmDhatuRupa` ("Dhaturupa"): the layout of a conjugation workbench (a
// root box, the tense buttons grouped into present, past, imperative and future, two tense tables
// of person by number, a bar for the root's data and the two Rupa-Siddhi grids). Its menu
// "&Dhatupatha" opens the Dhātupāṭha window; the tables show their headers only.

#include <QMainWindow>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QScrollBar;

namespace morvena {

class DhatuToolContext;
class GridAdapter;
class lbl3D;
struct SidePanel;

class frmDhatuRupa : public QMainWindow {
    Q_OBJECT
public:
    explicit frmDhatuRupa(DhatuToolContext& ctx, QWidget* parent = nullptr);
    ~frmDhatuRupa() override;

    void mDhatu_Click();
    void mEngDev_Click();
    void Form_Resize();

    // ---- for tests ----
    GridAdapter* tenseGrid(int i) const { return fgTense_[i]; }
    GridAdapter* siddhiShort() const { return fgSandhiShort_; }
    GridAdapter* siddhiDetails() const { return fgSandhiDetails_; }
    QAction* scriptAction() const { return mEngDev_; }
    QMenu* viewMenu() const { return mView_; }
    QAction* dhatupathaAction() const { return mDhatu_; }
    QComboBox* rootBox() const { return coRoot_; }
    lbl3D* title() const { return lbl3DTitle_; }
    // The tense buttons from the top: headings and tense items.
    const std::vector<lbl3D*>& tenseButtons() const { return tenseButtons_; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitTenseTables();
    DhatuToolContext& ctx_;
    QWidget* central_ = nullptr;
    std::unique_ptr<SidePanel> panel_;
    lbl3D* lbl3DTitle_ = nullptr;
    QComboBox* coRoot_ = nullptr;
    QFrame* frData_ = nullptr;
    lbl3D* lblDat_ = nullptr;
    std::array<QLabel*, 5> barLabels_{}; // Ref, Meaning, Pada, Vikarana, It
    QFrame* frButton_ = nullptr;
    std::vector<lbl3D*> tenseButtons_;
    QFrame* frResult_ = nullptr;
    std::array<lbl3D*, 2> lbl3DTense_{};
    std::array<GridAdapter*, 2> fgTense_{};
    QScrollBar* vsTense_ = nullptr;
    QFrame* frDRupa_ = nullptr;
    GridAdapter* fgSandhiShort_ = nullptr;
    GridAdapter* fgSandhiDetails_ = nullptr;
    QMenu* mView_ = nullptr;
    QAction* mEngDev_ = nullptr;
    QAction* mDhatu_ = nullptr;
};

} // namespace morvena
