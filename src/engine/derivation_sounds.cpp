// Sounds, places and classes of the rule notation: the place, nasality and effort of each
// sound (read when a substitute is chosen by place), the class table, and the expansion of
// pratyāhāras ("ac*"), class items ("#guna", "@sarvanama", "#sup3(ṅe)") and lists of them into
// the plain lists the matchers search. Expansions are remembered per thread with the records
// they set, since they depend only on their text.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include "engine/sound_list.h"

#include <algorithm>
#include <unordered_map>

namespace morvena {

using namespace derivation_detail;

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
const std::vector<std::string>& derivation_detail::sthanaParts(int pos) {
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

namespace {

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
    // The upasargas; ā is āṅ as typed. Rules 6.1.91 and 6.1.94 take the whole first word only
    // (prefixInA), so a noun that ends like one (bhava, sā) is no prefix.
    {"upasarga", "pra,par\xE1,apa,sam,anu,ava,nis,nir,dus,dur,vi,\xE1\xFE,\xE1,ni,adhi,api,ati,su,ut,abhi,prati,pari,upa"},
    // The beginnings of verb forms after a prefix (6.1.91, 6.1.94): ṛcchati; ṛṣati, ṛṣanti,
    // ṛṣasi, ṛṣāmi; ṛdhnoti, ṛdhnuvanti; ejate; eṣate (not eṣa, eṣām, of etad); elayati; eṭhate;
    // okhati; oṣati, oṣanti, oṣasi, oṣāmi, oṣet (not oṣadhi, oṣṭha).
    {"dhatu", "\xF8" "cch,\xF8\xFA" "at,\xF8\xFA" "ant,\xF8\xFA" "as,\xF8\xFA\xE1m,\xF8" "dhno,\xF8" "dhnuv,ej,i\xF5,p\xE1,"
              "e\xFA" "at,e\xFA" "et,e\xFA" "ant,e\xFA" "ase,e\xFA" "asva,e\xFA" "eth,e\xFA" "adhv,e\xFA\xE1vah,e\xFA\xE1mah,e\xFA" "er,"
              "elay,e\xFDh,okh,o\xFA" "at,o\xFA" "ant,o\xFA" "as,o\xFA\xE1m,o\xFA\xE1v,o\xFA" "et"},
    // The forms of i (eti, eṣi, emi, etu, eṣyati, etum, etavya) and of edh (edhate) in e, which take
    // vṛddhi after a or ā, a prefix too (6.1.89).
    {"eti", "eti,e\xFAi,emi,etu,e\xFAyat,e\xFAyant,e\xFAyas,e\xFAy\xE1m,e\xFAy\xE1v,etum,etavy,edh"},
    // Forms whose e or o is āṅ joined with the vowel after it (ā + ihi is ehi, ā + itya etya,
    // ā + ūḍha oḍha): after a or ā the e or o stays (6.1.95: upehi, śivehi).
    {"aan", "ehi,etya,o\xF0h"},
    // The forms of ay (ayate), before which the r of a prefix becomes l (8.2.19: plāyate).
    {"ayati", "ayate,ayat\xE1m,ayet,ayant,ayase,ayasva,ayeth,ayadhv,ay\xE1vah,ay\xE1mah,ayer"},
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


} // namespace

namespace {
// The members of a class of the class table, one word each.
std::vector<std::string> classWords(std::string_view name) {
    std::vector<std::string> w;
    for (const ClassRow& row : kClasses)
        if (row.name == name)
            for (const std::string& item : splitAt(row.members, ','))
                w.push_back(trim(item));
    return w;
}
} // namespace

// The stems that take adḍ in the neuter (7.1.25), from the class table.
bool derivation_detail::isDatradi(const std::string& stem) {
    static const std::vector<std::string> words = classWords("datradi");
    return std::find(words.begin(), words.end(), stem) != words.end();
}

// Whether a word begins with one of the verb beginnings of the class table (ṛcchati, ejate).
bool derivation_detail::beginsWithVerb(std::string_view word) { return beginsWithClassWord("dhatu", word); }

bool derivation_detail::beginsWithClassWord(std::string_view className, std::string_view word) {
    for (const ClassRow& row : kClasses) {
        if (row.name != className)
            continue;
        return forEachItem(row.members, [&](std::string_view b) { return !b.empty() && word.starts_with(b); });
    }
    return false;
}

bool derivation_detail::isClassWord(std::string_view className, std::string_view word) {
    for (const ClassRow& row : kClasses) {
        if (row.name != className)
            continue;
        return forEachItem(row.members, [&](std::string_view m) { return m == word; });
    }
    return false;
}

PrefixKind derivation_detail::prefixInA(std::string_view word) {
    // A prefix in a or ā by itself, or apa, ava, upa after another prefix whose i or u became y
    // or v before it (vyava, abhyupa, pratyava), or after sam, ud (samupa, udapa).
    static constexpr std::string_view inA[] = {"pra", "par\xE1", "apa", "ava", "upa", "\xE1"};
    static constexpr std::string_view before[] = {"sam", "vy", "abhy", "pary", "praty", "adhy", "ny", "anv", "ud"};
    static constexpr std::string_view second[] = {"apa", "ava", "upa"};
    for (std::string_view p : inA)
        if (word == p)
            return PrefixKind::Prefix;
    for (std::string_view b : before)
        for (std::string_view p : second)
            if (word.size() == b.size() + p.size() && word.starts_with(b) && word.ends_with(p))
                return PrefixKind::Prefix;
    // ā after another prefix (samā, vyā, upā, prā) reads as a noun in ā too (samā, the year).
    static constexpr std::string_view beforeA[] = {"sam", "vy", "abhy", "pary", "praty", "adhy", "ny", "anv", "ud", "up", "pr"};
    for (std::string_view b : beforeA)
        if (word.size() == b.size() + 1 && word.starts_with(b) && word.back() == '\xE1')
            return PrefixKind::Unsure;
    return PrefixKind::None;
}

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
        classes_.savarnaFlag = true;
    else if (key == "rutva")
        classes_.rutvaFlag = true;
    else if (key == "cSup")
        classes_.supClassList += "00,";
    else if (startsWith(key, "cSup") && key.size() > 4) {
        const std::string digits = key.substr(4);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) && digits.size() <= 2) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 24) {
                value = kSupEndings[n - 1];
                classes_.supClassList += digits + ",";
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
    std::size_t longest = 0; // the length of the result's longest item
    bool setsRightContext = false, setsWordClass = false, setsMembers = false;
    std::string rightContext, classMembers, supAppend;
    bool wordClassFlag = false, savarna = false, rutva = false;
};
const std::string kUnset = "\x01unset";
} // namespace

