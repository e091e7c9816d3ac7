#include "script/shaper.h"

#include <array>

#include "script/glyph_tables.h"
#include "script/letters.h"

namespace morvena {
namespace {

using glyphs::GlyphSeq;

// ---------------------------------------------------------------------------
// Roman letters.

struct RomanLetters {
    std::array<std::uint8_t, 256> consonant{};  // consonant code, 0 = not a consonant letter
    std::array<std::uint8_t, 256> aspirate{};   // code when followed by h, 0 = takes no h
    std::array<std::uint8_t, 256> vowelAlone{}; // vowel/sign letter code after no consonant
    std::array<std::uint8_t, 256> vowelAfter{}; // ... after a consonant
    std::array<bool, 256> joinsAcrossBlank{};   // a blank before this letter is dropped after a consonant
};

constexpr RomanLetters makeRomanLetters() {
    RomanLetters t{};
    auto cons = [&t](unsigned char small, unsigned char capital, std::uint8_t code, std::uint8_t asp) {
        t.consonant[small] = t.consonant[capital] = code;
        t.aspirate[small] = t.aspirate[capital] = asp;
    };
    cons('k', 'K', 183, 185);
    cons('g', 'G', 187, 189);
    cons(0xFE, 0xDE, 190, 0);  // ṅ
    cons('c', 'C', 191, 192);
    cons('j', 'J', 193, 195);
    cons(0xF1, 0xD1, 196, 0);  // ñ
    cons(0xFD, 0xDD, 197, 198);  // ṭ
    cons(0xF0, 0xD0, 199, 201);  // ḍ
    cons(0xF5, 0xD5, 203, 0);  // ṇ
    cons('t', 'T', 204, 205);
    cons('d', 'D', 206, 207);
    cons('n', 'N', 208, 0);
    cons('p', 'P', 210, 211);
    cons('b', 'B', 213, 214);
    cons('m', 'M', 215, 0);
    cons('y', 'Y', 216, 0);
    cons('r', 'R', 218, 0);
    cons('l', 'L', 220, 0);
    cons('v', 'V', 223, 0);
    cons(0xFF, 0x9F, 224, 0);  // ś
    cons(0xFA, 0xDA, 225, 0);  // ṣ
    cons('s', 'S', 226, 0);
    cons('h', 'H', 227, 0);

    auto vow = [&t](unsigned char small, unsigned char capital, std::uint8_t alone, std::uint8_t after) {
        t.vowelAlone[small] = t.vowelAlone[capital] = alone;
        t.vowelAfter[small] = t.vowelAfter[capital] = after;
    };
    vow(0xE1, 0xC1, 166, 230);  // ā
    vow('i', 'I', 167, 231);
    vow(0xE5, 0xC5, 168, 232);  // ī
    vow('u', 'U', 169, 233);
    vow(0xED, 0xCD, 170, 234);  // ū
    vow(0xF8, 0xD8, 171, 235);  // ṛ
    vow(0xBD, 0xBC, 172, 236);  // ṝ
    vow(0xF3, 0xD3, 173, 237);  // ḷ
    vow(0xBB, 0xBA, 174, 238);  // ḹ
    vow('e', 'E', 175, 239);
    vow(0xE3, 0xC3, 175, 239);  // the letter typed with Ctrl+E
    vow('o', 'O', 179, 243);
    vow(0xEC, 0xCC, 181, 245);  // the letter typed with Ctrl+O
    vow(0x9A, 0x8A, 162, 162);  // ṃ
    vow(0xF2, 0xD2, 163, 163);  // ḥ

    constexpr unsigned char kJoining[] = {'a', 'A', 0xE1, 0xC1, 'i', 'I', 0xE5, 0xC5, 'u',  'U',  0xED, 0xCD, 0xF8,
                                          0xD8, 0xF3, 0xD3, 'e',  'E', 0xE3, 0xC3, 'y', 'Y', 'o', 'O', 0xEC, 0xCC};
    for (unsigned char c : kJoining) t.joinsAcrossBlank[c] = true;
    return t;
}

constexpr RomanLetters kRoman = makeRomanLetters();

constexpr bool isH(unsigned char c) { return c == 'h' || c == 'H'; }

// Parses Roman text into letter codes, handing each code to `sink` in order.
// The parse looks only at the text, never at the shaper.
template <class Sink>
void parseRoman(std::string_view text, Sink&& sink) {
    const std::size_t len = text.size();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    bool afterConsonant = false;
    auto viramaIfNeeded = [&] {
        if (afterConsonant) sink(dvn::kVirama);
    };
    for (std::size_t i = 0; i < len; ++i) {
        const unsigned char c = s[i];
        const bool hasNext = i + 1 < len;
        const unsigned char next = hasNext ? s[i + 1] : 0;
        if (const std::uint8_t code = kRoman.consonant[c]) {
            viramaIfNeeded();
            const std::uint8_t asp = kRoman.aspirate[c];
            if (asp && hasNext && isH(next)) {
                sink(asp);
                ++i;
            } else {
                sink(code);
            }
            afterConsonant = true;
        } else if (c == 'a' || c == 'A') {
            if (hasNext && (next == 'u' || next == 'U')) {
                sink(afterConsonant ? dvn::kSignAU : dvn::kAU);
                ++i;
            } else if (hasNext && (next == 'i' || next == 'I')) {
                sink(afterConsonant ? dvn::kSignAI : dvn::kAI);
                ++i;
            } else if (!afterConsonant) {
                sink(dvn::kA);
            }
            afterConsonant = false;
        } else if (kRoman.vowelAlone[c]) {
            sink(afterConsonant ? kRoman.vowelAfter[c] : kRoman.vowelAlone[c]);
            afterConsonant = false;
        } else if (c == '+' || c == '-') {
            viramaIfNeeded();
            sink(c);
            afterConsonant = false;
        } else if (c >= '0' && c <= '9') {
            sink(c);
            if (hasNext && next == '.') {
                sink('.');
                ++i;
            }
            afterConsonant = false;
        } else if (c == '.') {
            viramaIfNeeded();
            sink(dvn::kDanda);
            afterConsonant = false;
        } else if (c == '\'') {
            viramaIfNeeded();
            sink(dvn::kAvagraha);
            afterConsonant = false;
        } else if (c == ' ') {
            if (!hasNext) {
                // At the end: a final consonant keeps its virama (the end rule
                // below adds a second one, which draws like one).
                sink(afterConsonant ? dvn::kVirama : ' ');
            } else if (next == ' ') {
                // Two blanks keep the words apart and show a final virama.
                ++i;
                viramaIfNeeded();
                sink(' ');
                afterConsonant = false;
            } else if (kRoman.joinsAcrossBlank[next]) {
                // The next word's first vowel becomes the vowel sign of this
                // word's last consonant.
                if (!afterConsonant) sink(' ');
            } else {
                // The last consonant joins the next word's first consonant.
                sink(afterConsonant ? dvn::kVirama : ' ');
                afterConsonant = false;
            }
        } else {
            viramaIfNeeded();
            sink(c);
            afterConsonant = false;
        }
        if (afterConsonant && i + 1 >= len) sink(dvn::kVirama);
    }
}

// ---------------------------------------------------------------------------
// Glyph writing helpers.

inline void put(std::string& out, std::uint8_t b) { out.push_back(static_cast<char>(b)); }
inline void put(std::string& out, const GlyphSeq& g) {
    out.append(reinterpret_cast<const char*>(g.bytes), g.size);
}

// Signs in front of whose glyphs a pending k or ph hook is written.
constexpr bool hookBeforeSign(int sign) { return sign == dvn::kSignAA || sign == dvn::kSignII || sign >= dvn::kSignO; }

// The full form of a consonant, its nukta glyph first; returns its hook.
inline std::uint8_t fullConsonant(std::string& out, const glyphs::ConsonantRow& row) {
    if (row.nukta) put(out, row.nukta);
    put(out, row.full);
    return row.fullTail;
}

// The half form of a consonant in front of another: its hook at once, and the
// virama glyph after a whole-drawn consonant.
inline void halfConsonant(std::string& out, const glyphs::ConsonantRow& row) {
    if (row.nukta) put(out, row.nukta);
    put(out, row.half);
    if (row.halfTail) put(out, row.halfTail);
    if (row.wholeDrawn) put(out, glyphs::kVirama);
}

// The r form of a consonant; a pending u or ū sign is drawn by the r stroke
// where the row ends in one. Returns whether the sign was drawn.
inline bool raConsonant(std::string& out, const glyphs::ConsonantRow& row, int sign) {
    if (row.nukta) put(out, row.nukta);
    GlyphSeq g = row.ra;
    bool signDrawn = false;
    if (row.raStroke && (sign == dvn::kSignU || sign == dvn::kSignUU)) {
        g.bytes[g.size - 1] = sign == dvn::kSignU ? glyphs::kRaStrokeU : glyphs::kRaStrokeUU;
        signDrawn = true;
    }
    put(out, g);
    return signDrawn;
}

// The sign combination of a vowel sign (0 = none), the reph and a bindu.
inline void emitSignCombo(std::string& out, int sign, bool reph, int bindu, bool ligatureFlag) {
    put(out, glyphs::signComboGlyphs(glyphs::signComboIndex(sign, reph, bindu), ligatureFlag));
}

}  // namespace

// ---------------------------------------------------------------------------
// ShaperState

void ShaperState::reset() { *this = ShaperState(); }

void ShaperState::clearOutput() {
    // The open cluster belongs to the text whose output is dropped.
    out_.clear();
    clusterStart_ = 0;
    clusterDirty_ = false;
    clusterSize_ = 0;
    consonantOpen_ = false;
    viramaPending_ = false;
    signPending_ = false;
    binduPending_ = false;
    openVowel_ = 0;
    vowelStart_ = 0;
}

void ShaperState::resetShaperState() {
    closeCluster();
    signPending_ = false;
    binduPending_ = false;
}

void ShaperState::trimPendingOutput() {
    flushCluster();
    if (clusterStart_ < out_.size()) out_.resize(clusterStart_);
    clusterDirty_ = consonantOpen_;
}

int ShaperState::cons(int i) const {
    return (i >= 0 && i < clusterSize_) ? cluster_[clusterSize_ - 1 - i] : 0;
}

const std::string& ShaperState::dvnOutput() {
    flushCluster();
    return out_;
}

std::string ShaperState::takeOutput() {
    flushCluster();
    std::string result = std::move(out_);
    clearOutput();
    return result;
}

std::size_t ShaperState::clusterGlyphCount() {
    flushCluster();
    return out_.size() - clusterStart_;
}

// Brings the open cluster's glyphs at the end of the output up to date.
void ShaperState::flushCluster() {
    if (!clusterDirty_) return;
    out_.resize(clusterStart_);
    shapeStep(out_);
    clusterDirty_ = false;
}

// Ends the open cluster: its glyphs stay in the output for good.
void ShaperState::closeCluster() {
    flushCluster();
    consonantOpen_ = false;
    viramaPending_ = false;
    clusterSize_ = 0;
    clusterStart_ = out_.size();
}

// Starts a step that writes glyphs of its own after everything before it.
void ShaperState::startStep() {
    resetShaperState();
    openVowel_ = 0;
    clusterStart_ = out_.size();
}

void ShaperState::vowelLetter(int vowel, int bindu) { put(out_, glyphs::vowelGlyphs(vowel, bindu)); }

void ShaperState::shapeCode(int code) {
    code &= 0xFF;
    if (dvn::isVowelCode(code)) {
        startStep();
        openVowel_ = static_cast<std::uint8_t>(code);
        vowelStart_ = out_.size();
        vowelLetter(code, 0);
        return;
    }
    if (dvn::isConsonantCode(code)) {
        const bool joins = consonantOpen_ && viramaPending_ && clusterSize_ < kMaxCluster;
        if (!joins) {
            // A new cluster; a cluster too long to hold keeps its virama.
            startStep();
        }
        cluster_[clusterSize_++] = static_cast<std::uint8_t>(code);
        consonantOpen_ = true;
        viramaPending_ = false;
        signPending_ = false;
        binduPending_ = false;
        clusterDirty_ = true;
        return;
    }
    if (dvn::isVowelSignCode(code)) {
        if (consonantOpen_) {
            signPending_ = true;
            pendingSign_ = static_cast<std::uint8_t>(code);
            clusterDirty_ = true;
        } else {
            // A vowel sign with no consonant to carry it is dropped.
            startStep();
        }
        return;
    }
    if (dvn::isBinduCode(code)) {
        if (code == dvn::kVisarga) {
            // The visarga follows whatever stands before it and ends the cluster.
            startStep();
            put(out_, glyphs::kVisarga);
            return;
        }
        if (consonantOpen_ && !binduPending_ && !viramaPending_) {
            binduPending_ = true;
            pendingBindu_ = static_cast<std::uint8_t>(code);
            clusterDirty_ = true;
            return;
        }
        if (!consonantOpen_ && openVowel_ && vowelStart_ == clusterStart_) {
            // Right after an independent vowel: the vowel is written again
            // with the bindu.
            const int vowel = openVowel_;
            out_.resize(vowelStart_);
            vowelLetter(vowel, code);
            openVowel_ = 0;
            return;
        }
        // Anywhere else (a second bindu, a bindu after a virama, after a
        // blank or a mark) the bindu stands on its own.
        startStep();
        emitSignCombo(out_, 0, false, code, false);
        return;
    }
    if (dvn::isViramaCode(code)) {
        if (consonantOpen_) {
            viramaPending_ = true;
            clusterDirty_ = true;
        } else {
            // A virama with no consonant writes nothing.
            startStep();
        }
        return;
    }
    if (dvn::isMarkCode(code)) {
        startStep();
        put(out_, glyphs::markGlyphs(code));
        return;
    }
    if (dvn::isShriCode(code)) {
        startStep();
        cluster_[0] = dvn::kSha;
        cluster_[1] = dvn::kRa;
        clusterSize_ = 2;
        consonantOpen_ = true;
        signPending_ = true;
        pendingSign_ = dvn::kSignI;
        clusterDirty_ = true;
        return;
    }
    if (dvn::isKshaCode(code)) {
        startStep();
        cluster_[0] = dvn::kKa;
        cluster_[1] = dvn::kSha;
        clusterSize_ = 2;
        consonantOpen_ = true;
        clusterDirty_ = true;
        return;
    }
    if (dvn::isScriptSwitchCode(code)) {
        // A script switch ends the open cluster and writes nothing.
        switch (code) {
            case 129: scriptLetter_ = 0; break;
            case 130: scriptLetter_ = 'D'; break;
            case 132: scriptLetter_ = 'T'; break;
            case 136: scriptLetter_ = 'K'; break;
            default: break;
        }
        startStep();
        return;
    }
    startStep();
    put(out_, code == '+' ? glyphs::kPlusGlyph : static_cast<std::uint8_t>(code));
}

// Writes the open cluster from its beginning: its consonants (half forms,
// ligatures, r forms, full form), the vowel sign with the reph and the bindu,
// the virama glyph and the hook of k or ph.
//
// An r at the head of a cluster of two or more is the reph. The rest is
// written from left to right: a three-consonant ligature or a full ligature or
// r form only for the consonants that end the cluster, half-form ligatures and
// half forms in front of them (a whole-drawn consonant with the virama glyph).
// The i sign stands in front of the consonants, behind a leading whole-drawn
// consonant of a pair.
void ShaperState::shapeStep(std::string& out) const {
    const std::uint8_t* c = cluster_;
    int n = clusterSize_;
    if (n == 0) return;
    const bool rephPending = n >= 2 && c[0] == dvn::kRa;
    if (rephPending) {
        ++c;
        --n;
    }
    int sign = signPending_ ? pendingSign_ : 0;
    const int bindu = binduPending_ ? pendingBindu_ : 0;
    const bool iSign = sign == dvn::kSignI;

    // The i sign goes in front; remember where, in case it moves behind a
    // leading whole-drawn consonant.
    const std::size_t front = out.size();
    std::size_t afterFirstUnit = 0;
    bool firstUnitWholeHalf = false;

    bool ligatureFlag = false;
    std::uint8_t pendingTail = 0;
    bool signDrawn = false;  // the last unit drew the vowel sign itself

    int pos = 0;
    while (pos < n) {
        const int rem = n - pos;
        const int a = c[pos];
        const glyphs::ConsonantRow* row = glyphs::consonantRow(a);  // never null: a is a consonant code
        if (rem == 3) {
            const GlyphSeq g = glyphs::conj3Glyphs(a, c[pos + 1], c[pos + 2]);
            if (!g.empty()) {
                put(out, g);
                break;
            }
        }
        if (rem == 2) {
            const int b = c[pos + 1];
            bool lig = false;
            const GlyphSeq g = glyphs::conjFullGlyphs(a, b, &lig);
            if (!g.empty()) {
                put(out, g);
                ligatureFlag = lig;
                break;
            }
            if (b == dvn::kRa && !row->ra.empty()) {
                signDrawn = raConsonant(out, *row, sign);
                pendingTail = row->raTail;
                break;
            }
        }
        if (rem >= 3) {
            const GlyphSeq g = glyphs::conjHalfGlyphs(a, c[pos + 1]);
            if (!g.empty()) {
                put(out, g);
                pos += 2;
                if (!afterFirstUnit) afterFirstUnit = out.size();
                continue;
            }
        }
        if (rem == 1) {
            // The last consonant, in its full form.
            if (a == dvn::kRa && (sign == dvn::kSignU || sign == dvn::kSignUU)) {
                put(out, sign == dvn::kSignU ? glyphs::kRaWithU : glyphs::kRaWithUU);
                signDrawn = true;
            } else if (sign == dvn::kSignVocalicR && (a == dvn::kHa || a == dvn::kDa)) {
                put(out, a == dvn::kHa ? glyphs::kHaWithVocalicR : glyphs::kDaWithVocalicR);
                signDrawn = true;
            } else {
                pendingTail = fullConsonant(out, *row);
            }
            break;
        }
        // A consonant in front of others: its half form.
        halfConsonant(out, *row);
        if (!afterFirstUnit) {
            afterFirstUnit = out.size();
            firstUnitWholeHalf = row->wholeDrawn;
        }
        ++pos;
    }

    if (signDrawn) sign = 0;
    if (iSign) {
        const GlyphSeq combo = glyphs::signComboGlyphs(glyphs::signComboIndex(sign, rephPending, bindu));
        const std::size_t at = (n == 2 && firstUnitWholeHalf) ? afterFirstUnit : front;
        out.insert(at, reinterpret_cast<const char*>(combo.bytes), combo.size);
    } else if (sign || rephPending || bindu) {
        if (pendingTail && sign && hookBeforeSign(sign)) {
            put(out, pendingTail);
            pendingTail = 0;
        }
        emitSignCombo(out, sign, rephPending, bindu, ligatureFlag);
    }
    if (viramaPending_) put(out, glyphs::kVirama);
    if (pendingTail) put(out, pendingTail);
}

void ShaperState::shapeRoman(std::string_view roman) {
    parseRoman(roman, [this](std::uint8_t code) { shapeCode(code); });
}

// ---------------------------------------------------------------------------

std::string romanToDvn(std::string_view roman) {
    std::string codes;
    codes.reserve(roman.size() + 4);
    parseRoman(roman, [&codes](std::uint8_t code) { codes.push_back(static_cast<char>(code)); });
    return codes;
}

std::string convertToDvn(std::string_view roman) {
    ShaperState shaper;
    shaper.reserveOutput(roman.size() + roman.size() / 2 + 16);
    shaper.shapeRoman(roman);
    return shaper.takeOutput();
}

}  // namespace morvena
