#pragma once
// Glyph tables of the Devanagari shaper: which glyph bytes of the Devanagari
// font (DvnEncoding) stand for which letter code (DvnCode) or cluster.
//
// The tables are plain constant data. The shaper (script/shaper.*) writes its
// output from them, and the display decoder reads the same tables to turn the
// glyph bytes back into letters, so every glyph sequence the shaper can write
// is listed here or among the fixed glyph bytes below.
//
// Byte values are decimal, as the font numbers its glyphs. A GlyphSeq holds
// 0 to 6 bytes in output order; an empty one means "no such form".

#include <array>
#include <cstdint>
#include <string_view>

namespace morvena::glyphs {

// Eight bytes, aligned: a lookup hands it back in one register instead of piecemeal through memory.
struct alignas(8) GlyphSeq {
    std::uint8_t size = 0;
    std::uint8_t bytes[6] = {};

    constexpr bool empty() const { return size == 0; }
    constexpr std::uint8_t back() const { return size ? bytes[size - 1] : 0; }
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes), size}; }
};

template <class... B>
constexpr GlyphSeq gs(B... b) {
    return GlyphSeq{static_cast<std::uint8_t>(sizeof...(b)), {static_cast<std::uint8_t>(b)...}};
}

// ---------------------------------------------------------------------------
// Glyph bytes the shaper writes by itself, outside the tables.
inline constexpr std::uint8_t kStem = 242;          // vertical bar; alone it is the ā sign
inline constexpr std::uint8_t kVirama = 100;        // virama glyph
inline constexpr std::uint8_t kNuktaA = 93;         // nukta of 184 188 194 209 212 217 (written before the letter)
inline constexpr std::uint8_t kNuktaB = 230;        // nukta of 186 200 202 222 (written before the letter)
inline constexpr std::uint8_t kRaStroke = 94;       // r stroke after a consonant without stem
inline constexpr std::uint8_t kRaStrokeU = 229;     // r stroke combined with the u sign (replaces 94)
inline constexpr std::uint8_t kRaStrokeUU = 166;    // r stroke combined with the ū sign (replaces 94)
inline constexpr std::uint8_t kRaStroke180 = 180;   // r stroke after a stem (kind 1)
inline constexpr std::uint8_t kRaStroke207 = 207;   // r stroke after a stem (kind 2)
inline constexpr std::uint8_t kUSign = 102;
inline constexpr std::uint8_t kUUSign = 112;
inline constexpr std::uint8_t kUSignAfterLigature = 167;   // replaces 102 after a ligature marked L
inline constexpr std::uint8_t kUUSignAfterLigature = 232;  // replaces 112 after a ligature marked L
inline constexpr std::uint8_t kRaWithU = 169;       // r + u sign, one glyph
inline constexpr std::uint8_t kRaWithUU = 170;      // r + ū sign, one glyph
inline constexpr std::uint8_t kDaWithVocalicR = 162;  // d + ṛ sign, one glyph
inline constexpr std::uint8_t kHaWithVocalicR = 203;  // h + ṛ sign, one glyph
inline constexpr std::uint8_t kVisarga = 235;
inline constexpr std::uint8_t kLengthMark = 247;   // after the ḷ letter or sign: ḹ (as 247 after ṛ gives ṝ)
inline constexpr std::uint8_t kPlusGlyph = 163;     // written for the code 43 ("+")
inline constexpr std::uint8_t kReph = 38;           // r at the head of a cluster, drawn above it
inline constexpr std::uint8_t kHookFull = 192;      // hook (tail) of k and ph after a full or r form
inline constexpr std::uint8_t kHookHalf = 204;      // hook (tail) of k and ph after a half form
inline constexpr std::uint8_t kCandrabindu = 66;    // candrabindu glyph on its own
inline constexpr std::uint8_t kAnusvara = 98;       // anusvara glyph on its own

