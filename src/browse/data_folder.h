#pragma once

// Finding the data folder at start-up: the program folder when it holds "sutra.pni", else the
// folder remembered in rurire.ini once the user confirms it, else a folder the user picks in the
// data-folder dialog. Plain logic over two interfaces, so tests can answer the question and the
// dialog from a script.

#include <filesystem>
#include <optional>
#include <string>

namespace morvena {

class Prompter;

// The data-folder dialog as start-up uses it: a folder that holds "sutra.pni", or nothing when the
// user cancelled (Cancel, Esc or the close button).
class DataFolderChooser {
public:
    virtual ~DataFolderChooser() = default;
    virtual std::optional<std::string> chooseDataFolder() = 0;
};

// The path as text with one trailing separator removed (the root "/" stays as it is).
std::string withoutTrailingSeparator(std::string path);

// True when `folder` holds the sūtra file.
bool folderHoldsSutraFile(const std::filesystem::path& folder);

// The three-way question asked when the program folder lacks the sūtra file.
std::string dataFolderQuestion(const std::string& programDir, const std::string& rememberedDir);
// The message for a folder without the sūtra file.
std::string noSutraFileMessage(const std::string& folder);

struct DataFolderDecision {
    bool proceed = false;  // false: the user cancelled; the program ends without writing anything
    std::string dataDir;   // the folder to use, without a trailing separator
    bool fromProgramDir = false;
};

// Decides the data folder. The question is asked under the application title with Yes, No and
// Cancel: Yes takes the remembered folder once it is seen to hold the sūtra file (otherwise the
// user is told and the dialog comes up), No opens the dialog, Cancel ends. Cancel in the dialog
// leads back to the question.
DataFolderDecision decideDataFolder(const std::filesystem::path& programDir, const std::filesystem::path& iniPath,
                                    Prompter& prompter, DataFolderChooser& chooser);

} // namespace morvena
