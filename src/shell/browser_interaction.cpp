#include "shell/browser_interaction.h"

#include "platform/key_filter.h"
#include "platform/twips.h"
#include "platform/win_keys.h"
#include "script/display_codec.h"
#include "script/key_chords.h"
#include "shell/browser_actions.h"
#include "shell/frm_sutra.h"
#include "browse/index_pane.h"
#include "browse/index_search.h"
#include "shell/ref_editor.h"
#include "shell/shell_state.h"
#include "views/detail_pane.h"
#include "views/pane_typing.h"
#include "views/sutra_view.h"
#include "views/view_options.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QToolButton>

namespace morvena {

namespace {

constexpr int kBackButtonSize = 585;     // twips
constexpr int kBackButtonFromRight = 1000;
constexpr int kBackButtonFromBottom = 1250;

QIcon backArrowIcon(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 255, 192));
    p.setPen(QPen(QColor(0, 0, 125), 2));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QPainterPath arrow;
    const double s = size;
    arrow.moveTo(s * 0.22, s * 0.5);
    arrow.lineTo(s * 0.5, s * 0.24);
    arrow.lineTo(s * 0.5, s * 0.4);
    arrow.lineTo(s * 0.78, s * 0.4);
    arrow.lineTo(s * 0.78, s * 0.6);
    arrow.lineTo(s * 0.5, s * 0.6);
    arrow.lineTo(s * 0.5, s * 0.76);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 125));
    p.drawPath(arrow);
    return QIcon(pm);
}

bool hasDevanagari(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x0900 && c.unicode() <= 0x097F)
            return true;
    return false;
}

// The box's text as Roman bytes: IAST letters back to the Roman encoding, Devanagari through its
// Roman reading.
std::string searchTextOf(const QString& text)
{
    const std::string utf8 = text.toStdString();
    return hasDevanagari(text) ? unicodeDvnToRoman(utf8) : iastToRoman(utf8);
}

bool isBoxNavigationKey(std::uint16_t code)
{
    return code == 27 || code == 33 || code == 34 || code == 35 || code == 36 || code == 38 || code == 40;
}

// Brings a window to the front, through its MDI area when it lives in one.
void bringForward(QWidget* w)
{
    if (!w)
        return;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            if (sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
            break;
        }
    }
    w->show();
    w->raise();
    w->window()->raise();
    w->window()->activateWindow();
}

} // namespace

QString backToolTip(BackTarget target)
{
    switch (target) {
    case BackTarget::Search: return QStringLiteral("Back to Search");
    case BackTarget::Ganapatha: return QStringLiteral("Back to Ganapatha");
    case BackTarget::Sandhi: return QStringLiteral("Back to Sandhi");
    case BackTarget::Shabdarupa: break;
    }
    return QStringLiteral("Back to Shabdarupa");
}

void SutraJumps::jumpToSutra(std::string_view astadhyayiReference, std::string_view kaumudiCell, BackTarget back,
                             QWidget* sender)
{
    jumpTo(chooseJumpReference(displayedIndexList(), astadhyayiReference, kaumudiCell), back, sender);
}

BrowserInteraction::BrowserInteraction(frmSutra& browser, ShellState& state)
    : QObject(&browser), b_(browser), s_(state), box_(browser.indexSearchBox())
{
    setObjectName(QStringLiteral("browserInteraction"));

    // The search box: every change of its text runs one search. The key filter (installed last,
    // so it sees the keys first) types the transliteration letters; this object takes the rest.
    box_->installEventFilter(this);
    auto* chords = new KeyFilter(ChordTableId::BothCases, box_);
    chords->setTakesDevanagari(true); // the search reads either script
    chords->attach(box_);
    connect(box_, &QLineEdit::textChanged, this, [this] { tbIdxSearch_Change(); });

    pbBack_ = new QToolButton(b_.panesPanel());
    pbBack_->setObjectName(QStringLiteral("pbBack"));
    pbBack_->setAutoRaise(true);
    pbBack_->setCursor(Qt::PointingHandCursor);
    pbBack_->setToolTip(QStringLiteral("Go Back to Shabdarupa"));
    pbBack_->hide();
    connect(pbBack_, &QToolButton::clicked, this, &BrowserInteraction::backRule);

    refEditor_ = std::make_unique<RefEditor>(&s_.corpus, b_.view(), b_.detailFrame(), b_.referenceLabel(), b_.numberLabels());

    // Esc in an index list: the back rule while the back button shows, then the editor closes.
    b_.onBackRule = [this] {
        if (pbBack_->isVisible())
            backRule();
        refEditor_->hideBox();
    };

    paneTyping_ = std::make_unique<PaneTyping>(b_.detailPane(), b_.view(), &keys_);
    paneTyping_->setFontSizeSource([this] {
        return std::pair<int, int>{s_.display.dvnFontSize, s_.display.romanFontSize};
    });
    paneTyping_->setViewPopupSource([this]() -> QMenu* {
        ViewOptions* options = b_.viewOptions();
        return options && options->pop() ? options->pop()->mView : nullptr;
    });
}

BrowserInteraction::~BrowserInteraction() = default;

void BrowserInteraction::watchIndexList(QListView* list)
{
    // Installed after the browser's own filter, so it comes before the browser's key handling,
    // the menus' access keys and the shortcuts.
    list->installEventFilter(this);
}

