#include "tools/pratyahara/frm_m_sutra.h"

#include "controls/frm_images.h"
#include "controls/lbl3d.h"
#include "controls/text_scroller.h"
#include "engine/maheshvara_texts.h"
#include "engine/pratyahara.h"
#include "controls/show_running.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "platform/win_keys.h"
#include "script/display_codec.h"
#include "script/shaper.h"
#include "script/text_util.h"
#include "shell/command_menus.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace morvena {
namespace {

QString fromUtf8(const std::string& s) { return QString::fromStdString(s); }

QString dvnText(std::string_view glyphs) { return QString::fromStdString(dvnGlyphsToUnicode(glyphs)); }

// The heading over the sūtra panel, in Devanagari glyph bytes.
constexpr std::string_view kHeadingGlyphs = "c\xF2\xF2}nMJ\xF2hk\xF2p$\xF2\xF2\xF2" "eC\xF2";

constexpr int kNameRole = Qt::UserRole;

// The width of the letters list's name column before any name widens it, in twips.
constexpr int kVarnasNameWidth = 700;

std::string nameOfRow(const QTreeWidgetItem* item)
{
    return item ? item->data(2, kNameRole).toByteArray().toStdString() : std::string();
}

// The headings of the pratyāhāra lists and of the history list.
QStringList pratyaHeaders()
{
    return {QStringLiteral("dum"), QStringLiteral("sl"), QStringLiteral("Pratya")};
}

QTreeWidget* makeList(QWidget* parent, const QStringList& headers, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(headers.size());
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    // The first column only keeps the rows off the list's edge: narrower than any heading, it shows
    // none (its name stays with it as the heading's tooltip).
    list->header()->setMinimumSectionSize(0);
    list->headerItem()->setText(0, QString());
    list->headerItem()->setToolTip(0, headers.front());
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

// A row of a pratyāhāra list: the blank first cell, the serial number on the right, the name as
// shown, and the name as generated (bytes) under kNameRole of the name's cell. The row keeps these
// itself and hands them out as its data, so that making the 305 rows of each list stores no data
// cell by cell; data set on the row afterwards replaces them as on any row.
class PratyaharaRow : public QTreeWidgetItem {
public:
    PratyaharaRow(const QString& serial, const QString& shown, const std::string& name)
        : cells_{QVariant(QStringLiteral(" ")), QVariant(serial), QVariant(shown)},
          name_(QByteArray::fromStdString(name))
    {
    }

    QVariant data(int column, int role) const override
    {
        const QVariant* kept = keptData(column, role);
        return kept ? *kept : QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override
    {
        QVariant* kept = keptData(column, role);
        if (!kept) {
            QTreeWidgetItem::setData(column, role, value);
        } else if (*kept != value) {
            *kept = value;
            emitDataChanged();
        }
    }

private:
    const QVariant* keptData(int column, int role) const
    {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 && column < 3)
            return &cells_[static_cast<std::size_t>(column)];
        if (role == Qt::TextAlignmentRole && column == 1)
            return &serialAlignment_;
        if (role == kNameRole && column == 2)
            return &name_;
        return nullptr;
    }
    QVariant* keptData(int column, int role)
    {
        return const_cast<QVariant*>(static_cast<const PratyaharaRow*>(this)->keptData(column, role));
    }

    std::array<QVariant, 3> cells_;
    QVariant serialAlignment_ = QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    QVariant name_;
};

// Adds a row to a list: the serial number (column 1) stands on the right.
QTreeWidgetItem* addRow(QTreeWidget* list, const QStringList& cells)
{
    auto* item = new QTreeWidgetItem(cells);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    list->addTopLevelItem(item);
    return item;
}

// Gives a widget its own colour for one role of its palette, in every state.
void setRoleColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
}

double uniformFromClock()
{
    static std::mt19937_64 engine(std::random_device{}());
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

// Prints the lines as a block raised from the picture: black, twice white a fraction up and to
// the left, then the block's colour. Each line is shaped once and its glyphs drawn in the four
// passes, each line with its baseline where a line printed from the block's place would have it.
// Returns where the block ends.
double reliefPrint(QPainter& p, const QStringList& lines, QPointF start, const QColor& colour)
{
    const QFontMetricsF fm(p.font());
    std::vector<std::unique_ptr<QTextLayout>> shaped;
    shaped.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) {
        auto layout = std::make_unique<QTextLayout>(line.trimmed(), p.font(), p.device());
        layout->setCacheEnabled(true); // keeps the shaped glyphs for the four passes
        layout->beginLayout();
        QTextLine row = layout->createLine();
        layout->endLayout();
        // The line's baseline at the layout's origin: a pass draws it at the baseline's point.
        if (row.isValid())
            row.setPosition(QPointF(0, -row.ascent()));
        shaped.push_back(std::move(layout));
    }
    struct Pass {
        double dx, dy;
        QColor colour;
    };
    const Pass passes[] = {{0, 0, Qt::black}, {-0.2, -0.3, Qt::white}, {-0.3, -0.4, Qt::white}, {-0.5, -0.6, colour}};
    for (const Pass& pass : passes) {
        p.setPen(pass.colour);
        double y = start.y() + pass.dy;
        for (const auto& layout : shaped) {
            layout->draw(&p, QPointF(start.x() + pass.dx, y + fm.ascent()));
            y += fm.height();
        }
    }
    return start.y() - 0.6 + fm.height() * lines.size();
}

} // namespace

