// DvnEncoding glyph bytes -> Unicode Devanagari.
//
// The glyph bytes are in visual order: a consonant's half form, its full form (half form + stem),
// the i sign in front of the consonants it follows in speech, the reph after the cluster it stands
// on. The decoder reads them as atoms (one glyph, or the stem followed by a hook) and writes the
// letters in logical order. Every atom meaning is derived from the shaper's own glyph tables
// (script/glyph_tables.h); a short table of its own adds the glyphs that only the stored
// ready-made texts use.

#include "script/display_codec.h"
#include "script/display_codec_letters.h"
#include "script/glyph_tables.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace morvena {
namespace codec_detail {
namespace {

namespace g = morvena::glyphs;

enum class Kind : std::uint8_t {
    None,       // no glyph of the font: decodes to U+FFFD
    Consonant,  // one consonant or a ligature of two or three
    PostBase,   // a consonant drawn after another one and joined to it (r strokes, post-base y)
    Vowel,      // an independent vowel
    Sign,       // a vowel sign, with or without the reph and a bindu
    Stem,       // the vertical bar
    Virama,
    Nukta,      // written in front of its letter
    TailFull,   // the hook of k and ph after a full form: part of the letter
    TailHalf,   // the hook of k and ph after a half form: the consonant is half
    Visarga,
    Mark,       // avagraha, danda and the two further marks
    Length,     // the length mark: after the ḷ sign it makes the ḹ sign
    Plus,       // the glyph written for "+"
    Text,       // a byte the font draws as itself (blank, digits, punctuation, line breaks)
};

struct Atom {
    Kind kind = Kind::None;
    bool needsStem = false;  // a stemless half form: the stem that follows completes it
    bool halfShape = false;  // a half form of its own: joins the next consonant with a virama
    bool reph = false;       // Sign: the reph is part of this glyph
    std::uint8_t count = 0;  // Consonant, PostBase: number of letters
    std::uint8_t codes[3] = {};
    std::uint8_t sign = 0;   // Consonant, PostBase: a vowel sign drawn by the same glyph; Sign: the sign (229 = none)
    std::uint8_t bindu = 0;  // Sign: 0, 161 or 162
    std::uint8_t vowel = 0;  // Vowel: its code; Mark: the mark code; Text: the byte
};

struct LongVowel {
    std::uint8_t size = 0;
    std::uint8_t bytes[6] = {};
    int code = 0;
};

struct AtomTables {
    std::array<Atom, 256> plain{};
    std::array<Atom, 256> afterStem{};  // the glyph read as a hook of the stem written before it
    std::array<bool, 256> startsLongVowel{};
    std::array<LongVowel, 3> longVowels{};
};

bool isSet(const Atom& a) { return a.kind != Kind::None; }

Atom consonantAtom(std::initializer_list<int> codes, bool needsStem, bool halfShape = false) {
    Atom a;
    a.kind = Kind::Consonant;
    a.needsStem = needsStem;
    a.halfShape = halfShape;
    for (int c : codes) {
        a.codes[a.count++] = static_cast<std::uint8_t>(c);
    }
    return a;
}

Atom postBaseAtom(int code, bool needsStem, int sign = 0) {
    Atom a = consonantAtom({code}, needsStem);
    a.kind = Kind::PostBase;
    a.sign = static_cast<std::uint8_t>(sign);
    return a;
}

void setIfFree(std::array<Atom, 256>& table, std::uint8_t byte, const Atom& atom) {
    if (!isSet(table[byte])) {
        table[byte] = atom;
    }
}

bool endsWithStem(const g::GlyphSeq& s) {
    return s.size == 2 && s.bytes[1] == g::kStem;
}

AtomTables buildAtomTables() {
    AtomTables t;
    auto& plain = t.plain;
    auto& after = t.afterStem;

    // Glyph bytes the shaper writes by itself.
    plain[g::kStem].kind = Kind::Stem;
    plain[g::kVirama].kind = Kind::Virama;
    plain[g::kNuktaA].kind = Kind::Nukta;
    plain[g::kNuktaB].kind = Kind::Nukta;
    plain[g::kHookFull].kind = Kind::TailFull;
    plain[g::kHookHalf].kind = Kind::TailHalf;
    plain[g::kVisarga].kind = Kind::Visarga;
    plain[g::kPlusGlyph].kind = Kind::Plus;
    plain[g::kLengthMark].kind = Kind::Length;
    plain[g::kRaStroke] = postBaseAtom(218, false);
    plain[g::kRaStrokeU] = postBaseAtom(218, false, 233);
    plain[g::kRaStrokeUU] = postBaseAtom(218, false, 234);
    plain[g::kRaStroke180] = postBaseAtom(218, false);
    plain[g::kRaStroke207] = postBaseAtom(218, false);
    Atom ru = consonantAtom({218}, false);
    ru.sign = 233;
    plain[g::kRaWithU] = ru;
    ru.sign = 234;
    plain[g::kRaWithUU] = ru;
    Atom dr = consonantAtom({206}, false);
    dr.sign = 235;
    plain[g::kDaWithVocalicR] = dr;
    Atom hr = consonantAtom({227}, false);
    hr.sign = 235;
    plain[g::kHaWithVocalicR] = hr;

    // Marks.
    for (int code = 248; code <= 251; ++code) {
        const g::GlyphSeq m = g::markGlyphs(code);
        if (m.size == 1) {
            Atom a;
            a.kind = Kind::Mark;
            a.vowel = static_cast<std::uint8_t>(code);
            setIfFree(plain, m.bytes[0], a);
        }
    }

    // Consonants: full forms first, so that a glyph shared by a full and another form reads as
    // the full letter; then half forms of their own, then r forms. Nukta codes share the rows of
    // their base letters and are read through the nukta glyph.
    for (int code = g::kFirstConsonant; code <= g::kLastConsonant; ++code) {
        const g::ConsonantRow* row = g::consonantRow(code);
        if (row->nukta != 0 || row->full.empty()) {
            continue;
        }
        if (endsWithStem(row->full)) {
            setIfFree(plain, row->full.bytes[0], consonantAtom({code}, true));
        } else if (row->full.size == 1) {
            setIfFree(plain, row->full.bytes[0], consonantAtom({code}, false));
        }
    }
    for (int code = g::kFirstConsonant; code <= g::kLastConsonant; ++code) {
        const g::ConsonantRow* row = g::consonantRow(code);
        if (row->nukta != 0 || row->half.size != 1 || row->full.empty()) {
            continue;
        }
        setIfFree(plain, row->half.bytes[0], consonantAtom({code}, false, true));
    }
    for (int code = g::kFirstConsonant; code <= g::kLastConsonant; ++code) {
        const g::ConsonantRow* row = g::consonantRow(code);
        if (row->nukta != 0 || row->ra.empty() || row->full.empty()) {
            continue;
        }
        const g::GlyphSeq& ra = row->ra;
        if (row->raStroke) {
            continue; // the letter's own glyphs followed by the r stroke, read atom by atom
        }
        if (endsWithStem(ra) && ra.bytes[0] != row->full.bytes[0]) {
            setIfFree(plain, ra.bytes[0], consonantAtom({code, 218}, true));
        } else if (ra.size == 1) {
            setIfFree(plain, ra.bytes[0], consonantAtom({code, 218}, false));
        } else if (ra.size == 3 && ra.bytes[1] == g::kStem) {
            setIfFree(plain, ra.bytes[2], postBaseAtom(218, false)); // the r strokes after a stem
        }
    }

    // Ligatures of two and three consonants. The placeholder consonant 229 stands for "any
    // consonant": its ligatures are the forms a consonant takes after another one.
    auto addLigature = [&](std::initializer_list<int> codes, const g::GlyphSeq& s) {
        const int first = *codes.begin();
        if (first == 229) {
            const int second = *(codes.begin() + 1);
            if (endsWithStem(s)) {
                setIfFree(plain, s.bytes[0], postBaseAtom(second, true));
            } else if (s.size == 2 && s.bytes[0] == g::kStem) {
                setIfFree(after, s.bytes[1], postBaseAtom(second, false));
            }
            return;
        }
        Atom a;
        if (endsWithStem(s)) {
            a = consonantAtom({}, true);
        } else if (s.size == 1) {
            a = consonantAtom({}, false);
        } else {
            return; // written with glyphs that read one by one
        }
        for (int c : codes) {
            a.codes[a.count++] = static_cast<std::uint8_t>(c);
        }
        setIfFree(plain, s.bytes[0], a);
    };
    for (const g::Ligature2& l : g::conjFullTable) {
        addLigature({l.first, l.second}, l.glyphs);
    }
    for (const g::Ligature2& l : g::conjHalfTable) {
        const g::GlyphSeq full = g::conjFullGlyphs(l.first, l.second);
        if (l.glyphs.size == 1 && !(endsWithStem(full) && full.bytes[0] == l.glyphs.bytes[0])) {
            setIfFree(plain, l.glyphs.bytes[0], consonantAtom({l.first, l.second}, false, true));
        }
    }
    for (const g::Ligature3& l : g::conj3Table) {
        addLigature({l.a, l.b, l.c}, l.glyphs);
    }

    // Independent vowels: the rows of their own glyphs. Rows built from another vowel and a sign
    // (ā, ai, o, au and the candra vowels) read as that vowel and sign and are merged later.
    for (int code = 165; code <= 182; ++code) {
        const g::VowelRow* row = g::vowelRow(code);
        if (row->sign != 0 || row->glyphs.empty()) {
            continue;
        }
        Atom a;
        a.kind = Kind::Vowel;
        a.vowel = static_cast<std::uint8_t>(code);
        if (row->glyphs.size == 1) {
            setIfFree(plain, row->glyphs.bytes[0], a);
        } else if (endsWithStem(row->glyphs)) {
            a.needsStem = true;
            setIfFree(plain, row->glyphs.bytes[0], a);
        } else {
            // Longer rows (ṛ, ṝ, ḹ) are matched as whole sequences.
            for (LongVowel& lv : t.longVowels) {
                if (lv.size == 0) {
                    lv.size = row->glyphs.size;
                    std::memcpy(lv.bytes, row->glyphs.bytes, lv.size);
                    lv.code = code;
                    t.startsLongVowel[lv.bytes[0]] = true;
                    break;
                }
            }
        }
    }

    // Sign combinations. A combination that begins with the stem gives its next glyph a reading
    // after a stem; a one-glyph combination gives the glyph its plain reading. Plain rows come
    // before reph rows and the anusvara before the candrabindu, so that a glyph shared by several
    // combinations reads as the plainest one (the dotted hooks serve both bindus).
    static constexpr int kBinduOrder[3] = {0, 162, 161};
    for (int bindu : kBinduOrder) {
        for (int reph = 0; reph <= 1; ++reph) {
            for (int sign = 229; sign <= 246; ++sign) {
                for (int lig = 0; lig <= 1; ++lig) {
                    const g::GlyphSeq s = g::signComboGlyphs(g::signComboIndex(sign, reph != 0, bindu), lig != 0);
                    Atom a;
                    a.kind = Kind::Sign;
                    a.sign = static_cast<std::uint8_t>(sign);
                    a.reph = reph != 0;
                    a.bindu = static_cast<std::uint8_t>(bindu);
                    if (s.size == 2 && s.bytes[0] == g::kStem) {
                        setIfFree(after, s.bytes[1], a);
                    } else if (s.size == 1 && s.bytes[0] != g::kStem) {
                        setIfFree(plain, s.bytes[0], a);
                    }
                }
            }
        }
    }

    // Glyphs found only in the stored ready-made texts.
    setIfFree(plain, 176, consonantAtom({216}, true)); // a second form of y (madhya, hayavaraṭ)

    // Bytes the font draws as themselves.
    auto text = [&](int byte) {
        if (!isSet(plain[byte])) {
            plain[byte].kind = Kind::Text;
            plain[byte].vowel = static_cast<std::uint8_t>(byte);
        }
    };
    for (int b = 0; b < 32; ++b) {
        text(b);
    }
    for (const char* p = " !'(),-./0123456789:;?"; *p != '\0'; ++p) {
        text(static_cast<unsigned char>(*p));
    }
    text(160); // no-break space between caption lines
    return t;
}

const AtomTables& atoms() {
    static const AtomTables tables = buildAtomTables();
    return tables;
}

// The nukta letter of a base consonant, when the letter codes have one.
int nuktaCodeOf(int base) {
    switch (base) {
    case 183: return 184;
    case 185: return 186;
    case 187: return 188;
    case 193: return 194;
    case 199: return 200;
    case 201: return 202;
    case 208: return 209;
    case 211: return 212;
    case 216: return 217;
    case 218: return 219;
    case 221: return 222;
    default: return 0;
    }
}

// An independent vowel followed by a sign that the font draws as part of it: a + ā = ā, a + o = o,
// a + au = au, a + candra o = candra ā (ऑ), e + e = ai, e + candra = candra e (ऍ), and i with the
// hook that the reph glyph draws = ī.
int mergeVowel(int vowel, int sign, bool reph) {
    if (reph) {
        return (vowel == 167 && sign == 229) ? 168 : 0;
    }
    switch (vowel) {
    case 165:
        switch (sign) {
        case 230: return 166;
        case 243: case 244: return 179;
        case 245: return 181;
        case 246: return 182;
        default: return 0;
        }
    case 175:
        switch (sign) {
        case 239: case 240: return 177;
        case 242: return 178;
        default: return 0;
        }
    default:
        return 0;
    }
}

constexpr const char* kReph = "\xE0\xA4\xB0\xE0\xA5\x8D"; // र्
constexpr const char* kReplacementUtf8 = "\xEF\xBF\xBD";

enum class Phase : std::uint8_t {
    None,         // no syllable open
    NeedsStem,    // the last consonant is a stemless half form that a stem may complete
    Half,         // the last consonant is a half form: the next consonant joins it
    Joined,       // a virama follows the last consonant: the next consonant joins it
    Full,         // the cluster ends in a full consonant; signs may follow
    Signed,       // the syllable has its vowel sign; a reph or bindu may follow
    Vowel,        // an independent vowel; a sign drawn with it may follow
    VowelNeedsStem,
    Prefix,       // the i sign is written and its consonants are still to come
};

class Decoder {
public:
    explicit Decoder(std::string_view in) : in_(in), t_(atoms()) { out_.reserve(in.size() * 3 + 16); }

