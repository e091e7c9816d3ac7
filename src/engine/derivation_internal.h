#pragma once
// What the files of one derivation share (internal to the engine; see derivation.h for where each
// stage lives): the small text helpers of the rule procedures, which count positions from 1 with
// 0 for "not found" as the rule table's notation does, the limits that keep a derivation finite,
// and the tables and tests that more than one stage reads.

#include "engine/siddhi_step.h"
#include "engine/sound_list.h"
#include "engine/sutra_number.h"
#include "script/text_util.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// What a quick look at the pair can tell about a rule before its patterns are searched: the
// bytes a first word may end in (the last bytes of the left list's elements) and the bytes a
// second word may begin with (every byte of the right list), and what expanding the two lists
// does to the right context. Made once per rule when the table is built
// (derivation_prefilter.cpp).
struct RuleQuickLook {
    std::string left, right; // the patterns it was worked out from
    bool leftAny = false, rightAny = false;
    std::array<bool, 256> leftLast{}, rightBytes{};
    bool leftSetsContext = false, rightSetsContext = false;
    std::string leftContext, rightContextValue;
    // Right patterns made of ending selectors only: the endings they can count for.
    bool selectorsOnly = false;
    std::array<bool, 25> endings{};
    // The right pattern is the it-marker deletion's "#it"; it names "null" (in any case).
    bool rightIsIt = false, rightNamesNull = false;
    // The items of the two patterns as the matchers take them (matcherItems).
    std::vector<std::string> leftItems, rightItems;
    // The right list (unless rightAny) and the length of its longest item: some beginning of the
    // second word must end one of its elements for the right pattern to match. rightLast holds
    // the last bytes of its elements (a second word beginning with one matches at once), twoStarts
    // the first two bytes of every end of two bytes or more of an element (high byte first, sorted).
    std::string rightList;
    std::size_t rightLongest = 0;
    std::array<bool, 256> rightLast{};
    std::vector<std::uint16_t> twoStarts;
};

// One bit per rule of a table of at most 128 rules (rule i is bit i % 64 of word i / 64).
using RuleBits = std::array<std::uint64_t, 2>;
inline constexpr std::size_t kMaxMaskedRules = 128;

// The quick looks of a table of at most 128 rules as bits, so that a pass visits only the rules
// the end of the first word leaves (Derivation::makePassMasks).
struct PassMasks {
    std::array<RuleBits, 256> leftRejects{}; // rules whose left list has no element ending in the byte
    RuleBits nounSkips{};                    // rules of pronouns, passed over when declining as a noun
    RuleBits setsContext{};                  // rules whose left list sets the right context
};

} // namespace morvena

