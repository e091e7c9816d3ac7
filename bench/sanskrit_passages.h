#pragma once
// Running Sanskrit text for the script benchmarks: sūtras, declensions, commentary-like prose and a
// verse, in RomanEncoding bytes (Windows-1252 letters).

#include <cstddef>
#include <string>

namespace morvena::bench {

inline const char* const kPassages[] = {
    "upade\xFF" "e'j-anun\xE1sika it. hal-antyam. cu-\xFD\xED. la-\xFF" "a-kvataddhite. tasya lopa\xF2. ",
    "iko ya\xF5 aci. eco'yav\xE1y\xE1va\xF2. v\xE1nto yi pratyaye. \xE1" "d gu\xF5" "a\xF2. v\xF8" "ddhir eci. ",
    "upasarg\xE1" "d \xF8" "ti dh\xE1tau. aka\xF2 savar\xF5" "e d\xE5rgha\xF2. prathamayo\xF2 p\xEDrva-savar\xF5" "a\xF2. ",
    "r\xE1ma\xF2 r\xE1mau r\xE1m\xE1\xF2 r\xE1mam r\xE1me\xF5" "a r\xE1m\xE1" "bhy\xE1m r\xE1mai\xF2 r\xE1m\xE1ya r\xE1mebhya\xF2 ",
    "k\xE1rtsnyena lak\xFAmy\xE1\xF2 pr\xE1\x9A\xFF" "u\xF2 \xEDrdhvam vartma j\xF1" "ey\xE1ni tattv\xE1rtha\xF2 sv\xE1tantrya\xF2 ",
    "atha \xFF" "abd\xE1nu\xFA\xE1sanam. v\xF8" "ddhir \xE1" "daic. ade\xFE gu\xF5" "a\xF2. iko gu\xF5" "av\xF8" "ddh\xE5. ",
    "n\xF8tt\xE1vas\xE1ne na\xFD" "ar\xE1ja-r\xE1jo nan\xE1" "da \xF0hakk\xE1\x9A nava-pa\xF1" "ca v\xE1ram. ",
    "dharmak\xFA" "etre kuruk\xFA" "etre samavet\xE1 yuyutsava\xF2 m\xE1mak\xE1\xF2 p\xE1\xF5\xF0" "av\xE1\xFF" "caiva kim akurvata sa\x9Ajaya. ",
};

// About `size` bytes of the passages, repeated.
inline std::string realisticText(std::size_t size) {
    std::string text;
    while (text.size() < size)
        for (const char* p : kPassages) text += p;
    text.resize(size);
    return text;
}

} // namespace morvena::bench