    std::string run() {
        const std::size_t n = in_.size();
        std::size_t i = 0;
        while (i < n) {
            const auto b = static_cast<std::uint8_t>(in_[i]);
            // Vowels written with several glyphs of which the first is a letter of its own (ṛ and
            // ṝ begin with the tr ligature) are matched whole.
            if (t_.startsLongVowel[b]) {
                if (const LongVowel* lv = longVowelAt(i); lv != nullptr) {
                    flushNukta();
                    vowel(lv->code, false);
                    i += lv->size;
                    continue;
                }
            }
            const Atom& a = t_.plain[b];
            if (nuktaPending_ && a.kind != Kind::Consonant && a.kind != Kind::Nukta) {
                flushNukta();
            }
            if (a.kind == Kind::Stem) {
                i = stem(i);
                continue;
            }
            step(a, b);
            ++i;
        }
        close();
        flushNukta();
        return std::move(out_);
    }

private:
    const LongVowel* longVowelAt(std::size_t i) const {
        for (const LongVowel& lv : t_.longVowels) {
            if (lv.size != 0 && i + lv.size <= in_.size() &&
                std::memcmp(in_.data() + i, lv.bytes, lv.size) == 0) {
                return &lv;
            }
        }
        return nullptr;
    }

    // A nukta glyph that no consonant follows shows on its own.
    void flushNukta() {
        if (nuktaPending_) {
            nuktaPending_ = false;
            out_ += "\xE0\xA4\xBC";
        }
    }