namespace morvena::derivation_detail {

// 1-based position of t in s from position start; 0 when it is not there.
inline int instr(const std::string& s, const std::string& t, int start = 1) {
    if (start < 1)
        start = 1;
    if (static_cast<std::size_t>(start - 1) > s.size())
        return 0;
    const std::size_t at = s.find(t, static_cast<std::size_t>(start - 1));
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}
inline bool has(const std::string& s, const std::string& t) { return s.find(t) != std::string::npos; }
inline bool has(const std::string& s, char c) { return s.find(c) != std::string::npos; }
// The first and the last n bytes (all of s when it is shorter).
inline std::string left(const std::string& s, int n) {
    return n <= 0 ? std::string() : s.substr(0, std::min<std::size_t>(n, s.size()));
}
inline std::string right(const std::string& s, int n) {
    if (n <= 0)
        return {};
    return static_cast<std::size_t>(n) >= s.size() ? s : s.substr(s.size() - n);
}
// Text after 1-based position p.
inline std::string after(const std::string& s, int p) {
    return static_cast<std::size_t>(p) >= s.size() ? std::string() : s.substr(p);
}
// s without blanks at either end, as a view of s and as a copy.
inline std::string_view trimView(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}
inline std::string trim(std::string_view s) { return std::string(trimView(s)); }
// Small and capital letters counted alike: the two are equal, needle occurs in text.
inline char lowByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowByte(a[i]) != lowByte(b[i]))
            return false;
    return true;
}
inline bool containsNoCase(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size())
        return false;
    for (std::size_t at = 0; at + needle.size() <= text.size(); ++at)
        if (equalsNoCase(text.substr(at, needle.size()), needle))
            return true;
    return false;
}
// Calls f on each field of a comma list in turn, as splitAt cuts them (empty fields included),
// without making copies; f returns true to stop. True when f stopped the walk.
template <class F>
bool forEachField(std::string_view list, F&& f) {
    std::size_t from = 0;
    while (true) {
        const std::size_t at = list.find(',', from);
        if (f(list.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from)))
            return true;
        if (at == std::string_view::npos)
            return false;
        from = at + 1;
    }
}
// The length of the longest field of a comma list.
inline std::size_t longestItem(std::string_view list) {
    std::size_t longest = 0;
    forEachField(list, [&longest](std::string_view field) {
        longest = std::max(longest, field.size());
        return false;
    });
    return longest;
}
// 1-based position of candidate followed by "," in list + "," from position start; 0 when none.
inline int findInList(std::string_view list, std::string_view candidate, int start) {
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

// The length of the longest end or beginning of word that can stand in a list whose longest item
// has longest bytes: a piece without a comma longer than every item is found nowhere in it.
inline std::size_t longestCandidate(std::size_t longest, std::string_view word) {
    if (word.find(',') != std::string_view::npos)
        return word.size();
    return std::min(longest, word.size());
}
// The same with each field without blanks at its ends.
template <class F>
bool forEachItem(std::string_view list, F&& f) {
    return forEachField(list, [&f](std::string_view field) { return f(trimView(field)); });
}
inline std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}
inline std::string replaceAll(const std::string& s, const std::string& from, const std::string& to) {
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
inline std::string removeChars(std::string_view s, std::string_view chars) {
    // Written into a text of the full length at once, then cut to what was kept.
    std::string out(s.size(), '\0');
    std::size_t kept = 0;
    for (char c : s) {
        bool drop = false;
        for (char x : chars)
            drop |= x == c;
        if (!drop)
            out[kept++] = c;
    }
    out.resize(kept);
    return out;
}
// An equation's parts written together: without the pluses and blanks between them.
inline std::string noPlusBlank(const std::string& s) { return removeChars(s, "+ "); }
inline bool startsWith(const std::string& s, const std::string& t) {
    return s.size() >= t.size() && s.compare(0, t.size(), t) == 0;
}
inline bool endsWith(const std::string& s, const std::string& t) {
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
inline int countOf(const std::string& s, char c) { return static_cast<int>(std::count(s.begin(), s.end(), c)); }
// The letter of a step label ("A" for 65).
inline std::string letter(int code) { return std::string(1, static_cast<char>(code)); }
inline std::string lastOf(const std::vector<std::string>& v) { return v.empty() ? std::string() : v.back(); }

// The "Is Pada" question about a word, as the question window shows it.
inline std::string padaQuestionText(const std::string& word) {
    return "\"" + word + "\" Is this Word a `Pada' as defined in the Sutra `Sup-ti\xFE-antam Padam'?";
}

// The sūtras the derivation treats apart from what their rows say, each named once here. The rows
// of some fit more pairs than the sūtra acts on, and the changes of others are remembered for the
// rules after them; the place that tests a number says why.
inline constexpr SutraNumber kSutra6_1_69{6, 1, 69};   // eṅhrasvāt sambuddheḥ: the vocative's final dropped
inline constexpr SutraNumber kSutra6_1_79{6, 1, 79};   // vānto yi pratyaye: av, āv before a suffix in y
inline constexpr SutraNumber kSutra6_1_77{6, 1, 77};   // iko yaṇ aci
inline constexpr SutraNumber kSutra6_1_87{6, 1, 87};   // ād guṇaḥ
inline constexpr SutraNumber kSutra6_1_88{6, 1, 88};   // vṛddhir eci
inline constexpr SutraNumber kSutra6_1_89{6, 1, 89};   // etyedhatyūṭhsu
inline constexpr SutraNumber kSutra6_1_102{6, 1, 102}; // prathamayoḥ pūrvasavarṇaḥ
inline constexpr SutraNumber kSutra6_1_104{6, 1, 104}; // nādici: not 6.1.102 before ic after a, ā
inline constexpr SutraNumber kSutra6_1_105{6, 1, 105}; // dīrghāj jasi ca: nor before jas or ic after a long vowel
inline constexpr SutraNumber kSutra6_1_107{6, 1, 107}; // ami pūrvaḥ: the vowel before am stays for both
inline constexpr SutraNumber kSutra6_4_3{6, 4, 3};     // nāmi: the vowel before the ending nām lengthened
inline constexpr SutraNumber kSutra6_1_91{6, 1, 91};   // upasargād ṛti dhātau
inline constexpr SutraNumber kSutra6_1_94{6, 1, 94};   // eṅi pararūpam
inline constexpr SutraNumber kSutra6_1_97{6, 1, 97};   // ato guṇe: pararūpa inside a word
inline constexpr SutraNumber kSutra6_1_101{6, 1, 101}; // akaḥ savarṇe dīrghaḥ
inline constexpr SutraNumber kSutra6_1_123{6, 1, 123}; // avaṅ sphoṭāyanasya: go before a vowel
inline constexpr SutraNumber kSutra6_1_124{6, 1, 124}; // indre ca
inline constexpr SutraNumber kSutra8_2_19{8, 2, 19};   // upasargasyāyatau: the r of a prefix before ay
inline constexpr SutraNumber kSutra6_4_77{6, 4, 77};   // aci śnudhātubhruvāṃ yvor iyaṅuvaṅau
inline constexpr SutraNumber kSutra6_4_137{6, 4, 137}; // na saṃyogād vamantāt: not 6.4.134 after a conjunct in m, v
inline constexpr SutraNumber kSutra6_4_8{6, 4, 8};     // sarvanāmasthāne cāsambuddhau: the vowel before n lengthened
inline constexpr SutraNumber kSutra7_1_24{7, 1, 24};   // ato 'm: am for su and am of the neuter in a
inline constexpr SutraNumber kSutra7_1_72{7, 1, 72};   // napuṃsakasya jhalacaḥ: the augment num
inline constexpr SutraNumber kSutra8_2_39{8, 2, 39};   // jhalāṃ jaśo 'nte: a final stop voiced
inline constexpr SutraNumber kSutra8_2_40{8, 2, 40};   // jhaṣas tathor dho 'dhaḥ: t, th after a voiced aspirate
inline constexpr SutraNumber kSutra8_2_66{8, 2, 66};   // sasajuṣo ruḥ: a final s becomes r
inline constexpr SutraNumber kSutra8_3_17{8, 3, 17};   // bhobhagoaghoapūrvasya yo 'śi: r becomes y
inline constexpr SutraNumber kSutra8_3_19{8, 3, 19};   // lopaḥ śākalyasya: y or v dropped
inline constexpr SutraNumber kSutra8_3_22{8, 3, 22};   // hali sarveṣām: y dropped before a consonant
inline constexpr SutraNumber kSutra8_3_41{8, 3, 41};   // idudupadhasya cāpratyayasya: ṣ for the visarga
inline constexpr SutraNumber kSutra8_3_24{8, 3, 24};   // naś cāpadāntasya jhali: ṃ inside a word
inline constexpr SutraNumber kSutra8_3_34{8, 3, 34};   // visarjanīyasya saḥ: the visarga becomes s
                                                        // (not before a stop and a sibilant, 8.3.35)
inline constexpr SutraNumber kSutra8_3_36{8, 3, 36};   // vā śari: the same, optionally
inline constexpr SutraNumber kSutra8_4_1{8, 4, 1};     // raṣābhyāṃ no ṇaḥ samānapade
inline constexpr SutraNumber kSutra8_4_2{8, 4, 2};     // aṭkupvāṅnumvyavāye 'pi
inline constexpr SutraNumber kSutra8_4_37{8, 4, 37};   // padāntasya: natva not on a final n
inline constexpr SutraNumber kSutra8_4_40{8, 4, 40};   // stoḥ ścunā ścuḥ
inline constexpr SutraNumber kSutra8_4_41{8, 4, 41};   // ṣṭunā ṣṭuḥ
inline constexpr SutraNumber kSutra8_4_53{8, 4, 53};   // jhalāṃ jaś jhaśi: a stop voiced before a voiced one
inline constexpr SutraNumber kSutra8_4_56{8, 4, 56};   // vāvasāne: a final consonant at the phrase end
// The number as the steps and the rule table write it ("6.4.008") names n. Compares the text in
// place, as it is asked for every rule tried.
constexpr bool sutraIs(std::string_view text, SutraNumber n) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return text.size() == 7 && digit(text[0]) && text[1] == '.' && digit(text[2]) && text[3] == '.' &&
           digit(text[4]) && digit(text[5]) && digit(text[6]) && text[0] - '0' == n.adhyaya() &&
           text[2] - '0' == n.pada() && (text[4] - '0') * 100 + (text[5] - '0') * 10 + (text[6] - '0') == n.sutra();
}

// Limits that keep every derivation finite.
inline constexpr int kMaxRestarts = 64;              // continued searches of one evaluator
inline constexpr std::size_t kMaxEquation = 4096;    // an equation that grows beyond this stops the derivation

// Sounds and classes (derivation_sounds.cpp).
// The place, nasality and effort of the sound at a position of the sound list; empty for a
// position that holds no sound.
const std::vector<std::string>& sthanaParts(int pos);
// The stems that take adḍ in the neuter (7.1.25), from the class table.
bool isDatradi(const std::string& stem);
bool beginsWithVerb(std::string_view word);
// Whether a word begins with one of the members of a class of the class table ("aan": ehi).
bool beginsWithClassWord(std::string_view className, std::string_view word);
// Whether a word is one of the members of a class of the class table ("upasarga": upa).
bool isClassWord(std::string_view className, std::string_view word);
// A whole first word as a prefix in a or ā (6.1.91, 6.1.94): one of pra, parā, apa, ava, upa, ā,
// or one of apa, ava, upa after another prefix (samupa, vyava); Unsure for ā after another prefix
// (samā), which a noun in ā may be.
enum class PrefixKind { None, Prefix, Unsure };
PrefixKind prefixInA(std::string_view word);

// Matching (derivation_match.cpp).
// The cut of a pratyāhāra item ("ac*"), worked out once per thread.
const PratyaharaCut& cachedCut(const std::string& item);
// The sound at position pos of the sound list lies in the stretch of the pratyāhāra item.
bool inPratyahara(const std::string& item, int pos);
// The items of a pattern list.
std::vector<std::string> patternItems(const std::string& pattern);

// The close (derivation_close.cpp).
// Whether a step of a sandhi acted on the end of the phrase once the two words were joined: the
// pair it worked on is one word ("saccit + ", whose t 8.2.39 makes d).
bool actsOnPhraseEnd(const SiddhiStep& step);

// The entry points (derivation.cpp).
// Two words stay apart in writing where the first ends in a vowel, ḥ or ṃ and the second is
// unchanged.
std::string keepWordSpace(const std::string& form, const std::string& second);

} // namespace morvena::derivation_detail

namespace morvena::derivation_detail {

// The last byte of the first word ends no element of the left list: the commonest reason the
// quick look rejects a rule, checked before the other reasons.
inline bool leftCannotEnd(const RuleQuickLook& look, const std::string& first) {
    return !look.leftAny && !first.empty() && !look.leftLast[static_cast<unsigned char>(first.back())];
}

} // namespace morvena::derivation_detail
