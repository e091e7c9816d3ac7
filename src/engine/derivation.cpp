#include "engine/derivation.h"

#include "engine/kaumudi_numbers.h"
#include "engine/sound_list.h"
#include "script/shaper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>

namespace morvena {

namespace {
// Defined with the sandhi driver below.
std::string keepWordSpace(const std::string& form, const std::string& second);
} // namespace


namespace {

// String helpers with 1-based positions (0 = not found), as the rule procedures count.
int instr(const std::string& s, const std::string& t, int start = 1) {
    if (start < 1)
        start = 1;
    if (static_cast<std::size_t>(start - 1) > s.size())
        return 0;
    const std::size_t at = s.find(t, static_cast<std::size_t>(start - 1));
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}
bool has(const std::string& s, const std::string& t) { return s.find(t) != std::string::npos; }
bool has(const std::string& s, char c) { return s.find(c) != std::string::npos; }
std::string left(const std::string& s, int n) { return n <= 0 ? std::string() : s.substr(0, std::min<std::size_t>(n, s.size())); }
std::string right(const std::string& s, int n) {
    if (n <= 0)
        return {};
    return static_cast<std::size_t>(n) >= s.size() ? s : s.substr(s.size() - n);
}
// Text after 1-based position p.
std::string after(const std::string& s, int p) { return static_cast<std::size_t>(p) >= s.size() ? std::string() : s.substr(p); }
std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ')
        ++a;
    while (b > a && s[b - 1] == ' ')
        --b;
    return s.substr(a, b - a);
}
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}
std::string replaceAll(const std::string& s, const std::string& from, const std::string& to) {
    if (from.empty())
        return s;
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t at = s.find(from, pos);
        if (at == std::string::npos) {
            out.append(s, pos, std::string::npos);
            return out;
        }
        out.append(s, pos, at - pos);
        out += to;
        pos = at + from.size();
    }
}
std::string removeChars(const std::string& s, const std::string& chars) {
    std::string out;
    for (char c : s)
        if (chars.find(c) == std::string::npos)
            out += c;
    return out;
}
std::string noPlusBlank(const std::string& s) { return removeChars(s, "+ "); }
bool startsWith(const std::string& s, const std::string& t) { return s.size() >= t.size() && s.compare(0, t.size(), t) == 0; }
bool endsWith(const std::string& s, const std::string& t) {
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return out;
        from = at + 1;
    }
}
int countOf(const std::string& s, char c) { return static_cast<int>(std::count(s.begin(), s.end(), c)); }
std::string letter(int code) { return std::string(1, static_cast<char>(code)); }
std::string lastOf(const std::vector<std::string>& v) { return v.empty() ? std::string() : v.back(); }

// Place of articulation, nasality and effort of each sound.
struct Sthana {
    const char* sound;
    const char* place;
    const char* nasal;
    const char* effort;
};
#define KANTHA "Ka\xF5\xFDha"
#define TALU "T\xE1lu"
#define MURDHA "M\xEDrdh\xE1"
#define OSTHA "O\xFA\xFDha"
#define NASIKA " N\xE1sik\xE1"
#define VIVRTA "Viv\xF8ta"
#define ISAD_VIVRTA "\xE1\xFA" "ad-Viv\xF8ta"
#define ISAD_SPRSTA "\xE1\xFA" "ad-sp\xF8\xFA\xFD" "a"
#define SPRSTA "Sp\xF8\xFA\xFD" "a"
constexpr Sthana kSthana[] = {
    {"a", KANTHA, "", VIVRTA},        {"\xE1", KANTHA, "", VIVRTA},      {"i", TALU, "", VIVRTA},
    {"\xE5", TALU, "", VIVRTA},       {"u", OSTHA, "", VIVRTA},          {"\xED", OSTHA, "", VIVRTA},
    {"\xF8", MURDHA, "", VIVRTA},     {"\xBD", MURDHA, "", VIVRTA},      {"\xF3", "Danta", "", VIVRTA},
    {"\xBB", "Danta", "", VIVRTA},    {"e", KANTHA " " TALU, "", VIVRTA}, {"o", KANTHA " " OSTHA, "", VIVRTA},
    {"ai", KANTHA " " TALU, "", VIVRTA}, {"au", KANTHA " " OSTHA, "", VIVRTA}, {"h", KANTHA, "", ISAD_VIVRTA},
    {"y", TALU, "", ISAD_SPRSTA},     {"v", "Danta " OSTHA, "", ISAD_SPRSTA}, {"r", MURDHA, "", ISAD_SPRSTA},
    {"l", "Danta", "", ISAD_SPRSTA},  {"\xF1", TALU, NASIKA, SPRSTA},    {"m", OSTHA, NASIKA, SPRSTA},
    {"\xFE", KANTHA, NASIKA, SPRSTA}, {"\xF5", MURDHA, NASIKA, SPRSTA},  {"n", "Danta", NASIKA, SPRSTA},
    {"jh", TALU, "", SPRSTA},         {"bh", OSTHA, "", SPRSTA},         {"gh", KANTHA, "", SPRSTA},
    {"\xF0h", MURDHA, "", SPRSTA},    {"dh", "Danta", "", SPRSTA},       {"j", TALU, "", SPRSTA},
    {"b", OSTHA, "", SPRSTA},         {"g", KANTHA, "", SPRSTA},         {"\xF0", MURDHA, "", SPRSTA},
    {"d", "Danta", "", SPRSTA},       {"kh", KANTHA, "", SPRSTA},        {"ph", OSTHA, "", SPRSTA},
    {"ch", TALU, "", SPRSTA},         {"\xFDh", MURDHA, "", SPRSTA},     {"th", "Danta", "", SPRSTA},
    {"c", TALU, "", SPRSTA},          {"\xFD", MURDHA, "", SPRSTA},      {"t", "Danta", "", SPRSTA},
    {"k", KANTHA, "", SPRSTA},        {"p", OSTHA, "", SPRSTA},          {"\xFF", TALU, "", ISAD_VIVRTA},
    {"\xFA", MURDHA, "", ISAD_VIVRTA}, {"s", "Danta", "", ISAD_VIVRTA},
};

// The entry of the sound at a position of the sound list, split into its three parts; empty for
// a position that holds no sound.
const std::vector<std::string>& sthanaParts(int pos) {
    static const std::vector<std::vector<std::string>> table = [] {
        std::vector<std::vector<std::string>> t(kSoundList.size() + 2);
        for (const Sthana& s : kSthana) {
            const int p = soundPos(s.sound);
            if (p > 0)
                t[p] = {s.place, s.nasal, s.effort};
        }
        return t;
    }();
    static const std::vector<std::string> none;
    if (pos <= 0 || static_cast<std::size_t>(pos) >= table.size())
        return none;
    return table[pos];
}

// The class table of the notation.
struct ClassRow {
    const char* name;
    const char* members;
};
constexpr ClassRow kClasses[] = {
    {"savarna", ""},
    {"anunasika", "\xF1,m,\xFE,\xF5,n"},
    {"guna", "a,e\xFE*"},
    {"vriddhi", "\xE1,aic*"},
    {"upasarga", "pra,par\xE1,apa,sam,anu,ava,nis,nir,dus,dur,vi,\xE1\xFE,ni,adhi,api,ati,su,ut,abhi,prati,pari,upa"},
    {"dhatu", "\xF8" "cch,ej,i\xF5,o\xFA,p\xE1"},
    {"eti", "eti,e\xFAi,emi"},
    {"edhati", "edh"},
    {"pratyaya", "yam, su,au,\xFFi,\xFF\xE5,jas,  am,au\xFD,\xFF" "as,  \xFD\xE1,ina,bhy\xE1m,bhis,  \xFE" "e,ya,bhy\xE1m,bhyas,  "
                 "\xFE" "asi,bhy\xE1m,bhyas,  \xFE" "as,os,\xE1m,s\xE1m,  \xFEi,os,sup"},
    {"padanta", "padanta"},
    {"apadanta", "apadanta"},
    {"aadi", "aadi"},
    {"apluta", "a,\xE1,i,\xE5,u,\xED"},
    {"hrasva", "a,i,u,\xF8"},
    {"deergha", "\xE1,\xE5,\xED,\xBD"},
    {"rutva", "r"},
    {"cSup", "su,au,jas,  am,au\xFD,\xFF" "as,\xFD\xE1,ina,bhy\xE1m,bhis,  \xFE" "e,ya,bhy\xE1m,bhyas,  \xFE" "asi,bhy\xE1m,bhyas,  "
             "\xFE" "as,os,\xE1m,  \xFEi,os,sup"},
    {"cPlural", "as,bhis,bhyas,\xE1m,su"},
    // The sarvādi gaṇa (1.1.27) as words: "ḍatara" and "ḍatama" stand for the words made with those
    // suffixes (katara, katama ...); words made with tarap and tamap (priyatara) are no pronouns.
    // The five of 7.1.25 (ḍatara, ḍatama, anya, anyatara, itara) as words; ekatara is left out by
    // the vārttika to that sūtra.
    {"datradi", "katara, yatara, tatara, katama, yatama, tatama, ekatama, anya, anyatara, itara"},
    // The words 7.1.17 gives śī to: the sarvādi, and the words 1.1.33 makes pronouns optionally in
    // the nominative plural (the declension derives their plain form beside it).
    {"sarvanamajasi", "sarva, vi\xFFva, ubha, ubhaya, katara, yatara, tatara, ekatara, katama, yatama, tatama, "
                      "ekatama, anya, anyatara, itara, tvat, tva, nema, sima, p\xEDrva, para, avara, dak\xFAi\xF5" "a, "
                      "uttara, apara, adhara, sva, antara, eka, prathama, carama, alpa, ardha, katipaya, dvitaya, tritaya, "
                      "catu\xFA\xFD" "aya"},
    {"sarvanama", "sarva, vi\xFFva, ubha, ubhaya, katara, yatara, tatara, ekatara, katama, yatama, tatama, ekatama, "
                  "anya, anyatara, itara, tvat, tva, nema, sima, p\xEDrva, para, avara, dak\xFAi\xF5" "a, uttara, apara, "
                  "adhara, sva, antara, eka"},
    {"kavarga", "k,kh,g,gh,\xFE"},
    {"cavarga", "c,ch,j,jh,\xF1"},
    {"thavarga", "\xFD,\xFDh,\xF0,\xF0h,\xF5"},
    {"tavarga", "t,th,d,dh,n"},
    {"pavarga", "p,ph,b,bh,m"},
};

// The stems that take adḍ in the neuter (7.1.25), from the class table.
bool isDatradi(const std::string& stem) {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w;
        for (const ClassRow& row : kClasses)
            if (std::string(row.name) == "datradi")
                for (const std::string& item : split(row.members, ','))
                    w.push_back(trim(item));
        return w;
    }();
    return std::find(words.begin(), words.end(), stem) != words.end();
}

// The endings the kept it-marker form must be one of.
const std::string kEndingText = "su,au,jas,  am,au\xFD,\xFF" "as,\xFD\xE1,ina,bhy\xE1m,bhis,  \xFE" "e,ya,bhy\xE1m,bhyas,  \xFE"
                                "asi,bhy\xE1m,bhyas,  \xFE" "as,os,\xE1m,  \xFEi,os,sup";

// Natva. The letters that change an n after them into ṇ: r and ṣ (8.4.1) and ṛ, ṝ (its vārttika
// counts the vowel ṛ as r); capitals count as their small letters.
bool isNatvaTrigger(char c) {
    switch (c) {
    case 'r': case 'R': case '\xFA': case '\xDA': case '\xF8': case '\xD8': case '\xBD':
        return true;
    default:
        return false;
    }
}
// Letters natva passes over between the trigger and the n (8.4.2): the vowels with h, y, v, r
// (aṭ), the k- and p-series (ku, pu), ā (āṅ) and the anusvāra (num). Diphthongs are written as
// two vowels, so each of their letters passes alone.
bool isNatvaGap(char c) {
    static const std::string gap = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eohyvrkg\xFEpbm\x9A"
                                   "A\xC1I\xC5U\xCD\xD8" "EOHYVRKG\xDEPBM";
    return gap.find(c) != std::string::npos;
}

// Rows the closing stage writes for natva.
const std::string kNatvaRule = "_r__n_,_\xF8__n_,_\xFA__n_ = _r__\xF5_,_\xF8__\xF5_,_\xFA__\xF5_";
const std::string kNatvaEqR = "_r__n_ = _r__\xF5_";
const std::string kNatvaEqRi = "_\xF8__n_ = _\xF8__\xF5_";
const std::string kNatvaEqS = "_\xFA__n_ = _\xFA__\xF5_";
const std::string kNatvaTextE = "a\xFD-kupv\xE1\xFE-num-vyav\xE1ye'pi";
const std::string kNatvaTextD = "D\xF2\xEC" "di\xF2" "f\xC0gJ\xF2\xF2*dr\xF2" "fcJ\xB3\xF2J\xF2\xF2\xB3\xF2n\xE7\xF2" "eg\xF2z";
// The n right after its trigger: 8.4.1 itself.
const std::string kNatvaAdjacentTextE = "ra\xFA\xE1" "bhy\xE1\x9A no \xF5" "a\xF2 sam\xE1" "napade";
const std::string kPadantaRule = "_r__\xF5,_\xF8__\xF5,_\xFA__\xF5  x  _r__n,_\xF8__n,_\xFA__n";
const std::string kPadantaEqR = "_r__\xF5  x  _r__n";
const std::string kPadantaEqRi = "_\xF8__\xF5  x  _\xF8__n";
const std::string kPadantaEqS = "_\xFA__\xF5  x  _\xFA__n";
const std::string kPadantaTextE = "pad\xE1ntasya";
const std::string kPadantaTextD = "g\xF2o\xF2rj\xF2k\xB3\xF2z";

// Limits that keep every derivation finite.
constexpr int kMaxRestarts = 64;       // continued searches of one evaluator
constexpr std::size_t kMaxEquation = 4096; // an equation that grows beyond this stops the derivation

} // namespace

// ---------------------------------------------------------------------------------------------
// Expansions of the notation.