frmMSutra::frmMSutra(const PratyaharaFonts& fonts, QWidget* parent) : QWidget(parent, Qt::Window), fonts_(fonts)
{
    setObjectName(QStringLiteral("frmMSutra"));
    setWindowTitle(QStringLiteral("Maheswara Sutra"));
    setAttribute(Qt::WA_DeleteOnClose);
    random_ = uniformFromClock;
    buildControls();
    // The window is never so low that the strip covers the title's texts: the strip's top lies 640
    // twips above the client area's bottom, in the title picture's coordinates.
    const double textsEnd = twips(static_cast<int>(std::ceil(titleLayout().translationEnd)) + 2);
    setMinimumSize(px(kPratyaharaMinWidthTwips), px(std::max<double>(kPratyaharaMinHeightTwips, textsEnd + 640)));
    // Loaded at the size of the screen.
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    if (screen)
        setGeometry(screen->availableGeometry());
    Form_Resize();
    generateLists();
}

frmMSutra::~frmMSutra()
{
    if (Scroller1)
        Scroller1->stopIt();
}

double frmMSutra::twips(int pixels) const { return pixels * twipsPerPixel(logicalDpi(this)); }

int frmMSutra::px(double tw) const { return static_cast<int>(std::lround(twipsToPixelsF(tw, logicalDpi(this)))); }

QFont frmMSutra::romanFont() const
{
    QFont f(fonts_.romanFamily);
    f.setPointSize(fonts_.toolFontSize);
    return f;
}

QFont frmMSutra::dvnFont() const
{
    QFont f(fonts_.dvnFamily);
    f.setPointSize(fonts_.dvnFontSize);
    return f;
}

QFont frmMSutra::varnasFont() const { return varnasDevanagari_ ? dvnFont() : romanFont(); }

double frmMSutra::lettersWidthTwips() const
{
    // The layout's width, but no wider than what the other columns leave of the list (a scroll bar's
    // room kept), so that no row of letters runs past the list's right edge.
    const int frame = lvVarnas->frameWidth();
    const int bar = lvVarnas->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lvVarnas);
    const int room = px(layout_.lvVarnas.width()) - 2 * frame - bar - lvVarnas->columnWidth(0) -
                     lvVarnas->columnWidth(1) - lvVarnas->columnWidth(2);
    return std::min<double>(layout_.lvVarnasLettersWidth, twips(std::max(room, 1)));
}

int frmMSutra::varnasNameMinWidth() const
{
    // Its heading whole, in the list's font.
    const int heading = lvVarnas->header()->fontMetrics().horizontalAdvance(lvVarnas->headerItem()->text(1)) +
                        2 * lvVarnas->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, lvVarnas->header()) + 2;
    return std::max(px(kVarnasNameWidth), heading);
}

double frmMSutra::textWidthTwips(const QFont& font, const QString& text) const
{
    return twips(QFontMetrics(font).horizontalAdvance(text));
}

