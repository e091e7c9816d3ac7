/*
 * Lets the user type a nominal stem, pick a gender and see its 24 declined forms in a table, with
 * the rules behind the selected form in a grid. A word goes from the box through shabdaCommand,
 * which checks it, enters it in the history and takes its forms from the store or has the engine
 * derive them. curCell_ names the highlighted cell, slot_ the word on show in the store; 0 in
 * either means none. Keys, focus changes and resizes come in through eventFilter, which hands them
 * to the method for the box concerned.
 */
#include "tools/declension/frm_shabda.h"
#include "tools/lexicon/lexicon_tools.h"

#include "controls/c_tooltip.h"
#include "controls/window_helpers.h"
#include "engine/engine.h"
#include "platform/busy_cursor.h"
#include "platform/key_filter.h"
#include "platform/message_prompter.h"
#include "platform/twips.h"
#include "script/display_codec.h"
#include "script/shaper.h"
#include "script/text_util.h"
#include "shell/application.h"
#include "shell/command_menus.h"
#include "shell/commands.h"
#include "shell/jump_protocol.h"
#include "shell/parent_window.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace morvena {

namespace {

// The background of a cell without highlight, the same grey as the command button's style sheet
// uses.
const QColor kButtonFace(212, 208, 200);
const QColor kHighlightBack(0, 0, 128); // dark blue
const char* const kCellTip = "Click to view the Sutras applied";

// Small letters of Roman text through its display form, as the word box shows them (Ā -> ā as well
// as A -> a); the byte table of lowerRoman is not used here, so that what is lowered is what was shown.
std::string lowerShownRoman(std::string_view roman)
{
    return iastToRoman(romanDisplayText(roman).toLower().toStdString());
}

// Text holding this phrase counts as no word: shabdaCommand and wordBoxKey both empty the box when
// they find it, whatever the case of its letters.
bool containsEnterAWord(const std::string& roman)
{
    return romanDisplayText(roman).contains(QStringLiteral("enter a word"), Qt::CaseInsensitive);
}

// The result sink: each form goes into its cell as soon as it is derived, painted at once.
class CellSink : public ResultSink {
public:
    explicit CellSink(std::function<void(const FormResult&)> onForm) : onForm_(std::move(onForm)) {}
    void shabdaResult(const FormResult& r) override { onForm_(r); }

private:
    std::function<void(const FormResult&)> onForm_;
};

} // namespace

// ---- cells ----

ShabdaCell::ShabdaCell(int index, QWidget* parent) : QLabel(parent), index_(index)
{
    // A label paints its Window colour only with this on; plainLook and lblHiLight show a cell's
    // state through that colour.
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The button of the press is not looked at, so a right click selects a cell as a left click does.
void ShabdaCell::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit clicked(index_);
}

// Steps down from the label's own font until the text fits the width, but to about half size at
// the least. A 12 point font is tried at 11.5, 11 and so on, and stops at 6 even if the text is
// still too wide. A font given in pixels goes down by whole pixels. Empty text or a cell without
// width keeps the full font.
QFont ShabdaCell::shownFont() const
{
    QFont f = font();
    const QString t = text();
    const int room = contentsRect().width() - 2 * margin();
    if (t.isEmpty() || room <= 0)
        return f;
    const bool points = f.pointSizeF() > 0;
    qreal size = points ? f.pointSizeF() : f.pixelSize();
    const qreal smallest = size / 2;
    while (QFontMetricsF(f).horizontalAdvance(t) > room && size > smallest) {
        size -= points ? 0.5 : 1;
        if (points)
            f.setPointSizeF(size);
        else
            f.setPixelSize(static_cast<int>(size));
    }
    return f;
}

void ShabdaCell::paintEvent(QPaintEvent* event)
{
    // The smaller font is used for this painting only and is never set on the label. Each paint
    // therefore measures from the full font again, and a form returns to full size once its cell
    // is wide enough.
    const QFont f = shownFont();
    if (f == font()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(f);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), text(),
                          foregroundRole());
}

// ---- captions ----

const std::array<std::string, 12>& frmShabda::caseCaptionsRoman()
{
    // The place in the list is the index in lblCase: 0 is the corner, 1 to 3 head the number
    // columns, 4 to 11 the case rows. The Devanagari list must keep the same order, since
    // applyCaptionScript reads either one by the same index.
    static const std::array<std::string, 12> list = {
        "Case", "Singular", "Dual", "Plural", "1. Nominative", "*  Vocative", "2. Accusative", "3. Instrumental",
        "4. Dative", "5. Ablative", "6. Genitive", "7. Locative"};
    return list;
}

// Many literals are split after a hex escape because such an escape takes in every hex digit that
// follows. Joined to the next piece, the escape before an e, c, d, a or f would run on into that
// letter and no longer be one byte.
const std::array<std::string, 12>& frmShabda::caseCaptionsDvn()
{
    // The same captions in the glyph bytes of the Devanagari font.
    static const std::array<std::string, 12> list = {
        "\xF2" "eJ\xF2Y\xF2\xF2" "ei\xF2\xCCj\xF2\xEB",
        "Si\xF2\xC0J\xF2\xAE\xF2r\xF2" "c\xF2" "d",
        "\xF2" "e\xDCJ\xF2\xAE\xF2r\xF2" "c\xF2" "d",
        "u\xF2}fJ\xF2\xAE\xF2r\xF2" "c\xF2" "d",
        "1. \xD2\xF2L\xF2" "c\xF2\xF2",
        "k\xF2" "b. \xD2\xF2L\xF2" "c\xF2\xF2",
        "2. \xF2" "e\xDCj\xF2\xF2m\xB3\xF2\xF2",
        "3. j\xF2=j\xF2\xF2m\xB3\xF2\xF2",
        "4. \xAE\xF2j\xF2" "fL\xF2\xF2" "a",
        "5. g\xF2\xE1\xF2" "c\xF2\xF2m",
        "6. <\xF2\xFF\xF2m",
        "7. k\xF2gj\xF2" "c\xF2\xF2m"};
    return list;
}

