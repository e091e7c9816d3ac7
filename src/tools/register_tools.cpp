#include "tools/register_tools.h"

#include "shell/application.h"

namespace morvena {

void registerTools(MorvenaApp& app)
{
    (void)app;
}

} // namespace morvena
