#pragma once
// Helpers for the shaper tests: Roman text written as readable UTF-8 in the
// test source, glyph bytes written as decimal lists.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace morvena::test {

// UTF-8 text of Windows-1252 characters -> the RomanEncoding bytes they stand
// for ("rája" -> 114 225 106 97; "Ÿ" -> 159, "š" -> 154, "Š" -> 138).
inline std::string roman(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = c;
        int len = 1;
        if (c >= 0xF0) { cp = c & 0x07; len = 4; }
        else if (c >= 0xE0) { cp = c & 0x0F; len = 3; }
        else if (c >= 0xC0) { cp = c & 0x1F; len = 2; }
        for (int k = 1; k < len && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;
        switch (cp) {
            case 0x0178: cp = 0x9F; break;  // Ÿ
            case 0x0161: cp = 0x9A; break;  // š
            case 0x0160: cp = 0x8A; break;  // Š
            default: break;
        }
        out.push_back(static_cast<char>(cp & 0xFF));
    }
    return out;
}

inline std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Decimal rendering of a byte string, for readable failure messages.
inline std::string dec(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += std::to_string(c);
    }
    return out;
}

}  // namespace morvena::test