// ---- construction ----

frmShabda::frmShabda(ShabdaSetup setup, QWidget* parent) : QWidget(parent), s_(std::move(setup))
{
    // With a parent given, the widget would otherwise be embedded in it; this flag keeps it a
    // window of its own.
    setWindowFlag(Qt::Window, true);
    setObjectName(QStringLiteral("frmShabda"));
    setWindowTitle(QStringLiteral("Shabdarupa"));
    if (!s_.store)
        s_.store = std::make_shared<ShabdaStore>();
    // The script flag is shared with the caller when one is passed in, so switching the script
    // here changes it there too. Without one the window uses a flag of its own. devMode_ is thus
    // never null after this line, and the code below reads it without a test.
    devMode_ = s_.devanagariMode ? s_.devanagariMode : &ownDevMode_;
    engine_ = s_.engine ? s_.engine : &Engine::instance();
    if (!s_.prompter) {
        // The window owns this prompter; s_.prompter is a plain pointer to it, or to the caller's,
        // which must then outlive the window.
        ownPrompter_ = std::make_unique<MessagePrompter>(this);
        s_.prompter = ownPrompter_.get();
    }
    s_.display.devanagariMode = *devMode_;
    // Sizes are kept in twips, 1440 to the inch, so at 96 dpi the window starts 792 by 496 pixels
    // large.
    const double dpi = logicalDpi(this);
    resize(twipsToPixels(11880, dpi), twipsToPixels(7440, dpi));

    BusyCursor busy;
    createControls();
    applyCaptionScript();
    applyLayout();
}

frmShabda::~frmShabda() = default;

