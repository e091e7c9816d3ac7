#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "corpus/atomic_write.h"
#include "corpus/pada_asker.h"
#include "engine/engine.h"
#include "engine/sandhi_results.h"

#include <sys/stat.h>

namespace fs = std::filesystem;
using morvena::SandhiResultItem;

namespace {

class ScriptedAsker : public morvena::PadaAsker {
public:
    explicit ScriptedAsker(bool answer) : answer_(answer) {}
    bool askIsPada(const morvena::PadaQuestion&) override { return answer_; }

private:
    bool answer_;
};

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

TEST(SandhiResultsFormat, ReadingKeepsRowBytesAndSkipsBlankPieces)
{
    // Records, parts and rows of blanks only are skipped; a row keeps its blanks; a Samyoga
    // written without blanks still gives the pair with " + ".
    const std::string text = std::string(" 0res//A1\xA0r\xA0" "a+b\xA0x  \\\\ \\\\  B1\xA0y \\\\\\-\\ ") +
                             "\\\\A\xA0z\\\\\\~\\  \\~\\ \\-\\ \\~\\";
    const auto items = morvena::parseSandhiResults(text);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].checked);
    EXPECT_EQ(items[0].result, "res");
    EXPECT_EQ(items[0].pair, "a + b");
    EXPECT_EQ(items[0].detailRows, (std::vector<std::string>{"A1\xA0r\xA0" "a+b\xA0x  ", "  B1\xA0y "}));
    EXPECT_EQ(items[0].briefRows, (std::vector<std::string>{"A\xA0z"}));
}

