#include "engine/pratyahara.h"

#include <algorithm>
#include <set>
#include <utility>

#include "script/display_codec.h"
#include "script/shaper.h"
#include "script/sort_key.h"
#include "script/text_util.h"

namespace morvena {
namespace {

// The items of a comma-separated list, trimmed.
std::vector<std::string_view> splitItems(std::string_view list)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view item = list.substr(start, end - start);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        items.push_back(item);
        start = end + 1;
    }
    return items;
}

bool isMarker(std::string_view item) { return item.find('*') != std::string_view::npos; }

std::string markerLetters(std::string_view item)
{
    std::string s(item);
    s.erase(std::remove(s.begin(), s.end(), '*'), s.end());
    return s;
}

// The first nine letters of the sūtras are vowels, whose names take no "a".
constexpr int kVowelLetters = 9;

std::array<std::string, kLetterCount> buildLetterMarkers()
{
    std::array<std::string, kLetterCount> table;
    const std::vector<std::string_view> items = splitItems(kMaheshvaraList);
    int n = 0;
    // The last item is a marker and never starts a walk.
    for (std::size_t s = 0; s + 1 < items.size() && n < kLetterCount; ++s) {
        if (isMarker(items[s]))
            continue;
        std::string t(items[s]);
        if (n >= kVowelLetters)
            t += 'a';
        for (std::size_t i = s + 1; i < items.size(); ++i) {
            if (isMarker(items[i])) {
                t += ',';
                t += markerLetters(items[i]);
            }
        }
        table[static_cast<std::size_t>(n++)] = std::move(t);
    }
    return table;
}

std::string rurireList()
{
    std::string list(kRurirePratyaharas);
    list.erase(std::remove(list.begin(), list.end(), ' '), list.end());
    return "," + list + ",";
}

} // namespace

const std::array<std::string, kLetterCount>& letterMarkers()
{
    static const std::array<std::string, kLetterCount> table = buildLetterMarkers();
    return table;
}

std::string withoutStar(std::string_view name)
{
    std::string s(name);
    s.erase(std::remove(s.begin(), s.end(), '*'), s.end());
    return s;
}

bool isRurirePratyahara(std::string_view name)
{
    static const std::string list = rurireList();
    // The names of the list, looked up whole (a name holds no comma; a text that does is looked
    // for in the list as written).
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> set;
        for (std::string_view item : splitViewsAt(list, ','))
            if (!item.empty())
                set.emplace(item);
        return set;
    }();
    const std::string plain = withoutStar(name);
    if (plain.empty())
        return false;
    if (plain.find(',') != std::string::npos)
        return list.find("," + plain + ",") != std::string::npos;
    return names.find(plain) != names.end();
}

std::vector<std::string> generatePratyaharas()
{
    struct Keyed {
        std::string key;
        std::string name;
    };
    std::vector<Keyed> sorted;
    sorted.reserve(kPratyaharaCount);
    for (const std::string& entry : letterMarkers()) {
        const std::vector<std::string_view> parts = splitItems(entry);
        for (std::size_t i = 1; i < parts.size(); ++i) {
            std::string name(parts[0]);
            name += parts[i];
            std::string keyText = name;
            sorted.push_back({makeSortKey(keyText, true), std::move(name)});
        }
    }
    // Keys have a fixed length, so key then name orders the whole "key|name" text: names with equal
    // keys (they differ by the digit only) follow their bytes, a name that begins another first
    // and a digit before a letter.
    std::sort(sorted.begin(), sorted.end(), [](const Keyed& a, const Keyed& b) {
        if (a.key != b.key)
            return a.key < b.key;
        return a.name < b.name;
    });
    std::vector<std::string> names;
    names.reserve(sorted.size());
    for (Keyed& k : sorted) {
        if (isRurirePratyahara(k.name))
            k.name += '*';
        names.push_back(std::move(k.name));
    }
    return names;
}

const std::vector<std::string>& allPratyaharas()
{
    static const std::vector<std::string> names = generatePratyaharas();
    return names;
}

bool isGeneratedPratyahara(std::string_view name)
{
    if (!name.empty() && name.back() == '*')
        name.remove_suffix(1);
    if (name.empty() || name.find('*') != std::string_view::npos)
        return false;
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> set;
        for (const std::string& n : allPratyaharas())
            set.insert(withoutStar(n));
        return set;
    }();
    return names.find(name) != names.end();
}

std::optional<std::string> expandPratyahara(std::string_view name)
{
    if (!isGeneratedPratyahara(name))
        return std::nullopt;
    const PratyaharaCut cut = cutPratyahara(withoutStar(name) + "*");
    if (!cut.valid)
        return std::nullopt;
    std::string letters;
    for (const std::string& sound : cut.sounds) {
        if (!letters.empty())
            letters += ", ";
        letters += sound;
    }
    return letters;
}

namespace {

constexpr const char* kSubscriptTwo = "\xE2\x82\x82"; // U+2082

std::string dvnUnicode(std::string_view roman) { return dvnGlyphsToUnicode(convertToDvn(roman)); }

} // namespace

std::string pratyaharaDisplayRoman(std::string_view name)
{
    const std::string plain = withoutStar(name);
    std::string out;
    for (char c : plain) {
        if (c == '2')
            out += kSubscriptTwo;
        else
            out += romanToIast(std::string_view(&c, 1));
    }
    return out;
}

std::string pratyaharaDisplayDvn(std::string_view name)
{
    const std::string plain = withoutStar(name);
    const std::size_t digit = plain.find('2');
    if (digit == std::string::npos)
        return dvnUnicode(plain);
    std::string before = plain.substr(0, digit);
    std::string after = plain.substr(digit + 1);
    if (after.empty())
        return dvnUnicode(before) + kSubscriptTwo;
    // The digit stands after a consonant whose name goes on with its vowel "a": the syllable is
    // written whole before the mark, the rest after it.
    if (!after.empty() && after.front() == 'a') {
        before += 'a';
        after.erase(0, 1);
    }
    return dvnUnicode(before) + kSubscriptTwo + dvnUnicode(after);
}

} // namespace morvena
