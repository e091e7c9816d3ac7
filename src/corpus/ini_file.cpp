/*
 * Keeps an INI file as a list of raw lines and interprets them anew at each lookup, so that
 * comments and unknown lines survive a rewrite. load() hands the bytes to parse(), which fills the
 * lines and notes the line ending; value() and setValue() walk those lines with the helpers above
 * them; text() joins them again for save(). The two profile functions each load a fresh IniFile,
 * so no state is kept between calls and each call sees the file as it is on disk.
 */
#include "corpus/ini_file.h"

#include <system_error>

#include "corpus/atomic_write.h"
#include "script/text_util.h"

namespace morvena {

namespace {

// The section name of a "[Name]" line, or nothing.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trimEnds(line, kBlanksTabsCr);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    // A missing "]" is tolerated: the name then runs to the end of the line. Text after the first
    // "]" is dropped, so "[ Data ] x" gives "Data".
    const size_t close = line.find(']');
    if (close != std::string_view::npos)
        line = line.substr(0, close);
    return trimEnds(line, kBlanksTabsCr);
}

bool isComment(std::string_view line)
{
    line = trimEnds(line, kBlanksTabsCr);
    return !line.empty() && line.front() == ';';
}

// The key of a "key=value" line, or nothing.
std::optional<std::string_view> keyName(std::string_view line)
{
    // Without this test ";size=3" would be taken for a key named ";size", and a write could
    // replace a comment.
    if (isComment(line))
        return std::nullopt;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return trimEnds(line.substr(0, eq), kBlanksTabsCr);
}

// Expects a line that keyName() accepted, so an "=" is present; only the first one separates, and
// "a=b=c" gives "b=c". Blanks are trimmed before the quotes come off, so those inside the quotes
// stay. The size test keeps a lone quote from being taken as a pair.
std::string valueOf(std::string_view line)
{
    std::string_view v = trimEnds(line.substr(line.find('=') + 1), kBlanksTabsCr);
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\''))
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

} // namespace

void IniFile::parse(std::string_view text)
{
    lines_.clear();
    eol_ = "\r\n";
    finalEol_ = true;
    if (text.empty())
        return;
    const size_t firstLf = text.find('\n');
    // The first line break decides for the whole file. Testing firstLf == 0 first avoids reading
    // before the start of the text.
    if (firstLf != std::string_view::npos && (firstLf == 0 || text[firstLf - 1] != '\r'))
        eol_.assign(1, '\n');
    finalEol_ = text.back() == '\n';
    for (const std::string_view line : splitLines(text))
        lines_.emplace_back(line);
}

bool IniFile::load(const std::filesystem::path& path, std::string* error)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // Parsing an empty text also clears what an earlier load left in this object.
        parse({});
        return true;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error)
            *error = path.string() + " is not a file";
        return false;
    }
    std::string bytes;
    if (!readFileBytes(path, bytes, error, kMaxSettingsFileSize))
        return false;
    parse(bytes);
    return true;
}

std::string IniFile::text() const
{
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        if (i + 1 < lines_.size() || finalEol_)
            out += eol_;
    }
    return out;
}

bool IniFile::save(const std::filesystem::path& path, std::string* error) const
{
    return writeFileAtomically(path, text(), error);
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    section = trimEnds(section, kBlanksTabsCr);
    key = trimEnds(key, kBlanksTabsCr);
    bool inSection = false;
    for (const std::string& line : lines_) {
        if (const auto name = sectionName(line)) {
            // The section ends at the next header, whatever its name, so a second section with the
            // same name is not searched.
            if (inSection)
                break; // only the first section of that name counts
            inSection = equalNoCaseAscii(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto k = keyName(line); k && equalNoCaseAscii(*k, key))
            return valueOf(line);
    }
    return std::nullopt;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    section = trimEnds(section, kBlanksTabsCr);
    key = trimEnds(key, kBlanksTabsCr);
    const std::string newLine = std::string(key) + "=" + std::string(value);

    size_t sectionLine = lines_.size();
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = sectionName(lines_[i]); name && equalNoCaseAscii(*name, section)) {
            sectionLine = i;
            break;
        }
    }
    // sectionLine still equal to the line count means that no header matched.
    if (sectionLine == lines_.size()) {
        std::string header(1, '[');
        header.append(section);
        header.push_back(']');
        lines_.push_back(std::move(header));
        lines_.push_back(newLine);
        finalEol_ = true;
        return;
    }
    // Starts at the header, so a section without content gets the key right below it. With "[A]",
    // "x=1", "", "[B]" it ends at 1 and the new line goes in at index 2, before the blank line
    // that separates the sections.
    size_t lastContent = sectionLine;
    for (size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        if (sectionName(lines_[i]))
            break;
        if (const auto k = keyName(lines_[i]); k && equalNoCaseAscii(*k, key)) {
            lines_[i] = newLine;
            return;
        }
        if (!trimEnds(lines_[i], kBlanksTabsCr).empty())
            lastContent = i;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), newLine);
    // The insertion made the list one longer, so this holds exactly when the new line became the
    // last one.
    if (lastContent + 2 == lines_.size())
        finalEol_ = true;
}

std::string readProfileString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue)
{
    IniFile ini;
    std::optional<std::string> v;
    // A file that cannot be read gives the default as well, and the caller is not told.
    if (ini.load(path))
        v = ini.value(section, key);
    std::string result = v ? std::move(*v) : std::string(defaultValue);
    const size_t nul = result.find('\0');
    if (nul != std::string::npos)
        result.resize(nul);
    return result;
}

bool writeProfileString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error)
{
    // These characters would change how the line is read back. The length 3 is given so that the
    // NUL counts as one of the characters looked for rather than as the end of the string.
    if (section.find_first_of("\r\n]") != std::string_view::npos || key.find_first_of("\r\n=") != std::string_view::npos ||
        value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        if (error)
            *error = "Cannot write the setting " + std::string(key) +
                     ": a line break, or \"=\" in a key or \"]\" in a section name, cannot be kept in a settings file";
        return false;
    }
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    const std::string before = ini.text();
    ini.setValue(section, key, value);
    // A file that holds the value already is left as it is: every start records the data folder,
    // and a write that changes nothing would only cost the wait for the disk.
    std::error_code ec;
    // The comparison is between rebuilt texts, so a different spelling counts as a change: setting
    // "a" to "1" over "a = 1" writes the file.
    if (ini.text() == before && std::filesystem::exists(path, ec))
        return true;
    return ini.save(path, error);
}

} // namespace morvena
