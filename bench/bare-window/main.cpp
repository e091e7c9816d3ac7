// morvena-bare-window: the yardstick of scripts/measure-startup.sh. A bare Qt main window with a
// text pane holding one line, measured by the same probe as the program: with
// MORVENA_STARTUP_PROBE=1 it prints the probe line when the pane first paints its text, then quits.

#include "shell/startup_probe.h"

#include <QApplication>
#include <QMainWindow>
#include <QTextEdit>

int main(int argc, char** argv)
{
    morvena::StartupProbe probe;
    QApplication app(argc, argv);
    QMainWindow window;
    auto* pane = new QTextEdit(&window);
    pane->setReadOnly(true);
    pane->setPlainText(QStringLiteral("A text pane with one line of text."));
    window.setCentralWidget(pane);
    window.resize(1024, 768);
    probe.watch(pane);
    window.show();
    return QApplication::exec();
}
