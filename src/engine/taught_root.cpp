#include "engine/taught_root.h"

#include "engine/dhatu_rows.h"
#include "engine/engine.h"
#include "engine/pair_words.h"
#include "engine/sound_list.h"
#include "engine/stem_suffix.h"
#include "engine/sound_units.h"
#include "script/display_codec.h"

#include <algorithm>
#include <map>

namespace morvena {

namespace {

using dhatu_detail::RootRow;
using sound_detail::isVowel;

// The Roman byte of the anunāsika mark (U+0310) after a vowel: the sign ṁ.
constexpr char kNasalMark = '\xB0';

bool isNasal(std::string_view s) {
    return s == "n" || s == "m" || s == "\xF1" || s == "\xFE" || s == "\xF5" || s == "\x9A";
}

// jhal: a stop, aspirated or not, a sibilant or h.
bool isJhal(const std::string& s) {
    static const std::vector<std::string> jhal = [] {
        std::vector<std::string> out;
        for (const char* c : {"k", "kh", "g", "gh", "c", "ch", "j", "jh", "ṭ", "ṭh", "ḍ", "ḍh", "t", "th", "d", "dh",
                              "p", "ph", "b", "bh", "ś", "ṣ", "s", "h"})
            out.push_back(iastToRoman(c));
        return out;
    }();
    return std::find(jhal.begin(), jhal.end(), s) != jhal.end();
}

// A sound of the teaching and whether it is a nasalised vowel.
struct Unit {
    std::string sound;
    bool nasal = false;
};

std::vector<Unit> unitsOf(std::string_view taught) {
    std::vector<Unit> out;
    for (std::size_t i = 0; i < taught.size();) {
        if (taught[i] == kNasalMark) {
            if (!out.empty())
                out.back().nasal = true;
            ++i;
            continue;
        }
        const std::size_t n = (i + 1 < taught.size() && isSound(taught.substr(i, 2))) ? 2 : 1;
        out.push_back({std::string(taught.substr(i, n))});
        i += n;
    }
    return out;
}

using Sounds = std::vector<std::string>;

// The teaching's sounds in order, without its anunāsika marks.
Sounds soundsOf(std::string_view word) {
    Sounds out;
    for (const Unit& u : unitsOf(word))
        out.push_back(u.sound);
    return out;
}

std::string spell(const Sounds& sounds) {
    std::string out;
    for (const std::string& s : sounds)
        out += s;
    return out;
}

// The teaching with its markers written in braces, as the rule table writes an it-marker (s{u}):
// cur{a}, {ṭu}nad{i}, cyut{ir}.
std::string withBraces(const std::vector<Unit>& units, const std::vector<bool>& marker) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (marker[i] && (i == 0 || !marker[i - 1]))
            out += "{";
        out += units[i].sound;
        if (marker[i] && (i + 1 == units.size() || !marker[i + 1]))
            out += "}";
    }
    return out;
}

// The shape after 1.3.9 read on to the root: an initial ṣ is s, and the ṭ, ṭh, ṇ it made go back
// to t, th, n (6.1.64: ṣṭhā is sthā, ṣaṇa san); an initial ṇ is n (6.1.65); a root taught with
// the marker i takes num after its last vowel (7.1.58), written as the root column writes a nasal
// before a consonant (7.1.58 makes n: cint; 8.3.24 and 8.4.58 write it ṃ or as the consonant's
// nasal: śaṃs, kāṅkṣ). Each change that acts gives a step; a nasal the root column writes
// otherwise than the teaching or num (kunca̐ is kuñc, kākṣi̐ kāṅkṣ) gets a step of its own that
// cites no sūtra, as the reading of a typed ḥ has: the nasal is the one the root's spelling shows.
struct Reading {
    std::vector<KrtStemStep> steps;
    bool reached = false;
};

