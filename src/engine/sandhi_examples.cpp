/*
 * Turns lists of word pairs to and from their text form and keeps one such list in memory in step
 * with a file on disk. A load replaces the list with what the file holds. An add or a remove first
 * normalises the typed text to a pair, then hands a small edit function to one shared routine,
 * which locks the folder, reads the file again, applies the edit, updates memory and writes the
 * file. The revision number moves when the list in memory is replaced, so readers can compare it
 * with the one they last saw.
 */
#include "engine/sandhi_examples.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>
#include <utility>

#include "corpus/atomic_write.h"
#include "lexicon/lexicon_table.h" // trimBlanks
#include "script/display_codec.h"
#include "script/sort_key.h"

namespace morvena {

namespace {

// Runs of blanks inside a word become one blank.
std::string squeezeBlanks(std::string_view word)
{
    std::string out;
    out.reserve(word.size());
    for (char c : word) {
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out += c;
    }
    return out;
}

// The views point into `text`, which must outlive them. A final line end adds no empty line:
// "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.push_back(line);
        pos = end + 1;
    }
    return out;
}

} // namespace

std::vector<SandhiPair> parseSandhiExamples(std::string_view text)
{
    std::vector<SandhiPair> examples;
    for (std::string_view raw : lines(text)) {
        // The lower-cased copy owns the bytes that the views below are cut from, so both words are
        // copied into strings before it goes.
        const std::string line = romanLowerCase(raw);
        const auto comma = line.find(',');
        if (comma == std::string::npos) {
            if (auto pair = splitSandhiText(line))
                examples.push_back(std::move(*pair));
            continue;
        }
        const std::string_view view(line);
        // Only the first comma separates: "a,b,c" gives "a" and "b,c".
        SandhiPair pair{std::string(trimBlanks(view.substr(0, comma))), std::string(trimBlanks(view.substr(comma + 1)))};
        if (!pair.first.empty() && !pair.second.empty())
            examples.push_back(std::move(pair));
    }
    return examples;
}

std::string formatSandhiExamples(const std::vector<SandhiPair>& examples)
{
    std::string out;
    for (const SandhiPair& e : examples) {
        out += e.first;
        out += ',';
        out += e.second;
        out += "\r\n";
    }
    return out;
}

std::string sandhiExampleText(const SandhiPair& example)
{
    return example.first + " + " + example.second;
}

bool parseSandhiExampleSource(std::string_view utf8, std::vector<SandhiExampleSource>& out, std::string* error)
{
    out.clear();
    int number = 0;
    for (std::string_view line : lines(utf8)) {
        // Notes and empty lines are counted too, so the number in the error is the line's place in
        // the source.
        ++number;
        line = trimBlanks(line);
        if (line.empty() || line.front() == '#')
            continue;
        bool exact = true;
        const std::string roman = iastToRoman(line, &exact);
        const auto equals = roman.find('=');
        std::optional<SandhiPair> pair;
        if (exact && equals != std::string::npos)
            pair = splitSandhiText(std::string_view(roman).substr(0, equals));
        // One test covers three failures, since `pair` stays empty when the conversion was not
        // exact, when there is no "=", and when the left side does not split. Past it, `equals` is
        // a valid position.
        if (!pair) {
            if (error)
                *error = "line " + std::to_string(number) + " is no \"first + second = result\"";
            return false;
        }
        std::string_view result = trimBlanks(std::string_view(roman).substr(equals + 1));
        constexpr std::string_view kWithinAWord = "(within a word)";
        // "hari + bhis = haribhis (within a word)" gives the result "haribhis" with firstIsPada
        // false.
        const bool withinAWord = result.ends_with(kWithinAWord);
        if (withinAWord)
            result = trimBlanks(result.substr(0, result.size() - kWithinAWord.size()));
        out.push_back({std::move(*pair), std::string(result), !withinAWord});
    }
    return true;
}

SandhiExampleStore::SandhiExampleStore(std::filesystem::path userFile, std::filesystem::path shippedFile,
                                       std::uint64_t sizeLimit)
    : userFile_(std::move(userFile)), shippedFile_(std::move(shippedFile)), sizeLimit_(sizeLimit)
{
}

bool SandhiExampleStore::readCurrent(std::vector<SandhiPair>& out, std::string* error) const
{
    out.clear();
    std::error_code ec;
    // The link itself is looked at, not its target, and only a definite "not found" counts as
    // absent. A dangling link or a folder that cannot be searched therefore leads to a read error
    // instead of a silent fall back to the shipped list, which a later change would write over the
    // user's own.
    const bool userHasOne = std::filesystem::symlink_status(userFile_, ec).type() != std::filesystem::file_type::not_found;
    const std::filesystem::path& source = userHasOne ? userFile_ : shippedFile_;
    if (!userHasOne && std::filesystem::symlink_status(source, ec).type() == std::filesystem::file_type::not_found)
        return true;
    std::string bytes;
    if (!readFileBytes(source, bytes, error, sizeLimit_))
        return false;
    out = parseSandhiExamples(bytes);
    return true;
}

