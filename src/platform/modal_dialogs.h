#pragma once

// The program's modal dialogs and the window manager.
//
// Every modal dialog is a tool window with a title and a close button and no minimise or maximise
// button (setToolDialogFlags); one of a fixed size offers no maximise either. A window manager may
// offer minimise all the same (openbox does for every dialog and tool window), and a minimised
// modal dialog leaves every other window of the program blocked with nothing on screen to say why.
// ModalDialogReturn mends that: while the active modal dialog is minimised, activating any window
// of the program brings the dialog back, with the windows it stands over, in front.

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

namespace morvena {

// Makes `dialog` a tool window with a title bar and a close button, and no minimise, maximise or
// help button; its modality and size are left as they are. Call before it is first shown. With
// `closeButton` false the title bar has no close button either.
void setToolDialogFlags(QWidget* dialog, bool closeButton = true);

class ModalDialogReturn : public QObject, public QAbstractNativeEventFilter {
public:
    // Watches the application's events (and, under X11, its windows' focus) from now on. One for
    // the program; it needs the application object.
    ModalDialogReturn();
    ~ModalDialogReturn() override;
    ModalDialogReturn(const ModalDialogReturn&) = delete;
    ModalDialogReturn& operator=(const ModalDialogReturn&) = delete;

    // Brings the active modal dialog back when it is minimised: first the windows it stands over
    // that are minimised too, then the dialog itself, raised and activated. True when it did.
    static bool restoreMinimisedModal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Restores from the event loop, once the events that came with the activation are handled.
    void restoreSoon();
    bool pending_ = false;
};

} // namespace morvena