    // The stem completes a stemless form; otherwise it is the ā sign, or the bar of the i, ī, o
    // and au signs whose hook follows it.
    std::size_t stem(std::size_t i) {
        lastWasDanda_ = false;
        if (phase_ == Phase::NeedsStem) {
            phase_ = Phase::Full;
            return i + 1;
        }
        if (phase_ == Phase::VowelNeedsStem) {
            phase_ = Phase::Vowel;
            return i + 1;
        }
        if (i + 1 < in_.size()) {
            const Atom& hook = t_.afterStem[static_cast<std::uint8_t>(in_[i + 1])];
            if (hook.kind == Kind::Sign) {
                sign(hook.sign, hook.reph, hook.bindu);
                return i + 2;
            }
            if (hook.kind == Kind::PostBase) {
                postBase(hook);
                return i + 2;
            }
        }
        sign(230, false, 0);
        return i + 1;
    }

    void step(const Atom& a, std::uint8_t byte) {
        switch (a.kind) {
        case Kind::Consonant:
            consonant(a);
            break;
        case Kind::PostBase:
            postBase(a);
            break;
        case Kind::Vowel:
            vowel(a.vowel, a.needsStem);
            break;
        case Kind::Sign:
            sign(a.sign, a.reph, a.bindu);
            break;
        case Kind::Virama:
            if (phase_ == Phase::Joined) {
                break; // already written
            }
            if (phase_ == Phase::Full || phase_ == Phase::Half || phase_ == Phase::NeedsStem) {
                out_ += kVirama;
                phase_ = Phase::Joined;
                break;
            }
            if (phase_ == Phase::Signed && !signWritten_ && binduStart_ != kNone) {
                // A bindu drawn on a consonant without its vowel: the virama belongs to the
                // consonant, in front of the bindu.
                out_.insert(binduStart_, kVirama);
                phase_ = Phase::None;
                break;
            }
            close();
            out_ += kVirama;
            break;
        case Kind::Nukta:
            nuktaPending_ = true;
            break;
        case Kind::TailFull:
            break;
        case Kind::TailHalf:
            if (phase_ == Phase::Full || phase_ == Phase::NeedsStem) {
                phase_ = Phase::Half;
            }
            break;
        case Kind::Visarga:
            attachPrefix();
            closeDeadConsonant();
            out_ += letterOfCode(163);
            endSyllable();
            break;
        case Kind::Mark:
            close();
            if (a.vowel == kDandaCode && lastWasDanda_) {
                // Two dandas make the double danda.
                out_.resize(out_.size() - std::strlen(kDanda));
                out_ += kDoubleDanda;
                lastWasDanda_ = false;
                return;
            }
            out_ += letterOfCode(a.vowel);
            lastWasDanda_ = a.vowel == kDandaCode;
            return;
        case Kind::Length:
            if (phase_ == Phase::Signed && lengthenSign()) {
                break;
            }
            close();
            out_ += kReplacementUtf8;
            break;
        case Kind::Plus:
            close();
            out_ += '+';
            break;
        case Kind::Text:
            close();
            if (byte == 160) {
                out_ += "\xC2\xA0";
            } else {
                out_ += static_cast<char>(byte);
            }
            break;
        case Kind::Stem:
        case Kind::None:
            close();
            out_ += kReplacementUtf8;
            break;
        }
        lastWasDanda_ = false;
    }

