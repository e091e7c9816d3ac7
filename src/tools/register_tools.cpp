#include "tools/register_tools.h"

#include "intro/frm_about.h"
#include "shell/application.h"
#include "shell/parent_window.h"
#include "tools/declension/frm_shabda.h"
#include "tools/lexicon/dhatu_tools.h"
#include "tools/lexicon/lexicon_tools.h"
#include "tools/pratyahara/pratyahara_tool.h"
#include "tools/sandhi/sandhi_tool.h"

namespace morvena {

void registerTools(MorvenaApp& app)
{
    // The About box belongs to the parent window; "OK" hides it, so a later opening shows it again.
    app.registerTool(Command::About, [](MorvenaApp& a) -> QWidget* { return new frmAbout(a.prompter(), a.parentWindow()); });
    // Many instances: every use reaches the opener, which composes the open window's picture again.
    app.registerTool(Command::Pratyaharas, openPratyaharaWindow, /*manyInstances=*/true);
    registerShabdarupa(app);
    registerDhatuTools(app);
    app.registerTool(Command::Ganapatha, openGanapathaWindow);
    // The current Sandhi window (window 1 the first time); all of them share the examples.
    registerSandhi(app);
}

} // namespace morvena
