/*
 * Shows verbal roots in four parallel trees, one visible at a time, and the meanings of the chosen
 * node in a grid read from a table file. Child widgets are made by makeContent and the trees
 * filled by buildTrees, both only when first needed. A click or key choice goes through
 * tvDhatu_NodeClick to getMeaning, which finds the root's block, fills the grid and keeps each
 * row's references for the popup. getMeaning also remembers its arguments, so zoom, resizing and
 * language changes simply run it again. Trees 1 and 3 hold Devanagari and 0 and 2 Roman; keys_
 * ties the same node together across them.
 */
#include "tools/lexicon/frm_usarga.h"

#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "lexicon/lexicon_table.h"
#include "lexicon/rounding.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "script/display_codec.h"
#include "script/shaper.h"
#include "shell/command_menus.h"
#include "tools/lexicon/dhatu_tools.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace morvena {

namespace {

// A node's shown text is converted for display and can't be used for a lookup, so its key, tag and
// unconverted bytes travel beside it in these roles.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;
constexpr int kBytesRole = Qt::UserRole + 3;

QString roman(std::string_view bytes)
{
    return romanDisplayText(bytes);
}

QString dvn(std::string_view glyphs)
{
    return QString::fromStdString(dvnGlyphsToUnicode(glyphs));
}

// A role that was never set gives an empty string, which is how a node without a tag comes to be
// treated as having an empty one.
std::string bytesOf(const QVariant& v)
{
    return v.toByteArray().toStdString();
}

QColor ole(int r, int g, int b)
{
    return QColor(r, g, b);
}

// A root tree that tells when a key (an arrow, a page key, Home, End, a typed letter or a chord
// letter that finds a node) has made another node current: choosing a node by keyboard acts as a
// click on it. The chord letters reach the type-ahead search from the key filter, not as key
// presses, so the search is watched as well as the keys.
class RootTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // May be left empty; it is called after the move is complete, with the node that is current by
    // then.
    std::function<void(QTreeWidgetItem*)> onKeyChoice;

    void keyboardSearch(const QString& search) override
    {
        watchChoice([&] { QTreeWidget::keyboardSearch(search); });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        watchChoice([&] { QTreeWidget::keyPressEvent(event); });
    }

private:
    // Runs `move` and tells of the node it made current, once: a key press that searches is
    // watched as a whole.
    template <class Move>
    void watchChoice(Move move)
    {
        // A key press can itself end in keyboardSearch. The inner call then only moves, and the
        // outer one compares the node before and after, so one key press tells of one choice.
        if (watching_) {
            move();
            return;
        }
        watching_ = true;
        QTreeWidgetItem* before = currentItem();
        move();
        // Cleared before the callback runs, so a search or key press started from inside it is
        // watched on its own.
        watching_ = false;
        // A key that leaves the same node current tells nothing, so the meaning isn't loaded again
        // for it.
        if (QTreeWidgetItem* now = currentItem(); now && now != before && onKeyChoice)
            onKeyChoice(now);
    }

    bool watching_ = false;
};

} // namespace

// Only the window itself is set up here. The child widgets wait for makeContent, so a window that
// is created but not used stays cheap.
frmUSarga::frmUSarga(DhatuToolContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), ctx_(ctx)
{
    setObjectName("frmUSarga");
    setWindowTitle("Verbal Roots and their Meanings");
    const double dpi = logicalDpi(this);
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    // Below this size the layout would give negative widths and heights.
    setMinimumSize(px(6100), px(3000));
    resize(px(6915), px(4590));
}