// ---------------------------------------------------------------------------
// Consonants (DvnCode 183 to 229), indexed by code - 183.
//
//  full  : the consonant with its stem, written as the last consonant of a
//          cluster (before its vowel sign).
//  half  : the consonant in front of another consonant. For a whole-drawn
//          consonant the half form is the whole letter and the shaper writes
//          the virama glyph 100 right after it.
//  ra    : the consonant followed by r, drawn with the r stroke (empty: no
//          such form). When `raStroke` is set the last byte is the r stroke 94,
//          which becomes 229 with a pending u sign and 166 with a pending ū
//          sign (the sign is then drawn by that glyph).
//  *Tail : hook glyph of k and ph kept apart from the letter (0 = none).
//          After a half form it follows at once (204); after a full or r form
//          it is written at the end of the cluster, or in front of the ā, ī, o,
//          au signs (and 244, 246).
//  nukta : the nukta glyph written in front of the letter (0 = none).
//  wholeDrawn: the letter has no half form of its own (virama glyph follows
//          the half form inside a cluster).
struct ConsonantRow {
    GlyphSeq full;
    GlyphSeq half;
    GlyphSeq ra;
    std::uint8_t fullTail = 0;
    std::uint8_t halfTail = 0;
    std::uint8_t raTail = 0;
    bool raStroke = false;
    bool wholeDrawn = false;
    std::uint8_t nukta = 0;
};

inline constexpr std::uint8_t kFirstConsonant = 183;
inline constexpr std::uint8_t kLastConsonant = 229;

namespace detail {
// row(full, half, ra, fullTail, halfTail, raTail, raStroke, wholeDrawn, nukta)
constexpr ConsonantRow row(GlyphSeq f, GlyphSeq h, GlyphSeq r, std::uint8_t ft = 0, std::uint8_t ht = 0,
                           std::uint8_t rt = 0, bool stroke = false, bool whole = false, std::uint8_t nukta = 0) {
    return ConsonantRow{f, h, r, ft, ht, rt, stroke, whole, nukta};
}
}  // namespace detail

inline constexpr std::array<ConsonantRow, 47> consonantRows = {{
    /*183 k    */ detail::row(gs(105, 242), gs(105, 242), gs(172, 242), 192, 204, 192),
    /*184 k.   */ detail::row(gs(105, 242), gs(105, 242), gs(172, 242), 192, 204, 192, false, false, 93),
    /*185 kh   */ detail::row(gs(75, 242), gs(75), gs(184, 242)),
    /*186 kh.  */ detail::row(gs(75, 242), gs(75), gs(184, 242), 0, 0, 0, false, false, 230),
    /*187 g    */ detail::row(gs(124, 242), gs(124), gs(251, 242)),
    /*188 g.   */ detail::row(gs(124, 242), gs(124), gs(251, 242), 0, 0, 0, false, false, 93),
    /*189 gh   */ detail::row(gs(73, 242), gs(73), gs(73, 242, 180)),
    /*190 ṅ    */ detail::row(gs(42), gs(42), gs(), 0, 0, 0, false, true),
    /*191 c    */ detail::row(gs(174, 242), gs(174), gs(174, 242, 207)),
    /*192 ch   */ detail::row(gs(237), gs(237), gs(237, 94), 0, 0, 0, true, true),
    /*193 j    */ detail::row(gs(108, 242), gs(108), gs(252, 242)),
    /*194 j.   */ detail::row(gs(108, 242), gs(108), gs(252, 242), 0, 0, 0, false, false, 93),
    /*195 jh   */ detail::row(gs(80, 242), gs(80), gs(226, 242)),
    /*196 ñ    */ detail::row(gs(95, 242), gs(95), gs()),
    /*197 ṭ    */ detail::row(gs(236), gs(236), gs(236, 94), 0, 0, 0, true, true),
    /*198 ṭh   */ detail::row(gs(34), gs(34), gs(34, 94), 0, 0, 0, true, true),
    /*199 ḍ    */ detail::row(gs(91), gs(91), gs(91, 94), 0, 0, 0, true, true),
    /*200 ḍ.   */ detail::row(gs(91), gs(91), gs(91, 94), 0, 0, 0, true, true, 230),
    /*201 ḍh   */ detail::row(gs(119), gs(119), gs(119, 94), 0, 0, 0, true, true),
    /*202 ḍh.  */ detail::row(gs(119), gs(119), gs(119, 94), 0, 0, 0, true, true, 230),
    /*203 ṇ    */ detail::row(gs(67, 242), gs(67), gs()),
    /*204 t    */ detail::row(gs(106, 242), gs(106), gs(106, 242, 180)),
    /*205 th   */ detail::row(gs(76, 242), gs(76), gs(76, 242, 180)),
    /*206 d    */ detail::row(gs(111), gs(111), gs(234), 0, 0, 0, false, true),
    /*207 dh   */ detail::row(gs(79, 242), gs(79), gs(79, 242, 180)),
    /*208 n    */ detail::row(gs(114, 242), gs(114), gs(114, 242, 207)),
    /*209 n.   */ detail::row(gs(114, 242), gs(114), gs(114, 242, 207), 0, 0, 0, false, false, 93),
    /*210 p    */ detail::row(gs(103, 242), gs(103), gs(210, 242)),
    /*211 ph   */ detail::row(gs(72, 242), gs(72, 242), gs(214, 242), 192, 204, 192),
    /*212 ph.  */ detail::row(gs(72, 242), gs(72, 242), gs(214, 242), 192, 204, 192, false, false, 93),
    /*213 b    */ detail::row(gs(117, 242), gs(117), gs(117, 242, 180)),
    /*214 bh   */ detail::row(gs(89, 242), gs(89), gs(89, 242, 207)),
    /*215 m    */ detail::row(gs(99, 242), gs(99), gs(99, 242, 207)),
    /*216 y    */ detail::row(gs(179, 242), gs(179), gs(179, 242, 180)),
    /*217 y.   */ detail::row(gs(179, 242), gs(179), gs(179, 242, 180), 0, 0, 0, false, false, 93),
    /*218 r    */ detail::row(gs(104), gs(104), gs(), 0, 0, 0, false, true),
    /*219 ṟ    */ detail::row(gs(104), gs(78), gs(), 0, 0, 0, false, true),
    /*220 l    */ detail::row(gs(113, 242), gs(113), gs()),
    /*221 ḷ    */ detail::row(gs(85), gs(200), gs(), 0, 0, 0, false, true),
    /*222 ḷ.   */ detail::row(gs(85), gs(200), gs(), 0, 0, 0, false, true, 230),
    /*223 v    */ detail::row(gs(74, 242), gs(74), gs(74, 242, 180)),
    /*224 ś    */ detail::row(gs(77, 242), gs(77), gs(77, 242, 180)),
    // The r form of ṣ is its half form, the stem and the r stroke 180, like
    // the other consonants of that kind.
    /*225 ṣ    */ detail::row(gs(60, 242), gs(60), gs(60, 242, 180)),
    /*226 s    */ detail::row(gs(107, 242), gs(107), gs(241, 242)),
    /*227 h    */ detail::row(gs(125), gs(212), gs(219), 0, 0, 0, false, true),
    /*228      */ detail::row(gs(), gs(), gs()),
    // 229 is a placeholder consonant: no full form, the virama glyph as half
    // form and the bare r stroke as r form.
    /*229      */ detail::row(gs(), gs(100), gs(94), 0, 0, 0, true, false),
}};

