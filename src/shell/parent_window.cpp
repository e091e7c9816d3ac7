#include "shell/parent_window.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "shell/version.h"

namespace morvena {

ParentWindow::ParentWindow(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmRurire"));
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

QMdiSubWindow* ParentWindow::addBrowser(QWidget* browser, QMenuBar* menus)
{
    if (menus)
        setMenuBar(menus);
    browserWindow_ = mdi_->addSubWindow(browser, Qt::SubWindow | Qt::FramelessWindowHint);
    browserWindow_->setObjectName(QStringLiteral("frmSutraWindow"));
    browserWindow_->setSystemMenu(nullptr);
    browserWindow_->showMaximized();
    return browserWindow_;
}

void ParentWindow::closeEvent(QCloseEvent* event)
{
    if (onClose)
        onClose();
    event->accept();
}

} // namespace morvena
