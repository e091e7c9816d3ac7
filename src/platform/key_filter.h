#pragma once

#include <string_view>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QKeyEvent;

#include "script/key_chords.h"

namespace morvena {

// Types the transliteration letters into word boxes. Installed on a line edit, an editable combo
// box or a text edit, it maps the chords of its chord table (Ctrl+A, Alt+N, the grave key ...) to
// RomanEncoding letters and inserts their display form at the caret; the chord itself never reaches
// the box, so nothing is deleted or selected by it (Ctrl+H, Ctrl+A) and no grave accent is typed.
// It claims the chords before shortcuts and menu access keys see them (Alt+M, Alt+N, Alt+S).
//
// Installed on a list or grid, it sends every key that types something to its entry box: the box is
// focused and gets the letter, and a plain letter key is typed there too, since the box did not
// receive it. Keys that type nothing go on unchanged. Installed on a list or tree without an entry
// box, it hands the chord letters to the view's own type-ahead search (plain keys search there by
// themselves).
//
// A box reads the letters of the transliteration (and, where it says so, Devanagari). It takes no
// input method: a dead key reaches it as a key, so that the key left of 1 types ñ on every layout
// and the other dead keys type nothing. A key of the layout types into the box only what the box
// reads (the plain keys of a Devanagari layout type nothing into a transliteration box, nor ö or
// ß those of a German one), and text an input method commits all the same keeps only that too,
// so a composed letter (â, é …) never lands in it.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    explicit KeyFilter(ChordTableId table, QObject* parent = nullptr);

    // Installs the filter on `widget`; for an editable combo box on its line edit too.
    void attach(QWidget* widget);

    // The box that receives the letters typed on a list or grid this filter is attached to.
    void setEntryBox(QWidget* box);
    QWidget* entryBox() const { return entryBox_; }

    ChordTableId table() const { return table_; }

    // The box reads Devanagari besides the transliteration.
    void setTakesDevanagari(bool on) { takesDevanagari_ = on; }
    bool takesDevanagari() const { return takesDevanagari_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inputMethodEvent(QWidget* box, QEvent* event);
    // A plain key whose text holds characters the box does not read types only the rest; true
    // when the key is consumed so.
    bool typeWhatTheBoxTakes(QWidget* box, const QKeyEvent& key);

    ChordTableId table_;
    QPointer<QWidget> entryBox_;
    bool takesDevanagari_ = false;
};

// The text shown for RomanEncoding bytes in the program's boxes: IAST, one character a byte.
QString romanDisplayText(std::string_view roman);

// What of `committed` a box that reads the transliteration (and Devanagari, with `devanagari`)
// takes: the characters a Latin key types without a chord (ASCII), the letters the chords type,
// and Devanagari where asked; every other character is left out.
QString textTheBoxTakes(const QString& committed, bool devanagari);

// Inserts `text` at the caret of a line edit, editable combo box or text edit; false for any other
// widget and for a read-only box.
bool insertIntoTextBox(QWidget* box, const QString& text);

} // namespace morvena
