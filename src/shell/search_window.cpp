/*
 * Lets the user search the sūtra texts for a word and browse the hits. A search copies what it
 * needs from the corpus on the window's thread, then a worker thread scans the copy and builds the
 * report document, and queued calls bring both back, where finishSearch fills the hit list and the
 * report pane. Choosing a hit moves the report to it, and a double click on a hit or a paragraph
 * goes to the browser through onJump. The worker owns the pending members until it is joined. Two
 * flags, inWordLookup_ and skipWordLookup_, keep the word box and word list from answering each
 * other's changes.
 */
#include "shell/search_window.h"

#include "controls/window_helpers.h"
#include "corpus/sutra_corpus.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "script/display_codec.h"
#include "script/text_util.h"
#include "shell/browser_interaction.h"
#include "shell/frm_sutra.h"
#include "shell/jump_protocol.h"
#include "shell/shell_state.h"
#include "views/sutra_view.h"
#include "views/rtf_reader.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace morvena {

namespace {

// Word entries and hit lines are held in the corpus's byte encoding and converted only for
// display. Comparisons with corpus data are made on the bytes, so typed text goes through toBytes
// first.
QString fromBytes(std::string_view roman)
{
    return QString::fromStdString(romanToIast(roman));
}

std::string toBytes(const QString& shown)
{
    return iastToRoman(shown.toStdString());
}

// Design sizes (twips) of the controls whose size the layout does not change.
constexpr double kWordTop = 240, kWordHeight = 315;
constexpr double kCountTop = 300, kCountWidth = 1635, kCountHeight = 255;
constexpr double kScriptFrameLeft = 60, kScriptFrameHeight = 495;
constexpr double kMsgTop = 2100, kMsgWidth = 2175, kMsgHeight = 375;
constexpr double kButtonWidth = 1035, kButtonHeight = 375;
// These limits serve three places: the layout clamps to them, the placement beside the browser
// never goes below them, and the constructor makes them the window's minimum and starting size.
constexpr double kMinWidth = 7000, kMinHeight = 5000;

} // namespace

// All values are twips. Rectangles of controls inside frSearch0 are relative to that frame; the
// two frames, the buttons and the message picture are relative to the window. At the minimum 7000
// by 5000 the upper frame is 6760 by 3925, which leaves the strip below it for the script frame
// and the buttons.
SearchLayout searchWindowLayout(double width, double height, double wordWidthBefore)
{
    SearchLayout l;
    l.width = width <= kMinWidth ? kMinWidth : width;
    l.height = height <= kMinHeight ? kMinHeight : height;
    const double f0w = l.width - 240;
    const double f0h = l.height - (kScriptFrameHeight + 580);
    l.frSearch0 = QRectF(60, 0, f0w, f0h);
    const double f1Top = l.frSearch0.top() + f0h + 40;
    // The script frame takes its width from the word box of the previous layout pass, which is why
    // the caller passes that width in and stores the new one afterwards.
    l.frSearch1 = QRectF(kScriptFrameLeft, f1Top, wordWidthBefore + 120, kScriptFrameHeight);
    l.picMsg = QRectF(l.frSearch1.left() + l.frSearch1.width() + 120, kMsgTop, kMsgWidth, kMsgHeight);
    // Word box, topic box and both lists share this width, a third of the frame less 240. With a
    // frame of 6760 it is about 2013, so the topic box starts near 4627 and ends 120 short of the
    // frame's right edge.
    const double wordWidth = f0w / 3 - 240;
    l.coWord = QRectF(120, kWordTop, wordWidth, kWordHeight);
    l.lblCnt = QRectF(f0w / 2 - kCountWidth / 2, kCountTop, kCountWidth, kCountHeight);
    l.coSTopic = QRectF(f0w - (wordWidth + 120), kWordTop, wordWidth, kWordHeight);
    const double listTop = kWordTop + 450;
    // The word list gets about half the frame and the hit list what remains. For a frame height of
    // 3925 the word list runs from 690 for 1782.5, the hit list starts at 2552.5 and is 1252.5
    // high, which leaves 120 at the bottom.
    const double listHeight = f0h / 2 - 180;
    l.lstWIdxE0 = QRectF(120, listTop, wordWidth, listHeight);
    const double hitsTop = listTop + listHeight + 80;
    const double reportLeft = wordWidth + 180;
    const double reportTop = listTop - 10;
    l.rtbSResult = QRectF(reportLeft, reportTop, f0w - (reportLeft + 120), f0h - (reportTop + 120));
    l.lstPniES0 = QRectF(120, hitsTop, wordWidth, f0h - (hitsTop + 120));
    const double buttonTop = f1Top + 80;
    // The buttons belong to the window while f0w is a frame width, so the frame's left offset of
    // 60 is worked in here. At 6760 Close starts at 5785 and ends at 6820, exactly the frame's
    // right edge; Search starts at 4630, leaving a gap of 120.
    const double closeLeft = f0w - (kButtonWidth - 60);
    l.cbClose = QRectF(closeLeft, buttonTop, kButtonWidth, kButtonHeight);
    l.cbSearch = QRectF(closeLeft - (kButtonWidth + 120), buttonTop, kButtonWidth, kButtonHeight);
    return l;
}