void frmMSutra::buildControls()
{
    panel_ = createSidePanel(this);

    pbMSutra = new QLabel(this);
    pbMSutra->setObjectName(QStringLiteral("pbMSutra"));
    pbMSutra->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Scroller1 = new TextScroller(this);
    Scroller1->setObjectName(QStringLiteral("Scroller1"));

    frMSutra = new QFrame(this);
    frMSutra->setObjectName(QStringLiteral("frMSutra"));
    frMSutra->setFrameShape(QFrame::StyledPanel);

    const QString heading1 = QString::fromStdString(romanToIast("/ M\xE1he\xFFvara S\xEDtras"));
    for (int i = 0; i < 2; ++i) {
        lbl3DMSutra[i] = new lbl3D(frMSutra);
        lbl3DMSutra[i]->setObjectName(QStringLiteral("lbl3DMSutra%1").arg(i));
        lbl3DMSutra[i]->setBackColor(oleRgb(0, 128, 128));
        lbl3DMSutra[i]->setBorderShade(0);
        lbl3DMSutra[i]->setFont(i == 0 ? dvnFont() : romanFont());
        lbl3DMSutra[i]->setCaption(i == 0 ? dvnText(kHeadingGlyphs) : heading1);
    }

    pbDum = new QFrame(frMSutra);
    pbDum->setObjectName(QStringLiteral("pbDum"));
    lblMSutra = new QLabel(pbDum);
    lblMSutra->setObjectName(QStringLiteral("lblMSutra"));
    lblMSutra->setWordWrap(true);
    lblMSutra->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMSutra->setFont(dvnFont());
    setRoleColour(lblMSutra, QPalette::WindowText, QColor(192, 0, 0));
    lblMSutra->setText(dvnText(maheshvaraSutraLine('\xA0', "")));

    const QStringList captions = {QStringLiteral(" Pratyaharas"), QStringLiteral(" Varnas")};
    for (int i = 0; i < 2; ++i) {
        lblCap[i] = new QLabel(captions[i], frMSutra);
        lblCap[i]->setObjectName(QStringLiteral("lblCap%1").arg(i));
        QFont f = lblCap[i]->font();
        f.setPointSizeF(9.75);
        lblCap[i]->setFont(f);
        setRoleColour(lblCap[i], QPalette::WindowText, QColor(0, 0, 128));
        lblCap[i]->installEventFilter(this);
    }

    tbSearch = new QLineEdit(frMSutra);
    tbSearch->setObjectName(QStringLiteral("tbSearch"));
    tbSearch->setFont(romanFont());
    tbSearch->hide();
    connect(tbSearch, &QLineEdit::textChanged, this, [this] { tbSearch_Change(); });

    pbPratya = new QFrame(frMSutra);
    pbPratya->setObjectName(QStringLiteral("pbPratya"));
    pbPratya->setAutoFillBackground(true);
    pbPratya->installEventFilter(this); // paints its light ground
    // The Devanagari list, hidden at first, is made when first asked for (pratyaList).
    makePratyaList(0);

    lvVarnas = makeList(frMSutra, {QStringLiteral("dum"), QStringLiteral("Pratya"), QStringLiteral("="),
                                   QStringLiteral("Varnas")},
                        "lvVarnas");
    lvVarnas->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    lvVarnas->setFont(romanFont());
    lvVarnas->viewport()->installEventFilter(this);
    lvVarnas->setColumnWidth(0, px(50));
    lvVarnas->setColumnWidth(1, varnasNameMinWidth());
    lvVarnas->setColumnWidth(2, px(400));

    pbVarnas = new QFrame(frMSutra);
    pbVarnas->setObjectName(QStringLiteral("pbVarnas"));
    pbVarnas->setFrameShape(QFrame::Box);
    pbVarnas->setAutoFillBackground(true);
    lblVarnas = new QLabel(pbVarnas);
    lblVarnas->setObjectName(QStringLiteral("lblVarnas"));
    lblVarnas->setWordWrap(true);
    lblVarnas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblVarnas->setTextFormat(Qt::PlainText);
    lblVarnas->setFont(romanFont());
    pbVarnas->setFont(romanFont());
    pbVarnas->hide();
    pbVarnas->installEventFilter(this);

    pbPre = new QFrame(frMSutra);
    pbPre->setObjectName(QStringLiteral("pbPre"));
    pbPre->setFrameShape(QFrame::Box);
    // The history list in it is made when first asked for (historyList).
    pbPre->hide();

    mpopPratya = new QMenu(this);
    const std::map<Command, QAction*> listItems =
        buildPopupMenu(mpopPratya, CommandWindow::Pratyaharas, "mpopPratya", mpopPratya);
    mpPratya = listItems.at(Command::PratyaRurire);
    mAllPratya = listItems.at(Command::PratyaAll);
    mDevPratya = listItems.at(Command::PratyaDevanagari);
    connect(mpPratya, &QAction::triggered, this, [this] { mpPratya_Click(); });
    connect(mAllPratya, &QAction::triggered, this, [this] { mAllPratya_Click(); });
    connect(mDevPratya, &QAction::triggered, this, [this] { mDevPratya_Click(); });

    mpopPratya1 = new QMenu(this);
    const std::map<Command, QAction*> letterItems =
        buildPopupMenu(mpopPratya1, CommandWindow::Pratyaharas, "mpopPratya1", mpopPratya1);
    mClear = letterItems.at(Command::PratyaClear);
    mEng = letterItems.at(Command::PratyaRoman);
    mDev0 = letterItems.at(Command::PratyaLettersDevanagari);
    connect(mClear, &QAction::triggered, this, [this] { mClear_Click(); });
    connect(mEng, &QAction::triggered, this, [this] { mEng_Click(); });
    connect(mDev0, &QAction::triggered, this, [this] { mDev_Click(); });

    // The strip lies in front of the title picture, the popups in front of the lists.
    Scroller1->raise();
    pbPre->raise();
    pbVarnas->raise();
    built_ = true;
}

// ---- Lists ----

void frmMSutra::generateLists()
{
    allPratyaharas_ = generatePratyaharas();
    fillLists(false);
}

void frmMSutra::fillLists(bool rurireOnly)
{
    rurireOnly_ = rurireOnly;
    if (lvPre)
        lvPre->clear();
    historyNames_.clear();
    // A list not made yet gets its rows when it is made.
    for (std::size_t i = 0; i < lvPratya.size(); ++i)
        if (lvPratya[i])
            fillPratyaList(i);
}

void frmMSutra::fillPratyaList(std::size_t index)
{
    QTreeWidget* list = lvPratya[index];
    selecting_ = true;
    list->clear();
    // The rows are made first and the list takes them all at once.
    QList<QTreeWidgetItem*> rows;
    int n = 0;
    for (const std::string& full : allPratyaharas_) {
        std::string name = full;
        if (rurireOnly_) {
            if (name.find('*', 1) == std::string::npos)
                continue;
            name.pop_back();
        }
        const QString serial = QStringLiteral("%1.").arg(++n);
        // The Roman cell shows the name as kept (its "*" included); the digit as a subscript.
        rows.append(index == 0 ? new PratyaharaRow(serial,
                                                   fromUtf8(pratyaharaDisplayRoman(name)) +
                                                       (name.back() == '*' ? QStringLiteral("*") : QString()),
                                                   name)
                               : new PratyaharaRow(serial, fromUtf8(pratyaharaDisplayDvn(name)), name));
    }
    list->addTopLevelItems(rows);
    selecting_ = false;
}

