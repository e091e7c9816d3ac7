/*
 * Builds the main window around one MDI area and manages the frames placed in it. The browser gets
 * a frameless, maximised frame and lends its menu bar to the main window, while tool windows get
 * ordinary frames that can be closed and shown again. Closing the main window first asks mayClose
 * and then runs onClose, both optional callbacks.
 */
#include "shell/parent_window.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "version.h"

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
    // The notice is inserted last, so a percent sign followed by a digit inside it is not taken
    // for a placeholder.
    return QStringLiteral("Morvena %1.%2 - %3")
        .arg(kVersionMajor)
        .arg(kVersionMinor)
        .arg(QString::fromUtf8(kLegalNotice));
}

QMdiSubWindow* ParentWindow::addBrowser(QWidget* browser, QMenuBar* menus)
{
    // setMenuBar hands ownership of the menu bar to the main window.
    if (menus)
        setMenuBar(menus);
    browserWindow_ = mdi_->addSubWindow(browser, Qt::SubWindow | Qt::FramelessWindowHint);
    browserWindow_->setObjectName(QStringLiteral("frmSutraWindow"));
    browserWindow_->setSystemMenu(nullptr);
    browserWindow_->showMaximized();
    return browserWindow_;
}

QMdiSubWindow* ParentWindow::addChildWindow(QWidget* window)
{
    QMdiSubWindow* frame = mdi_->addSubWindow(window);
    // A window without a name leaves its frame unnamed too, rather than called just "Window".
    if (!window->objectName().isEmpty())
        frame->setObjectName(window->objectName() + QStringLiteral("Window"));
    return frame;
}

void ParentWindow::showChildWindow(QWidget* window)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // A window that does not sit directly in an MDI frame is simply shown by itself.
    if (!frame) {
        window->show();
        return;
    }
    // Closing a frame also closes the widget inside it, so both the widget and its frame have to
    // be shown again.
    window->show();
    // A frame the user closed has left the client area's list; it comes back in.
    if (!mdi_->subWindowList().contains(frame))
        mdi_->addSubWindow(frame);
    if (frame->isMinimized())
        frame->showNormal();
    else
        frame->show();
    mdi_->setActiveSubWindow(frame);
}

void ParentWindow::closeEvent(QCloseEvent* event)
{
    // The question comes before onClose because that callback shuts the program down; an unset
    // mayClose counts as consent.
    if (mayClose && !mayClose()) {
        event->ignore();
        return;
    }
    if (onClose)
        onClose();
    event->accept();
}

} // namespace morvena