// A topic value outside the table, including a negative one that the cast turns into a huge index,
// falls back to the plain word "topic" instead of reading past the array.
QString notInstalledMessage(SearchTopic topic)
{
    const auto index = static_cast<std::size_t>(topic);
    const std::string_view name = index < kSearchTopics.size() ? kSearchTopics[index] : std::string_view("topic");
    return QStringLiteral("No %1 text is installed: no s\u016btra in the loaded s\u016btra file has any, "
                          "so a search in it finds nothing.")
        .arg(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
}

// Takes and returns twips. A browser 12000 by 9000 with its top at 500 gives a window 10600 by
// 8550 at (1200, 1360). The left edge is a fixed 1200 and does not follow the browser; keeping the
// result on the screen is left to Form_Activate.
QRectF searchWindowPlacement(const QRectF& browser)
{
    const double w = std::max(browser.width() - 1400, kMinWidth);
    const double h = std::max(browser.height() - 450, kMinHeight);
    return QRectF(1200, browser.top() + 860, w, h);
}

// ---- the window ------------------------------------------------------------------------------

frmSearch::frmSearch(SutraCorpus& corpus, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , corpus_(corpus)
    , romanFamily_(romanScreenFamilies().value(0))
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search"));

    frSearch0 = new QGroupBox(this);
    frSearch0->setObjectName(QStringLiteral("frSearch0"));
    frSearch1 = new QGroupBox(this);
    frSearch1->setObjectName(QStringLiteral("frSearch1"));

    coWord = new QComboBox(frSearch0);
    coWord->setObjectName(QStringLiteral("coWord"));
    coWord->setEditable(true);
    coWord->setInsertPolicy(QComboBox::NoInsert);
    // No completion from the history: Enter searches the word as typed, never an earlier word
    // that begins with it. The earlier words come from the list and with the arrow keys.
    coWord->setCompleter(nullptr);
    coWord->setMaxVisibleItems(12);

    coSTopic = new QComboBox(frSearch0);
    coSTopic->setObjectName(QStringLiteral("coSTopic"));
    coSTopic->setEditable(true);
    coSTopic->setInsertPolicy(QComboBox::NoInsert);
    for (std::string_view t : kSearchTopics)
        coSTopic->addItem(QString::fromLatin1(t.data(), static_cast<int>(t.size())));
    {
        QPalette p = coSTopic->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        coSTopic->setPalette(p);
    }

    lstWIdxE0 = new QListView(frSearch0);
    lstWIdxE0->setObjectName(QStringLiteral("lstWIdxE0"));
    lstWIdxE0->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one row and reuse its height for the others, which matters for a list
    // as long as a word index.
    lstWIdxE0->setUniformItemSizes(true);
    wordModel_ = new QStringListModel(this);
    lstWIdxE0->setModel(wordModel_);

    lstPniES0 = new QListWidget(frSearch0);
    lstPniES0->setObjectName(QStringLiteral("lstPniES0"));
    lstPniES0->setUniformItemSizes(true);
    for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(lstWIdxE0), static_cast<QAbstractItemView*>(lstPniES0)}) {
        QPalette p = list->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        p.setColor(QPalette::Text, Qt::black);
        list->setPalette(p);
    }

    rtbSResult = new QTextEdit(frSearch0);
    rtbSResult->setObjectName(QStringLiteral("rtbSResult"));
    rtbSResult->setReadOnly(true);
    rtbSResult->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The pane is only filled by program, so an undo history would just cost memory. The report
    // documents that later replace this one have it switched off as well.
    rtbSResult->document()->setUndoRedoEnabled(false);

    lblCnt = new QLabel(QStringLiteral("No Entries Found"), frSearch0);
    lblCnt->setObjectName(QStringLiteral("lblCnt"));
    lblCnt->setAlignment(Qt::AlignCenter);
    {
        QPalette p = lblCnt->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 192));
        lblCnt->setPalette(p);
    }
    lblCnt->hide();

    shpHiLight = new QFrame(frSearch0);
    shpHiLight->setObjectName(QStringLiteral("shpHiLight"));
    shpHiLight->setStyleSheet(QStringLiteral("QFrame#shpHiLight { border: 2px solid rgb(128,0,0); background: transparent; }"));
    // The highlight frame is raised above the control it surrounds, so mouse events must pass
    // through it or the control underneath would stop receiving clicks.
    shpHiLight->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpHiLight->hide();

    obLang0 = new QRadioButton(QStringLiteral("&Roman"), frSearch1);
    obLang0->setObjectName(QStringLiteral("obLang0"));
    obLang0->setChecked(true);
    obLang1 = new QRadioButton(QStringLiteral("&Devanagari"), frSearch1);
    obLang1->setObjectName(QStringLiteral("obLang1"));
    // Disabled, so the user cannot choose it; obLang_Click also returns at once for its index.
    obLang1->setEnabled(false);
    obLang0->setGeometry(twipsEdgesToPixels(QRectF(120, 180, 915, 255), logicalDpi(this)));
    obLang1->setGeometry(twipsEdgesToPixels(QRectF(1020, 180, 1215, 255), logicalDpi(this)));
    // Each option is as wide as its caption needs in the screen font; the Devanagari option moves
    // right as far as the Roman one grew, so the two never overlap.
    for (QRadioButton* option : {obLang0, obLang1})
        option->resize(std::max(option->width(), option->sizeHint().width()), option->height());
    // At 96 dpi the Devanagari option is designed to start at pixel 68. If the Roman option,
    // starting at 8, has grown to 70 pixels, its end is 78, and adding the same 8 as a gap moves
    // the Devanagari option to 86.
    obLang1->move(std::max(obLang1->x(), obLang0->geometry().right() + 1 + obLang0->x()), obLang1->y());

    cbSearch = new QPushButton(QStringLiteral("Sea&rch"), this);
    cbSearch->setObjectName(QStringLiteral("cbSearch"));
    cbClose = new QPushButton(QStringLiteral("&Close"), this);
    cbClose->setObjectName(QStringLiteral("cbClose"));

    picMsg = new QFrame(this);
    picMsg->setObjectName(QStringLiteral("picMsg"));
    lblM = new QLabel(QStringLiteral("Searching Please Wait ..."), picMsg);
    lblM->setObjectName(QStringLiteral("lblM"));
    {
        QFont f = lblM->font();
        f.setBold(true);
        lblM->setFont(f);
        QPalette p = lblM->palette();
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        lblM->setPalette(p);
        lblM->adjustSize();
        lblM->move(4, 5);
    }
    picMsg->hide();

    // The transliteration keys type letters into the word box; letters typed in the word list go
    // to the word box too.
    wordKeys_ = new KeyFilter(ChordTableId::BothCases, this);
    wordKeys_->attach(coWord);
    listKeys_ = new KeyFilter(ChordTableId::BothCases, this);
    listKeys_->setEntryBox(coWord);
    listKeys_->attach(lstWIdxE0);

    // Qt runs the most recently installed event filter first, so on an object with several filters
    // this window's eventFilter gets the event before those installed earlier.
    coWord->lineEdit()->installEventFilter(this);
    coWord->installEventFilter(this);
    lstWIdxE0->installEventFilter(this);
    lstPniES0->installEventFilter(this);
    rtbSResult->installEventFilter(this);
    // A text edit gets its key presses itself but its mouse events through the viewport, so both
    // need the filter.
    rtbSResult->viewport()->installEventFilter(this);

    connect(cbSearch, &QPushButton::clicked, this, &frmSearch::cbSearch_Click);
    connect(cbClose, &QPushButton::clicked, this, &frmSearch::cbClose_Click);
    connect(coWord, &QComboBox::editTextChanged, this, [this] { coWord_Change(); });
    connect(coSTopic, &QComboBox::editTextChanged, this, [this] { lstWIdxE0->setVisible(true); });
    // currentChanged comes for changes made by program as well as by the user; lstWIdxE_Click
    // tells them apart by inWordLookup_.
    connect(lstWIdxE0->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    lstWIdxE_Click(current.row());
            });
    connect(lstWIdxE0, &QListView::doubleClicked, this, [this] { searchThenFocus(lstWIdxE0); });
    // Moving the current row is what shows a hit, whether by mouse, by key or by setCurrentRow.
    // Code that clears or fills this list blocks its signals so that no hit is shown halfway.
    connect(lstPniES0, &QListWidget::currentRowChanged, this, [this] { lstPniES_Click(); });
    connect(lstPniES0, &QListWidget::itemDoubleClicked, this, [this] { lstPniES_DblClick(); });
    connect(obLang0, &QRadioButton::clicked, this, [this] { obLang_Click(0); });
    connect(obLang1, &QRadioButton::clicked, this, [this] { obLang_Click(1); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &frmSearch::cbClose_Click);

    // `Form_Load`.
    coSTopic->setCurrentIndex(0);
    applyFonts();
    const double dpi = logicalDpi(this);
    setMinimumSize(twipsEdgesToPixels(QRectF(0, 0, kMinWidth, kMinHeight), dpi).size());
    resize(twipsEdgesToPixels(QRectF(0, 0, kMinWidth, kMinHeight), dpi).size());
    // Called directly because Qt delivers the resize event of a hidden window only when it is
    // shown, and the controls need their places before that.
    Form_Resize();
}

