#pragma once

// Typing in the browser's detail pane: a click picks the script of the text at the caret (typing
// font and size, Scroll Lock on for Devanagari and off for Roman); with Scroll Lock off the pane's
// own chord table types the diacritic letters; Backspace may not eat a script marker; the quote key
// alternates; and every key that can change the text marks the pane as edited. A locked pane is
// read-only: keys change nothing in it and never mark it as edited.

#include "script/toggle_keys.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <utility>
#include <string>

class QKeyEvent;
class QMenu;
class QTextDocument;

namespace morvena {

class DetailPane;
class SutraView;

// What the pane's key handler does with one key.
struct PaneKeyOutcome {
    bool cancel = false;      // the key does not reach the pane
    bool markEdited = false;  // the pane counts as edited (a locked pane never does)
    bool runClickLogic = false; // a navigation key: the script is taken from the caret first
    std::string letter;       // RomanEncoding byte(s) to type in place of the key
};

// The pane's key-down rules for a key (Windows key code and modifier bits). `beforeCaret` is the
// pane's text just before the caret (at least the last three characters, as bytes: the marker
// letter, byte 160 and a blank); `caret` is the caret position. `quoteKeyToggle` alternates.
PaneKeyOutcome paneKeyDown(std::uint16_t keyCode, std::uint16_t modifiers, bool scrollLock, bool locked,
                           std::string_view beforeCaret, int caret, bool& quoteKeyToggle);

// The marker letter ('q' Devanagari, 'r' Roman) that begins a script marker at document position
// `pos` (its symbol followed by U+00A0), or 0.
char scriptMarkerAt(const QTextDocument* doc, int pos);

class PaneTyping : public QObject {
    Q_OBJECT
public:
    // `keys` is the program's toggle table (Scroll Lock); `view` holds paneEdited and
    // quoteKeyToggle. The handler is installed on the pane and its viewport.
    PaneTyping(DetailPane* pane, SutraView* view, KeyToggleTable* keys, QObject* parent = nullptr);

    // Typing sizes in points (dvnFontSize, romanFontSize), asked for when a click sets the font.
    void setFontSizeSource(std::function<std::pair<int, int>()> source) { sizes_ = std::move(source); }
    // The View popup that a right or middle click opens (asked for at the click: it may be made
    // after the pane).
    void setViewPopupSource(std::function<QMenu*()> source) { popup_ = std::move(source); }

    // The click logic: the script from the caret.
    void rtbE_Click();
    bool caretHold() const { return caretHold_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool rtbE_KeyDown(QKeyEvent* event);
    std::string textBeforeCaret(int count) const;
    void typeLetter(const std::string& roman);

    QPointer<DetailPane> pane_;
    // The pane as a plain object: while it is being destroyed it is no longer a DetailPane, so the
    // event filter must not cast to one before it knows the pane is whole.
    QPointer<QObject> paneObject_;
    SutraView* view_;
    KeyToggleTable* keys_;
    std::function<QMenu*()> popup_;
    std::function<std::pair<int, int>()> sizes_;
    bool caretHold_ = false;
};

} // namespace morvena
