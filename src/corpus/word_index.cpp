/*
 * Turns the text of a word index into word lists by script and topic, and writes such text from
 * lists. Reading splits the text into items; a marker item sets a flag that stays set, and any
 * other item goes to the list of the highest-ranked flag set so far. Writing therefore has to put
 * its sections in rising rank, or words would come back in the wrong list. Loading checks and
 * reads the whole file before parsing, so a failed load leaves the index as it was.
 */
#include "corpus/word_index.h"

#include "corpus/atomic_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace morvena {

namespace {

// The list a word goes to: `devanagari` selects lstWIdxD, `topic` the index 0..5.
struct Target {
    bool devanagari = false;
    int topic = 0;
};

// Markers in the order that decides where a word goes: the first set flag wins.
struct RankedMarker {
    std::string_view name;
    Target target;
};
constexpr RankedMarker kRanked[] = {
    {"SUD1", {true, 0}},  {"SUT3", {false, 1}}, {"SUD3", {true, 1}},  {"SUT4", {false, 2}},
    {"SUD4", {true, 2}},  {"SUT5", {false, 3}}, {"SUD5", {true, 3}},  {"SUT6", {false, 4}},
    {"SUD6", {true, 4}},  {"SUT7", {false, 5}}, {"SUD7", {true, 5}},
};
// Recognised so that they are not taken for words, but they set no flag. Words before the first
// ranked marker go to wordsE[0], the default Target.
constexpr std::string_view kDefaultMarkers[] = {"SUT1", "SUT2", "IDX"};

// Tells the builder which words it can't write: the parser compares items after their quotes are
// gone, so even a quoted "SUT3" would act as a marker.
bool isMarker(std::string_view item)
{
    for (auto m : kDefaultMarkers)
        if (item == m)
            return true;
    for (const auto& r : kRanked)
        if (item == r.name)
            return true;
    return false;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

} // namespace

void WordIndex::clear()
{
    for (auto& l : wordsE)
        l.clear();
    for (auto& l : wordsD)
        l.clear();
}

bool WordIndex::empty() const
{
    for (const auto& l : wordsE)
        if (!l.empty())
            return false;
    for (const auto& l : wordsD)
        if (!l.empty())
            return false;
    return true;
}

// Leading blanks are skipped and trailing ones kept. Quotes count only at the start of an item and
// have no escape; inside them commas and line ends are text, and an unclosed quote runs to the
// end. Thus a, "b,c"x gives the items a and b,c. An empty unquoted item is dropped, but "" gives
// an empty one.
std::vector<std::string> splitWordIndexItems(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipTerminator = [&] {
        if (i < n && text[i] == ',') {
            ++i;
        } else if (i < n && text[i] == '\r') {
            ++i;
            if (i < n && text[i] == '\n')
                ++i;
        } else if (i < n && text[i] == '\n') {
            ++i;
        }
    };
    while (i < n) {
        while (i < n && text[i] == ' ')
            ++i;
        if (i >= n)
            break;
        if (text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? n : close;
            items.emplace_back(text.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? n : close + 1;
            // Whatever stands between the closing quote and the next separator is not part of an item.
            while (i < n && text[i] != ',' && !isLineEnd(text[i]))
                ++i;
            skipTerminator();
            continue;
        }
        const std::size_t start = i;
        while (i < n && text[i] != ',' && !isLineEnd(text[i]))
            ++i;
        if (i > start)
            items.emplace_back(text.substr(start, i - start));
        skipTerminator();
    }
    return items;
}

// Appends to the lists without clearing them, so parsing into a filled index adds to what it
// holds.
void parseWordIndex(std::string_view text, WordIndex& index)
{
    bool flags[std::size(kRanked)] = {};
    for (const std::string& item : splitWordIndexItems(text)) {
        bool marker = false;
        for (auto m : kDefaultMarkers)
            if (item == m)
                marker = true; // this group never changes where a word goes
        for (std::size_t r = 0; r < std::size(kRanked) && !marker; ++r) {
            if (item == kRanked[r].name) {
                // Never reset within one parse: once SUT3 is seen, a later SUT4 changes nothing,
                // because SUT3 ranks higher.
                flags[r] = true;
                marker = true;
            }
        }
        if (marker)
            continue;
        Target target;
        for (std::size_t r = 0; r < std::size(kRanked); ++r) {
            if (flags[r]) {
                target = kRanked[r].target;
                break;
            }
        }
        auto& list = target.devanagari ? index.wordsD[target.topic] : index.wordsE[target.topic];
        // The stored word has one blank more in front than the item in the text.
        list.push_back(" " + item);
    }
}

bool loadWordIndex(const std::filesystem::path& path, WordIndex& index, std::string* error, std::uint64_t sizeLimit)
{
    // Only a regular file is read: a pipe or a device by the name would hold the program up.
    std::error_code typeError;
    const auto type = std::filesystem::status(path, typeError).type();
    // A missing file passes, so that fopen below fails and supplies the system's reason.
    if (!typeError && type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found) {
        if (error)
            *error = "Error loading Index File: " + std::string(kWordIndexFileName) + "\n" + path.string()
                + " is not a regular file; it was not read";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error)
            *error = "Error loading Index File: " + std::string(kWordIndexFileName) + "\n" + std::strerror(errno);
        return false;
    }
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (!sizeError && size > sizeLimit) {
        std::fclose(f);
        if (error)
            *error = "Error loading Index File: " + std::string(kWordIndexFileName) + "\n" + path.string() + " is "
                + std::to_string(size) + " bytes long, more than a word index can be; it was not read";
        return false;
    }
    std::string text;
    char buf[65536];
    std::size_t got = 0;
    bool tooLong = false;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Checked again while reading, since the size may have been unavailable above or the file
        // may have grown; testing before the append keeps text within the limit.
        if (text.size() + got > sizeLimit) {
            tooLong = true;
            break;
        }
        text.append(buf, got);
    }
    // Must be asked before fclose, which ends the life of the stream.
    const bool readFailed = std::ferror(f) != 0;
    std::fclose(f);
    if (readFailed || tooLong) {
        if (error)
            *error = "Error loading Index File: " + std::string(kWordIndexFileName) + "\n"
                + (tooLong ? path.string() + " is longer than a word index can be; it was not read" : "Read error");
        return false;
    }
    parseWordIndex(text, index);
    return true;
}

