#include "platform/modal_dialogs.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace morvena {

namespace {

// The X11 events that tell that a window of the program was activated: the window manager gives it
// the keyboard focus (a FocusIn event, response type 9), except a focus that only follows the
// pointer (detail 5, NotifyPointer). The bytes of the event are read as the X protocol lays them
// out (type at 0, detail at 1), so no X header is needed.
constexpr std::uint8_t kXFocusIn = 9;
constexpr std::uint8_t kXNotifyPointer = 5;

bool isXFocusIn(const void* message)
{
    const auto* bytes = static_cast<const std::uint8_t*>(message);
    return (bytes[0] & 0x7f) == kXFocusIn && bytes[1] != kXNotifyPointer;
}

void unminimise(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

} // namespace

void setToolDialogFlags(QWidget* dialog, bool closeButton)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeButton)
        flags |= Qt::WindowCloseButtonHint;
    dialog->setWindowFlags(flags);
}

ModalDialogReturn::ModalDialogReturn()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        app->installNativeEventFilter(this);
    }
}

ModalDialogReturn::~ModalDialogReturn()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
        app->removeEventFilter(this);
    }
}

bool ModalDialogReturn::restoreMinimisedModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isMinimized())
        return false;
    // The windows it stands over first, so that the dialog comes out on top of them.
    for (QWidget* w = modal->parentWidget(); w; w = w->parentWidget()) {
        w = w->window();
        unminimise(w);
    }
    unminimise(modal);
    modal->raise();
    modal->activateWindow();
    return true;
}

void ModalDialogReturn::restoreSoon()
{
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        restoreMinimisedModal();
    });
}

bool ModalDialogReturn::eventFilter(QObject* watched, QEvent* event)
{
    // Where the platform hands the activation of a blocked window to the program (and for windows
    // the dialog does not block), a window of the program becomes active.
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType() && QApplication::activeModalWidget())
        restoreSoon();
    return QObject::eventFilter(watched, event);
}

bool ModalDialogReturn::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Under X11 a blocked window that gets the focus passes it on to the modal dialog, which cannot
    // take it while it is minimised: Qt reports no activation at all. The focus event itself tells;
    // whether the dialog is minimised is asked once the window manager's news of it is handled.
    if (message && eventType == "xcb_generic_event_t" && isXFocusIn(message) && QApplication::activeModalWidget())
        restoreSoon();
    return false;
}

} // namespace morvena