std::string Derivation::classLookup(const std::string& key) {
    std::string value = key;
    for (const ClassRow& row : kClasses) {
        if (key == row.name) {
            value = row.members;
            break;
        }
    }
    if (key == "savarna")
        savarnaFlag = true;
    else if (key == "rutva")
        rutvaFlag = true;
    else if (key == "cSup")
        supClassList += "00,";
    else if (startsWith(key, "cSup") && key.size() > 4) {
        const std::string digits = key.substr(4);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) && digits.size() <= 2) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 24) {
                value = kSupEndings[n - 1];
                supClassList += digits + ",";
            }
        }
    }
    if (has(value, '*'))
        return expandPratyahara(value);
    return value;
}

// Expansions depend only on their text (and, for an empty class argument, on the second word), so
// each is computed once per thread with the records it sets, and replayed from then on.
namespace {
struct ExpansionMemo {
    std::string result;
    bool setsRightContext = false, setsWordClass = false, setsMembers = false;
    std::string rightContext, classMembers, supAppend;
    bool wordClassFlag = false, savarna = false, rutva = false;
};
const std::string kUnset = "\x01unset";
} // namespace

std::string Derivation::memoExpand(bool pratyahara, std::string text) {
    if (expandDepth_ > 0)
        return pratyahara ? computeExpandPratyahara(std::move(text)) : computeExpandClass(std::move(text));
    thread_local std::unordered_map<std::string, ExpansionMemo> memo[2];
    auto& table = memo[pratyahara ? 1 : 0];
    const auto hit = table.find(text);
    if (hit != table.end()) {
        const ExpansionMemo& m = hit->second;
        if (m.setsRightContext)
            rightContext = m.rightContext;
        if (m.setsWordClass)
            wordClassFlag = m.wordClassFlag;
        if (m.setsMembers)
            classMembers = m.classMembers;
        savarnaFlag = savarnaFlag || m.savarna;
        rutvaFlag = rutvaFlag || m.rutva;
        supClassList += m.supAppend;
        return m.result;
    }
    const std::string key = text;
    const std::string oldSup = supClassList;
    const bool oldSavarna = savarnaFlag, oldRutva = rutvaFlag;
    const std::string oldRightContext = rightContext, oldMembers = classMembers;
    rightContext = kUnset;
    classMembers = kUnset;
    supClassList.clear();
    savarnaFlag = rutvaFlag = false;
    const int classCallsBefore = classCalls_;
    readSecondWord_ = false;
    ++expandDepth_;
    ExpansionMemo m;
    m.result = pratyahara ? computeExpandPratyahara(std::move(text)) : computeExpandClass(std::move(text));
    --expandDepth_;
    m.setsRightContext = rightContext != kUnset;
    m.rightContext = m.setsRightContext ? rightContext : std::string();
    m.setsMembers = classMembers != kUnset;
    m.classMembers = m.setsMembers ? classMembers : std::string();
    m.setsWordClass = classCalls_ != classCallsBefore;
    m.wordClassFlag = wordClassFlag;
    m.savarna = savarnaFlag;
    m.rutva = rutvaFlag;
    m.supAppend = supClassList;
    if (!m.setsRightContext)
        rightContext = oldRightContext;
    if (!m.setsMembers)
        classMembers = oldMembers;
    savarnaFlag = oldSavarna || m.savarna;
    rutvaFlag = oldRutva || m.rutva;
    supClassList = oldSup + m.supAppend;
    if (!readSecondWord_ && table.size() < 4096)
        table.emplace(key, m);
    return m.result;
}

std::string Derivation::expandPratyahara(std::string text) { return memoExpand(true, std::move(text)); }
std::string Derivation::expandClass(std::string item) { return memoExpand(false, std::move(item)); }

std::string Derivation::computeExpandPratyahara(std::string text) {
    // Class items give up their name and keep their arguments.
    while (has(text, '#')) {
        const std::size_t b = text.find('#');
        const std::size_t lp = text.find('(', b);
        if (lp == std::string::npos)
            break;
        std::size_t rp = text.find(')', lp);
        if (rp == std::string::npos)
            rp = text.size();
        text = text.substr(0, b) + text.substr(lp + 1, rp - lp - 1) + (rp < text.size() ? text.substr(rp + 1) : "");
    }
    std::string out;
    for (std::string item : split(text, ',')) {
        item = trim(item);
        if (has(item, "2*")) {
            out += "," + pratyaharaSounds(item);
        } else if (has(item, '*')) {
            std::string attached;
            const std::size_t lp = item.find('(');
            if (lp != std::string::npos) {
                const std::size_t rp = item.find(')', lp);
                if (rp != std::string::npos) {
                    attached = item.substr(lp + 1, rp - lp - 1);
                    item = item.substr(0, lp);
                }
            }
            if (has(item, '*'))
                out += "," + pratyaharaSounds(item) + "," + attached;
            else
                out += "," + attached;
            rightContext = attached;
        } else {
            out += "," + expandClass(item);
        }
    }
    auto tidy = [](std::string& s) {
        s = replaceAll(s, ",,", ",");
        if (!s.empty() && s.front() == ',')
            s.erase(0, 1);
        if (!s.empty() && s.back() == ',')
            s.pop_back();
    };
    tidy(out);
    // Markers that came in with plain items.
    for (std::size_t p; (p = out.find("2*")) != std::string::npos;)
        out.erase(p >= 2 ? p - 2 : 0, p >= 2 ? 4 : p + 2);
    for (std::size_t p; (p = out.find('*')) != std::string::npos;)
        out.erase(p >= 1 ? p - 1 : 0, p >= 1 ? 2 : 1);
    tidy(out);
    return removeChars(out, "2");
}

std::string Derivation::computeExpandClass(std::string item) {
    ++classCalls_;
    wordClassFlag = false;
    if (item.empty())
        return {};
    std::size_t mark = item.find('#');
    if (mark == std::string::npos) {
        mark = item.find('@');
        wordClassFlag = true;
    }
    const bool hasMark = mark != std::string::npos;
    const bool hasParen = has(item, '(');
    if (hasMark && hasParen) {
        item.erase(0, 1);
        if (!has(item, ')'))
            item += ')';
        const std::size_t lp = item.find('(');
        const std::string name = item.substr(0, lp);
        const std::size_t rp = item.find(')', lp);
        if (rp == std::string::npos)
            return {}; // parentheses out of order
        item = item.substr(lp + 1, rp - lp - 1) + item.substr(rp + 1);
        std::string result;
        if (!item.empty() && (item.front() == '#' || item.front() == '@')) {
            if (!has(item, '#'))
                wordClassFlag = true;
            item.erase(0, 1);
            const std::size_t lp2 = item.find('(');
            if (lp2 != std::string::npos) {
                const std::size_t rp2 = item.find(')', lp2);
                result = rp2 == std::string::npos ? item.substr(lp2 + 1)
                                                   : item.substr(lp2 + 1, rp2 - lp2 - 1) + item.substr(rp2 + 1);
            } else {
                result = classLookup(item);
            }
        } else if (has(item, '*')) {
            result = expandPratyahara(item);
        } else if (has(item, ',')) {
            std::string joined;
            bool first = true;
            for (const std::string& part : split(item, ',')) {
                if (!first)
                    joined += ',';
                first = false;
                joined += classLookup(trim(part));
            }
            result = joined;
        } else if (item.empty()) {
            readSecondWord_ = true;
            result = secondWord;
        } else {
            result = item;
        }
        if (!startsWith(lower(name), "sup"))
            classMembers = classLookup(name);
        else
            classMembers.clear();
        return result;
    }
    if (hasMark)
        return classLookup(item.substr(1));
    if (has(item, '*'))
        return expandPratyahara(item);
    return classLookup(item);
}

// ---------------------------------------------------------------------------------------------
// Matching.

namespace {

// 1-based position of candidate followed by "," in list + "," from position start; 0 when none.
int findInList(std::string_view list, std::string_view candidate, int start) {
    std::size_t from = static_cast<std::size_t>(std::max(start, 1) - 1);
    while (from <= list.size()) {
        const std::size_t at = list.find(candidate, from);
        if (at == std::string_view::npos)
            return 0;
        const std::size_t end = at + candidate.size();
        if (end == list.size() || list[end] == ',')
            return static_cast<int>(at) + 1;
        from = at + 1;
    }
    return 0;
}

} // namespace

bool Derivation::matchLeft(bool continueSearch) {
    if (ruleLeft == "?") {
        leftMatch = firstWord;
        return !continueSearch; // "?" has one candidate only: the whole word
    }
    const bool expand = has(ruleLeft, '*') || has(ruleLeft, '(') || has(ruleLeft, '#') || has(ruleLeft, '@');
    const std::string expanded = expand ? expandPratyahara(ruleLeft) : std::string();
    const std::string_view list = expand ? std::string_view(expanded) : std::string_view(ruleLeft);
    const int start = continueSearch ? lastLeftPos + 1 : 1;
    const std::string_view word(firstWord);
    for (std::size_t n = word.size(); n >= 1; --n) {
        const int p = findInList(list, word.substr(word.size() - n), start);
        if (p > 0) {
            lastLeftPos = p;
            leftMatch.assign(word.substr(word.size() - n));
            return true;
        }
    }
    leftMatch.clear();
    return false;
}

bool Derivation::matchRight(bool continueSearch) {
    rightMatch = secondWord;
    // These have one candidate only, so a continued search finds nothing new.
    if (lower(secondWord) == "null" || ruleRight == "#it" || ruleRight == "null" || ruleRight == "?" || secondWord.empty())
        return !continueSearch;
    const bool expand = has(ruleRight, '*') || has(ruleRight, '(') || has(ruleRight, '#') || has(ruleRight, '@');
    const std::string expanded = expand ? expandPratyahara(ruleRight) : std::string();
    const std::string_view list = expand ? std::string_view(expanded) : std::string_view(ruleRight);
    if (list.empty())
        return !continueSearch;
    const int start = continueSearch ? lastRightPos + 1 : 1;
    const std::string_view word(secondWord);
    for (std::size_t n = word.size(); n >= 1; --n) {
        const int p = findInList(list, word.substr(0, n), start);
        if (p > 0) {
            lastRightPos = p;
            rightMatch.assign(word.substr(0, n));
            return true;
        }
    }
    rightMatch.clear();
    return false;
}

namespace {

// The pratyāhāra test: the sound at pos lies in the stretch of the item.
const PratyaharaCut& cachedCut(const std::string& item) {
    thread_local std::unordered_map<std::string, PratyaharaCut> cuts;
    auto it = cuts.find(item);
    if (it == cuts.end()) {
        if (cuts.size() > 4096)
            cuts.clear();
        it = cuts.emplace(item, cutPratyahara(item)).first;
    }
    return it->second;
}

bool inPratyahara(const std::string& item, int pos) {
    if (pos <= 0)
        return false;
    const PratyaharaCut& cut = cachedCut(item);
    return cut.valid && pos >= cut.start && pos < cut.markerPos;
}

std::vector<std::string> patternItems(const std::string& pattern) {
    if (!has(pattern, ','))
        return {pattern};
    return splitPatternItems(pattern);
}

} // namespace

bool Derivation::evalLeftCond() {
    for (int restarts = 0; restarts <= kMaxRestarts; ++restarts) {
        classMembers.clear();
        leftCondHit.clear();
        bool found = false;
        bool restart = false;
        bool failed = false;
        std::string collected;
        if (ruleLeft.empty() || leftMatch.empty())
            failed = true;
        if (!failed) {
            for (const std::string& item : patternItems(ruleLeft)) {
                std::string list;
                if (has(item, '#') || has(item, '@')) {
                    list = expandClass(item);
                    const bool wordClass = wordClassFlag;
                    if (has(list, ',')) {
                        for (std::string e : split(list, ',')) {
                            e = trim(e);
                            if (firstWord.size() >= e.size()) {
                                leftMatch = right(firstWord, static_cast<int>(e.size()));
                                if (leftMatch == e) {
                                    found = true;
                                    break;
                                }
                            }
                        }
                        if (!found) {
                            if (leftMatch.size() > 1 && matchLeft(true))
                                restart = true;
                            else
                                failed = true;
                            break;
                        }
                    } else {
                        if (leftMatch == list)
                            found = true;
                        else {
                            failed = true;
                            break;
                        }
                    }
                    if (rutvaFlag) {
                        if (shabdaMode && secondWord.empty() && endingNum > 0)
                            found = true;
                        else if (!secondWord.empty() && endingNum < 1) {
                            // 6.1.113 and 6.1.114 act on the r that 8.2.66 made of a final s, never
                            // on a word's own r (punar, antar).
                            if (rutvaMade_ && (pendingTails.empty() || trim(pendingTails.back()).empty()))
                                found = true;
                            else {
                                failed = true;
                                break;
                            }
                        } else {
                            failed = true;
                            break;
                        }
                    }
                    leftCondHit = classMembers;
                    if (classMembers == "padanta") {
                        leftPadaCond = "padanta";
                        padaCondWord = firstWord;
                    } else if (!classMembers.empty()) {
                        found = false;
                        for (std::string m : split(classMembers, ',')) {
                            m = trim(m);
                            if (leftMatch.size() <= m.size() && endsWith(m, leftMatch) && m.size() <= firstWord.size()) {
                                found = wordClass ? firstWord == m : endsWith(firstWord, m);
                                if (found)
                                    break;
                            }
                        }
                    }
                } else if (has(item, '*')) {
                    const int pos = soundPos(leftMatch);
                    if (inPratyahara(item, pos)) {
                        found = true;
                        leftSoundPos = pos;
                    }
                    list = expandPratyahara(item);
                } else {
                    if (endsWith(firstWord, item) || item == "?") {
                        leftMatch = item == "?" ? std::string() : right(firstWord, static_cast<int>(item.size()));
                        found = true;
                        leftSoundPos = soundPos(leftMatch);
                    }
                    list = item;
                }
                if (ruleNearest == "$" && found)
                    break;
                collected += "," + list;
            }
        }
        if (restart)
            continue;
        if (failed || !found) {
            leftCondHit.clear();
            leftPadaCond.clear();
            ruleOperator.clear();
            ruleNearest.clear();
            rulePreCond.clear();
            rulePostCond.clear();
            return false;
        }
        if (ruleOperator == "<") {
            if (!collected.empty() && collected.front() == ',')
                collected.erase(0, 1);
            if (ruleNearest != "$") {
                const std::vector<std::string> elems = split(collected, ',');
                for (std::size_t i = 0; i < elems.size(); ++i)
                    if (elems[i] == leftMatch) {
                        leftItemIndex = static_cast<int>(i);
                        break;
                    }
            }
        }
        leftRest = left(firstWord, static_cast<int>(firstWord.size() - leftMatch.size()));
        return true;
    }
    ruleOperator.clear();
    ruleNearest.clear();
    rulePreCond.clear();
    rulePostCond.clear();
    return false;
}

