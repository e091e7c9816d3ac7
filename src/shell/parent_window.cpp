#include "shell/parent_window.h"

#include <QMdiArea>

#include "shell/version.h"

namespace morvena {

ParentWindow::ParentWindow(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setCentralWidget(mdi_);
    setWindowTitle(parentCaption());
    resize(1024, 720);
}

QString ParentWindow::parentCaption()
{
    return QStringLiteral("Morvena %1.%2 - %3")
        .arg(kVersionMajor)
        .arg(kVersionMinor)
        .arg(QString::fromUtf8(kLegalNotice));
}

} // namespace morvena
