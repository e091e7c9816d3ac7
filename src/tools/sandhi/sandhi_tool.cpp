#include "tools/sandhi/sandhi_tool.h"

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

namespace {

SandhiServices servicesOf(MorvenaApp& app)
{
    SandhiServices s;
    s.prompter = &app.prompter();
    const DisplaySettings& display = app.state().display;
    s.display.romanFamily = QString::fromStdString(display.romanFamily);
    s.display.dvnFamily = QString::fromStdString(display.dvnFamily);
    if (display.romanFontSize > 0)
        s.display.toolFontSize = toolFontSizeFor(display.romanFontSize);
    if (display.dvnFontSize > 0)
        s.display.dvnFontSize = display.dvnFontSize;
    if (app.browser())
        s.jumps = &app.jumps();
    const DataPaths paths = app.paths();
    s.programDir = paths.programDir();
    s.shippedExamples = paths.programFile(kSandhiExamplesFileName);
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    s.userExamples = userData.isEmpty() ? s.shippedExamples
                                        : std::filesystem::path(userData.toStdString()) / kSandhiExamplesFileName;
    return s;
}

} // namespace

QWidget* openSandhiWindow(MorvenaApp& app)
{
    QWidget* owner = app.parentWindow();
    SandhiTool* tool = owner ? owner->findChild<SandhiTool*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!tool) {
        tool = new SandhiTool(servicesOf(app), owner);
        tool->openNewWindow = [&app] { return qobject_cast<frmSandhi*>(app.openNewTool(Command::Sandhi)); };
    }
    return tool->makeWindow(owner);
}

} // namespace morvena