void frmUSarga::makeContent()
{
    if (contentMade_)
        return;
    // Set before the building starts, so a handler that runs meanwhile and calls makeContent
    // returns at once instead of making a second set of widgets.
    contentMade_ = true;
    const double dpi = logicalDpi(this);
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };

    frDhatu_ = new QFrame(this);
    frDhatu_->setFrameShape(QFrame::StyledPanel);
    static const char* captions[] = {"Dhatu Info", "vikarana", "pada", "it"};
    static const char* tips[] = {"", "Vikarana", "Pada", "It"};
    for (int i = 0; i < 4; ++i) {
        auto* l = new lbl3D(frDhatu_);
        l->setCaption(captions[i]);
        if (*tips[i])
            l->setToolTip(tips[i]);
        QFont f = ctx_.display.romanFont();
        f.setPointSizeF(14.25);
        l->setFont(f);
        l->setFont3D(3);
        l->setBackColor(oleRgb(0, 128, 128));
        l->setBorderShade(0);
        l->setAlignment(i == 3 ? 1 : 0);
        lbl3DDhatu_[i] = l;
    }
    frLine_ = new QFrame(frDhatu_);
    frLine_->setFrameShape(QFrame::HLine);
    frLine_->setFrameShadow(QFrame::Sunken);

    lblUS_[0] = new QLabel("Dhatus and Upasargas:", frDhatu_);
    lblUS_[0]->setStyleSheet("color: rgb(0, 0, 192);");
    lblUS_[1] = new QLabel(roman("upa + dhatu"), frDhatu_);
    lblUS_[1]->setStyleSheet("color: rgb(255, 0, 0);");
    lblUS_[1]->setAlignment(Qt::AlignCenter);
    QFont capFont = ctx_.display.romanFont();
    capFont.setPointSizeF(11.25);
    lblUS_[1]->setFont(capFont);

    // Chord letters (Alt+S for ś, Ctrl+A for ā ...) find a root in the tree as plain letters do.
    auto* treeKeys = new KeyFilter(ChordTableId::LowerCase, this);
    // The index is used throughout: 0 and 2 are the Roman trees, 1 and 3 the Devanagari ones, and
    // the same number selects keys_, the node's text and its tag.
    for (int i = 0; i < 4; ++i) {
        auto* tv = new RootTree(frDhatu_);
        tv->setHeaderHidden(true);
        tv->setColumnCount(1);
        tv->setUniformRowHeights(true);
        tv->setVisible(i == 0);
        tv->setContextMenuPolicy(Qt::CustomContextMenu);
        // The tree has the keyboard focus, so this window's eventFilter must see Escape there to
        // hide the window.
        tv->installEventFilter(this);
        treeKeys->attach(tv);
        connect(tv, &QTreeWidget::itemClicked, this, [this, i](QTreeWidgetItem* item) { tvDhatu_NodeClick(i, item); });
        // Keyboard choices take the same path as clicks, so both fill the grid alike.
        tv->onKeyChoice = [this, i](QTreeWidgetItem* item) { tvDhatu_NodeClick(i, item); };
        // mpopLangA_ is created further down; the lambda reads the member when the menu is asked
        // for, by which time it is set.
        connect(tv, &QTreeWidget::customContextMenuRequested, this,
                [this, tv](const QPoint& p) { mpopLangA_->popup(tv->viewport()->mapToGlobal(p)); });
        tvDhatu_[i] = tv;
        tv->setFont(treeFont(i));
    }

    fgMeaning_ = new GridAdapter(frDhatu_);
    fgMeaning_->setObjectName("fgMeaning");
    QFont gridFont = ctx_.display.romanFont();
    gridFont.setPointSize(12);
    fgMeaning_->setFont(gridFont);
    fgMeaning_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without tracking, moves would arrive only while a button is held, and the reference popup
    // couldn't follow the pointer.
    fgMeaning_->viewport()->setMouseTracking(true);
    // This policy leaves right clicks to arrive as ordinary mouse presses, from which the handler
    // below opens the language menu.
    fgMeaning_->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(fgMeaning_, &GridAdapter::mouseDown, this,
            [this](GridCellPos, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint global) {
                if (button != Qt::RightButton)
                    return;
                // The ticks are taken from the grid just before the menu opens: a column of width
                // 0 counts as hidden. Language i stands in column i + 1, since column 0 holds the
                // serial number.
                for (int i = 0; i < 5; ++i)
                    mLang_[i]->setChecked(fgMeaning_->columnCount() > i + 1 && fgMeaning_->columnWidthTwips(i + 1) > 0);
                mpopLang_->popup(global);
            });
    // The signal's cell is not used: fgMeaning_MouseMove wants a point in the grid's own
    // coordinates and finds the cell itself, as fgMeaning_MouseUp does.
    connect(fgMeaning_, &GridAdapter::mouseMoved, this, [this](GridCellPos, Qt::MouseButtons, Qt::KeyboardModifiers mods) {
        fgMeaning_MouseMove(fgMeaning_->mapFromGlobal(QCursor::pos()), mods);
    });
    // Button releases reach the viewport rather than the grid, so eventFilter picks them up there
    // for fgMeaning_MouseUp.
    fgMeaning_->viewport()->installEventFilter(this);

    // A sibling of the grid under the same frame, so the popup can be placed with the grid's
    // geometry as it stands and raised above it.
    pbRef_ = new QFrame(frDhatu_);
    pbRef_->setFrameShape(QFrame::Box);
    pbRef_->setAutoFillBackground(true);
    QPalette refPal = pbRef_->palette();
    refPal.setColor(QPalette::Window, ole(224, 255, 255));
    pbRef_->setPalette(refPal);
    lblRef_ = new QLabel(pbRef_);
    lblRef_->setWordWrap(true);
    pbRef_->hide();

    frSloka_ = new QFrame(this);
    frSloka_->setFrameShape(QFrame::StyledPanel);
    static const char* zoomText[] = {"+", "\u2212"};
    static const char* zoomTips[] = {"Zoom In", "Zoom Out"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QToolButton(frSloka_);
        b->setText(QString::fromUtf8(zoomText[i]));
        b->setToolTip(zoomTips[i]);
        b->setGeometry(px(180 + 540 * i), px(300), px(345), px(345));
        connect(b, &QToolButton::clicked, this, [this, i] { cbZoom_Click(i); });
        cbZoom_[i] = b;
    }
    cbZoom_[1]->setEnabled(false);
    // These lines stand until the ticker's first timeout, five seconds after it is started.
    const TickerLines first = VerseTicker::initial();
    for (int i = 0; i < 2; ++i) {
        lblSloka_[i] = new QLabel(frSloka_);
        lblSloka_[i]->setStyleSheet("color: rgb(0, 0, 192);");
        lblSloka_[i]->setFont(verseFont());
        lblSloka_[i]->setText(dvn(i == 0 ? first.line1 : first.line2));
        lblSloka_[i]->adjustSize();
    }
    // Only prepared here; showAtRoot and showEvent start it and hideEvent stops it.
    tmrTick_ = new QTimer(this);
    tmrTick_->setInterval(5000);
    connect(tmrTick_, &QTimer::timeout, this, &frmUSarga::tmrTick_Timer);

    mpopLang_ = new QMenu("popLang", this);
    const std::map<Command, QAction*> langItems =
        buildPopupMenu(mpopLang_, CommandWindow::RootMeanings, "mpopLang", mpopLang_);
    // The order must match grid columns 1 to 5 and the slots of langColWidths_, because one index
    // serves for all three. at() throws if the menu lacks one of these commands.
    const Command langs[] = {Command::RootsEnglish, Command::RootsHindi, Command::RootsKannada, Command::RootsFrench,
                             Command::RootsGerman};
    for (int i = 0; i < 5; ++i) {
        mLang_[i] = langItems.at(langs[i]);
        // English and Hindi start ticked, in step with the two columns given a width at the end of
        // this method.
        mLang_[i]->setChecked(i < 2);
        connect(mLang_[i], &QAction::triggered, this, [this, i] { mLang_Click(i); });
    }
    mpopLangA_ = new QMenu("popLangA", this);
    const std::map<Command, QAction*> rootItems =
        buildPopupMenu(mpopLangA_, CommandWindow::RootMeanings, "mpopLangA", mpopLangA_);
    mRootsIT_ = rootItems.at(Command::RootsWithIt);
    mRoots_ = rootItems.at(Command::RootsWithoutIt);
    mDev_ = rootItems.at(Command::RootsDevanagari);
    mEng_ = rootItems.at(Command::RootsRoman);
    mRoots_->setChecked(true);
    mEng_->setChecked(true);
    // The items of a pair exclude each other. The handlers set both ticks themselves, so choosing
    // the item that is already ticked leaves it ticked.
    connect(mRootsIT_, &QAction::triggered, this, [this] { mRoots_Click(true); });
    connect(mRoots_, &QAction::triggered, this, [this] { mRoots_Click(false); });
    connect(mDev_, &QAction::triggered, this, [this] { mScript_Click(true); });
    connect(mEng_, &QAction::triggered, this, [this] { mScript_Click(false); });

    // The grid starts empty with its language columns.
    fgMeaning_->setColumns({"Sl", "English", "Hindi", "Kannada", "French", "German", ""});
    // Column 0 stays in place as the serial number. With the untitled last column there are seven,
    // and getMeaning uses that count to tell this layout from the one-column "not found" grid.
    fgMeaning_->setFixedColumns(1);
    fgMeaning_->setColumnWidthTwips(0, 500);
    for (int i = 1; i <= 5; ++i)
        fgMeaning_->setColumnWidthTwips(i, i <= 2 ? 2500 : 0);
    fgMeaning_->setColumnWidthTwips(6, 0);
}

