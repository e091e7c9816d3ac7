/*
 * Sits as an event filter in front of a detail pane and its viewport. Each key press becomes a
 * Windows key code with modifier bits; a function that touches no widget turns these into an
 * outcome, which is then applied to the view, the caret and the text. The click logic looks for a
 * script marker near the caret, sets the typing font and switches Scroll Lock. The next key press
 * reads Scroll Lock back: on, keys go to the pane as they are; off, the chord table may replace
 * them.
 */
#include "views/pane_typing.h"

#include "platform/key_filter.h"
#include "platform/win_keys.h"
#include "script/key_chords.h"
#include "views/detail_pane.h"
#include "views/rtf_reader.h"
#include "views/sutra_view.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace morvena {

namespace {

constexpr std::uint16_t kBackspace = 8;
constexpr std::uint16_t kTab = 9;
constexpr std::uint16_t kEnter = 13;
constexpr std::uint16_t kDelete = 46;
constexpr std::uint16_t kQuoteKey = 222;
constexpr char kNoBreak = '\xA0';

// In Windows key codes 33 to 40 are Page Up, Page Down, End, Home and the four arrows.
bool isNavigationKey(std::uint16_t code) { return code >= 33 && code <= 40; }

bool isMarkerBeforeCaret(std::string_view three)
{
    return three.size() == 3 && (three[0] == 'q' || three[0] == 'r') && three[1] == kNoBreak && three[2] == ' ';
}

} // namespace

PaneKeyOutcome paneKeyDown(std::uint16_t keyCode, std::uint16_t modifiers, bool scrollLock, bool locked,
                           std::string_view beforeCaret, int caret, bool& quoteKeyToggle)
{
    PaneKeyOutcome out;
    // Other modifier bits are dropped, since the tests below compare for equality with all three
    // bits and with none.
    const std::uint16_t held = modifiers & (kShiftBit | kCtrlBit | kAltBit);
    if (keyCode == kEnter || keyCode == kTab || keyCode == kDelete) {
        out.markEdited = true;
        return out;
    }
    if (keyCode == kBackspace) {
        if (caret <= 3)
            return out;
        // The caller may pass more than three characters; only the last three can be the marker
        // that Backspace would break.
        const std::string_view three = beforeCaret.size() >= 3 ? beforeCaret.substr(beforeCaret.size() - 3) : beforeCaret;
        if (isMarkerBeforeCaret(three))
            out.cancel = true; // the script marker stays whole
        else
            out.markEdited = true;
        return out;
    }
    if (isNavigationKey(keyCode)) {
        // In a locked pane these keys leave the typing font and Scroll Lock alone.
        out.runClickLogic = !locked;
        return out;
    }
    // Keys turned away here are neither cancelled nor marked; eventFilter marks the printable
    // ones, such as digits (48 to 57), from their text.
    if (scrollLock || keyCode <= 64 || held == (kShiftBit | kCtrlBit | kAltBit))
        return out;
    const ChordResult chord = detailPaneKeyChord(keyCode, held);
    if (chord.typesSomething()) {
        out.cancel = true;
        out.letter = chord.text;
        out.markEdited = true;
        return out;
    }
    if (keyCode == kQuoteKey && held == 0) {
        // The quote key alternates: the first press types the grave key's character (an opening
        // quote), the next the apostrophe itself.
        if (quoteKeyToggle) {
            // Nothing is cancelled on this press, so the pane types the key itself.
            quoteKeyToggle = false;
        } else {
            quoteKeyToggle = true;
            out.cancel = true;
            out.letter.assign(1, '`');
        }
        out.markEdited = true;
    }
    return out;
}