QTreeWidget* frmMSutra::pratyaList(int index) const
{
    const std::size_t i = index == 1 ? 1 : 0;
    if (!lvPratya[i])
        const_cast<frmMSutra*>(this)->makePratyaList(i);
    return lvPratya[i];
}

QTreeWidget* frmMSutra::historyList() const
{
    if (!lvPre)
        const_cast<frmMSutra*>(this)->makeHistoryList();
    return lvPre;
}

void frmMSutra::makePratyaList(std::size_t index)
{
    const int i = static_cast<int>(index);
    QTreeWidget* list = makeList(pbPratya, pratyaHeaders(), i == 0 ? "lvPratya0" : "lvPratya1");
    lvPratya[index] = list;
    // In the tab order the Devanagari list follows the Roman one, where it would stand had it been
    // made with the window.
    if (i == 1)
        QWidget::setTabOrder(lvPratya[0], list);
    list->setFont(i == 0 ? romanFont() : dvnFont());
    // The heading keeps the font of the panel it stands in, smaller than the rows'.
    QFont headingFont = pbPratya->font();
    headingFont.setResolveMask(QFont::AllPropertiesResolved);
    list->header()->setFont(headingFont);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    connect(list, &QTreeWidget::itemClicked, this, [this, i](QTreeWidgetItem* item) { lvPratya_ItemClick(i, item); });
    connect(list, &QTreeWidget::currentItemChanged, this, [this, i](QTreeWidgetItem* current) {
        // Moving the selection with the keyboard counts as a click on the new row.
        if (current && keyMoving_ && !selecting_)
            lvPratya_ItemClick(i, current);
    });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, i] { lvPratya_DblClick(i); });
    fillPratyaList(index);
    layOutPratyaList(index);
    // Only the list of the script chosen shows; a list made while the window shows is shown itself.
    if ((i == 1) != showDevList_)
        list->hide();
    else if (pbPratya->isVisible())
        list->show();
}

void frmMSutra::makeHistoryList()
{
    lvPre = makeList(pbPre, pratyaHeaders(), "lvPre");
    // In the tab order it follows the letters list, where it would stand had it been made with the
    // window.
    QWidget::setTabOrder(lvVarnas, lvPre);
    lvPre->setFont(romanFont());
    lvPre->installEventFilter(this);
    lvPre->viewport()->installEventFilter(this);
    connect(lvPre, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lvPre_ItemClick(item); });
    layOutHistoryList();
    if (pbPre->isVisible())
        lvPre->show();
}

void frmMSutra::layOutPratyaList(std::size_t index)
{
    QTreeWidget* list = lvPratya[index];
    if (!laidOut_ || !list)
        return;
    placeTwips(list, layout_.lvPratya);
    if (index == 0)
        setListColumns(list, layout_.lvPratya, layout_.lvPratya0SlWidth, layout_.lvPratya0NameWidth);
    else
        setListColumns(list, layout_.lvPratya, layout_.lvPratya1SlWidth, layout_.lvPratya1NameWidth);
}

void frmMSutra::layOutHistoryList()
{
    if (!laidOut_ || !lvPre)
        return;
    placeTwips(lvPre, layout_.lvPre);
    setListColumns(lvPre, layout_.lvPre, layout_.lvPreSlWidth, layout_.lvPreNameWidth);
}

QTreeWidget* frmMSutra::visibleList() const { return pratyaList(showDevList_ ? 1 : 0); }

QTreeWidgetItem* frmMSutra::pratyaharaRow(int index, const std::string& name) const
{
    QTreeWidget* list = pratyaList(index);
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        if (nameOfRow(list->topLevelItem(r)) == name)
            return list->topLevelItem(r);
    return nullptr;
}

void frmMSutra::selectRow(QTreeWidget* list, QTreeWidgetItem* item, bool atTop)
{
    selecting_ = true;
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item, atTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
    selecting_ = false;
}

QString frmMSutra::shownName(const std::string& name) const
{
    return fromUtf8(varnasDevanagari_ ? pratyaharaDisplayDvn(name) : pratyaharaDisplayRoman(name));
}

void frmMSutra::addHistory(const std::string& name)
{
    if (std::find(historyNames_.begin(), historyNames_.end(), name) != historyNames_.end())
        return;
    historyNames_.push_back(name);
    QTreeWidget* history = historyList();
    QTreeWidgetItem* row = addRow(history, {QStringLiteral(" "), QStringLiteral("%1.").arg(history->topLevelItemCount() + 1),
                                          fromUtf8(pratyaharaDisplayRoman(name)) +
                                              (name.back() == '*' ? QStringLiteral("*") : QString())});
    row->setData(2, kNameRole, QByteArray::fromStdString(name));
}

// ---- Expansion ----