namespace {
// True when the first n letters of a word end inside one of its sounds: the a of ai or au, the
// stop of an aspirate. A rule for a (6.1.109, 6.1.113) does not act on the a of aiśvarya.
bool splitsSound(const std::string& word, std::size_t n) {
    if (n == 0 || n >= word.size())
        return false;
    const std::string two = word.substr(n - 1, 2);
    return two == "ai" || two == "au" || (two[1] == 'h' && isSound(two));
}
} // namespace

bool Derivation::evalRightCond() {
    auto fail = [this] {
        rightCondHit.clear();
        rightPadaCond.clear();
        ruleOperator.clear();
        ruleNearest.clear();
        rulePreCond.clear();
        rulePostCond.clear();
        rightContext.clear();
        return false;
    };
    static const char* const kKeepTwo[] = {"ai", "au", "jh", "bh", "gh", "\xF0h", "dh", "kh", "ph", "ch", "\xFDh", "th"};
    for (int restarts = 0; restarts <= kMaxRestarts; ++restarts) {
        classMembers.clear();
        rightCondHit.clear();
        bool found = false;
        bool restart = false;
        bool failed = false;
        if (ruleRight.empty() || rightMatch.empty()) {
            if (has(lower(ruleRight), "null") && rightMatch.empty()) {
                rightRest = after(secondWord, static_cast<int>(rightMatch.size()));
                return true;
            }
            return fail();
        }
        const bool several = has(ruleRight, ',');
        const std::vector<std::string> items = patternItems(ruleRight);
        if (several)
            rightItemNum = 0;
        int k = 0;
        for (std::string item : items) {
            ++k;
            const std::string lowItem = lower(item);
            if (has(lowItem, "#sup") && found && several)
                break;
            bool classItem = false;
            bool skip = false;
            if (has(item, '#')) {
                classItem = true;
                if (has(lowItem, "#sup")) {
                    if (endingNum < 1) {
                        skip = true;
                    } else {
                        const std::string chars = item.substr(std::min<std::size_t>(4, item.size()), 7);
                        const std::string num = std::to_string(endingNum);
                        if (has(chars, '-')) {
                            const std::size_t dash = item.find('-', 4);
                            const std::size_t lp = item.find('(', dash);
                            const std::string a = item.substr(4, dash - 4);
                            const std::string b = lp == std::string::npos ? item.substr(dash + 1) : item.substr(dash + 1, lp - dash - 1);
                            int an = 0, bn = -1;
                            try {
                                an = std::stoi(a);
                                bn = std::stoi(b);
                            } catch (...) {
                                an = 1;
                                bn = 0;
                            }
                            if (!(an <= endingNum && endingNum <= bn))
                                skip = true;
                        } else if (has(chars, ',')) {
                            const std::size_t lp = item.find('(');
                            const std::string nums = item.substr(4, lp == std::string::npos ? std::string::npos : lp - 4);
                            if (!has("," + nums + ",", "," + num + ","))
                                skip = true;
                        } else if (has(lowItem, "p" + num + "(")) {
                            rightItemNum = k;
                            const std::size_t at = lowItem.find("p" + num + "(");
                            const std::size_t lp = at + 1 + num.size();
                            const std::size_t rp = item.find(')', lp);
                            if (rp == std::string::npos)
                                item.clear();
                            else {
                                item = item.substr(lp + 1, rp - lp - 1);
                                if (item.empty())
                                    item = secondWord;
                            }
                        } else if (has(lowItem, "#sup(")) {
                            item = replaceAll(item, "#aadi", "");
                            item = replaceAll(item, "#apadanta", "");
                            item = replaceAll(item, "((", "(");
                            item = replaceAll(item, "))", ")");
                            const std::size_t lp = item.find('(');
                            if (lp == std::string::npos)
                                item.clear();
                            else {
                                const std::size_t rp = item.find(')', lp);
                                item = rp == std::string::npos ? item.substr(lp + 1) : item.substr(lp + 1, rp - lp - 1);
                                if (has(item, '(') && !has(item, ')'))
                                    item += ')';
                            }
                        } else {
                            if (!has(lowItem, "#sup" + num)) {
                                skip = true;
                                if (rightItemNum <= 0)
                                    found = false;
                            }
                        }
                    }
                }
            }
            if (skip)
                continue;
            if (classItem) {
                const std::string list = expandClass(item);
                if (has(list, ',')) {
                    int j = 0;
                    for (std::string e : split(list, ',')) {
                        ++j;
                        e = trim(e);
                        if (!rightContext.empty() && !startsWith(secondWord, rightContext)) {
                            found = false;
                            break;
                        }
                        if (secondWord.size() >= e.size()) {
                            if (ruleTag.empty()) {
                                const bool keep = std::any_of(std::begin(kKeepTwo), std::end(kKeepTwo),
                                                              [&](const char* t) { return rightMatch == t; });
                                if (!keep)
                                    rightMatch = left(secondWord, static_cast<int>(e.size()));
                            } else {
                                rightMatch = (endingNum == 1 || endingNum == 4 || endingNum == 24)
                                                 ? secondWord
                                                 : left(secondWord, static_cast<int>(e.size()));
                            }
                        }
                        if (rightMatch == e) {
                            found = true;
                            if (!ruleTag.empty())
                                rightElementNum = j;
                            break;
                        }
                    }
                    if (!found) {
                        if (rightMatch.size() > 1 && matchRight(true))
                            restart = true;
                        else
                            failed = true;
                        break;
                    }
                } else {
                    if (secondWord.size() >= list.size())
                        rightMatch = left(secondWord, static_cast<int>(list.size()));
                    if (rightMatch == list && !list.empty() && !(endingNum < 1 && splitsSound(secondWord, list.size())))
                        found = true;
                    else {
                        failed = true;
                        break;
                    }
                }
                if (rightItemNum <= 0) {
                    rightCondHit = classMembers;
                    if (classMembers == "padanta") {
                        rightPadaCond = "padanta";
                        padaCondWord = secondWord;
                    } else if (!classMembers.empty()) {
                        found = false;
                        for (std::string m : split(classMembers, ',')) {
                            m = trim(m);
                            if (rightMatch.size() <= m.size() && startsWith(m, rightMatch) && m.size() <= secondWord.size() &&
                                startsWith(secondWord, m)) {
                                found = true;
                                break;
                            }
                        }
                    }
                }
            } else if (has(item, '*')) {
                const int pos = soundPos(rightMatch);
                if (inPratyahara(item, pos)) {
                    found = true;
                    rightSoundPos = pos;
                }
            } else if (!item.empty() && startsWith(secondWord, item) &&
                       !(endingNum < 1 && splitsSound(secondWord, item.size()))) {
                found = true;
                rightMatch = left(secondWord, static_cast<int>(item.size()));
                rightSoundPos = soundPos(rightMatch);
            }
            if (ruleNearest == "$" && found)
                break;
        }
        if (restart)
            continue;
        if (failed || !found)
            return fail();
        rightRest = after(secondWord, static_cast<int>(rightMatch.size()));
        if (endingHasItFlag && has(ruleResult, '{') && has(ruleResult, '}')) {
            for (std::string r : split(ruleResult, ',')) {
                r = trim(r);
                if (removeChars(r, "{}") == rightMatch) {
                    if (rightMatch.size() < secondWord.size()) {
                        keptItForm = r + rightRest;
                        rightRest.clear();
                        rightMatch.clear();
                    } else {
                        keptItForm = r;
                    }
                    itFormPending = true;
                    break;
                }
            }
        }
        return true;
    }
    return fail();
}