void frmShabda::createControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    menuBar = new QMenuBar(this);
    outer->setMenuBar(menuBar);
    // The boxes, the table and the grids are children of this widget, not of the window, so their
    // coordinates begin below the menu bar.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    outer->addWidget(client, 1);

    panel_ = std::make_unique<SidePanel>(createSidePanel(client));

    // The word box.
    coAmara = new QComboBox(client);
    coAmara->setObjectName(QStringLiteral("coAmara"));
    coAmara->setEditable(true);
    coAmara->setInsertPolicy(QComboBox::NoInsert);
    // No completion from the history: it would put a whole history entry (stem, blanks and its
    // gender letter) into the box under the typing and decline that entry's gender instead of
    // the one chosen. The arrow keys step through the history instead.
    coAmara->setCompleter(nullptr);
    coAmara->setFont(s_.display.romanFont());
    chords_ = new KeyFilter(ChordTableId::LowerCase, this);
    chords_->attach(coAmara);
    coAmara->lineEdit()->installEventFilter(this); // after the chords: sees the keys first
    // The keyboard's keys reach the combo box, which hands them straight to its line edit, past
    // the line edit's filters: the box is watched too.
    coAmara->installEventFilter(this);
    connect(coAmara, qOverload<int>(&QComboBox::activated), this, [this](int) { coAmara_Click(); });
    connect(coAmara->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
        // A word being typed is no longer the word of the table.
        if (!historyStepping_ && curCell_ > 0) {
            // The old forms stay readable and only the highlight goes. With curCell_ at 0, Home,
            // End, Left and Right move the text cursor again instead of walking the table, as
            // wordBoxKey decides by it.
            curCell_ = 0;
            for (int k = 1; k <= 24; ++k)
                plainLook(lblResult[k]);
        }
    });

    // The gender box.
    frGen = new QFrame(client);
    lblCap1 = new QLabel(QStringLiteral("&Gender:"), frGen);
    coGender = new QComboBox(frGen);
    coGender->setObjectName(QStringLiteral("coGender"));
    // The order fixes the indexes 0, 1 and 2 that selectedGender and selectGender use. The leading
    // blank is for show, and readers of the text trim it.
    coGender->addItems({QStringLiteral(" M"), QStringLiteral(" F"), QStringLiteral(" N")});
    coGender->setFont(s_.display.sansFont(10));
    coGender->setToolTip(QStringLiteral("Male"));
    lblCap1->setBuddy(coGender);
    coGender->installEventFilter(this);
    // This signal also comes for changes made by code, so selectGender runs the same rule as a
    // choice by hand. A choice of the gender already shown gives no signal.
    connect(coGender, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { genderChanged(); });

    // The command button, which is also the gender prompt.
    pbShabda = new QPushButton(QStringLiteral("Shabdarupa"), client);
    pbShabda->setObjectName(QStringLiteral("pbShabda"));
    QFont bf = s_.display.sansFont(12, true);
    pbShabda->setFont(bf);
    // The gender prompt opens when the focus reaches the button, so it must take the focus from
    // both Tab and a click.
    pbShabda->setFocusPolicy(Qt::StrongFocus);
    pbShabda->setStyleSheet(QStringLiteral(
        "QPushButton { color: rgb(0,0,128); border: 2px solid rgb(0,64,0); border-radius: 6px;"
        " background: rgb(212,208,200); }"
        "QPushButton:pressed { border-style: inset; background: rgb(200,196,188); }"
        "QPushButton:focus { border-color: rgb(0,110,0); }"));
    pbShabda->installEventFilter(this);
    connect(pbShabda, &QPushButton::clicked, this, [this] { shabdaCommand(); });

    // The table of forms.
    frCase = new QFrame(client);
    frCase->setObjectName(QStringLiteral("frCase"));
    frCase->setFrameShape(QFrame::Box);
    frCase->setFrameShadow(QFrame::Sunken);
    for (int i = 0; i < 8; ++i) {
        lnV[i] = new QFrame(frCase);
        lnV[i]->setAutoFillBackground(true);
        QPalette p = lnV[i]->palette();
        p.setColor(QPalette::Window, i == 7 ? QColor(Qt::black) : QColor(128, 128, 128));
        lnV[i]->setPalette(p);
    }
    for (int i = 0; i < 3; ++i) {
        line1[i] = new QFrame(frCase);
        line1[i]->setAutoFillBackground(true);
        QPalette p = line1[i]->palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        line1[i]->setPalette(p);
    }
    for (int k = 0; k < 12; ++k) {
        lblCase[k] = new QLabel(frCase);
        lblCase[k]->setTextFormat(Qt::PlainText);
    }
    lblCase[0]->setAlignment(Qt::AlignCenter);
    // Cells count from 1 to 24, as the engine numbers its endings, and lblResult[0] is not used.
    // The arrays of a DeclinedWord count from 0, so cell k shows captions[k - 1].
    for (int k = 1; k <= 24; ++k) {
        lblResult[k] = new ShabdaCell(k, frCase);
        lblResult[k]->setObjectName(QStringLiteral("lblResult%1").arg(k));
        lblResult[k]->setToolTip(QString::fromLatin1(kCellTip));
        plainLook(lblResult[k]);
        lblResult[k]->setFont(s_.display.romanFont());
        lblResult[k]->setText(QStringLiteral(" "));
        connect(lblResult[k], &ShabdaCell::clicked, this, [this](int index) { lblResult_Click(index); });
    }

    // The Rupa-Siddhi grids.
    views_ = new SiddhiViews(this, SiddhiOwner::Shabda, s_.display, s_.jumps, BackTarget::Shabdarupa);
    for (GridAdapter* g : {views_->fgSandhiShort, views_->fgSandhiDetails}) {
        // The grids are made with the window as parent and moved under the client widget here,
        // because applyLayout places them in its coordinates.
        g->setParent(client);
        g->setFont(s_.display.romanFont());
    }
    views_->setfgViews();
    for (QAction* a : views_->mRuleApplied)
        connect(a, &QAction::triggered, this, [this] { shabdaResultClick(); });

    // Menus.
    const std::map<Command, QAction*> items =
        buildWindowMenus(menuBar, CommandWindow::Shabdarupa, this,
                         {{Command::ShabdaBrief, views_->mRuleApplied[0]}, {Command::ShabdaDetail, views_->mRuleApplied[1]}});
    mView = menuBar->findChild<QMenu*>(QStringLiteral("mView"), Qt::FindDirectChildrenOnly);
    // at() throws when the menu table has no such command, so each command fetched this way must
    // be in the menus of this window.
    mEngDev = items.at(Command::ShabdaDevanagari);
    connect(mEngDev, &QAction::triggered, this, [this] { mEngDev_Click(); });
    mGana = items.at(Command::ShabdaGanapatha);
    // The entry is greyed out when the caller gave no way to open that window. This is settled
    // once, at construction.
    mGana->setEnabled(static_cast<bool>(s_.openGanapatha));
    connect(mGana, &QAction::triggered, this, [this] {
        if (s_.openGanapatha)
            s_.openGanapatha();
    });
    mAmaraIndex = items.at(Command::ShabdaAmaraIndex);
    mAmaraIndex->setEnabled(static_cast<bool>(s_.openAmaraIndex));
    connect(mAmaraIndex, &QAction::triggered, this, [this] {
        if (s_.openAmaraIndex)
            s_.openAmaraIndex();
    });

    client->installEventFilter(this); // its resizes lay the window out
    setTabOrder(coAmara, pbShabda);
    setTabOrder(pbShabda, coGender);
    coAmara->setFocus();
}

// ---- layout and script ----