void frmMSutra::expMSutra(const std::string& name, bool dblClick)
{
    pbPre->hide();
    const std::optional<std::string> expanded = expandPratyahara(name);
    if (!expanded)
        return;
    const std::string plain = withoutStar(name);
    const QString letters = varnasDevanagari_ ? dvnText(convertToDvn(*expanded)) : fromUtf8(romanToIast(*expanded));
    const QString nameShown = shownName(plain);

    QString caption = letters;
    if (varnasDevanagari_)
        caption.remove(QLatin1Char(','));
    lblVarnas->setText(caption);

    const QFont font = varnasFont();
    const double w = textWidthTwips(font, letters) + 200;

    if (!dblClick) {
        const double W = layout_.pbVarnas.width();
        const double T = textWidthTwips(font, caption);
        const double H = twips(QFontMetrics(font).height());
        // The popup is at least as tall as the label's lines need, so that no line or descender is cut.
        const double lines = twips(lblVarnas->heightForWidth(px(layout_.lblVarnas.width())));
        const double P = std::max(popupHeight(W, T, H), lines + 240);
        popupHeight_ = P;
        placePopup();
        pbVarnas->show();
        pbVarnas->raise();
        keepRowsAbovePopup();
    } else {
        pbVarnas->hide();
        if ((expandedNames_ + ",").find("," + plain + ",") == std::string::npos)
            expandedNames_ += "," + plain;
        QTreeWidgetItem* row = addRow(lvVarnas, {QStringLiteral(" "), nameShown,
                                                 varnasDevanagari_ ? QStringLiteral("-") : QStringLiteral("=")});
        row->setTextAlignment(1, Qt::AlignLeft | Qt::AlignVCenter); // the name, as its heading
        row->setTextAlignment(2, Qt::AlignCenter);
        row->setData(2, kNameRole, QByteArray::fromStdString(plain));
        lvVarnas->setColumnWidth(0, px(50));
        const int nameWidth = std::max(px(textWidthTwips(font, nameShown) + 220), varnasNameMinWidth());
        if (nameWidth > lvVarnas->columnWidth(1))
            lvVarnas->setColumnWidth(1, nameWidth);
        lvVarnas->setColumnWidth(2, px(400));
        lvVarnas->setColumnWidth(3, px(lettersWidthTwips()));
        const double column = lettersWidthTwips();
        QStringList parts;
        if (w > column)
            parts = wrapLetters(letters, column, [this, &font](const QString& t) { return textWidthTwips(font, t); });
        else
            parts << letters;
        QTreeWidgetItem* last = row;
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                last = addRow(lvVarnas, {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")});
            last->setText(3, parts[i]);
        }
        lvVarnas->setCurrentItem(last);
        lvVarnas->scrollToItem(last);
        lvVarnas->setFocus();
    }
    visibleList()->setFocus();
}

void frmMSutra::locateStr(bool wholeWord)
{
    if (curPratya_.empty())
        return;
    QTreeWidget* list = visibleList();
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = list->topLevelItem(r);
        const std::string name = nameOfRow(item);
        if (wholeWord ? name == curPratya_ : name.rfind(curPratya_, 0) == 0) {
            selectRow(list, item, false);
            list->setFocus();
            return;
        }
    }
}

void frmMSutra::locateStrF()
{
    if (curPratya_.empty())
        return;
    QTreeWidget* list = visibleList();
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = list->topLevelItem(r);
        const std::string name = nameOfRow(item);
        if (name.size() >= curPratya_.size() && name.compare(0, curPratya_.size(), curPratya_) == 0) {
            // The found row comes to the top of the list, and the popup stands beside it.
            selectRow(list, item, true);
            popupRowY_ = 100;
            expMSutra(name, false);
            list->setFocus();
            return;
        }
    }
}

// ---- Handlers ----

void frmMSutra::lvPratya_ItemClick(int index, QTreeWidgetItem* item)
{
    if (!item)
        return;
    tbSearch->hide();
    tbSearch->clear();
    curPratya_ = nameOfRow(item);
    (void)index;
    addHistory(curPratya_);
    expMSutra(curPratya_, false);
}

void frmMSutra::lvPratya_DblClick(int)
{
    if (curPratya_.empty())
        return;
    const std::string name = withoutStar(curPratya_);
    // Right after a type-ahead key the current text is the one typed letter, no name.
    if (!isGeneratedPratyahara(name))
        return;
    for (int r = 0; r < lvVarnas->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = lvVarnas->topLevelItem(r);
        if (nameOfRow(row) == name) {
            lvVarnas->setCurrentItem(row);
            lvVarnas->scrollToItem(row);
            lvVarnas->setFocus();
            return;
        }
    }
    expMSutra(name, true);
}

void frmMSutra::lvPratya_MouseDown(int, Qt::MouseButton button, double yTwips)
{
    popupRowY_ = static_cast<int>(std::clamp(std::lround(yTwips), -32768L, 32767L));
    (void)button;
}

bool frmMSutra::lvPratya_KeyDown(int index, std::uint16_t key, std::uint16_t shift)
{
    auto emptySearch = [this] { tbSearch->clear(); };
    auto moveRow = [this](int by) {
        const long next = static_cast<long>(popupRowY_) + by;
        if (next >= -32768 && next <= 32767)
            popupRowY_ = static_cast<int>(next);
    };
    switch (key) {
    case 27:
        pbVarnas->hide();
        pbPre->hide();
        pratyaList(index)->setFocus();
        emptySearch();
        return true;
    case 38:
        emptySearch();
        moveRow(-rowStepTwips(index));
        return false;
    case 40:
        emptySearch();
        moveRow(rowStepTwips(index));
        return false;
    case 33: case 34: case 35: case 36: case 37: case 39:
        emptySearch();
        return false;
    case 9:
        return false; // Tab moves the focus as usual
    default:
        tbSearch_KeyDown(key, shift);
        popupRowY_ = 100;
        return true;
    }
}