bool Derivation::matchPreCond() {
    std::string list;
    if (has(rulePreCond, ',')) {
        bool first = true;
        for (const std::string& item : splitPatternItems(rulePreCond)) {
            if (!first)
                list += ',';
            first = false;
            list += expandClass(item);
        }
    } else if (has(rulePreCond, '#')) {
        list = expandClass(rulePreCond);
    } else {
        list = rulePreCond;
    }
    bool result = false;
    std::string candidate;
    if (has(list, ',')) {
        bool decided = false;
        for (std::string p : split(list, ',')) {
            p = trim(p);
            candidate = p + leftMatch;
            if (!endsWith(firstWord, candidate))
                continue;
            leftCondHit = classMembers;
            if (classMembers.empty()) {
                result = true;
                decided = true;
            } else if (has(classMembers, ',')) {
                leftCondHit.clear();
                result = false;
                for (std::string m : split(classMembers, ',')) {
                    m = trim(m);
                    if (m.size() >= candidate.size() ? endsWith(m, candidate) : startsWith(candidate, m)) {
                        result = true;
                        break;
                    }
                }
                decided = true;
            } else if (endsWith(trim(rulePreCond), candidate)) {
                result = true;
                decided = true;
            }
            if (decided)
                break;
        }
    } else {
        candidate = list + leftMatch;
        result = endsWith(firstWord, candidate);
    }
    if (ruleOperator == "<-") {
        leftRest = firstWord.size() >= candidate.size() ? left(firstWord, static_cast<int>(firstWord.size() - candidate.size()))
                                                         : std::string();
        leftAnchor = leftMatch;
        leftMatch = left(candidate, static_cast<int>(candidate.size() - leftMatch.size()));
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Choosing the substitute.

void Derivation::placeSelection(const std::vector<std::string>& candidates, const std::vector<int>& positions,
                                bool pratyahara) {
    if (leftSoundPos == 0)
        leftSoundPos = soundPos(leftMatch);
    if (rightSoundPos == 0)
        rightSoundPos = soundPos(rightMatch);
    const std::vector<std::string>& lp = sthanaParts(leftSoundPos);
    const std::vector<std::string>& rp = sthanaParts(rightSoundPos);
    if (ruleOperator == "=" || ruleOperator == "<>") {
        if (lp.empty() || rp.empty()) {
            refPlace.clear();
            refEffort.clear();
        } else if ((lp[0] == rp[0] && lp[2] == rp[2]) || has(lp[0], rp[0])) {
            refPlace = trim(lp[0]);
            refEffort = trim(lp[2]);
        } else if (has(rp[0], lp[0])) {
            refPlace = trim(rp[0]);
            refEffort = trim(rp[2]);
        } else {
            refPlace = trim(lp[0]) + " " + trim(rp[0]);
            refEffort = trim(lp[2]) + " " + trim(rp[2]);
        }
    } else if (has(ruleOperator, '<')) {
        refPlace = lp.empty() ? std::string() : trim(lp[0]);
        refEffort = lp.empty() ? std::string() : trim(lp[2]);
    } else if (has(ruleOperator, '>')) {
        refPlace = rp.empty() ? std::string() : trim(rp[0]);
        refEffort = rp.empty() ? std::string() : trim(rp[2]);
    }
    if (refPlace.empty())
        return;
    // The text of a candidate and its entry.
    auto entryOf = [&](std::size_t i) -> const std::vector<std::string>& {
        return sthanaParts(pratyahara ? positions[i] : soundPos(trim(candidates[i])));
    };
    auto numberOf = [&](std::size_t i) { return pratyahara ? positions[i] : static_cast<int>(i); };
    auto textOf = [&](int number) -> std::string {
        if (!pratyahara)
            return trim(candidates[static_cast<std::size_t>(number)]);
        const std::string list(kSoundList);
        const std::size_t from = static_cast<std::size_t>(number - 1);
        const std::size_t comma = list.find(',', from);
        return list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    };
    for (int pass = 1; pass <= 2; ++pass) {
        std::vector<std::pair<std::string, int>> ties;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const std::vector<std::string>& e = entryOf(i);
            if (e.empty())
                continue;
            const bool fits = pass == 1 ? e[0] == refPlace : has(e[0], refPlace);
            if (!fits)
                continue;
            ties.emplace_back(e[2], numberOf(i));
            if (!pratyahara || substitute.empty())
                substitute = textOf(numberOf(i));
        }
        if (pass == 2 && ties.size() < 2)
            return;
        if (ties.size() > 1) {
            substitute.clear();
            for (const auto& [effort, number] : ties)
                if (startsWith(effort, refEffort)) {
                    substitute = textOf(number);
                    break;
                }
        }
        if (!substitute.empty())
            return;
    }
}

void Derivation::chooseSubstitute(const std::string& item) {
    if (has(item, '#')) {
        const std::vector<std::string> candidates = split(expandClass(item), ',');
        if (ruleNearest == "$") {
            placeSelection(candidates, {}, false);
        } else if (ruleOperator == "<-") {
            leftSoundPos = soundPos(leftMatch);
            placeSelection(candidates, {}, false);
        } else if (leftSoundPos > 0 && !candidates.empty()) {
            const std::size_t idx = static_cast<std::size_t>(leftSoundPos - 1);
            substitute = trim(idx < candidates.size() ? candidates[idx] : candidates.back());
        }
        return;
    }
    if (has(item, '*')) {
        const PratyaharaCut& cut = cachedCut(item);
        if (!cut.valid)
            return;
        if (ruleNearest == "$") {
            std::vector<int> positions;
            for (int p = cut.start; p <= cut.markerPos; ++p)
                positions.push_back(p);
            placeSelection(std::vector<std::string>(positions.size()), positions, true);
        } else {
            if (ruleOperator == "<-")
                leftSoundPos = soundPos(leftMatch);
            const std::size_t idx = static_cast<std::size_t>(leftSoundPos - 1);
            if (leftSoundPos > 0 && idx < cut.sounds.size())
                substitute = cut.sounds[idx];
        }
        return;
    }
    if (substitute.empty())
        substitute = item;
    ++literalCount;
    if (rightItemNum != 0 && literalCount < rightItemNum) {
        if (has(ruleResult, ',') || has(ruleResult, '*'))
            substitute.clear();
    } else if (rightElementNum != 0 && literalCount < rightElementNum && !ruleTag.empty()) {
        substitute.clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Applying one rule.

void Derivation::loadRule(const SutraRule& r) {
    ruleSutraNum = r.sutraNum;
    currentRule_ = &r;
    if (!r.preCond.empty())
        rulePreCond = r.preCond;
    ruleLeft = r.left;
    ruleRight = r.right;
    ruleOperator = r.op;
    if (!r.nearest.empty())
        ruleNearest = r.nearest;
    ruleResult = r.result;
    if (!r.tag.empty())
        ruleTag = r.tag;
    if (!r.gender.empty())
        ruleGender = r.gender;
}

bool Derivation::atWordBoundary() const {
    // A word the rules cut out of the middle of the phrase ("mah" of "mah + ar + ṣi") is no pada:
    // the word asked about must end where the second typed word begins, or at the end of the phrase.
    std::string rest = noPlusBlank(secondWord);
    if (!pendingTails.empty() && !trim(pendingTails.back()).empty())
        rest += noPlusBlank(pendingTails.back());
    return rest.empty() || rest == noPlusBlank(secondInput);
}

namespace {
// A voiceless or aspirated stop of the t-class at a word end: 8.2.39 makes it d.
bool wordEndVoicedBy82039(const std::string& sound) { return sound == "t" || sound == "th" || sound == "dh"; }
// The first sound of a word: two letters for an aspirate, ai or au.
std::string firstSoundOf(const std::string& word) {
    if (word.size() >= 2 && isSound(word.substr(0, 2)))
        return word.substr(0, 2);
    return word.substr(0, std::min<std::size_t>(1, word.size()));
}
} // namespace

bool Derivation::tripadiBlocks() const {
    // The rules of the last three quarters (8.2 to 8.4) see only what the rules before them made
    // (8.2.1 pūrvatrāsiddham). In a sandhi the passes apply every row again, so a later change that
    // an earlier rule would see and undo is kept from it here, each case with its sūtra.
    const std::string next = firstSoundOf(secondWord);
    const int num = currentRule_ ? currentRule_->number : 0;
    // After 8.3.19 or 8.3.22 dropped the y or v, the vowels on either side stay apart: the vowel
    // rules of 6.1 do not see the gap (hara iti, not "hareti").
    if (gapLeft_ && num < 82000)
        return true;
    // 8.2.39 makes a final stop voiced, and before a voiceless sound 8.4.55 (khari ca) makes it
    // voiceless again: nothing changes, and the two never undo each other (tat + ca keeps its t).
    if (num == 82039 && !next.empty() && inPratyahara("khar*", soundPos(next)))
        return true;
    // 8.2.66 turns the word's final s into r once; the s that 8.3.34 later makes of the visarga
    // (rāmaḥ + ca, rāmas + ca) is not seen by it.
    if (num == 82066 && (rutvaMade_ || sFromVisarga_))
        return true;
    // 8.4.40 and 8.4.41 act on a word's final s only once 8.3.34 has made it of the visarga: the
    // final s of a pada becomes r first (8.2.66). Inside one word they act on the s itself.
    if ((num == 84040 || num == 84041) && leftMatch == "s" && !sFromVisarga_ && !firstWordNoPada_)
        return true;
    // They see a final stop only once 8.2.39 has made it voiced (sat + jana: t, d, then j).
    if ((num == 84040 || num == 84041) && !jashtvaDone_ && !firstWordNoPada_ && wordEndVoicedBy82039(leftMatch) &&
        !(!next.empty() && inPratyahara("khar*", soundPos(next))))
        return true;
    return false;
}

bool Derivation::wholeFirstWord(const std::string& word) const {
    // The word asked about must hold the whole first typed word: a piece the rules cut from it
    // ("mah" of "mah + ā + tman", whose ā stands for the last vowel of mahā and the first of ātman)
    // is no word, and an answer about it would change letters inside mahā.
    return !(word.size() < entryFirstWord.size() && startsWith(entryFirstWord, word));
}

bool Derivation::askIsPada(const std::string& word) {
    // One answer per word of the pair: the first typed word keeps its answer while rules change its
    // end (rāmas, rāmar, rāmo are one word), and the whole phrase at the end is asked about
    // on its own.
    const bool firstWordAsked = !secondWord.empty();
    const std::string key = firstWordAsked ? std::string("\x01") : word;
    const auto known = padaAnswers_.find(key);
    if (known != padaAnswers_.end())
        return known->second;
    bool answer = false;
    if (asker_) {
        PadaQuestion q;
        q.caption = ": Is Pada";
        // The first word is named as the user typed it: its end may already be changed by the
        // rules ("haray" of hare + iti), and the question is about the word, not that state.
        const std::string& named = firstWordAsked && !entryFirstWord.empty() ? entryFirstWord : word;
        q.word = named;
        q.wordAndQuestion = "\"" + named + "\" Is this Word a `Pada' as defined in the Sutra `Sup-ti\xFE-antam Padam'?";
        q.ruleLines = {"Ref: " + ruleSutraNum, "SK/LK: " + currentRule_->skLk, "Sutra: " + currentRule_->textE,
                       "Rule: " + ruleLeft + " + " + ruleRight + " " + ruleOperator + " " + ruleNearest + " " + ruleResult};
        answer = asker_->askIsPada(q);
    }
    padaAnswers_[key] = answer;
    if (firstWordAsked && !answer)
        firstWordNoPada_ = true;
    return answer;
}

namespace {

// What a quick look at the pair can tell about a rule before its patterns are searched: the
// bytes a first word may end in (the last bytes of the left list's elements) and the bytes a
// second word may begin with (every byte of the right list), and what expanding the two lists
// does to the right context.
struct RowFilter {
    bool ready = false;
    std::string left, right; // the patterns it was worked out from
    bool leftAny = false, rightAny = false;
    std::array<bool, 256> leftLast{}, rightBytes{};
    bool leftSetsContext = false, rightSetsContext = false;
    std::string leftContext, rightContextValue;
    // Right patterns made of ending selectors only: the endings they can count for.
    bool selectorsOnly = false;
    std::array<bool, 25> endings{};
};

// Reads the endings named by the selector items of a right pattern ("#sup13(ṅe)", "#sup1-9()",
// "#sup3,6(jas)", "#sup(os)"); false when an item is no selector.
bool selectorEndings(const std::string& pattern, std::array<bool, 25>& endings) {
    for (const std::string& item : splitPatternItems(pattern)) {
        const std::string low = lower(item);
        if (low.rfind("#sup", 0) != 0)
            return false;
        const std::size_t lp = item.find('(');
        const std::string spec = item.substr(4, lp == std::string::npos ? std::string::npos : lp - 4);
        if (spec.empty()) {
            endings.fill(true);
            continue;
        }
        try {
            const std::size_t dash = spec.find('-');
            if (dash != std::string::npos) {
                const int a = std::stoi(spec.substr(0, dash)), b = std::stoi(spec.substr(dash + 1));
                for (int n = std::max(a, 1); n <= std::min(b, 24); ++n)
                    endings[static_cast<std::size_t>(n)] = true;
            } else {
                for (const std::string& num : split(spec, ',')) {
                    const int n = std::stoi(num);
                    if (n >= 1 && n <= 24)
                        endings[static_cast<std::size_t>(n)] = true;
                }
            }
        } catch (...) {
            return false;
        }
    }
    return true;
}

} // namespace

void Derivation::applySutra() {
    if (fullSearch || !currentRule_ || currentRule_->left != ruleLeft || currentRule_->right != ruleRight || !quickReject(*currentRule_))
        applySutraFull();
}

bool Derivation::quickReject(const SutraRule& rule) {
    // Each rule's quick look is worked out once per thread and kept under the rule it was worked
    // out from, with the patterns it was made of: a rule of another table, or a rule changed since,
    // never finds another rule's look.
    thread_local std::unordered_map<const SutraRule*, RowFilter> filters;
    const std::string& ruleLeft = rule.left;
    const std::string& ruleRight = rule.right;
    RowFilter* filter = nullptr;
    {
        auto it = filters.find(&rule);
        if (it == filters.end() || it->second.left != ruleLeft || it->second.right != ruleRight) {
            if (it == filters.end() && filters.size() >= 4096)
                filters.clear();
            RowFilter& fresh = filters[&rule];
            fresh = RowFilter{};
            fresh.left = ruleLeft;
            fresh.right = ruleRight;
            it = filters.find(&rule);
        }
        filter = &it->second;
        if (!filter->ready) {
            Derivation scratch(rules_);
            const std::string unset = "\x01";
            auto listOf = [&](const std::string& pattern, bool& any, bool& setsContext, std::string& context) {
                scratch.rightContext = unset;
                const bool expand = has(pattern, '*') || has(pattern, '(') || has(pattern, '#') || has(pattern, '@');
                std::string list = expand ? scratch.expandPratyahara(pattern) : pattern;
                setsContext = scratch.rightContext != unset;
                context = setsContext ? scratch.rightContext : std::string();
                any = pattern == "?" || pattern == "#it" || lower(pattern) == "null" || scratch.readSecondWord_;
                return list;
            };
            const std::string leftList = listOf(ruleLeft, filter->leftAny, filter->leftSetsContext, filter->leftContext);
            for (const std::string& e : split(leftList, ','))
                if (!e.empty())
                    filter->leftLast[static_cast<unsigned char>(e.back())] = true;
            scratch.secondWord = "\x02"; // an argument standing for the whole word
            const std::string rightList =
                listOf(ruleRight, filter->rightAny, filter->rightSetsContext, filter->rightContextValue);
            for (char c : rightList)
                filter->rightBytes[static_cast<unsigned char>(c)] = true;
            if (rightList.empty() || has(rightList, '\x02'))
                filter->rightAny = true;
            filter->selectorsOnly = selectorEndings(ruleRight, filter->endings);
            filter->ready = true;
        }
    }
    if (filter) {
        const bool leftFails = !filter->leftAny && !firstWord.empty() &&
                               !filter->leftLast[static_cast<unsigned char>(firstWord.back())];
        const bool rightFails = !leftFails && !filter->rightAny && !secondWord.empty() && lower(secondWord) != "null" &&
                                !filter->rightBytes[static_cast<unsigned char>(secondWord.front())];
        const bool endingFails = !leftFails && !rightFails && filter->selectorsOnly && !secondWord.empty() &&
                                 (endingNum < 1 || endingNum > 24 || !filter->endings[static_cast<std::size_t>(endingNum)]);
        // The it-marker rule without braces in either word fails in its right evaluation.
        if (!leftFails && !rightFails && rule.right == "#it" && !has(firstWord, '{') && !has(secondWord, '{')) {
            rightContext.clear();
            leftItemIndex = 0;
            rightElementNum = 0;
            savarnaFlag = false;
            rutvaFlag = false;
            applySutraExit();
            return true;
        }
        // Without a second word only "null", "?" and "#it" rules can apply; a gender restriction
        // the word does not satisfy stops the rule before its contexts are evaluated.
        const bool noSecondFails = !leftFails && !rightFails && secondWord.empty() && !filter->rightAny &&
                                   !has(lower(rule.right), "null");
        const bool genderFails = !leftFails && !rightFails && !rule.gender.empty() &&
                                 !has(lower(rule.gender), lower(curGender));
        if (noSecondFails || genderFails) {
            if (!firstWord.empty() && filter->leftSetsContext)
                rightContext = filter->leftContext;
            if (genderFails && !secondWord.empty() && filter->rightSetsContext)
                rightContext = filter->rightContextValue;
            leftItemIndex = 0;
            rightElementNum = 0;
            savarnaFlag = false;
            rutvaFlag = false;
            applySutraExit();
            return true;
        }
        if (endingFails) {
            // The searches would have expanded both lists and the right evaluation failed.
            if (!firstWord.empty() && filter->leftSetsContext)
                rightContext = filter->leftContext;
            rightContext.clear();
            leftItemIndex = 0;
            rightElementNum = 0;
            savarnaFlag = false;
            rutvaFlag = false;
            applySutraExit();
            return true;
        }
        if (leftFails || rightFails) {
            // The searches would have expanded the lists on their way to failing.
            if (!firstWord.empty() && filter->leftSetsContext)
                rightContext = filter->leftContext;
            if (rightFails && filter->rightSetsContext)
                rightContext = filter->rightContextValue;
            leftItemIndex = 0;
            rightElementNum = 0;
            savarnaFlag = false;
            rutvaFlag = false;
            applySutraExit();
            return true;
        }
    }
    return false;
}

void Derivation::applySutraExit() {
    ruleSutraNum.clear();
    leftPadaCond.clear();
    rightPadaCond.clear();
    substitute.clear();
    leftCondHit.clear();
    rightCondHit.clear();
    classMembers.clear();
    ruleOperator.clear();
    ruleNearest.clear();
    rulePreCond.clear();
    rulePostCond.clear();
    ruleTag.clear();
    ruleGender.clear();
}

void Derivation::applySutraFull() {
    auto exitRule = [this] {
        ruleSutraNum.clear();
        leftPadaCond.clear();
        rightPadaCond.clear();
        substitute.clear();
        leftCondHit.clear();
        rightCondHit.clear();
        classMembers.clear();
        ruleOperator.clear();
        ruleNearest.clear();
        rulePreCond.clear();
        rulePostCond.clear();
        ruleTag.clear();
        ruleGender.clear();
    };
    savarnaFlag = false;
    rutvaFlag = false;
    leftItemIndex = 0;
    rightElementNum = 0;
    // 1.3.9 deletes the letters the it-marker rules marked; a pair with no marked letter has
    // nothing for it to delete (deva + iti stays deveti, its "ti" is no marker).
    if (ruleRight == "#it" && !has(firstWord, '{') && !has(secondWord, '{')) {
        rightContext.clear();
        return exitRule();
    }
    // Rules of suffixes (the it-markers of 1.3.2 to 1.3.9, 6.1.79, 8.3.59) act only on a case
    // ending; in a sandhi the second part is a word, whose first letters are no it-markers
    // (tat + śiva is not "tativa").
    if (endingNum < 1 && currentRule_ &&
        (currentRule_->tag == "#it" || currentRule_->right == "#it" || has(currentRule_->right, "#pratyaya")))
        return exitRule();
    if (!firstWord.empty() && !matchLeft(false))
        return exitRule();
    if (!secondWord.empty() && !matchRight(false))
        return exitRule();
    matchedGender.clear();
    if (!ruleGender.empty()) {
        if (!has(lower(ruleGender), lower(curGender))) {
            ruleGender.clear();
            return exitRule();
        }
        matchedGender = upper(ruleGender);
        ruleGender.clear();
    }
    leftPadaCond.clear();
    if (trim(ruleLeft) == "?") {
        leftRest = firstWord;
        leftMatch.clear();
    } else {
        leftSoundPos = 0;
        if (!evalLeftCond())
            return exitRule();
        if (!rulePreCond.empty() && !matchPreCond())
            return exitRule();
    }
    // 8.3.22 deletes the y that 8.3.17 made of a word's final r, not a y of the stem (vāyvoḥ).
    if (ruleSutraNum == "8.3.022" && !yFromRu_)
        return exitRule();
    // 7.1.25 gives adḍ for su and am of the neuter of its five, not am (7.1.24).
    if (ruleSutraNum == "7.1.024" && matchedGender == "N" && isDatradi(entryFirstWord))
        return exitRule();
    // After 6.4.143 their stem ends in a consonant (any-ad), so 6.1.69 has no short vowel to
    // follow: the vocative keeps its final (he anyat).
    if (ruleSutraNum == "6.1.069" && lower(curGender) == "n" && isDatradi(entryFirstWord))
        return exitRule();
    // 6.4.8 lengthens only before an n that ends the stem itself or that the ending brought in.
    if (ruleSutraNum == "6.4.008" && !(endsWith(entryFirstWord, "n") && firstWord == entryFirstWord) &&
        !(numAugment && firstWord == entryFirstWord + "n"))
        return exitRule();
    const std::string lowRight = lower(ruleRight);
    if (!secondWord.empty() && lowRight == "null")
        return exitRule();
    if (secondWord.empty() && !has(lowRight, "null") && trim(ruleRight) != "?" && trim(ruleRight) != "#it")
        return exitRule();
    if (secondWord.size() < 2 && (has(lowRight, "#apadanta") || has(lowRight, "#aadi")))
        return exitRule();
    if (ruleRight == "#it" && has(secondWord, '{')) {
        const std::size_t p1 = secondWord.find('{');
        const std::size_t p2 = secondWord.find('}');
        substitute = p1 > 0 ? secondWord.substr(0, p1) : (p2 == std::string::npos ? std::string() : secondWord.substr(p2 + 1));
        secondWord.clear();
        rightRest.clear();
        rightMatch.clear();
        applyOperator();
        return exitRule();
    }
    if (ruleRight == "#it" && has(firstWord, '{')) {
        const std::size_t p1 = firstWord.find('{');
        const std::size_t p2 = firstWord.find('}');
        if (p1 > 0) {
            leftRest = firstWord.substr(0, p1);
            substitute = (p2 != std::string::npos && p2 + 1 < firstWord.size()) ? firstWord.substr(p2 + 1) : std::string();
        } else {
            substitute = p2 == std::string::npos ? std::string() : firstWord.substr(p2 + 1);
        }
        leftMatch.clear();
        applyOperator();
        return exitRule();
    }
    if (ruleRight != "#it" && has(secondWord, '{'))
        return exitRule();
    if (!ruleRight.empty() && lowRight != "null") {
        if (trim(ruleRight) == "?") {
            rightRest = secondWord;
            rightMatch.clear();
        } else {
            rightSoundPos = 0;
            if (!evalRightCond()) {
                ruleTag.clear();
                return exitRule();
            }
        }
    }
    if (endingNum < 1 && tripadiBlocks())
        return exitRule();
    if (leftPadaCond == "padanta" || rightPadaCond == "padanta") {
        leftPadaCond.clear();
        rightPadaCond.clear();
        int p2 = 0;
        {
            const int first = instr(equation, "+");
            if (first > 0)
                p2 = instr(equation, "+", first + 1);
        }
        if (p2 > 0 && detailCount() > 0 && !detail.back().sl.empty())
            p2 = 0;
        if (p2 > 0)
            return exitRule();
        if (shabdaMode) {
            if (!secondWord.empty())
                return exitRule();
        } else if (!atWordBoundary() || !wholeFirstWord(padaCondWord) || !askIsPada(padaCondWord)) {
            return exitRule();
        }
    }
    // 8.4.56 replaces a final consonant only at the end of the phrase, when nothing follows.
    if (ruleSutraNum == "8.4.056" &&
        (!secondWord.empty() || (!pendingTails.empty() && !trim(pendingTails.back()).empty())))
        return exitRule();
    if (savarnaFlag) {
        savarnaFlag = false;
        if (ruleNearest == "$") {
            if (leftSoundPos == 0)
                leftSoundPos = soundPos(leftMatch);
            if (rightSoundPos == 0)
                rightSoundPos = soundPos(rightMatch);
            if (leftSoundPos == 0 || rightSoundPos == 0 || sthanaParts(leftSoundPos)[0] != sthanaParts(rightSoundPos)[0])
                return exitRule();
        }
    }
    resultAmpTail.clear();
    if (!ruleResult.empty()) {
        if (has(ruleResult, '+')) {
            ruleResult = replaceAll(ruleResult, "+", " + ");
            ruleResult = replaceAll(ruleResult, "  ", " ");
        }
        if (!keptItForm.empty() && itFormPending) {
            if (has(ruleResult, '{') && !has(kEndingText, removeChars(keptItForm, "{}")))
                itFormUsed = false;
            if (lastStepLetter > 65 && lastStepLetter < stepLetter && endingNum != 24)
                itFormUsed = false;
            if (itFormUsed) {
                keptItForm.clear();
                return exitRule();
            }
            substitute = keptItForm;
            itFormUsed = true;
            applyOperator();
            return exitRule();
        }
        refPlace.clear();
        refEffort.clear();
        if (has(ruleResult, ',')) {
            const std::vector<std::string> items = splitPatternItems(ruleResult);
            // A list of plain sounds under "$" gives the one nearest to the matched sound by place
            // (the short vowel of the same place for 6.1.128), not always its first item.
            const bool plainSounds = std::all_of(items.begin(), items.end(), [](const std::string& i) {
                return soundPos(trim(i)) > 0 && !has(i, '*') && !has(i, '#');
            });
            if (ruleNearest == "$" && plainSounds)
                placeSelection(items, {}, false);
            for (std::size_t i = 0; i < items.size() && !(plainSounds && !substitute.empty() && ruleNearest == "$"); ++i) {
                chooseSubstitute(trim(items[i]));
                if (!ruleNearest.empty() && !substitute.empty())
                    break;
                if (ruleNearest != "$" && static_cast<int>(i) < leftItemIndex)
                    substitute.clear();
            }
        } else {
            const std::size_t amp = ruleResult.find('&');
            if (amp != std::string::npos) {
                resultAmpTail = amp + 1 < ruleResult.size() ? ruleResult.substr(amp + 1) : std::string(" ");
                ruleResult = ruleResult.substr(0, amp);
            }
            chooseSubstitute(ruleResult);
        }
    }
    rightItemNum = 0;
    literalCount = 0;
    // a or ā before ṛ or ḷ: guṇa and vṛddhi take r or l after them (ar, ār, al, āl).
    if ((ruleSutraNum == "6.1.087" || ruleSutraNum == "6.1.088" || ruleSutraNum == "6.1.089") && substitute.empty()) {
        const bool rVowel = rightMatch == "\xF8" || rightMatch == "\xBD";
        const bool lVowel = rightMatch == "\xF3" || rightMatch == "\xBB";
        if (rVowel || lVowel)
            substitute = std::string(ruleSutraNum == "6.1.087" ? "a" : "\xE1") + (rVowel ? "r" : "l");
    }
    if (ruleOperator == "=" && (substitute.empty() || lower(substitute) == "null"))
        return exitRule();
    // ṛ after a vowel: the vowel takes r after it (6.1.128 keeps its short vowel and the ṛ apart).
    if ((ruleOperator == "<" || ruleOperator == ">") && ruleSutraNum != "6.1.128" &&
        (leftMatch == "\xF8" || rightMatch == "\xF8") &&
        (substitute.empty() || has("a,\xE1,i,\xE5,u,\xED", substitute))) {
        if (leftMatch != "\xF8") {
            substitute = leftMatch + "r";
            rightMatch.clear();
        } else if (rightMatch != "\xF8") {
            substitute = rightMatch + "r";
            leftMatch.clear();
        }
    }
    applyOperator();
    exitRule();
}

// ---------------------------------------------------------------------------------------------
// Operators.

void Derivation::applyOperator() {
    if (ruleSutraNum == lastAppliedSutra) {
        repeatSeen = true;
        return;
    }
    repeatSeen = false;
    stepSutraNum.clear();
    if (!ruleSutraNum.empty()) {
        lastRuleSutra = ruleSutraNum;
        lastAppliedSutra = ruleSutraNum;
        stepSutraNum = ruleSutraNum;
    }
    {
        const std::string digits = removeChars(lastRuleSutra, ".");
        lastRuleNumber = 0;
        for (char c : digits)
            if (c >= '0' && c <= '9' && lastRuleNumber < 10000000)
                lastRuleNumber = lastRuleNumber * 10 + (c - '0');
    }
    shownLeft = leftMatch;
    shownRight = rightMatch;
    shownOperator = ruleOperator;
    if (!keptItForm.empty() && itFormPending) {
        substitute = keptItForm;
        itFormPending = false;
        shownSubstitute = keptItForm;
    } else {
        shownSubstitute = lower(substitute) == "null" ? std::string() : substitute;
    }
    if (!secondWord.empty() && rightRest.empty() && !endingHasItFlag && rightMatch != secondWord)
        rightRest = secondWord;

    const bool isNull = lower(substitute) == "null";
    const std::string M0 = leftMatch, R0 = rightMatch;
    const std::string& L = leftRest;
    const std::string& T = rightRest;
    const std::string before = equation;
    const std::string& op = ruleOperator;
    if (op == "<") {
        if (substitute.empty())
            return;
        if (isNull) {
            substitute.clear();
            if (M0.empty())
                return;
            newForm = L + R0 + T;
            equation = L + " + " + R0 + T;
            shownSubstitute = "Null";
        } else if (secondWord.empty()) {
            if (leftMatch == substitute)
                return;
            newForm = L + substitute;
            equation = L + substitute;
        } else {
            if (leftMatch == substitute)
                return;
            newForm = L + substitute + R0 + T;
            equation = L + " + " + substitute + " + " + R0 + T;
        }
    } else if (op == ">") {
        if (substitute.empty())
            return;
        if (isNull) {
            substitute.clear();
            newForm = L + M0 + T;
            equation = L + leftMatch + " + " + T;
            shownSubstitute = "Null";
        } else {
            const std::string X0 = substitute;
            bool dropLeft = false;
            if (rightMatch == substitute) {
                if (secondWord == rightMatch) {
                    leftMatch.clear();
                    dropLeft = true;
                } else {
                    substitute.clear();
                }
            }
            newForm = L + (dropLeft ? std::string() : M0) + X0 + T;
            equation = L + leftMatch + " + " + substitute + " + " + T;
        }
    } else if (op == "=") {
        if (isNull) {
            substitute.clear();
            equation = L + " + " + T;
            return;
        }
        newForm = L + substitute + T;
        equation = L + " + " + substitute + " + " + T;
    } else if (op == "<=" || op == "=>") {
        const std::string X = isNull ? std::string() : substitute;
        equation = rightContext.empty() ? L + " + " + X + " + " + T : L + " + " + X + T;
        newForm = op == "<=" ? L + M0 + X + R0 + T : L + leftMatch + X + T;
    } else if (op == "<<") {
        if (isNull)
            substitute.clear();
        if (rightMatch == substitute)
            rightMatch.clear();
        if (heldEquation.empty() && lastRuleNumber >= 82000)
            optionalForm = before;
        if (substitute.empty()) {
            newForm = L + leftMatch + rightMatch + T;
            equation = L + " + " + rightMatch + T;
        } else {
            equation = L + " + " + substitute + " + " + rightMatch + T;
            newForm = L + substitute + rightMatch + T;
        }
    } else if (op == ">>") {
        if (isNull)
            substitute.clear();
        if (leftMatch == substitute)
            leftMatch.clear();
        shownSubstitute = substitute;
        if (heldEquation.empty() && lastRuleNumber >= 82000)
            optionalForm = before;
        if (substitute.empty()) {
            newForm = L + leftMatch + T;
            equation = L + leftMatch + " + " + T;
        } else {
            newForm = L + leftMatch + substitute + T;
            equation = L + leftMatch + " + " + substitute + " + " + T;
        }
    } else if (op == "&>" || op == "<&") {
        const std::string X = isNull ? std::string() : substitute;
        newForm = L + leftMatch + X + rightMatch;
        equation = op == "&>" ? L + leftMatch + " + " + X + rightMatch : L + leftMatch + X + " + " + rightMatch;
        if (ruleSutraNum == "7.1.072")
            numAugment = true;
    } else if (op == "<-") {
        const std::string& A = leftAnchor;
        if (substitute.empty())
            return;
        if (isNull) {
            substitute.clear();
            if (M0.empty())
                return;
            newForm = L + A + R0 + T;
            equation = L + " + " + A + " + " + R0 + T;
            shownSubstitute = "Null";
        } else if (secondWord.empty()) {
            if (leftMatch == substitute)
                return;
            newForm = L + substitute + A;
            equation = L + substitute + A;
        } else {
            if (leftMatch == substitute)
                return;
            newForm = L + substitute + A + R0 + T;
            equation = L + " + " + substitute + A + " + " + R0 + T;
        }
    } else if (op == "<>") {
        if (isNull) {
            substitute.clear();
            leftMatch.clear();
            rightMatch.clear();
        }
        newForm = L + substitute + T;
        equation = L + substitute + T;
    } else if (op == "><") {
        if (isNull) {
            substitute.clear();
            leftMatch.clear();
            rightMatch.clear();
        }
        newForm = L + M0 + R0 + T;
        equation = L + leftMatch + rightMatch + T;
        shownOperator = "<>";
        shownSubstitute = "-";
    } else if (op == "x" || op == "X") {
        // Blocks the rule applied before: the equation stays as that rule left it.
    } else {
        return;
    }
    rightContext.clear();
    if (stepSutraNum == "8.2.066")
        rutvaMade_ = true;
    else if (stepSutraNum == "8.2.039")
        jashtvaDone_ = true;
    else if (stepSutraNum == "8.3.034" || stepSutraNum == "8.3.036")
        sFromVisarga_ = true;
    else if (stepSutraNum == "8.3.019" || stepSutraNum == "8.3.022")
        gapLeft_ = true;
    if (stepSutraNum == "8.3.017")
        yFromRu_ = true;
    equation = removeChars(equation, "2");
    ruleHistory.push_back(equation + lastRuleSutra);
    if (ruleHistory.size() > 3 && ruleHistory[ruleHistory.size() - 3] == ruleHistory.back())
        repeatSeen = true;
    if (!pendingTails.empty() && !trim(pendingTails.back()).empty()) {
        equation = equation + " + " + trim(pendingTails.back());
        equation = replaceAll(equation, "+  +", "+");
        equation = replaceAll(equation, "+ +", "+");
        equation = replaceAll(equation, "  ", " ");
    }
    recordStep();
}

// ---------------------------------------------------------------------------------------------
// Recording an applied rule.

void Derivation::recordStep() {
    if (stepNum <= 1 && lastStepLetter != stepLetter) {
        savedItKey.clear();
        savedItForm.clear();
        savedItEquation.clear();
    }
    if (shabdaMode && lastStepLetter > 64 && lastStepLetter + 1 < stepLetter)
        stepLetter = lastStepLetter + 1;
    bool bestStep = true;
    if (lastRuleNumber >= 82000) {
        // In a sandhi 8.2.39 on a final stop is a step like any other of 8.2 (its change is shown and
        // ticked); on a word in s, and in the declension, it keeps its hold.
        if (lastRuleNumber == 82039 && (shabdaMode || endsWith(firstWord, "s"))) {
            if (firstWord.empty()) {
            } else if (endsWith(firstWord, "s")) {
                holdAfterS = true;
                bestStep = false;
            } else if (lastStepLetter >= stepLetter || stepNum != 1) {
                bestStep = false;
            } else {
                heldEquation = equation;
            }
        } else if (lastStepLetter < stepLetter) {
            heldEquation = equation;
        } else if (holdAfterS) {
            heldEquation = equation;
            holdAfterS = false;
        } else {
            bestStep = false;
        }
    }
    if (bestStep) {
        const bool itVariant = !keptItForm.empty() && endingHasItFlag;
        if (itVariant) {
            lastStepLetter = 0;
            if (shownRight.empty())
                shownRight = secondWord;
        }
        if (shownLeft.empty())
            shownLeft = "*";
        const std::string a = leftCondHit.empty() ? shownLeft : firstWord;
        const std::string b = rightCondHit.empty() ? shownRight : secondWord;
        const std::string stepKey = removeChars(a + b, "{}+() ");
        if (savedItKey.size() > stepKey.size()) {
            stepLabelList += "," + letter(stepLetter) + std::to_string(stepNum + 1);
        } else {
            savedItKey = stepKey;
            savedItForm = itVariant ? keptItForm : secondWord;
            savedItEquation = equation;
            if (equation.empty()) {
                savedItForm.clear();
                secondWord.clear();
            } else {
                if (!itVariant && lastStepLetter == stepLetter) {
                    stepLabelList = replaceAll(stepLabelList, "," + letter(stepLetter), ",");
                    if (!stepLabels.empty() && startsWith(stepLabels.back(), letter(stepLetter)))
                        stepLabels.pop_back();
                }
                std::string label;
                if (!itVariant && lower(ruleOperator) == "x" && stepNum > 1) {
                    if (detailCount() > 1) {
                        const SiddhiStep& prev = detail[detail.size() - 2];
                        savedItEquation = prev.rupaSiddhi;
                        label = prev.sl;
                    }
                } else {
                    label = letter(stepLetter) + std::to_string(lastStepLetter == stepLetter ? stepNum + 1 : 1);
                }
                if (!label.empty()) {
                    stepLabelList += "," + label;
                    stepLabels.push_back(label);
                }
            }
        }
        if (itVariant)
            keptItForm.clear();
    }
    resultForm = newForm;
    if (endingNum > 0 && (has(supClassList, "," + std::to_string(endingNum) + ",") || has(supClassList, ",00")))
        supClassList = replaceAll(supClassList, ",00", "");

    // The detail record.
    for (int i = detailCount(); i >= 1 && detailCount() > 1; --i) {
        const SiddhiStep& r = detail[static_cast<std::size_t>(i)];
        if (!r.ref.empty() || !r.rupaSiddhi.empty()) {
            const std::string value = r.ref.empty() ? r.rupaSiddhi : r.ref;
            if (value == stepSutraNum && stepNum > 1)
                return;
            break;
        }
    }
    if (lastStepLetter == stepLetter)
        ++stepNum;
    else
        stepNum = 1;
    lastStepLetter = stepLetter;
    if (detailCount() > 0) {
        const std::string& sl = detail.back().sl;
        if (sl == letter(stepLetter) + std::to_string(stepNum))
            ++stepNum;
        if (shabdaMode && sl == " ")
            stepNum = 1;
    }
    curStepLabel = letter(stepLetter) + std::to_string(stepNum);
    SiddhiStep rec;
    rec.sl = curStepLabel;
    if (!optionalForm.empty()) {
        rec.optional = true;
        if (stepNum > 1)
            optionalMark = true;
    }
    if (pendingHeads.empty()) {
        if (secondWord.empty() && !rightRest.empty())
            secondWord = rightMatch.empty() ? rightRest : rightMatch + " + " + rightRest;
        rec.samyoga = firstWord + " + " + secondWord;
        rec.rupaSiddhi = equation;
    } else {
        rec.samyoga = pendingHeads.back() + " + " + pendingTails.back();
        equation = trim(equation);
        std::string rs = trim(equation);
        if (!rs.empty() && rs.back() == '+') {
            rs.pop_back();
            rs = trim(rs);
        }
        rec.rupaSiddhi = rs;
    }
    if (shownRight.empty())
        shownRight = "-";
    if (shownLeft.empty() && startsWith(trim(ruleLeft), "?"))
        shownLeft = "*";
    std::string P = ruleRight;
    if (ruleRight == "#it" && !pendingHeads.empty() && has(pendingHeads.back(), '+')) {
        P = trim(pendingHeads.back().substr(pendingHeads.back().find('+') + 1));
        shownRight = P;
    }
    if (!matchedGender.empty()) {
        if (!has(ruleLeft, '#'))
            rec.rule = "#" + matchedGender + "(" + rulePreCond + ruleLeft + ") + ";
        else
            rec.rule = "#" + matchedGender + "," + rulePreCond + ruleLeft + " + ";
        rec.rule += P + " " + ruleOperator + ruleNearest + " " + ruleResult;
        matchedGender.clear();
    } else if (!rulePreCond.empty()) {
        rec.rule = rulePreCond + "/" + ruleLeft + " + " + P + "  " + ruleOperator + ruleNearest + "  " + ruleResult;
    } else {
        rec.rule = ruleLeft + " + " + P + "  " + ruleOperator + ruleNearest + "  " + ruleResult;
    }
    if (!rulePreCond.empty())
        rec.equation = shownLeft + "/" + ruleLeft + " + " + shownRight + "  " + shownOperator + ruleNearest + "  " + shownSubstitute;
    else
        rec.equation = shownLeft + " + " + shownRight + "  " + shownOperator + ruleNearest + "  " + shownSubstitute;
    rec.ref = stepSutraNum;
    if (currentRule_) {
        rec.skLk = currentRule_->skLk;
        rec.sutraE = currentRule_->textE;
        rec.sutraD = currentRule_->textD;
    }
    detail.push_back(std::move(rec));
}

// ---------------------------------------------------------------------------------------------
// Step records.

namespace {

// Writes one cell of a step grid: column 0 starts a new step, the others fill the last one. A
// blank repeated in the next cell is written once.
void setStepCell(std::vector<SiddhiStep>& steps, std::string& lastText, int column, const std::string& text) {
    if (text == lastText && text == " ")
        return;
    lastText = text;
    if (column == 0) {
        SiddhiStep s;
        s.sl = text;
        steps.push_back(std::move(s));
        return;
    }
    SiddhiStep& r = steps.back();
    switch (column) {
    case 1: r.samyoga = text; break;
    case 2: r.rule = text; break;
    case 3: r.equation = text; break;
    case 4: r.rupaSiddhi = text; break;
    case 5: r.ref = text; break;
    case 6: r.skLk = text; break;
    case 7: r.sutraE = text; break;
    case 8: r.sutraD = text; break;
    default: break;
    }
}

} // namespace

void Derivation::setDetailCell(int column, const std::string& text) {
    setStepCell(detail, lastDetailText, column, text);
}

void Derivation::setShortCell(int column, const std::string& text) {
    setStepCell(brief, lastShortText, column, text);
}

void Derivation::addSiddhiHeadRow(const std::string& samyoga, const std::string& rule, const std::string& eq,
                                  const std::string& rupa, const std::string& ref, const std::string& skLk,
                                  const std::string& sutraE, const std::string& sutraD) {
    stepNum = 1;
    curStepLabel = letter(stepLetter) + "1";
    setDetailCell(0, curStepLabel);
    setDetailCell(1, samyoga);
    setDetailCell(2, rule);
    setDetailCell(3, eq);
    setDetailCell(4, rupa);
    setDetailCell(5, ref);
    setDetailCell(6, skLk);
    setDetailCell(7, sutraE);
    setDetailCell(8, sutraD);
    setDetailCell(0, " ");
    ++stepLetter;
}

void Derivation::dropLastStep() {
    if (detailCount() > 0)
        detail.pop_back();
}

// ---------------------------------------------------------------------------------------------
// The derivation driver.

void Derivation::applySutraTable() {
    for (const SutraRule& rule : rules_.rules) {
        if (asNoun && rule.left.find("@sarvanama") != std::string::npos)
            continue;
        // A rule whose patterns cannot fit the pair is not loaded at all.
        if (!fullSearch && quickReject(rule))
            continue;
        loadRule(rule);
        applySutraFull();
    }
}

namespace {

bool hasPlus(const std::string& s) { return has(s, '+'); }
int plusCount(const std::string& s) { return countOf(s, '+'); }
int nthPlus(const std::string& s, int n) {
    int p = 0;
    for (int i = 0; i < n; ++i) {
        p = instr(s, "+", p + 1);
        if (p == 0)
            return 0;
    }
    return p;
}
// The first two parts written together; the others stay behind " + ".
std::string joinFirstPair(const std::string& eq) {
    const int p = instr(eq, "+");
    if (p == 0)
        return eq;
    return trim(left(eq, p - 1)) + trim(after(eq, p));
}
std::string stripPlusEnds(std::string s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+')
        s.erase(0, 1);
    if (!s.empty() && s.back() == '+')
        s.pop_back();
    return trim(s);
}
// Cuts an equation at every "+": the first two parts are the head, the rest the tail.
void headAndTail(const std::string& eq, std::string& head, std::string& tail) {
    const std::vector<std::string> parts = split(eq, '+');
    head = trim(parts[0]) + (parts.size() > 1 ? " + " + trim(parts[1]) : std::string());
    tail.clear();
    for (std::size_t i = 2; i < parts.size(); ++i) {
        if (i > 2)
            tail += " + ";
        tail += trim(parts[i]);
    }
    head = stripPlusEnds(head);
    tail = stripPlusEnds(tail);
}

} // namespace

void Derivation::runDerivation() {
    if (endingNum < 1) {
        stepLetter = 65;
        shortRowLetter = 65;
    }
    padaAnswers_.clear();
    pendingHeads.clear();
    pendingTails.clear();
    idlePasses = 0;
    padaCondWord.clear();
    leftPadaCond.clear();
    rightPadaCond.clear();
    repeatSeen = false;
    lastAppliedSutra.clear();
    optionalMark = false;
    supClassList.clear();
    newForm.clear();
    savedItForm.clear();
    itFormUsed = false;
    entryFirstWord = firstWord;
    ruleHistory.clear();

    std::string prevFirst, prevSecond, prev2First, prev2Second;
    std::string prevLeftMatch, prevRightMatch, prevSubstitute, prevRule;
    int joinPlus = 0; // position of the plus Join step 4 starts from (0: the first plus)

    enum class Stage {
        CycleStart, Pass, AfterPass, IdlePass, Separator, Normalise, Split, Compare, GroupClose, Join, JoinStep4,
        RewriteJoin, Finish, EndNoProgress, Ending
    };
    Stage stage = Stage::CycleStart;
    int cycles = 0;
    long transitions = 0;
    auto clearMatches = [this] {
        leftRest.clear();
        leftMatch.clear();
        substitute.clear();
        rightMatch.clear();
        rightRest.clear();
    };
    auto lastHead = [this] { return lastOf(pendingHeads); };
    auto lastTail = [this] { return lastOf(pendingTails); };
    auto capStop = [&] {
        stoppedByCap = true;
        std::string form = noPlusBlank(equation);
        if (form.empty())
            form = firstWord + secondWord;
        equation = form;
        resultForm = form;
        stage = Stage::Ending;
    };

    while (stage != Stage::Ending) {
        if (++transitions > 200000 || equation.size() > kMaxEquation) {
            capStop();
            break;
        }
        switch (stage) {
        case Stage::CycleStart:
            ruleSutraNum.clear();
            lastAppliedSutra.clear();
            if (stepLetter >= 90)
                stepLetter = 65;
            stage = Stage::Pass;
            break;
        case Stage::Pass:
            if (++cycles > Engine::kMaxCycles) {
                capStop();
                break;
            }
            applySutraTable();
            stage = Stage::AfterPass;
            break;
        case Stage::AfterPass:
            if (repeatSeen)
                stage = Stage::GroupClose;
            else if (checkSutraFound())
                stage = Stage::IdlePass;
            else
                stage = Stage::Separator;
            break;
        case Stage::IdlePass:
            if (idlePasses < 1) {
                if (!newForm.empty() || !hasPlus(equation)) {
                    ++idlePasses;
                    stage = Stage::Compare;
                } else if (plusCount(equation) >= 2) {
                    const int q = nthPlus(equation, 2);
                    equation = trim(replaceAll(removeChars(left(equation, q - 1), "+ ") + after(equation, q - 1), "  ", " "));
                    stage = Stage::Normalise;
                } else if (!pendingTails.empty() && !trim(pendingTails.back()).empty()) {
                    ++idlePasses;
                    stage = Stage::Compare;
                } else {
                    joinPlus = 0;
                    stage = Stage::Join;
                }
                break;
            }
            if (!lastRuleSutra.empty() && lastRuleSutra == prevRule) {
                joinPlus = 0;
                stage = Stage::Join;
                break;
            }
            if (lastRuleSutra.empty() && !pendingTails.empty() && trim(pendingTails.back()).empty() && lastHead() == equation) {
                joinPlus = 0;
                stage = Stage::Join;
                break;
            }
            prevRule = lastRuleSutra;
            lastRuleSutra.clear();
            if (equation.empty()) {
                stage = Stage::EndNoProgress;
                break;
            }
            if (!pendingHeads.empty() && !pendingTails.empty() && lastTail() != " ") {
                const std::string joined = lastHead() + " + " + lastTail();
                if (joined != equation)
                    equation = joined;
                else if (idlePasses > 1)
                    equation = noPlusBlank(lastHead()) + " + " + lastTail();
            }
            if (pendingHeads.empty() || pendingTails.empty() || lastTail() != " ") {
                equation = trim(equation);
                if (!equation.empty() && equation.back() == '+') {
                    if (!substitute.empty() || pendingTails.empty()) {
                        equation = left(equation, static_cast<int>(equation.size()) - 2);
                    } else {
                        stepNum = 1;
                        curStepLabel = letter(stepLetter) + "1";
                        setDetailCell(0, curStepLabel);
                        setDetailCell(1, equation);
                    }
                } else if (hasPlus(equation)) {
                    stepNum = 1;
                    curStepLabel = letter(stepLetter) + "1";
                    setDetailCell(0, curStepLabel);
                    setDetailCell(1, equation);
                }
            }
            equation = stripPlusEnds(equation);
            if (plusCount(equation) >= 2) {
                joinPlus = nthPlus(equation, 2);
                stage = Stage::JoinStep4;
            } else {
                joinPlus = 0;
                stage = Stage::Join;
            }
            break;
        case Stage::Separator:
            idlePasses = 0;
            if (detailCount() > 0 && detail.back().sl != " ") {
                setDetailCell(0, " ");
                ++stepLetter;
            }
            stage = Stage::Normalise;
            break;
        case Stage::Normalise:
            if (!heldEquation.empty() && lastRuleNumber > 81999) {
                equation = heldEquation;
                heldEquation.clear();
            }
            equation = trim(equation);
            if (!equation.empty() && equation.front() == '+')
                equation.erase(0, 1);
            if (!equation.empty() && equation.back() == '+')
                equation.pop_back();
            if (!equation.empty() && equation.back() == ' ')
                equation.pop_back();
            if (hasPlus(equation))
                stage = Stage::Split;
            else if (equation.size() <= 1)
                stage = Stage::Ending;
            else {
                joinPlus = 0;
                stage = Stage::Join;
            }
            break;
        case Stage::Split: {
            int p = instr(equation, "+");
            bool wordsSet = false;
            if (!savedItForm.empty() && !savedItEquation.empty()) {
                equation = trim(savedItEquation);
                stepLabelList.clear();
                savedItForm.clear();
                savedItEquation.clear();
                savedItKey.clear();
                if (!equation.empty() && equation.back() == '+')
                    equation.pop_back();
                p = instr(equation, "+");
                if (p == 0) {
                    firstWord = equation;
                    secondWord.clear();
                    wordsSet = true;
                }
            }
            if (!wordsSet) {
                firstWord = left(equation, p - 1);
                const int next = instr(equation, "+", p + 1);
                secondWord = next ? equation.substr(p, next - p - 1) : after(equation, p);
            }
            firstWord = noPlusBlank(firstWord);
            secondWord = noPlusBlank(secondWord);
            if (hasPlus(equation)) {
                std::string head, tail;
                headAndTail(equation, head, tail);
                if (!tail.empty())
                    pendingTails.push_back(tail);
                else if (ruleOperator != "=" || !substitute.empty())
                    pendingTails.push_back(" ");
                else
                    pendingTails.push_back(pendingTails.empty() ? std::string(" ") : pendingTails.back());
                pendingHeads.push_back(head);
            }
            stage = Stage::Compare;
            break;
        }
        case Stage::Compare: {
            if (firstWord == prevFirst && secondWord == prevSecond) {
                if (prevFirst == prev2First && prevSecond == prev2Second) {
                    if (!hasPlus(equation)) {
                        stage = Stage::Normalise;
                        break;
                    }
                    if (plusCount(equation) == 1) {
                        repeatSeen = true;
                        stage = Stage::GroupClose;
                        break;
                    }
                    const SiddhiStep* last = detailCount() > 0 ? &detail.back() : nullptr;
                    const SiddhiStep* beforeLast = detailCount() > 1 ? &detail[detail.size() - 2] : nullptr;
                    if (last && !last->samyoga.empty() && last->samyoga == equation) {
                    } else if (last && last->samyoga.empty() && beforeLast && beforeLast->samyoga == equation) {
                        if (!trim(lastTail()).empty())
                            equation = firstWord + secondWord + " + " + lastTail();
                        else
                            equation = noPlusBlank(equation);
                    } else {
                        stepNum = 1;
                        setDetailCell(0, letter(stepLetter) + "1");
                        setDetailCell(1, equation);
                        ++stepLetter;
                        equation = joinFirstPair(equation);
                        setDetailCell(4, equation);
                    }
                    repeatSeen = true;
                    stage = Stage::GroupClose;
                    break;
                }
                prev2First = prevFirst;
                prev2Second = prevSecond;
            }
            prevFirst = firstWord;
            prevSecond = secondWord;
            stepNum = 0;
            if ((prevLeftMatch.size() >= 2 && prevLeftMatch == substitute && !prevSubstitute.empty() &&
                 prevSubstitute == leftMatch) ||
                (prevRightMatch.size() >= 2 && prevRightMatch == substitute && !prevSubstitute.empty() &&
                 prevSubstitute == rightMatch)) {
                prevLeftMatch.clear();
                prevRightMatch.clear();
                prevSubstitute.clear();
                stage = Stage::Ending;
                break;
            }
            prevLeftMatch = leftMatch;
            prevRightMatch = rightMatch;
            prevSubstitute = substitute;
            clearMatches();
            newForm.clear();
            ruleTag.clear();
            const std::string pair = firstWord + " + " + secondWord;
            // The s that 8.3.34 or 8.3.36 makes of the visarga can bring back the typed pair (rāmas + ca);
            // 8.2.66 no longer sees that s, so the pair goes on to 8.4.40 instead of being a repeat.
            const bool newS = sFromVisarga_ && (lastRuleSutra == "8.3.034" || lastRuleSutra == "8.3.036");
            for (int i = newS ? 0 : detailCount(); i >= 1; --i) {
                const SiddhiStep& r = detail[static_cast<std::size_t>(i)];
                if (r.samyoga == pair && !r.rupaSiddhi.empty()) {
                    repeatSeen = true;
                    break;
                }
                if (shabdaMode && r.sl == "A1")
                    break;
            }
            stage = repeatSeen ? Stage::AfterPass : Stage::CycleStart;
            break;
        }
        case Stage::GroupClose: {
            lastAppliedSutra.clear();
            stepNum = 1;
            curStepLabel = letter(stepLetter) + "1";
            setDetailCell(0, curStepLabel);
            std::string joined;
            if (pendingTails.empty()) {
                setDetailCell(1, equation);
                joined = noPlusBlank(equation);
                setDetailCell(4, joined);
            } else {
                if (trim(pendingTails.back()).empty() && pendingTails.size() > 1)
                    pendingTails.push_back(pendingTails[pendingTails.size() - 2]);
                const int n = plusCount(equation);
                if (n == 1) {
                    setDetailCell(1, equation);
                    joined = noPlusBlank(equation);
                    if (joined.empty())
                        dropLastStep();
                    else
                        setDetailCell(4, joined);
                } else if (n >= 2) {
                    const int q = nthPlus(equation, 2);
                    std::string l = trim(left(equation, q - 1));
                    const std::string r = trim(after(equation, q));
                    setDetailCell(1, r == lastTail() ? l + " + " + r : equation);
                    l = noPlusBlank(l);
                    setDetailCell(4, l + " + " + r);
                    setDetailCell(0, " ");
                    ++stepLetter;
                    stepNum = 1;
                    curStepLabel = letter(stepLetter) + "1";
                    setDetailCell(0, curStepLabel);
                    setDetailCell(1, l + " + " + r);
                    joined = noPlusBlank(l + r);
                    setDetailCell(4, joined);
                }
            }
            if (!optionalForm.empty()) {
                joined = joined + ", " + noPlusBlank(optionalForm);
                optionalForm.clear();
                equation = joined;
            }
            resultForm = joined.empty() ? equation : joined;
            if (endingNum > 0 && (has(supClassList, "," + std::to_string(endingNum) + ",") || has(supClassList, ",00")))
                supClassList = replaceAll(supClassList, ",00", "");
            repeatSeen = false;
            lastAppliedSutra.clear();
            stage = Stage::Ending;
            break;
        }
        case Stage::Join:
            idlePasses = 0;
            if (detailCount() > 0 && detail.back().sl != " ")
                setDetailCell(0, " ");
            if (!hasPlus(equation)) {
                stage = Stage::Finish;
                break;
            }
            stepNum = 1;
            curStepLabel = letter(stepLetter) + "1";
            equation = joinFirstPair(equation);
            if (!hasPlus(equation)) {
                stage = Stage::RewriteJoin;
                break;
            }
            joinPlus = 0;
            [[fallthrough]];
        case Stage::JoinStep4: {
            const int p = joinPlus > 0 ? joinPlus : instr(equation, "+");
            if (!savedItForm.empty() && !savedItEquation.empty()) {
                equation = trim(savedItEquation);
                stepLabelList.clear();
                savedItForm.clear();
                savedItEquation.clear();
                savedItKey.clear();
                if (!equation.empty() && equation.back() == '+')
                    equation.pop_back();
                const int q = nthPlus(equation, 2);
                const int p1 = instr(equation, "+");
                if (q > 0) {
                    firstWord = left(equation, q - 1);
                    const int next = instr(equation, "+", q + 1);
                    secondWord = next ? equation.substr(q, next - q - 1) : after(equation, q);
                    equation = joinFirstPair(equation);
                } else if (p1 > 0) {
                    firstWord = left(equation, p1 - 1);
                    secondWord = after(equation, p1);
                } else {
                    firstWord = equation;
                    secondWord.clear();
                }
            } else if (p > 0) {
                firstWord = left(equation, p - 1);
                const int next = instr(equation, "+", p + 1);
                secondWord = next ? equation.substr(p, next - p - 1) : after(equation, p);
                equation = joinFirstPair(equation);
            }
            firstWord = noPlusBlank(firstWord);
            secondWord = noPlusBlank(secondWord);
            if (hasPlus(equation)) {
                std::string head, tail;
                headAndTail(equation, head, tail);
                pendingTails.push_back(tail.empty() ? std::string(" ") : tail);
                pendingHeads.push_back(head);
                setDetailCell(4, equation);
                stepNum = 1;
                curStepLabel = letter(stepLetter) + "1";
                setDetailCell(0, " ");
                ++stepLetter;
            }
            joinPlus = 0;
            stage = Stage::Compare;
            break;
        }
        case Stage::RewriteJoin:
            equation = removeChars(equation, "()");
            if (!shabdaMode) {
                const SiddhiStep* beforeLast = detailCount() >= 2 ? &detail[detail.size() - 2] : nullptr;
                const std::string pairText = pendingHeads.empty()
                                                 ? firstWord + " + " + secondWord
                                                 : (trim(lastTail()).empty() ? lastHead() : lastHead() + " + " + lastTail());
                if (beforeLast && !beforeLast->samyoga.empty() && beforeLast->rupaSiddhi.empty()) {
                    dropLastStep();
                    dropLastStep();
                    setDetailCell(0, letter(stepLetter - 1) + std::to_string(stepNum));
                    setDetailCell(1, pendingHeads.empty() ? pairText : lastHead() + " + " + lastTail());
                } else {
                    setDetailCell(0, curStepLabel);
                    setDetailCell(1, pairText);
                }
                setDetailCell(4, equation);
                stepNum = 1;
                setDetailCell(0, " ");
                ++stepLetter;
            }
            stage = Stage::Finish;
            break;
        case Stage::Finish:
            if (detailCount() < 1)
                equation.clear();
            if (equation == firstWord + secondWord && !resultAmpTail.empty() && !secondWord.empty())
                equation = firstWord + resultAmpTail + secondWord;
            if (!optionalForm.empty()) {
                std::string alt = optionalForm;
                const std::size_t lastPlus = alt.rfind('+');
                if (lastPlus != std::string::npos) {
                    if (optionalMark)
                        alt[lastPlus] = '\'';
                    else
                        alt.erase(lastPlus, 1);
                }
                equation += ", " + noPlusBlank(alt);
                optionalForm.clear();
            }
            resultForm = equation;
            if (equation != firstWord && !has(equation, ',')) {
                firstWord = equation;
                secondWord.clear();
                lastAppliedSutra.clear();
                pendingHeads.push_back(equation);
                pendingTails.push_back(" ");
                clearMatches();
                stage = Stage::CycleStart;
            } else {
                stage = Stage::Ending;
            }
            break;
        case Stage::EndNoProgress:
            if (!shabdaMode && !firstWord.empty() && !secondWord.empty()) {
                stepNum = 1;
                setDetailCell(0, letter(stepLetter) + "1");
                setDetailCell(1, firstWord + " + " + secondWord);
                firstWord += secondWord;
                secondWord.clear();
                setDetailCell(4, firstWord);
                setDetailCell(0, " ");
                ++stepLetter;
                pendingHeads.push_back(firstWord);
                pendingTails.push_back(" ");
                lastAppliedSutra.clear();
                clearMatches();
                stage = Stage::CycleStart;
                break;
            }
            if (shabdaMode && !firstWord.empty() && !secondWord.empty()) {
                if (firstWord == prevFirst && secondWord == prevSecond) {
                    firstWord += secondWord;
                    secondWord.clear();
                }
                prevFirst = firstWord;
                prevSecond = secondWord;
                pendingHeads.push_back(firstWord);
                pendingTails.push_back(" ");
                clearMatches();
                stage = Stage::Pass;
                break;
            }
            if (shabdaMode) {
                if (endingNum > 0 && (has(supClassList, "," + std::to_string(endingNum) + ",") || has(supClassList, ",00")))
                    supClassList = replaceAll(supClassList, ",00", "");
                equation = firstWord;
                resultForm = firstWord;
            } else if (shownResult_.empty()) {
                resultForm.clear();
                shownResult_ = std::string(kSandhiNotFound);
                sandhiNotFound_ = true;
            }
            stage = Stage::Ending;
            break;
        case Stage::Ending:
            break;
        }
    }
    closeDerivation();
}

// ---------------------------------------------------------------------------------------------
// Natva and the end of a derivation.

namespace {

struct NatvaHit {
    bool found = false;
    int k = 0;          // 1-based position of the n
    char trigger = 'r'; // the letter that changes it: r, ṛ or ṣ (as small letters)
    bool adjacent = false;
};

// The first n of text that natva reaches: not one that stood in the word as entered (entered and
// text agree up to it), reached from a trigger over the letters natva passes over only. An n at
// the end of text is found too; the caller keeps it (8.4.37).
NatvaHit findNatva(const std::string& text, const std::string& entered) {
    NatvaHit hit;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != 'n' && text[k] != 'N')
            continue;
        if (k < entered.size() && text.compare(0, k + 1, entered, 0, k + 1) == 0)
            continue; // the word's own n
        std::size_t j = k;
        while (j > 0 && !isNatvaTrigger(text[j - 1]) && isNatvaGap(text[j - 1]))
            --j;
        if (j == 0 || !isNatvaTrigger(text[j - 1]))
            continue;
        const char t = text[j - 1];
        hit.found = true;
        hit.k = static_cast<int>(k) + 1;
        hit.trigger = (t == '\xFA' || t == '\xDA') ? '\xFA' : (t == 'r' || t == 'R') ? 'r' : '\xF8';
        hit.adjacent = j == k;
        return hit;
    }
    return hit;
}

// Natva on a form that may hold alternatives ("x, y"), each alternative a word of its own. The hit
// is the first alternative's that has one, its position counted in the whole text, and final
// tells that its n ends its alternative (8.4.37 keeps it). changed is the text with every n natva
// reaches changed, except those that end an alternative.
struct NatvaResult {
    NatvaHit hit;
    bool final = false;
    std::string changed;
};
NatvaResult natvaOnForm(const std::string& text, const std::string& entered) {
    NatvaResult r;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(", ", from);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        std::string alt = text.substr(from, end - from);
        const NatvaHit hit = findNatva(alt, entered);
        if (hit.found) {
            const bool atEnd = hit.k == static_cast<int>(alt.size());
            if (!r.hit.found) {
                r.hit = hit;
                r.hit.k += static_cast<int>(from);
                r.final = atEnd;
            }
            if (!atEnd)
                alt[static_cast<std::size_t>(hit.k - 1)] = '\xF5';
        }
        r.changed += alt;
        if (comma == std::string::npos)
            break;
        r.changed += ", ";
        from = comma + 2;
    }
    return r;
}

} // namespace



