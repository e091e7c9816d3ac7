#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// The two small settings files:
// - "rurire.ini" remembers the data folder: section "Settings", key "Dir". The program keeps it
//   in the user's config folder; every function here takes its path from the caller.
// - "rurire.clr" in the data folder holds the user colours of the detail pane: section
//   "Settings", key "Color", a comma-separated list of numbers red + 256 green + 65536 blue.
inline constexpr std::string_view kIniFileName = "rurire.ini";
inline constexpr std::string_view kColorFileName = "rurire.clr";
inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kDirKey = "Dir";
inline constexpr std::string_view kColorKey = "Color";

// The fixed head of every colour table: black, (125,0,0), (0,0,125), (0,125,0).
inline constexpr std::string_view kFixedColorTable =
    "{\\colortbl\\red0\\green0\\blue0;\\red125\\green0\\blue0;\\red0\\green0\\blue125;\\red0\\green125\\blue0;";

// Reads "Dir"; when it is empty (no file, no key, empty value) writes `dataDir` as "Dir".
// The result of the write is returned for callers that care; start-up ignores it.
bool checkIniDir(const std::filesystem::path& iniPath, const std::string& dataDir);

// Reads "Dir"; a non-empty value becomes `dataDir`, otherwise `dataDir` is left as it is. The
// value is used whole, however long.
void readIniDir(const std::filesystem::path& iniPath, std::string& dataDir);

// Writes "Dir" = `dataDir` (start-up records the settled data folder on every start).
bool writeIniDir(const std::filesystem::path& iniPath, const std::string& dataDir, std::string* error = nullptr);

// The colour file of a data folder.
std::filesystem::path colorFilePath(const std::string& dataDir);

struct RgbColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const RgbColor&) const = default;
};

// Turns one colour text into its three parts: the leading number as a numeric text reader takes
// it (leading blanks skipped, a text without a number is 0), rounded to the nearest integer v with
// halves going to the even neighbour; red = low 8 bits of v, green = low 8 bits of v / 256 and
// blue = low 8 bits of v / 65536 (divisions truncated toward zero). A value too large for an
// integer is first taken modulo 2^24, so no colour text can fail.
RgbColor colorFromText(std::string_view text);

// The user colours and the RTF colour table built from them.
class ColorSettings {
public:
    ColorSettings() = default;

    // Rebuilds rtfColorTable(): the fixed head, one "\redR\greenG\blueB;" entry per user colour,
    // then "}" CR LF. With `fromCache` false the "Color" value is read from `colorFile` first; a
    // non-empty value replaces userColors() (split at every ","), a missing file or empty value
    // leaves the list alone and adds no user colour in this call. With `fromCache` true the kept
    // list is used without reading the file.
    void makeColorTable(bool fromCache, const std::filesystem::path& colorFile = {});

    const std::string& rtfColorTable() const { return rtfColorTable_; }
    const std::vector<std::string>& userColors() const { return userColors_; }
    // The list read last, each text without its surrounding blanks, joined with commas again:
    // what the saver writes back as "Color".
    std::string userColorValue() const;

private:
    std::vector<std::string> userColors_;
    std::string rtfColorTable_ = std::string(kFixedColorTable) + "}\r\n";
};

// The user's data folder whose "fonts/" subfolder holds the user's own fonts
// ($XDG_DATA_HOME, else ~/.local/share), with exactly one trailing "/". Callers append
// "fonts/" and a font file name to look for an installed font.
std::string getWinDir();

// True when `path` names an existing ordinary file; folders and hidden files (names starting
// with ".") do not count.
bool fileExists(const std::filesystem::path& path);

} // namespace morvena