int frmMSutra::rowStepTwips(int index) const
{
    // A row's height in the list's font (360 twips in the classic one), so that the popup follows
    // the selection row by row.
    const QTreeWidget* list = pratyaList(index);
    const int rowPixels = list->topLevelItemCount() > 0 ? list->visualItemRect(list->topLevelItem(0)).height() : 0;
    return rowPixels > 0 ? static_cast<int>(std::lround(twips(rowPixels))) : 360;
}

void frmMSutra::lvPre_ItemClick(QTreeWidgetItem* item)
{
    if (item)
        curPratya_ = nameOfRow(item);
}

void frmMSutra::lvPre_MouseUp()
{
    if (curPratya_.empty() || !isGeneratedPratyahara(curPratya_))
        return;
    expMSutra(curPratya_, false);
    QApplication::processEvents();
    locateStr(true);
}

void frmMSutra::lvPre_KeyDown(std::uint16_t key)
{
    if (key == 27)
        pbPre->hide();
}

void frmMSutra::lvVarnas_MouseDown(Qt::MouseButton)
{
    pbVarnas->hide();
}

void frmMSutra::lblCap_Click(int index)
{
    if (index != 0)
        return;
    if (!pbPre->isVisible())
        historyList();
    pbPre->setVisible(!pbPre->isVisible());
    if (pbPre->isVisible())
        pbPre->raise();
}

void frmMSutra::tbSearch_Change()
{
    curPratya_ = iastToRoman(tbSearch->text().toStdString());
    locateStrF();
}

void frmMSutra::tbSearch_KeyDown(std::uint16_t key, std::uint16_t shift)
{
    const TypeAheadKey typed = typeAheadLetter(key, shift);
    if (typed.letter)
        tbSearch->setText(fromUtf8(romanToIast(std::string(1, static_cast<char>(*typed.letter)))));
}

void frmMSutra::mpPratya_Click() { fillLists(true); }

void frmMSutra::mAllPratya_Click() { fillLists(false); }

void frmMSutra::mDevPratya_Click()
{
    if (showDevList_) {
        showDevList_ = false;
        mDevPratya->setChecked(false);
        pratyaList(0)->show();
        pratyaList(1)->hide();
        mEng_Click();
    } else {
        showDevList_ = true;
        mDevPratya->setChecked(true);
        pratyaList(1)->show();
        pratyaList(0)->hide();
        mDev_Click();
    }
}

void frmMSutra::mDev_Click() { setVarnasScript(true); }

void frmMSutra::mEng_Click() { setVarnasScript(false); }

void frmMSutra::setVarnasScript(bool devanagari)
{
    if (varnasDevanagari_ == devanagari)
        return;
    lvVarnas->clear();
    varnasDevanagari_ = devanagari;
    const QFont f = varnasFont();
    lvVarnas->setFont(f);
    lblVarnas->setFont(f);
    pbVarnas->setFont(f);
    lvVarnas->setColumnWidth(1, std::max(lvVarnas->columnWidth(1), varnasNameMinWidth()));
    if (expandedNames_.size() < 2)
        return;
    // The list starts with its separator (",ac,hal"); each name is shown again in the new script.
    for (const std::string& field : splitAt(std::string_view(expandedNames_).substr(1), ',')) {
        const std::string_view name = trimBlanks(field);
        if (!name.empty())
            expMSutra(std::string(name), true);
    }
}

void frmMSutra::mClear_Click()
{
    lvVarnas->clear();
    expandedNames_.clear();
}

// ---- Title picture ----

QFont frmMSutra::translationFont() const
{
    QFont f(fonts_.romanFamily);
    f.setPointSize(12);
    f.setItalic(true);
    return f;
}

QStringList frmMSutra::titleVerse()
{
    QStringList verse;
    for (std::string_view line : kMaheshvaraVerseGlyphs)
        verse << dvnText(line);
    return verse;
}

TitlePlaces frmMSutra::titleLayout() const
{
    // The places follow from the window's fonts, which it keeps, and the resolutions its twips and
    // its fonts are measured at: they are worked out again only when a resolution has changed.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const std::pair<double, double> dpi{logicalDpi(this), primary ? primary->logicalDotsPerInchY() : 0.0};
    if (!titlePlaces_ || titlePlacesDpi_ != dpi) {
        titlePlaces_ = measureTitle();
        titlePlacesDpi_ = dpi;
    }
    return *titlePlaces_;
}

TitlePlaces frmMSutra::measureTitle() const
{
    QStringList english;
    for (std::string_view line : kMaheshvaraVerseEnglish)
        english << QString::fromLatin1(line.data(), static_cast<int>(line.size()));
    const QFontMetricsF verse(dvnFont());
    const QFontMetricsF trans(translationFont());
    return titlePlaces(
        px(kTitleWidthTwips), titleVerse(), verse.height(), [&verse](const QString& t) { return verse.horizontalAdvance(t); },
        english, trans.height(), [&trans](const QString& t) { return trans.horizontalAdvance(t); });
}