char scriptMarkerAt(const QTextDocument* doc, int pos)
{
    // The symbol needs a character after it: with a character count of 5, position 3 is the last
    // one accepted.
    if (!doc || pos < 0 || pos + 1 >= doc->characterCount())
        return 0;
    if (doc->characterAt(pos + 1) != QChar(0xA0))
        return 0;
    const QChar c = doc->characterAt(pos);
    // The document holds display characters, not source bytes: byte 'q' is shown as U+2751 and 'r'
    // as U+2752, so an ordinary letter q is no marker here.
    if (c == wingdingsToUnicode('q').at(0))
        return 'q';
    if (c == wingdingsToUnicode('r').at(0))
        return 'r';
    return 0;
}

// Both objects are watched because keys arrive at the pane and mouse events at its viewport.
PaneTyping::PaneTyping(DetailPane* pane, SutraView* view, KeyToggleTable* keys, QObject* parent)
    : QObject(parent), pane_(pane), paneObject_(pane), view_(view), keys_(keys)
{
    if (pane_) {
        pane_->installEventFilter(this);
        pane_->viewport()->installEventFilter(this);
        pane_->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

// Turns display characters back into the byte form paneKeyDown compares: U+2751, U+00A0, blank
// gives 'q', byte 160, blank. Each character yields exactly one byte, with '?' for the rest, so
// three characters stay three bytes. Near the start of the document the result is shorter than
// count.
std::string PaneTyping::textBeforeCaret(int count) const
{
    std::string out;
    if (!pane_)
        return out;
    const QTextDocument* doc = pane_->document();
    const int caret = pane_->textCursor().position();
    for (int p = std::max(0, caret - count); p < caret; ++p) {
        const QChar c = doc->characterAt(p);
        if (c == QChar(0xA0))
            out += kNoBreak;
        else if (c == wingdingsToUnicode('q').at(0))
            out += 'q';
        else if (c == wingdingsToUnicode('r').at(0))
            out += 'r';
        else if (c == QChar::ParagraphSeparator)
            out += '\r';
        else if (c.unicode() < 0x80)
            out += static_cast<char>(c.unicode());
        else
            out += '?';
    }
    return out;
}

void PaneTyping::rtbE_Click()
{
    if (!pane_)
        return;
    QTextDocument* doc = pane_->document();
    QTextCursor cursor = pane_->textCursor();
    const int caret = cursor.position();
    auto fontKindAt = [&](const QTextCursor& c) {
        return static_cast<RtfFontKind>(c.charFormat().property(rtfprop::kFontKind).toInt());
    };
    // With no marker in reach, the font kind at the caret alone decides Scroll Lock.
    bool devanagari = fontKindAt(cursor) == RtfFontKind::Devanagari;
    std::pair<int, int> sizes = sizes_ ? sizes_() : std::pair<int, int>{14, 12};
    if (sizes.first <= 0)
        sizes.first = 14;
    if (sizes.second <= 0)
        sizes.second = 12;
    // The scan looks at the marker that may stand at each of the three positions before the caret
    // (1-based position i holds the two characters just before and after i). Position 0 does not
    // exist: a caret at 2 or less ends the scan there, Scroll Lock unchanged.
    for (int i = caret; i >= caret - 2; --i) {
        if (i < 1) {
            caretHold_ = false;
            return;
        }
        const int at = i - 1; // 0-based position of the first of the two characters
        const char marker = scriptMarkerAt(doc, at);
        const bool romanFontHere = fontKindAt(cursor) == RtfFontKind::Roman;
        if (marker && !romanFontHere) {
            if (!caretHold_) {
                // Moves a caret inside the marker to just behind it. With the symbol at 4 and the
                // caret at 5, the first step has at = 4 and the caret goes to 7. The limit is the
                // last valid cursor position.
                cursor.setPosition(std::min(at + 3, doc->characterCount() - 1));
            }
            QTextCharFormat f;
            const bool dvn = marker == 'q';
            f.setFontFamilies(dvn ? devanagariScreenFamilies() : romanScreenFamilies());
            f.setFontPointSize(dvn ? sizes.first : sizes.second);
            f.setProperty(rtfprop::kFontKind, static_cast<int>(dvn ? RtfFontKind::Devanagari : RtfFontKind::Roman));
            cursor.mergeCharFormat(f);
            pane_->setTextCursor(cursor);
            // Must follow setTextCursor: it formats at the pane's own caret, which would otherwise
            // still be the old place.
            pane_->mergeCurrentCharFormat(f);
            if (dvn)
                devanagari = true;
        } else if (at + 1 < doc->characterCount() && doc->characterAt(at) == QChar(' ')
                   && doc->characterAt(at + 1) == QChar::ParagraphSeparator) {
            caretHold_ = true;
        }
    }
    if (keys_) {
        if (devanagari)
            keys_->keysOn("SCROLL");
        else
            keys_->keysOff("SCROLL");
    }
    // The hold serves one run only, so the next mouse click may move the caret again.
    caretHold_ = false;
}

void PaneTyping::typeLetter(const std::string& roman)
{
    // paneKeyDown returns letters for a locked pane too; this test is what keeps them out of the
    // text.
    if (!pane_ || pane_->isLocked())
        return;
    pane_->insertPlainText(romanDisplayText(roman));
}

// Relies on eventFilter having checked that the pane is alive, as pane_ is used here without a
// test.
bool PaneTyping::rtbE_KeyDown(QKeyEvent* event)
{
    const std::uint16_t code = windowsKeyCode(*event);
    const std::uint16_t mods = windowsModifierBits(event->modifiers());
    const bool locked = pane_->isLocked();
    // Without a view the toggle has no place to live and starts at false for every key.
    bool toggle = view_ ? view_->quoteKeyToggle : false;
    const int caret = pane_->textCursor().position();
    const PaneKeyOutcome out = paneKeyDown(code, mods, keys_ && keys_->scrollLock(), locked, textBeforeCaret(3),
                                           caret, toggle);
    if (view_) {
        view_->quoteKeyToggle = toggle;
        if (out.markEdited)
            view_->markPaneEdited(); // a locked pane is never marked
    }
    if (out.runClickLogic) {
        // The pane has not handled the key yet, so the scan reads the place the caret is about to
        // leave. The hold lets it set the font without moving the caret.
        caretHold_ = true;
        rtbE_Click();
    }
    if (!out.letter.empty())
        typeLetter(out.letter);
    return out.cancel;
}

bool PaneTyping::eventFilter(QObject* watched, QEvent* event)
{
    // qobject_cast asks the object itself, so a pane in the middle of its destructor answers
    // "not a DetailPane" and its last events pass through untouched.
    if (!qobject_cast<DetailPane*>(paneObject_.data()))
        return QObject::eventFilter(watched, event);
    if (watched == pane_.data()) {
        if (event->type() == QEvent::ShortcutOverride) {
            // The pane's chords come before menu access keys and shortcuts (Alt+N, Alt+S ...).
            auto* key = static_cast<QKeyEvent*>(event);
            const std::uint16_t mods = windowsModifierBits(key->modifiers());
            if (!(keys_ && keys_->scrollLock()) && (mods & (kCtrlBit | kAltBit))
                && detailPaneKeyChord(windowsKeyCode(*key), mods).typesSomething()) {
                // An accepted override makes Qt deliver the chord as an ordinary key press instead
                // of firing a shortcut; the letter is typed then.
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (rtbE_KeyDown(key))
                return true;
            // A printable character marks the pane as edited.
            const QString text = key->text();
            if (view_ && !text.isEmpty() && text.at(0).unicode() > 31 && text.at(0).unicode() != 127)
                view_->markPaneEdited();
        }
    } else if (watched == pane_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::RightButton || m->button() == Qt::MiddleButton) {
                if (QMenu* menu = popup_ ? popup_() : nullptr)
                    menu->popup(m->globalPosition().toPoint());
                // The press is consumed even when there is no menu, so the pane never acts on it.
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton) {
                // The click runs once the caret has moved to the clicked place.
                const bool handled = QObject::eventFilter(watched, event);
                rtbE_Click();
                return handled;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace morvena
