#include "script/sort_key.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace morvena {

namespace {

// Group texts of the 54 letters in Sanskrit order (RomanEncoding bytes). Two-letter units list
// three spellings: small, capitalised and all capitals.
constexpr std::array<std::string_view, kSortKeyRowCount> kGroups = {
    " ",                                     // 00 blank
    "aA",                                    // 01 a
    "\xE1" "\xC1",                           // 02 long a
    "iI",                                    // 03 i
    "\xE5" "\xC5",                           // 04 long i
    "uU",                                    // 05 u
    "\xED" "\xCD",                           // 06 long u
    "\xF8" "\xD8",                           // 07 vocalic r
    "\xBD" "\xBC",                           // 08 long vocalic r
    "\xF3" "\xD3",                           // 09 vocalic l
    "\xBB" "\xBA",                           // 10 long vocalic l
    "eE",                                    // 11 e
    "\xE3" "\xC3",                           // 12 the letter after e (Ctrl+E)
    "aiAiAI",                                // 13 ai
    "oO",                                    // 14 o
    "\xEC" "\xCC",                           // 15 the letter after o (Ctrl+O)
    "auAuAU",                                // 16 au
    "\x9A" "\x8A",                           // 17 anusvara
    "\xB0" "\xAF",                           // 18 the sign at byte 176
    "\xF2" "\xD2",                           // 19 visarga
    "kK",                                    // 20 k
    "khKhKH",                                // 21 kh
    "gG",                                    // 22 g
    "ghGhGH",                                // 23 gh
    "\xFE" "\xDE",                           // 24 velar nasal
    "cC",                                    // 25 c
    "chChCH",                                // 26 ch
    "jJ",                                    // 27 j
    "jhJhJH",                                // 28 jh
    "\xF1" "\xD1",                           // 29 palatal nasal
    "\xFD" "\xDD",                           // 30 retroflex t
    "\xFD" "h" "\xDD" "h" "\xDD" "H",        // 31 retroflex th
    "\xF0" "\xD0",                           // 32 retroflex d
    "\xF0" "h" "\xD0" "h" "\xD0" "H",        // 33 retroflex dh
    "\xF5" "\xD5",                           // 34 retroflex n
    "tT",                                    // 35 t
    "thThTH",                                // 36 th
    "dD",                                    // 37 d
    "dhDhDH",                                // 38 dh
    "nN",                                    // 39 n
    "pP",                                    // 40 p
    "phPhPH",                                // 41 ph
    "bB",                                    // 42 b
    "bhBhBH",                                // 43 bh
    "mM",                                    // 44 m
    "yY",                                    // 45 y
    "rR",                                    // 46 r
    "lL",                                    // 47 l
    "vV",                                    // 48 v
    "\xFF" "\x9F",                           // 49 palatal s
    "\xFA" "\xDA",                           // 50 retroflex s
    "sS",                                    // 51 s
    "hH",                                    // 52 h
    "\xBF" "\xBE",                           // 53 the sign at byte 191
};

// Letters after which a blank joins the words (adds nothing to the key).
constexpr std::string_view kConsonants = "kKgGcCjJ\xFD\xDD\xF0\xD0tTdDpPbBmMyYrRlLvV\xFF\x9FsShH\xF3\xD3";
// Letters that take a following "h" or "H" as their aspirate.
constexpr std::string_view kStops = "kKgGcCjJ\xFD\xDD\xF0\xD0tTdDpPbB";
// Second letters of the diphthongs ai and au.
constexpr std::string_view kDiphthongSeconds = "iIuU";

constexpr bool contains(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// Row of a unit by the table rule: the first row whose group text holds the unit at position 1,
// at the unit's length + 1 or at twice its length + 1 (1-based, first occurrence). In a group longer
// than two characters an occurrence at position 2 counts as absent, so a single letter never
// matches inside a two-letter spelling. -1 when no row matches.
int rowOfUnit(const std::vector<SortKeyRow>& rows, std::string_view unit)
{
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& group = rows[r].group;
        const std::size_t found = group.find(unit);
        if (found == std::string::npos)
            continue;
        std::size_t pos = found + 1;
        if (group.size() > 2 && pos == 2)
            pos = 0;
        if (pos == 1 || pos == unit.size() + 1 || pos == 2 * unit.size() + 1)
            return static_cast<int>(r);
    }
    return -1;
}

// The table and the unit lookups derived from it, built once.
struct SortKeyData {
    std::vector<SortKeyRow> rows;
    std::array<std::int8_t, 256> single{};                 // row of each one-byte unit
    std::array<std::array<std::int8_t, 256>, 256> pair{}; // row of each stop+h or a+i/u pair
    std::array<bool, 256> consonant{};
    std::array<bool, 256> stop{};