// ---------------------------------------------------------------------------
// Two-consonant ligatures: the glyphs for the pair (first, second).
// `setsLigatureFlag` (marked L): a u or ū sign right after this ligature is
// written with the ligature glyphs 167 / 232 instead of 102 / 112.
struct Ligature2 {
    std::uint8_t first;
    std::uint8_t second;
    GlyphSeq glyphs;
    bool setsLigatureFlag = false;
};

// Half-form ligatures: the pair in front of a further consonant (the full
// ligature without its stem).
inline constexpr Ligature2 conjHalfTable[] = {
    {183, 225, gs(35)},   // k ṣ
    {204, 204, gs(202)},  // t t
    {204, 218, gs(36)},   // t r
    {224, 218, gs(222)},  // ś r
};

// Full ligatures: the pair as the end of a cluster.
inline constexpr Ligature2 conjFullTable[] = {
    {183, 225, gs(35, 242)},                // k ṣ
    {190, 183, gs(185), true},              // ṅ k
    {190, 185, gs(177), true},              // ṅ kh
    {190, 187, gs(178), true},              // ṅ g
    {190, 189, gs(171), true},              // ṅ gh
    {193, 196, gs(37, 242)},                // j ñ
    {196, 191, gs(225, 242)},               // ñ c
    {196, 193, gs(161, 242)},               // ñ j
    {197, 197, gs(198), true},              // ṭ ṭ
    {197, 205, gs(249), true},              // ṭ th
    {197, 216, gs(236, 238, 242)},          // ṭ y
    {198, 198, gs(199), true},              // ṭh ṭh
    {198, 216, gs(34, 238, 242)},           // ṭh y
    {198, 217, gs(34, 238, 242)},           // ṭh y.
    {199, 199, gs(183), true},              // ḍ ḍ
    {199, 201, gs(250), true},              // ḍ ḍh
    {199, 216, gs(91, 238, 242)},           // ḍ y
    {199, 217, gs(91, 238, 242)},           // ḍ y.
    {201, 201, gs(182)},                    // ḍh ḍh
    {201, 216, gs(119, 238, 242)},          // ḍh y
    {201, 217, gs(119, 238, 242)},          // ḍh y.
    {204, 204, gs(202, 242)},               // t t
    {204, 218, gs(36, 242)},                // t r
    {206, 187, gs(195)},                    // d g
    {206, 206, gs(206)},                    // d d
    {206, 207, gs(254)},                    // d dh
    {206, 213, gs(194)},                    // d b
    {206, 215, gs(168, 242)},               // d m
    {206, 216, gs(208, 242)},               // d y
    {206, 223, gs(220)},                    // d v
    {223, 215, gs(74, 242, 100, 99, 242)},  // v m: full v, virama, full m
    {224, 218, gs(222, 242)},               // ś r
    {225, 197, gs(228)},                    // ṣ ṭ
    {225, 198, gs(255)},                    // ṣ ṭh
    {227, 208, gs(218), true},              // h n
    {227, 215, gs(239, 242), true},         // h m
    {227, 216, gs(191, 242), true},         // h y
    {227, 220, gs(188), true},              // h l
    {227, 223, gs(187), true},              // h v
    {229, 208, gs(242, 62)},                // (229) n
    {229, 216, gs(238, 242)},               // (229) y
};

