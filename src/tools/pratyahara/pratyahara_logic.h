#pragma once

// The arithmetic of the pratyāhāra window, apart from its widgets: the layout in twips, the
// wrapping of a long row of letters, the popup's height and place, the type-ahead key table and
// the choice of the title picture's background.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace morvena {

// ---- Layout ----

// The smallest client area the window takes, in twips: every rule of the layout then gives a
// size of zero or more, and the letters column keeps room for a few letters.
inline constexpr int kPratyaharaMinWidthTwips = 10800;
inline constexpr int kPratyaharaMinHeightTwips = 4500;
// The title picture's width, whatever the window's.
inline constexpr int kTitleWidthTwips = 4000;

// Places in twips: the side panel, the title picture, the strip and the right frame relative to
// the window; the frame's controls relative to the frame; the lists relative to their panels.
struct PratyaharaLayout {
    int width = 0, height = 0; // the client area after the minimum
    QRect frPanel, imgPnl0, imgPnl1;
    QRect pbMSutra, pbBG1, scroller;
    QRect frMSutra;
    QRect lbl3DMSutra0, lbl3DMSutra1, pbDum, lblMSutra;
    QRect lblCap0, lblCap1, tbSearch;
    QRect pbPratya, lvPratya; // lvPratya: both lists, inside pbPratya
    QRect lvVarnas, pbVarnas, lblVarnas;
    QRect pbPre, lvPre;
    int lvPratya0SlWidth = 0, lvPratya0NameWidth = 0;
    int lvPratya1SlWidth = 0, lvPratya1NameWidth = 0;
    int lvPreSlWidth = 0, lvPreNameWidth = 0;
    int lvVarnasLettersWidth = 0;
};

// The resize rules for a client area of `width` × `height` twips (raised to the minimum first) on
// a screen `screenWidthTwips` wide (the sūtra panel is lower on screens wider than 12100 twips).
PratyaharaLayout pratyaharaLayout(int width, int height, int screenWidthTwips);

// ---- Letters ----

// Splits a row of letters separated by ", " into the parts that fit a column `columnWidth` twips
// wide, each cut after a whole letter; `measure` gives a text's width in twips. Every part holds at
// least one letter, so a column narrower than a letter still ends the wrapping (one letter a row).
QStringList wrapLetters(const QString& letters, double columnWidth, const std::function<double(const QString&)>& measure);

// The popup's height in twips for a popup `popupWidth` wide showing a caption `captionWidth` wide
// in lines `lineHeight` high: 600 when the caption fits its width less 700, else enough lines for
// it plus 500. A popup no wider than 700 twips still gets a positive height.
double popupHeight(double popupWidth, double captionWidth, double lineHeight);

// The popup's top for the row `rowY` twips below the list's top: beside the row, but never ending
// less than 120 twips above the list's bottom and never starting less than 120 below its top.
double popupTop(double rowY, double popupHeight, double listTop, double listHeight);

// The popup's top and the height the letters list keeps while the popup shows. The popup stands
// as popupTop says, but never over the list's header and kept rows: `keptBottom` is how far below
// the list's top they reach (the header alone while the list is empty), and the popup starts 60
// twips lower. When that leaves the popup no room above the list's bottom, it stands at the bottom
// and the list ends 60 twips above it, so that its rows scroll above the popup instead of lying
// under it.
struct LettersPopupPlace {
    double top = 0;
    double listHeight = 0;
};
LettersPopupPlace lettersPopupPlace(double rowY, double popupHeight, double listTop, double listHeight, double keptBottom);

// ---- Keys ----

// The letter (RomanEncoding byte) a key types into the type-ahead search: the transliteration
// chords of Ctrl and Alt, the grave key for ñ, and the letter keys A to Z in small letters.
// Digits, navigation, function and keypad keys type nothing. `skipBackspace` is set for Ctrl+H,
// whose chord also yields a Backspace.
struct TypeAheadKey {
    std::optional<unsigned char> letter;
    bool skipBackspace = false;
};
TypeAheadKey typeAheadLetter(std::uint16_t keyCode, std::uint16_t modifiers);

// ---- Title picture ----

// The background of the title picture comes from titleBackgroundIndex (controls/frm_images.h),
// the choice the intro makes too.

// Where the parts of the title picture go, in pixels of a picture `pictureWidth` wide. The verse
// starts at (50, 150), further left when its widest line would not fit; the translation starts at
// x 10 half a line below the verse, each line wrapped between words to the picture's width; the
// overlay picture (the lotus) stands at x 25 below the translation, so no text is printed over it.
// `measure…` give a text's width and the height of a line in the verse's and the translation's
// fonts.
struct TitlePlaces {
    QPointF verse;
    double verseEnd = 0; // where the verse block ends
    QPointF translation;
    QStringList translationLines; // after wrapping
    double translationEnd = 0;
    QPoint overlay;
};
TitlePlaces titlePlaces(int pictureWidth, const QStringList& verse, double verseLineHeight,
                        const std::function<double(const QString&)>& measureVerse, const QStringList& translation,
                        double translationLineHeight, const std::function<double(const QString&)>& measureTranslation);

// Splits `line` between words into lines no wider than `room`; a single word wider than the room
// stands alone on its line.
QStringList wrapWords(const QString& line, double room, const std::function<double(const QString&)>& measure);

} // namespace morvena
