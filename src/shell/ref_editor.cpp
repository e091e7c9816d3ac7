/*
 * Lays one line edit over whichever of five labels is being edited and writes the result back into
 * the current sūtra's packed string. openOn fills the box from a caption and records the target in
 * a tag, commit reads that tag to choose between a number and the reference, and hideBox clears
 * it. The event filter turns Enter, Esc and loss of focus into commit, cancel and hideBox. The
 * free functions change the packed string, in which four two-character numbers come before the
 * reference text.
 */
#include "shell/ref_editor.h"

#include "controls/lbl3d.h"
#include "corpus/sutra_corpus.h"
#include "corpus/sutra_file.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "platform/win_keys.h"
#include "script/display_codec.h"
#include "browse/index_search.h"
#include "views/sutra_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

namespace morvena {

namespace {

// Four numbers of two characters each; the reference text starts right after them, at offset 8.
constexpr int kNumberBlockSize = 8;

// Geometry of the box over a label, in twips: offset from the label's left, width.
constexpr int kNumberBoxOffset = 400;
constexpr int kNumberBoxWidth = 500;
constexpr int kRefBoxOffset = 700;
constexpr int kRefBoxWidth = 700;
constexpr int kBoxRaise = 20;
constexpr int kBoxHeight = 285;

// The caption's value: the text after the prefix ("KK: " 4 characters, "Rurire: " 8). A number
// label's "–" stands for 0.
QString valueOfCaption(const QString& caption, int prefixLength)
{
    // "KK: 57" gives "57" and "Rurire: 1.1.001" gives "1.1.001". The prefix length also tells the
    // kinds apart, so a reference consisting of a dash is kept as it is.
    const QString value = caption.mid(prefixLength);
    return prefixLength == 4 && value == QStringLiteral("\u2013") ? QStringLiteral("0") : value;
}

} // namespace

std::optional<int> refEditNumber(std::string_view text)
{
    const double value = leadingNumber(text);
    // The default rounding mode rounds halves to the even neighbour: 2.5 -> 2, 3.5 -> 4.
    const double rounded = std::nearbyint(value);
    // The range is tested after rounding: 32767.4 becomes 32767 and passes, while 32767.5 becomes
    // 32768 and is refused. Writing the test as a negation also refuses NaN, and it must come
    // before the cast, which is undefined for values an int cannot hold.
    if (!(rounded >= 0.0 && rounded <= kMaxRefNumber))
        return std::nullopt;
    return static_cast<int>(rounded);
}

std::string storeKaumudiNumber(std::string refNumbers, int k, int n)
{
    // A bad index or number returns the string unchanged, with no sign to the caller.
    if (k < 0 || k > 3 || n < 0 || n > kMaxRefNumber)
        return refNumbers;
    // The padding must come first: replace throws when its offset lies past the end, as it would
    // for k = 3 on an empty string.
    if (refNumbers.size() < kNumberBlockSize)
        refNumbers.resize(kNumberBlockSize, '\0');
    // Number k starts at offset 2 * k, so k = 2 overwrites characters 4 and 5 and leaves the
    // reference behind the block alone.
    refNumbers.replace(static_cast<std::size_t>(2 * k), 2, encodeNum2(n));
    return refNumbers;
}

std::string storeReference(std::string refNumbers, std::string_view reference)
{
    if (refNumbers.size() < kNumberBlockSize)
        refNumbers.resize(kNumberBlockSize, '\0');
    // Cutting back to the block drops the whole old reference, so a shorter new one leaves no tail
    // of it. A 15-character string becomes 8 characters before the new text is appended.
    refNumbers.resize(kNumberBlockSize);
    refNumbers.append(reference);
    return refNumbers;
}

QString kaumudiPrefix(int k)
{
    static const char* const prefixes[] = {"KK: ", "SK: ", "MK: ", "LK: "};
    return k >= 0 && k <= 3 ? QString::fromLatin1(prefixes[k]) : QString();
}

RefEditor::RefEditor(SutraCorpus* corpus, SutraView* view, QWidget* frame, lbl3D* refLabel,
                     std::array<lbl3D*, 4> kaumudiLabels, QObject* parent)
    : QObject(parent), corpus_(corpus), view_(view), refLabel_(refLabel)
{
    // The labels are kept as QPointer, which turns null when a label is destroyed; labelOf then
    // reports no label.
    for (std::size_t k = 0; k < 4; ++k)
        kaumudiLabels_[k] = kaumudiLabels[k];
    box_ = new QLineEdit(frame);
    box_->setObjectName(QStringLiteral("tbRefModify"));
    box_->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFC0; }"));
    box_->hide();
    box_->installEventFilter(this);
    // Diacritic letters for the reference box come from the transliteration keyboard.
    auto* keys = new KeyFilter(ChordTableId::BothCases, box_);
    keys->attach(box_);

