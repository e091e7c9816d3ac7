#include "platform/key_filter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "platform/win_keys.h"
#include "script/display_codec.h"

namespace morvena {

namespace {

// The editable line of a box, or null when `widget` is no text box.
QLineEdit* lineEditOf(QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    return nullptr;
}

bool isTextBox(QWidget* widget)
{
    return lineEditOf(widget) != nullptr || qobject_cast<QTextEdit*>(widget) != nullptr
        || qobject_cast<QPlainTextEdit*>(widget) != nullptr;
}

// The letters the chords of every table type, as the boxes show them.
const QString& chordLetters()
{
    static const QString letters = [] {
        std::string bytes;
        for (ChordTableId id : {ChordTableId::BothCases, ChordTableId::LowerCase, ChordTableId::DetailPane})
            for (const ChordLine& line : chordTable(id).lines)
                for (const ChordEntry& entry : line.entries)
                    bytes.push_back(static_cast<char>(entry.letter));
        for (std::uint16_t mods : {std::uint16_t{0}, std::uint16_t{kShiftBit}})
            bytes += romanKeyDownBothCases(kGraveKey, mods, true).text;
        return romanDisplayText(bytes);
    }();
    return letters;
}

} // namespace

QString textTheBoxTakes(const QString& committed, bool devanagari)
{
    QString kept;
    for (const QChar c : committed) {
        const char16_t u = c.unicode();
        if ((u >= 0x20 && u < 0x7F) || chordLetters().contains(c) || (devanagari && u >= 0x0900 && u <= 0x097F))
            kept.append(c);
    }
    return kept;
}

QString romanDisplayText(std::string_view roman)
{
    QString text(static_cast<qsizetype>(roman.size()), Qt::Uninitialized);
    romanToIastUtf16(roman, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

bool insertIntoTextBox(QWidget* box, const QString& text)
{
    if (QLineEdit* edit = lineEditOf(box)) {
        if (edit->isReadOnly())
            return false;
        edit->insert(text);
        return true;
    }
    if (auto* edit = qobject_cast<QTextEdit*>(box)) {
        if (edit->isReadOnly())
            return false;
        edit->insertPlainText(text);
        return true;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(box)) {
        if (edit->isReadOnly())
            return false;
        edit->insertPlainText(text);
        return true;
    }
    return false;
}

KeyFilter::KeyFilter(ChordTableId table, QObject* parent) : QObject(parent), table_(table) {}

void KeyFilter::attach(QWidget* widget)
{
    if (!widget)
        return;
    widget->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
}

void KeyFilter::setEntryBox(QWidget* box)
{
    entryBox_ = box;
}

bool KeyFilter::inputMethodEvent(QWidget* box, QEvent* event)
{
    if (event->type() == QEvent::InputMethodQuery) {
        // A word box takes no input method: asked whether it does, it says no, and answers every
        // other question as it would. A dead key then reaches it as a key.
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        if (!query->queries().testFlag(Qt::ImEnabled))
            return false;
        for (unsigned bit = 1; bit != 0 && bit <= static_cast<unsigned>(query->queries()); bit <<= 1) {
            const auto q = static_cast<Qt::InputMethodQuery>(bit);
            if (query->queries().testFlag(q))
                query->setValue(q, q == Qt::ImEnabled ? QVariant(false) : box->inputMethodQuery(q));
        }
        query->accept();
        return true;
    }
    // Committed text keeps what the box reads; the rest of the event (its preedit) stays as it is.
    auto* input = static_cast<QInputMethodEvent*>(event);
    const QString kept = textTheBoxTakes(input->commitString(), takesDevanagari_);
    if (kept == input->commitString())
        return false;
    QInputMethodEvent taken(input->preeditString(), input->attributes());
    taken.setCommitString(kept, input->replacementStart(), input->replacementLength());
    QCoreApplication::sendEvent(box, &taken);
    return true;
}

bool KeyFilter::typeWhatTheBoxTakes(QWidget* box, const QKeyEvent& key)
{
    // Only a key that types its text as it is: with Ctrl, Alt or Meta held the box types nothing
    // and the key may be a shortcut of the box (Ctrl+V) that must still reach it.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isPrint())
            return false; // Backspace, Enter, Tab and the other control keys
    const QString kept = textTheBoxTakes(text, takesDevanagari_);
    if (kept == text)
        return false;
    // A layout's letters the box does not read (Devanagari in a transliteration box, ö, ß) are
    // left out, as the chords' letters are typed and committed text is kept: the box never
    // holds a character it cannot read.
    if (!kept.isEmpty())
        insertIntoTextBox(box, kept);
    return true;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::InputMethodQuery || type == QEvent::InputMethod) {
        auto* box = qobject_cast<QWidget*>(watched);
        return box && isTextBox(box) && inputMethodEvent(box, event);
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);

    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;

    // A text box receives the key's own character, so plain keys need no typing; a list or grid
    // hands every typed letter to its entry box. A list or tree without an entry box searches its
    // own items as the user types: plain keys do that by themselves, chord letters are handed to
    // its type-ahead search.
    const bool ownBox = isTextBox(widget);
    QWidget* target = ownBox ? widget : entryBox_.data();
    auto* searchedView = target ? nullptr : qobject_cast<QAbstractItemView*>(widget);
    if (!target && !searchedView)
        return false;
    if (target) {
        const bool readOnly = [target] {
            if (QLineEdit* edit = lineEditOf(target))
                return edit->isReadOnly();
            if (auto* edit = qobject_cast<QTextEdit*>(target))
                return edit->isReadOnly();
            if (auto* edit = qobject_cast<QPlainTextEdit*>(target))
                return edit->isReadOnly();
            return true;
        }();
        if (readOnly || !target->isEnabled())
            return false;
    }

    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const ChordResult result = mapKeyChord(chordTable(table_), windowsKeyCode(*keyEvent),
                                           windowsModifierBits(keyEvent->modifiers()), ownBox || searchedView);
    if (!result.typesSomething()) {
        if (ownBox && type == QEvent::KeyPress)
            return typeWhatTheBoxTakes(widget, *keyEvent);
        return false;
    }

    if (type == QEvent::ShortcutOverride) {
        // Accepting the override keeps shortcuts and access keys from taking the chord; the key
        // then arrives here as a key press.
        event->accept();
        return true;
    }

    // The chord is consumed here and its letter inserted, so the box never sees the chord's own
    // character (the Backspace of Ctrl+H, the grave accent of the grave key).
    if (searchedView) {
        searchedView->keyboardSearch(romanDisplayText(result.text));
        return true;
    }
    if (target != widget)
        target->setFocus(Qt::OtherFocusReason);
    insertIntoTextBox(target, romanDisplayText(result.text));
    return true;
}

} // namespace morvena
