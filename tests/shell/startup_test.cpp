#include "shell_fixtures.h"

#include <QCoreApplication>
#include <QDir>

#include "corpus/digest.h"
#include "corpus/settings.h"
#include "corpus/ucf_container.h"
#include "controls/lbl3d.h"
#include "platform/font_check_qt.h"
#include "shell/frm_sutra.h"
#include "shell/parent_window.h"
#include "views/detail_pane.h"
#include "views/sutra_view.h"

#include <QLabel>
#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <QListView>
#include <gtest/gtest.h>

using namespace morvena;
using namespace morvena::testing;

namespace {

std::string iniDir(const AppRun& run)
{
    std::string dir;
    readIniDir(run.iniPath(), dir);
    return dir;
}

// Start-up's observable order, written out here so that a change of the program's own list of
// steps cannot move a step unnoticed.
std::vector<std::string> allSteps()
{
    return {
        "showHourglass",     // hourglass over the screen
        "setViewSlots",      // the view slots of files of version 11 and below
        "setParentCaption",  // the parent window and its caption
        "setDefaults",       // header defaults and zoom 1
        "guessDataFolder",   // the program folder first
        "decideDataFolder",  // the question and the dialog, when needed
        "makeColorTable",    // the colour file of the data folder
        "setSutraFilePath",  // the sūtra file in the data folder
        "recordDataFolder",  // "Dir" into rurire.ini
        "resetFontFlags",
        "setFontSizes",      // 14 and 12, and the size tables
        "checkDvnFont",
        "setBookNames",
        "loadBrowser",       // the browser's one-time creation: sounds, lists, lexicon paths
        "fillSortKeyTable",
        "setIndexScript",    // Roman, and the Devanagari view captions
        "resetViewSwitches", // unless reloading after a save
        "lockDetailPane",
        "loadSutraFile",     // records, index lists, word lists, the first sūtra
        "endLoading",
        "loadIntro",
        "arrangeSutraForm",
        "showBrowser",       // the browser, its menus, panes and toolbar
        "loadViewOptions",   // the stored view switches
        "showCurrentSutra",
    };
}

std::vector<std::string> stepsUpTo(const std::string& last)
{
    std::vector<std::string> out;
    for (const std::string& s : allSteps()) {
        out.emplace_back(s);
        if (out.back() == last)
            break;
    }
    return out;
}

} // namespace

TEST(Startup, DataInTheProgramFolderStartsWithoutAQuestionAndRecordsTheFolderAsItIs)
{
    AppRun run;
    putSampleData(run.programDir);
    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    EXPECT_EQ(run.prompter.asked.size(), 0u);
    EXPECT_EQ(run.chooser.shown, 0);
    // The folder keeps its capitals and its blank; no backslash is added.
    EXPECT_EQ(app.state().env.dataDir, run.programDir.string());
    EXPECT_EQ(iniDir(run), run.programDir.string());
    EXPECT_EQ(app.state().env.sutraFilePath, run.programDir / "sutra.pni");
    // The whole start-up ran, in its order.
    EXPECT_EQ(app.trace(), allSteps());
    // The first sūtra is shown, with its reference label.
    EXPECT_EQ(app.state().browser.curSutra, 1);
    EXPECT_TRUE(app.browser()->view() != nullptr);
    EXPECT_FALSE(app.browser()->detailPane()->paneText().empty());
    EXPECT_TRUE(app.browser()->detailPane()->isLocked());
}

// The Aṣṭādhyāyī's title strip is drawn on another thread while the browser is made; the side
// panel shows it from the first show, the very picture the strip is when drawn here.
TEST(Startup, SidePanelShowsTheTitleStripDrawnWhileTheBrowserWasMade)
{
    AppRun run;
    putSampleData(run.programDir);
    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    const QImage want = bookTitleStrip(Book::Astadhyayi).toImage();
    ASSERT_FALSE(want.isNull());
    int shown = 0;
    for (const QLabel* label : app.browser()->findChildren<QLabel*>())
        if (!label->pixmap().isNull() && label->pixmap().toImage() == want)
            ++shown;
    EXPECT_EQ(shown, 1);
}

// The families that show IAST are asked for on another thread while the browser is made; the
// Roman check ends as the check made here does.
TEST(Startup, RomanFontCheckEndsAsTheCheckMadeHere)
{
    AppRun run;
    putSampleData(run.programDir);
    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    const FontCheckResult here = checkRomanFont(QString::fromStdString(app.state().env.dataDir));
    EXPECT_EQ(app.state().display.romanFontOk, here.ok);
    EXPECT_EQ(app.state().display.romanFamily, here.family.toStdString());
}