std::string buildWordIndexText(const WordIndexSource& source, int* skipped)
{
    int dropped = 0;
    std::string out;
    auto put = [&](std::string_view word) {
        const bool bad = word.empty() || word.find_first_of("\r\n") != std::string_view::npos || isMarker(word);
        // Quotes are needed where the splitter would cut at a comma, skip a leading blank or take
        // a leading quote as an opening one. With no escape for quotes, a word that needs them and
        // also contains one is dropped: a"b is written plainly, a,"b is skipped.
        const bool needsQuotes = !bad && (word.find(',') != std::string_view::npos || word.front() == ' ' || word.front() == '"');
        if (bad || (needsQuotes && word.find('"') != std::string_view::npos)) {
            ++dropped;
            return;
        }
        if (needsQuotes) {
            out += '"';
            out += word;
            out += '"';
        } else {
            out += word;
        }
        out += "\r\n";
    };
    auto section = [&](std::string_view marker, const std::vector<std::string>& words) {
        out += marker;
        out += "\r\n";
        for (const auto& w : words)
            put(w);
    };
    section("SUT1", source.wordsE[0]);
    // Runs through kRanked from its last entry to its first, so each marker outranks those already
    // set: topic 5 gives SUD7 then SUT7, topic 1 gives SUD3 then SUT3. SUD1 outranks them all and
    // must come last; written earlier, it would draw every later word into wordsD[0].
    for (int topic = 5; topic >= 1; --topic) {
        const std::string t = std::to_string(topic + 2);
        section("SUD" + t, source.wordsD[topic]);
        section("SUT" + t, source.wordsE[topic]);
    }
    section("SUD1", source.wordsD[0]);
    if (skipped)
        *skipped = dropped;
    return out;
}

// No counter is passed on, so the caller does not learn how many words were dropped; error
// concerns the writing alone.
bool writeWordIndexFile(const std::filesystem::path& path, const WordIndexSource& source, std::string* error)
{
    return writeFileAtomically(path, buildWordIndexText(source), error);
}

} // namespace morvena
