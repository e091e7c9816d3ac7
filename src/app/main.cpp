#include <QApplication>

#include "shell/parent_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvena"));
    morvena::ParentWindow parent;
    parent.show();
    return QApplication::exec();
}
