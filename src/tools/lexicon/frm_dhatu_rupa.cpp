#include "tools/lexicon/frm_dhatu_rupa.h"

#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "controls/window_helpers.h"
#include "platform/busy_cursor.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "shell/command_menus.h"
#include "tools/lexicon/dhatu_tools.h"
#include "tools/siddhi/siddhi_views.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>

namespace morvena {

namespace {

struct TenseButton {
    const char* caption; // RomanEncoding
    int top;
    bool heading;
};

constexpr TenseButton kTenseButtons[] = {
    {" Present Tense", 240, true},  {" La\xFD", 600, false},         {" Le\xFD (Veda)", 900, false},
    {" Past Tense", 1380, true},    {" Li\xFD", 1740, false},        {" La\xFE", 2040, false},
    {" Lu\xFE", 2340, false},       {" Imperative", 2820, true},     {" Li\xFE (Vidhi)", 3180, false},
    {" Li\xFE (\xC1\xFFis)", 3480, false}, {" Lo\xFD", 3780, false}, {" Future Tense", 4260, true},
    {" L\xF8\xFE", 4620, false},    {" Lu\xFD", 4920, false},        {" L\xF8\xFD", 5220, false},
    {" All Tenses", 5700, true},
};

} // namespace

frmDhatuRupa::frmDhatuRupa(DhatuToolContext& ctx, QWidget* parent)
    : QMainWindow(parent, Qt::Window), ctx_(ctx)
{
    BusyCursor busy;
    setObjectName("frmDhatuRupa");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Dhaturupa");
    const double dpi = logicalDpi(this);
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    // Below this size the tense tables and the Rupa-Siddhi grids would get no room.
    setMinimumSize(px(7000), px(6500));
    resize(px(11880), px(8190));

    const std::map<Command, QAction*> menuItems = buildWindowMenus(menuBar(), CommandWindow::Dhaturupa, this);
    mView_ = menuBar()->findChild<QMenu*>("mView", Qt::FindDirectChildrenOnly);
    menuItems.at(Command::DhatuBrief)->setChecked(true);
    mEngDev_ = menuItems.at(Command::DhatuDevanagari);
    connect(mEngDev_, &QAction::triggered, this, &frmDhatuRupa::mEngDev_Click);
    mView_->setEnabled(false);
    mDhatu_ = menuItems.at(Command::DhatuDhatupatha);
    connect(mDhatu_, &QAction::triggered, this, &frmDhatuRupa::mDhatu_Click);

    central_ = new QWidget(this);
    setCentralWidget(central_);
    panel_ = std::make_unique<SidePanel>(createSidePanel(central_));

    lbl3DTitle_ = new lbl3D(central_);
    lbl3DTitle_->setCaption("Dhaturupa ");
    lbl3DTitle_->setFont(ctx_.display.sansFont(14));
    lbl3DTitle_->setAlignment(2);
    lbl3DTitle_->setFont3D(5);
    lbl3DTitle_->setBackColor(oleRgb(0, 128, 128));
    {
        // Tall enough for the caption's lowest copy (75 twips down) above the bevel.
        const QFontMetrics fm(lbl3DTitle_->font());
        const int needed = px(75) + fm.ascent() + fm.tightBoundingRect(lbl3DTitle_->caption()).bottom() + 1 + px(20) + 2;
        lbl3DTitle_->setGeometry(px(1260), px(120), px(6015), std::max(px(435), needed));
    }

    coRoot_ = new QComboBox(central_);
    coRoot_->setEditable(true);
    // No completion from the roots entered before: the box keeps the root as typed. The earlier
    // roots come from the list and with the arrow keys.
    coRoot_->setCompleter(nullptr);
    coRoot_->setFont(ctx_.display.romanFont());
    coRoot_->setGeometry(px(1260), px(630), px(1815), px(405));
    auto* keys = new KeyFilter(ChordTableId::LowerCase, this);
    keys->attach(coRoot_);
    // Coming into the root box selects its text, so a new root replaces it.
    coRoot_->installEventFilter(this);

    frData_ = new QFrame(central_);
    frData_->setGeometry(px(3180), px(540), px(8415), px(495));
    lblDat_ = new lbl3D(frData_);
    lblDat_->setCaption(QString());
    lblDat_->setBackColor(oleRgb(0, 128, 128));
    lblDat_->setBorderShade(0);
    lblDat_->setGeometry(px(60), px(120), px(8295), px(315));
    static const char* bar[] = {"Ref:", "Meaning:", "Pada:", "Vikarana:", "It:"};
    static const int barLeft[] = {120, 1020, 3480, 5580, 7320};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(bar[i], lblDat_);
        l->setFont(ctx_.display.sansFont(8));
        l->setStyleSheet("color: palette(highlighted-text); background: transparent;");
        l->adjustSize();
        l->move(px(barLeft[i]), px(60));
        barLabels_[i] = l;
    }