void frmMSutra::createImg()
{
    // A minimised window has no client area to compose for: it comes back first.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    Form_Resize();

    titleBackground_ = titleBackgroundIndex(random_ ? random_() : 0.0);

    // The background is stretched over the working picture, which reaches from the title
    // picture's corner to the client area's corner; only its corner under the title picture is
    // kept, so only that corner is drawn and composed. Everything is drawn at the screen's device
    // pixels, the pictures on a transparent ground, so that every edge is clean at any density.
    const double ratio = devicePixelRatioF();
    auto device = [ratio](QSize size) {
        return QSize(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)));
    };
    auto devicePx = [ratio](int pixel) { return static_cast<int>(std::lround(pixel * ratio)); };
    const QSize work(std::max(1, width() - px(layout_.pbMSutra.left())),
                     std::max(1, height() - px(layout_.pbMSutra.top())));
    const QSize titleSize(px(layout_.pbMSutra.width()), px(layout_.pbMSutra.height()));
    QImage canvas = frmImages::backgroundAt(titleBackground_, device(work), device(titleSize.expandedTo(QSize(1, 1))));
    canvas.setDevicePixelRatio(ratio);
    // The lotus stands below the texts, so that none of them is printed over it.
    const TitlePlaces places = titleLayout();
    setShowRunning(true);
    doTransition(canvas, frmImages::figureAt(ratio), devicePx(85), devicePx(15), showRunning());
    doTransition(canvas, frmImages::overlayAt(ratio), devicePx(places.overlay.x()), devicePx(places.overlay.y()),
                 showRunning());
    setShowRunning(false);

    QPainter p(&canvas);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(dvnFont());
    reliefPrint(p, titleVerse(), places.verse, QColor(0, 0, 192));
    p.setFont(translationFont());
    reliefPrint(p, places.translationLines, places.translation, QColor(192, 0, 0));
    p.end();

    title_ = canvas.size() == device(titleSize) ? canvas : canvas.copy(QRect(QPoint(0, 0), device(titleSize)));
    pbMSutra->setPixmap(QPixmap::fromImage(title_));

    scrollTxt();
    showMaximized();
    raise();
    activateWindow();
    visibleList()->setFocus();
}

void frmMSutra::scrollTxt()
{
    Scroller1->setBackColor(QColor(50, 50, 50));
    Scroller1->setTextColor(Qt::white);
    Scroller1->setTextFont(fonts_.dvnFamily);
    Scroller1->setTextSize(fonts_.dvnFontSize);
    Scroller1->setBackPictureLeft(0);
    Scroller1->setBackPictureTop(static_cast<int>(std::lround((layout_.scroller.top() - 50) / twipsPerPixel(logicalDpi(this)))));
    Scroller1->setBackPicture(title_);
    Scroller1->DoScroll(dvnText(maheshvaraSutraLine(' ', " ")), 2, 1, true, true, 0);
}

// ---- Layout and events ----

void frmMSutra::Form_Resize()
{
    if (isMinimized())
        return;
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    const int screenTwips = screen ? static_cast<int>(twips(screen->geometry().width())) : 0;
    layout_ = pratyaharaLayout(static_cast<int>(std::lround(twips(width()))), static_cast<int>(std::lround(twips(height()))),
                               screenTwips);
    auto place = [this](QWidget* w, const QRect& r) { placeTwips(w, r); };
    place(panel_.frPanel, layout_.frPanel);
    place(panel_.imgPnl[0], layout_.imgPnl0);
    place(panel_.imgPnl[1], layout_.imgPnl1);
    panel_.imgPnl[1]->setPixmap(panel_.imgDum0);
    place(pbMSutra, layout_.pbMSutra);
    place(Scroller1, layout_.scroller);
    place(frMSutra, layout_.frMSutra);
    place(lbl3DMSutra[0], layout_.lbl3DMSutra0);
    place(lbl3DMSutra[1], layout_.lbl3DMSutra1);
    place(pbDum, layout_.pbDum);
    place(lblMSutra, layout_.lblMSutra);
    place(lblCap[0], layout_.lblCap0);
    place(lblCap[1], layout_.lblCap1);
    place(tbSearch, layout_.tbSearch);
    place(pbPratya, layout_.pbPratya);
    laidOut_ = true;
    for (std::size_t i = 0; i < lvPratya.size(); ++i)
        layOutPratyaList(i);
    place(lvVarnas, layout_.lvVarnas);
    lvVarnas->setColumnWidth(3, px(lettersWidthTwips()));
    // A showing popup keeps its height and is placed again against the resized list.
    if (pbVarnas->isVisible()) {
        placePopup();
        keepRowsAbovePopup();
    } else {
        place(pbVarnas, layout_.pbVarnas);
        place(lblVarnas, layout_.lblVarnas);
    }
    place(pbPre, layout_.pbPre);
    layOutHistoryList();
}

void frmMSutra::setListColumns(QTreeWidget* list, const QRect& place, int slWidth, int nameWidth) const
{
    // The name column as the layout says, but no wider than what the list leaves it beside a
    // scroll bar, so that the list needs no sideways scrolling.
    const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int room = px(place.width()) - 2 * list->frameWidth() - bar - px(100) - px(slWidth);
    list->setColumnWidth(0, px(100));
    list->setColumnWidth(1, px(slWidth));
    list->setColumnWidth(2, std::max(0, std::min(px(nameWidth), room)));
}

