#pragma once

#include <future>

// The connection to the desktop's session bus, made early on a thread of its own.
//
// Under a desktop session Qt asks the session bus, the first time a menu bar is made, whether the
// desktop shows application menus of its own. The first question connects to the bus, and where
// no bus is known (no DBUS_SESSION_BUS_ADDRESS) the connection first tries to start one, which
// takes tens of milliseconds to fail. The browser's menu bar is made on the main thread while the
// program starts, and it waited that long. Made here instead, while the program reads its files
// and checks its fonts, the connection (or its failure) is known when the menu bar asks, and the
// answer is the same: the connection is the process's one session bus connection either way.
namespace morvena {

class SessionBusWarmUp {
public:
    // Starts the connection where the platform connects to a session bus for its menus (X11 and
    // Wayland); elsewhere, in a build without Qt's D-Bus module, or with no thread to spare, it
    // does nothing, and Qt connects when it first needs to, as it always does. Needs the
    // application object.
    SessionBusWarmUp();
    // Waits for the connection, so that no thread outlives the application object.
    ~SessionBusWarmUp();

private:
    std::future<void> connected_;
};

} // namespace morvena
