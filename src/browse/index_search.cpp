/*
 * Turns the text of an index search into an outcome: which list to show, which list was searched
 * and which row to select. runIndexSearch first decides whether the text is a number or a title,
 * then changes to the numerical or alphabetical twin where the shown list does not suit it. The
 * finders build a key and compare it with the Roman entries, and rowInTarget carries a hit over to
 * a Devanagari list by its sūtra number. No state is kept between calls.
 */
#include "browse/index_search.h"

#include "script/text_util.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace morvena {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Characters of the title part of an entry: from the 0-based position `from` on.
bool equalsAt(std::string_view entry, std::size_t from, std::string_view key)
{
    // The size test comes first because compare throws when `from` lies past the end of a short
    // entry; such an entry just does not match.
    return entry.size() >= from + key.size() && entry.compare(from, key.size(), key) == 0;
}

// Where "- " stands in each layout: the reference layout has it at characters 10 and 11, the
// number layout at 7 and 8 (1-based).
constexpr std::size_t kReferenceDashAt = 9;
constexpr std::size_t kNumberDashAt = 6;

} // namespace

double leadingNumber(std::string_view text)
{
    std::string digits;
    bool sawPoint = false;
    bool sawDigit = false;
    bool signAllowed = true;
    for (char c : text) {
        if (isBlank(c))
            continue;
        // A sign counts only as the first character that is not blank: in "3-4" the minus ends the
        // reading and the result is 3.
        if (signAllowed && (c == '-' || c == '+')) {
            digits += c;
            signAllowed = false;
            continue;
        }
        signAllowed = false;
        if (isDigit(c)) {
            digits += c;
            sawDigit = true;
        } else if (c == '.' && !sawPoint) {
            digits += c;
            sawPoint = true;
        } else {
            break;
        }
    }
    if (!sawDigit)
        return 0.0;
    // Read without the locale (a decimal comma must not cut 1.1 to 1). Digits beyond the range of
    // a double read as an infinite number of their sign, never as 0.
    double sign = 1.0;
    std::string_view body = digits;
    // from_chars refuses a leading plus, so the sign is taken off here and multiplied back in at
    // the end.
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
        sign = body.front() == '-' ? -1.0 : 1.0;
        body.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
    (void)end;
    // This one error code covers numbers too large and too small, and a digit other than 0 before
    // the point tells them apart: 1 followed by 400 zeros becomes infinity and still counts as a
    // number search, while a vanishing fraction becomes 0.
    if (ec == std::errc::result_out_of_range) {
        const std::string_view whole = body.substr(0, body.find('.'));
        const bool huge = whole.find_first_not_of('0') != std::string_view::npos;
        return huge ? sign * HUGE_VAL : 0.0;
    }
    if (ec != std::errc())
        return 0.0;
    return sign * value;
}

bool isNumberSearch(std::string_view text) { return leadingNumber(text) > 0.0; }

std::string zeroFillReference(std::string_view text)
{
    if (text.size() == 5)
        return std::string(text.substr(0, 4)) + "00" + std::string(text.substr(4));
    if (text.size() == 6)
        return std::string(text.substr(0, 4)) + "0" + std::string(text.substr(4));
    // A shorter reference works as a prefix: "1.1." gives the key " 1.1.", which selects the first
    // entry that begins with it.
    return std::string(text);
}

std::string numberSearchKey(SearchListKind kind, std::string_view text)
{
    if (kind == SearchListKind::Astadhyayi || kind == SearchListKind::Anthology)
        return concat({" ", zeroFillReference(text)});
    // The six blanks keep the subtraction from wrapping below zero even for an empty text. For
    // "12" the padded text has eight characters, and the cut from index 3 leaves "   12".
    const std::string padded = "      " + std::string(text);
    return padded.substr(padded.size() - 5);
}

