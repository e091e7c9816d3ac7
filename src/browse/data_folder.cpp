/*
 * Settles the data folder at start-up. The program folder is tried first; failing that, a loop
 * alternates between the question and the folder dialog until one of them yields a folder or the
 * user cancels the question. The helpers supply the path trimming, the file test and the message
 * texts that the loop uses.
 */
#include "browse/data_folder.h"

#include "corpus/prompter.h"
#include "corpus/settings.h"
#include "corpus/sutra_file.h"

namespace morvena {

std::string withoutTrailingSeparator(std::string path)
{
    // One separator goes at most, so "/a//" becomes "/a/".
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool folderHoldsSutraFile(const std::filesystem::path& folder)
{
    // An empty path joined to the file name would be a relative path, and the test would look in
    // the current directory.
    if (folder.empty())
        return false;
    return fileExists(folder / std::string(kSutraFileName));
}

std::string dataFolderQuestion(const std::string& programDir, const std::string& rememberedDir)
{
    return "1. Rurire Sutra File Not Found in \n   " + programDir + "\n\n2. Continue with the Previous Path?\n   "
        + rememberedDir + "\n\n3. Click on 'NO' to Select a New Path.\n";
}

std::string noSutraFileMessage(const std::string& folder)
{
    return "No Rurire File Found in " + folder;
}

DataFolderDecision decideDataFolder(const std::filesystem::path& programDir, const std::filesystem::path& iniPath,
                                    Prompter& prompter, DataFolderChooser& chooser)
{
    DataFolderDecision d;
    const std::string program = withoutTrailingSeparator(programDir.string());
    if (folderHoldsSutraFile(programDir)) {
        checkIniDir(iniPath, program);
        d.proceed = true;
        d.dataDir = program;
        d.fromProgramDir = true;
        return d;
    }

    std::string remembered;
    readIniDir(iniPath, remembered);
    // When the remembered folder is the program folder, it has just failed the test above, so the
    // first round skips the question and opens the dialog directly.
    bool askFirst = remembered != program;
    for (;;) {
        if (askFirst) {
            PromptRequest q;
            q.text = dataFolderQuestion(program, remembered);
            q.buttons = PromptButtons::YesNoCancel;
            q.icon = PromptIcon::Question;
            const PromptAnswer a = prompter.ask(q);
            // The decision still holds its defaults here, so proceed is false and no folder is
            // set.
            if (a == PromptAnswer::Cancel)
                return d;
            if (a == PromptAnswer::Yes) {
                if (folderHoldsSutraFile(remembered)) {
                    d.proceed = true;
                    d.dataDir = withoutTrailingSeparator(remembered);
                    return d;
                }
                PromptRequest m;
                m.text = noSutraFileMessage(remembered);
                m.icon = PromptIcon::Information;
                prompter.ask(m);
            }
        }
        // From the second round on the question comes first, even if it was skipped before; its
        // Cancel is the way out for a user who keeps closing the dialog.
        askFirst = true;
        if (std::optional<std::string> chosen = chooser.chooseDataFolder()) {
            d.proceed = true;
            d.dataDir = withoutTrailingSeparator(*chosen);
            return d;
        }
    }
}

} // namespace morvena
