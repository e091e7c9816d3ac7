/*
 * Checks how settings are read, written and turned into a colour table. IniFile works on text in
 * memory, and the profile functions give the same behaviour on files. The folder functions keep
 * the data folder under Dir in [Settings], while ColorSettings takes its Color list from a file in
 * that data folder. Tests that touch files get a folder of their own, and expected files are
 * compared byte for byte, line ends included.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "corpus/atomic_write.h"
#include "corpus/ini_file.h"
#include "corpus/settings.h"

using namespace morvena;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder and removes it afterwards, also when the test has failed.
class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests that run at the same time, in one
        // or several processes, out of each other's folders.
        dir = fs::temp_directory_path() /
              ("morvena-settings-" + std::to_string(getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A crashed run can leave its folder behind and process ids are reused. Several tests
        // start from a missing file, so leftovers would change their result.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Replaces the whole file. The text is passed with its length, so a NUL byte inside it reaches
    // the disk. A failed write is recorded but does not stop the test.
    fs::path write(const std::string& name, const std::string& text)
    {
        const fs::path p = dir / name;
        EXPECT_TRUE(writeFileAtomically(p, text));
        return p;
    }
    // Returns the raw bytes without changing line ends, which lets callers check for CRLF.
    std::string read(const fs::path& p)
    {
        std::string s;
        EXPECT_TRUE(readFileBytes(p, s));
        return s;
    }

    fs::path dir;
};

// Held as a std::string so that expected tables can be put together with +.
const std::string kTableHead(kFixedColorTable);

} // namespace

// ---- INI reader and writer ----

TEST(IniFile, ReadsWithProfileSemantics)
{
    // Section and key names match in any letter case, so the later dir is a duplicate of Dir and
    // loses to it. Blanks around names and values are dropped unless a pair of quotes protects
    // them, and a lone quote is an ordinary character.
    const IniFile ini("; remembered folders\r\n"
                      "orphan=before any section\r\n"
                      "[Settings]\r\n"
                      "  Dir =   /home/user/sanskrit data  \r\n"
                      "Color=255,65280,16711680\r\n"
                      "Quoted=\"  padded  \"\r\n"
                      "Half=\"open\r\n"
                      "Empty=\r\n"
                      "dir=second spelling loses\r\n"
                      "[ other ]\r\n"
                      "Dir=/elsewhere\r\n"
                      "[settings]\r\n"
                      "Late=in a repeated section\r\n");
    struct Case {
        const char* section;
        const char* key;
        // A key that is present but empty gives an empty string, while a missing one gives
        // nullopt. Callers can tell the two apart.
        std::optional<std::string> value;
    } cases[] = {
        {"Settings", "Dir", "/home/user/sanskrit data"},
        {"SETTINGS", "dIR", "/home/user/sanskrit data"},
        {"Settings", "Color", "255,65280,16711680"},
        {"Settings", "Quoted", "  padded  "},
        {"Settings", "Half", "\"open"},
        {"Settings", "Empty", ""},
        {"Other", "Dir", "/elsewhere"},
        {"Settings", "orphan", std::nullopt},
        {"Settings", "Late", std::nullopt}, // only the first section of a name is read
        {"Settings", "Missing", std::nullopt},
        {"Nowhere", "Dir", std::nullopt},
        {"Settings", "; remembered folders", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.value(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(IniFile, WritesInPlaceAndAddsMissingKeysAndSections)
{
    IniFile ini("[Settings]\r\nDir=/old\r\nColor=1\r\n\r\n[View]\r\nSutra=1\r\n");
    // The key is found in any letter case, but the line is rewritten with the caller's spelling,
    // so Dir becomes DIR. The section heading keeps its own spelling.
    ini.setValue("settings", "DIR", "/new, with comma");
    ini.setValue("Settings", "Extra", "x");
    ini.setValue("Fonts", "Roman", "Noto Serif");
    // The new key goes after the last key of its section and before the blank line, which keeps
    // the gap between sections. A new section goes at the end of the text.
    EXPECT_EQ(ini.text(), "[Settings]\r\nDIR=/new, with comma\r\nColor=1\r\nExtra=x\r\n\r\n[View]\r\nSutra=1\r\n"
                          "[Fonts]\r\nRoman=Noto Serif\r\n");

    // A file with LF lines and no final line break keeps its style.
    IniFile lf("[Settings]\nDir=/a");
    // The unfinished last line must get its line break first, or the new key would run on into the
    // value /a.
    lf.setValue("Settings", "Color", "5");
    EXPECT_EQ(lf.text(), "[Settings]\nDir=/a\nColor=5\n");
}

// A stray CR at a line's end means nothing, so a write (which may add or drop one) cannot change
// what a file says. The first text made "[Settings\r" read as another section after a write.
TEST(IniFile, StrayCarriageReturnsReadTheSameAfterAWrite)
{
    // The text has a NUL byte inside, so its length has to be given: built from the pointer alone,
    // the string would stop there. sizeof also counts the closing NUL, hence the - 1.
    static const char kFound[] = "\n[Settings\r\r\n\0\nke$  \r\r \n";
    const std::string texts[] = {
        std::string(kFound, sizeof kFound - 1),
        "[View]\nA=1\r\n[Settings\r\r\nDir=/x\r\n",
        "[Settings]\r\nDir=/a\r\r\nColor=2\r\n",
    };
    for (const std::string& text : texts) {
        IniFile ini(text);
        // Taken before any write, so the check below compares the file's meaning before and after.
        // The first text has no Dir, and that absence must survive too.
        const std::optional<std::string> dir = ini.value("Settings", "Dir");
        ini.setValue("Settings", "Color", "7");
        const IniFile again(ini.text());
        EXPECT_EQ(again.value("Settings", "Dir"), dir) << testing::PrintToString(text);
        EXPECT_EQ(again.value("Settings", "Color"), "7") << testing::PrintToString(text);
        ini.setValue("Settings", "Dir", "/new");
        EXPECT_EQ(IniFile(ini.text()).value("Settings", "Dir"), "/new") << testing::PrintToString(text);
    }
    // The Settings heading in this text has no closing bracket and still opens the section.
    EXPECT_EQ(IniFile(texts[1]).value("Settings", "Dir"), "/x");
    EXPECT_EQ(IniFile(texts[2]).value("Settings", "Dir"), "/a");
    EXPECT_EQ(IniFile("[Settings]\nDir=/a\r\n").value("Settings", "Dir"), "/a");
}

TEST_F(SettingsFilesTest, ProfileFunctionsOnFiles)
{
    const fs::path ini = dir / "rurire.ini";
    EXPECT_EQ(readProfileString(ini, "Settings", "Dir", "fallback"), "fallback") << "missing file";

    const std::string longValue(5000, 'v');
    ASSERT_TRUE(writeProfileString(ini, "Settings", "Dir", longValue));
    ASSERT_TRUE(writeProfileString(ini, "Settings", "Color", "1,2,3"));
    // The first call creates the file and the section, the second adds its key below the first.
    // New files get CRLF line ends.
    EXPECT_EQ(read(ini), "[Settings]\r\nDir=" + longValue + "\r\nColor=1,2,3\r\n");
    EXPECT_EQ(readProfileString(ini, "Settings", "Dir"), longValue) << "never cut to a buffer length";
    EXPECT_EQ(readProfileString(ini, "Settings", "Nokey", "d"), "d");

    // A value is cut at a NUL byte, the way the profile functions hand it back.
    write("nul.ini", std::string("[Settings]\r\nDir=/a\0/b\r\n", 22));
    // The file was written with an explicit length, so the bytes after the NUL really are in it
    // and the cut happens on reading.
    EXPECT_EQ(readProfileString(dir / "nul.ini", "Settings", "Dir"), "/a");

    std::string error;
    // A line break inside a value would be read back as the start of another line, so the write is
    // refused before the file is touched.
    EXPECT_FALSE(writeProfileString(ini, "Settings", "Dir", "two\nlines", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readProfileString(ini, "Settings", "Dir"), longValue) << "a refused write changes nothing";
    // Missing parent folders are not created here, in contrast to checkIniDir below.
    EXPECT_FALSE(writeProfileString(dir / "no-such-folder" / "x.ini", "S", "K", "v", &error));
    fs::create_directories(dir / "folder.ini");
    EXPECT_FALSE(writeProfileString(dir / "folder.ini", "S", "K", "v", &error)) << "a folder is no settings file";
    EXPECT_EQ(readProfileString(dir / "folder.ini", "S", "K", "d"), "d");

    // Writing the value the file holds already leaves the file itself in place (the writer would
    // rename a new file over it); a changed value replaces it.
    const auto inode = [](const fs::path& p) {
        struct stat st {};
        // 0 stands for a failed stat. The comparison of inodes is reliable because the old file
        // still exists while its replacement is written, so the new one cannot be given the same
        // number.
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inode(ini);
    ASSERT_TRUE(writeProfileString(ini, "Settings", "Color", "1,2,3"));
    EXPECT_EQ(inode(ini), before);
    ASSERT_TRUE(writeProfileString(ini, "Settings", "Color", "4,5,6"));
    EXPECT_NE(inode(ini), before);
    EXPECT_EQ(readProfileString(ini, "Settings", "Color"), "4,5,6");
}

// ---- rurire.ini: the data folder ----

TEST_F(SettingsFilesTest, CheckIniDirWritesOnlyWhenEmpty)
{
    const fs::path ini = dir / "config" / "morvena" / "rurire.ini";
    // Neither config nor morvena exists yet. The call has to create both before it can write the
    // file.
    EXPECT_TRUE(checkIniDir(ini, "/opt/morvena/data"));
    EXPECT_EQ(readProfileString(ini, "Settings", "Dir"), "/opt/morvena/data") << "missing file and folder";

    const std::string before = "[Settings]\r\nDir=/home/u/data\r\n";
    write("kept.ini", before);
    checkIniDir(dir / "kept.ini", "/other");
    EXPECT_EQ(read(dir / "kept.ini"), before);

    // A Dir key without a value counts as not set, so the default is written into it.
    write("empty.ini", "[Settings]\r\nDir=\r\n");
    checkIniDir(dir / "empty.ini", "/other");
    EXPECT_EQ(readProfileString(dir / "empty.ini", "Settings", "Dir"), "/other");
}

TEST_F(SettingsFilesTest, ReadIniDirKeepsDataDirUnlessAValueIsThere)
{
    // The argument is both input and output: a missing file or key leaves it as it was, so a
    // caller can put its default there first.
    std::string dataDir = "unchanged";
    readIniDir(dir / "missing.ini", dataDir);
    EXPECT_EQ(dataDir, "unchanged");
    write("nokey.ini", "[Settings]\r\nColor=1\r\n");
    readIniDir(dir / "nokey.ini", dataDir);
    EXPECT_EQ(dataDir, "unchanged");

    const std::string longDir = "/home/user/" + std::string(109, 'd'); // 120 characters, used whole
    write("long.ini", "[Settings]\r\nDir=" + longDir + "\r\n");
    readIniDir(dir / "long.ini", dataDir);
    EXPECT_EQ(dataDir, longDir);

    // A comma separates entries in the Color list but is an ordinary character in a folder name.
    ASSERT_TRUE(writeIniDir(dir / "long.ini", "/data/with,comma"));
    readIniDir(dir / "long.ini", dataDir);
    EXPECT_EQ(dataDir, "/data/with,comma");
}

// ---- rurire.clr: the colour table ----

TEST(ColorTable, FixedHeadIsTheFourBasicColours)
{
    EXPECT_EQ(kFixedColorTable.size(), 92u);
    ColorSettings colors;
    colors.makeColorTable(true);
    // The fixed head leaves its RTF group open, and the closing brace is added after the user's
    // colours, even when there are none.
    EXPECT_EQ(colors.rtfColorTable(), kTableHead + "}\r\n") << "no list read yet: nothing appended";
}

TEST(ColorTable, ColourTextsBecomeBytes)
{
    struct Case {
        const char* text;
        // Red is the lowest byte, then green, then blue. 65280 is 255 * 256 and so pure green; 1e3
        // is 3 * 256 + 232 and gives 232, 3, 0.
        RgbColor rgb;
    } cases[] = {
        {"255", {255, 0, 0}},
        {"65280", {0, 255, 0}},
        {"16711680", {0, 0, 255}},
        {"16777471", {255, 0, 0}},   // above 16777215: the three low bytes
        {"4294967295", {255, 255, 255}}, // beyond a 32-bit integer: still no failure
        {"1e20", {0, 0, 16}},         // beyond any integer: taken modulo 2^24
        {"12.5", {12, 0, 0}},
        {"13.5", {14, 0, 0}},
        {"  42", {42, 0, 0}},
        {"7abc", {7, 0, 0}},
        {"abc", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"1e3", {232, 3, 0}},
        {"-1", {255, 0, 0}}, // low bits of -1; -1 / 256 truncates to 0
        {"-2.5", {254, 0, 0}},
    };
    // Fractions round to the nearest whole number and halves to the even one, so 12.5 gives 12 and
    // 13.5 gives 14. Reading stops at the first character that fits no number: 7abc is 7, and abc
    // is 0. 1e20 modulo 2^24 is 2^20, or 16 * 65536, which leaves 16 in blue.
    for (const Case& c : cases)
        EXPECT_EQ(colorFromText(c.text), c.rgb) << "\"" << c.text << "\"";
}

TEST_F(SettingsFilesTest, MakeColorTableFromTheColourFile)
{
    const std::string dataDir = dir.string();
    write("rurire.clr", "[Settings]\r\nColor=255,65280,16711680\r\n");
    ColorSettings colors;
    // With false the list is read from the file; with true the list kept from an earlier read is
    // used and no path is needed.
    colors.makeColorTable(false, colorFilePath(dataDir));
    const std::string expected =
        kTableHead + "\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}\r\n";
    EXPECT_EQ(colors.rtfColorTable(), expected);
    EXPECT_EQ(colors.userColorValue(), "255,65280,16711680");

    // Rebuilt from scratch on every call, from the file or from the kept list.
    colors.makeColorTable(false, colorFilePath(dataDir));
    EXPECT_EQ(colors.rtfColorTable(), expected);
    colors.makeColorTable(true);
    EXPECT_EQ(colors.rtfColorTable(), expected);

    // An empty value or a missing file keeps the list but adds no colour in that call.
    write("rurire.clr", "[Settings]\r\nColor=\r\n");
    colors.makeColorTable(false, colorFilePath(dataDir));
    EXPECT_EQ(colors.rtfColorTable(), kTableHead + "}\r\n");
    fs::remove(dir / "rurire.clr");
    colors.makeColorTable(false, colorFilePath(dataDir));
    EXPECT_EQ(colors.rtfColorTable(), kTableHead + "}\r\n");
    // The two calls before this one found no colours, yet the list from the first read is still
    // there.
    colors.makeColorTable(true);
    EXPECT_EQ(colors.rtfColorTable(), expected);

    // A text that is no number is a black entry and keeps the numbering of those after it.
    write("rurire.clr", "[Settings]\r\nColor=red,255,\r\n");
    // The trailing comma counts: the empty text after it is a third entry and also black. Dropping
    // bad entries would shift the numbers by which RTF text refers to its colours.
    colors.makeColorTable(false, colorFilePath(dataDir));
    EXPECT_EQ(colors.rtfColorTable(),
              kTableHead + "\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}\r\n");

    // A long list is used whole.
    std::string many;
    std::string entries;
    for (int i = 0; i < 200; ++i) {
        // 65793 is 65536 + 256 + 1, so i * 65793 puts i into all three bytes. This holds while i
        // stays below 256.
        many += (i ? "," : "") + std::to_string(i * 65793);
        entries += "\\red" + std::to_string(i) + "\\green" + std::to_string(i) + "\\blue" + std::to_string(i) + ";";
    }
    write("rurire.clr", "[Settings]\r\nColor=" + many + "\r\n");
    colors.makeColorTable(false, colorFilePath(dataDir));
    EXPECT_EQ(colors.rtfColorTable(), kTableHead + entries + "}\r\n");
}

// ---- folders and files ----

TEST_F(SettingsFilesTest, WinDirEndsInOneSeparatorAndFileExistsSeesOrdinaryFilesOnly)
{
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv runs, because the pointer from getenv may no longer be valid
    // afterwards. From then on oldXdg just tells whether the variable was set.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/srv/share//", 1);
    EXPECT_EQ(getWinDir(), "/srv/share/");
    // A relative path in this variable is ignored, and the fallback below the user's home is used
    // instead.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    const std::string fallback = getWinDir();
    EXPECT_NE(fallback.find("/.local/share/"), std::string::npos);
    // Drops the final character and looks at the one before it, which shows that the path does not
    // end in two separators.
    EXPECT_NE(fallback.substr(0, fallback.size() - 1).back(), '/');
    // The environment belongs to the whole process, so later tests would see the changed value. A
    // variable that was unset is removed again, not left empty.
    if (oldXdg)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    write("morvena.html", "help");
    write(".hidden", "x");
    fs::create_directories(dir / "folder");
    EXPECT_TRUE(fileExists(dir / "morvena.html"));
    // A file whose name starts with a dot counts as hidden and is reported as absent, although it
    // is on disk.
    EXPECT_FALSE(fileExists(dir / ".hidden"));
    EXPECT_FALSE(fileExists(dir / "folder"));
    EXPECT_FALSE(fileExists(dir / "missing.chm"));
    EXPECT_FALSE(fileExists(""));
}
