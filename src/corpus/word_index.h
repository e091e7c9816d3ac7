#pragma once

// The word index `rurire.idx`: for each of the six search topics ("Sutra", "Vartika", "Kashika",
// "Siddhanta Kaumudi", "Madhya Kaumudi", "Laghu Kaumudi") the Roman and the Devanagari words a user
// can pick as a search word. The file is text read item by item; marker items choose the list the
// following words go to.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

inline constexpr int kWordTopicCount = 6;
inline constexpr std::string_view kWordIndexFileName = "rurire.idx";

// The twelve word lists (`lstWIdxE(0..5)`, `lstWIdxD(0..5)`). Each entry is one blank followed by
// the word, as the Search window's incremental lookup expects.
struct WordIndex {
    std::array<std::vector<std::string>, kWordTopicCount> wordsE;
    std::array<std::vector<std::string>, kWordTopicCount> wordsD;

    void clear();
    bool empty() const;
};

// Splits the text into items the way the file is read: an item ends at a line end or a comma,
// leading blanks are skipped, and an item opening with a double quote runs to the closing quote
// (both quotes dropped). Empty lines give no item.
std::vector<std::string> splitWordIndexItems(std::string_view text);

// Appends the words of the file's text to the lists in file order (never empties a list).
void parseWordIndex(std::string_view text, WordIndex& index);

// The largest word index read: many times what a full corpus's index takes.
inline constexpr std::uint64_t kMaxWordIndexSize = 64u << 20;

// Reads `path` and appends its words. On failure returns false with `error` set to
// "Error loading Index File: rurire.idx" and a line with the reason (a file larger than
// `sizeLimit` is refused before it is read); lists keep what they had.
bool loadWordIndex(const std::filesystem::path& path, WordIndex& index, std::string* error = nullptr,
                   std::uint64_t sizeLimit = kMaxWordIndexSize);

// Words (without the leading blank) of every list, in the order the writer puts them out.
struct WordIndexSource {
    std::array<std::vector<std::string>, kWordTopicCount> wordsE;
    std::array<std::vector<std::string>, kWordTopicCount> wordsD;
};

// The text of a word index file whose sections each fill their own list when read back: the
// default section, then "SUD7", "SUT7", … "SUD3", "SUT3", "SUD1". A word that would not come back
// unchanged (empty, holding a line end, or holding both a comma and a double quote) is left out
// and counted in `skipped`.
std::string buildWordIndexText(const WordIndexSource& source, int* skipped = nullptr);
bool writeWordIndexFile(const std::filesystem::path& path, const WordIndexSource& source, std::string* error = nullptr);

} // namespace morvena
