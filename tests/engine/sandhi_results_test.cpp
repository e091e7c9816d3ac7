#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "corpus/atomic_write.h"
#include "engine/sandhi_results.h"

namespace fs = std::filesystem;
using morvena::SandhiResultItem;

namespace {

// A packed detail row (11 fields) and brief row (9 fields), fields joined by 0xA0.
std::string join(std::initializer_list<std::string> fields)
{
    std::string row;
    for (const std::string& f : fields) {
        if (!row.empty())
            row += '\xA0';
        row += f;
    }
    return row;
}

std::string detailRow(const std::string& sl, const std::string& samyoga, const std::string& form, bool ok)
{
    return join({sl, form, samyoga, "a,\xE1 + ac* = #guna", "a + i = e", form, "6.1.087", "69/27",
                 "\xE1" "d gu\xF5" "a\xF2.", "D\xF2\xF2o", ok ? "True" : "False"});
}

std::string briefRow(const std::string& letter, const std::string& samyoga, const std::string& form)
{
    return join({letter, samyoga, "a,\xE1 + ac* = #guna", "a + i = e", form, "6.1.087", "69/27", "\xE1" "d gu\xF5" "a\xF2.",
                 "D\xF2\xF2o"});
}

SandhiResultItem devendra(bool checked)
{
    SandhiResultItem item;
    item.checked = checked;
    item.pair = "deva + indra";
    item.result = "devendra";
    item.detailRows = {detailRow("A1", "deva + indra", "devendra", true), detailRow("B1", "devendra", "devendra", false)};
    item.briefRows = {briefRow("A", "deva + indra", "devendra"), join({"B", "devendra", "", "", "", "", "", "", ""})};
    return item;
}

class SandhiResultsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("morvena-srf-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    fs::path dir;
};

} // namespace

TEST(SandhiResultsFormat, OneResultByteForByte)
{
    SandhiResultItem item;
    item.checked = true;
    item.result = "devendra";
    item.detailRows = {"A1\xA0x", "B1\xA0y"};
    item.briefRows = {"A\xA0z"};
    EXPECT_EQ(morvena::formatSandhiResults({item}),
              "1devendra//A1\xA0x\\\\B1\xA0y\\\\\\-\\A\xA0z\\\\\\~\\");

    // No result text: the flag runs into "//" and the first label; no brief rows: "\-\" runs into
    // "\~\"; the rows of a part end at the first empty one.
    item.checked = false;
    item.result.clear();
    item.detailRows = {"A1\xA0x", "", "C1\xA0lost"};
    item.briefRows.clear();
    EXPECT_EQ(morvena::formatSandhiResults({item}), "0//A1\xA0x\\\\\\-\\\\~\\");
    EXPECT_EQ(morvena::formatSandhiResults({}), "");
}

TEST(SandhiResultsFormat, RoundTripKeepsOrderChecksPairsAndRows)
{
    SandhiResultItem notFound;
    notFound.pair = "rama + x";
    notFound.detailRows = {detailRow("A1", "rama + x", "ramax", false)};
    notFound.briefRows = {};
    SandhiResultItem vidya = devendra(false);
    vidya.pair = "vidy\xE1 + \xE1laya";
    vidya.result = "vidy\xE1laya";
    vidya.detailRows[0] = detailRow("A1", "vidy\xE1 + \xE1laya", "vidy\xE1laya", true);

    const std::vector<SandhiResultItem> items = {devendra(true), notFound, vidya, devendra(false)};
    EXPECT_EQ(morvena::parseSandhiResults(morvena::formatSandhiResults(items)), items);
}

TEST(SandhiResultsFormat, ReadingTrimsRowsAndSkipsEmptyPieces)
{
    // Blanks around records, parts and rows go; empty rows and records are skipped; a Samyoga
    // written without blanks still gives the pair with " + ".
    const std::string text = std::string(" 0res//A1\xA0r\xA0" "a+b\xA0x  \\\\ \\\\  B1\xA0y \\\\\\-\\ ") +
                             "\\\\A\xA0z\\\\\\~\\  \\~\\ \\-\\ \\~\\";
    const auto items = morvena::parseSandhiResults(text);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].checked);
    EXPECT_EQ(items[0].result, "res");
    EXPECT_EQ(items[0].pair, "a + b");
    EXPECT_EQ(items[0].detailRows, (std::vector<std::string>{"A1\xA0r\xA0" "a+b\xA0x", "B1\xA0y"}));
    EXPECT_EQ(items[0].briefRows, (std::vector<std::string>{"A\xA0z"}));
}