// Three-consonant ligatures, written as the end of a cluster.
struct Ligature3 {
    std::uint8_t a, b, c;
    GlyphSeq glyphs;
};
inline constexpr Ligature3 conj3Table[] = {
    {225, 197, 218, gs(228, 94)},   // ṣ ṭ r
    {225, 198, 218, gs(255, 94)},   // ṣ ṭh r
    {226, 204, 218, gs(240, 242)},  // s t r
};

// ---------------------------------------------------------------------------
// Sign combinations: a vowel sign together with the reph and a candrabindu or
// anusvara. Index (1 to 108) = 1 + 6 * (S - 229) + 3 * R + B where
//   S = the vowel sign code 230..246, or 229 for no sign,
//   R = 0 with the reph, 1 without,
//   B = 0 no bindu (or a visarga, written apart), 1 candrabindu, 2 anusvara.
// signComboTable[index - 1] holds the glyphs. The combination of the i sign
// (231) is written in front of the consonants, every other one after them.
// In the u and ū rows 102 / 112 become 167 / 232 after a ligature marked L.
inline constexpr std::array<GlyphSeq, 108> signComboTable = {{
    // reph        reph+candra     reph+anusvara   plain        candrabindu  anusvara
    gs(38),        gs(165),        gs(165),        gs(),        gs(66),      gs(98),        // 229 none
    gs(242, 38),   gs(242, 165),   gs(242, 165),   gs(242),     gs(242, 66), gs(242, 98),   // 230 ā
    gs(242, 120),  gs(242, 92),    gs(242, 92),    gs(242, 101), gs(242, 69), gs(242, 69),  // 231 i
    gs(242, 97),   gs(242, 65),    gs(242, 65),    gs(242, 109), gs(242, 82), gs(242, 82),  // 232 ī
    gs(102, 38),   gs(102, 165),   gs(102, 165),   gs(102),     gs(102, 66), gs(102, 98),   // 233 u
    gs(112, 38),   gs(112, 165),   gs(112, 165),   gs(112),     gs(112, 66), gs(112, 98),   // 234 ū
    gs(61, 38),    gs(61, 38, 66), gs(61, 38, 98), gs(61),      gs(61, 66),  gs(61, 98),    // 235 ṛ
    gs(248, 38),   gs(248, 38, 66), gs(248, 38, 98), gs(248),   gs(248, 66), gs(248, 98),   // 236 ṝ
    gs(221, 38),   gs(221, 38, 98), gs(221, 38, 98), gs(221),   gs(221, 66), gs(221, 98),   // 237 ḷ
    gs(221, 247, 38), gs(221, 247, 38, 98), gs(221, 247, 38, 98), gs(221, 247), gs(221, 247, 66), gs(221, 247, 98),  // 238 ḹ
    gs(116),       gs(88),         gs(88),         gs(110),     gs(87),      gs(87),        // 239 e
    gs(116),       gs(88),         gs(88),         gs(110),     gs(87),      gs(87),        // 240
    gs(118),       gs(90),         gs(90),         gs(115),     gs(81),      gs(81),        // 241 ai
    gs(64),        gs(64),         gs(64),         gs(64),      gs(64),      gs(64),        // 242
    gs(242, 116),  gs(242, 88),    gs(242, 88),    gs(242, 110), gs(242, 87), gs(242, 87),  // 243 o
    gs(242, 116),  gs(242, 88),    gs(242, 88),    gs(242, 110), gs(242, 87), gs(242, 87),  // 244
    gs(242, 118),  gs(242, 90),    gs(242, 90),    gs(242, 115), gs(242, 81), gs(242, 81),  // 245 au
    gs(242, 64),   gs(242, 64),    gs(242, 64),    gs(242, 64), gs(242, 64), gs(242, 64),   // 246
}};

