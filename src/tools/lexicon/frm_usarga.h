#pragma once

// The roots-and-meanings window `frmUSarga` ("Verbal Roots and their Meanings"): the roots of the
// Dhātupāṭha grid in four trees (Roman or Devanagari, with or without the it-marker) with their
// upasarga forms as branches, the meanings grid of the chosen root or form with a column per
// language, the root's data above them, zoom buttons and a verse ticker below. It stays above the
// other windows and lives as long as the program: closing it only hides it.

#include "lexicon/dhatupatha.h"
#include "lexicon/upasarga.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace morvena {

class DhatuToolContext;
class GridAdapter;
class lbl3D;

class frmUSarga : public QWidget {
    Q_OBJECT
public:
    explicit frmUSarga(DhatuToolContext& ctx, QWidget* parent = nullptr);
    ~frmUSarga() override;

    // ---- the trees (filled by the Dhātupāṭha window) ----
    // Tree `index`, built first if new roots are waiting for it.
    QTreeWidget* tree(int index);
    // Gives the trees new roots (made by `roots` when they are needed), and the gaṇa code whose
    // upasarga forms (from the upasarga table) hang under them. The trees are built from them, the
    // roots made and the table read then, when the window next shows or a tree is asked for, not
    // while it stays hidden.
    void setRoots(std::function<std::vector<DhatuRootNode>()> roots, std::string branchPrefix);
    // The first visible tree (0 when none is).
    int visibleTree() const;
    // Selects the node of `key` in all four trees; its text (Roman bytes for trees 0 and 2, glyph
    // bytes for 1 and 3) and Tag in tree `tree`. Nothing when no node has the key.
    struct NodeData {
        std::string text;
        std::string tag;
    };
    std::optional<NodeData> selectKey(const std::string& key, int tree);

    // ---- meanings ----
    // Fills the grid and the captions for a root (`child` false) or an upasarga form. `tree` is
    // the tree the node came from (it decides where the Tag holds the Roman forms).
    void getMeaning(const std::string& data, const std::string& key, bool child, const std::string& othParam,
                    int tree);
    void showRef();
    // Shows the window at a root: starts the ticker, focuses the visible tree.
    void showAtRoot();
    // Gives the window its place and size (the frame's top left, the inside's size, pixels) once;
    // placed() is true from then on.
    void place(const QRect& rect);
    bool placed() const { return placed_; }

    // ---- handlers ----
    void tvDhatu_NodeClick(int index, QTreeWidgetItem* item);
    void mLang_Click(int index);
    void mRoots_Click(bool withIt);
    void mScript_Click(bool devanagari);
    void cbZoom_Click(int index);
    void tmrTick_Timer();
    void fgMeaning_MouseUp(Qt::MouseButton button, const QPoint& gridPos);
    void fgMeaning_MouseMove(const QPoint& gridPos, Qt::KeyboardModifiers modifiers);
    void Form_Resize();

    // ---- state, for tests ----
    GridAdapter* fgMeaning() const { return made().fgMeaning_; }
    lbl3D* infoLabel(int i) const { return made().lbl3DDhatu_[i]; }
    QLabel* lblUS(int i) const { return made().lblUS_[i]; }
    QLabel* lblSloka(int i) const { return made().lblSloka_[i]; }
    QFrame* refBox() const { return made().pbRef_; }
    QLabel* refLabel() const { return made().lblRef_; }
    QToolButton* zoomButton(int i) const { return made().cbZoom_[i]; }
    QTimer* tickTimer() const { return made().tmrTick_; }
    QAction* langAction(int i) const { return made().mLang_[i]; }
    QMenu* langMenu() const { return made().mpopLang_; }
    QMenu* treeMenu() const { return made().mpopLangA_; }
    int zoomStep() const { return zoomStep_; }
    const std::array<int, 5>& langColWidths() const { return langColWidths_; }
    bool tickerEnabled() const { return tickerEnabled_; }
    static constexpr const char* kNotFound = ".: Meaning not Found :.";

protected:
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tops and heights of the window's rows, in twips.
    struct VerticalLayout {
        int infoHeight = 405;
        int lineTop = 600;
        int titleTop = 720;
        int titleHeight = 220;
        int treeTop = 940;
        int secondVerseTop = 420;
        int slokaHeight = 855;
    };
    // The window's widgets, menus and timer are made when first needed (shown, resized, asked for
    // by a handler or an accessor), not with the window: it is made with every Dhātupāṭha window
    // and mostly stays hidden.
    void makeContent();
    const frmUSarga& made() const
    {
        const_cast<frmUSarga*>(this)->makeContent();
        return *this;
    }
    VerticalLayout verticalLayout() const;
    QFont verseFont() const;
    void applyZoom();
    // The four info captions of a root node (its text, key and Tag in tree `tree`); empty
    // captions for a node without a Tag.
    void showRootCaptions(const std::string& text, const std::string& key, const std::string& tag, int tree);
    void showTree(int index);
    QFont treeFont(int index) const;
    bool readTable();
    // Builds the four trees from the roots given last, when they are not built yet.
    void buildTrees();
    void clearTrees();
    void addRootNodes(const std::vector<DhatuRootNode>& nodes);
    // Adds the upasarga nodes under their roots; a node whose root is not in the trees, or whose
    // key is there already, is left out.
    void addBranches(const std::vector<UpasargaNode>& nodes);

    DhatuToolContext& ctx_;
    bool contentMade_ = false;
    QFrame* frDhatu_ = nullptr;
    std::array<lbl3D*, 4> lbl3DDhatu_{};
    QFrame* frLine_ = nullptr;
    std::array<QLabel*, 2> lblUS_{};
    std::array<QTreeWidget*, 4> tvDhatu_{};
    std::array<QHash<QString, QTreeWidgetItem*>, 4> keys_;
    // What makes the roots, and the gaṇa code of the upasarga forms, given for the trees and not
    // yet built into them.
    std::function<std::vector<DhatuRootNode>()> pendingRoots_;
    std::string pendingBranchPrefix_;
    bool treesPending_ = false;
    GridAdapter* fgMeaning_ = nullptr;
    QFrame* pbRef_ = nullptr;
    QLabel* lblRef_ = nullptr;
    QFrame* frSloka_ = nullptr;
    std::array<QToolButton*, 2> cbZoom_{};
    std::array<QLabel*, 2> lblSloka_{};
    QTimer* tmrTick_ = nullptr;
    QMenu* mpopLang_ = nullptr;
    std::array<QAction*, 5> mLang_{};
    QMenu* mpopLangA_ = nullptr;
    QAction* mRootsIT_ = nullptr;
    QAction* mRoots_ = nullptr;
    QAction* mDev_ = nullptr;
    QAction* mEng_ = nullptr;

    bool placed_ = false;
    int zoomStep_ = 0;
    std::array<int, 5> langColWidths_{2500, 2500, 2500, 2500, 2500};
    std::string lastData_, lastCode_, lastOthParam_;
    bool lastChild_ = false;
    int lastTree_ = 0;
    std::string refsText_;
    int refCol_ = 0;
    int refX_ = 0, refY_ = 0;
    bool refActive_ = false;
    int moveRow_ = 0, moveCol_ = 0;
    VerseTicker ticker_;
    bool tickerEnabled_ = false;
    std::vector<std::string> tableLines_;
    bool tableRead_ = false;
    bool tableReported_ = false;
    std::vector<std::string> refsOfRow_; // the references cell of each grid row (from 1)
};

} // namespace morvena