// The worker uses this object through a raw pointer, and destroying a std::thread that is still
// joinable ends the program, so it is stopped and joined first. A finishSearch call still in the
// queue is dropped with the object, so the wait cursor has to be taken back here.
frmSearch::~frmSearch()
{
    stopWorker();
    if (restoreCursor_)
        QApplication::restoreOverrideCursor();
}

// Blocks until the worker returns. The flag is set before the join so that the scan can end early;
// stop_ is null until a first search has been started.
void frmSearch::stopWorker()
{
    if (stop_)
        stop_->store(true);
    if (worker_.joinable())
        worker_.join();
}

// An empty family or a size of zero or less keeps the present value, so a caller can change one
// without knowing the other.
void frmSearch::setRomanFont(const QString& family, int pointSize)
{
    if (!family.isEmpty())
        romanFamily_ = family;
    if (pointSize > 0)
        romanFontSize_ = pointSize;
    applyFonts();
}

// The topic box keeps its own font family and follows only the point size; the word box and the
// two lists take the Roman family as well.
void frmSearch::applyFonts()
{
    QFont roman(romanFamily_);
    roman.setPointSize(romanFontSize_);
    lstWIdxE0->setFont(roman);
    lstPniES0->setFont(roman);
    coWord->setFont(roman);
    QFont topic = coSTopic->font();
    topic.setPointSize(romanFontSize_);
    coSTopic->setFont(topic);
}