void Derivation::cleanStepLabels() {
    bool again = true;
    while (again) {
        again = false;
        const std::string* remembered = nullptr;
        for (std::size_t i = 0; i < stepLabels.size(); ++i) {
            const std::string& cur = stepLabels[i];
            if (remembered && !cur.empty() && !remembered->empty() && cur[0] == (*remembered)[0]) {
                stepLabels.erase(stepLabels.begin() + static_cast<long>(i) - 1);
                again = true;
                break;
            }
            if (trim(cur).empty()) {
                stepLabels.erase(stepLabels.begin() + static_cast<long>(i));
                again = true;
                break;
            }
            remembered = &stepLabels[i];
        }
    }
}

void Derivation::closeDerivation() {
    packedDetailRows_.clear();
    packedShortRows_.clear();
    const bool anyStep = detailCount() >= 1;
    // n becomes ṇ only inside one word: a sandhi of two words never changes the second word's n
    // for an r or ṣ of the first (sura + indra is surendra). The pair is one word when its first
    // part was answered no pada.
    const bool natvaInWord = shabdaMode || firstWordNoPada_;
    if (shabdaMode || anyStep) {
        // N: natva on the detail records.
        bool labelled = false;
        int L = 0;
        for (int i = detailCount(); i >= 1; --i) {
            const std::string sl = trim(detail[static_cast<std::size_t>(i)].sl);
            if (!sl.empty()) {
                L = static_cast<unsigned char>(sl[0]);
                labelled = true;
                break;
            }
        }
        if (labelled) {
            const int M = L + 1;
            setDetailCell(0, letter(M) + "1");
            const NatvaResult natva = natvaInWord ? natvaOnForm(equation, entryFirstWord) : NatvaResult{};
            if (natva.hit.found) {
                const char t = natva.hit.trigger;
                std::string changed = equation;
                changed[static_cast<std::size_t>(natva.hit.k - 1)] = '\xF5';
                SiddhiStep& rec = detail.back();
                rec.samyoga = equation;
                rec.rule = kNatvaRule;
                rec.equation = t == 'r' ? kNatvaEqR : t == '\xFA' ? kNatvaEqS : kNatvaEqRi;
                // Nothing between the trigger and the n: 8.4.1 itself; letters between: 8.4.2.
                rec.ref = natva.hit.adjacent ? "8.4.001" : "8.4.002";
                rec.skLk = kaumudiNumbers(rec.ref);
                rec.sutraE = natva.hit.adjacent ? kNatvaAdjacentTextE : kNatvaTextE;
                rec.sutraD = natva.hit.adjacent ? convertToDvn(kNatvaAdjacentTextE) : kNatvaTextD;
                rec.rupaSiddhi = natva.final ? changed : natva.changed;
                if (!natva.final) {
                    equation = natva.changed;
                    stepLabels.push_back(letter(M) + "1");
                } else {
                    setDetailCell(0, letter(M) + "2");
                    SiddhiStep& pad = detail.back();
                    pad.samyoga = equation;
                    pad.rule = kPadantaRule;
                    pad.equation = t == 'r' ? kPadantaEqR : t == '\xFA' ? kPadantaEqS : kPadantaEqRi;
                    pad.ref = "8.4.037";
                    pad.skLk = kaumudiNumbers(pad.ref);
                    pad.sutraE = kPadantaTextE;
                    pad.sutraD = kPadantaTextD;
                    pad.rupaSiddhi = equation;
                    stepLabels.push_back(letter(M) + "2");
                }
                setDetailCell(0, letter(M + 1) + "1");
            }
            // The form as written: words a sandhi leaves apart keep their space (hara iti, not
            // "haraiti", which would read as the diphthong ai).
            detail.back().samyoga = shabdaMode ? equation : keepWordSpace(equation, secondInput);
            if (!sandhiNotFound_)
                shownResult_ = shabdaMode ? " " + equation : equation;
        }
        cleanStepLabels();
        // B: tick the steps of the final derivation and copy them as brief steps.
        std::size_t matched = 0;
        for (int i = 1; i <= detailCount(); ++i) {
            if (matched >= stepLabels.size())
                break;
            SiddhiStep& rec = detail[static_cast<std::size_t>(i)];
            if (rec.sl == " ")
                continue;
            for (const std::string& label : stepLabels) {
                if (rec.sl == label) {
                    rec.ok = true;
                    ++matched;
                    setShortCell(0, " ");
                    setShortCell(1, rec.samyoga);
                    setShortCell(2, rec.rule);
                    setShortCell(3, rec.equation);
                    setShortCell(4, rec.rupaSiddhi);
                    setShortCell(5, rec.ref);
                    setShortCell(6, rec.skLk);
                    setShortCell(7, rec.sutraE);
                    setShortCell(8, rec.sutraD);
                    break;
                }
            }
        }
        for (int i = 1; i <= detailCount(); ++i)
            packedDetailRows_.push_back(packDetailRow(detail[static_cast<std::size_t>(i)]));
        const bool anyBrief = brief.size() > 1;
        if (shabdaMode || anyBrief) {
            for (std::size_t i = 1; i < brief.size(); ++i) {
                brief[i].sl = letter(shortRowLetter);
                packedShortRows_.push_back(packBriefRow(brief[i]));
                ++shortRowLetter;
            }
            const std::string curShortLabel = letter(shortRowLetter);
            const bool alternatives = has(resultForm, ',');
            const bool finalRow = !shabdaMode || !alternatives;
            // N': natva on the result.
            if (natvaInWord)
                resultForm = natvaOnForm(resultForm, entryFirstWord).changed;
            if (finalRow) {
                SiddhiStep last;
                last.sl = curShortLabel;
                last.samyoga = shabdaMode ? resultForm : keepWordSpace(resultForm, secondInput);
                packedShortRows_.push_back(packFinalBriefRow(curShortLabel, last.samyoga));
                brief.push_back(std::move(last));
            }
        }
    }
    stepLabels.clear();
}