void frmMSutra::placeTwips(QWidget* w, const QRect& r) const
{
    w->setGeometry(px(r.left()), px(r.top()), std::max(0, px(r.width())), std::max(0, px(r.height())));
}

double frmMSutra::keptBottomTwips() const
{
    // The header, then the rows in view: the bottom of the last of them, or of the view when they fill it.
    const QWidget* view = lvVarnas->viewport();
    int bottom = 0;
    if (lvVarnas->topLevelItemCount() > 0) {
        const QRect last = lvVarnas->visualItemRect(lvVarnas->topLevelItem(lvVarnas->topLevelItemCount() - 1));
        bottom = last.isValid() && last.bottom() < view->height() ? last.bottom() + 1 : view->height();
        if (last.isValid() && last.bottom() < 0)
            bottom = view->height(); // scrolled past: the rows in view fill it
    }
    return twips(view->y() + bottom);
}

void frmMSutra::placePopup()
{
    // Measured against the whole list, so that a list shortened for the last popup counts its rows again.
    placeTwips(lvVarnas, layout_.lvVarnas);
    lvVarnas->setColumnWidth(3, px(lettersWidthTwips()));
    const QRect& list = layout_.lvVarnas;
    const LettersPopupPlace at = lettersPopupPlace(popupRowY_, popupHeight_, list.top(), list.height(), keptBottomTwips());
    popupListHeight_ = at.listHeight;
    lvVarnas->resize(lvVarnas->width(), std::max(0, px(at.listHeight)));
    pbVarnas->setGeometry(px(layout_.pbVarnas.left()), px(at.top), px(layout_.pbVarnas.width()), px(popupHeight_));
    lblVarnas->setGeometry(px(layout_.lblVarnas.left()), px(layout_.lblVarnas.top()), px(layout_.lblVarnas.width()),
                           std::max(0, px(popupHeight_ - 240)));
}

void frmMSutra::keepRowsAbovePopup()
{
    // A list shortened for the popup still shows its current row (or its last).
    if (popupListHeight_ >= layout_.lvVarnas.height())
        return;
    QTreeWidgetItem* row = lvVarnas->currentItem();
    if (!row && lvVarnas->topLevelItemCount() > 0)
        row = lvVarnas->topLevelItem(lvVarnas->topLevelItemCount() - 1);
    if (row)
        lvVarnas->scrollToItem(row);
}

void frmMSutra::resizeEvent(QResizeEvent*) { Form_Resize(); }

void frmMSutra::closeEvent(QCloseEvent* event)
{
    Scroller1->stopIt();
    event->accept();
}

bool frmMSutra::eventFilter(QObject* watched, QEvent* event)
{
    if (!built_)
        return QWidget::eventFilter(watched, event);
    if ((watched == pbPratya || watched == pbVarnas) && event->type() == QEvent::Paint) {
        // The panel of the lists and the letters popup have grounds of their own colours, painted
        // here rather than given by their palettes, which the lists and labels on them would take
        // over for their frames; the frame is drawn over the ground afterwards.
        auto* panel = static_cast<QWidget*>(watched);
        QPainter p(panel);
        p.fillRect(panel->rect(), watched == pbPratya ? QColor(255, 255, 224) : QColor(250, 239, 234));
        return false;
    }
    if (watched == pbVarnas && event->type() == QEvent::Hide) {
        // The letters list takes its whole height back.
        placeTwips(lvVarnas, layout_.lvVarnas);
        popupListHeight_ = layout_.lvVarnas.height();
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        QTreeWidget* list = lvPratya[static_cast<std::size_t>(i)];
        if (!list)
            continue;
        if (watched == list->viewport()) {
            if (event->type() == QEvent::MouseButtonPress) {
                auto* me = static_cast<QMouseEvent*>(event);
                // The height of the press in the list, its header included, as the popup is placed
                // from the top of the letters list (which lies level with this one).
                const int y = list->viewport()->mapTo(list, me->position().toPoint()).y();
                lvPratya_MouseDown(i, me->button(), twips(y));
                if (me->button() == Qt::RightButton) {
                    mpopPratya->popup(me->globalPosition().toPoint());
                    return true;
                }
            }
            return false;
        }
        if (watched == list && event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const bool consumed = lvPratya_KeyDown(i, windowsKeyCode(*ke), windowsModifierBits(ke->modifiers()));
            if (consumed)
                return true;
            // The list moves its selection; the move counts as a click on the new row.
            keyMoving_ = true;
            QMetaObject::invokeMethod(this, [this] { keyMoving_ = false; }, Qt::QueuedConnection);
            return false;
        }
    }
    if (lvPre && watched == lvPre->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The release comes before the list reports the click; the name is taken afterwards.
        QMetaObject::invokeMethod(this, [this] { lvPre_MouseUp(); }, Qt::QueuedConnection);
        return false;
    }
    if (lvPre && watched == lvPre && event->type() == QEvent::KeyPress) {
        lvPre_KeyDown(windowsKeyCode(*static_cast<QKeyEvent*>(event)));
        return false;
    }
    if (watched == lvVarnas->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        lvVarnas_MouseDown(me->button());
        if (me->button() == Qt::RightButton) {
            mpopPratya1->popup(me->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched == lblCap[static_cast<std::size_t>(i)] && event->type() == QEvent::MouseButtonRelease) {
            lblCap_Click(i);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace morvena