    // The labels take the focus of a click, so that leaving the box for one of them is told apart
    // from leaving it for anywhere else.
    for (lbl3D* l : kaumudiLabels)
        if (l)
            l->setFocusPolicy(Qt::ClickFocus);
    if (refLabel)
        refLabel->setFocusPolicy(Qt::ClickFocus);
    for (int k = 0; k < 4; ++k) {
        if (lbl3D* l = kaumudiLabels[static_cast<std::size_t>(k)]) {
            connect(l, &lbl3D::doubleClicked, this, [this, k] { openOn(k); });
            // A single click only moves a box that is already open. The focus change comes before
            // this signal, so it works only because eventFilter leaves the box open when the focus
            // goes to a label.
            connect(l, &lbl3D::clicked, this, [this, k] {
                if (isOpen())
                    openOn(k);
            });
        }
    }
    if (refLabel) {
        connect(refLabel, &lbl3D::doubleClicked, this, [this] { openOn(kRefEditorReference); });
        connect(refLabel, &lbl3D::clicked, this, [this] {
            if (isOpen())
                openOn(kRefEditorReference);
        });
    }
    if (view_)
        connect(view_, &SutraView::hideRefEditor, this, &RefEditor::hideBox);
}

// isVisible is also false while a parent widget is hidden, so commit refuses in that state as
// well.
bool RefEditor::isOpen() const { return box_->isVisible(); }

// Gives null for an index outside 0..4 and for a label that was never passed in or no longer
// exists.
lbl3D* RefEditor::labelOf(int index) const
{
    if (index == kRefEditorReference)
        return refLabel_.data();
    return index >= 0 && index < 4 ? kaumudiLabels_[static_cast<std::size_t>(index)].data() : nullptr;
}

void RefEditor::openOn(int index)
{
    lbl3D* label = labelOf(index);
    if (!label)
        return;
    const bool reference = index == kRefEditorReference;
    const double dpi = logicalDpi(label);
    // The box is placed in its parent's coordinates, and the label may be nested deeper, so its
    // corner is mapped up to that parent. mapTo needs the parent to be an ancestor of the label.
    const QPoint at = box_->parentWidget() ? label->mapTo(box_->parentWidget(), QPoint(0, 0)) : label->pos();
    const int left = at.x() + twipsToPixels(reference ? kRefBoxOffset : kNumberBoxOffset, dpi);
    const int top = at.y() - twipsToPixels(kBoxRaise, dpi);
    // At 96 dpi the 285 twips come to 19 pixels; the line edit's own size hint wins when it is
    // taller, so that the text is not cut off.
    box_->setGeometry(left, top, twipsToPixels(reference ? kRefBoxWidth : kNumberBoxWidth, dpi),
                      std::max(box_->sizeHint().height(), twipsToPixels(kBoxHeight, dpi)));

    QString caption;
    // The view's caption takes precedence over the label's, matching commit, which writes to the
    // view whenever there is one.
    if (view_)
        caption = reference ? view_->refCaption() : view_->kaumudiCaption(index);
    else
        caption = label->caption();
    box_->setText(valueOfCaption(caption, reference ? 8 : 4));
    box_->setSelection(0, static_cast<int>(box_->text().size()));
    // Label 2 gives "2k" and the reference "4r"; commit uses only the leading digit.
    tag_ = reference ? QStringLiteral("4r") : QStringLiteral("%1k").arg(index);
    box_->show();
    box_->raise();
    // The box needs the focus both for typing and for closing itself, since leaving it is noticed
    // through its FocusOut event.
    box_->setFocus();
}