    frButton_ = new QFrame(central_);
    frButton_->setFrameShape(QFrame::StyledPanel);
    frButton_->setGeometry(px(1260), px(1020), px(1815), px(7035));
    QFont buttonFont = ctx_.display.romanFont();
    buttonFont.setPointSize(12);
    // The screen font stands taller than the design's: the column keeps the design's proportions
    // but grows, so that every caption, with its lowest copy 45 twips down, ends above the bevel
    // of a heading (2 pixels wide, 20 twips above its bottom edge).
    const QFontMetrics fm(buttonFont);
    int inkBottom = 0;
    for (const TenseButton& t : kTenseButtons)
        inkBottom = std::max(inkBottom, fm.ascent() + fm.tightBoundingRect(romanDisplayText(t.caption)).bottom());
    const int needed = px(45) + inkBottom + 1 + px(20) + 2;
    const double scale = std::max(1.0, needed / static_cast<double>(px(345)));
    auto scaled = [&](int twips) { return static_cast<int>(std::lround(px(twips) * scale)); };
    std::vector<lbl3D*> headings;
    std::vector<lbl3D*> items;
    for (const TenseButton& t : kTenseButtons) {
        auto* b = new lbl3D(frButton_);
        (t.heading ? headings : items).push_back(b);
        tenseButtons_.push_back(b);
        b->setCaption(romanDisplayText(t.caption));
        b->setFont(buttonFont);
        b->setFont3D(2);
        if (t.heading) {
            b->setForeColor(oleRgb(224, 0, 0));
            b->setShadeColor(oleRgb(255, 255, 192));
            b->setGeometry(px(120), scaled(t.top), px(1575), scaled(345));
        } else {
            b->setForeColor(oleRgb(0, 0, 128));
            b->setShadeColor(oleRgb(255, 255, 255));
            b->setBorderShade(0);
            b->setGeometry(px(360), scaled(t.top), px(1335), scaled(345));
        }
        // Each button overlaps the top of the next: the earlier one stays in front, so the dots
        // below its letters (ṭ, ṅ) are not covered.
        b->lower();
    }
    // The buttons reach as far right as their longest caption needs; the frame and the root box
    // above it grow with them.
    int right = px(120 + 1575);
    for (lbl3D* b : headings)
        right = std::max(right, px(120) + b->sizeHint().width());
    for (lbl3D* b : items)
        right = std::max(right, px(360) + b->sizeHint().width());
    for (lbl3D* b : headings)
        b->resize(right - px(120), b->height());
    for (lbl3D* b : items)
        b->resize(right - px(360), b->height());
    frButton_->resize(right + px(120), frButton_->height());
    coRoot_->resize(frButton_->width(), coRoot_->height());

