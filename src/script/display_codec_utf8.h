/*
 * Converts between single code points and UTF-8 bytes without keeping state. The writer appends to
 * the caller's string; the reader works on a view and a position the caller keeps, so a text is
 * read by repeated calls until that position reaches its end.
 */
#pragma once

// Small UTF-8 helpers shared by the display codec's source files.

#include <cstddef>
#include <string>
#include <string_view>

namespace morvena::codec_detail {

inline void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+093C takes this branch and becomes E0 A4 BC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

inline constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at `pos` and advances `pos`. A malformed or truncated sequence yields
// U+FFFD and advances by one byte, so that no input stops the reader.
inline char32_t nextUtf8(std::string_view s, std::size_t& pos) {
    // Read unchecked, so `pos` must be below s.size() on entry.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // `pos + extra` is the index of the sequence's last byte, which must lie inside the view
    // before the loop reads it.
    if (pos + extra >= s.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            // Skipping only the lead byte keeps the byte that broke the sequence: C3 41 reads as
            // U+FFFD, then A.
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // `minimum` rejects overlong forms: C0 80 gives 0, below 0x80. Surrogates are no characters in
    // UTF-8.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return cp;
}

} // namespace morvena::codec_detail