frmUSarga::~frmUSarga() = default;

QFont frmUSarga::treeFont(int index) const
{
    const int size = zoomPointSize(zoomStep_);
    if (index == 1 || index == 3)
        return ctx_.display.dvnFont(size);
    QFont f = ctx_.display.romanFont();
    f.setPointSize(size);
    return f;
}

// Fills the trees first if roots are waiting, so the caller doesn't get an empty tree. The window
// keeps ownership.
QTreeWidget* frmUSarga::tree(int index)
{
    buildTrees();
    return tvDhatu_[index];
}

// Keeps the function without calling it while the window is hidden; it runs when the trees are
// next needed, by a showing, tree() or selectKey. Whatever it captures must live until then. A
// second call before that replaces the first.
void frmUSarga::setRoots(std::function<std::vector<DhatuRootNode>()> roots, std::string branchPrefix)
{
    pendingRoots_ = std::move(roots);
    pendingBranchPrefix_ = std::move(branchPrefix);
    treesPending_ = true;
    if (isVisible())
        buildTrees();
}

void frmUSarga::buildTrees()
{
    makeContent();
    if (!treesPending_)
        return;
    // Cleared before the work, so a call back into this method while the roots are being fetched
    // doesn't start the filling again.
    treesPending_ = false;
    for (QTreeWidget* tv : tvDhatu_)
        tv->setUpdatesEnabled(false);
    // The order matters: old nodes go first, then come the roots, and the branches last because
    // each looks up its parent in keys_.
    clearTrees();
    if (pendingRoots_)
        addRootNodes(pendingRoots_());
    // Without its table the trees hold the roots alone.
    std::vector<std::string> lines;
    // Not shown to the user here; a table that can't be read is reported by readTable when a
    // meaning is asked for.
    std::string message;
    if (readUpasargaFile(ctx_.upadhatuTmp, &lines, &message))
        addBranches(loadDBranch(lines, pendingBranchPrefix_));
    for (QTreeWidget* tv : tvDhatu_)
        tv->setUpdatesEnabled(true);
    // Drops the function, and with it whatever it captured, now that the nodes are in the trees.
    pendingRoots_ = {};
    pendingBranchPrefix_.clear();
}

// Clearing a tree deletes its items, so the pointers in keys_ have to go at the same time.
void frmUSarga::clearTrees()
{
    for (int i = 0; i < 4; ++i) {
        tvDhatu_[i]->clear();
        keys_[i].clear();
    }
}

void frmUSarga::addRootNodes(const std::vector<DhatuRootNode>& nodes)
{
    for (int t = 0; t < 4; ++t) {
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<int>(nodes.size()));
        for (const DhatuRootNode& n : nodes) {
            // Latin-1 maps each byte to one character, so every key byte survives. addBranches and
            // selectKey convert the same way, or their lookups would miss.
            const QString key = QString::fromLatin1(n.key.c_str());
            if (keys_[t].contains(key))
                continue; // two roots with one key: the first keeps it
            auto* item = new QTreeWidgetItem;
            item->setText(0, (t == 1 || t == 3) ? dvn(n.text[t]) : roman(n.text[t]));
            item->setData(0, kKeyRole, key);
            item->setData(0, kTagRole, QByteArray::fromStdString(n.tag[t]));
            // The bytes before conversion, which getMeaning needs for its search.
            item->setData(0, kBytesRole, QByteArray::fromStdString(n.text[t]));
            keys_[t].insert(key, item);
            items.append(item);
        }
        // The items are handed over in one go, so the tree is told of one insertion rather than
        // one for each root.
        tvDhatu_[t]->addTopLevelItems(items);
    }
}