    void appendConsonants(const Atom& a) {
        for (int k = 0; k < a.count; ++k) {
            if (k > 0) {
                out_ += kVirama;
            }
            int code = a.codes[k];
            if (k == 0 && nuktaPending_) {
                nuktaPending_ = false;
                if (const int nukta = nuktaCodeOf(code); nukta != 0) {
                    out_ += letterOfCode(nukta);
                    continue;
                }
                out_ += letterOfCode(code);
                out_ += "\xE0\xA4\xBC"; // U+093C
                continue;
            }
            out_ += letterOfCode(code);
        }
    }

    void consonant(const Atom& a) {
        const bool joins = phase_ == Phase::Half || phase_ == Phase::Joined || phase_ == Phase::NeedsStem;
        if (joins) {
            if (phase_ != Phase::Joined) {
                out_ += kVirama;
            }
        } else if (phase_ != Phase::Prefix) {
            startSyllable();
        }
        appendConsonants(a);
        if (a.sign != 0) {
            attachPrefix();
            out_ += letterOfCode(a.sign);
            signWritten_ = true;
            phase_ = Phase::Signed;
        } else if (a.needsStem) {
            phase_ = Phase::NeedsStem;
        } else if (a.halfShape) {
            phase_ = Phase::Half;
        } else {
            phase_ = Phase::Full;
        }
    }