TEST(Startup, SettledStateMatchesTheStartValues)
{
    AppRun run;
    putSampleData(run.programDir);
    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    const ShellState& s = app.state();
    EXPECT_EQ(s.display.romanFontSize, 12);
    EXPECT_EQ(s.display.dvnFontSize, 14);
    EXPECT_EQ(s.display.zoomLevel, 1);
    EXPECT_EQ(s.display.bookNames[3], "Astadhyayi - Anthology");
    EXPECT_EQ(s.browser.curBook, Book::Astadhyayi);
    EXPECT_EQ(s.browser.indexScript, IndexScript::Roman);
    EXPECT_EQ(s.browser.sortOrder, SortOrder::Numerical);
    EXPECT_EQ(s.browser.curListTag, "E0");
    EXPECT_FALSE(s.flags.loadingData);
    EXPECT_FALSE(s.flags.reloadAfterSave);
    EXPECT_EQ(s.env.initWav, run.programDir / "init.wav");
    EXPECT_EQ(s.env.thunderWavs[4], run.programDir / "thunder5.wav");
    EXPECT_EQ(run.sound.playCount(), 1);
    EXPECT_EQ(app.browser()->indexHeading()->caption(), QStringLiteral("Astadhyayi  [Index]"));
    EXPECT_TRUE(app.parentWindow()->windowTitle().startsWith(QStringLiteral("Morvena 4.3 - ")));
}

TEST(Startup, RememberedFolderIsUsedAfterYes)
{
    AppRun run;
    const fs::path data = run.root.sub("Sanskrit Data");
    putSampleData(data);
    writeIniDir(run.iniPath(), data.string() + "/");
    run.prompter.answers = {PromptAnswer::Yes};
    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    ASSERT_EQ(run.prompter.questions(), 1);
    const PromptRequest& q = run.prompter.asked.front();
    EXPECT_EQ(q.text, dataFolderQuestion(run.programDir.string(), data.string() + "/"));
    EXPECT_EQ(q.icon, PromptIcon::Question);
    EXPECT_EQ(run.chooser.shown, 0);
    // Used and recorded without the trailing separator.
    EXPECT_EQ(app.state().env.dataDir, data.string());
    EXPECT_EQ(iniDir(run), data.string());
    EXPECT_EQ(app.state().env.sutraFilePath, data / "sutra.pni");
}

