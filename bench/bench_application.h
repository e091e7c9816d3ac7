#pragma once
// The one QApplication of the benchmark program, shared by every benchmark of the Qt layer: they
// run in one process, and a second application object is a fatal error in Qt. The offscreen
// platform is used unless another is set.

#include <QApplication>

namespace morvena::bench {

inline QApplication* benchApplication()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return existing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "morvena_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

} // namespace morvena::bench