    void postBase(const Atom& a) {
        const bool inCluster = phase_ == Phase::Full || phase_ == Phase::NeedsStem || phase_ == Phase::Half ||
                               phase_ == Phase::Joined;
        if (!inCluster) {
            startSyllable();
        }
        if (phase_ != Phase::Joined) {
            out_ += kVirama;
        }
        nuktaPending_ = false;
        out_ += letterOfCode(a.codes[0]);
        if (a.sign != 0) {
            attachPrefix();
            out_ += letterOfCode(a.sign);
            signWritten_ = true;
            phase_ = Phase::Signed;
        } else {
            phase_ = a.needsStem ? Phase::NeedsStem : Phase::Full;
        }
    }

    void vowel(int code, bool needsStem) {
        lastWasDanda_ = false;
        close();
        vowelStart_ = out_.size();
        vowelCode_ = code;
        out_ += letterOfCode(code);
        phase_ = needsStem ? Phase::VowelNeedsStem : Phase::Vowel;
    }

    void sign(int signCode, bool reph, int bindu) {
        if (signCode == 231) {
            // The i sign stands in front of the consonants it follows in speech.
            const bool midCluster = phase_ == Phase::Half || phase_ == Phase::Joined || phase_ == Phase::NeedsStem;
            if (!midCluster) {
                startSyllable();
                phase_ = Phase::Prefix;
            }
            prefixPending_ = true;
            prefixReph_ = reph;
            prefixBindu_ = bindu;
            return;
        }
        if (phase_ == Phase::Vowel || phase_ == Phase::VowelNeedsStem) {
            const int merged = mergeVowel(vowelCode_, signCode, reph);
            if (merged != 0) {
                out_.resize(vowelStart_);
                vowelCode_ = merged;
                out_ += letterOfCode(merged);
                reph = false;
                signCode = 229;
            }
            if (signCode != 229) {
                out_ += letterOfCode(signCode);
            }
            if (reph) {
                out_ += kReph;
            }
            if (bindu != 0) {
                out_ += letterOfCode(bindu);
            }
            phase_ = Phase::Vowel;
            return;
        }
        const bool hasCluster = phase_ == Phase::Full || phase_ == Phase::NeedsStem || phase_ == Phase::Half ||
                                phase_ == Phase::Joined || phase_ == Phase::Signed;
        if (!hasCluster) {
            startSyllable();
        }
        if (phase_ != Phase::Signed) {
            signWritten_ = false;
            binduStart_ = kNone;
        }
        attachPrefix();
        if (signCode != 229) {
            out_ += letterOfCode(signCode);
            signWritten_ = true;
        }
        if (reph) {
            addReph();
        }
        if (bindu != 0) {
            if (binduStart_ == kNone) {
                binduStart_ = out_.size();
            }
            out_ += letterOfCode(bindu);
        }
        phase_ = Phase::Signed;
    }