void frmShabda::applyLayout()
{
    // Pixel sizes are turned into twips, shabdaLayout divides the space in twips, and each result
    // is turned back at the window's dpi. A minimised window is left alone; changeEvent lays it
    // out once it is shown again.
    QWidget* client = coAmara->parentWidget();
    if (isMinimized() || !client)
        return;
    const double dpi = logicalDpi(this);
    const int innerW = pixelsToTwips(client->width(), dpi);
    const int innerH = pixelsToTwips(client->height(), dpi);
    // The outer width is never taken as smaller than the client width, even if the frame geometry
    // reports less.
    const int outerW = std::max(innerW, pixelsToTwips(frameGeometry().width(), dpi));
    const ShabdaLayout l = shabdaLayout(innerW, innerH, outerW);

    layoutSidePanel(client, *panel_);
    coAmara->setGeometry(twipsToPixels(l.coAmara, dpi));
    pbShabda->setGeometry(twipsToPixels(l.pbShabda, dpi));
    frGen->setGeometry(twipsToPixels(l.frGen, dpi));
    lblCap1->setGeometry(twipsToPixels(QRect(0, 120, 780, 300), dpi));
    coGender->setGeometry(twipsToPixels(QRect(780, 60, 855, 360), dpi));
    frCase->setGeometry(twipsToPixels(l.frCase, dpi));
    for (GridAdapter* g : {views_->fgSandhiShort, views_->fgSandhiDetails})
        g->setGeometry(twipsToPixels(l.grids, dpi));

    // The line rectangles have no thickness of their own and get this one. 15 twips are one pixel
    // at 96 dpi, and the lower bound keeps the lines visible when a low dpi would round them to
    // nothing.
    const int onePx = std::max(1, twipsToPixels(15, dpi));
    lnV[7]->setGeometry(twipsToPixels(QRect(10, 515, l.lineX2 - 10, 0), dpi).adjusted(0, 0, 0, onePx));
    for (int i = 0; i < 7; ++i)
        lnV[i]->setGeometry(twipsToPixels(QRect(10, kRowLineYs[i], l.lineX2 - 10, 0), dpi).adjusted(0, 0, 0, onePx));
    line1[0]->setGeometry(twipsToPixels(QRect(l.line1X[0], 120, 0, 4020), dpi).adjusted(0, 0, onePx, 0));
    line1[1]->setGeometry(twipsToPixels(QRect(l.line1X[1], 120, 0, 4020), dpi).adjusted(0, 0, onePx, 0));
    line1[2]->setGeometry(twipsToPixels(QRect(1680, 120, 0, 4020), dpi).adjusted(0, 0, onePx, 0));
    for (int k = 1; k <= 24; ++k)
        lblResult[k]->setGeometry(twipsToPixels(l.cells[k], dpi));

    // Captions: sized to their text; the number captions centred over their columns.
    lblCase[0]->setGeometry(twipsToPixels(QRect(120, 195, 1335, 315), dpi));
    // The captions must have their final width before the loop below, which moves each number
    // caption left by half its width to centre it.
    for (int k = 1; k < 12; ++k)
        lblCase[k]->adjustSize();
    for (int i = 0; i < 3; ++i) {
        const int centre = twipsToPixels(l.captionCentreX[i], dpi);
        lblCase[i + 1]->move(centre - lblCase[i + 1]->width() / 2, twipsToPixels(180, dpi));
    }
    static constexpr int kCaptionTops[8] = {600, 1020, 1500, 1980, 2400, 2880, 3360, 3780};
    // The second row, the vocative, is indented a little more than the others. Each caption is
    // raised by a quarter of its height, so the offset follows the font of the current script.
    for (int r = 0; r < 8; ++r)
        lblCase[4 + r]->move(twipsToPixels(r == 1 ? 180 : 120, dpi), twipsToPixels(kCaptionTops[r], dpi) -
                                                                          lblCase[4 + r]->height() / 4);
}

void frmShabda::applyCaptionScript()
{
    const bool dev = *devMode_;
    mEngDev->setText(dev ? QStringLiteral("Roman Script") : QStringLiteral("&Devanagari"));
    for (int k = 0; k < 12; ++k) {
        if (dev) {
            // Captions are two points smaller than the forms but not below 6: a size of 14 gives
            // 12, a size of 7 gives 6.
            lblCase[k]->setFont(s_.display.dvnFont(std::max(6, s_.display.dvnFontSize - 2)));
            lblCase[k]->setText(QString::fromStdString(dvnGlyphsToUnicode(std::string(trimBlanks(caseCaptionsDvn()[k])))));
        } else {
            // A sans font for the captions, 10 points, bold.
            lblCase[k]->setFont(s_.display.sansFont(10, true));
            lblCase[k]->setText(QString::fromStdString(std::string(trimBlanks(caseCaptionsRoman()[k]))));
        }
    }
    // The new texts and fonts have other widths, so the captions have to be sized and centred
    // again.
    applyLayout();
}

void frmShabda::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void frmShabda::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        applyLayout();
}

// ---- cells ----

void frmShabda::plainLook(ShabdaCell* cell)
{
    QPalette p = cell->palette();
    p.setColor(QPalette::Window, kButtonFace);
    p.setColor(QPalette::WindowText, Qt::black);
    cell->setPalette(p);
    cell->setFrameShape(QFrame::NoFrame);
}

// All cells are made plain first, so at most one is highlighted. An index outside 1 to 24 just
// removes the highlight but is still stored in curCell_. With keepLook nothing changes, not even
// curCell_.
void frmShabda::lblHiLight(int index, bool keepLook)
{
    if (keepLook)
        return;
    for (int k = 1; k <= 24; ++k)
        plainLook(lblResult[k]);
    if (index >= 1 && index <= 24) {
        ShabdaCell* c = lblResult[index];
        QPalette p = c->palette();
        p.setColor(QPalette::Window, kHighlightBack);
        p.setColor(QPalette::WindowText, Qt::white);
        c->setPalette(p);
        c->setFrameShape(QFrame::Box);
    }
    curCell_ = index;
}

// Without captionsToo only the highlight goes and the forms stay. curCell_ is not touched in
// either case, so a caller that wants no current cell must set it to 0 itself.
void frmShabda::clearCells(bool captionsToo)
{
    for (int k = 1; k <= 24; ++k) {
        plainLook(lblResult[k]);
        if (captionsToo)
            lblResult[k]->setText(QString());
    }
}

// Forms are stored in the internal Roman spelling and converted only for display. Devanagari takes
// two steps, first to the glyph bytes of the font and then to Unicode.
QString frmShabda::shownText(const std::string& roman) const
{
    if (*devMode_)
        return QString::fromStdString(dvnGlyphsToUnicode(convertToDvn(roman)));
    return romanDisplayText(roman);
}

