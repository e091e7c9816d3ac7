#pragma once

// The Unicode reading of the shaper's letter codes, shared by the code decoder, the glyph decoder
// and the typing path of the display codec.

#include <string>

#include "script/letters.h"

namespace morvena::codec_detail {

// UTF-8 text of one letter code: a consonant without its inherent vowel mark, an independent
// vowel, a vowel sign, a bindu, the virama or a mark. Empty for codes that stand for no letter
// (script switches, code 228, the placeholder consonant 229) and for plain bytes.
const std::string& letterOfCode(int code);

// The code classes of the shaper's letter codes.
using dvn::isBinduCode;
using dvn::isConsonantCode;
using dvn::isMarkCode;
using dvn::isScriptSwitchCode;
using dvn::isVowelCode;
using dvn::isVowelSignCode;
inline constexpr int kViramaCode = dvn::kVirama;
inline constexpr int kDandaCode = dvn::kDanda;

// The Unicode text of a glyph byte read on its own (used for the bytes the shaper copies).
const std::string& glyphByteAlone(unsigned char byte);

inline constexpr const char* kVirama = "\xE0\xA5\x8D";       // U+094D
inline constexpr const char* kDoubleDanda = "\xE0\xA5\xA5";  // U+0965
inline constexpr const char* kDanda = "\xE0\xA5\xA4";        // U+0964

} // namespace morvena::codec_detail
