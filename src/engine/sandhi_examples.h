#pragma once

// The Sandhi examples: word pairs offered in the entry box of every Sandhi window. The file
// "sandhi.smp" holds one pair a line, "first,second", RomanEncoding bytes, lines ended by CR LF.
// The user's own copy lives in the user's data folder; until the user adds or deletes an example
// the copy shipped beside the program is read instead. One store serves all windows, so every
// window lists the same examples and a change made in one window is kept for all.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sandhi_input.h"

namespace morvena {

inline constexpr const char* kSandhiExamplesFileName = "sandhi.smp";

// Reads the text of an examples file: each line lower-cased and split at its first comma, both
// words trimmed; a line without a comma is split as typed text is (at "+" or a blank). Empty
// lines, and lines that give no two words, are skipped.
std::vector<SandhiPair> parseSandhiExamples(std::string_view text);

// The text of an examples file: "first,second" and CR LF for each pair.
std::string formatSandhiExamples(const std::vector<SandhiPair>& examples);

// How an example shows in the entry box's list: first + " + " + second.
std::string sandhiExampleText(const SandhiPair& example);

// One line of the readable source of the shipped examples file: "first + second = result" in
// IAST (UTF-8), turned into RomanEncoding bytes. A result followed by "(within a word)" joins a
// stem and what follows it inside one word, so the first part is no pada.
struct SandhiExampleSource {
    SandhiPair pair;
    std::string result;
    bool firstIsPada = true;
};
// Reads the source: lines starting with "#" and empty lines are notes. False, with `error` naming
// the line, for a line that is no "first + second = result" or holds a character without a byte.
bool parseSandhiExampleSource(std::string_view utf8, std::vector<SandhiExampleSource>& out, std::string* error);

// The largest examples file that is read: a line holds two words of at most 256 bytes each, and
// a thousand such lines are far more than anyone keeps.
inline constexpr std::uint64_t kMaxSandhiExamplesFileSize = 1u << 20;

class SandhiExampleStore {
public:
    // `userFile` is read and written; `shippedFile` is only read, while `userFile` does not exist.
    // Files larger than `sizeLimit` bytes are refused unread, and no file larger is written.
    SandhiExampleStore(std::filesystem::path userFile, std::filesystem::path shippedFile,
                       std::uint64_t sizeLimit = kMaxSandhiExamplesFileSize);

    // Reads the user's file, or the shipped one when the user has none. A missing file is an
    // empty list. False, with `error` set, when a file exists but cannot be read (no regular
    // file, unreadable, too large); the list is then empty and the file is left alone.
    bool load(std::string* error = nullptr);

    // The examples in the order of the file, new ones at the end.
    const std::vector<SandhiPair>& examples() const { return examples_; }
    // The list texts in Sanskrit alphabetical order, as the entry boxes show them.
    std::vector<std::string> sortedTexts() const;
    // Grows by one with every change, so windows can tell that their lists are out of date.
    std::uint64_t revision() const { return revision_; }

    enum class Change { Done, Unchanged, Refused, NotSaved };
    struct Outcome {
        Change change = Change::Unchanged;
        std::string message; // why it was refused or not saved (UTF-8)
    };

    // Every change works on the file as it stands: under the folder's lock the file is read
    // again (so what another running copy of the program wrote is kept), the change is made to
    // what was read and the file is written whole. A file that cannot be read is never written:
    // the change is Refused with the reason, and so it is when the user's file is read-only.
    // When the file read again differs from the list in memory, the result is Done even when the
    // change itself was already made, since the list has changed.

    // Adds the typed text as an example: lower-cased, split as the Sandhi window splits it, blanks
    // inside a word run together. A pair already listed is Unchanged. Text that is no pair, or
    // that a derivation would refuse, or a word with a comma (the file's separator) is Refused.
    // When the file cannot be written the example stays in the list and the result is NotSaved.
    Outcome add(std::string_view typed);

    // Removes the example that the typed text names (compared as a pair, lower-cased); Unchanged
    // when there is none. NotSaved when the file cannot be written: the example is gone from the
    // list all the same.
    Outcome remove(std::string_view typed);

    const std::filesystem::path& userFile() const { return userFile_; }

private:
    // Reads the file that holds the examples now into `out`; false with `error` when it cannot.
    bool readCurrent(std::vector<SandhiPair>& out, std::string* error) const;
    // The shared steps of add and remove: `change` edits the list read again and says whether it
    // changed anything.
    template <typename Edit>
    Outcome change(Edit edit, const char* doing);

    std::filesystem::path userFile_;
    std::filesystem::path shippedFile_;
    std::uint64_t sizeLimit_;
    std::vector<SandhiPair> examples_;
    std::uint64_t revision_ = 0;
};

} // namespace morvena