// wordEntries_ and the rows of wordModel_ must keep the same order and length, because row numbers
// are used as indexes into both. The flag makes lstWIdxE_Click ignore any change of the current
// row while the rows are replaced.
void frmSearch::fillWordLists()
{
    const WordIndex& index = corpus_.wordIndex();
    wordEntries_ = index.wordsE[0];
    QStringList shown;
    shown.reserve(static_cast<int>(wordEntries_.size()));
    for (const std::string& e : wordEntries_)
        shown.append(fromBytes(e));
    inWordLookup_ = true;
    wordModel_->setStringList(shown);
    inWordLookup_ = false;
}

// Setting the topic text also makes the word list visible, through the topic box's change signal.
// Form_Activate may run a second time when the window system activates the window, which does no
// harm because it moves the window only if its place differs.
void frmSearch::showWithTopic(const QString& topic)
{
    coSTopic->setEditText(topic);
    show();
    raise();
    activateWindow();
    Form_Activate();
    // The Kashika item puts the user straight into the word box; the other topics leave the
    // focus where the window had it.
    if (topic == QLatin1String("Kashika"))
        coWord->setFocus();
}

// ---- size and layout -------------------------------------------------------------------------

void frmSearch::Form_Activate()
{
    if (!browser_)
        return;
    const double dpi = logicalDpi(this);
    const QRect b(browser_->mapToGlobal(QPoint(0, 0)), browser_->size());
    // The browser's rectangle is in global pixels while the placement works in twips; at 96 dpi
    // one pixel is 15 twips.
    const auto tw = [dpi](int px) { return px * kTwipsPerInch / dpi; };
    const QRectF place = searchWindowPlacement(QRectF(tw(b.left()), tw(b.top()), tw(b.width()), tw(b.height())));
    QRect px = twipsEdgesToPixels(place, dpi);
    // Within the screen's available area, frame and all, whatever the size of the browser.
    if (const QScreen* screen = browser_->screen())
        px = fitWindowToArea(px, windowFrameMargins(this), screen->availableGeometry(), minimumSize());
    if (geometry() != px)
        setGeometry(px);
}

// Converts the window size to twips, computes the layout, and converts each rectangle back to
// pixels. Controls whose captions or fonts need more room than the design gives are widened or
// heightened afterwards, so those checks must come after the conversion.
void frmSearch::Form_Resize()
{
    const double dpi = logicalDpi(this);
    const double tpp = kTwipsPerInch / dpi;
    layout_ = searchWindowLayout(width() * tpp, height() * tpp, wordWidthTw_);
    // Kept for the next pass, where it sets the width of the script frame.
    wordWidthTw_ = layout_.coWord.width();
    frSearch0->setGeometry(twipsEdgesToPixels(layout_.frSearch0, dpi));
    // The script frame holds both options whole; the message picture stays to its right.
    QRect script = twipsEdgesToPixels(layout_.frSearch1, dpi);
    // The Roman option's left margin is added after the Devanagari option's right edge, so the
    // frame has about the same space on both sides.
    script.setWidth(std::max(script.width(), obLang1->geometry().right() + obLang0->geometry().left()));
    frSearch1->setGeometry(script);
    QRect message = twipsEdgesToPixels(layout_.picMsg, dpi);
    message.moveLeft(std::max(message.left(), script.right() + 8));
    picMsg->setGeometry(message);
    cbSearch->setGeometry(twipsEdgesToPixels(layout_.cbSearch, dpi));
    cbClose->setGeometry(twipsEdgesToPixels(layout_.cbClose, dpi));
    QRect word = twipsEdgesToPixels(layout_.coWord, dpi);
    // The design height is fixed in twips but the font can be enlarged, so the box is never lower
    // than its size hint; the topic box below gets the same treatment.
    word.setHeight(std::max(word.height(), coWord->sizeHint().height()));
    coWord->setGeometry(word);
    QRect topic = twipsEdgesToPixels(layout_.coSTopic, dpi);
    topic.setHeight(std::max(topic.height(), coSTopic->sizeHint().height()));
    coSTopic->setGeometry(topic);
    // The count label stays centred and is as wide as its longest caption needs.
    QRect count = twipsEdgesToPixels(layout_.lblCnt, dpi);
    const QFontMetrics metrics(lblCnt->font());
    const int needed = std::max({metrics.horizontalAdvance(QStringLiteral("No Matchings Found")),
                                 metrics.horizontalAdvance(QStringLiteral("Count: 00000")),
                                 metrics.horizontalAdvance(QStringLiteral("Not Installed"))})
        + metrics.averageCharWidth();
    // Widens around the old centre, so the label stays in the middle of the frame when the font
    // needs more than the design width.
    if (count.width() < needed)
        count = QRect(count.center().x() - needed / 2, count.top(), needed, count.height());
    lblCnt->setGeometry(count);
    lstWIdxE0->setGeometry(twipsEdgesToPixels(layout_.lstWIdxE0, dpi));
    lstPniES0->setGeometry(twipsEdgesToPixels(layout_.lstPniES0, dpi));
    rtbSResult->setGeometry(twipsEdgesToPixels(layout_.rtbSResult, dpi));
}

