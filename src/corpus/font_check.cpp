/*
 * Chooses a font by comparing lists of names and loads nothing itself. Both public checks pass
 * their own preferred families and font file to one shared template, which returns at the first
 * hit. The folder listing supplies the names in which that font file is looked up, so an
 * unreadable folder just leaves that step without a match.
 */
#include "corpus/font_check.h"

#include "script/text_util.h"

#include <system_error>

namespace morvena {

namespace {

// Font databases add the foundry in brackets when two foundries share a family name
// ("Noto Serif [GOOG]"); the family is the part before it.
std::string_view bareFamily(std::string_view family)
{
    const size_t bracket = family.find(" [");
    if (bracket != std::string_view::npos && !family.empty() && family.back() == ']')
        family = family.substr(0, bracket);
    return family;
}

template <size_t N>
FontDecision decide(const std::string_view (&preferred)[N], const std::vector<std::string>& families,
                    std::string_view fontFile, const std::vector<std::string>& dataFolderFiles,
                    const std::filesystem::path& dataDir)
{
    // Preference is the outer loop, so rank beats list order: with "DejaVu Serif" installed ahead
    // of "Noto Serif", the latter still wins. The name is returned as installed, brackets
    // included.
    for (std::string_view want : preferred)
        for (const std::string& have : families)
            if (equalNoCaseAscii(bareFamily(have), want))
                return {FontSource::Installed, have, {}};
    if (!families.empty())
        return {FontSource::Installed, families.front(), {}};
    // File names on the data medium may come in capitals.
    for (const std::string& name : dataFolderFiles)
        if (equalNoCaseAscii(name, fontFile))
            return {FontSource::DataFolder, {}, dataDir / name};
    return {};
}

} // namespace

FontDecision dvnFontOk(const std::vector<std::string>& devanagariFamilies,
                       const std::vector<std::string>& dataFolderFiles, const std::filesystem::path& dataDir)
{
    return decide(kDvnPreferredFamilies, devanagariFamilies, kDvnFontFile, dataFolderFiles, dataDir);
}

FontDecision romanFontOk(const std::vector<std::string>& iastFamilies, const std::vector<std::string>& dataFolderFiles,
                         const std::filesystem::path& dataDir)
{
    return decide(kRomanPreferredFamilies, iastFamilies, kRomanFontFile, dataFolderFiles, dataDir);
}

std::vector<std::string> listDataFolder(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec)
        return names;
    // An error part way through ends the listing but keeps the names already found.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        // An entry whose type cannot be read is skipped; a link to a regular file counts, since
        // the test follows links.
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.push_back(it->path().filename().string());
    }
    return names;
}

} // namespace morvena