// ---------------------------------------------------------------------------------------------
// The two drivers.

namespace {
const std::string kSup4_1_2E = "svaujasamau\xFD-cha\xFA\xFD\xE1-bhy\xE1m-bhis-\xFE" "e-bhy\xE1m-bhyas-\xFE" "asi-bhy\xE1m-bhyas-\xFE"
                               "as-os-\xE1m-\xFEyos-sup.";
} // namespace

void Derivation::fillResult(FormResult& out) {
    out.form = resultForm;
    out.shownResult = shownResult_;
    out.found = !sandhiNotFound_;
    out.stoppedByCap = stoppedByCap;
    if (stoppedByCap) {
        // What the derivation held when it was stopped is no form.
        out.form.clear();
        out.found = false;
        out.shownResult = (shabdaMode ? " " : "") + std::string(kStoppedByCap);
    }
    out.detailSteps.assign(detail.begin() + 1, detail.end());
    out.briefSteps.assign(brief.begin() + 1, brief.end());
    out.detailRows = packedDetailRows_;
    out.briefRows = packedShortRows_;
}

void Derivation::runShabda(const std::string& stem, char gender, int n, FormResult& out) {
    static const std::string sutraD = convertToDvn(kSup4_1_2E);
    shabdaMode = true;
    curGender = std::string(1, gender);
    endingNum = n;
    const std::string& ending = kSupEndings[static_cast<std::size_t>(n - 1)];
    stepNum = 0;
    equation.clear();
    itFormUsed = false;
    stepLetter = 65;
    shortRowLetter = 65;
    firstWord = stem;
    secondWord = ending;
    stepLabelList.clear();
    lastStepLetter = 0;
    stepLabels.push_back("A1");
    addSiddhiHeadRow(stem, "* + * > sup", "* + * > " + ending, stem + " + " + ending, "4.1.002", kaumudiNumbers("4.1.002"), kSup4_1_2E, sutraD);
    itFormPending = false;
    endingHasItFlag = endingHasIt(n);
    runDerivation();
    fillResult(out);
}

