#pragma once

// Folders, scripted answers and a small corpus for the start-up and browser tests. Nothing here
// touches the user's real settings: every test gets its own program and config folders.

#include "corpus/prompter.h"
#include "support/scratch_dir.h"
#include "support/scripted_prompter.h"
#include "corpus/sutra_file.h"
#include "corpus/synthetic_corpus.h"
#include "platform/sound.h"
#include "shell/application.h"
#include "browse/data_folder.h"
#include "shell/frm_sutra.h"
#include "shell/parent_window.h"
#include "tools/register_tools.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace morvena::testing {

namespace fs = std::filesystem;

// Saves a picture of `window` as `name`.png into the folder MORVENA_SHOTS_DIR names, when it is set.
inline void saveShot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("MORVENA_SHOTS_DIR");
    if (dir.isEmpty() || !window)
        return;
    QDir().mkpath(dir);
    QApplication::processEvents();
    window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The File menu's item of a book (0 Aṣṭādhyāyī, 1 Siddhānta, 2 Laghu, 3 anthology).
inline QAction* bookAction(const frmSutra& b, int book)
{
    static constexpr Command books[4] = {Command::BookAstadhyayi, Command::BookSiddhanta, Command::BookLaghu,
                                         Command::BookAnthology};
    return b.action(books[book & 3]);
}

// The data-folder dialog's answers: each entry a folder, or nothing for Cancel.
class ScriptedChooser : public DataFolderChooser {
public:
    std::deque<std::optional<std::string>> answers;
    int shown = 0;
    std::optional<std::string> chooseDataFolder() override
    {
        ++shown;
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The sample data the build writes beside the program, or a small generated corpus when the
// build has not written it.
inline void putSampleData(const fs::path& folder)
{
    const fs::path bin = MORVENA_BIN_DIR;
    if (fs::exists(bin / "sutra.pni")) {
        fs::copy_file(bin / "sutra.pni", folder / "sutra.pni", fs::copy_options::overwrite_existing);
        if (fs::exists(bin / "rurire.idx"))
            fs::copy_file(bin / "rurire.idx", folder / "rurire.idx", fs::copy_options::overwrite_existing);
        return;
    }
    SyntheticCorpusOptions o;
    o.sutras = 120;
    writeSyntheticCorpus(folder, o);
}

// One program run in its own folders.
struct AppRun {
    ScratchDir root;
    fs::path programDir = root.sub("Program Folder");
    fs::path configDir = root.sub("config");
    ScriptedPrompter prompter;
    ScriptedChooser chooser;
    SilentSoundPlayer sound;
    std::unique_ptr<MorvenaApp> app;

    MorvenaApp& make(bool showWindows = false)
    {
        AppSetup s;
        s.programDir = programDir;
        s.configDir = configDir;
        s.prompter = &prompter;
        s.chooser = &chooser;
        s.sound = &sound;
        s.showWindows = showWindows;
        app = std::make_unique<MorvenaApp>(std::move(s));
        registerTools(*app);
        return *app;
    }
    fs::path iniPath() const { return configDir / "rurire.ini"; }

    // Starts the program with its windows shown and the parent window `width` × `height`, and
    // returns the browser laid out for that size; null when start-up ended.
    frmSutra* startBrowser(int width, int height)
    {
        MorvenaApp& a = make(true);
        if (!a.Main())
            return nullptr;
        a.parentWindow()->resize(width, height);
        QApplication::processEvents();
        a.browser()->arrangeSutraForm();
        return a.browser();
    }
};

} // namespace morvena::testing
