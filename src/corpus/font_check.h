#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// Which fonts show Sanskrit. Nothing is ever copied into a system folder: the program uses a
// suitable font that is already installed, or else loads the font file shipped in the data folder
// for the current run only. These functions make the decision over plain lists; the Qt layer
// (platform/font_check_qt.h) gathers the lists and loads the file.

inline constexpr std::string_view kDvnFontFile = "zrksns10.ttf";
inline constexpr std::string_view kRomanFontFile = "tmsorvne.ttf";

// Installed families preferred for Devanagari, best first.
inline constexpr std::string_view kDvnPreferredFamilies[] = {"Noto Serif Devanagari", "Noto Sans Devanagari"};
// Installed serif families preferred for Roman transliteration, best first.
inline constexpr std::string_view kRomanPreferredFamilies[] = {"Noto Serif", "DejaVu Serif", "Liberation Serif",
                                                               "FreeSerif"};

// The letters a Roman font must have to show IAST: the vowels, consonants and marks with
// diacritics, small and capital.
inline constexpr char32_t kIastLetters[] = {
    U'ā', U'ī', U'ū', U'ṛ', U'ṝ', U'ḷ', U'ḹ', U'ṅ', U'ñ', U'ṭ', U'ḍ', U'ṇ', U'ś', U'ṣ', U'ṃ', U'ḥ',
    U'Ā', U'Ī', U'Ū', U'Ṛ', U'Ṝ', U'Ḷ', U'Ḹ', U'Ṅ', U'Ñ', U'Ṭ', U'Ḍ', U'Ṇ', U'Ś', U'Ṣ', U'Ṃ', U'Ḥ',
};

enum class FontSource {
    Installed,  // use `family`, already installed
    DataFolder, // load `fontFile` from the data folder for this run
    Missing,    // no font: the lists keep their default font
};

struct FontDecision {
    FontSource source = FontSource::Missing;
    std::string family;
    std::filesystem::path fontFile;
    bool ok() const { return source != FontSource::Missing; }
};

// The Devanagari font: a preferred installed family, else any installed family able to show
// Devanagari (in the order given), else "zrksns10.ttf" from the data folder, else missing.
// `devanagariFamilies` lists the installed families that support Devanagari;
// `dataFolderFiles` the file names in `dataDir`.
FontDecision dvnFontOk(const std::vector<std::string>& devanagariFamilies,
                       const std::vector<std::string>& dataFolderFiles, const std::filesystem::path& dataDir);

// The Roman font: the same order over `iastFamilies` (installed families that have every letter
// of kIastLetters) and "tmsorvne.ttf".
FontDecision romanFontOk(const std::vector<std::string>& iastFamilies, const std::vector<std::string>& dataFolderFiles,
                         const std::filesystem::path& dataDir);

// The names of the ordinary files in `dir`; empty when the folder cannot be read.
std::vector<std::string> listDataFolder(const std::filesystem::path& dir);

} // namespace morvena
