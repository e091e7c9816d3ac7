// A modal dialog the window manager minimised comes back when a window of the program is activated.
#include "platform/modal_dialogs.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

using namespace morvena;

namespace {

// An X11 FocusIn event as the X server sends it (32 bytes; type 9, detail 3 = NotifyNonlinear),
// handed to the application's native event filters as the xcb platform hands them every event.
bool deliverXFocusIn(std::uint8_t detail = 3)
{
    std::array<std::uint8_t, 32> event{};
    event[0] = 9;
    event[1] = detail;
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", event.data(), &result);
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

// The dialog is minimised with the window it stands over, as a window manager does with a
// transient window; then a window of the program is activated, in the ways the platforms tell it.
TEST(ModalDialogReturn, AMinimisedModalDialogComesBackWithItsParentWhenTheProgramIsActivated)
{
    struct Case {
        const char* how;
        std::function<void(QWidget& other)> activate;
    };
    const Case cases[] = {
        {"Qt activates the other window", [](QWidget& other) { other.activateWindow(); }},
        {"X11 gives the other window the focus", [](QWidget&) { EXPECT_FALSE(deliverXFocusIn()); }},
    };
    for (const Case& c : cases) {
        QMainWindow parent;
        parent.setWindowTitle(QStringLiteral("parent"));
        parent.setWindowState(Qt::WindowMaximized);
        parent.show();
        QMainWindow other;
        other.show();
        QDialog dialog(&parent);
        setToolDialogFlags(&dialog);
        dialog.setModal(true);

        bool restored = false, parentBack = false, parentStillMaximised = false;
        QTimer::singleShot(0, &dialog, [&] {
            struct Close {
                QDialog& d;
                ~Close() { d.reject(); }
            } close{dialog};
            dialog.setWindowState(Qt::WindowMinimized);
            parent.setWindowState(parent.windowState() | Qt::WindowMinimized);
            settle();
            ASSERT_TRUE(dialog.isMinimized());
            ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
            // Watching from here on: the program's windows are as the window manager left them.
            ModalDialogReturn keeper;
            c.activate(other);
            settle();
            restored = !dialog.isMinimized() && dialog.isVisible();
            parentBack = !parent.isMinimized();
            parentStillMaximised = parent.isMaximized();
        });
        dialog.exec();
        EXPECT_TRUE(restored) << c.how;
        EXPECT_TRUE(parentBack) << c.how;
        EXPECT_TRUE(parentStillMaximised) << c.how << ": the parent keeps its own state";
    }
}

// While the dialog is on screen, or there is no modal dialog, activations and focus change nothing;
// a focus that only follows the pointer is no activation.
TEST(ModalDialogReturn, OnlyAMinimisedModalDialogIsTouched)
{
    {
        ModalDialogReturn keeper;
        QMainWindow window;
        window.setWindowState(Qt::WindowMinimized);
        window.show();
        deliverXFocusIn();
        settle();
        EXPECT_TRUE(window.isMinimized()) << "no modal dialog: a minimised window stays so";
        EXPECT_FALSE(ModalDialogReturn::restoreMinimisedModal());
    }

    QMainWindow parent;
    parent.show();
    QDialog dialog(&parent);
    dialog.setModal(true);
    bool stayedMinimised = false, shownStayed = false;
    QTimer::singleShot(0, &dialog, [&] {
        struct Close {
            QDialog& d;
            ~Close() { d.reject(); }
        } close{dialog};
        dialog.setWindowState(Qt::WindowMinimized);
        settle();
        ModalDialogReturn keeper;
        deliverXFocusIn(5); // NotifyPointer
        settle();
        stayedMinimised = dialog.isMinimized();
        EXPECT_TRUE(ModalDialogReturn::restoreMinimisedModal());
        shownStayed = !dialog.isMinimized();
        EXPECT_FALSE(ModalDialogReturn::restoreMinimisedModal()) << "nothing left to bring back";
    });
    dialog.exec();
    EXPECT_TRUE(stayedMinimised);
    EXPECT_TRUE(shownStayed);
}
