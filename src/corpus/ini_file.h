#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// The largest settings file read: the program's own hold a few lines; anything larger is refused
// with a message naming it rather than read into memory.
inline constexpr std::uint64_t kMaxSettingsFileSize = 4u << 20;

// A small INI file with the semantics of the classic profile functions:
// - "[Section]" lines open sections; "key=value" lines inside them hold values; other lines
//   (comments, blank lines, text without "=") are kept but carry no value;
// - section and key names compare case-insensitively (ASCII) and are trimmed;
// - values are trimmed of blanks, tabs and carriage returns, and one pair of matching
//   surrounding quotes is removed; a value is taken whole (commas and all), never cut to a buffer length;
// - the first of several equal sections or keys is the one read and replaced;
// - a write replaces the value in place, adds a missing key at the end of its section and a
//   missing section at the end of the file, and leaves every other line as it was.
// Text is 8-bit bytes, without character-set conversion. Lines end in CR LF or LF; a write keeps
// the file's line ending (CR LF for a new file).
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::string_view text) { parse(text); }

    // Reads `path`. A missing file is an empty one (result true); a file that exists but cannot be
    // read gives false with `error` set.
    bool load(const std::filesystem::path& path, std::string* error = nullptr);

    // Writes the file through a temporary file renamed over the old one.
    bool save(const std::filesystem::path& path, std::string* error = nullptr) const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    std::string text() const;

private:
    void parse(std::string_view text);

    std::vector<std::string> lines_;
    std::string eol_ = "\r\n";
    bool finalEol_ = true;
};

// Reads one value the way the profile functions do: `defaultValue` when the file, the section or
// the key is missing. The value is cut at its first NUL byte, and nowhere else.
std::string readProfileString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue = {});

// Sets one value in the file (creating the file when missing). False, with `error` set, when the
// file cannot be read or written; the old file is then untouched.
bool writeProfileString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error = nullptr);

} // namespace morvena
