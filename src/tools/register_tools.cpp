#include "tools/register_tools.h"

#include "shell/application.h"
#include "tools/declension/frm_shabda.h"
#include "tools/lexicon/dhatu_tools.h"
#include "tools/lexicon/lexicon_tools.h"
#include "tools/pratyahara/pratyahara_tool.h"

namespace morvena {

void registerTools(MorvenaApp& app)
{
    // Many instances: every use reaches the opener, which composes the open window's picture again.
    app.registerTool(Command::Pratyaharas, openPratyaharaWindow, /*manyInstances=*/true);
    registerShabdarupa(app);
    registerDhatuTools(app);
    app.registerTool(Command::Ganapatha, openGanapathaWindow);
}

} // namespace morvena