void frmUSarga::addBranches(const std::vector<UpasargaNode>& nodes)
{
    for (const UpasargaNode& n : nodes) {
        const QString parentKey = QString::fromLatin1(n.parentKey.c_str());
        const QString key = QString::fromLatin1(n.key.c_str());
        if (!keys_[0].contains(parentKey) || keys_[0].contains(key))
            continue; // no root node to hang on, or a key that is taken
        for (int t : {0, 2, 1, 3}) {
            // The test above looked only at tree 0; a parent that another tree lacks merely leaves
            // the branch out of that tree.
            QTreeWidgetItem* parent = keys_[t].value(parentKey);
            if (!parent)
                continue;
            auto* item = new QTreeWidgetItem(parent);
            const bool devanagari = t == 1 || t == 3;
            // When both spellings are the same bytes, the text is shown as Roman in the Devanagari
            // trees too, rather than being decoded as Devanagari glyphs.
            item->setText(0, devanagari && n.dvn != n.roman ? dvn(n.dvn) : roman(n.roman));
            item->setData(0, kKeyRole, key);
            item->setData(0, kBytesRole, QByteArray::fromStdString(devanagari ? n.dvn : n.roman));
            // In the Devanagari trees the tag carries what tvDhatu_NodeClick passes on as search
            // data; in the Roman trees the bytes serve for that, so no tag is stored.
            if (devanagari)
                item->setData(0, kTagRole, QByteArray::fromStdString(n.tag));
            keys_[t].insert(key, item);
        }
    }
}

int frmUSarga::visibleTree() const
{
    made();
    for (int i = 0; i < 4; ++i) {
        // isHidden looks at the tree's own flag. isVisible would be false for all four while the
        // window is hidden, and the answer would then be 0 whatever tree was chosen.
        if (!tvDhatu_[i]->isHidden())
            return i;
    }
    return 0;
}

// Makes the node current in each tree that has it, but returns the data of the asked tree. If that
// tree lacks the key, nothing moves and the result is empty. The grid is not filled:
// setCurrentItem causes neither a click nor a key choice, so the caller has to ask for the
// meaning.
std::optional<frmUSarga::NodeData> frmUSarga::selectKey(const std::string& key, int tree)
{
    buildTrees(); // makes the window's contents too
    const QString k = QString::fromLatin1(key.c_str());
    QTreeWidgetItem* item = keys_[tree].value(k);
    if (!item)
        return std::nullopt;
    for (int t = 0; t < 4; ++t) {
        if (QTreeWidgetItem* it = keys_[t].value(k)) {
            tvDhatu_[t]->setCurrentItem(it);
            tvDhatu_[t]->scrollToItem(it);
        }
    }
    return NodeData{bytesOf(item->data(0, kBytesRole)), bytesOf(item->data(0, kTagRole))};
}

void frmUSarga::place(const QRect& rect)
{
    placed_ = true;
    move(rect.topLeft());
    // A rectangle below the minimum size grows to the right and downwards; its top left corner
    // stays where it was asked for.
    resize(rect.size().expandedTo(minimumSize()));
}

void frmUSarga::showAtRoot()
{
    makeContent();
    show();
    raise();
    // From now on showEvent restarts the ticker after each hiding. The flag is set after show(),
    // so the first start is the one made here.
    tickerEnabled_ = true;
    tmrTick_->start();
    if (QTreeWidget* tv = tvDhatu_[visibleTree()]; tv->isVisible())
        tv->setFocus();
}

// The common end of a click and a key choice. It brings the other trees to the same node, so a
// change of script keeps the place, then asks getMeaning for the grid.
void frmUSarga::tvDhatu_NodeClick(int index, QTreeWidgetItem* item)
{
    makeContent();
    if (!item)
        return;
    QTreeWidget* from = tvDhatu_[index];
    QTreeWidgetItem* parent = item->parent();
    const QString key = item->data(0, kKeyRole).toString();
    // The same node in the other trees.
    for (int t = 0; t < 4; ++t) {
        if (t == index)
            continue;
        if (QTreeWidgetItem* it = keys_[t].value(key))
            tvDhatu_[t]->setCurrentItem(it);
    }
    Q_UNUSED(from);
    // A prefixed form is known by a key that starts with C and by having a parent. It is looked up
    // under its root's key, because the table's blocks belong to roots.
    if (key.startsWith('C') && parent) {
        const std::string parentKey = parent->data(0, kKeyRole).toString().toStdString();
        const bool devanagari = index == 1 || index == 3;
        const std::string data = devanagari ? bytesOf(item->data(0, kTagRole)) : bytesOf(item->data(0, kBytesRole));
        // The info captions describe the root the form belongs to, which need not be the root
        // shown last.
        showRootCaptions(bytesOf(parent->data(0, kBytesRole)), parentKey, bytesOf(parent->data(0, kTagRole)), index);
        getMeaning(data, parentKey, true, std::string(), index);
    } else {
        getMeaning(bytesOf(item->data(0, kBytesRole)), key.toStdString(), false, bytesOf(item->data(0, kTagRole)),
                   index);
    }
}

// Reads the file afresh for each meaning, so a changed table is used from the next choice on. A
// failure is told once only, since resizing and zooming run getMeaning again and would repeat the
// message.
bool frmUSarga::readTable()
{
    std::string message;
    if (readUpasargaFile(ctx_.upadhatuTmp, &tableLines_, &message))
        return true;
    if (!tableReported_) {
        tableReported_ = true;
        ctx_.tell("Verbal Roots and their Meanings", message);
    }
    return false;
}