void frmSearch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

bool frmSearch::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void frmSearch::closeEvent(QCloseEvent* event)
{
    // The window is only hidden; its hits, report and word history stay.
    event->ignore();
    cbClose_Click();
}

// Hiding does not stop a running search: the scan goes on and finishSearch fills the hidden
// window.
void frmSearch::cbClose_Click()
{
    hide();
}

void frmSearch::obLang_Click(int index)
{
    if (index != 0)
        return; // the Devanagari script is not offered
    applyFonts();
    Form_Resize();
}

// The control must be a child of frSearch0, since its geometry is used directly for the highlight
// frame, which is a child of the same frame. At 96 dpi the margins of 20, 40 and 50 twips round to
// 1, 3 and 3 pixels.
void frmSearch::highlight(QWidget* control, int leftTwips)
{
    const double tpp = kTwipsPerInch / logicalDpi(this);
    const auto px = [tpp](double twips) { return static_cast<int>(std::lround(twips / tpp)); };
    const QRect g = control->geometry();
    shpHiLight->setGeometry(g.left() - px(leftTwips), g.top() - px(20), g.width() + px(50), g.height() + px(40));
    shpHiLight->show();
    shpHiLight->raise();
}

// ---- word box and word list ------------------------------------------------------------------

void frmSearch::coWord_Change()
{
    if (skipWordLookup_) {
        skipWordLookup_ = false;
        return;
    }
    // isVisibleTo asks whether the list would show if the window did, so the lookup also works
    // while the window itself is hidden.
    if (!lstWIdxE0->isVisibleTo(this))
        return;
    const QString text = coWord->currentText();
    // Entries in the index begin with a space, so the key needs one too. If the converted text is
    // "ga", the key is " ga" and matches the first entry starting with those three bytes; an entry
    // shorter than the key compares unequal.
    const std::string key = concat({" ", toBytes(text)});
    for (std::size_t i = 0; i < wordEntries_.size(); ++i) {
        if (wordEntries_[i].compare(0, key.size(), key) != 0)
            continue;
        // While the flag is set lstWIdxE_Click ignores the row change. Otherwise it would replace
        // the few letters typed so far with the whole word and take the focus from the user in the
        // middle of typing.
        inWordLookup_ = true;
        const QModelIndex idx = wordModel_->index(static_cast<int>(i));
        lstWIdxE0->setCurrentIndex(idx);
        lstWIdxE0->scrollTo(idx);
        coWord->setFocus();
        coWord->lineEdit()->setCursorPosition(static_cast<int>(text.size()));
        inWordLookup_ = false;
        return;
    }
}

void frmSearch::lstWIdxE_Click(int row)
{
    if (inWordLookup_ || row < 0 || row >= static_cast<int>(wordEntries_.size()))
        return;
    const QString word = fromBytes(wordEntries_[row]).trimmed();
    // The flag is set only when the text really changes. Setting the same text sends no change
    // signal, so the flag would stay set and swallow the user's next keystroke in the word box.
    if (coWord->currentText() != word) {
        skipWordLookup_ = true;
        coWord->setEditText(word);
    }
    lstWIdxE0->setFocus();
}

// ---- the search ------------------------------------------------------------------------------

void frmSearch::searchThenFocus(QWidget* control)
{
    if (!isSearching())
        getRecToSearch();
    control->setFocus();
    // The first hit takes the focus into the report when the scan ends; then it comes back here.
    focusAfterSearch_ = isSearching() ? control : nullptr;
}

void frmSearch::cbSearch_Click()
{
    // A search from the button leaves the focus in the report at the first hit, so a target noted
    // by an earlier Enter must not survive.
    focusAfterSearch_ = nullptr;
    if (isSearching()) {
        // "Abort": the scan stops at the next sūtra and shows what it found so far.
        if (stop_)
            stop_->store(true);
        return;
    }
    getRecToSearch();
}