std::optional<int> findNumberEntry(const std::vector<IndexEntry>& romanEntries, SearchListKind kind,
                                   std::string_view text)
{
    const std::string key = numberSearchKey(kind, text);
    for (std::size_t i = 0; i < romanEntries.size(); ++i)
        if (equalsAt(romanEntries[i].text, 0, key))
            return static_cast<int>(i);
    return std::nullopt;
}

std::string foldRomanCase(std::string_view text)
{
    std::string out(text);
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        unsigned char small = c;
        // The small letters lie 32 above their capitals in both ranges. 0xD7 is left out because
        // in Latin-1 it is the multiplication sign, not a letter.
        if (c >= 'A' && c <= 'Z')
            small = static_cast<unsigned char>(c + 32);
        else if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
            small = static_cast<unsigned char>(c + 32); // the Latin-1 capitals of the diacritic letters
        else if (c == 0x8A || c == 0x8C || c == 0x8E)
            small = static_cast<unsigned char>(c + 16); // the capitals of ṃ and its neighbours
        else if (c == 0x9F)
            small = 0xFF; // Ś
        ch = static_cast<char>(small);
    }
    return out;
}

std::optional<int> findTitleEntry(const std::vector<IndexEntry>& romanEntries, SearchListKind kind,
                                  std::string_view text)
{
    const std::string key = "- " + std::string(text);
    // This list is searched at any position, so no column is needed. Key and entry must both be
    // folded, or a capital on either side would prevent a match.
    if (kind == SearchListKind::Laghu) {
        const std::string foldedKey = foldRomanCase(key);
        for (std::size_t i = 0; i < romanEntries.size(); ++i)
            if (foldRomanCase(romanEntries[i].text).find(foldedKey) != std::string::npos)
                return static_cast<int>(i);
        return std::nullopt;
    }
    // Here the dash must stand at the column of the layout, which ties the text to the beginning
    // of the title: "an" becomes "- an" and cannot match a later hyphen or a title beginning with
    // "An".
    const std::size_t at = kind == SearchListKind::Siddhanta ? kNumberDashAt : kReferenceDashAt;
    for (std::size_t i = 0; i < romanEntries.size(); ++i)
        if (equalsAt(romanEntries[i].text, at, key))
            return static_cast<int>(i);
    return std::nullopt;
}

std::optional<SearchListKind> searchKindOf(IndexListId id)
{
    switch (id) {
    case IndexListId::E0: case IndexListId::D0: case IndexListId::Ex0: case IndexListId::Dx0:
        return SearchListKind::Astadhyayi;
    case IndexListId::E1: case IndexListId::D1:
        return SearchListKind::Siddhanta;
    case IndexListId::E2: case IndexListId::D2:
        return SearchListKind::Laghu;
    case IndexListId::E3: case IndexListId::D3: case IndexListId::Ex3: case IndexListId::Dx3:
        return SearchListKind::Anthology;
    default:
        return std::nullopt;
    }
}

IndexListId romanTwinOf(IndexListId id)
{
    switch (id) {
    case IndexListId::D0: return IndexListId::E0;
    case IndexListId::D1: return IndexListId::E1;
    case IndexListId::D2: return IndexListId::E2;
    case IndexListId::D3: return IndexListId::E3;
    case IndexListId::Dx0: return IndexListId::Ex0;
    case IndexListId::Dx3: return IndexListId::Ex3;
    default: return id;
    }
}

bool isAlphabeticalList(IndexListId id)
{
    return id == IndexListId::Ex0 || id == IndexListId::Ex3 || id == IndexListId::Dx0 || id == IndexListId::Dx3;
}

