#include "platform/desktop_compositing.h"

#include <QByteArray>
#include <QGuiApplication>

#if MORVENA_HAVE_XCB && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#define MORVENA_ASK_X_SERVER 1
#endif

namespace morvena {

namespace {

#if MORVENA_ASK_X_SERVER
// The screen number of the display name (":0.1" is screen 1); 0 when it names none.
int screenOfDisplay(const QByteArray& display)
{
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    if (dot < 0)
        return 0;
    bool ok = false;
    const int n = display.mid(dot + 1).toInt(&ok);
    return ok && n >= 0 ? n : 0;
}

// True when a compositing manager owns the selection of the X screen.
bool compositorRuns()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenOfDisplay(qgetenv("DISPLAY")));
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false; // nothing ever made the name, so nothing owns it
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}
#endif

} // namespace

bool desktopShowsTransparency()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
#if MORVENA_ASK_X_SERVER
    return compositorRuns();
#else
    return false; // the X server cannot be asked: shape the window to be safe
#endif
}

} // namespace morvena