std::optional<IndexListId> BrowserInteraction::displayedIndexList() const { return b_.pane().displayed(); }

void BrowserInteraction::placeBackButton()
{
    const double dpi = logicalDpi(&b_);
    const int side = twipsToPixels(kBackButtonSize, dpi);
    pbBack_->setIconSize(QSize(side - 4, side - 4));
    pbBack_->setIcon(backArrowIcon(side - 4));
    const QPoint inBrowser(b_.width() - twipsToPixels(kBackButtonFromRight, dpi),
                           b_.height() - twipsToPixels(kBackButtonFromBottom, dpi));
    pbBack_->setGeometry(QRect(b_.panesPanel()->mapFrom(&b_, inBrowser), QSize(side, side)));
}

void BrowserInteraction::tbIdxSearch_Change()
{
    // A jump's arrival shows the back button; the reference is then searched like typed text.
    if (!gotoRef_.empty()) {
        gotoRef_.clear();
        placeBackButton();
        pbBack_->show();
        pbBack_->raise();
    }
    const IndexSearchOutcome out = runIndexSearch(s_.corpus, b_.pane().displayed(), searchTextOf(box_->text()));
    if (out.show)
        b_.showIndexList(*out.show);
    if (!out.target)
        return;
    s_.browser.curListTag = std::string(indexListTag(*out.target));
    if (!out.row)
        return; // nothing matches: the selection and the pane stay
    b_.selectRow(*out.target, *out.row);
    if (QListView* list = b_.indexList(*out.target))
        list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtTop);
    if (box_->isVisible())
        box_->setFocus();
}

bool BrowserInteraction::tbIdxSearch_KeyDown(QKeyEvent* key)
{
    const std::uint16_t code = windowsKeyCode(*key);
    const std::uint16_t mods = windowsModifierBits(key->modifiers());
    if (!isBoxNavigationKey(code) || mods != 0)
        return false;
    b_.closeSearchBox();
    const std::optional<IndexListId> shown = b_.pane().displayed();
    QListView* list = shown ? b_.indexList(*shown) : nullptr;
    if (!list)
        return true;
    list->setFocus();
    if (code != 27) {
        // The list moves as if the key had been pressed in it.
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
        QCoreApplication::sendEvent(list, &copy);
    }
    return true;
}

bool BrowserInteraction::tbIdxSearch_KeyPress(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return true;
    const QString text = key->text();
    if (text == QLatin1String("~") || text == QLatin1String("`"))
        return true;
    // A point typed right after an automatic one is the same point: 1.1.5 typed with its points
    // reads as typed.
    if (text == QLatin1String(".") && !autoPointText_.isEmpty() && box_->text() == autoPointText_) {
        autoPointText_.clear();
        return true;
    }
    // Automatic points in the numerical Aṣṭādhyāyī list: 1, 1, 5 types 1.1.5. A first digit typed
    // in its alphabetical twin gets its point too, as the number brings the numerical list back.
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 0x80
        && (windowsModifierBits(key->modifiers()) & (kCtrlBit | kAltBit)) == 0) {
        const std::optional<IndexListId> shown = b_.pane().displayed();
        const qsizetype length = box_->text().size();
        const bool numerical = shown == IndexListId::E0 || shown == IndexListId::D0;
        const bool alphabetical = shown == IndexListId::Ex0 || shown == IndexListId::Dx0;
        if ((numerical && (length == 0 || length == 2)) || (alphabetical && length == 0)) {
            box_->insert(text);
            box_->insert(QStringLiteral("."));
            autoPointText_ = box_->text();
            return true;
        }
    }
    return false;
}

bool BrowserInteraction::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && watched != box_) {
        auto* key = static_cast<QKeyEvent*>(event);
        const std::uint16_t mods = windowsModifierBits(key->modifiers());
        if ((mods & (kCtrlBit | kAltBit)) != 0
            && romanKeyDownBothCases(windowsKeyCode(*key), mods, true).typesSomething()) {
            event->accept();
            return true;
        }
    }
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (tbIdxSearch_KeyDown(key) || tbIdxSearch_KeyPress(key))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void BrowserInteraction::jumpTo(const std::string& reference, BackTarget back, QWidget* sender)
{
    backTarget_ = back;
    senders_[back] = sender;
    pbBack_->setToolTip(backToolTip(back));
    gotoRef_ = reference;
    // Two writes: the reference runs the search, the empty text leaves the box empty. A box that
    // holds the reference already is emptied quietly first, so that the first write is a change.
    const QString text = romanDisplayText(reference);
    if (!text.isEmpty() && box_->text() == text) {
        const QSignalBlocker quiet(box_);
        box_->clear();
    }
    box_->setText(text);
    box_->setText(QString());
    gotoRef_.clear();

    bringForward(&b_);
    if (box_->isVisible()) {
        box_->setFocus();
    } else if (const std::optional<IndexListId> shown = b_.pane().displayed()) {
        if (QListView* list = b_.indexList(*shown))
            list->setFocus();
    }
}

void BrowserInteraction::backRule()
{
    pbBack_->hide();
    const auto it = senders_.find(backTarget_);
    QWidget* target = it == senders_.end() ? nullptr : it->second.data();
    if (!target)
        return; // the window has been closed since the jump
    bringForward(target);
    target->setFocus();
}

SutraJumps* sutraJumpsOf(frmSutra* browser)
{
    return browser ? browser->interaction() : nullptr;
}

} // namespace morvena