void frmShabda::showCaptions(const DeclinedWord& word)
{
    const bool dev = *devMode_;
    const QFont f = dev ? s_.display.dvnFont() : s_.display.romanFont();
    for (int k = 1; k <= 24; ++k) {
        lblResult[k]->setFont(f);
        lblResult[k]->setText(shownText(word.captions[k - 1]));
    }
}

QString frmShabda::cellText(int index) const
{
    return index >= 1 && index <= 24 ? lblResult[index]->text() : QString();
}

// Gives the stored Roman form, whatever script is on show, where cellText gives the text as
// displayed. It is empty for an index outside the table or when no word is kept in slot_.
std::string frmShabda::cellCaption(int index) const
{
    const DeclinedWord* w = s_.store->slot(slot_);
    if (!w || index < 1 || index > 24)
        return {};
    return w->captions[index - 1];
}

void frmShabda::lblResult_Click(int index)
{
    // A click on the cell that is already current switches the grid between brief and detailed.
    // Callers that only want to show a cell again must therefore set curCell_ to 0 first: with
    // cell 5 current, lblResult_Click(5) would flip the view.
    if (index == curCell_ && index > 0)
        views_->flipView();
    if (index <= 0 || index > 24)
        return;
    lblHiLight(index, false);
    // An empty word box leaves the grid as it is, while the cell is still highlighted.
    if (!trimBlanks(wordText()).empty())
        shabdaResultClick();
    curCell_ = index;
    coAmara->setFocus();
}

// Fills the grid in view with the rule rows kept for the current cell. The rows come from the
// store, so changing cell or view does not run the engine again. With no word in slot_ the grid is
// emptied.
void frmShabda::shabdaResultClick()
{
    if (curCell_ < 1 || curCell_ > 24)
        return;
    views_->setDevanagariMode(*devMode_);
    const SiddhiGridKind kind = views_->detailShown() ? SiddhiGridKind::Detail : SiddhiGridKind::Brief;
    const DeclinedWord* w = s_.store->slot(slot_);
    if (!w) {
        views_->reset(kind);
        return;
    }
    views_->fill(kind, kind == SiddhiGridKind::Detail ? w->detailRows[curCell_ - 1] : w->briefRows[curCell_ - 1]);
}

// ---- word box, gender and the command ----

std::string frmShabda::wordText() const
{
    return typedIastToRoman(coAmara->currentText().toStdString());
}

void frmShabda::setWordText(std::string_view roman)
{
    // Replaces only the text in the box; the selected history entry stays the same, and textEdited
    // is not emitted, so the highlight survives.
    coAmara->setEditText(romanDisplayText(roman));
}

Gender frmShabda::selectedGender() const
{
    switch (coGender->currentIndex()) {
    case 1: return Gender::Feminine;
    case 2: return Gender::Neuter;
    default: return Gender::Masculine;
    }
}

void frmShabda::selectGender(Gender gender)
{
    const int index = gender == Gender::Feminine ? 1 : gender == Gender::Neuter ? 2 : 0;
    // Setting the index it already has would give no signal, so the rule is called directly.
    if (coGender->currentIndex() == index)
        genderChanged(); // the tooltip rule runs again, as a new choice would
    else
        coGender->setCurrentIndex(index);
}

void frmShabda::showRefusal(const std::string& text)
{
    PromptRequest r;
    r.title = std::string(kDeclineRefusalTitle);
    r.text = !text.empty() ? text
                           : kDeclineRefusalLines[0] + "\n" + kDeclineRefusalLines[1] + "\n" + kDeclineRefusalLines[2];
    r.buttons = PromptButtons::Ok;
    r.icon = PromptIcon::Information;
    s_.prompter->ask(r);
}

// The table, the grids and the current word are cleared before the message is shown, so no forms
// of an earlier word stand beside it. The word box is left as typed, to be corrected. An empty
// text gives the standard refusal.
void frmShabda::refuseWord(const std::string& text)
{
    curCell_ = 0;
    slot_ = 0;
    clearCells(true);
    views_->resetBoth();
    showRefusal(text);
}

std::string frmShabda::typedStem() const
{
    return std::string(trimBlanks(lowerShownRoman(wordText())));
}

// Feminine is refused as soon as it is chosen and the box goes back to M, so a later shabdaCommand
// reads masculine. settingGender_ is on during that step back because setCurrentIndex signals at
// once and would run this rule inside itself.
void frmShabda::genderChanged()
{
    if (settingGender_)
        return;
    const QString g = coGender->currentText().trimmed();
    if (g == QLatin1String("M")) {
        coGender->setToolTip(QStringLiteral("Masculine"));
    } else if (g == QLatin1String("N")) {
        coGender->setToolTip(QStringLiteral("Neuter"));
    } else if (g == QLatin1String("F")) {
        showRefusal();
        settingGender_ = true;
        coGender->setCurrentIndex(0);
        settingGender_ = false;
        coGender->setToolTip(QStringLiteral("Feminine"));
    }
}

