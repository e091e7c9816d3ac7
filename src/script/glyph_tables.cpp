/*
 * Answers glyph lookups for the shaper's letter codes from constant tables. Single letters and
 * marks are range-checked and indexed directly, pairs go through index grids built at compile
 * time, and triples are found by a linear scan. Vowel lookups reuse the sign combination lookups
 * to add a bindu. Results are returned by value or as pointers into the constant tables, and no
 * state is kept between calls.
 */
#include "script/glyph_tables.h"

#include <algorithm>

namespace morvena::glyphs {
namespace {

constexpr int kConsonantCount = kLastConsonant - kFirstConsonant + 1;

// Pair index: which row of a ligature table (1-based, 0 = none) belongs to
// each (first, second) pair of consonant codes.
template <std::size_t N>
constexpr std::array<std::array<std::uint8_t, kConsonantCount>, kConsonantCount> pairIndex(
    const Ligature2 (&table)[N]) {
    // Zero-filled, so a pair without a ligature reads as 0. Rows are stored plus one in a byte,
    // which limits a table to 255 rows; if a pair were listed twice, the later row would win.
    std::array<std::array<std::uint8_t, kConsonantCount>, kConsonantCount> index{};
    for (std::size_t i = 0; i < N; ++i)
        index[table[i].first - kFirstConsonant][table[i].second - kFirstConsonant] = static_cast<std::uint8_t>(i + 1);
    return index;
}

// Being constexpr, a table row with a code outside 183..229 fails to compile instead of writing
// outside the grid.
constexpr auto kHalfIndex = pairIndex(conjHalfTable);
constexpr auto kFullIndex = pairIndex(conjFullTable);

constexpr bool isConsonant(int code) { return code >= kFirstConsonant && code <= kLastConsonant; }

}  // namespace

const ConsonantRow* consonantRow(int code) {
    return isConsonant(code) ? &consonantRows[static_cast<std::size_t>(code - kFirstConsonant)] : nullptr;
}

GlyphSeq fullFormGlyphs(int code) {
    const ConsonantRow* row = consonantRow(code);
    return row ? row->full : GlyphSeq{};
}

GlyphSeq halfFormGlyphs(int code) {
    const ConsonantRow* row = consonantRow(code);
    return row ? row->half : GlyphSeq{};
}

GlyphSeq raFormGlyphs(int code) {
    const ConsonantRow* row = consonantRow(code);
    return row ? row->ra : GlyphSeq{};
}

GlyphSeq conjHalfGlyphs(int first, int second) {
    if (!isConsonant(first) || !isConsonant(second)) return {};
    const int row = kHalfIndex[first - kFirstConsonant][second - kFirstConsonant];
    return row ? conjHalfTable[row - 1].glyphs : GlyphSeq{};
}

GlyphSeq conjFullGlyphs(int first, int second, bool* ligatureFlag) {
    if (!isConsonant(first) || !isConsonant(second)) return {};
    const int row = kFullIndex[first - kFirstConsonant][second - kFirstConsonant];
    if (!row) return {};
    // Written only when the pair has a ligature; on a miss the caller's flag keeps its old value,
    // so it must be set beforehand.
    if (ligatureFlag) *ligatureFlag = conjFullTable[row - 1].setsLigatureFlag;
    return conjFullTable[row - 1].glyphs;
}

GlyphSeq conj3Glyphs(int a, int b, int c) {
    for (const Ligature3& l : conj3Table)
        if (l.a == a && l.b == b && l.c == c) return l.glyphs;
    return {};
}

// Unknown signs count as no sign and other bindu codes, such as a visarga, as none, so the result
// stays within 1..108. Sign 233 without reph and with bindu 162 gives 1 + 24 + 3 + 2 = 30, the
// glyphs 102 98.
int signComboIndex(int sign, bool reph, int bindu) {
    const int s = (sign >= 230 && sign <= 246) ? sign - 229 : 0;
    const int b = (bindu == 161 || bindu == 162) ? bindu - 160 : 0;
    return 1 + 6 * s + (reph ? 0 : 3) + b;
}

GlyphSeq signComboGlyphs(int index, bool ligatureFlag) {
    if (index < 1 || index > static_cast<int>(signComboTable.size())) return {};
    GlyphSeq g = signComboTable[static_cast<std::size_t>(index - 1)];
    // Indexes 25..30 are the u row and 31..36 the ū row; the swap edits the local copy, not the
    // table.
    if (ligatureFlag && index >= 25 && index <= 36) {
        const int n = std::min<int>(g.size, static_cast<int>(sizeof g.bytes));
        for (int i = 0; i < n; ++i) {
            if (g.bytes[i] == kUSign) g.bytes[i] = kUSignAfterLigature;
            else if (g.bytes[i] == kUUSign) g.bytes[i] = kUUSignAfterLigature;
        }
    }
    return g;
}

const VowelRow* vowelRow(int code) {
    return (code >= 165 && code <= 182) ? &vowelRows[static_cast<std::size_t>(code - 165)] : nullptr;
}

GlyphSeq vowelGlyphs(int code, int bindu) {
    const VowelRow* row = vowelRow(code);
    if (!row) return {};
    GlyphSeq g = row->glyphs;
    auto append = [&g](const GlyphSeq& more) {
        for (int i = 0; i < more.size && g.size < sizeof g.bytes; ++i) g.bytes[g.size++] = more.bytes[i];
    };
    if (code == 168) {
        append(GlyphSeq{1, {(bindu == 161 || bindu == 162) ? kLongIHookDotted : kLongIHook}});
    } else if (row->combination) {
        // Independent vowels never carry a reph. Code 165 with bindu 162 takes index 6, giving 68
        // 242 98.
        append(signComboGlyphs(signComboIndex(row->sign, false, bindu)));
    }
    return g;
}

GlyphSeq markGlyphs(int code) {
    return (code >= 248 && code <= 251) ? markTable[static_cast<std::size_t>(code - 248)] : GlyphSeq{};
}

}  // namespace morvena::glyphs