    frResult_ = new QFrame(central_);
    frResult_->setFrameShape(QFrame::StyledPanel);
    frResult_->setGeometry(px(3180), px(1020), px(6375), px(3555));
    static const char* tenseTitles[] = {"LA\xDD", "LE\xDD"};
    for (int i = 0; i < 2; ++i) {
        auto* l = new lbl3D(frResult_);
        l->setCaption(romanDisplayText(tenseTitles[i]));
        l->setFont(buttonFont);
        l->setForeColor(oleRgb(0, 0, 128));
        l->setShadeColor(oleRgb(255, 255, 255));
        l->setAlignment(2);
        l->setFont3D(2);
        l->setBorderShade(0);
        l->setGeometry(px(60), px(i == 0 ? 180 : 2040), px(1515), px(360)); // room for the dot of Ṭ
        lbl3DTense_[i] = l;

        auto* g = new GridAdapter(frResult_);
        g->setObjectName(i == 0 ? "fgTense0" : "fgTense1");
        g->setFont(buttonFont);
        g->setMinRowHeightTwips(360);
        g->setFixedColumns(1);
        g->setGeometry(px(60), px(i == 0 ? 480 : 2340), px(5835), px(i == 0 ? 1455 : 1095));
        fgTense_[i] = g;
    }
    const QFont bold = ctx_.display.sansFont(9, true);
    // Table 0: a header row of numbers; table 1 has none, so its first row is a person row.
    fgTense_[0]->setColumns({"Person", "Singular", "Dual", "Plural"});
    for (int c = 0; c < 4; ++c)
        fgTense_[0]->setHeaderFont(c, bold);
    fgTense_[1]->setColumns({"", "", "", ""});
    fgTense_[1]->horizontalHeader()->setVisible(false);
    static const char* persons[] = {"First Person", "Second Person", "Third Person"};
    for (GridAdapter* g : fgTense_) {
        std::vector<GridRowData> rows;
        for (const char* p : persons) {
            GridRowData row(4);
            row[0].text = p;
            row[0].font = bold;
            rows.push_back(row);
        }
        g->setRows(std::move(rows));
    }
    for (GridAdapter* g : fgTense_) {
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    vsTense_ = new QScrollBar(Qt::Vertical, frResult_);
    vsTense_->setRange(2, 11);
    vsTense_->setPageStep(3);
    vsTense_->setValue(2);
    vsTense_->setGeometry(px(6000), px(480), px(255), px(2955));

    frDRupa_ = new QFrame(central_);
    frDRupa_->setFrameShape(QFrame::StyledPanel);
    frDRupa_->setGeometry(px(3180), px(4620), px(6135), px(1995));
    fgSandhiShort_ = new GridAdapter(frDRupa_);
    fgSandhiShort_->setObjectName("fgSandhiShort");
    fgSandhiDetails_ = new GridAdapter(frDRupa_);
    fgSandhiDetails_->setObjectName("fgSandhiDetails");
    QFont siddhiFont = ctx_.display.romanFont();
    siddhiFont.setPointSize(std::max(6, ctx_.display.toolFontSize - 2));
    for (GridAdapter* g : {fgSandhiShort_, fgSandhiDetails_})
        g->setFont(siddhiFont);
    const bool devanagari = *ctx_.devanagariMode;
    setSiddhiGrid(*fgSandhiDetails_, true, devanagari);
    setSiddhiGrid(*fgSandhiShort_, true, devanagari);
    fgSandhiDetails_->hide();
    mEngDev_->setText(devanagari ? "Roman Script" : "Devanagari");

    setWindowState(Qt::WindowMaximized);
    Form_Resize();
}

frmDhatuRupa::~frmDhatuRupa() = default;

void frmDhatuRupa::mDhatu_Click()
{
    ctx_.dhatuGridBuilt = false;
    if (ctx_.openDhatupatha)
        ctx_.openDhatupatha();
}

void frmDhatuRupa::mEngDev_Click()
{
    bool& devanagari = *ctx_.devanagariMode;
    devanagari = !devanagari;
    mEngDev_->setText(devanagari ? "Roman Script" : "Devanagari");
}

void frmDhatuRupa::fitTenseTables()
{
    // The tables take the height their rows need in the screen font, so all three persons show;
    // the frame below them moves down with them.
    const double dpi = logicalDpi(this);
    int top = twipsToPixels(480, dpi);
    for (int i = 0; i < 2; ++i) {
        GridAdapter* g = fgTense_[i];
        const int header = g->horizontalHeader()->isHidden() ? 0 : g->horizontalHeader()->height();
        const int h = header + 3 * std::max(g->rowHeight(0), 1) + 2 * g->frameWidth();
        if (i == 1) {
            top += twipsToPixels(105, dpi);
            lbl3DTense_[1]->move(lbl3DTense_[1]->x(), top);
            top += lbl3DTense_[1]->height();
        }
        g->setGeometry(g->x(), top, g->width(), h);
        top += h;
    }
    for (lbl3D* l : lbl3DTense_)
        l->raise(); // over the table's top edge, with the dot of its Ṭ
    frResult_->resize(frResult_->width(), std::max(twipsToPixels(3555, dpi), top + twipsToPixels(120, dpi)));
    vsTense_->resize(vsTense_->width(), frResult_->height() - twipsToPixels(600, dpi));
}

void frmDhatuRupa::Form_Resize()
{
    if (isMinimized() || !central_)
        return;
    const double dpi = logicalDpi(this);
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    auto tw = [dpi](int pixels) { return pixelsToTwips(pixels, dpi); };
    layoutSidePanel(central_, *panel_);
    const int scaleW = tw(central_->width());
    const QRect panel = panel_->frPanel->geometry();
    const int panelRight = tw(panel.x() + panel.width());
    const int panelH = tw(panel.height());

    const int titleLeft = panelRight + 60;
    lbl3DTitle_->setGeometry(px(titleLeft), lbl3DTitle_->y(), px(std::max(scaleW - 160 - panelRight, 1000)),
                             lbl3DTitle_->height());
    coRoot_->move(px(titleLeft), coRoot_->y());
    frButton_->setGeometry(px(titleLeft), frButton_->y(), frButton_->width(),
                           std::max(px(panelH) - frButton_->y(), px(1000)));
    const int dataLeft = titleLeft + tw(frButton_->width()) + 80;
    const int dataW = std::max(scaleW - 80 - dataLeft, 2000);
    frData_->setGeometry(px(dataLeft), frData_->y(), px(dataW), frData_->height());
    lblDat_->resize(px(dataW - 120), lblDat_->height());
    const int datW = dataW - 120;
    barLabels_[4]->move(px(datW - 1000), barLabels_[4]->y());
    barLabels_[3]->move(px(datW - 1000 - 1500), barLabels_[3]->y());
    barLabels_[2]->move(px(datW - 1000 - 1500 - 2000), barLabels_[2]->y());

    frResult_->setGeometry(px(dataLeft), frResult_->y(), px(dataW), frResult_->height());
    fitTenseTables();
    const int rupaTop = tw(frResult_->y() + frResult_->height());
    frDRupa_->setGeometry(px(dataLeft), px(rupaTop), px(dataW), px(std::max(panelH - rupaTop, 800)));
    const int vsLeft = dataW - 255 - 60;
    vsTense_->move(px(vsLeft), vsTense_->y());
    for (GridAdapter* g : fgTense_) {
        const int gridW = std::max(vsLeft - 120, 3000);
        g->resize(px(gridW), g->height());
        g->setColumnWidthTwips(0, 1800);
        const int each = (gridW - 1800) / 3;
        for (int c = 1; c <= 3; ++c)
            g->setColumnWidthTwips(c, each);
    }
    const int tenseLeft = dataW / 2 - tw(lbl3DTense_[0]->width()) / 2;
    for (lbl3D* l : lbl3DTense_)
        l->move(px(tenseLeft), l->y());
    for (GridAdapter* g : {fgSandhiShort_, fgSandhiDetails_}) {
        g->setGeometry(px(60), px(180), px(dataW - 120), std::max(frDRupa_->height() - px(260), px(500)));
        // As in the other tools: the shown sūtra column takes the room the others leave, so the
        // header reaches the grid's right edge.
        fitSiddhiColumns(*g);
    }
}

void frmDhatuRupa::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

} // namespace morvena

namespace morvena {

bool frmDhatuRupa::eventFilter(QObject* watched, QEvent* event)
{
    if (coRoot_ && watched == coRoot_ && event->type() == QEvent::FocusIn && coRoot_->lineEdit()) {
        // After the focus change has run its course: a mouse press that brought the focus would
        // otherwise place the caret over the selection.
        QLineEdit* edit = coRoot_->lineEdit();
        edit->selectAll();
        QTimer::singleShot(0, edit, [edit] {
            if (edit->hasFocus())
                edit->selectAll();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmDhatuRupa::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    Form_Resize();
}

} // namespace morvena