bool RefEditor::commit()
{
    // An empty tag means no label was chosen, so there is nothing to store.
    if (!isOpen() || tag_.isEmpty())
        return false;
    const int k = tag_.at(0).digitValue();
    const int n = view_ ? view_->curSutra : 0;
    // The corpus receives the converted bytes, while the reference caption below keeps the text as
    // typed.
    const std::string text = iastToRoman(box_->text().toStdString());
    if (k == kRefEditorReference) {
        // Without a corpus or a current sūtra nothing is stored, yet the caption still changes and
        // the commit counts as done.
        if (corpus_ && n >= 1)
            corpus_->setSutraRefNumbers(n, storeReference(corpus_->sutraRefNumbers(n), text));
        const QString caption = QStringLiteral("Rurire: ") + box_->text();
        if (view_)
            view_->setRefCaption(caption);
        else if (refLabel_)
            refLabel_->setCaption(caption);
    } else {
        const std::optional<int> number = refEditNumber(text);
        if (!number) {
            // Out of range: nothing is stored and the box stays open for a correction.
            QApplication::beep();
            box_->selectAll();
            return false;
        }
        // Reads the whole packed string, changes one number and writes it back, so the other
        // numbers and the reference survive.
        if (corpus_ && n >= 1)
            corpus_->setSutraRefNumbers(n, storeKaumudiNumber(corpus_->sutraRefNumbers(n), k, *number));
        const QString caption = kaumudiPrefix(k) + commentaryNumberText(static_cast<std::uint32_t>(*number));
        if (view_)
            view_->setKaumudiCaption(k, caption);
        else if (lbl3D* l = labelOf(k))
            l->setCaption(caption);
    }
    hideBox();
    return true;
}

void RefEditor::cancel()
{
    box_->clear();
    hideBox();
}

void RefEditor::hideBox()
{
    // Once the tag is empty commit refuses, whatever the box's visibility.
    tag_.clear();
    box_->hide();
}

bool RefEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The box answers the cast only while it is whole: events it sends while being destroyed
    // pass untouched.
    if (watched == box_ && qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const std::uint16_t code = windowsKeyCode(*key);
            const std::uint16_t mods = windowsModifierBits(key->modifiers());
            // Only the plain key counts. The event is consumed even when commit refuses the value,
            // so the line edit never handles this Enter itself.
            if (code == 13 && mods == 0) {
                commit();
                return true;
            }
            if (code == 27 && mods == 0) {
                cancel();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the box discards what was typed; a popup (the box's own menu) is no leaving.
            // A click on one of the five labels moves the box there instead.
            auto* f = static_cast<QFocusEvent*>(event);
            // Qt has already switched the focus widget when FocusOut arrives, so this is the
            // widget gaining the focus, or null if none does.
            QWidget* to = QApplication::focusWidget();
            // The null check matters: a destroyed label also reads as null and would otherwise
            // match an absent focus widget, keeping the box open.
            bool toLabel = to && to == refLabel_.data();
            for (const auto& l : kaumudiLabels_)
                toLabel = toLabel || (to && to == l.data());
            if (f->reason() != Qt::PopupFocusReason && !toLabel && isOpen())
                hideBox();
        }
    }
    // Focus events are passed on even after hideBox, so the line edit still does its own focus
    // handling.
    return QObject::eventFilter(watched, event);
}

} // namespace morvena