// Starts a search and returns at once; the results arrive through finishSearch. It must run on the
// window's thread, because it touches controls and takes the snapshot from the corpus.
void frmSearch::getRecToSearch()
{
    if (isSearching())
        return;
    if (onZoomReset)
        onZoomReset();
    const QString typed = coWord->currentText();
    bool exact = true;
    searchWord_ = iastToRoman(typed.toStdString(), &exact);
    // Returns before anything is cleared, so with an empty word the hits and report of the last
    // search stay on display.
    if (searchWord_.empty())
        return;

    // Word history: the drop-down list keeps every word searched, without duplicates.
    if (coWord->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        // With the box's signals blocked no change signal would use up a pending skip, so it is
        // cleared by hand. The blocker keeps the added item from starting a word lookup.
        skipWordLookup_ = false;
        const QSignalBlocker block(coWord);
        coWord->addItem(typed);
        coWord->setEditText(typed);
    }

    {
        const QSignalBlocker block(lstPniES0);
        lstPniES0->clear();
    }
    result_ = {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack in Qt, so each one set needs exactly one restore. This flag records
    // the debt, which either finishSearch or the destructor pays.
    restoreCursor_ = true;
    cbSearch->setText(QStringLiteral("Abo&rt"));
    picMsg->show();
    picMsg->raise();
    rtbSResult->clear();
    QFont roman(romanFamily_);
    roman.setPointSize(romanFontSize_);
    lstPniES0->setFont(roman);

    // The scan works on its own copy of what it reads; the browser's records stay as they are.
    auto snapshot = std::make_shared<TextSearchSnapshot>(TextSearchSnapshot::take(corpus_, coSTopic->currentText().toStdString()));
    // Remembered because the user can change the topic box during the scan, and the "not
    // installed" message must name the topic that was searched.
    searchedTopic_ = snapshot->topic();
    // Each search gets a flag of its own. The worker holds a shared copy, and comparing that copy
    // with stop_ later tells whether a queued call still belongs to the current search.
    stop_ = std::make_shared<std::atomic<bool>>(false);
    // A word with a letter that no byte of the texts shows can occur in no text: it finds nothing
    // (its '?' must not match a question mark).
    const std::string word = exact ? searchWord_ : std::string();
    auto stop = stop_;
    QThread* uiThread = thread();
    // The thread captures this as a raw pointer, which holds because the destructor joins it. It
    // must not touch any widget; it writes pendingResult_ and pendingReport_, which the window's
    // thread reads only after the join.
    worker_ = std::thread([this, snapshot, word, stop, uiThread] {
        TextSearchOptions options;
        options.stop = stop.get();
        pendingResult_ = std::make_unique<TextSearchResult>(runTextSearch(*snapshot, word, options));
        // The report is only read, never written back, so its runs need not keep their bytes.
        RtfReadOptions readOnly;
        readOnly.keepSourceBytes = false;
        // A long report is read in two goes: first the paragraphs that fill the pane, shown at
        // once, then the whole, which takes the place of the first part when it is ready (its
        // beginning is the same, so the pane shows no change but the rest).
        const std::string opening = reportOpening(*pendingResult_, kReportOpeningLines);
        if (!opening.empty() && !stop->load()) {
            // The shared pointer makes the queued call copyable although the document has a single
            // owner. If the call is refused or never delivered, the document is freed with the
            // last copy; if it is shown, release() hands it to the pane.
            auto first = std::make_shared<std::unique_ptr<QTextDocument>>(std::make_unique<QTextDocument>());
            (*first)->setUndoRedoEnabled(false);
            readRtfIntoDocument(first->get(), opening, readOnly);
            (*first)->moveToThread(uiThread);
            QMetaObject::invokeMethod(this, [this, first, stop] {
                // Runs on the window's thread, possibly some time after posting, so it checks
                // again that the search was not aborted and is still the current one.
                if (!stop->load() && stop == stop_ && *first)
                    showReportDocument(first->release());
            }, Qt::QueuedConnection);
        }
        // The report is read into a document of its own here, away from the pane, so that a long
        // report neither blocks the window nor is laid out again at every piece of text.
        pendingReport_ = std::make_unique<QTextDocument>();
        pendingReport_->setUndoRedoEnabled(false);
        readRtfIntoDocument(pendingReport_.get(), pendingResult_->reportRtf, readOnly);
        // Qt lets an object be moved only from the thread it lives in, so the worker has to do
        // this before it ends. The pane could not become the document's parent across threads.
        pendingReport_->moveToThread(uiThread);
        // Queued calls to the same object arrive in the order they were posted, so the opening
        // part is handled before the full report takes its place.
        QMetaObject::invokeMethod(this, [this] { finishSearch(); }, Qt::QueuedConnection);
    });
}

// Runs on the window's thread, after a full scan and after an aborted one alike. The result and
// the report must be in place before the first row is selected, because that selection at once
// reads both through hitRange.
void frmSearch::finishSearch()
{
    // Joining first makes the worker's results safe to read here.
    if (worker_.joinable())
        worker_.join();
    if (!pendingResult_ || !pendingReport_)
        return;
    result_ = std::move(*pendingResult_);
    pendingResult_.reset();
    showReportDocument(pendingReport_.release());
    cbSearch->setText(QStringLiteral("Sea&rch"));

    {
        const QSignalBlocker block(lstPniES0);
        // Rows are added in the order of hitLines, so a row number is also the index of its hit.
        for (const HitLine& line : result_.hitLines)
            lstPniES0->addItem(fromBytes(line.text));
    }
    lblCnt->show();
    if (result_.found) {
        lblCnt->setText(QStringLiteral("Count: %1").arg(result_.count));
        // The row change runs lstPniES_Click, which puts the focus into the report. That is why
        // focusAfterSearch_ is applied further down and not here.
        lstPniES0->setCurrentRow(0); // shows the first hit
    } else if (result_.noText) {
        // No sūtra has any text in this view: the commentary is not in the corpus, and "nothing
        // found" would send the user looking for another spelling. The report pane says which.
        lblCnt->setText(QStringLiteral("Not Installed"));
        rtbSResult->setPlainText(notInstalledMessage(searchedTopic_));
    } else {
        lblCnt->setText(QStringLiteral("No Matchings Found"));
    }
    if (restoreCursor_) {
        QApplication::restoreOverrideCursor();
        restoreCursor_ = false;
    }
    if (focusAfterSearch_) {
        focusAfterSearch_->setFocus();
        focusAfterSearch_ = nullptr;
    }
    // Called last, with the controls, cursor and focus already settled, so a handler sees the
    // finished state.
    if (onSearchDone)
        onSearchDone();
    emit searchFinished();
}

// Takes ownership of the report, which must already live on the window's thread. The old document
// is deleted only after the pane has switched to the new one, so the pane never refers to a
// deleted document. The wait message goes as soon as a first part can be read.
void frmSearch::showReportDocument(QTextDocument* report)
{
    // The report goes straight from memory into the pane; the document it replaces goes.
    // (The pane deletes its own first document itself; the ones set here are this window's.)
    QTextDocument* old = rtbSResult->document();
    const bool ours = old && old->parent() == rtbSResult;
    report->setParent(rtbSResult);
    rtbSResult->setDocument(report);
    if (ours)
        delete old;
    picMsg->hide();
}

// Returns true once no search is running, false when the time ran out first. Events must be
// processed while waiting, because finishSearch itself arrives through the event queue; the short
// sleep keeps the loop from using a full processor core.
bool frmSearch::waitForSearch(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (isSearching() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (isSearching())
            QThread::msleep(1);
    }
    return !isSearching();
}

// ---- hits and jumps --------------------------------------------------------------------------

QString frmSearch::shownWord() const
{
    return fromBytes(searchWord_);
}

// Gives the character positions in the report where the hit's text starts and ends. A hit covers
// consecutive report paragraphs and each paragraph one or more text blocks, so the end comes from
// the last block of the last paragraph. paragraphCount must be at least 1, and the pane must hold
// the full report.
std::pair<int, int> frmSearch::hitRange(int hitLine) const
{
    const HitLine& line = result_.hitLines.at(hitLine);
    const QTextDocument* doc = rtbSResult->document();
    const ReportParagraph& first = result_.paragraphs.at(line.firstParagraph);
    const ReportParagraph& last = result_.paragraphs.at(line.firstParagraph + line.paragraphCount - 1);
    const QTextBlock head = doc->findBlockByNumber(first.firstBlock);
    const QTextBlock tail = doc->findBlockByNumber(last.firstBlock + last.blockCount - 1);
    if (!head.isValid())
        return {0, 0};
    // The text starts after the reference, the tab and the two characters behind it.
    const int tab = head.text().indexOf(QLatin1Char('\t'));
    // For a block starting at 200 with the text "1.1.1", a tab and two more characters, the tab is
    // at 5 and the start is 208. The limit keeps a very short line inside its own block; without a
    // tab the block's beginning is used.
    const int start = head.position() + (tab >= 0 ? std::min(tab + 3, head.length() - 1) : 0);
    // A block's length counts its closing separator. A last block at 300 with 19 characters has
    // length 20, so the end is 319, just behind the last character.
    const int end = tail.isValid() ? tail.position() + tail.length() - 1 : doc->characterCount() - 1;
    return {start, std::max(start, end)};
}

// Shows the current hit: selects the searched word in it, or only places the cursor at its start
// when the word is not found there. That difference matters to reportKeyDown, which walks through
// the hits only while something is selected.
void frmSearch::lstPniES_Click()
{
    const int row = lstPniES0->currentRow();
    if (row < 0 || row >= static_cast<int>(result_.hitLines.size()))
        return;
    const auto [start, end] = hitRange(row);
    rtbSResult->setFocus();
    QTextCursor cursor(rtbSResult->document());
    cursor.setPosition(start);
    const QString word = shownWord();
    if (!word.isEmpty()) {
        // The first occurrence inside the hit's own paragraphs.
        const QTextCursor found = rtbSResult->document()->find(word, start, QTextDocument::FindCaseSensitively);
        // find searches on to the end of the document, so a match ending beyond this hit belongs
        // to a later one and is ignored.
        if (!found.isNull() && found.selectionEnd() <= end)
            cursor = found;
    }
    rtbSResult->setTextCursor(cursor);
    rtbSResult->ensureCursorVisible();
}

void frmSearch::lstPniES_DblClick()
{
    const int row = lstPniES0->currentRow();
    if (row < 0 || row >= static_cast<int>(result_.hitLines.size()))
        return;
    if (onJump)
        onJump(result_.hitLines[row].sutra);
}

// Needs the paragraphs sorted by firstBlock. upper_bound finds the first paragraph starting after
// the block, and the one before it is the candidate. With paragraphs at block 0 (two blocks) and
// block 3 (one block), block 1 gives index 0, block 3 gives index 1, and block 2 lies in the gap
// and gives nothing.
std::optional<int> frmSearch::paragraphAt(int position) const
{
    const QTextBlock block = rtbSResult->document()->findBlock(position);
    if (!block.isValid())
        return std::nullopt;
    const int b = block.blockNumber();
    const auto& paras = result_.paragraphs;
    auto it = std::upper_bound(paras.begin(), paras.end(), b,
                               [](int blockNo, const ReportParagraph& p) { return blockNo < p.firstBlock; });
    if (it == paras.begin())
        return std::nullopt;
    --it;
    if (b >= it->firstBlock + it->blockCount)
        return std::nullopt;
    return static_cast<int>(it - paras.begin());
}

void frmSearch::rtbSResult_DblClick(int position)
{
    const QTextBlock block = rtbSResult->document()->findBlock(position);
    if (!block.isValid() || block.text().trimmed().isEmpty())
        return; // an empty line names no sūtra
    const auto para = paragraphAt(position);
    if (!para)
        return;
    if (onJump)
        onJump(result_.paragraphs[*para].sutra);
}

// Starts one character past the beginning of the present selection, so a match at 40 is followed
// by a search from 41 and overlapping matches are found too. When nothing follows, the search
// starts again from the top, so a single occurrence finds itself.
void frmSearch::findNextInReport()
{
    const QString word = shownWord();
    if (word.isEmpty())
        return;
    QTextDocument* doc = rtbSResult->document();
    const int c = rtbSResult->textCursor().selectionStart();
    QTextCursor found = doc->find(word, c + 1, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        found = doc->find(word, 0, QTextDocument::FindCaseSensitively);
    if (!found.isNull()) {
        rtbSResult->setTextCursor(found);
        rtbSResult->ensureCursorVisible();
    }
}

bool frmSearch::reportKeyDown(QKeyEvent* key)
{
    // Combinations such as Shift with an arrow or Ctrl+C keep their usual meaning for selecting
    // and copying in the text.
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!rtbSResult->textCursor().hasSelection())
            return false;
        // The hit list walks on and shows the next hit, which brings the focus back here.
        lstPniES0->setFocus();
        // Posted rather than sent, so the list handles the key after the report has finished with
        // this one. Qt owns and deletes a posted event, hence the plain new.
        QCoreApplication::postEvent(lstPniES0, new QKeyEvent(QEvent::KeyPress, key->key(), Qt::NoModifier));
        return true;
    case Qt::Key_F3:
        findNextInReport();
        return true;
    default:
        return false;
    }
}