    // The length mark right after the ḷ sign of the open syllable makes it the ḹ sign.
    bool lengthenSign() {
        static const std::string shortSign = letterOfCode(237);
        const std::size_t at = out_.rfind(shortSign);
        if (at == std::string::npos || at < clusterStart_ || at + shortSign.size() != out_.size()) {
            return false;
        }
        out_.replace(at, shortSign.size(), letterOfCode(238));
        return true;
    }

    // The reph goes in front of the cluster it is drawn on; a reph written twice (as "&&" in
    // captions made for controls that take "&" as an access-key marker) is read once.
    void addReph() {
        if (rephDone_) {
            return;
        }
        rephDone_ = true;
        out_.insert(clusterStart_, kReph);
        if (binduStart_ != kNone && binduStart_ >= clusterStart_) {
            binduStart_ += std::strlen(kReph);
        }
    }

    // Writes the pending i sign behind the cluster it was drawn in front of.
    void attachPrefix() {
        if (!prefixPending_) {
            return;
        }
        prefixPending_ = false;
        signWritten_ = true;
        out_ += letterOfCode(231);
        if (prefixReph_) {
            addReph();
        }
        if (prefixBindu_ != 0) {
            out_ += letterOfCode(prefixBindu_);
        }
    }

    // A cluster that ends in a stemless or half form ends in a consonant without its vowel.
    void closeDeadConsonant() {
        if (phase_ == Phase::Half || phase_ == Phase::NeedsStem) {
            out_ += kVirama;
            phase_ = Phase::Joined;
        }
    }

    void endSyllable() { phase_ = Phase::None; }

    // Ends the open syllable and begins a new one here: the sign and the bindu of the syllable
    // before no longer count.
    void startSyllable() {
        close();
        clusterStart_ = out_.size();
        rephDone_ = false;
        signWritten_ = false;
        binduStart_ = kNone;
    }

    // Ends the open syllable: the pending i sign goes behind its consonants, and a cluster that
    // ends in a half form shows its virama.
    void close() {
        if (prefixPending_) {
            attachPrefix();
        } else {
            closeDeadConsonant();
        }
        endSyllable();
    }

    std::string_view in_;
    const AtomTables& t_;
    std::string out_;
    Phase phase_ = Phase::None;
    std::size_t clusterStart_ = 0;
    std::size_t vowelStart_ = 0;
    int vowelCode_ = 0;
    bool rephDone_ = false;
    bool nuktaPending_ = false;
    bool prefixPending_ = false;
    bool prefixReph_ = false;
    int prefixBindu_ = 0;
    bool lastWasDanda_ = false;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    bool signWritten_ = false;        // the open syllable has its vowel sign
    std::size_t binduStart_ = kNone;  // where the open syllable's bindu begins in the output
};

} // namespace

const std::string& glyphByteAlone(unsigned char byte) {
    static const std::array<std::string, 256> alone = [] {
        std::array<std::string, 256> a;
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            a[b] = Decoder(std::string_view(&c, 1)).run();
        }
        return a;
    }();
    return alone[byte];
}

} // namespace codec_detail

std::string dvnGlyphsToUnicode(std::string_view glyphBytes) {
    return codec_detail::Decoder(glyphBytes).run();
}

} // namespace morvena