// Empties the table, lets the engine derive the stem and collects each form with its brief and
// detailed rows through the sink. The finished word moves into the store, and the slot number it
// gets there is returned. Forms appear in Roman here, and shabdaCommand turns them to Devanagari
// afterwards when that script is on.
int frmShabda::declineNew(const std::string& stem, Gender gender)
{
    BusyCursor busy;
    views_->setDevanagariMode(*devMode_);
    views_->resetBoth();
    clearCells(true);
    DeclinedWord word;
    word.stem = stem;
    word.gender = gender;
    const QFont roman = s_.display.romanFont();
    // No events run while the engine derives: each cell is painted as its form arrives.
    NoEventPumpScope noPump;
    // The lambda refers to local variables of this call, so the sink may not be used after decline
    // returns.
    CellSink sink([&](const FormResult& r) {
        if (r.endingNum < 1 || r.endingNum > 24)
            return;
        const std::string caption = shabdaCaption(r);
        word.captions[r.endingNum - 1] = caption;
        word.briefRows[r.endingNum - 1] = r.briefRows;
        word.detailRows[r.endingNum - 1] = r.detailRows;
        ShabdaCell* cell = lblResult[r.endingNum];
        cell->setFont(roman);
        cell->setText(romanDisplayText(caption));
        // update() would only ask for a paint event, and none is handled before the engine has
        // finished. repaint() draws the cell now, so the table fills form by form.
        if (isVisible())
            cell->repaint();
    });
    engine_->decline(stem, gender, &sink);
    // Counts runs of the engine only; a word taken from the store does not add to it.
    ++derivations_;
    return s_.store->add(std::move(word));
}

void frmShabda::shabdaCommand()
{
    std::string text = wordText();
    if (containsEnterAWord(text)) {
        text.clear();
        setWordText(text);
    }
    skipGenderTip_ = false;
    fromIndex_ = false;
    if (text.empty())
        return;

    // The word is trimmed once, here: what is checked is what is declined and kept.
    const std::string stem = typedStem();
    // The lowered and trimmed stem goes back into the box, so the user sees the exact word that is
    // declined.
    setWordText(stem);
    if (stem.empty())
        return;
    const Gender gender = selectedGender();
    if (const std::optional<std::string> refusal = declineRefusal(stem, gender)) {
        refuseWord(*refusal); // the word stays in the box
        coAmara->setFocus();
        return;
    }
    BusyCursor busy;
    clearCells(true);

    // The gender letter is part of the key, so one stem declined in two genders has two history
    // entries. The search ignores the case of the stored items, and a word already there is not
    // added twice.
    const std::string key = shabdaEntryText(stem, std::string(1, genderLetter(gender)));
    const QString shownKey = romanDisplayText(key);
    int found = -1;
    for (int i = 0; i < coAmara->count(); ++i)
        if (coAmara->itemText(i).toLower() == shownKey) {
            found = i;
            break;
        }
    if (found < 0) {
        coAmara->addItem(shownKey);
        found = coAmara->count() - 1;
        // Adding the first item selects it in the box; the box keeps the word.
        setWordText(stem);
    }
    historyPos_ = found; // the history keys step from this word

    // find gives 0 for a word not declined in this run, and slots count up from 1.
    const int cached = s_.store->find(stem, gender);
    if (cached > 0) {
        slot_ = cached;
        showCaptions(*s_.store->slot(cached));
        if (curCell_ > 0) {
            // The same cell stays selected for the new word. curCell_ goes to 0 first, or the call
            // would count as a second click and flip the view.
            const int cell = curCell_;
            curCell_ = 0;
            lblResult_Click(cell);
        } else {
            lblResult_Click(1);
        }
        coAmara->setFocus();
        return;
    }

    slot_ = declineNew(stem, gender);
    if (*devMode_)
        showCaptions(*s_.store->slot(slot_));
    curCell_ = 0;
    lblResult_Click(1);
    coAmara->setFocus();
}

// Handles an entry chosen from the history, the index or the arrow keys. One with several genders
// leads to the gender prompt, a feminine one is refused, and any other sets box and gender. Text
// that is no entry, such as a bare stem when the script is switched, goes straight to the lookup
// at the end.
void frmShabda::coAmara_Click()
{
    historyPos_ = coAmara->currentIndex();
    skipGenderTip_ = false;
    const std::string text = wordText();
    if (const std::optional<ShabdaEntry> entry = parseShabdaEntry(text)) {
        const std::string stem = lowerRoman(entry->stem);
        if (entry->genders.size() >= 2) {
            setWordText(stem);
            // Set before the focus moves, because promptGotFocus reads the letters and then clears
            // them. A button that already has the focus gets no focus event, so the prompt is then
            // opened by hand.
            promptGenders_ = entry->genders;
            if (pbShabda->hasFocus())
                promptGotFocus();
            else
                pbShabda->setFocus();
            return;
        }
        // An entry without a gender letter is taken as masculine, and so is one whose letter
        // parseGender does not know.
        const char letter = entry->genders.empty() ? 'm' : entry->genders.back();
        const std::optional<Gender> g = parseGender(std::string_view(&letter, 1));
        setWordText(stem);
        if (g == Gender::Feminine) {
            // A feminine word: refused once (the choice of F says so and falls back to M), with
            // the table emptied. Declining it as masculine would give forms that are not its own.
            curCell_ = 0;
            slot_ = 0;
            clearCells(true);
            views_->resetBoth();
            selectGender(Gender::Feminine);
            return;
        }
        selectGender(g.value_or(Gender::Masculine));
        // The entry has settled the gender, so a click on the button shows no balloon. Any key
        // pressed in the word box turns the balloon on again.
        skipGenderTip_ = true;
        if (fromIndex_) {
            shabdaCommand();
            return;
        }
    }

    // Only words already declined are shown at once. For another word the table stays as it is
    // until the command is given.
    const int cached = s_.store->find(typedStem(), selectedGender());
    if (cached == 0)
        return;
    slot_ = cached;
    showCaptions(*s_.store->slot(cached));
    if (curCell_ > 0) {
        const int cell = curCell_;
        curCell_ = 0;
        lblResult_Click(cell);
    }
}