namespace {

bool isVowelByte(char c) {
    static const std::string vowels = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eo";
    return vowels.find(c) != std::string::npos;
}

// Two words stay apart in writing where the first ends in a vowel, ḥ or ṃ and the second is
// unchanged: "rāmo gacchati", not "rāmogacchati"; "maha ṛṣi" where no sandhi joins them.
std::string keepWordSpace(const std::string& form, const std::string& second) {
    if (second.empty() || has(second, '+') || has(second, ' '))
        return form;
    std::string out;
    bool first = true;
    for (const std::string& alt : split(replaceAll(form, ", ", ","), ',')) {
        std::string a = alt;
        if (a.size() > second.size() && endsWith(a, second)) {
            const char before = a[a.size() - second.size() - 1];
            if (isVowelByte(before) || before == '\xF2' || before == '\x9A')
                a.insert(a.size() - second.size(), " ");
        }
        if (!first)
            out += ", ";
        first = false;
        out += a;
    }
    return out;
}

} // namespace

void Derivation::runSandhi(const std::string& first, const std::string& second, PadaAsker& asker, FormResult& out) {
    asker_ = &asker;
    shabdaMode = false;
    firstWord = trim(first);
    secondWord = trim(second);
    secondInput = secondWord;
    stepNum = 0;
    equation.clear();
    endingNum = 0;
    curGender = "M";
    runDerivation();
    if (sandhiNotFound_) {
        resultForm.clear();
    } else {
        resultForm = keepWordSpace(resultForm, secondInput);
        shownResult_ = keepWordSpace(shownResult_, secondInput);
    }
    fillResult(out);
}

} // namespace morvena
