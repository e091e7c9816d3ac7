#pragma once

// The application object: owns the shell's state, the parent window and the browser, and runs
// start-up (`Main`), the save-and-reload and shutdown. Start-up is one sequence of named steps in
// a fixed order; prompts, the data-folder dialog, sound and the intro come in through interfaces
// so tests can run start-up with scripted answers and their own folders.

#include "corpus/data_paths.h"
#include "corpus/sutra_corpus.h"
#include "shell/commands.h"
#include "browse/data_folder.h"
#include "shell/search_window.h"
#include "shell/shell_state.h"

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QTemporaryDir;

namespace morvena {

class ModalDialogReturn;
class MorvenaApp;
class ParentWindow;
class Prompter;
class SoundPlayer;
class SutraJumps;
class ViewOptions;
class frmSutra;

// The intro show over the screen at start-up. It covers the screen, runs from its own timer and
// makes the browser visible when it ends.
class IntroLauncher {
public:
    virtual ~IntroLauncher() = default;
    virtual void loadIntro(QWidget* browser) = 0;
};

// Start-up's stand-in until the intro exists: shows nothing.
class NoIntro : public IntroLauncher {
public:
    void loadIntro(QWidget*) override {}
};

struct AppSetup {
    std::filesystem::path programDir; // folder of the executable
    std::filesystem::path configDir;  // rurire.ini and the view switches
    Prompter* prompter = nullptr;     // required
    DataFolderChooser* chooser = nullptr; // null: the data-folder dialog
    SoundPlayer* sound = nullptr;     // null: silence
    IntroLauncher* intro = nullptr;   // null: no intro
    bool showWindows = true;          // tests of the start-up decision may keep windows hidden
};

// The names of start-up's steps, in their order.
inline constexpr const char* kStartupSteps[] = {
    "showHourglass",       "setViewSlots",        "setParentCaption",   "setDefaults",
    "guessDataFolder",     "decideDataFolder",    "makeColorTable",     "setSutraFilePath",
    "recordDataFolder",    "resetFontFlags",      "setFontSizes",       "checkDvnFont",
    "setBookNames",        "loadBrowser",         "fillSortKeyTable",   "setIndexScript",
    "resetViewSwitches",   "lockDetailPane",      "loadSutraFile",      "endLoading",
    "loadIntro",           "arrangeSutraForm",    "showBrowser",        "loadViewOptions",
    "showCurrentSutra",
};

// Makes a tool window. The window it returns is placed as a child window of the parent window
// unless it has a parent already (a dialog parented to the parent window stays a dialog; a modal
// one blocks the browser while it is open). Returning null means the opener did all it had to
// (for example ran a message box).
using ToolOpener = std::function<QWidget*(MorvenaApp&)>;

class MorvenaApp {
public:
    explicit MorvenaApp(AppSetup setup);
    ~MorvenaApp();
    MorvenaApp(const MorvenaApp&) = delete;
    MorvenaApp& operator=(const MorvenaApp&) = delete;

    // `Main`: runs start-up. False when the program ends during it (the user cancelled the data
    // folder, or the sūtra file could not be loaded); nothing is left running then.
    bool Main();
    // Shutdown: closes the sūtra file, deletes the lexicon working copies and their folder, and
    // quits the event loop when one runs.
    void shutdown();
    bool isShutDown() const { return shutDown_; }

    // The Save panel's save: commits, writes the sūtra file and runs start-up again.
    bool saveAndReload();

    // The steps start-up has run, in order.
    const std::vector<std::string>& trace() const { return trace_; }
    // How long each of those steps took, in milliseconds, in the same order.
    const std::vector<double>& stepTimes() const { return stepTimes_; }

    ShellState& state() { return s_; }
    ParentWindow* parentWindow() const { return parent_.get(); }
    frmSutra* browser() const { return browser_; }
    // The Search window, made when a Search item or the toolbar's search button first asks for it;
    // null before.
    frmSearch* searchWindow() const { return search_.data(); }
    // The Search window, made now if it was not yet.
    frmSearch* madeSearchWindow();
    ViewOptions* viewOptions() const { return viewOptions_.get(); }
    DataFolderChooser& chooser();

    // ---- tool windows ----
    // Registers the opener of a command's window. The command's menu item and toolbar button are
    // enabled and open the window: made on first use, brought forward afterwards; with
    // `manyInstances` every use makes a new window. Registering again replaces the opener.
    void registerTool(Command command, ToolOpener opener, bool manyInstances = false);
    bool isRegistered(Command command) const;
    // Opens the command's window as its menu item does; null when nothing is registered for it
    // or the opener made no window.
    QWidget* openTool(Command command);
    // Always makes a new window of the command (a tool's own "Open New").
    QWidget* openNewTool(Command command);
    // The window of the command opened last that is still open, or null.
    QWidget* toolWindow(Command command) const;