std::string_view Derivation::expandView(bool pratyahara, const std::string& text, std::string& storage,
                                        std::size_t* longest) {
    if (expandDepth_ > 0) {
        storage = pratyahara ? computeExpandPratyahara(text) : computeExpandClass(text);
        if (longest)
            *longest = longestItem(storage);
        return storage;
    }
    thread_local std::unordered_map<std::string, ExpansionMemo> memo[2];
    auto& table = memo[pratyahara ? 1 : 0];
    const auto hit = table.find(text);
    if (hit != table.end()) {
        const ExpansionMemo& m = hit->second;
        if (m.setsRightContext)
            classes_.rightContext = m.rightContext;
        if (m.setsWordClass)
            classes_.wordClassFlag = m.wordClassFlag;
        if (m.setsMembers)
            classes_.classMembers = m.classMembers;
        classes_.savarnaFlag = classes_.savarnaFlag || m.savarna;
        classes_.rutvaFlag = classes_.rutvaFlag || m.rutva;
        classes_.supClassList += m.supAppend;
        if (longest)
            *longest = m.longest;
        return m.result;
    }
    const std::string oldSup = classes_.supClassList;
    const bool oldSavarna = classes_.savarnaFlag, oldRutva = classes_.rutvaFlag;
    const std::string oldRightContext = classes_.rightContext, oldMembers = classes_.classMembers;
    classes_.rightContext = kUnset;
    classes_.classMembers = kUnset;
    classes_.supClassList.clear();
    classes_.savarnaFlag = classes_.rutvaFlag = false;
    const int classCallsBefore = classCalls_;
    readSecondWord_ = false;
    ++expandDepth_;
    ExpansionMemo m;
    m.result = pratyahara ? computeExpandPratyahara(text) : computeExpandClass(text);
    m.longest = longestItem(m.result);
    if (longest)
        *longest = m.longest;
    --expandDepth_;
    m.setsRightContext = classes_.rightContext != kUnset;
    m.rightContext = m.setsRightContext ? classes_.rightContext : std::string();
    m.setsMembers = classes_.classMembers != kUnset;
    m.classMembers = m.setsMembers ? classes_.classMembers : std::string();
    m.setsWordClass = classCalls_ != classCallsBefore;
    m.wordClassFlag = classes_.wordClassFlag;
    m.savarna = classes_.savarnaFlag;
    m.rutva = classes_.rutvaFlag;
    m.supAppend = classes_.supClassList;
    if (!m.setsRightContext)
        classes_.rightContext = oldRightContext;
    if (!m.setsMembers)
        classes_.classMembers = oldMembers;
    classes_.savarnaFlag = oldSavarna || m.savarna;
    classes_.rutvaFlag = oldRutva || m.rutva;
    classes_.supClassList = oldSup + m.supAppend;
    // The entries of the memo stay where they are (the table only grows), so a view of one stays valid.
    if (!readSecondWord_ && table.size() < 4096)
        return table.emplace(text, std::move(m)).first->second.result;
    storage = std::move(m.result);
    return storage;
}

std::string Derivation::memoExpand(bool pratyahara, std::string text) {
    std::string storage;
    return std::string(expandView(pratyahara, text, storage));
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
    for (std::string item : splitAt(text, ',')) {
        item = trim(item);
        if (has(item, "2*")) {
            out += concat({",", pratyaharaSounds(item)});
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
                out += concat({",", pratyaharaSounds(item), ",", attached});
            else
                out += "," + attached;
            classes_.rightContext = attached;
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
    classes_.wordClassFlag = false;
    if (item.empty())
        return {};
    std::size_t mark = item.find('#');
    if (mark == std::string::npos) {
        mark = item.find('@');
        classes_.wordClassFlag = true;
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
                classes_.wordClassFlag = true;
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
            for (const std::string& part : splitAt(item, ',')) {
                if (!first)
                    joined += ',';
                first = false;
                joined += classLookup(trim(part));
            }
            result = joined;
        } else if (item.empty()) {
            readSecondWord_ = true;
            result = pair_.secondWord;
        } else {
            result = item;
        }
        if (!startsWith(lowerAscii(name), "sup"))
            classes_.classMembers = classLookup(name);
        else
            classes_.classMembers.clear();
        return result;
    }
    if (hasMark)
        return classLookup(item.substr(1));
    if (has(item, '*'))
        return expandPratyahara(item);
    return classLookup(item);
}

} // namespace morvena