// A data folder that cannot be recorded in rurire.ini does not stop the start: the user is told
// once, with the file and the system's reason, and the program runs on.
TEST(Startup, ADataFolderThatCannotBeRecordedIsNamedWithTheReason)
{
    struct Case {
        const char* name;
        bool fileSizeLimitZero; // as under "ulimit -f 0"; else rurire.ini is a folder
        const char* reason;
    };
    const Case cases[] = {
        {"no byte may be written", true, "File too large"},
        {"a folder by the file's name", false, "rurire.ini is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRun run;
        putSampleData(run.programDir);
        if (!c.fileSizeLimitZero)
            fs::create_directories(run.iniPath());
        MorvenaApp& app = run.make();
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.fileSizeLimitZero) {
            rlimit none = before;
            none.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &none);
        }
        const bool started = app.Main();
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(started);
        EXPECT_EQ(app.trace(), allSteps());
        ASSERT_EQ(run.prompter.asked.size(), 1u);
        const std::string& said = run.prompter.asked[0].text;
        EXPECT_NE(said.find("could not be recorded"), std::string::npos) << said;
        EXPECT_NE(said.find(run.iniPath().string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(run.prompter.asked[0].icon, PromptIcon::Warning);
        EXPECT_FALSE(fs::is_regular_file(run.iniPath()));
        app.shutdown();
    }
}

TEST(Startup, YesOnAFolderWithoutTheFileSaysSoAndOpensTheDialog)
{
    AppRun run;
    const fs::path empty = run.root.sub("empty");
    const fs::path data = run.root.sub("data");
    putSampleData(data);
    writeIniDir(run.iniPath(), empty.string());
    run.prompter.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
    run.chooser.answers = {data.string()};
    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    ASSERT_EQ(run.prompter.asked.size(), 2u);
    EXPECT_EQ(run.prompter.asked[1].text, "No Rurire File Found in " + empty.string());
    EXPECT_EQ(run.chooser.shown, 1);
    EXPECT_EQ(app.state().env.dataDir, data.string());
}

TEST(Startup, RememberedProgramFolderOpensTheDialogAtOnce)
{
    AppRun run;
    const fs::path data = run.root.sub("data");
    putSampleData(data);
    writeIniDir(run.iniPath(), run.programDir.string());
    run.chooser.answers = {data.string()};
    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    EXPECT_EQ(run.prompter.questions(), 0);
    EXPECT_EQ(run.chooser.shown, 1);
    EXPECT_EQ(iniDir(run), data.string());
}

TEST(Startup, NoDataAnywhereAsksThenCancelEndsWithoutWritingAnything)
{
    AppRun run;
    // No: the dialog; Cancel in the dialog: the question again; Cancel: the end.
    run.prompter.answers = {PromptAnswer::No, PromptAnswer::Cancel};
    run.chooser.answers = {std::nullopt};
    MorvenaApp& app = run.make();
    EXPECT_FALSE(app.Main());
    ASSERT_EQ(run.prompter.questions(), 2);
    // Nothing remembered: the second path of the question is empty.
    EXPECT_EQ(run.prompter.asked[0].text, dataFolderQuestion(run.programDir.string(), ""));
    EXPECT_EQ(run.chooser.shown, 1);
    EXPECT_FALSE(fs::exists(run.iniPath()));
    EXPECT_TRUE(fs::is_empty(run.configDir));
    EXPECT_EQ(app.trace(), stepsUpTo("decideDataFolder"));
    EXPECT_TRUE(app.isShutDown());
}

TEST(Startup, DamagedSutraFileGivesAClearMessageAndACleanExit)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string truncated;
    {
        ScratchDir d;
        putSampleData(d.path());
        truncated = readAll(d.path() / "sutra.pni");
        truncated.resize(truncated.size() - 3); // the directory no longer fits the file
    }
    const Case cases[] = {
        {"wrong signature", std::string("NOTPNI and then some bytes")},
        {"empty", std::string()},
        {"cut short", truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRun run;
        writeAll(run.programDir / "sutra.pni", c.bytes);
        MorvenaApp& app = run.make();
        EXPECT_FALSE(app.Main());
        ASSERT_EQ(run.prompter.asked.size(), 1u);
        EXPECT_EQ(run.prompter.asked[0].icon, PromptIcon::Critical);
        EXPECT_FALSE(run.prompter.asked[0].text.empty());
        EXPECT_EQ(run.prompter.asked[0].text.find('\r'), std::string::npos);
        EXPECT_EQ(app.trace(), stepsUpTo("loadSutraFile"));
        EXPECT_TRUE(app.isShutDown());
        EXPECT_FALSE(app.state().corpus.isOpen());
        // The file is left as it was.
        EXPECT_EQ(readAll(run.programDir / "sutra.pni"), c.bytes);
    }
}

TEST(Startup, LexiconWorkingCopiesAreUnpackedIntoTheRunFolderOnFirstUseAndRemovedAtExit)
{
    AppRun run;
    putSampleData(run.programDir);
    // Two of the four compressed files exist; the others are skipped quietly.
    const std::string plain = "name,width\r\nbhU,sattAyAm\r\n";
    writeAll(run.root.path() / "plain.txt", plain);
    UcfContainer packer;
    ASSERT_TRUE(packer.packDataFile(run.root.path() / "plain.txt", run.programDir / "dhatupatha.cse"));
    ASSERT_TRUE(packer.packDataFile(run.root.path() / "plain.txt", run.programDir / "amarakosha.cse"));
    const std::string packed = readAll(run.programDir / "dhatupatha.cse");
    writeAll(run.programDir / std::string(kPackedDigestsFileName),
             sha256Hex(packed) + "  dhatupatha.cse\n" + sha256Hex(packed) + "  amarakosha.cse\n");

    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    const AppEnvironment& env = app.state().env;
    ASSERT_FALSE(env.runDir.empty());
    EXPECT_NE(env.runDir.parent_path(), run.programDir);
    EXPECT_EQ(env.lexicon[0].compressed, run.programDir / "dhatupatha.cse");
    // Start-up unpacks nothing: a tool's first use does.
    for (std::size_t i = 0; i < env.lexicon.size(); ++i)
        EXPECT_FALSE(fs::exists(env.lexicon[i].workingCopy)) << kLexiconNames[i];

    EXPECT_EQ(app.lexiconTable(0), env.dhatupathaTmp());
    EXPECT_EQ(readAll(env.dhatupathaTmp()), plain);
    EXPECT_FALSE(fs::exists(env.amarakoshaTmp())); // only what was asked for
    EXPECT_EQ(app.lexiconTable(3), env.amarakoshaTmp());
    EXPECT_EQ(readAll(env.amarakoshaTmp()), plain);
    // A missing compressed file leaves no working copy, without a word.
    EXPECT_EQ(app.lexiconTable(1), env.upadhatuTmp());
    EXPECT_EQ(app.lexiconTable(2), env.ganapathaTmp());
    EXPECT_FALSE(fs::exists(env.upadhatuTmp()));
    EXPECT_FALSE(fs::exists(env.ganapathaTmp()));
    EXPECT_TRUE(app.lexiconTable(4).empty());
    EXPECT_TRUE(run.prompter.asked.empty());

    // A working copy that is there is read as it is, not unpacked over.
    writeAll(env.dhatupathaTmp(), "changed");
    EXPECT_EQ(app.lexiconTable(0), env.dhatupathaTmp());
    EXPECT_EQ(readAll(env.dhatupathaTmp()), "changed");

    const fs::path runDir = env.runDir;
    app.shutdown();
    EXPECT_FALSE(fs::exists(runDir));
    // The compressed files stay.
    EXPECT_TRUE(fs::exists(run.programDir / "amarakosha.cse"));
}

// A table whose bytes differ from its line in the list of digests is not unpacked, whatever the
// dates of the two (a copy of the program folder gives them any order); without a readable list
// nothing can be checked, and the run says so once, however many tables it unpacks.
TEST(Startup, LexiconTablesAreCheckedAgainstTheListOfDigestsWhateverTheirDates)
{
    AppRun run;
    putSampleData(run.programDir);
    const std::string plain = "name,width\r\nbhU,sattAyAm\r\n";
    writeAll(run.root.path() / "plain.txt", plain);
    UcfContainer packer;
    ASSERT_TRUE(packer.packDataFile(run.root.path() / "plain.txt", run.programDir / "dhatupatha.cse"));
    ASSERT_TRUE(packer.packDataFile(run.root.path() / "plain.txt", run.programDir / "amarakosha.cse"));
    const fs::path list = run.programDir / std::string(kPackedDigestsFileName);
    std::string packed = readAll(run.programDir / "dhatupatha.cse");
    writeAll(list, sha256Hex(packed) + "  dhatupatha.cse\n" + sha256Hex(packed) + "  amarakosha.cse\n");
    const std::string whole = packed;
    // One bit changed after the list was written, as in a copy made later than the list.
    packed[packed.size() / 2] = static_cast<char>(packed[packed.size() / 2] ^ 4);
    writeAll(run.programDir / "amarakosha.cse", packed);
    fs::last_write_time(list, fs::last_write_time(run.programDir / "amarakosha.cse") - std::chrono::hours(1));

    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    const AppEnvironment& env = app.state().env;
    app.lexiconTable(0);
    app.lexiconTable(3);
    EXPECT_EQ(readAll(env.dhatupathaTmp()), plain);
    EXPECT_FALSE(fs::exists(env.amarakoshaTmp()));
    EXPECT_TRUE(run.prompter.asked.empty());

    // The list gone: the tables are read unchecked, and the missing list is named once.
    fs::remove(list);
    fs::remove(env.dhatupathaTmp());
    writeAll(run.programDir / "amarakosha.cse", whole);
    app.lexiconTable(0);
    app.lexiconTable(3);
    EXPECT_EQ(readAll(env.dhatupathaTmp()), plain);
    EXPECT_TRUE(fs::exists(env.amarakoshaTmp()));
    ASSERT_EQ(run.prompter.asked.size(), 1u);
    EXPECT_NE(run.prompter.asked[0].text.find(list.string() + ", is missing or cannot be read"), std::string::npos)
        << run.prompter.asked[0].text;
    app.shutdown();
}

// Every lexicon table is one the build records: a list whose line for a table was deleted or lost
// a hexadecimal digit has lost that table's check. A changed table then still unpacks (nothing
// tells it from the shipped one), but the run names the table and the list once; a table with a
// whole line is checked and refused as before.
TEST(Startup, ATableWithoutAUsableLineInTheListOfDigestsIsNamedOnce)
{
    struct Case {
        const char* name;
        std::string (*amarakoshaLine)(const std::string& digest);
    };
    const Case cases[] = {
        {"a digit that is no hexadecimal digit", [](const std::string& digest) {
             return "g" + digest.substr(1) + "  amarakosha.cse\n";
         }},
        {"the line deleted", [](const std::string&) { return std::string(); }},
        {"the name cut short", [](const std::string& digest) { return digest + "  amarakosha.cs\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRun run;
        putSampleData(run.programDir);
        const std::string plain = "name,width\r\nbhU,sattAyAm\r\n";
        const std::string changed = "name,width\r\nbhU,sattAyam\r\n";
        writeAll(run.root.path() / "plain.txt", plain);
        writeAll(run.root.path() / "changed.txt", changed);
        UcfContainer packer;
        ASSERT_TRUE(packer.packDataFile(run.root.path() / "plain.txt", run.programDir / "dhatupatha.cse"));
        ASSERT_TRUE(packer.packDataFile(run.root.path() / "plain.txt", run.programDir / "upadhatu.cse"));
        const std::string packed = readAll(run.programDir / "dhatupatha.cse");
        // The amarakosha table as it was packed is recorded; what is on disk decodes to other text.
        ASSERT_TRUE(packer.packDataFile(run.root.path() / "changed.txt", run.programDir / "amarakosha.cse"));
        std::string upadhatu = packed;
        upadhatu[upadhatu.size() / 2] = static_cast<char>(upadhatu[upadhatu.size() / 2] ^ 4);
        writeAll(run.programDir / "upadhatu.cse", upadhatu);
        const fs::path list = run.programDir / std::string(kPackedDigestsFileName);
        writeAll(list, sha256Hex(packed) + "  dhatupatha.cse\n" + sha256Hex(packed) + "  upadhatu.cse\n"
                           + c.amarakoshaLine(sha256Hex(packed)));

        MorvenaApp& app = run.make();
        ASSERT_TRUE(app.Main());
        const AppEnvironment& env = app.state().env;
        app.lexiconTable(0);
        app.lexiconTable(1);
        EXPECT_EQ(readAll(env.dhatupathaTmp()), plain);
        EXPECT_FALSE(fs::exists(env.upadhatuTmp())) << "a table with its line is refused when it changed";
        EXPECT_TRUE(run.prompter.asked.empty());

        app.lexiconTable(3);
        EXPECT_EQ(readAll(env.amarakoshaTmp()), changed);
        ASSERT_EQ(run.prompter.asked.size(), 1u);
        const std::string& said = run.prompter.asked[0].text;
        EXPECT_NE(said.find(list.string() + ", has no usable line for amarakosha.cse"), std::string::npos) << said;
        EXPECT_EQ(run.prompter.asked[0].icon, PromptIcon::Warning);
        // Once a run, however often the table is unpacked.
        fs::remove(env.amarakoshaTmp());
        app.lexiconTable(3);
        EXPECT_TRUE(fs::exists(env.amarakoshaTmp()));
        EXPECT_EQ(run.prompter.asked.size(), 1u);
        app.shutdown();
    }
}

// What a run that ended without cleaning up left (its working folder, a writer's hidden
// temporary file) goes at the next start; what a running process owns stays.
TEST(Startup, LeftoversOfEndedRunsAreRemovedAtTheNextStart)
{
    AppRun run;
    putSampleData(run.programDir);
    const std::string dead = "99999999";
    const fs::path tmp = QDir::tempPath().toStdString();
    const fs::path oldRun = tmp / ("morvena-run-" + dead + "-AbCdEf");
    fs::create_directories(oldRun);
    writeAll(oldRun / "dhatupatha.tmp", "x");
    const std::string ours = ".morvena-tmp-" + dead + "-1-sutra.pni";
    writeAll(run.programDir / ours, "half");
    writeAll(run.configDir / (".morvena-tmp-" + dead + "-2-rurire.ini"), "half");
    const std::string live = ".morvena-tmp-" + std::to_string(QCoreApplication::applicationPid()) + "-3-sutra.pni";
    writeAll(run.programDir / live, "mine");

    // The user's own files that merely look temporary stay, in the temporary folder and the data
    // folder alike, folders with all they hold.
    const std::string unique = std::to_string(QCoreApplication::applicationPid());
    const std::vector<fs::path> usersFiles = {
        tmp / ("report." + unique + dead + ".tmp"),       run.programDir / ("report." + dead + ".tmp"),
        run.programDir / (".notes.txt.tmp-" + dead + "-4"), run.programDir / ("sutra." + dead + ".tmp"),
        tmp / ("photos." + unique + dead + ".tmp") / "beach.jpg", run.programDir / ("photos." + dead + ".tmp") / "beach.jpg"};
    for (const fs::path& file : usersFiles) {
        fs::create_directories(file.parent_path());
        writeAll(file, "the user's");
    }

    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    EXPECT_FALSE(fs::exists(oldRun));
    EXPECT_FALSE(fs::exists(run.programDir / ours));
    EXPECT_FALSE(fs::exists(run.configDir / (".morvena-tmp-" + dead + "-2-rurire.ini")));
    EXPECT_TRUE(fs::exists(run.programDir / live));
    for (const fs::path& file : usersFiles)
        EXPECT_EQ(readAll(file), "the user's") << file;
    EXPECT_NE(app.state().env.runDir.filename().string().find(std::to_string(QCoreApplication::applicationPid())),
              std::string::npos);
    app.shutdown();
    fs::remove_all(tmp / ("report." + unique + dead + ".tmp"));
    fs::remove_all(tmp / ("photos." + unique + dead + ".tmp"));
}

TEST(Startup, ExitClosesTheFileAndRemovesTheRunFolder)
{
    // File > Exit, and closing the parent window itself.
    for (const bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "File > Exit" : "parent window closed");
        AppRun run;
        putSampleData(run.programDir);
        MorvenaApp& app = run.make();
        ASSERT_TRUE(app.Main());
        const fs::path runDir = app.state().env.runDir;
        ASSERT_TRUE(fs::exists(runDir));
        if (byMenu)
            app.browser()->action(Command::Exit)->trigger();
        else
            app.parentWindow()->close();
        EXPECT_TRUE(app.isShutDown());
        EXPECT_FALSE(app.state().corpus.isOpen());
        EXPECT_FALSE(fs::exists(runDir));
        EXPECT_TRUE(run.prompter.asked.empty()); // nothing is asked
    }
}

TEST(DataFolder, TrailingSeparatorIsDroppedOnceAndTheRootKept)
{
    EXPECT_EQ(withoutTrailingSeparator("/data/Sanskrit/"), "/data/Sanskrit");
    EXPECT_EQ(withoutTrailingSeparator("/data/Sanskrit"), "/data/Sanskrit");
    EXPECT_EQ(withoutTrailingSeparator("/"), "/");
    EXPECT_EQ(withoutTrailingSeparator(""), "");
}

TEST(Startup, SaveWritesTheEditsAndStartsAgainOnTheSameSutra)
{
    AppRun run;
    putSampleData(run.programDir);
    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    frmSutra* browser = app.browser();
    browser->selectSutra(3);
    browser->runCommand(Command::Devanagari);
    browser->view()->hide.hideRoman(View::Explanation) = true;
    browser->runCommand(Command::ZoomIn);
    ASSERT_TRUE(browser->action(Command::ZoomOut)->isEnabled());

    // An edit of sūtra 3 waits in the edit cache.
    SutraCorpus& corpus = app.state().corpus;
    RomanRecordFields f = splitRomanRecord(corpus.romanRecord(3));
    f[1] = "saved sutra text";
    const std::string edited = joinRomanRecord(f);
    corpus.setEditedRecords(3, edited, corpus.dvnRecord(3));

    ASSERT_TRUE(app.saveAndReload());
    // The whole start-up ran a second time, on the same browser window.
    EXPECT_EQ(app.trace().size(), 2 * std::size(kStartupSteps));
    EXPECT_EQ(app.browser(), browser);
    EXPECT_EQ(run.sound.playCount(), 1) << "the start-up sound belongs to the first start only";
    EXPECT_EQ(app.state().browser.curSutra, 3);
    EXPECT_FALSE(app.state().flags.reloadAfterSave);
    // The file now holds the edit; the switches survive; the index is back to Roman numerical.
    EXPECT_EQ(corpus.fileRecordE(3), edited);
    EXPECT_TRUE(fs::exists(run.programDir / "sutra.pn~"));
    EXPECT_TRUE(browser->view()->hide.hiddenRoman(View::Explanation));
    EXPECT_EQ(browser->visibleLists(), std::vector<IndexListId>{IndexListId::E0});
    EXPECT_EQ(app.state().browser.indexScript, IndexScript::Roman);
    EXPECT_TRUE(browser->detailPane()->toPlainText().contains(QStringLiteral("saved sutra text")));
    // Normal size again, and the zoom items say so.
    EXPECT_EQ(app.state().display.zoomLevel, 1);
    EXPECT_FALSE(browser->action(Command::ZoomOut)->isEnabled());
    EXPECT_FALSE(browser->action(Command::ZoomNormal)->isEnabled());
}