// Fills the grid and the captions for one node. For a prefixed form `child` is true, `key` is its
// root's key and the info captions have been set by the caller; for a root they are set here from
// `othParam`.
void frmUSarga::getMeaning(const std::string& data, const std::string& key, bool child, const std::string& othParam,
                           int tree)
{
    makeContent();
    // Kept so that the same meaning can be shown again. In such a repeat the arguments refer to
    // these very members, and assigning a string to itself leaves it unchanged.
    lastData_ = data;
    lastCode_ = key;
    lastChild_ = child;
    lastOthParam_ = othParam;
    lastTree_ = tree;
    // The key's first letter is not part of the table's code: a letter followed by 12 looks for
    // block 12. The test is needed because substr(1) on an empty string throws.
    const std::string code = key.empty() ? std::string() : key.substr(1);

    std::optional<std::string> block;
    if (readTable())
        block = findRootBlock(tableLines_, code);

    GridAdapter* g = fgMeaning_;
    // The empty first entry stands for the heading, so that index 1 is the references of grid row
    // 1.
    refsOfRow_.assign(1, std::string());
    const int zoomSize = zoomPointSize(zoomStep_);
    // A ticked language whose kept width is 0 keeps the width its column has now.
    std::array<int, 6> shownWidths{};
    // Read before setColumns rebuilds the grid. After a "not found" showing there is only one
    // column, so 2500 twips is taken instead.
    for (int i = 1; i <= 5; ++i)
        shownWidths[i] = g->columnCount() == 7 ? g->columnWidthTwips(i) : 2500;
    if (block) {
        g->setWordWrap(false);
        g->setColumns({"Sl", "English", "Hindi", "Kannada", "French", "German", ""});
        g->setFixedColumns(1);
        g->setColumnWidthTwips(0, 500);
        // A kept width above 0 wins. Example: a column hidden at 2500 has 2500 in its slot;
        // ticking it again gives the column 2500 and empties the slot, so here its present width,
        // 2500, is used.
        for (int i = 1; i <= 5; ++i) {
            const bool ticked = mLang_[i - 1]->isChecked();
            if (!ticked)
                g->setColumnWidthTwips(i, 0);
            else
                g->setColumnWidthTwips(i, langColWidths_[i - 1] > 0 ? langColWidths_[i - 1] : shownWidths[i]);
        }
        g->setColumnWidthTwips(6, 0);
        // Rows are taller while the Hindi column is showing.
        g->setMinRowHeightTwips(g->columnWidthTwips(2) > 0 ? 350 : 300);
        QFont f = g->font();
        f.setPointSize(zoomSize);
        g->setFont(f);
    } else {
        g->setColumns({kNotFound});
        g->setFixedColumns(0);
        // One column as wide as the view carries the message, with at least 1000 twips in case the
        // view has no useful width yet.
        g->setColumnWidthTwips(0, std::max(pixelsToTwips(g->viewport()->width(), logicalDpi(g)), 1000));
        g->horizontalHeader()->setVisible(false);
        GridRowData row(1);
        row[0].text = kNotFound;
        row[0].textAlignment = Qt::AlignCenter;
        g->setRows({row});
        // The single row takes the full height of the view, so the centred message stands in its
        // middle.
        g->setMinRowHeightTwips(pixelsToTwips(g->viewport()->height(), logicalDpi(g)));
        lblUS_[1]->setText(QString());
    }
    g->horizontalHeader()->setVisible(block.has_value());

    // The root's captions come from the Tag of the node chosen now: a root chosen without a Tag
    // clears them rather than showing the previous root's.
    if (!child) {
        lblUS_[1]->setText(QString());
        showRootCaptions(data, key, othParam, tree);
    }
    // Left only now, so that the captions follow the chosen root even when the table has nothing
    // for it.
    if (!block)
        return;

    const std::vector<std::string> lines = unquoteBlock(*block);
    const std::vector<MeaningEntry> entries = meaningEntries(lines, data, child);
    std::vector<GridRowData> rows;
    rows.reserve(entries.size());
    QFont romanCell = g->font();
    romanCell.setPointSize(zoomSize);
    const QFont dvnCell = ctx_.display.dvnFont(zoomSize);
    for (const MeaningEntry& e : entries) {
        GridRowData row(7);
        row[0].text = roman(e.serial);
        row[0].textAlignment = Qt::AlignRight | Qt::AlignTop;
        row[0].font = romanCell;
        row[1].text = roman(e.english);
        row[1].textAlignment = Qt::AlignLeft | Qt::AlignTop;
        row[1].font = romanCell;
        // The table's Hindi is first turned into Devanagari glyph bytes and these into Unicode.
        row[2].text = dvn(convertToDvn(e.hindi));
        row[2].textAlignment = Qt::AlignLeft | Qt::AlignTop;
        row[2].font = dvnCell;
        // One entry is added for each row, which keeps refsOfRow_ in step with the grid. Both
        // languages' references share the string, and showRef parts them again.
        refsOfRow_.push_back(referencesCell(e.englishRefs, convertToDvn(e.hindiRefs)));
        rows.push_back(std::move(row));
    }
    g->setRows(std::move(rows));
    g->setWordWrap(true);
    // Must follow the rows and the word wrap, since the heights depend on how the texts break at
    // the present column widths.
    g->resizeRowsToContents();

    // A prefixed form is captioned as prefix data, plus sign and the root's name from the block. A
    // root shows the name found in its tag, or its own text when the tag or that name is empty.
    if (child)
        lblUS_[1]->setText(roman(data + " + " + blockRootName(lines)));
    else
        lblUS_[1]->setText(roman(rootCaptions(data, key, othParam, tree).rootName.empty() || othParam.empty()
                                     ? data
                                     : rootCaptions(data, key, othParam, tree).rootName));
}

// An empty tag clears all four captions, so nothing of an earlier root stays behind.
void frmUSarga::showRootCaptions(const std::string& text, const std::string& key, const std::string& tag, int tree)
{
    if (tag.empty()) {
        for (lbl3D* l : lbl3DDhatu_)
            l->setCaption(QString());
        return;
    }
    const RootCaptions c = rootCaptions(text, key, tag, tree);
    lbl3DDhatu_[0]->setCaption(roman(c.info));
    lbl3DDhatu_[1]->setCaption(roman(c.vikarana));
    lbl3DDhatu_[2]->setCaption(roman(c.pada));
    lbl3DDhatu_[3]->setCaption(roman(c.it));
}