    // ---- leaving the program and the Window menu ----
    // A check the program runs before it ends at the user's request (closing the parent window,
    // File > Exit): false keeps it running. A tool with work that was never saved asks there.
    void addExitCheck(std::function<bool()> check);
    // Runs the exit checks in the order added; false as soon as one says stay.
    bool mayExit();
    // Ends the program as File > Exit does: the exit checks ask their questions, then shutdown.
    // False when one of them keeps the program running.
    bool exitProgram();
    // The windows the parent window's Window menu lists (each chosen there comes forward, shown
    // again when it was hidden). A source names its windows in the order the menu lists them.
    using WindowListSource = std::function<std::vector<QWidget*>()>;
    void addWindowListSource(WindowListSource source);
    // The Window menu (made with the browser), filled each time it opens.
    QMenu* windowMenu() const { return windowMenu_.data(); }
    void fillWindowMenu();

    // What the tool windows need: the door into the browser (once start-up has made the
    // browser), where the files are, the prompts.
    SutraJumps& jumps();
    DataPaths paths() const { return s_.env.paths(); }
    // The working copy of lexicon file `index` (in the order of kLexiconNames) that the tools
    // read. It is unpacked from its compressed file the first time a tool asks for it in this run,
    // not at start-up; a compressed file that is missing or damaged leaves no working copy, without
    // a word, as before (the window that reads it names it). A missing or unreadable list of
    // digests is named once a run, and so is each table the list has no usable line for. Empty
    // when the run has no working folder.
    std::filesystem::path lexiconTable(std::size_t index);
    Prompter& prompter() { return *setup_.prompter; }

    // The per-user folder for settings when none is given: QStandardPaths::AppConfigLocation.
    static std::filesystem::path defaultConfigDir();
    // The folder of the running program.
    static std::filesystem::path defaultProgramDir();

private:
    bool step(const char* name, const std::function<bool()>& body);
    bool decideDataFolderStep();
    void checkDvnFont();
    void checkRomanFont();
    void loadBrowser();
    bool loadSutraFileStep();
    void showBrowserStep();
    void showCurrentSutra();
    QWidget* makeToolWindow(Command command);
    void makeWindowMenu();
    void bringForward(QWidget* window);

    struct Tool {
        ToolOpener opener;
        bool manyInstances = false;
        std::vector<QPointer<QWidget>> windows; // oldest first; closed windows drop out
    };

    AppSetup setup_;
    ShellState s_;
    std::unique_ptr<DataFolderChooser> ownChooser_;
    std::unique_ptr<SoundPlayer> ownSound_;
    NoIntro noIntro_;
    // Brings back a modal dialog the window manager minimised when a window of the program is
    // activated.
    std::unique_ptr<ModalDialogReturn> modalReturn_;
    std::unique_ptr<ParentWindow> parent_;
    frmSutra* browser_ = nullptr; // owned by the parent window
    QPointer<frmSearch> search_;  // owned by the browser
    std::unique_ptr<ViewOptions> viewOptions_;
    std::unique_ptr<QTemporaryDir> runDir_;
    std::vector<std::string> trace_;
    std::vector<double> stepTimes_;
    std::map<Command, Tool> tools_;
    std::vector<std::function<bool()>> exitChecks_;
    std::vector<WindowListSource> windowSources_;
    QPointer<QMenu> windowMenu_;
    int reselectSutra_ = 0;
    bool shutDown_ = false;
    // Whether this run has said that the list of the lexicon tables' digests is missing.
    bool digestListNamed_ = false;
    // The tables of kLexiconNames this run has said the list has no usable line for.
    std::array<bool, kLexiconNames.size()> unlistedTableNamed_{};
    // The sūtra file read on another thread from the moment its path is settled until the
    // loadSutraFile step takes it over.
    std::future<SutraFileRead> sutraFileRead_;
    // The installed families able to show IAST, asked for on another thread from the Devanagari
    // font check on until the Roman check takes them.
    std::future<QStringList> iastFamilies_;
    // Qt's image-format plug-ins, loaded on another thread before the browser is first made (see
    // the recordDataFolder step).
    std::future<void> imagePlugins_;
};

} // namespace morvena