// ---------------------------------------------------------------------------
// Independent vowels (DvnCode 165 to 182), indexed by code - 165.
//  glyphs      : the vowel's own glyphs.
//  sign        : when not 0, the row writes the sign combination of this
//                vowel sign code after `glyphs` (ā: 68 242 + 242 …).
//  combination : the row appends the sign combination (of `sign`, or of no
//                sign) for the pending bindu: a 68 242 + 98 = a with anusvara.
// The ī row (168) is special: 70 then 38, or 165 when a candrabindu or
// anusvara is pending, and no combination.
struct VowelRow {
    GlyphSeq glyphs;
    std::uint8_t sign = 0;
    bool combination = true;
};
inline constexpr std::array<VowelRow, 18> vowelRows = {{
    /*165 a  */ {gs(68, 242)},
    /*166 ā  */ {gs(68, 242), 230},
    /*167 i  */ {gs(70)},
    /*168 ī  */ {gs(70), 0, false},
    /*169 u  */ {gs(71)},
    /*170 ū  */ {gs(84)},
    /*171 ṛ  */ {gs(36, 242, 43)},
    /*172 ṝ  */ {gs(36, 242, 247)},
    /*173 ḷ  */ {gs(201)},
    /*174 ḹ  */ {gs(201, 247)},
    /*175 e  */ {gs(83)},
    /*176    */ {gs(83)},
    /*177 ai */ {gs(83), 240},
    /*178    */ {gs(83), 242},
    /*179 o  */ {gs(68, 242, 242), 240},
    /*180    */ {gs(68, 242, 242), 240},
    /*181 au */ {gs(68, 242, 242), 241},
    /*182    */ {gs(68, 242, 242), 242},
}};
inline constexpr std::uint8_t kLongIHook = 38;        // the hook that completes ī
inline constexpr std::uint8_t kLongIHookDotted = 165; // the same with a bindu

// Marks (DvnCode 248 to 251), indexed by code - 248.
inline constexpr std::array<GlyphSeq, 4> markTable = {{
    gs(164),  // 248
    gs(231),  // 249 avagraha
    gs(223),  // 250
    gs(122),  // 251 danda
}};

}  // namespace morvena::glyphs

// ---------------------------------------------------------------------------
// Lookups over the tables (script/glyph_tables.cpp). Every lookup of a code or
// index without an entry yields an empty GlyphSeq (or nullptr).
namespace morvena::glyphs {

// The row of a consonant code 183..229, else nullptr.
const ConsonantRow* consonantRow(int code);
// The full, half and r form of a consonant (without nukta and hook).
GlyphSeq fullFormGlyphs(int code);
GlyphSeq halfFormGlyphs(int code);
GlyphSeq raFormGlyphs(int code);
// Ligatures of a pair / triple; `ligatureFlag`, when given, receives the L mark.
GlyphSeq conjHalfGlyphs(int first, int second);
GlyphSeq conjFullGlyphs(int first, int second, bool* ligatureFlag = nullptr);
GlyphSeq conj3Glyphs(int a, int b, int c);
// Sign combination index 1..108 (see signComboTable) and its glyphs.
int signComboIndex(int sign, bool reph, int bindu);
GlyphSeq signComboGlyphs(int index, bool ligatureFlag = false);
// Independent vowel row of a code 165..182, else nullptr.
const VowelRow* vowelRow(int code);
// The glyphs of an independent vowel with a pending bindu (0, 161 or 162).
GlyphSeq vowelGlyphs(int code, int bindu = 0);
GlyphSeq markGlyphs(int code);

}  // namespace morvena::glyphs
