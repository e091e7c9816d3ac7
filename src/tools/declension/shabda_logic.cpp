/*
 * Works out, without touching a widget, where the declension table's parts go, how history entries
 * are packed and split, what the gender prompt says and where a key moves the highlight. Declined
 * words sit in a growing list addressed by slots counted from 1, so 0 can mean "none" both here
 * and for cells. Apart from that list, the functions keep no state and can be called in any order.
 */
#include "tools/declension/shabda_logic.h"

#include "script/text_util.h"

#include <QStringList>

#include <algorithm>
#include <cctype>

namespace morvena {

ShabdaLayout shabdaLayout(int innerWidth, int innerHeight, int outerWidth)
{
    ShabdaLayout l;
    const int panelRight = 80 + 1000;
    const int left = panelRight + 60;
    l.coAmara = QRect(left, 120, 3615, 405);
    const int minTable = kCaseColumnLeft + 3 * kMinFormColumn;
    // The floor is 1720 + 3 * 700 = 3820 twips; an outer width of 15000 gives 15000 - 300 - 1080 =
    // 13620, hence columns of 11900 / 3 = 3966.
    const int tableWidth = std::max(minTable, outerWidth - 300 - panelRight);
    l.frCase = QRect(left, 540, tableWidth, 4155);
    const int gridTop = 4740;
    // With the frame 4155 high this is innerHeight - 4855, so from a top of 4740 the grids end 115
    // twips above the client area's bottom.
    l.grids = QRect(left, gridTop, tableWidth, std::max(0, innerHeight - (l.frCase.height() + 700)));
    l.pbShabda = QRect(innerWidth / 2 - 1755 / 2, 160, 1755, 335);
    l.frGen = QRect(innerWidth - (1635 + 120), 60, 1635, 495);

    const int w = (tableWidth - kCaseColumnLeft) / 3;
    l.columnWidth = w;
    l.lineX2 = tableWidth - 40;
    l.line1X = {kCaseColumnLeft + w - 40, kCaseColumnLeft + 2 * w - 40};
    // Cells run across the three numbers, then down the cases: k = 5 gives row 1, column 1. Entry
    // 0 stays an empty rectangle.
    for (int k = 1; k <= 24; ++k) {
        const int row = (k - 1) / 3;
        const int col = (k - 1) % 3;
        l.cells[k] = QRect(kCaseColumnLeft + col * w, kCellTops[row], w - 60, kCellHeight);
    }
    for (int i = 0; i < 3; ++i)
        l.captionCentreX[i] = kCaseColumnLeft + i * w + w / 2;
    return l;
}

std::string shabdaEntryText(std::string_view stem, std::string_view genders)
{
    std::string head(stem.substr(0, std::min(stem.size(), kEntryHead)));
    // Pads a short stem: "ráma" gets 23 blanks, so its gender letter is character 28 and the text
    // passes the length test in parseShabdaEntry.
    head.resize(kEntryHead, ' ');
    return head + std::string(genders);
}

std::optional<ShabdaEntry> parseShabdaEntry(std::string_view text)
{
    if (text.size() <= kEntryHead)
        return std::nullopt;
    ShabdaEntry e;
    e.stem = std::string(trimBlanks(text.substr(0, kEntryHead)));
    e.genders = lowerAscii(trimBlanks(text.substr(text.size() - std::min<std::size_t>(4, text.size()))));
    return e;
}

bool endsInDeclinableVowel(std::string_view stem)
{
    if (stem.empty())
        return false;
    // Without the unsigned cast, a signed char would make accented letters negative and the
    // 0xE1-style labels would never match.
    const unsigned char c = static_cast<unsigned char>(stem.back());
    // a ā i ī u ū, small or capital (Á, Å, Í are the capitals of á, å, í).
    switch (c) {
    case 'a': case 'A': case 'i': case 'I': case 'u': case 'U':
    case 0xE1: case 0xC1: case 0xE5: case 0xC5: case 0xED: case 0xCD:
        return true;
    default:
        return false;
    }
}

std::optional<QString> genderPromptText(std::string_view genders)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString head = QStringLiteral("Select a Gender") + crlf + crlf;
    const QString tail = crlf + crlf + QStringLiteral("and Hit Enter.");
    if (genders.empty())
        return head + QStringLiteral("M = Masculine") + crlf + QStringLiteral("F = Feminine") + crlf +
               QStringLiteral("N = Neuter") + tail;
    if (genders.size() == 1)
        return std::nullopt;
    if (genders == "mfn" || genders == "mf" || genders == "fn" || genders == "mn") {
        QStringList lines;
        if (genders.find('m') != std::string_view::npos)
            lines << QStringLiteral("M = Masculine");
        if (genders.find('f') != std::string_view::npos)
            lines << QStringLiteral("F = Feminine");
        if (genders.find('n') != std::string_view::npos)
            lines << QStringLiteral("N = Neuter");
        return head + lines.join(crlf) + tail;
    }
    return head + tail;
}

int cellAfterKey(CellKey key, int c)
{
    if (c < 1 || c > 24)
        return 0;
    switch (key) {
    case CellKey::Home: return 1;
    case CellKey::End: return 24;
    case CellKey::Left: return c > 1 ? c - 1 : 0;
    case CellKey::Right: return c <= 23 ? c + 1 : 0;
    case CellKey::Up:
        if (c >= 4)
            return c - 3;
        // From the top row the highlight wraps to the foot of the column to the left: 2 goes to
        // 22, 3 to 23, while 1 stays. Down mirrors this, 22 going to 2.
        return c == 2 || c == 3 ? c + 20 : 0;
    case CellKey::Down:
        if (c <= 21)
            return c + 3;
        return c == 22 || c == 23 ? c - 20 : 0;
    }
    return 0;
}

int ShabdaStore::find(std::string_view stem, Gender gender) const
{
    for (std::size_t i = 0; i < words_.size(); ++i)
        if (words_[i].gender == gender && words_[i].stem == stem)
            return static_cast<int>(i) + 1;
    return 0;
}

int ShabdaStore::add(DeclinedWord word)
{
    // Duplicates are not checked; find returns the earliest match, so call it first.
    words_.push_back(std::move(word));
    return size();
}

const DeclinedWord* ShabdaStore::slot(int n) const
{
    if (n < 1 || n > size())
        return nullptr;
    // The pointer holds only until the next add, which may move the list's storage.
    return &words_[static_cast<std::size_t>(n) - 1];
}

std::string shabdaCaption(const FormResult& result)
{
    std::string caption = result.shownResult;
    const bool vocative = result.endingNum >= 4 && result.endingNum <= 6;
    // A blank caption gets no "he", so an empty cell stays empty.
    if (vocative && !result.stoppedByCap && !trimBlanks(caption).empty())
        caption = " he" + caption;
    return caption;
}

} // namespace morvena
