/*
 * Checks which font is chosen for Devanagari and for roman text, and how the names in a data
 * folder are listed. The table test passes fixed lists of families and files, so its expected
 * results do not depend on the fonts of the machine. The other test lists a real temporary folder
 * and hands that listing to the chooser, covering the two steps together.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corpus/atomic_write.h"
#include "corpus/font_check.h"

using namespace morvena;
namespace fs = std::filesystem;

TEST(FontCheck, ChoosesInstalledFamilyThenDataFolderFile)
{
    const fs::path data = "/srv/morvena/data";
    // Holds a file for each script, so the cases that also pass a capable family show that an
    // installed family wins over a file.
    const std::vector<std::string> withFonts = {"readme.txt", "zrksns10.ttf", "TMSORVNE.TTF"};
    struct Case {
        const char* name;
        bool devanagari;
        std::vector<std::string> families;
        std::vector<std::string> files;
        FontSource source;
        // The whole name as listed, with a suffix such as "[GOOG]"; empty unless the source is
        // Installed.
        std::string family;
        fs::path file;
    } cases[] = {
        {"preferred serif first", true, {"Lohit Devanagari", "Noto Sans Devanagari", "Noto Serif Devanagari"}, withFonts,
         FontSource::Installed, "Noto Serif Devanagari", {}},
        {"foundry suffix", true, {"Noto Sans Devanagari [GOOG]"}, {}, FontSource::Installed,
         "Noto Sans Devanagari [GOOG]", {}},
        {"any capable family", true, {"Lohit Devanagari", "Kalimati"}, withFonts, FontSource::Installed,
         "Lohit Devanagari", {}},
        {"data folder file", true, {}, withFonts, FontSource::DataFolder, "", data / "zrksns10.ttf"},
        {"nothing", true, {}, {"readme.txt", "tmsorvne.ttf"}, FontSource::Missing, "", {}},
        {"roman preferred", false, {"Gentium", "DejaVu Serif", "Noto Serif"}, withFonts, FontSource::Installed,
         "Noto Serif", {}},
        {"roman any", false, {"Gentium"}, {}, FontSource::Installed, "Gentium", {}},
        {"roman file in capitals", false, {}, withFonts, FontSource::DataFolder, "", data / "TMSORVNE.TTF"},
        {"roman nothing", false, {}, {"zrksns10.ttf"}, FontSource::Missing, "", {}},
    };
    for (const Case& c : cases) {
        const FontDecision d = c.devanagari ? dvnFontOk(c.families, c.files, data) : romanFontOk(c.families, c.files, data);
        EXPECT_EQ(d.source, c.source) << c.name;
        EXPECT_EQ(d.ok(), c.source != FontSource::Missing) << c.name;
        EXPECT_EQ(d.family, c.family) << c.name;
        EXPECT_EQ(d.fontFile, c.file) << c.name;
    }
}

TEST(FontCheck, ListsOrdinaryFilesOfTheDataFolder)
{
    const fs::path dir = fs::temp_directory_path() / ("morvena-font-list-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "zrksns10.ttf"); // a folder of that name is no font file
    ASSERT_TRUE(writeFileAtomically(dir / "tmsorvne.ttf", "font"));
    EXPECT_EQ(listDataFolder(dir), std::vector<std::string>{"tmsorvne.ttf"});
    // The folder named zrksns10.ttf is left out of the listing and tmsorvne.ttf does not serve
    // Devanagari, so no font is found.
    EXPECT_FALSE(dvnFontOk({}, listDataFolder(dir), dir).ok());
    EXPECT_TRUE(listDataFolder(dir / "missing").empty());
    fs::remove_all(dir);
}