    SortKeyData()
    {
        rows.reserve(kSortKeyRowCount);
        for (std::size_t r = 0; r < kGroups.size(); ++r) {
            std::string code{static_cast<char>('0' + r / 10), static_cast<char>('0' + r % 10)};
            rows.push_back({std::string(kGroups[r]), std::move(code)});
        }
        for (auto& row : pair)
            row.fill(-1);
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            single[c] = static_cast<std::int8_t>(rowOfUnit(rows, std::string_view(&ch, 1)));
            consonant[c] = contains(kConsonants, ch);
            stop[c] = contains(kStops, ch);
        }
        const auto fillPair = [this](char first, char second) {
            const char unit[2] = {first, second};
            pair[static_cast<unsigned char>(first)][static_cast<unsigned char>(second)] =
                static_cast<std::int8_t>(rowOfUnit(rows, std::string_view(unit, 2)));
        };
        for (char c : kStops) {
            fillPair(c, 'h');
            fillPair(c, 'H');
        }
        for (char c : std::string_view("aA"))
            for (char s : kDiphthongSeconds)
                fillPair(c, s);
    }
};

const SortKeyData& sortKeyData()
{
    static const SortKeyData data;
    return data;
}

bool isDropped(unsigned char c, bool dropDigits)
{
    return c == '(' || c == ')' || c == ',' || c == '.' || (dropDigits && c >= '0' && c <= '9');
}

} // namespace

void fillSortKeyTable()
{
    (void)sortKeyData();
}

const std::vector<SortKeyRow>& sortKeyTable()
{
    return sortKeyData().rows;
}

std::string makeSortKey(std::string& text, bool dropDigits)
{
    const SortKeyData& data = sortKeyData();

    const std::size_t firstKept = text.find_first_not_of(' ');
    text.erase(0, firstKept == std::string::npos ? text.size() : firstKept);

    // The walk reads the text without the dropped characters; `next` finds the following kept one.
    const std::size_t n = text.size();
    const auto byteAt = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto next = [&](std::size_t i) {
        ++i;
        while (i < n && isDropped(byteAt(i), dropDigits))
            ++i;
        return i;
    };

    // The key is built in a fixed buffer: it never grows beyond 20 digits, since every unit adds
    // two and the walk stops at 20.
    char key[kSortKeyLength];
    std::size_t keyLength = 0;
    const auto append = [&key, &keyLength](char first, char second) {
        key[keyLength++] = first;
        key[keyLength++] = second;
    };

    std::size_t i = 0;
    while (i < n && isDropped(byteAt(i), dropDigits))
        ++i;
    while (i < n && keyLength < kSortKeyLength) {
        const unsigned char c = byteAt(i);
        const std::size_t j = next(i);
        const bool hasNext = j < n;
        const unsigned char following = hasNext ? byteAt(j) : 0;
        std::size_t after = j; // where the walk goes on

        int row = -1;
        bool emptyUnit = false;
        bool digit = false;
        if (data.consonant[c]) {
            if (data.stop[c] && hasNext && (following == 'h' || following == 'H')) {
                row = data.pair[c][following];
                after = next(j);
            } else {
                row = data.single[c];
            }
        } else if (c == 'a' || c == 'A') {
            if (hasNext && contains(kDiphthongSeconds, static_cast<char>(following))) {
                row = data.pair[c][following];
                after = next(j);
            } else {
                row = data.single[c];
            }
        } else if (c == ' ' && hasNext && data.consonant[following]) {
            emptyUnit = true; // a blank before a consonant joins the words
        } else {
            row = data.single[c];
            digit = c >= '0' && c <= '9';
        }

        if (!emptyUnit && row >= 0)
            append(static_cast<char>('0' + row / 10), static_cast<char>('0' + row % 10));
        if (digit)
            append('0', static_cast<char>(c));
        else if (keyLength == 0)
            append('9', '9');
        i = after;
    }

    std::string result(kSortKeyLength, '0');
    std::copy(key, key + keyLength, result.begin());
    return result;
}

} // namespace morvena