bool SandhiExampleStore::load(std::string* error)
{
    // Counted even when the read fails, because the list is then emptied.
    ++revision_;
    return readCurrent(examples_, error);
}

std::vector<std::string> SandhiExampleStore::sortedTexts() const
{
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(examples_.size());
    for (const SandhiPair& e : examples_) {
        std::string text = sandhiExampleText(e);
        std::string keyText = text;
        keyed.emplace_back(makeSortKey(keyText, false), std::move(text));
    }
    // Pairs compare by key first and by text second, so texts with equal keys still come out in a
    // fixed order.
    std::stable_sort(keyed.begin(), keyed.end());
    std::vector<std::string> out;
    out.reserve(keyed.size());
    for (auto& k : keyed)
        out.push_back(std::move(k.second));
    return out;
}

template <typename Edit>
SandhiExampleStore::Outcome SandhiExampleStore::change(Edit edit, const char* doing)
{
    const std::string notDone = std::string("The example was not ") + doing + ". ";
    std::error_code ec;
    // The folder must exist before the lock is taken on it; a user without a file may not have one
    // yet.
    std::filesystem::create_directories(userFile_.parent_path(), ec);
    std::string why;
    // Another running copy holds the lock only while it writes: it is given a few seconds.
    // Without the lock the change is still made in memory, but the file is not written.
    std::string lockError;
    // Held until the function returns, so no other holder of the lock can write between the read
    // and the write below.
    const std::optional<FolderLock> lock =
        FolderLock::acquire(userFile_.parent_path(), &lockError, std::chrono::seconds(5));

    std::vector<SandhiPair> current;
    if (!readCurrent(current, &why))
        return {Change::Refused, notDone + "The examples file could not be read, so it is not written over:\n\n" + why
                                     + "."};
    if (isReadOnlyFile(userFile_))
        return {Change::Refused, notDone + "The examples file " + userFile_.string() + " is read-only."};

    // True when the file no longer matches memory, for instance after another running copy added
    // an example.
    const bool reloaded = current != examples_;
    std::vector<SandhiPair> edited = current;
    const bool changed = edit(edited);
    const std::string text = changed ? formatSandhiExamples(edited) : std::string();
    const bool tooLarge = text.size() > sizeLimit_;
    // Drops the edit but keeps what was read, so memory can still take over another copy's changes
    // although this one is refused.
    if (tooLarge)
        edited = current;
    if (reloaded || edited != current) {
        examples_ = edited;
        ++revision_;
    }
    if (tooLarge)
        return {Change::Refused, notDone + "The examples file would grow beyond " + std::to_string(sizeLimit_)
                                     + " bytes."};
    // If another copy has already added the same pair, the edit finds nothing to do but the list
    // here has grown: Done, with no write.
    if (!changed)
        return {reloaded ? Change::Done : Change::Unchanged, {}};
    if (!lock)
        return {Change::NotSaved, "The examples could not be saved: " + lockError};
    // The whole list goes to the user's file, so the first change also copies the shipped examples
    // there. Deleting the last example leaves an empty file, which still counts as the user's own
    // and keeps the shipped list from returning. After a failed write the edit lives in memory
    // only until a later change or load reads the file again.
    if (!writeFileAtomically(userFile_, text, &why))
        return {Change::NotSaved, "The examples could not be saved: " + why};
    return {Change::Done, {}};
}

SandhiExampleStore::Outcome SandhiExampleStore::add(std::string_view typed)
{
    const std::string text = romanLowerCase(typed);
    auto pair = splitSandhiText(text);
    if (!pair)
        return {Change::Refused, kSandhiNotAPair};
    if (std::string problem = sandhiInputProblem(text); !problem.empty())
        return {Change::Refused, std::move(problem)};
    pair->first = squeezeBlanks(pair->first);
    pair->second = squeezeBlanks(pair->second);
    // "a,b" and "c" would be written as "a,b,c" and read back as "a" and "b,c".
    if (pair->first.find(',') != std::string::npos || pair->second.find(',') != std::string::npos)
        return {Change::Refused, "A comma cannot stand in a word of an example."};
    return change(
        [&](std::vector<SandhiPair>& list) {
            // The search runs on the list just read from the file, so a pair saved by another copy
            // counts as a duplicate.
            if (std::find(list.begin(), list.end(), *pair) != list.end())
                return false;
            list.push_back(*pair);
            return true;
        },
        "added");
}

SandhiExampleStore::Outcome SandhiExampleStore::remove(std::string_view typed)
{
    // The typed text is not put through the derivation's input check here, so a listed pair that
    // `add` would refuse can still be deleted.
    auto pair = splitSandhiText(romanLowerCase(typed));
    if (!pair)
        return {Change::Unchanged, {}};
    pair->first = squeezeBlanks(pair->first);
    pair->second = squeezeBlanks(pair->second);
    return change(
        [&](std::vector<SandhiPair>& list) {
            // Only the first match goes; reading a file does not drop repeated pairs, so an equal
            // one further down stays.
            const auto it = std::find(list.begin(), list.end(), *pair);
            if (it == list.end())
                return false;
            list.erase(it);
            return true;
        },
        "deleted");
}

} // namespace morvena
