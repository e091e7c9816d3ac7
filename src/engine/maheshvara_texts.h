#pragma once

// The fourteen Māheśvara sūtras and the verse that tells how they came to be, as ready-made
// Devanagari glyph bytes (DvnEncoding), and the verse's English rendering. The pratyāhāra window
// and the intro show them.

#include <array>
#include <string>
#include <string_view>

namespace morvena {

// Sūtra k (1 to 14) at index k - 1, each ending in its danda.
inline constexpr std::array<std::string_view, 14> kMaheshvaraSutraGlyphs = {
    std::string_view("\x44\xF2\x46\x47\x43\xF2\x64\x7A", 8),
    std::string_view("\x24\xF2\x2B\xC9\x69\xF2\x64\xC0\x7A", 9),
    std::string_view("\x53\x44\xF2\xF2\x6E\x2A\x64\x7A", 8),
    std::string_view("\x53\x6E\x44\xF2\xF2\x73\xAE\xF2\x64\x7A", 10),
    std::string_view("\x7D\xB0\xF2\x4A\xF2\x68\xEC\x64\x7A", 9),
    std::string_view("\x71\xF2\x43\xF2\x64\x7A", 6),
    std::string_view("\x5F\xF2\x63\xF2\x2A\x43\xF2\x72\xF2\x63\xF2\x64\x7A", 13),
    std::string_view("\x50\xF2\x59\xF2\x5F\xF2\x64\x7A", 8),
    std::string_view("\x49\xF2\x77\x4F\xF2\x3C\xF2\x64\x7A", 9),
    std::string_view("\x6C\xF2\x75\xF2\x7C\xF2\x5B\x6F\x4D\xF2\x64\x7A", 12),
    std::string_view("\x4B\xF2\x48\xF2\xC0\xED\x22\x4C\xF2\xAE\xF2\xEC\x6A\xF2\x4A\xF2\x64\x7A", 18),
    std::string_view("\x69\xF2\xC0\x67\xF2\xB0\xF2\x64\x7A", 9),
    std::string_view("\x4D\xF2\x3C\xF2\x6B\xF2\x68\x64\x7A", 9),
    std::string_view("\x7D\x71\xF2\x64\x7A", 5),
};

// The verse, four lines.
inline constexpr std::array<std::string_view, 4> kMaheshvaraVerseGlyphs = {
    std::string_view("\x72\xF2\x3D\xCA\xF2\xF2\x4A\xF2\x6B\xF2\xF2\x72\xF2\x6E\x20\x72\xF2\xEC\x68\xF2\x6C\xF2\x68\xF2\x6C\xF2\xF2\x6E", 28),
    std::string_view("\x72\xF2\x72\xF2\xF2\x6F\x20\x77\x69\xF2\xCC\x69\xF2\xC0\xF2\x62\x20\x72\xF2\x4A\xF2\x67\xF2\xE1\xF2\x4A\xF2\xF2\x68\x63\xF2\x64\x7A", 33),
    std::string_view("\x47\xFE\x6A\xF2\x66\x26\x26\x69\xF2\xC0\xF2\x63\xF2\xEB\x20\x6B\xF2\x72\xF2\x69\xF2\xC0\xF2\xF2\x65\x6F\xF2\x65\x6B\xF2\xFE\xF2\x72\xF2\x64", 35),
    std::string_view("\x53\x6A\xF2\xF2\x65\xDC\x63\xF2\x4D\xF2\x74\x20\xF2\x65\x4D\xF2\x4A\xF2\x6B\xF2\x70\x24\xF2\x6C\xF2\xF2\x71\xF2\x63\xF2\x64\x7A\x7A", 33),
};

// The verse in English, six lines.
inline constexpr std::array<std::string_view, 6> kMaheshvaraVerseEnglish = {
    "At the end of His Cosmic Dance,",
    "Shiva, the Lord of Dance,",
    "with a view to bless the sages Sanaka and so on,",
    "played on His Damaru fourteen times,",
    "from which emerged the following fourteen Sutras",
    "popularly known as Shiva Sutras or Maheswara Sutras",
};

// The sūtras in one line: "1. " and the first sūtra, two blanks, "2. " and the second …, with
// `afterNumber` after each number's full stop and `trailing` at the end.
std::string maheshvaraSutraLine(char afterNumber, std::string_view trailing);

} // namespace morvena
