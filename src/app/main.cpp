#include <QApplication>

#include "platform/message_prompter.h"
#include "shell/application.h"
#include "shell/frm_sutra.h"
#include "shell/startup_probe.h"
#include "tools/register_tools.h"
#include "views/detail_pane.h"

int main(int argc, char** argv)
{
    morvena::StartupProbe probe; // MORVENA_STARTUP_PROBE=1: report when the first sūtra is shown, then quit
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvena"));
    morvena::MessagePrompter prompter;
    morvena::AppSetup setup;
    setup.prompter = &prompter;
    morvena::MorvenaApp morvenaApp(std::move(setup));
    morvena::registerTools(morvenaApp);
    if (!morvenaApp.Main())
        return 0;
    if (probe.active() && morvenaApp.browser())
        probe.watch(morvenaApp.browser()->rtbE0);
    return QApplication::exec();
}