// Shows refsText_ for the column in refCol_ at refX_, refY_; the mouse handlers set these first.
// Only the English and Hindi columns have references, and over another column the popup is hidden.
void frmUSarga::showRef()
{
    makeContent();
    if (refsText_.empty())
        return;
    // The English references stand before the separator and the Hindi ones after it. Without a
    // separator the whole text is English.
    const std::size_t split = refsText_.find(kHeldComma);
    const std::string part0 = refsText_.substr(0, split);
    std::string text;
    if (refCol_ == 1) {
        text = breakRefLines(std::string(trimBlanks(part0)));
        QFont f = ctx_.display.romanFont();
        // Three points below the tool font but not under 6: a tool size of 8 would give 5 and is
        // raised to 6.
        f.setPointSize(std::max(6, ctx_.display.toolFontSize - 3));
        lblRef_->setFont(f);
    } else if (refCol_ == 2) {
        if (split == std::string::npos) {
            pbRef_->hide();
            return;
        }
        text = breakRefLines(std::string(trimBlanks(refsText_.substr(split + kHeldComma.size()))));
        lblRef_->setFont(ctx_.display.dvnFont(std::max(6, ctx_.display.dvnFontSize - 2)));
    } else {
        pbRef_->hide();
        return;
    }
    if (text.empty())
        return;
    // Blanks never break a line; only the breaks between reference groups do.
    QStringList lines;
    std::size_t start = 0;
    // The piece after the last break has no break of its own; it is added before the loop ends, so
    // a text without any break gives one line.
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        QString shown = refCol_ == 2 ? dvn(line) : roman(line);
        shown.replace(' ', QChar(0x00A0));
        lines << shown;
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    const double dpi = logicalDpi(this);
    lblRef_->setText(lines.join('\n'));
    // With wrapping off, adjustSize makes the label as wide as its longest line, and the box is
    // measured from that.
    lblRef_->setWordWrap(false);
    lblRef_->adjustSize();
    lblRef_->move(twipsToPixels(60, dpi), twipsToPixels(60, dpi));
    // The 120 twips are the 60 of margin on either side of the label.
    const int boxW = pixelsToTwips(lblRef_->width(), dpi) + 120;
    const int boxH = pixelsToTwips(lblRef_->height(), dpi) + 120;
    const QRect grid = fgMeaning_->geometry();
    // QRect::right() and bottom() name the last pixel inside, so 1 is added to get the grid's
    // outer edges.
    const PopupPlace place = placeRefPopup(refX_, refY_, boxW, boxH, pixelsToTwips(grid.right() + 1, dpi),
                                           pixelsToTwips(grid.bottom() + 1, dpi));
    pbRef_->setGeometry(twipsToPixels(place.left, dpi), twipsToPixels(place.top, dpi), twipsToPixels(boxW, dpi),
                        twipsToPixels(boxH, dpi));
    pbRef_->raise();
    pbRef_->show();
}

// The left button switches the popup: a click while it is showing closes it and ends the following
// of the pointer, another click opens it and starts that.
void frmUSarga::fgMeaning_MouseUp(Qt::MouseButton button, const QPoint& gridPos)
{
    makeContent();
    if (button != Qt::LeftButton)
        return;
    if (pbRef_->isVisible()) {
        pbRef_->hide();
        refActive_ = false;
        return;
    }
    const double dpi = logicalDpi(this);
    // The row is taken from the grid's selection and the column from the pointer. Row 0 is the
    // heading and stands for no references.
    const int row = fgMeaning_->selectionEndRow() > 0 ? fgMeaning_->currentRow() : 0;
    refsText_ = row > 0 && row < static_cast<int>(refsOfRow_.size()) ? refsOfRow_[row] : std::string();
    const GridCellPos cell = fgMeaning_->cellAt(gridPos);
    refCol_ = cell.col;
    // gridPos is within the grid, so the grid's own place is added to reach the frame's
    // coordinates. The 120 twips keep the popup's corner clear of the pointer.
    refX_ = pixelsToTwips(fgMeaning_->x() + gridPos.x(), dpi) + 120;
    refY_ = pixelsToTwips(fgMeaning_->y() + gridPos.y(), dpi) + 120;
    // Set even when this row has no references, so that moving on to a row with some brings up the
    // popup.
    refActive_ = true;
    showRef();
}

