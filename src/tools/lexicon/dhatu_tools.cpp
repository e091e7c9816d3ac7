#include "tools/lexicon/dhatu_tools.h"
#include "tools/lexicon/frm_usarga.h"

#include "corpus/prompter.h"
#include "shell/application.h"
#include "shell/parent_window.h"
#include "tools/lexicon/frm_dhatu.h"
#include "tools/lexicon/frm_dhatu_rupa.h"
#include "tools/lexicon/frm_usarga.h"

#include <map>

namespace morvena {

frmUSarga* DhatuToolContext::rootsWindow()
{
    if (!roots_)
        roots_ = new frmUSarga(*this, windowParent);
    return roots_.data();
}

frmUSarga* DhatuToolContext::existingRootsWindow() const
{
    return roots_.data();
}

void DhatuToolContext::tell(const std::string& title, const std::string& text)
{
    if (prompter)
        prompter->ask({title, text, PromptButtons::Ok, PromptIcon::Warning});
}

DhatuToolContext& dhatuToolContext(MorvenaApp& app)
{
    QWidget* parent = app.parentWindow();
    DhatuToolContext* ctx = parent ? parent->findChild<DhatuToolContext*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!ctx) {
        static std::map<MorvenaApp*, QPointer<DhatuToolContext>> withoutParent;
        if (!parent && withoutParent[&app])
            return *withoutParent[&app];
        ctx = new DhatuToolContext(parent);
        if (!parent)
            withoutParent[&app] = ctx;
        const DisplaySettings& d = app.state().display;
        ctx->display.romanFamily = QString::fromStdString(d.romanFamily);
        ctx->display.dvnFamily = QString::fromStdString(d.dvnFamily);
        if (d.romanFontSize > 0)
            ctx->display.toolFontSize = toolFontSizeFor(d.romanFontSize);
        if (d.dvnFontSize > 0)
            ctx->display.dvnFontSize = d.dvnFontSize;
        ctx->prompter = &app.prompter();
        ctx->windowParent = parent;
        MorvenaApp* a = &app;
        ctx->openDhatupatha = [a] { a->openTool(Command::Dhatupatha); };
    }
    const DataPaths paths = app.paths();
    ctx->dhatupathaTmp = paths.lexiconWorkingCopy("dhatupatha");
    ctx->upadhatuTmp = paths.lexiconWorkingCopy("upadhatu");
    return *ctx;
}

QWidget* openDhatuRupaWindow(MorvenaApp& app)
{
    DhatuToolContext& ctx = dhatuToolContext(app);
    return new frmDhatuRupa(ctx, ctx.windowParent);
}

QWidget* openDhatupathaWindow(MorvenaApp& app)
{
    DhatuToolContext& ctx = dhatuToolContext(app);
    return new frmDhatu(ctx, ctx.windowParent);
}

} // namespace morvena