TEST(SandhiResultsFormat, RecordsOutsideTheUsualShape)
{
    // No detail rows: the item has only its number. A head without "//A1": the rows are kept, the
    // item is bare. A third part is ignored. Damaged text never throws.
    const auto items = morvena::parseSandhiResults("1devendra//\\-\\\\~\\1x//B1\xA0y\\\\\\-\\b\\\\\\-\\c\\\\\\~\\");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], SandhiResultItem{});
    EXPECT_FALSE(items[1].checked);
    EXPECT_EQ(items[1].result, "");
    EXPECT_EQ(items[1].detailRows, std::vector<std::string>{"B1\xA0y"});
    EXPECT_EQ(items[1].briefRows, std::vector<std::string>{"b"});

    for (const char* damaged : {"//", "\\", "\\~\\", "//A1", "1//A1", "x//A1\\-\\\\-\\", "\\\\\\\\\\-\\"})
        (void)morvena::parseSandhiResults(damaged);
}

TEST_F(SandhiResultsFile, SavedResultsOpenAgain)
{
    const fs::path file = dir / "results.srf";
    const std::vector<SandhiResultItem> items = {devendra(true), devendra(false)};
    std::string error;
    ASSERT_TRUE(morvena::writeSandhiResultsFile(file, items, &error)) << error;
    std::vector<SandhiResultItem> back;
    ASSERT_TRUE(morvena::readSandhiResultsFile(file, back, &error)) << error;
    EXPECT_EQ(back, items);

    // A read-only file opens too.
    fs::permissions(file, fs::perms::owner_read, fs::perm_options::replace);
    back.clear();
    EXPECT_TRUE(morvena::readSandhiResultsFile(file, back, &error)) << error;
    EXPECT_EQ(back.size(), 2u);
}

TEST_F(SandhiResultsFile, OpeningNeverCreatesOrDeletesAFile)
{
    std::vector<SandhiResultItem> items = {devendra(true)};
    std::string error;
    const fs::path missing = dir / "missing.srf";
    EXPECT_FALSE(morvena::readSandhiResultsFile(missing, items, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(missing));

    // An empty list saves as an empty file, which opens as nothing and stays where it is.
    const fs::path empty = dir / "empty.srf";
    ASSERT_TRUE(morvena::writeSandhiResultsFile(empty, {}, &error));
    EXPECT_EQ(fs::file_size(empty), 0u);
    EXPECT_FALSE(morvena::readSandhiResultsFile(empty, items, &error));
    EXPECT_TRUE(fs::exists(empty));
    ASSERT_TRUE(morvena::writeFileBytes(dir / "one.srf", "1"));
    EXPECT_FALSE(morvena::readSandhiResultsFile(dir / "one.srf", items, &error));
    EXPECT_FALSE(morvena::readSandhiResultsFile(dir, items, &error));
    // The caller's list is untouched by a failed open.
    EXPECT_EQ(items.size(), 1u);
}

TEST_F(SandhiResultsFile, FailedSaveIsReportedAndChangesNothing)
{
    std::string error;
    // A name that is a folder cannot be replaced by the file.
    const fs::path folder = dir / "taken.srf";
    fs::create_directories(folder);
    ASSERT_TRUE(morvena::writeFileBytes(folder / "keep", "kept"));
    EXPECT_FALSE(morvena::writeSandhiResultsFile(folder, {devendra(true)}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";

    error.clear();
    EXPECT_FALSE(morvena::writeSandhiResultsFile("/nonexistent-morvena-dir/r.srf", {}, &error));
    EXPECT_FALSE(error.empty());

    if (::geteuid() != 0) {
        const fs::path file = dir / "results.srf";
        ASSERT_TRUE(morvena::writeSandhiResultsFile(file, {devendra(true)}, &error));
        const auto before = fs::file_size(file);
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        EXPECT_FALSE(morvena::writeSandhiResultsFile(file, {devendra(true), devendra(false)}, &error));
        EXPECT_EQ(fs::file_size(file), before);
    }
}