namespace {

// The numerical list of an alphabetical one, and the reverse; other lists stay.
IndexListId numericalTwin(IndexListId id)
{
    switch (id) {
    case IndexListId::Ex0: return IndexListId::E0;
    case IndexListId::Dx0: return IndexListId::D0;
    case IndexListId::Ex3: return IndexListId::E3;
    case IndexListId::Dx3: return IndexListId::D3;
    default: return id;
    }
}

IndexListId alphabeticalTwin(IndexListId id)
{
    switch (id) {
    case IndexListId::E0: return IndexListId::Ex0;
    case IndexListId::D0: return IndexListId::Dx0;
    case IndexListId::E3: return IndexListId::Ex3;
    case IndexListId::D3: return IndexListId::Dx3;
    default: return id;
    }
}

// The row of `target` that stands for the sūtra of the Roman twin's row: the Devanagari lists are
// matched by sūtra number, never by position.
std::optional<int> rowInTarget(const SutraCorpus& corpus, IndexListId target, std::optional<int> romanRow)
{
    // `romanRow` must be an index into the Roman twin of `target`; both searches in runIndexSearch
    // take it from that list.
    if (!romanRow)
        return std::nullopt;
    const IndexListId roman = romanTwinOf(target);
    if (roman == target)
        return romanRow;
    const auto& romanList = corpus.indexList(roman);
    const int n = romanList[static_cast<std::size_t>(*romanRow)].sutra;
    const auto& list = corpus.indexList(target);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].sutra == n)
            return static_cast<int>(i);
    return std::nullopt;
}

} // namespace

IndexSearchOutcome runIndexSearch(const SutraCorpus& corpus, std::optional<IndexListId> displayed,
                                  std::string_view text)
{
    IndexSearchOutcome out;
    // This check also covers the later dereferences of searchKindOf: the twin functions stay
    // within one kind, so the changed list has a kind as well.
    if (!displayed || !searchKindOf(*displayed))
        return out;
    IndexListId list = *displayed;

    // With Dx0 on display, "1.1.5" reads as 1.1, so D0 is shown and searched: the key " 1.1.005"
    // is looked up in E0, and the sūtra of that entry picks the row in D0. "0" and "-3" are not
    // above 0 and go on to the title search.
    if (isNumberSearch(text)) {
        // A number typed in an alphabetical list is searched in its numerical twin, which is shown.
        if (isAlphabeticalList(list)) {
            list = numericalTwin(list);
            out.show = list;
        }
        const SearchListKind kind = *searchKindOf(list);
        out.target = list;
        const auto romanRow = findNumberEntry(corpus.indexList(romanTwinOf(list)), kind, text);
        out.row = rowInTarget(corpus, list, romanRow);
        return out;
    }

    // An empty text reads as 0 and arrives here. Without this return its key would be a bare "- ",
    // which fits any entry with a dash in place.
    if (text.empty())
        return out;
    if (list == IndexListId::E0 || list == IndexListId::D0 || list == IndexListId::E3 || list == IndexListId::D3) {
        list = alphabeticalTwin(list);
        out.show = list;
    }
    const SearchListKind kind = *searchKindOf(list);
    out.target = list;
    const auto romanRow = findTitleEntry(corpus.indexList(romanTwinOf(list)), kind, text);
    out.row = rowInTarget(corpus, list, romanRow);
    return out;
}

std::string chooseJumpReference(std::optional<IndexListId> displayed, std::string_view astadhyayiReference,
                                std::string_view kaumudiCell)
{
    const std::optional<SearchListKind> kind = displayed ? searchKindOf(*displayed) : std::nullopt;
    if (kind == SearchListKind::Siddhanta || kind == SearchListKind::Laghu) {
        // Only the first slash divides the cell: "12/34" gives 12 to the Siddhānta list and 34 to
        // the Laghu list.
        const std::size_t slash = kaumudiCell.find('/');
        if (slash == std::string_view::npos)
            return std::string(kaumudiCell);
        return std::string(kind == SearchListKind::Siddhanta ? kaumudiCell.substr(0, slash)
                                                             : kaumudiCell.substr(slash + 1));
    }
    return std::string(astadhyayiReference);
}

} // namespace morvena
