/*
 * Pure geometry, text wrapping and key mapping in twips or pixels, with no widget and no state
 * kept between calls. Text widths come in through the caller's measure functions, so the results
 * follow whatever fonts those use. The popup functions build on one another: popupHeight gives the
 * height that lettersPopupPlace takes, and that function corrects the first guess of popupTop. In
 * the same way titlePlaces wraps the translation with wrapWords before it can place what stands
 * below.
 */
#include "tools/pratyahara/pratyahara_logic.h"

#include <algorithm>
#include <cmath>

#include "script/key_chords.h"

namespace morvena {

// Each rectangle is derived from ones set earlier, so the order of the assignments matters. Edges
// are computed as left plus width, because QRect::right() is one less than that.
PratyaharaLayout pratyaharaLayout(int width, int height, int screenWidthTwips)
{
    PratyaharaLayout l;
    const int W = std::max(width, kPratyaharaMinWidthTwips);
    const int H = std::max(height, kPratyaharaMinHeightTwips);
    l.width = W;
    l.height = H;

    l.frPanel = QRect(80, 0, 1000, H - 60);
    l.imgPnl0 = QRect(80, 160, l.frPanel.width() - 160, 750);
    l.imgPnl1 = QRect(l.imgPnl0.left(), l.imgPnl0.top() + l.imgPnl0.height() + 60, l.imgPnl0.width(),
                      l.frPanel.height() - (l.imgPnl0.height() + l.imgPnl0.top() + 140));
    l.pbMSutra = QRect(l.frPanel.left() + l.frPanel.width() + 60, l.frPanel.top() + 80, kTitleWidthTwips, l.frPanel.height() - 100);
    l.pbBG1 = QRect(l.pbMSutra.topLeft(), QSize(0, 0));

    const int frLeft = l.pbMSutra.left() + l.pbMSutra.width() + 60;
    // At the minimum width of 10800 the frame starts at 1140 + 4000 + 60 = 5200 and is 10800 -
    // 5200 - 60 = 5540 wide.
    const int frWidth = W - frLeft - 60;
    const int half = (frWidth - 160) / 2;
    l.lbl3DMSutra0 = QRect(60, 180, half, 400);
    l.lbl3DMSutra1 = QRect(60 + half, 180, half, 400);
    l.pbDum = QRect(60, 600, frWidth - 120, screenWidthTwips > 12100 ? 1250 : 1650);
    l.lblMSutra = QRect(540, 0, l.pbDum.width() - 540 - 500, 1635);
    l.lblCap0 = QRect(60, l.pbDum.top() + l.pbDum.height() + 120, 2200, 255);
    l.tbSearch = QRect(l.lblCap0.left() + 240, l.lblCap0.top(), l.lblCap0.width() - 480, 285);

    const int pratyaLeft = l.lblCap0.left();
    const int pratyaWidth = l.lblCap0.width();
    // The caption is 2200 wide whatever the window's width, so the list is 2080 and its name
    // column 2080 - 1100 = 980; extra window width goes to the letters list.
    const int listWidth = pratyaWidth - 60 - 60;
    l.lvPratya0SlWidth = 700;
    l.lvPratya0NameWidth = listWidth - 1100;
    l.lvPratya1SlWidth = 800;
    l.lvPratya1NameWidth = listWidth - 1100;

    const int cap1Left = l.lblCap0.left() + l.lblCap0.width() + 80;
    l.lblCap1 = QRect(cap1Left, l.lblCap0.top(), frWidth - cap1Left - 80, 255);
    l.frMSutra = QRect(frLeft, 0, frWidth, l.frPanel.height());

    const int pratyaTop = l.lblCap0.top() + l.lblCap0.height() + 20;
    l.pbPratya = QRect(pratyaLeft, pratyaTop, pratyaWidth, l.frMSutra.height() - pratyaTop - 60);
    l.lvPratya = QRect(60, 0, listWidth, l.pbPratya.height() - 60);
    l.lvVarnas = QRect(l.lblCap1.left() - 20, l.pbPratya.top(), l.lblCap1.width(), l.pbPratya.height());
    // With the frame at its narrowest, 5540, the letters list is 5540 - 2340 - 80 = 3120 wide,
    // which leaves 1720 for the letters column.
    l.lvVarnasLettersWidth = l.lvVarnas.width() - 1400;
    l.pbVarnas = QRect(l.lvVarnas.left() + 120, l.pbPratya.top() + 120, l.lvVarnas.width() - 240, 1800);
    l.lblVarnas = QRect(120, 120, l.pbVarnas.width() - 240, l.pbVarnas.height() - 240);
    l.pbPre = QRect(l.pbPratya.left(), l.pbPratya.top(), l.pbPratya.width(), 1800);
    l.lvPre = QRect(60, 0, l.pbPre.width() - 60 - 60, l.pbPre.height() - 100);
    l.lvPreSlWidth = 700;
    l.lvPreNameWidth = l.lvPre.width() - 1100;

    l.scroller = QRect(l.pbMSutra.left(), l.pbMSutra.height() - 400, l.pbMSutra.width(), 400);
    return l;
}

// Each pass cuts one row off the front and drops the comma at the cut, so the text shrinks until
// the remainder fits or has no comma left. With characters 100 wide and a column of 600, "a, i, u"
// first overflows at five characters; the four before it are cut back to their last comma, giving
// the rows "a" and "i, u".
QStringList wrapLetters(const QString& letters, double columnWidth, const std::function<double(const QString&)>& measure)
{
    QStringList rows;
    QString text = letters;
    double w = measure(text) + 200;
    while (w > columnWidth) {
        // The shortest beginning of the text too wide for the column.
        int k = 0;
        for (int n = 1; n <= text.size(); ++n) {
            if (measure(text.left(n)) + 150 > columnWidth) {
                k = n;
                break;
            }
        }
        // The first test adds 200 but the search adds 150, so a text can fail the one and have no
        // prefix that fails the other; it then stays whole as the last row.
        if (k == 0) {
            w = measure(text) + 150;
            break;
        }
        QString part = text.left(k - 1).trimmed();
        QString rest;
        const int comma = part.lastIndexOf(QLatin1Char(','));
        if (comma > 0) {
            rest = text.mid(comma);
            part = part.left(comma);
        } else {
            // Not even one letter fits: the row takes the first letter whole.
            const int first = text.indexOf(QLatin1Char(','));
            // A single letter wider than the column has no comma to cut at, and leaving the loop
            // here keeps it from running forever.
            if (first < 0)
                break;
            part = text.left(first);
            rest = text.mid(first);
        }
        rows << part.trimmed();
        rest = rest.trimmed();
        if (rest.startsWith(QLatin1Char(',')))
            rest.remove(0, 1);
        text = rest.trimmed();
        w = measure(text) + 150;
    }
    rows << text;
    return rows;
}

double popupHeight(double popupWidth, double captionWidth, double lineHeight)
{
    // One pixel at 96 DPI: the narrowest room a line is reckoned with.
    const double room = std::max(popupWidth - 700, 15.0);
    // The line count is the plain ratio, not rounded up: a caption of 4360 in a room of 2180 with
    // lines of 300 gives 2 * 300 + 500 = 1100.
    if (room < captionWidth)
        return captionWidth / room * lineHeight + 500;
    return 600;
}

double popupTop(double rowY, double height, double listTop, double listHeight)
{
    // rowY is relative to the list while the result includes listTop. With a list at 2245, 2135
    // high, a popup of 600 at row 1800 would end at 2400, so it goes to 2245 + 2135 - 720 = 3660.
    if (rowY + height > listHeight)
        return listTop + listHeight - (height + 120);
    if (rowY < 120)
        return listTop + 120;
    return listTop + rowY;
}

LettersPopupPlace lettersPopupPlace(double rowY, double height, double listTop, double listHeight, double keptBottom)
{
    constexpr double kGap = 60;
    LettersPopupPlace place{popupTop(rowY, height, listTop, listHeight), listHeight};
    place.top = std::max(place.top, listTop + keptBottom + kGap);
    const double lowest = listTop + listHeight - 120 - height;
    // For a list at 1000, 2000 high, with kept rows down to 1500 and a popup of 600, the top
    // wanted is 2560 but the lowest is 2280. The popup takes 2280 and the list shrinks to 2280 -
    // 60 - 1000 = 1220.
    if (place.top > lowest) {
        place.top = std::max(lowest, listTop + 120);
        place.listHeight = std::max(0.0, place.top - kGap - listTop);
    }
    return place;
}

TypeAheadKey typeAheadLetter(std::uint16_t key, std::uint16_t modifiers)
{
    TypeAheadKey r;
    if (key <= 64)
        return r;
    const bool ctrl = modifiers & kCtrlBit;
    const bool alt = modifiers & kAltBit;
    const bool shift = modifiers & kShiftBit;
    auto letter = [&r](unsigned char c) { r.letter = c; };
    // Both modifiers together must be tested before either alone, or Ctrl+Alt+L would be taken as
    // Ctrl+L and give 243 instead of 187.
    if (ctrl && alt) {
        if (key == 'L')
            letter(187);
        else if (key == 'R')
            letter(189);
        return r;
    }
    if (ctrl) {
        switch (key) {
        case 'A': letter(225); break;
        case 'D': letter(240); break;
        case 'E': letter(227); break;
        case 'H':
            letter(242);
            r.skipBackspace = true;
            break;
        case 'I': letter(229); break;
        case 'L': letter(243); break;
        case 'N': letter(245); break;
        case 'O': letter(236); break;
        case 'R': letter(248); break;
        case 'S': letter(250); break;
        case 'T': letter(253); break;
        case 'U': letter(237); break;
        default: break;
        }
        return r;
    }
    if (alt) {
        switch (key) {
        case 'M': letter(154); break;
        case 'N': letter(254); break;
        case 'S': letter(255); break;
        default: break;
        }
        return r;
    }
    if (key == kGraveKey) {
        letter(shift ? 209 : 241);
        return r;
    }
    // Only the letter keys type their letter: function keys (112 …) and the keypad (96 …) share
    // codes with small letters but type nothing.
    if (key >= 'A' && key <= 'Z')
        letter(static_cast<unsigned char>(key - 'A' + 'a'));
    return r;
}

QStringList wrapWords(const QString& line, double room, const std::function<double(const QString&)>& measure)
{
    QStringList out;
    QString current;
    // Runs of spaces collapse to one, since empty parts are skipped.
    for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (current.isEmpty() || measure(longer) <= room) {
            current = longer;
        } else {
            out << current;
            current = word;
        }
    }
    // An empty line still yields one empty entry, so blank lines of the translation keep their
    // height in titlePlaces.
    if (!current.isEmpty() || out.isEmpty())
        out << current;
    return out;
}