Reading readOn(Sounds shape, const Sounds& root, bool idit, const std::string& suffix) {
    Reading out;
    auto step = [&](SutraNumber sutra, std::string_view rule, std::string equation) {
        out.steps.push_back({sutra, iastToRoman(rule), std::move(equation), spell(shape) + " + " + suffix});
    };
    if (!shape.empty() && !root.empty() && shape[0] == "\xFA" && root[0] == "s") {
        const std::string before = spell(shape);
        shape[0] = "s";
        for (std::size_t i = 1; i < shape.size() && i < root.size(); ++i)
            if ((shape[i] == "\xFD" && root[i] == "t") || (shape[i] == "\xFDh" && root[i] == "th") ||
                (shape[i] == "\xF5" && root[i] == "n"))
                shape[i] = root[i];
        step({6, 1, 64}, "dhātvādi ṣ  <  s", before + "  <  " + spell(shape));
    }
    if (!shape.empty() && !root.empty() && shape[0] == "\xF5" && root[0] == "n") {
        shape[0] = "n";
        step({6, 1, 65}, "dhātvādi ṇ  <  n", iastToRoman("ṇ  <  n"));
    }
    if (idit && root.size() == shape.size() + 1) {
        std::size_t at = shape.size();
        while (at > 0 && !isVowel(shape[at - 1]))
            --at;
        if (at > 0 && at < shape.size() && isNasal(root[at])) {
            const std::string before = spell(shape);
            shape.insert(shape.begin() + static_cast<std::ptrdiff_t>(at), "n");
            step({7, 1, 58}, "idit dhātu  >  num", before + "  >  " + spell(shape));
            // The n of num before a stop, a sibilant or h is ṃ (8.3.24), and ṃ before a stop the
            // stop's own nasal (8.4.58): rabhi is rambh, śasi śaṃs.
            const std::string anusvara = iastToRoman("ṃ");
            if (root[at] != "n" && isJhal(shape[at + 1])) {
                shape[at] = anusvara;
                step({8, 3, 24}, "apadānta n + jhal  <  ṃ", iastToRoman("n  <  ṃ"));
                if (root[at] != anusvara) {
                    shape[at] = root[at];
                    step({8, 4, 58}, "ṃ + yay  <  parasavarṇa", anusvara + "  <  " + root[at]);
                }
            }
        }
    }
    if (shape.size() == root.size() && shape != root) {
        bool spelling = true;
        std::string from, to;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            spelling = spelling && (shape[i] == root[i] || (isNasal(shape[i]) && isNasal(root[i])));
            if (shape[i] != root[i] && from.empty()) {
                from = shape[i];
                to = root[i];
            }
        }
        if (spelling) {
            shape = root;
            out.steps.push_back({{}, from + " = " + to, from + "  =  " + to, spell(shape) + " + " + suffix});
        }
    }
    out.reached = shape == root;
    return out;
}

