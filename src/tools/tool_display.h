#pragma once

// How the tool windows show Sanskrit: the screen fonts and sizes, and the script switch that the
// declension window and the conjugation window share (true: Devanagari). One object for the run,
// owned by whoever registers the tools; the windows hold a pointer to it.

#include <QFont>
#include <QString>

namespace morvena {

struct DisplaySettings;

struct ToolDisplay {
    QString romanFamily;    // IAST screen font; empty: the first of romanScreenFamilies()
    QString dvnFamily;      // Devanagari screen font; empty: the first of devanagariScreenFamilies()
    int toolFontSize = 14;  // Roman text in the tool windows: the browser's size + 2 (12 -> 14)
    int dvnFontSize = 14;   // Devanagari text
    bool devanagariMode = false;

    QFont romanFont() const;   // romanFamily at toolFontSize, not bold
    QFont dvnFont(int pointSize = 0) const; // dvnFamily at pointSize (0: dvnFontSize)
    // The Devanagari font sized so that its letters stand as tall as the capitals of `roman` (the
    // headline of क as high as H): Devanagari beside Roman text then looks the same size.
    QFont dvnFontMatching(const QFont& roman) const;
    QFont sansFont(int pointSize, bool bold = false) const; // captions, headers
};

// The tool windows' fonts for the program's display settings (its screen fonts, the tool size
// from the browser's Roman size, the Devanagari size and the shared script switch).
ToolDisplay toolDisplayOf(const DisplaySettings& settings);

// The tool font size for a browser font size: the value + 1.5 rounded half to even, which is the
// smallest even number above it (12 -> 14, 11 -> 12, 13 -> 14).
int toolFontSizeFor(int romanFontSize);

} // namespace morvena