void frmUSarga::fgMeaning_MouseMove(const QPoint& gridPos, Qt::KeyboardModifiers modifiers)
{
    makeContent();
    // Holding Shift, Ctrl or Alt freezes the popup, so the pointer can cross other rows without
    // changing it.
    if (!refActive_ || (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return;
    const GridCellPos cell = fgMeaning_->cellAt(gridPos);
    const double dpi = logicalDpi(this);
    refsText_ = cell.row > 0 && cell.row < static_cast<int>(refsOfRow_.size()) ? refsOfRow_[cell.row] : std::string();
    refCol_ = cell.col;
    refX_ = pixelsToTwips(fgMeaning_->x() + gridPos.x(), dpi) + 120;
    refY_ = pixelsToTwips(fgMeaning_->y() + gridPos.y(), dpi) + 120;
    // The popup is built again only when the pointer enters another cell, not at every pixel.
    if (cell.row != moveRow_ || cell.col != moveCol_)
        showRef();
    moveRow_ = cell.row;
    moveCol_ = cell.col;
}

void frmUSarga::mLang_Click(int i)
{
    makeContent();
    const int col = i + 1;
    if (mLang_[i]->isChecked()) {
        // The action has just been ticked by the click: the column comes back.
        fgMeaning_->setColumnWidthTwips(col, langColWidths_[i]);
        // An empty slot tells getMeaning to keep the width the column has now.
        langColWidths_[i] = 0;
    } else {
        // The width must be saved before the column is closed, or 0 would be kept.
        langColWidths_[i] = fgMeaning_->columnWidthTwips(col);
        fgMeaning_->setColumnWidthTwips(col, 0);
    }
    // Before the first choice there is nothing to show again.
    if (!lastData_.empty() && !lastCode_.empty())
        getMeaning(lastData_, lastCode_, lastChild_, lastOthParam_, lastTree_);
}

void frmUSarga::mRoots_Click(bool withIt)
{
    makeContent();
    mRootsIT_->setChecked(withIt);
    mRoots_->setChecked(!withIt);
    // Passing the present script on lets mScript_Click pick the tree from both settings together.
    mScript_Click(mDev_->isChecked());
}

void frmUSarga::mScript_Click(bool devanagari)
{
    makeContent();
    mDev_->setChecked(devanagari);
    mEng_->setChecked(!devanagari);
    showTree(treeIndexFor(devanagari, mRootsIT_->isChecked()));
}

// Hides the other three trees. The focus goes to the new one, as the tree that had it may just
// have been hidden.
void frmUSarga::showTree(int index)
{
    for (int t = 0; t < 4; ++t)
        tvDhatu_[t]->setVisible(t == index);
    tvDhatu_[index]->setFocus();
}

void frmUSarga::cbZoom_Click(int index)
{
    makeContent();
    // Button 0 zooms in, button 1 out. Steps run from 0 to kZoomSteps - 1; the button that reaches
    // an end is disabled, and any step away from an end enables the other.
    if (index == 0) {
        if (zoomStep_ >= kZoomSteps - 1)
            return;
        ++zoomStep_;
        cbZoom_[0]->setEnabled(zoomStep_ < kZoomSteps - 1);
        cbZoom_[1]->setEnabled(true);
    } else {
        if (zoomStep_ <= 0)
            return;
        --zoomStep_;
        cbZoom_[1]->setEnabled(zoomStep_ > 0);
        cbZoom_[0]->setEnabled(true);
    }
    applyZoom();
}

void frmUSarga::applyZoom()
{
    for (int t = 0; t < 4; ++t)
        tvDhatu_[t]->setFont(treeFont(t));
    // The grid takes its font size in getMeaning, so a change of size needs the meaning shown
    // again.
    if (!lastData_.empty() && !lastCode_.empty())
        getMeaning(lastData_, lastCode_, lastChild_, lastOthParam_, lastTree_);
}

void frmUSarga::tmrTick_Timer()
{
    makeContent();
    const TickerLines lines = ticker_.tick();
    for (int i = 0; i < 2; ++i) {
        // Chosen at every tick, because the lines can change between English and Devanagari, which
        // need different fonts.
        QFont f;
        if (lines.english) {
            f = ctx_.display.romanFont();
            f.setPointSize(std::max(6, ctx_.display.toolFontSize - 2));
        } else {
            f = verseFont();
        }
        lblSloka_[i]->setFont(f);
        const std::string& text = i == 0 ? lines.line1 : lines.line2;
        lblSloka_[i]->setText(lines.english ? roman(text) : dvn(text));
        lblSloka_[i]->adjustSize();
    }
    // Both lines start at the left edge that centres the first: with a frame of 800 pixels and a
    // first line of 300 they start at 250, however long the second is.
    const int left = frSloka_->width() / 2 - lblSloka_[0]->width() / 2;
    lblSloka_[0]->move(left, lblSloka_[0]->y());
    lblSloka_[1]->move(left, lblSloka_[1]->y());
}

frmUSarga::VerticalLayout frmUSarga::verticalLayout() const
{
    // The design's places, moved down where the screen fonts stand taller than the design's, so
    // that no caption is cut: the root's data labels (their lowest copy 45 twips down), the titles
    // over the trees and the grid, and the two verse lines in either script.
    const double dpi = logicalDpi(this);
    // Rounded up, so that a fraction of a twip can't cost a line its last pixel.
    auto tw = [dpi](int pixels) { return static_cast<int>(std::ceil(pixels * twipsPerPixel(dpi))); };
    VerticalLayout v;
    // All values are in twips. At 96 dpi a pixel is 15 twips, so a 24 pixel font needs 45 + 360 =
    // 405 and fits the design, while 28 pixels need 465 and push down what lies below.
    v.infoHeight = std::max(405, 45 + tw(QFontMetrics(lbl3DDhatu_[0]->font()).height()));
    // With the design's height this is exactly 180 + 405 + 15 = 600.
    v.lineTop = std::max(600, 180 + v.infoHeight + 15);
    v.titleTop = v.lineTop + 120;
    // The height a label's one line of text takes as the label lays it out.
    auto lineBox = [](const QFont& f) {
        // The rectangle is far larger than the text, so it neither wraps nor limits the measured
        // height.
        return QFontMetrics(f).boundingRect(QRect(0, 0, 1 << 16, 1 << 16), Qt::AlignLeft | Qt::AlignTop, "Ag").height();
    };
    v.titleHeight = std::max({220, tw(lineBox(lblUS_[0]->font())), tw(lineBox(lblUS_[1]->font()))});
    v.treeTop = std::max(940, v.titleTop + v.titleHeight);
    QFont english = ctx_.display.romanFont();
    english.setPointSize(std::max(6, ctx_.display.toolFontSize - 2));
    // The tallest of both fonts and both present labels is taken, so the verse lines don't overlap
    // when the ticker changes script.
    const int verseH = tw(std::max({QFontMetrics(verseFont()).height(), QFontMetrics(english).height(),
                                    lblSloka_[0]->height(), lblSloka_[1]->height()}));
    v.secondVerseTop = std::max(420, 120 + verseH);
    v.slokaHeight = std::max(855, v.secondVerseTop + verseH + tw(frSloka_->frameWidth()) + 15);
    return v;
}

QFont frmUSarga::verseFont() const
{
    QFont f = ctx_.display.dvnFont();
    f.setPointSizeF(14.25);
    return f;
}

void frmUSarga::Form_Resize()
{
    makeContent();
    // A minimized window gives no useful size to lay out.
    if (isMinimized())
        return;
    const double dpi = logicalDpi(this);
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    auto tw = [dpi](int pixels) { return pixelsToTwips(pixels, dpi); };
    const int scaleW = tw(width());
    const int scaleH = tw(height());
    const VerticalLayout v = verticalLayout();
    const int slokaH = v.slokaHeight;
    const int frW = scaleW - 120;
    // The verse frame starts where the root frame ends, and the 80 twips stay free below it.
    const int frH = scaleH - (slokaH + 80);
    frDhatu_->setGeometry(px(60), 0, px(frW), px(frH));
    frSloka_->setGeometry(px(60), px(frH), px(frW), px(slokaH));

    // Example: a window 6915 twips wide gives frW 6795 and w 1158. The captions then start at 75,
    // 2733, 3851 and 6469, and the last gets the remaining 226. Widths are held to at least 100
    // when set.
    const int w = (frW - 160) / 4 - 500;
    int left[4], wid[4];
    left[0] = 75;
    wid[0] = w + 1500;
    wid[1] = w;
    left[1] = left[0] + wid[0];
    wid[2] = wid[0];
    left[2] = left[1] + wid[1] - 40;
    left[3] = left[2] + wid[2] - 40;
    wid[3] = frW - left[3] - 100;
    for (int i = 0; i < 4; ++i)
        lbl3DDhatu_[i]->setGeometry(px(left[i]), px(180), px(std::max(wid[i], 100)), px(v.infoHeight));
    frLine_->setGeometry(px(40), px(v.lineTop), px(frW - 80), px(60));
    lblUS_[0]->setGeometry(px(60), px(v.titleTop), px(2200), px(v.titleHeight));
    const int usLeft = 60 + 2200 + 40;
    const int usW = scaleW - 2200 - 320;
    lblUS_[1]->setGeometry(px(usLeft), px(v.titleTop), px(usW), px(v.titleHeight));
    // The trees and the grid keep their bottom edge where the design puts it.
    const int treeH = std::max(frH - 1000 - (v.treeTop - 940), 300);
    for (QTreeWidget* tv : tvDhatu_)
        tv->setGeometry(px(60), px(v.treeTop), px(2200), px(treeH));
    fgMeaning_->setGeometry(px(usLeft), px(v.treeTop + 20), px(usW), px(treeH));

    const int gridW = usW;
    // Under 4000 twips the English column alone takes the room. Otherwise English and Hindi share
    // it: a grid of 4395 gives (4395 - 700) / 2 = 1847 each. The 700 covers the serial column's
    // 500 and leaves 200 over.
    if (gridW < 4000) {
        const int english = gridW - 700;
        if (mLang_[0]->isChecked())
            fgMeaning_->setColumnWidthTwips(1, english);
        langColWidths_[0] = english;
    } else {
        const int each = (gridW - 700) / 2;
        for (int i = 0; i < 2; ++i) {
            if (mLang_[i]->isChecked() && fgMeaning_->columnCount() > i + 1)
                fgMeaning_->setColumnWidthTwips(i + 1, each);
            // Kept for an unticked language too, so that ticking it later gives a width that fits
            // the present window.
            langColWidths_[i] = each;
        }
    }
    for (int i = 0; i < 2; ++i)
        lblSloka_[i]->move(frSloka_->width() / 2 - lblSloka_[0]->width() / 2, px(i == 0 ? 120 : v.secondVerseTop));
    // Row heights and the size of the "not found" message depend on the new widths, so the last
    // meaning is laid out again.
    if (!lastData_.empty() && !lastCode_.empty())
        getMeaning(lastData_, lastCode_, lastChild_, lastOthParam_, lastTree_);
}

void frmUSarga::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void frmUSarga::closeEvent(QCloseEvent* e)
{
    // The close box only hides the window, and takes it out of the always-on-top band.
    e->ignore();
    // Read first, because changing a window flag already hides a window that is showing.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (wasVisible)
        hide();
}

void frmUSarga::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmUSarga::showEvent(QShowEvent* e)
{
    // Done before the base class handles the event, so the trees are filled when the window first
    // appears.
    buildTrees(); // makes the window's contents too
    QWidget::showEvent(e);
    if (tickerEnabled_)
        tmrTick_->start();
}

void frmUSarga::hideEvent(QHideEvent* e)
{
    // The ticker rests while nobody can see it.
    if (tmrTick_)
        tmrTick_->stop();
    // tmrTick_ is tested above because the window can be hidden before its contents were made.
    QWidget::hideEvent(e);
}

bool frmUSarga::eventFilter(QObject* watched, QEvent* event)
{
    // The filter can run for the trees before the grid exists, hence the first test. The point is
    // mapped from the viewport to the grid, whose coordinates include the headings. The release is
    // not swallowed, so the grid still handles it.
    if (fgMeaning_ && watched == fgMeaning_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        fgMeaning_MouseUp(me->button(), fgMeaning_->viewport()->mapTo(fgMeaning_, me->position().toPoint()));
    }
    if (event->type() == QEvent::KeyPress) {
        for (QTreeWidget* tv : tvDhatu_) {
            if (watched == tv && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                hide();
                // The key is used up here, so the tree doesn't handle it as well.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace morvena
