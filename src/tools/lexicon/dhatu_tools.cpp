/*
 * Creates the state that the root windows share and registers the two commands that open them.
 * Each factory fetches the shared context first and then returns a new window built on it. The
 * context is made once per parent window, is found again among the parent's direct children, and
 * takes the current table paths at each fetch. The roots window belongs to the context, so several
 * openings of the grid window reach the same one.
 */
#include "tools/lexicon/dhatu_tools.h"

#include "corpus/prompter.h"
#include "shell/application.h"
#include "shell/parent_window.h"
#include "tools/lexicon/frm_dhatu.h"
#include "tools/lexicon/frm_dhatu_rupa.h"
#include "tools/lexicon/frm_usarga.h"

#include <map>

namespace morvena {

// A grid at 2000, a caption at 500 and a screen of 15000 by 12000 give left 2180, top 840, width
// 12640 and height 10460.
RootsWindowPlace rootsWindowPlace(int gridLeft, int captionTop, int screenWidth, int screenHeight)
{
    RootsWindowPlace p;
    p.left = gridLeft + 180;
    p.top = captionTop + 340;
    p.width = screenWidth - p.left - 180;
    p.height = screenHeight - p.top - 700;
    return p;
}

frmUSarga* DhatuToolContext::rootsWindow()
{
    // The QPointer turns null when the window is destroyed, so the next call makes a new one.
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
        // Without a parent there is no child list to search, so the context is remembered by
        // application instead.
        static std::map<MorvenaApp*, QPointer<DhatuToolContext>> withoutParent;
        if (!parent && withoutParent[&app])
            return *withoutParent[&app];
        ctx = new DhatuToolContext(parent);
        if (!parent)
            withoutParent[&app] = ctx;
        ctx->display = toolDisplayOf(app.state().display);
        ctx->devanagariMode = &app.state().display.devanagariMode;
        ctx->prompter = &app.prompter();
        ctx->windowParent = parent;
        MorvenaApp* a = &app;
        ctx->openDhatupatha = [a] { a->openTool(Command::Dhatupatha); };
    }
    // Set outside the creation block, so an existing context gets the current paths too.
    ctx->dhatupathaTmp = app.lexiconTable(0);
    ctx->upadhatuTmp = app.lexiconTable(1);
    return *ctx;
}

void registerDhatuTools(MorvenaApp& app)
{
    app.registerTool(Command::Dhaturupa, [](MorvenaApp& a) -> QWidget* {
        DhatuToolContext& ctx = dhatuToolContext(a);
        return new frmDhatuRupa(ctx, ctx.windowParent);
    });
    app.registerTool(Command::Dhatupatha, [](MorvenaApp& a) -> QWidget* {
        DhatuToolContext& ctx = dhatuToolContext(a);
        return new frmDhatu(ctx, ctx.windowParent);
    });
}

} // namespace morvena