// Returning true ends an event here, so the control does not act on it as well. Qt sends the
// focus-out event before the next control's focus-in, so hiding the highlight when the word list
// is left does not undo the one drawn for the control that follows.
bool frmSearch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == coWord->lineEdit() || watched == coWord) {
        if (type == QEvent::FocusIn)
            highlight(coWord);
        // The keyboard's keys reach the combo box, which hands them on to its line edit; either
        // may see Enter first.
        if (type == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                searchThenFocus(coWord);
                return true;
            }
        }
    } else if (watched == lstWIdxE0) {
        if (type == QEvent::FocusIn)
            highlight(lstWIdxE0);
        else if (type == QEvent::FocusOut)
            shpHiLight->hide();
        else if (type == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                searchThenFocus(lstWIdxE0);
                return true;
            }
        }
    } else if (watched == lstPniES0) {
        if (type == QEvent::FocusIn)
            highlight(lstPniES0);
    } else if (watched == rtbSResult) {
        if (type == QEvent::KeyPress && reportKeyDown(static_cast<QKeyEvent*>(event)))
            return true;
    } else if (watched == rtbSResult->viewport()) {
        if (type == QEvent::MouseButtonPress)
            highlight(rtbSResult, 10);
        else if (type == QEvent::MouseButtonDblClick) {
            const auto* me = static_cast<QMouseEvent*>(event);
            // The mouse position is relative to the viewport, which is what cursorForPosition
            // expects. Returning true also keeps the text edit from selecting the word under the
            // mouse.
            rtbSResult_DblClick(rtbSResult->cursorForPosition(me->position().toPoint()).position());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the browser's Search window -------------------------------------------------------------

frmSearch* attachSearchWindow(frmSutra& browser, ShellState& state)
{
    auto* win = new frmSearch(state.corpus, &browser);
    win->setWindowFlag(Qt::Window, true);
    win->setBrowser(&browser);
    // Either setting alone is enough to call this, since setRomanFont ignores an empty family or a
    // size of zero.
    if (!state.display.romanFamily.empty() || state.display.romanFontSize > 0)
        win->setRomanFont(QString::fromStdString(state.display.romanFamily), state.display.romanFontSize);

    // Becomes null when the browser is destroyed, so the callbacks can test for it before use.
    QPointer<frmSutra> b(&browser);
    ShellState* s = &state;
    win->onJump = [b, s, win](int sutra) {
        SutraJumps* jumps = b ? sutraJumpsOf(b.data()) : nullptr;
        if (!jumps)
            return;
        // The hit's own sūtra: its reference for the Aṣṭādhyāyī lists, its Siddhānta or Laghu
        // number for those lists.
        const KaumudiNumbers n = s->corpus.kaumudiNumbers(sutra);
        // Both numbers travel in one string: Siddhānta 12 and Laghu 5 give "12/5".
        const std::string cell = std::to_string(n.siddhanta) + "/" + std::to_string(n.laghu);
        jumps->jumpToSutra(s->corpus.reference(sutra), cell, BackTarget::Search, win);
    };
    // Called at the start of each search attempt, before the word is checked, so the zoom level
    // also returns to 1 when the word box is empty.
    win->onZoomReset = [s, b] {
        s->display.zoomLevel = 1;
        if (b)
            b->refreshCommands();
    };
    win->onSearchDone = [b] {
        if (b && b->view())
            b->view()->quoteKeyToggle = false;
    };
    return win;
}

} // namespace morvena
