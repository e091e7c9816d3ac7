/*
 * Turns the display settings into the window's fonts and opens the window, or reuses the open one.
 * Both paths call createImg, which composes the picture and brings the window up.
 */
#include "tools/pratyahara/pratyahara_tool.h"

#include "shell/application.h"
#include "shell/parent_window.h"
#include "tools/pratyahara/frm_m_sutra.h"

#include <cmath>

namespace morvena {

PratyaharaFonts pratyaharaFonts(const DisplaySettings& display)
{
    PratyaharaFonts f;
    f.romanFamily = QString::fromStdString(display.romanFamily);
    f.dvnFamily = QString::fromStdString(display.dvnFamily);
    if (display.dvnFontSize > 0)
        f.dvnFontSize = display.dvnFontSize;
    // Sizes of zero or less keep the default of 14. Under the default rounding mode, 12 gives 13.5
    // and 13 gives 14.5, both becoming 14.
    if (display.romanFontSize > 0)
        f.toolFontSize = static_cast<int>(std::nearbyint(display.romanFontSize + 1.5));
    return f;
}

QWidget* openPratyaharaWindow(MorvenaApp& app)
{
    if (auto* open = qobject_cast<frmMSutra*>(app.toolWindow(Command::Pratyaharas))) {
        open->createImg();
        return nullptr;
    }
    // A top-level window of its own beside the parent window.
    auto* window = new frmMSutra(pratyaharaFonts(app.state().display), app.parentWindow());
    window->createImg();
    return window;
}

} // namespace morvena
