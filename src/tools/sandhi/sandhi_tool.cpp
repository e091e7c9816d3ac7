/*
 * Keeps the Sandhi windows, their examples list and the last dialog folder in one SandhiTool, and
 * connects that tool to the application. The command's opener looks for the tool among the parent
 * window's direct children, makes it there if it is missing, then asks it for a window. Open New
 * sets makeNextNew around the application's openNewTool, so that commandWindow makes a window
 * instead of handing back the current one. Windows are held through QPointer, so one that has been
 * destroyed reads as null and is passed over.
 */
#include "tools/sandhi/sandhi_tool.h"

#include <QDir>
#include <QStandardPaths>
#include <QWidget>

#include "controls/c_c_dialog.h"
#include "corpus/prompter.h"
#include "shell/application.h"
#include "shell/parent_window.h"
#include "tools/sandhi/frm_sandhi.h"

namespace morvena {

SandhiTool::SandhiTool(SandhiServices services, QObject* parent) : QObject(parent), services_(std::move(services)) {}

SandhiTool::~SandhiTool() = default;

SandhiExampleStore& SandhiTool::examples()
{
    if (!examples_) {
        // The store is put in place before it is loaded, so a failed load is not tried or reported
        // again: later calls find examples_ set and return it.
        examples_.emplace(services_.userExamples, services_.shippedExamples);
        std::string error;
        if (!examples_->load(&error) && services_.prompter) {
            PromptRequest request;
            request.title = "Sandhi";
            request.text = "The Sandhi examples could not be read: " + error;
            request.icon = PromptIcon::Warning;
            services_.prompter->ask(request);
        }
    }
    return *examples_;
}

FormResult SandhiTool::derive(std::string_view first, std::string_view second, PadaAsker& asker) const
{
    if (services_.derive)
        return services_.derive(first, second, asker);
    return Engine::instance().sandhi(first, second, asker);
}

frmSandhi* SandhiTool::makeWindow(QWidget* parent)
{
    // Numbers count up from 1 and are not reused: if window 2 is destroyed, the next one made
    // after it is still 3.
    auto* window = new frmSandhi(*this, ++lastNumber_, parent);
    std::erase_if(windows_, [](const QPointer<frmSandhi>& w) { return w.isNull(); });
    windows_.emplace_back(window);
    current_ = window;
    return window;
}

frmSandhi* SandhiTool::newWindowForOpenNew()
{
    if (openNewWindow)
        return openNewWindow();
    frmSandhi* window = makeWindow(nullptr);
    window->show();
    return window;
}

std::vector<frmSandhi*> SandhiTool::windows() const
{
    std::vector<frmSandhi*> out;
    for (const QPointer<frmSandhi>& w : windows_)
        if (w)
            out.push_back(w.data());
    return out;
}

void SandhiTool::setCurrentWindow(frmSandhi* window)
{
    current_ = window;
}

frmSandhi* SandhiTool::commandWindow(QWidget* parent)
{
    // The flag serves one request and is cleared before the window is made, so the next command
    // goes back to the current window.
    if (makeNextNew) {
        makeNextNew = false;
        return makeWindow(parent);
    }
    if (current_)
        return current_;
    // Reached when no window is current, for instance because the current one was destroyed; the
    // newest remaining window takes its place.
    const std::vector<frmSandhi*> open = windows();
    if (!open.empty())
        return open.back();
    return makeWindow(parent);
}

bool SandhiTool::mayExit()
{
    for (frmSandhi* w : windows()) {
        if (!w->hasUnsavedResults())
            continue;
        // The window comes forward, so the user sees which results the question means.
        if (w->isHidden())
            w->show();
        w->raise();
        PromptRequest request;
        request.title = "Sandhi";
        request.text = "The results of Sandhi window " + std::to_string(w->number()) +
                       " have not been saved.\n\nSave them before the program ends?";
        request.buttons = PromptButtons::SaveDiscardCancel;
        request.icon = PromptIcon::Warning;
        // Without a prompter the answer counts as No, so the exit goes on without saving. Cancel
        // falls to the default case and ends the loop, leaving later windows unasked.
        switch (services_.prompter ? services_.prompter->ask(request) : PromptAnswer::No) {
        case PromptAnswer::Yes:
            if (!w->saveResults())
                return false; // the save was cancelled or failed: the results stay, and so does the program
            break;
        case PromptAnswer::No:
            break;
        default:
            return false;
        }
    }
    return true;
}

std::filesystem::path SandhiTool::dialogFolder() const
{
    if (!lastFolder_.empty())
        return lastFolder_;
    if (!services_.homeDir.empty())
        return services_.homeDir;
    return std::filesystem::path(QDir::homePath().toStdString());
}

void SandhiTool::rememberDialogFile(const std::filesystem::path& chosen)
{
    // A bare file name has no parent path and leaves the remembered folder alone; "/a/b.txt" sets
    // it to "/a".
    if (chosen.has_parent_path())
        lastFolder_ = chosen.parent_path();
}

namespace {

SandhiServices servicesOf(MorvenaApp& app)
{
    // Fields not set here, such as asker, dialogs, derive and homeDir, keep their defaults. The
    // display settings are copied once, when the tool is made.
    SandhiServices s;
    s.prompter = &app.prompter();
    const DisplaySettings& display = app.state().display;
    s.display.romanFamily = QString::fromStdString(display.romanFamily);
    s.display.dvnFamily = QString::fromStdString(display.dvnFamily);
    // A size of 0 or less keeps the default of ToolDisplay.
    if (display.romanFontSize > 0)
        s.display.toolFontSize = toolFontSizeFor(display.romanFontSize);
    if (display.dvnFontSize > 0)
        s.display.dvnFontSize = display.dvnFontSize;
    if (app.browser())
        s.jumps = &app.jumps();
    const DataPaths paths = app.paths();
    s.shippedExamples = paths.programFile(kSandhiExamplesFileName);
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // With no writable data folder, both example paths name the shipped file.
    s.userExamples = userData.isEmpty() ? s.shippedExamples
                                        : std::filesystem::path(userData.toStdString()) / kSandhiExamplesFileName;
    return s;
}

} // namespace

namespace {

SandhiTool* sandhiToolOf(MorvenaApp& app)
{
    QWidget* owner = app.parentWindow();
    return owner ? owner->findChild<SandhiTool*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

QWidget* openSandhiWindow(MorvenaApp& app)
{
    QWidget* owner = app.parentWindow();
    SandhiTool* tool = sandhiToolOf(app);
    if (!tool) {
        // Being a child of the parent window is what lets sandhiToolOf find this tool at the next
        // call.
        tool = new SandhiTool(servicesOf(app), owner);
        tool->openNewWindow = [&app, tool] {
            tool->makeNextNew = true;
            auto* made = qobject_cast<frmSandhi*>(app.openNewTool(Command::Sandhi));
            // Cleared again here in case the opener did not run and so did not use up the flag.
            tool->makeNextNew = false;
            return made;
        };
    }
    return tool->commandWindow(owner);
}

void registerSandhi(MorvenaApp& app)
{
    // The opener runs at every use: it hands back the current window (made the first time) or,
    // for Open New, a new one.
    app.registerTool(Command::Sandhi, openSandhiWindow, /*manyInstances=*/true);
    app.addWindowListSource([&app] {
        std::vector<QWidget*> out;
        // Looked up at each call, since the tool does not exist until the command is first used;
        // until then the list is empty.
        if (SandhiTool* tool = sandhiToolOf(app))
            for (frmSandhi* w : tool->windows())
                out.push_back(w);
        return out;
    });
    app.addExitCheck([&app] {
        SandhiTool* tool = sandhiToolOf(app);
        // With no tool there are no windows to ask about, so the exit may go on.
        return !tool || tool->mayExit();
    });
}

} // namespace morvena