// Builds the text of a history entry and treats it as chosen, so the gender rules of coAmara_Click
// apply here too. With declineNow a single masculine or neuter gender is declined at once, while
// several genders still ask first. No genders at all means masculine.
void frmShabda::declineWord(std::string_view stem, std::string_view genders, bool declineNow)
{
    fromIndex_ = declineNow;
    setWordText(shabdaEntryText(stem, genders.empty() ? std::string_view("m") : genders));
    coAmara_Click();
    fromIndex_ = false;
}

// Captions are redrawn first. The forms follow through coAmara_Click, which finds the word in the
// store and writes its captions in the new script without deriving it again.
void frmShabda::mEngDev_Click()
{
    *devMode_ = !*devMode_;
    views_->setDevanagariMode(*devMode_);
    applyCaptionScript();
    coAmara_Click();
}

// ---- keyboard ----

void frmShabda::historyStep(int delta)
{
    historyStepping_ = true;
    // The position may stand one past the last entry, where the box is empty. With three entries,
    // 0 to 2, it is then 3, and Up leads to 2, the last word. A step beyond either end does
    // nothing.
    const int target = historyPos_ + delta;
    if (target < 0 || target >= coAmara->count())
        return;
    coAmara->setCurrentIndex(target);
    coAmara_Click();
}

// True means the key is used up; false passes it on to the box as normal typing. Enter is tried
// first, then the keys that walk the table while a cell is highlighted, then the history keys.
bool frmShabda::wordBoxKey(QKeyEvent* e)
{
    historyStepping_ = false;
    skipGenderTip_ = false;
    const int key = e->key();
    // Enter and the arrows of the number pad carry this modifier and should work as the main ones
    // do.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods & Qt::ShiftModifier)
        return false; // the chords type the letter
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        std::string text = wordText();
        if (containsEnterAWord(text)) {
            text.clear();
            setWordText(text);
        }
        if (trimBlanks(text).empty())
            return true;
        // Enter does not decline yet: it moves the focus to the button, where the gender prompt
        // opens, and a second Enter there runs the command. This is only a quick look at the
        // ending; shabdaCommand makes the full check.
        if (endsInDeclinableVowel(trimBlanks(text)))
            pbShabda->setFocus();
        else
            refuseWord();
        return true;
    }
    // Up and Down are the history's, also while a cell is highlighted: the same cell of the word
    // reached is shown. The other keys of the table walk it.
    const bool tableKey = key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Right ||
                          key == Qt::Key_Escape;
    if (curCell_ > 0 && tableKey && mods == Qt::NoModifier) {
        // The local variable above hides the method of the same name, hence this->.
        this->tableKey(key, mods);
        return true;
    }
    const bool down = key == Qt::Key_Down || key == Qt::Key_PageDown;
    const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
    if (down && coAmara->count() > 0) {
        const QString last = coAmara->itemText(coAmara->count() - 1);
        const QString gender = coGender->currentText().trimmed().toLower();
        const QString current = coAmara->currentText();
        // Compares the last entry without its padding with the word and gender in the boxes. A
        // last entry of deva with the letter m gives devam, as does deva in the box with M chosen,
        // so Down then goes past the end.
        if (!current.isEmpty() && last.left(int(kEntryHead)).trimmed() + last.right(1) == current + gender) {
            // Past the last entry: an empty box, an empty table and grid.
            historyStepping_ = true;
            historyPos_ += 1;
            coAmara->setEditText(QString());
            clearCells(true);
            views_->reset(views_->detailShown() ? SiddhiGridKind::Detail : SiddhiGridKind::Brief);
            return true;
        }
    }
    if (up) {
        historyStep(-1);
        return true;
    }
    if (down) {
        if (coAmara->currentText().isEmpty())
            return true;
        historyStep(+1);
        return true;
    }
    return false;
}

// Serves both the word box and keys that reach the window itself. Escape drops the highlight but
// keeps the forms.
void frmShabda::tableKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ShiftModifier)
        return;
    const int c = curCell_;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (c > 0)
            lblResult_Click(c);
        return;
    case Qt::Key_Escape:
        if (c > 0) {
            curCell_ = 0;
            clearCells(false);
        }
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (c > 0) {
            // curCell_ is kept here, so the word reached through the history shows the same cell
            // if it has been declined before.
            clearCells(false);
            coAmara->setFocus();
            historyStep(key == Qt::Key_PageUp ? -1 : +1);
        }
        return;
    default:
        break;
    }
    std::optional<CellKey> ck;
    switch (key) {
    case Qt::Key_Home: ck = CellKey::Home; break;
    case Qt::Key_End: ck = CellKey::End; break;
    case Qt::Key_Left: ck = CellKey::Left; break;
    case Qt::Key_Right: ck = CellKey::Right; break;
    case Qt::Key_Up: ck = CellKey::Up; break;
    case Qt::Key_Down: ck = CellKey::Down; break;
    default: break;
    }
    if (!ck)
        return;
    // A result of 0 means the key leads to no cell, and nothing happens.
    if (const int n = cellAfterKey(*ck, c))
        lblResult_Click(n);
}

void frmShabda::keyPressEvent(QKeyEvent* event)
{
    tableKey(event->key(), event->modifiers());
    event->accept();
}

