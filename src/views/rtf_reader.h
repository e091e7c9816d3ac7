#pragma once

// A reader of the RTF the program itself writes (the detail pane and the search report) into a
// QTextDocument. It knows the font and colour tables, \plain, \f, \fs, \cf, \b and \i (also as
// groups), \ul, \ulnone, \tab, \par, \pard, \li, \ri, \fi, \tx, \ql, \'hh, \\, \{ and \}; other
// control words are skipped and unbalanced groups are tolerated.
//
// Text is stored as the 8-bit bytes of the program's encodings. A run in the Roman font is shown
// through romanToIast, a run in the Devanagari font through dvnGlyphsToUnicode (a whole run at a
// time, since glyphs reorder), a run in the symbol font as the symbols it stands for. Every run
// keeps its source bytes in its character format, so that paneBytes() gives back the text byte
// for byte.

#include <QTextCharFormat>
#include <QTextDocument>

#include <string>
#include <string_view>

namespace morvena {

// Properties of the character formats the reader writes.
namespace rtfprop {
inline constexpr int kSourceBytes = QTextFormat::UserProperty + 1; // QByteArray: the run's bytes
inline constexpr int kShownText = QTextFormat::UserProperty + 2;   // QString: what they decoded to
inline constexpr int kFontKind = QTextFormat::UserProperty + 3;    // int: RtfFontKind
} // namespace rtfprop

enum class RtfFontKind { Plain = 0, Roman = 1, Devanagari = 2, Symbol = 3 };

// Screen fonts standing in for the fonts the documents name.
QStringList romanScreenFamilies();
QStringList devanagariScreenFamilies();
QStringList headingScreenFamilies();

struct RtfReadOptions {
    // Keep each run's source bytes in its format, so that documentBytes can give the text back
    // byte for byte. A document that is only read (the search report) can do without: its runs
    // then share their formats, which makes a long document much faster to build.
    bool keepSourceBytes = true;
    // Nothing will be typed into the document: a run whose own font has every character of it is
    // told to look in that font only (see Reader::flush).
    bool readOnly = false;
};

// Replaces the document's content with the RTF text.
void readRtfIntoDocument(QTextDocument* doc, std::string_view rtf, const RtfReadOptions& options = {});

// The document's text as bytes of the 8-bit encodings: paragraphs joined by CR LF, every run from
// its source bytes (text typed since is encoded back: Roman through iastToRoman, Devanagari through
// unicodeDvnToGlyphs). U+00A0 stays byte 160.
std::string documentBytes(const QTextDocument* doc);

// The size and language marks the composer leaves in a view's Roman text (the bytes shown in the
// Roman font as "—", "˜", "™", "²", "³", "´", "µ"). They mark where a size or a language part
// starts and ends; on screen they show as nothing. Each is shown as an invisible character of its
// own (a default-ignorable tag character), so the text keeps them and gives them back byte for
// byte, and copying leaves them out.
bool isViewMarkByte(unsigned char byte);
// Roman bytes for the screen: romanToIast, with every mark shown as its invisible character.
QString romanViewText(std::string_view romanBytes);
// The text without the invisible mark characters (for the clipboard).
QString withoutViewMarks(const QString& text);

// Unicode for one byte of the symbol font (Wingdings).
QString wingdingsToUnicode(unsigned char byte);

} // namespace morvena