TitlePlaces titlePlaces(int pictureWidth, const QStringList& verse, double verseLineHeight,
                        const std::function<double(const QString&)>& measureVerse, const QStringList& translation,
                        double translationLineHeight, const std::function<double(const QString&)>& measureTranslation)
{
    // The relief passes print up to a pixel left of and above the block's place; the right edge
    // keeps a few pixels of the picture free.
    constexpr double kEdge = 4;
    TitlePlaces t;
    double widest = 0;
    for (const QString& line : verse)
        widest = std::max(widest, measureVerse(line.trimmed()));
    // In a picture 267 wide, a widest line of 240 moves the verse left to 267 - 4 - 240 = 23; the
    // lower bound of 1 leaves the relief passes their pixel.
    t.verse = QPointF(std::clamp(pictureWidth - kEdge - widest, 1.0, 50.0), 150);
    t.verseEnd = t.verse.y() - 0.6 + verseLineHeight * verse.size();

    // Fourteen verse lines of 20 end at 429.4; with translation lines of 16 the translation starts
    // at 437.4 rounded up, 438.
    t.translation = QPointF(10, std::ceil(t.verseEnd + translationLineHeight / 2));
    const double room = pictureWidth - t.translation.x() - kEdge;
    for (const QString& line : translation)
        t.translationLines << wrapWords(line.trimmed(), room, measureTranslation);
    // Counts the lines after wrapping, so a narrower picture pushes the overlay further down.
    t.translationEnd = t.translation.y() + translationLineHeight * t.translationLines.size();

    t.overlay = QPoint(25, static_cast<int>(std::ceil(t.translationEnd)) + 2);
    return t;
}

} // namespace morvena