// The steps from the pair as typed to the root before the suffix, or nothing when the markers the
// sūtras name do not lead from the teaching to the root column's spelling.
std::optional<std::vector<KrtStemStep>> markerSteps(std::string_view taught, const std::string& root,
                                                    const std::string& suffix) {
    const std::vector<Unit> units = unitsOf(taught);
    const Sounds rootSounds = soundsOf(root);
    std::vector<bool> marker(units.size(), false);
    // 1.3.5 ādir ñiṭuḍavaḥ: an initial ñi, ṭu, ḍu of a root is it.
    bool prefix = false;
    if (units.size() > 2 && !units[0].nasal && !units[1].nasal) {
        const std::string head = units[0].sound + units[1].sound;
        const bool kept = rootSounds.size() >= 2 && rootSounds[0] == units[0].sound && rootSounds[1] == units[1].sound;
        prefix = !kept && (head == "\xF1i" || head == "\xFDu" || head == "\xF0u");
        marker[0] = marker[1] = prefix;
    }
    // 1.3.2 upadeśe 'j anunāsika it: a nasalised vowel is it.
    bool nasalMarker = false, idit = false;
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i].nasal && isVowel(units[i].sound)) {
            marker[i] = nasalMarker = true;
            idit = idit || units[i].sound == "i";
        }
    // 1.3.3 hal antyam: a final consonant is it, where the root column has no sound for it.
    for (const bool finalMarker : {false, true}) {
        std::vector<bool> marks = marker;
        if (finalMarker) {
            if (units.empty() || isVowel(units.back().sound) || units.back().nasal || marks.back())
                continue;
            marks.back() = true;
        }
        Sounds shape;
        for (std::size_t i = 0; i < units.size(); ++i)
            if (!marks[i])
                shape.push_back(units[i].sound);
        Reading rest = readOn(shape, rootSounds, idit, suffix);
        if (!rest.reached)
            continue;
        std::vector<KrtStemStep> steps;
        const std::string braced = withBraces(units, marks) + " + " + suffix;
        auto name = [&](SutraNumber sutra, std::string_view rule, std::string markers) {
            steps.push_back({sutra, iastToRoman(rule), markers + "  =  it", braced});
        };
        if (prefix)
            name({1, 3, 5}, "dhātvādi ñi,ṭu,ḍu  =  it", units[0].sound + units[1].sound);
        if (nasalMarker) {
            std::string vowels;
            for (std::size_t i = 0; i < units.size(); ++i)
                if (units[i].nasal && marks[i])
                    vowels += (vowels.empty() ? "" : ",") + units[i].sound + kNasalMark;
            name({1, 3, 2}, "upadeśa anunāsika ac  =  it", vowels);
        }
        if (finalMarker)
            name({1, 3, 3}, "upadeśa hal antya  =  it", units.back().sound);
        if (!steps.empty())
            steps.push_back({{1, 3, 9}, iastToRoman("it  <  Null"), iastToRoman("it  <  "),
                             spell(shape) + " + " + suffix});
        steps.insert(steps.end(), rest.steps.begin(), rest.steps.end());
        return steps;
    }
    return std::nullopt;
}

// The teaching in Roman bytes, its anunāsika marks (U+0310) written as the sign ṁ after the vowel.
std::string taughtRoman(std::string_view upadesha) {
    std::string text(upadesha);
    for (std::size_t at = text.find("\xCC\x90"); at != std::string::npos; at = text.find("\xCC\x90", at))
        text.replace(at, 2, "\xE1\xB9\x81");
    return iastToRoman(text);
}

// The teachings by the shape a user types: with the marks of the nasalised vowels, and without;
// and a teaching with a marker before it that ends in a marker vowel also without that vowel
// (ñiṣvap for ñiṣvapa̐), where that shape is neither a teaching of its own nor a root as the root
// column spells it.
const std::map<std::string, std::vector<const RootRow*>, std::less<>>& teachings() {
    static const auto table = [] {
        std::map<std::string, std::vector<const RootRow*>, std::less<>> out;
        std::vector<std::pair<std::string, const RootRow*>> shortened;
        for (const RootRow& row : dhatu_detail::rootRows()) {
            const std::string marked = taughtRoman(row.upadesha);
            std::string plain = marked;
            std::erase(plain, kNasalMark);
            out[plain].push_back(&row);
            if (marked != plain)
                out[marked].push_back(&row);
            // Only a teaching with a marker before it (ñi, ṭu, ḍu), which no word begins with: ṣaṭ,
            // the shape of ṣaṭa̐ without its a, is the numeral.
            const std::vector<Unit> units = unitsOf(marked);
            const std::string head = units.size() > 2 ? units[0].sound + units[1].sound : std::string();
            if (units.size() > 3 && units.back().nasal && isVowel(units.back().sound) &&
                (head == "\xF1i" || head == "\xFDu" || head == "\xF0u"))
                shortened.emplace_back(plain.substr(0, plain.size() - units.back().sound.size()), &row);
        }
        std::map<std::string, std::vector<const RootRow*>, std::less<>> added;
        for (const auto& [shape, row] : shortened)
            if (!out.contains(shape) && !isRootBeforeKrtSuffix(shape, "ana"))
                added[shape].push_back(row);
        out.merge(added);
        return out;
    }();
    return table;
}

