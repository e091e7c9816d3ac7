/*
 * Keeps the data folder's name in an ini file, turns a list of colour numbers into an RTF colour
 * table, and answers two questions about paths on disk. The ini functions share one section name
 * and reach the file through the profile-string helpers. For colours, makeColorTable splits the
 * stored value, colorFromText turns each piece into three bytes, and the results go between the
 * fixed head and the closing brace. The split list stays in the object, so the table can be
 * rebuilt without the file.
 */
#include "corpus/settings.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "corpus/ini_file.h"
#include "script/text_util.h"

namespace morvena {

bool checkIniDir(const std::filesystem::path& iniPath, const std::string& dataDir)
{
    if (!readProfileString(iniPath, kSettingsSection, kDirKey).empty())
        return true;
    return writeIniDir(iniPath, dataDir);
}

void readIniDir(const std::filesystem::path& iniPath, std::string& dataDir)
{
    std::string value = readProfileString(iniPath, kSettingsSection, kDirKey);
    if (!value.empty())
        dataDir = std::move(value);
}

bool writeIniDir(const std::filesystem::path& iniPath, const std::string& dataDir, std::string* error)
{
    // The error code keeps create_directories from throwing. It is not looked at, so the result
    // comes from the write alone.
    std::error_code ec;
    if (iniPath.has_parent_path())
        std::filesystem::create_directories(iniPath.parent_path(), ec);
    return writeProfileString(iniPath, kSettingsSection, kDirKey, dataDir, error);
}

std::filesystem::path colorFilePath(const std::string& dataDir)
{
    return std::filesystem::path(dataDir) / kColorFileName;
}

namespace {

// The leading number of a text, as a numeric text reader takes it: blanks skipped, an optional
// sign, digits with an optional decimal point, an optional exponent; 0 when no digit comes.
double leadingNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // Collects only what from_chars accepts: it takes no leading plus sign, so that is dropped,
    // and a "d" exponent is stored as "e".
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            number += '-';
        ++i;
    }
    const auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    size_t digits = 0;
    while (digit(i)) {
        number += text[i++];
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (digit(i)) {
            number += text[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        // The exponent counts only when a digit follows: "1d3" gives 1000, while "12e" stays 12.
        size_t k = i + 1;
        std::string exponent = "e";
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            exponent += text[k++];
        if (digit(k)) {
            while (digit(k))
                exponent += text[k++];
            number += exponent;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return number.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    return value;
}

// Examples: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd) gives -2.
double roundHalfEven(double x)
{
    const double floor = std::floor(x);
    const double diff = x - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

} // namespace

RgbColor colorFromText(std::string_view text)
{
    double v = roundHalfEven(leadingNumber(text));
    if (!std::isfinite(v))
        return {};
    // Converting a double outside the range of int64_t is undefined, so the value is reduced
    // before the cast.
    if (std::fabs(v) >= 4611686018427387904.0) // 2^62: beyond any integer, keep the colour bits only
        v = std::fmod(v, 16777216.0);
    const auto n = static_cast<int64_t>(v);
    // Example: 33023 = 255 + 128 * 256 gives red 255, green 128, blue 0.
    return RgbColor{static_cast<int>(n & 0xFF), static_cast<int>((n / 256) & 0xFF),
                    static_cast<int>((n / 65536) & 0xFF)};
}

void ColorSettings::makeColorTable(bool fromCache, const std::filesystem::path& colorFile)
{
    // Starting again from the fixed head keeps repeated calls from piling up entries.
    rtfColorTable_.assign(kFixedColorTable);
    bool addColors = fromCache;
    if (!fromCache) {
        const std::string value = readProfileString(colorFile, kSettingsSection, kColorKey);
        if (!value.empty()) {
            userColors_ = splitAt(value, ',');
            addColors = true;
        }
    }
    if (addColors) {
        for (const std::string& text : userColors_) {
            const RgbColor c = colorFromText(text);
            rtfColorTable_ += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" +
                              std::to_string(c.blue) + ";";
        }
    }
    rtfColorTable_ += "}\r\n";
}

std::string ColorSettings::userColorValue() const
{
    std::string joined;
    for (size_t i = 0; i < userColors_.size(); ++i) {
        if (i)
            joined += ',';
        // Blanks are trimmed only in this copy; the kept list stays as it was split.
        joined += trimEnds(userColors_[i], kBlanksTabs);
    }
    return joined;
}

std::string getWinDir()
{
    std::string dir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over and HOME is tried instead.
    if (xdg && xdg[0] == '/') {
        dir = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        dir = home;
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        dir += "/.local/share";
    } else {
        dir.assign(1, '/');
    }
    // The length test keeps a lone "/" whole, so dir is never empty when back() is called.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

bool fileExists(const std::filesystem::path& path)
{
    if (path.empty())
        return false;
    const std::string name = path.filename().string();
    // A path ending in "/" has an empty file name and is refused here.
    if (name.empty() || name.front() == '.')
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace morvena
