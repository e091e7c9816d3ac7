/*
 * Splits the comma-separated list once into items and answers two kinds of question from it: where
 * a sound stands, and which sounds a pratyāhāra name covers. Position lookups go through a table
 * built from the items on first use, and the tests for a sound and for a word's first or last
 * sound rest on them. Cutting a pratyāhāra searches the list text itself, yet reports positions on
 * the same 1-based byte scale, so the two can be compared.
 */
#include "engine/sound_list.h"

#include <algorithm>

namespace morvena {

const std::vector<std::string>& soundListItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v;
        std::size_t from = 0;
        while (true) {
            const std::size_t at = kSoundList.find(',', from);
            v.emplace_back(kSoundList.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
            if (at == std::string_view::npos)
                break;
            from = at + 1;
        }
        return v;
    }();
    return items;
}

namespace {

// Positions of the items of one and two bytes, looked up by their bytes; longer items are few.
struct PositionTable {
    // Indexed by byte value, or by first byte * 256 + second byte; 0 means no such item, which is
    // why stored positions start at 1.
    std::vector<int> one = std::vector<int>(256, 0);
    std::vector<int> two = std::vector<int>(65536, 0);
    PositionTable() {
        std::size_t pos = 0;
        for (const std::string& item : soundListItems()) {
            const int p = static_cast<int>(pos) + 1;
            // Roman bytes above 0x7F may be negative as char, so each is cast before it serves as
            // an index.
            if (item.size() == 1 && one[static_cast<unsigned char>(item[0])] == 0)
                one[static_cast<unsigned char>(item[0])] = p;
            else if (item.size() == 2) {
                const std::size_t key = static_cast<unsigned char>(item[0]) * 256u + static_cast<unsigned char>(item[1]);
                if (two[key] == 0)
                    two[key] = p;
            }
            // The extra 1 steps over the comma: "a" gets position 1 and the item after it position
            // 3.
            pos += item.size() + 1;
        }
    }
};

} // namespace

int soundPos(std::string_view s) {
    if (s.empty() || s.size() > 3)
        return 0;
    static const PositionTable table;
    if (s.size() == 1)
        return table.one[static_cast<unsigned char>(s[0])];
    if (s.size() == 2)
        return table.two[static_cast<unsigned char>(s[0]) * 256u + static_cast<unsigned char>(s[1])];
    // "," + s + "," inside "," + list + ",": the item must stand whole between commas.
    std::size_t pos = 0;
    // Only three-byte strings get this far, so the scan can match just "õ2*".
    for (const std::string& item : soundListItems()) {
        if (item == s)
            return static_cast<int>(pos) + 1;
        pos += item.size() + 1;
    }
    return 0;
}

bool isSound(std::string_view s) {
    return !s.empty() && s.find('*') == std::string_view::npos && s != "h2" && soundPos(s) > 0;
}

// Two bytes are tried first, or a word ending in "bh" would give "h". The single byte of the
// fallback is returned without a check that it is a sound.
std::string lastSound(std::string_view word) {
    if (word.size() >= 2 && isSound(word.substr(word.size() - 2)))
        return std::string(word.substr(word.size() - 2));
    return std::string(word.substr(word.empty() ? 0 : word.size() - 1));
}

std::string firstSound(std::string_view word) {
    if (word.size() >= 2 && isSound(word.substr(0, 2)))
        return std::string(word.substr(0, 2));
    return std::string(word.substr(0, std::min<std::size_t>(1, word.size())));
}

// For "ik*" the head "i" is at offset 4 and the comma before "k*" at 22, so start is 5, markerPos
// is 24, and the eight vowels between are kept while "õ*" is skipped.
PratyaharaCut cutPratyahara(std::string_view name) {
    PratyaharaCut cut;
    const bool second = name.size() >= 2 && name.substr(name.size() - 2) == "2*";
    const std::size_t markerLen = second ? 3 : 2;
    if (name.size() <= markerLen || name.back() != '*')
        return cut;
    std::string head(name.substr(0, name.size() - markerLen));
    const std::string marker(name.substr(name.size() - markerLen));
    // A head of "a" alone is the vowel itself and must stay, as in "ac*".
    if (head.size() >= 2 && head.back() == 'a')
        head.pop_back();
    // The head is searched as head + "," from the start of the list, the marker as "," + marker
    // from the head on, so "ja" finds "j" and not "jh", and "õ2*" the second ṇ marker.
    const std::string list(kSoundList);
    std::size_t start = std::string::npos;
    if (list.compare(0, head.size() + 1, head + ",") == 0)
        start = 0;
    else {
        const std::size_t at = list.find("," + head + ",");
        if (at != std::string::npos)
            start = at + 1;
    }
    if (start == std::string::npos)
        return cut;
    // Searching from the head on means a marker that stands only before it leaves the cut invalid.
    const std::size_t end = list.find("," + marker, start);
    if (end == std::string::npos)
        return cut;
    // The marker must stand as a whole item ("õ*" is not the start of "õ2*").
    const std::size_t afterMarker = end + 1 + marker.size();
    if (afterMarker < list.size() && list[afterMarker] != ',')
        return cut;
    cut.valid = true;
    cut.start = static_cast<int>(start) + 1;
    cut.markerPos = static_cast<int>(end) + 2;
    std::size_t from = start;
    while (from < end + 1) {
        std::size_t at = list.find(',', from);
        if (at == std::string::npos || at > end)
            at = end;
        std::string item = list.substr(from, at - from);
        from = at + 1;
        if (item.empty() || item.find('*') != std::string::npos)
            continue;
        // A cut running from the first h to "l*" therefore lists "h" twice.
        if (item == "h2")
            item = "h";
        cut.sounds.push_back(std::move(item));
    }
    return cut;
}

std::string pratyaharaSounds(std::string_view name) {
    std::string out;
    for (const std::string& s : cutPratyahara(name).sounds) {
        if (!out.empty())
            out += ',';
        out += s;
    }
    return out;
}

} // namespace morvena