// A teaching in a of the sixth gaṇa (tuda̐), or of the first whose root takes no guṇa before śap
// (vada̐, pata̐, khāda̐; not budha̐, whose stem is bodha), is also the root's present stem: before a
// verb ending or the participle of the present it is that stem (vada + anti is vadanti), not the
// root.
bool isPresentStem(std::string_view first, const std::string& root, const std::vector<const RootRow*>& rows) {
    if (first != root + "a")
        return false;
    const Sounds sounds = soundsOf(root);
    const bool lightIk = sounds.size() >= 2 && !isVowel(sounds.back()) &&
                         (sounds[sounds.size() - 2] == "i" || sounds[sounds.size() - 2] == "u" ||
                          sounds[sounds.size() - 2] == "\xF8");
    return std::any_of(rows.begin(), rows.end(),
                       [&](const RootRow* r) { return r->gana == 6 || (r->gana == 1 && !lightIk); });
}

// True when a root takes the second word inside one word in a way the engine reads: a kṛt suffix
// of the kṛt check, a or ya of the stem check, a verb ending or another kṛt suffix (refused naming
// what grammar does first). Case endings and taddhita suffixes follow a noun, not a root.
bool rootTakes(const std::string& root, std::string_view second) {
    return isRootBeforeKrtSuffix(root, second) ||
           ((second == "a" || second == "ya") && isStemBeforeSuffix(root, second)) || isVerbEnding(second) ||
           isOtherKrtSuffix(second);
}

} // namespace

bool isTaughtShape(std::string_view word) {
    return teachings().contains(word) && !isRootBeforeKrtSuffix(word, "ana");
}

bool isPresentStemInA(std::string_view word) {
    if (!word.ends_with("a"))
        return false;
    static const std::map<std::string, std::vector<const RootRow*>, std::less<>> byRoot = [] {
        std::map<std::string, std::vector<const RootRow*>, std::less<>> out;
        for (const RootRow& row : dhatu_detail::rootRows())
            out[iastToRoman(row.root)].push_back(&row);
        return out;
    }();
    const auto found = byRoot.find(word.substr(0, word.size() - 1));
    return found != byRoot.end() && isPresentStem(word, found->first, found->second);
}

std::optional<TaughtRoot> readTaughtRoot(std::string_view first, std::string_view second) {
    // A root as its root column spells it (katha, gaṇa, bhū) is read as typed.
    if (first.empty() || isRootBeforeKrtSuffix(first, "ana"))
        return std::nullopt;
    const auto& table = teachings();
    const auto found = table.find(first);
    if (found == table.end())
        return std::nullopt;
    std::vector<const RootRow*> rows;
    std::vector<std::string> roots;
    for (const RootRow* row : found->second) {
        const std::string root = iastToRoman(row->root);
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(root);
            rows.push_back(row);
        }
    }
    if (!rootTakes(roots.front(), second) ||
        (followsPresentStem(second) && isPresentStemInA(first)))
        return std::nullopt;
    TaughtRoot out;
    out.root = roots.front();
    out.rows = found->second;
    if (roots.size() > 1) {
        std::string names;
        for (std::size_t i = 0; i < rows.size(); ++i)
            names += std::string(i == 0 ? "" : i + 1 == rows.size() ? " and " : ", ") + roots[i] + " (" +
                     taughtRoman(rows[i]->upadesha) + ")";
        out.refusal = std::string(kSandhiNotFound) + ": '" + std::string(first) + "' " +
                      iastToRoman("is how the Dhātupāṭha teaches the roots ") + names +
                      iastToRoman(", whose forms differ: type the root.");
        return out;
    }
    const std::string suffix(second);
    // A shape typed without its final marker vowel (ñiṣvap) is read as typed; a whole teaching is
    // read with its marks.
    const std::string teaching = taughtRoman(rows.front()->upadesha);
    std::string plainTeaching = teaching;
    std::erase(plainTeaching, kNasalMark);
    const std::string shape = first == teaching || first == plainTeaching ? teaching : std::string(first);
    if (std::optional<std::vector<KrtStemStep>> steps = markerSteps(shape, out.root, suffix))
        out.steps = std::move(*steps);
    else
        out.steps.push_back({{}, iastToRoman("upadeśa = dhātu"), std::string(first) + "  =  " + out.root,
                             out.root + " + " + suffix});
    out.mayBeWord = isVowel(lastSound(first));
    return out;
}

} // namespace morvena
