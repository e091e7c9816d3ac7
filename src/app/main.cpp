#include <QApplication>

#include "platform/message_prompter.h"
#include "shell/application.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvena"));
    morvena::MessagePrompter prompter;
    morvena::AppSetup setup;
    setup.prompter = &prompter;
    morvena::MorvenaApp morvenaApp(std::move(setup));
    if (!morvenaApp.Main())
        return 0;
    return QApplication::exec();
}
