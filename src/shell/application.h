#pragma once

// The application object: owns the shell's state, the parent window and the browser, and runs
// start-up (`Main`), the save-and-reload and shutdown. Start-up is one sequence of named steps in
// a fixed order; prompts, the data-folder dialog, sound and the intro come in through interfaces
// so tests can run start-up with scripted answers and their own folders.

#include "shell/data_folder.h"
#include "shell/shell_state.h"

#include <QString>

class QWidget;

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTemporaryDir;

namespace morvena {

class ParentWindow;
class Prompter;
class SoundPlayer;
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
    "loadIntro",           "unpackLexiconFiles",  "arrangeSutraForm",   "showBrowser",
    "loadViewOptions",     "showCurrentSutra",
};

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

    ShellState& state() { return s_; }
    ParentWindow* parentWindow() const { return parent_.get(); }
    frmSutra* browser() const { return browser_; }
    ViewOptions* viewOptions() const { return viewOptions_.get(); }
    DataFolderChooser& chooser();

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
    void unpackLexiconFiles();
    void showBrowserStep();
    void showCurrentSutra();

    AppSetup setup_;
    ShellState s_;
    std::unique_ptr<DataFolderChooser> ownChooser_;
    std::unique_ptr<SoundPlayer> ownSound_;
    NoIntro noIntro_;
    std::unique_ptr<ParentWindow> parent_;
    frmSutra* browser_ = nullptr; // owned by the parent window
    std::unique_ptr<ViewOptions> viewOptions_;
    std::unique_ptr<QTemporaryDir> runDir_;
    std::vector<std::string> trace_;
    int reselectSutra_ = 0;
    bool shutDown_ = false;
};

} // namespace morvena
