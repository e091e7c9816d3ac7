#pragma once

namespace morvena {

// Whether the desktop shows the transparent pixels of a window as transparent. Every platform but
// X11 does. Under X11 only a compositing manager does (it owns the selection _NET_WM_CM_S<screen>);
// without one those pixels show black, and a window that is not a rectangle needs a shape (mask).
bool desktopShowsTransparency();

} // namespace morvena