// M, F and N choose the gender and Enter declines the word in the box. Keys with Shift are
// swallowed. The rest go on to the button, so Space still presses it.
bool frmShabda::promptKey(QKeyEvent* e)
{
    if (e->modifiers() & Qt::ShiftModifier)
        return true;
    switch (e->key()) {
    case Qt::Key_M: selectGender(Gender::Masculine); return true;
    case Qt::Key_F: selectGender(Gender::Feminine); return true;
    case Qt::Key_N: selectGender(Gender::Neuter); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!trimBlanks(wordText()).empty())
            shabdaCommand();
        return true;
    default:
        return false;
    }
}

void frmShabda::promptGotFocus()
{
    // The pointer is put on the button where the platform lets a program move it (not on
    // Wayland, nor offscreen); the balloon shows at the button at once in any case, without
    // waiting for the pointer to rest there.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QCursor::setPos(genderPromptPointerPos());
    if (!skipGenderTip_) {
        genderTip_ = std::make_unique<CTooltip>();
        genderTip_->HwndParentControl = pbShabda;
        genderTip_->Style = 1;
        genderTip_->Title = QStringLiteral("Gender Please?");
        if (const std::optional<QString> text = genderPromptText(promptGenders_))
            genderTip_->Text = *text;
        genderTip_->toolTip();
        if (TooltipWindow* tip = genderTip_->tipWindow())
            tip->showFor(QPoint(pbShabda->width() / 2, pbShabda->height() - 1)); // its tail on the button
    }
    // The letters serve one prompt only; a later arrival at the button must not show the genders
    // of an earlier entry.
    promptGenders_.clear();
}

QPoint frmShabda::genderPromptPointerPos() const
{
    return pbShabda->mapToGlobal(pbShabda->rect().center());
}

QWidget* frmShabda::genderTipWindow() const
{
    return genderTip_ ? genderTip_->tipWindow() : nullptr;
}

void frmShabda::promptLostFocus()
{
    if (genderTip_) {
        genderTip_->toolTipClose();
        genderTip_.reset();
    }
}

QString frmShabda::genderTipText() const
{
    return genderTip_ ? genderTip_->Text : QString();
}

QString frmShabda::genderTipTitle() const
{
    return genderTip_ ? genderTip_->Title : QString();
}

bool frmShabda::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed while createControls is still building the window, so events can
    // arrive before the grids exist.
    if (!coAmara || !views_)
        return QWidget::eventFilter(watched, event);
    // Only these events are handled; others (a child removed while a box is being destroyed)
    // must not touch the boxes.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::Resize)
        return QWidget::eventFilter(watched, event);
    if (watched == coAmara->parentWidget() && event->type() == QEvent::Resize) {
        applyLayout();
        return false;
    }
    if ((watched == coAmara->lineEdit() || watched == coAmara) && event->type() == QEvent::KeyPress)
        return wordBoxKey(static_cast<QKeyEvent*>(event));
    if (watched == coAmara->lineEdit() && event->type() == QEvent::FocusIn) {
        // The whole word is selected on arrival, so typing replaces it. The event goes on, since
        // the line edit needs it too.
        coAmara->lineEdit()->selectAll();
        return false;
    }
    if (watched == pbShabda) {
        switch (event->type()) {
        // The window losing and regaining the activation (a tip or a menu over it) neither
        // opens the prompt again nor closes it.
        case QEvent::FocusIn: {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && !promptOpen_) {
                promptOpen_ = true; // one prompt per arrival of the focus
                promptGotFocus();
            }
            break;
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
                promptOpen_ = false;
                promptLostFocus();
            }
            break;
        }
        case QEvent::KeyPress: return promptKey(static_cast<QKeyEvent*>(event));
        default: break;
        }
        return false;
    }
    // All keys but Tab and Backtab end here, so the combo box's own search by letter and its arrow
    // keys do not change the gender. Enter runs the rule for the current choice again.
    if (watched == coGender && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        switch (e->key()) {
        case Qt::Key_M: selectGender(Gender::Masculine); break;
        case Qt::Key_F: selectGender(Gender::Feminine); break;
        case Qt::Key_N: selectGender(Gender::Neuter); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!(e->modifiers() & Qt::ShiftModifier))
                genderChanged();
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false; // the focus may still leave the box
        default:
            break;
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the program's window ----

frmShabda* openShabdarupa(MorvenaApp& app)
{
    // Null when no window was opened or the tool is of another type.
    return qobject_cast<frmShabda*>(app.openTool(Command::Shabdarupa));
}

void registerShabdarupa(MorvenaApp& app)
{
    // Declined words are kept for the whole run, across closings of the window.
    auto store = std::make_shared<ShabdaStore>();
    // The function keeps its own share of the store, so the words outlive each window and a
    // reopened one finds them again.
    app.registerTool(Command::Shabdarupa, [store](MorvenaApp& a) -> QWidget* {
        ShabdaSetup setup;
        setup.store = store;
        // Points into the application's state, so the script chosen here holds for the program,
        // and the application must outlive the window.
        setup.devanagariMode = &a.state().display.devanagariMode;
        setup.display = toolDisplayOf(a.state().display);
        setup.jumps = a.browser() ? &a.jumps() : nullptr;
        setup.prompter = &a.prompter();
        // Asked when the window is made: a tool registered later leaves the menu entry greyed out
        // until the window is opened anew.
        if (a.isRegistered(Command::Ganapatha))
            setup.openGanapatha = [&a] { a.openTool(Command::Ganapatha); };
        // A top-level window of its own beside the parent window, opened maximised; closing it
        // ends it (the next use makes a new one).
        auto* w = new frmShabda(std::move(setup), a.parentWindow());
        attachAmaraIndex(*w, a);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowState(Qt::WindowMaximized);
        return w;
    });
}

} // namespace morvena
