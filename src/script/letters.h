#pragma once
// The letter codes of the Devanagari shaper (DvnCode) and the Roman letters
// (RomanEncoding bytes) the conversion recognises.
//
// A DvnCode is one byte: vowels 165-182, consonants 183-229, vowel signs
// (vowel + 64) 230-246, virama 247, bindus 161-163, marks 248-251, ligature
// keys 252-253, script switches 128-143. Any other value is a glyph byte that
// the shaper copies to its output.

#include <cstdint>

namespace morvena::dvn {

// Bindus.
inline constexpr std::uint8_t kCandrabindu = 161;
inline constexpr std::uint8_t kAnusvara = 162;
inline constexpr std::uint8_t kVisarga = 163;

// Independent vowels.
inline constexpr std::uint8_t kA = 165, kAA = 166, kI = 167, kII = 168, kU = 169, kUU = 170;
inline constexpr std::uint8_t kVocalicR = 171, kVocalicRR = 172, kVocalicL = 173;
inline constexpr std::uint8_t kE = 175, kAI = 177, kO = 179, kAU = 181;

// Dependent vowel signs: the independent vowel + 64.
inline constexpr std::uint8_t kSignOffset = 64;
inline constexpr std::uint8_t kSignAA = 230, kSignI = 231, kSignII = 232, kSignU = 233, kSignUU = 234;
inline constexpr std::uint8_t kSignVocalicR = 235, kSignVocalicRR = 236, kSignVocalicL = 237;
inline constexpr std::uint8_t kSignE = 239, kSignAI = 241, kSignO = 243, kSignAU = 245;

// Consonants (only the ones the shaper names itself).
inline constexpr std::uint8_t kKa = 183, kKha = 185, kGa = 187, kGha = 189, kNga = 190;
inline constexpr std::uint8_t kCa = 191, kCha = 192, kJa = 193, kJha = 195, kNya = 196;
inline constexpr std::uint8_t kTta = 197, kTtha = 198, kDda = 199, kDdha = 201, kNna = 203;
inline constexpr std::uint8_t kTa = 204, kTha = 205, kDa = 206, kDha = 207, kNa = 208;
inline constexpr std::uint8_t kPa = 210, kPha = 211, kBa = 213, kBha = 214, kMa = 215;
inline constexpr std::uint8_t kYa = 216, kRa = 218, kLa = 220, kVa = 223;
inline constexpr std::uint8_t kSha = 224, kSsa = 225, kSa = 226, kHa = 227;
inline constexpr std::uint8_t kNoGlyphConsonant = 228;
inline constexpr std::uint8_t kPlaceholderConsonant = 229;

inline constexpr std::uint8_t kVirama = 247;
inline constexpr std::uint8_t kMark248 = 248, kAvagraha = 249, kMark250 = 250, kDanda = 251;
inline constexpr std::uint8_t kShriKey = 252;   // ś + r with the i sign pending
inline constexpr std::uint8_t kKshaKey = 253;   // k + ś

// Code-class tests.
constexpr bool isVowelCode(int c) { return c >= 165 && c <= 182; }
constexpr bool isConsonantCode(int c) { return c >= 183 && c <= 229; }
constexpr bool isVowelSignCode(int c) { return c >= 230 && c <= 246; }
constexpr bool isBinduCode(int c) { return c >= 161 && c <= 163; }
constexpr bool isViramaCode(int c) { return c == 247; }
constexpr bool isMarkCode(int c) { return c >= 248 && c <= 251; }
constexpr bool isScriptSwitchCode(int c) { return c >= 128 && c <= 143; }
constexpr bool isShriCode(int c) { return c == 252; }
constexpr bool isKshaCode(int c) { return c == 253; }

// Consonants drawn whole, without a half form of their own: inside a cluster
// the virama glyph follows them.
constexpr bool isWholeDrawn(int c) {
    return c == 190 || c == 192 || (c >= 197 && c <= 202) || c == 206 || c == 218 || c == 219 || c == 221 ||
           c == 222 || c == 227;
}

}  // namespace morvena::dvn