// A file the program wrote is written again unchanged after it is opened: rows whose first field
// is blank, as the steps after the first of a derivation are, keep that blank.
TEST(SandhiResultsFormat, AFileTheProgramWroteRoundTripsByteForByte)
{
    ScriptedAsker asker(true);
    std::vector<SandhiResultItem> items;
    for (const auto& [a, b] : std::vector<std::pair<const char*, const char*>>{
             {"deva", "indra"}, {"r\xE1mas", "atra"}, {"vidy\xE1", "\xE1laya"}, {"x", "q"}, {"tat", "\xFFiva"}}) {
        const morvena::FormResult r = morvena::Engine::instance().sandhi(a, b, asker);
        SandhiResultItem item;
        item.checked = items.size() % 2 == 0;
        item.pair = std::string(a) + " + " + b;
        item.result = r.form;
        item.detailRows = r.detailRows;
        item.briefRows = r.briefRows;
        items.push_back(std::move(item));
    }
    SandhiResultItem blankFirstFields = devendra(true);
    blankFirstFields.detailRows.push_back(detailRow(" ", "devendra", "devendra", false));
    blankFirstFields.briefRows.insert(blankFirstFields.briefRows.begin() + 1, briefRow(" ", "deva + indra", "devendra"));
    items.push_back(blankFirstFields);

    const std::string written = morvena::formatSandhiResults(items);
    const auto read = morvena::parseSandhiResults(written);
    EXPECT_EQ(morvena::formatSandhiResults(read), written);
    EXPECT_EQ(read, items);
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

// A file that ends inside a record, of NUL bytes, of separators only, or larger than the limit,
// opens as nothing with a reason; the file stays as it was.
TEST_F(SandhiResultsFile, DamagedOrOversizedFilesAreRefusedWithAReason)
{
    const std::string good = morvena::formatSandhiResults({devendra(true), devendra(false)});
    const std::string firstRecord = morvena::formatSandhiResults({devendra(true)});
    struct Case {
        std::string name;
        std::string bytes;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"cut in the second record", good.substr(0, good.size() - 40), "ends inside a record"},
        {"cut in its last separator", good.substr(0, good.size() - 1), "ends inside a record"},
        {"cut in the first row", good.substr(0, 30), "ends inside a record"},
        {"NUL bytes", std::string(200, '\0'), "ends inside a record"},
        {"separators only", "\\-\\\\~\\  \\~\\", "holds no results"},
        {"a pipe", "", "not a regular file"},
        {"larger than the limit", good + firstRecord, "more than such a file can be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "results.srf";
        fs::remove(file);
        if (c.name == "a pipe")
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        else
            ASSERT_TRUE(morvena::writeFileBytes(file, c.bytes));
        std::vector<SandhiResultItem> items = {devendra(true)};
        std::string error;
        EXPECT_FALSE(morvena::readSandhiResultsFile(file, items, &error, good.size()));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(items.size(), 1u);
        if (c.name != "a pipe") {
            std::string after;
            ASSERT_TRUE(morvena::readFileBytes(file, after));
            EXPECT_EQ(after, c.bytes);
        }
    }

    // The whole file at exactly the limit opens; a file cut just after a record opens with the
    // records before the cut, as it cannot be told from a shorter file.
    std::vector<SandhiResultItem> items;
    std::string error;
    ASSERT_TRUE(morvena::writeFileBytes(dir / "good.srf", good));
    EXPECT_TRUE(morvena::readSandhiResultsFile(dir / "good.srf", items, &error, good.size())) << error;
    EXPECT_EQ(items.size(), 2u);
    ASSERT_TRUE(morvena::writeFileBytes(dir / "good.srf", firstRecord + "  "));
    EXPECT_TRUE(morvena::readSandhiResultsFile(dir / "good.srf", items, &error)) << error;
    EXPECT_EQ(items.size(), 1u);
}

TEST_F(SandhiResultsFile, NoFileIsWrittenBeyondTheLimitOrOverAReadOnlyOne)
{
    const std::vector<SandhiResultItem> two = {devendra(true), devendra(false)};
    const std::string text = morvena::formatSandhiResults(two);
    const fs::path file = dir / "results.srf";
    std::string error;
    ASSERT_TRUE(morvena::writeSandhiResultsFile(file, {devendra(true)}, &error, text.size() - 1)) << error;
    const std::string before = morvena::formatSandhiResults({devendra(true)});
    EXPECT_FALSE(morvena::writeSandhiResultsFile(file, two, &error, text.size() - 1));
    EXPECT_NE(error.find("fewer results"), std::string::npos) << error;
    std::string after;
    ASSERT_TRUE(morvena::readFileBytes(file, after));
    EXPECT_EQ(after, before);

    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(morvena::writeSandhiResultsFile(file, two, &error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    ASSERT_TRUE(morvena::readFileBytes(file, after));
    EXPECT_EQ(after, before);
}

// A pair the engine refuses, or that no rule changed, keeps the engine's reason in a step that
// closes its detail and brief rows, which a results file carries; a form and an item read from a
// file written without the step have no reason.
TEST(SandhiResultsFormat, ARefusalsReasonClosesItsStepsAndTheFileKeepsIt)
{
    ScriptedAsker asker(false);
    std::vector<SandhiResultItem> items, before;
    std::vector<std::string> shown;
    for (const auto& [a, b] : std::vector<std::pair<const char*, const char*>>{
             {"punar", "rama"}, {"bhos", "bhos"}, {"tat", "hita"}, {"x", "q"}, {"deva", "indra"}}) {
        const morvena::FormResult r = morvena::Engine::instance().sandhi(a, b, asker);
        SandhiResultItem item;
        item.pair = std::string(a) + " + " + b;
        item.result = r.form;
        item.detailRows = r.detailRows;
        item.briefRows = r.briefRows;
        before.push_back(item);
        if (!r.found)
            morvena::addRefusalStep(item, r.shownResult);
        items.push_back(std::move(item));
        shown.push_back(r.shownResult);
    }
    const std::string lead = "Sorry! Sandhi Not Found: ";
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(before[i].pair);
        ASSERT_EQ(shown[i].rfind(lead, 0), 0u) << shown[i]; // the engine refuses these pairs
        EXPECT_EQ(morvena::refusalReason(items[i]), shown[i]);
        ASSERT_EQ(items[i].detailRows.size(), before[i].detailRows.size() + 1);
        ASSERT_EQ(items[i].briefRows.size(), before[i].briefRows.size() + 1);
        const morvena::SiddhiStep detail = morvena::unpackDetailRow(items[i].detailRows.back());
        const morvena::SiddhiStep brief = morvena::unpackBriefRow(items[i].briefRows.back());
        EXPECT_EQ(detail.samyoga, before[i].pair);
        EXPECT_EQ(detail.rupaSiddhi, shown[i]);
        EXPECT_EQ(brief.rupaSiddhi, shown[i]);
        // Labelled after the steps before it.
        const char detailLetter = morvena::unpackDetailRow(before[i].detailRows.back()).sl[0];
        EXPECT_EQ(detail.sl, std::string(1, static_cast<char>(detailLetter + 1)) + "1");
        EXPECT_EQ(brief.sl, before[i].briefRows.empty()
                                ? std::string("A")
                                : std::string(1, static_cast<char>(before[i].briefRows.back()[0] + 1)));
    }
    EXPECT_EQ(items[0].detailRows.front(), before[0].detailRows.front()); // the pair's own step stays first
    for (std::size_t i = 4; i < items.size(); ++i) {
        EXPECT_EQ(items[i], before[i]);
        EXPECT_EQ(morvena::refusalReason(items[i]), "");
    }

    const auto read = morvena::parseSandhiResults(morvena::formatSandhiResults(items));
    EXPECT_EQ(read, items);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(morvena::refusalReason(read[i]), shown[i]);
    const auto readBefore = morvena::parseSandhiResults(morvena::formatSandhiResults(before));
    ASSERT_EQ(readBefore.size(), before.size());
    for (const SandhiResultItem& item : readBefore)
        EXPECT_EQ(morvena::refusalReason(item), "");
    EXPECT_EQ(readBefore[0].pair, "punar + rama");
}
