#include "tools/lexicon/lexicon_tools.h"

#include "controls/grid_adapter.h"
#include "shell/application.h"
#include "shell/parent_window.h"
#include "tools/declension/frm_shabda.h"
#include "tools/lexicon/amara_index.h"
#include "tools/lexicon/frm_gana.h"

#include <QAction>
#include <QCoreApplication>

#include <QPointer>

namespace morvena {

namespace {

constexpr int kToolFontSize = 14;

} // namespace

LexiconFonts lexiconFonts(MorvenaApp& app)
{
    const DisplaySettings& d = app.state().display;
    LexiconFonts f;
    f.roman = QFont(QString::fromStdString(d.romanFamily));
    f.roman.setPointSize(kToolFontSize);
    f.dvn = QFont(QString::fromStdString(d.dvnFamily));
    f.dvn.setPointSize(d.dvnFontSize > 0 ? d.dvnFontSize : kToolFontSize);
    return f;
}

void declineInShabdarupa(MorvenaApp& app, const std::string& romanWord, const std::string& genders)
{
    if (!app.isRegistered(Command::Shabdarupa))
        return;
    if (frmShabda* w = openShabdarupa(app)) {
        // The window is made active before the word arrives: the gender prompt opens when its
        // button takes the focus, which an inactive window only gets later, without the prompt.
        w->activateWindow();
        QCoreApplication::processEvents();
        if (w)
            w->declineWord(romanWord, genders);
    }
}

AmaraIndexPopups* attachAmaraIndex(frmShabda& window, MorvenaApp& app)
{
    AmaraIndexSetup setup;
    setup.table = app.lexiconTable(3);
    setup.fonts = lexiconFonts(app);
    setup.prompter = &app.prompter();
    QPointer<frmShabda> w(&window);
    setup.decline = [w](const std::string& word, const std::string& genders) {
        if (w)
            w->declineWord(word, genders);
    };
    setup.tableHighlighted = [w] { return w && w->curCell() > 0; };
    auto* popups = new AmaraIndexPopups(window.coAmara, std::move(setup), &window);
    window.mAmaraIndex->setEnabled(true);
    window.installEventFilter(popups); // Esc in the table puts the popups away too
    QObject::connect(window.mAmaraIndex, &QAction::triggered, popups, [popups] { popups->mAmaraIndex_Click(); });
    // A click on a form or on a Rupa-Siddhi grid puts the popups away.
    for (int k = 1; k <= 24; ++k)
        QObject::connect(window.lblResult[static_cast<std::size_t>(k)], &ShabdaCell::clicked, popups,
                         [popups](int) { popups->hidePopups(); });
    if (SiddhiViews* views = window.views())
        for (GridAdapter* g : {views->fgSandhiShort, views->fgSandhiDetails})
            QObject::connect(g, &GridAdapter::cellClicked, popups, [popups](int, int) {
                if (popups->indexShown())
                    popups->hidePopups();
            });
    return popups;
}

QWidget* openGanapathaWindow(MorvenaApp& app)
{
    GanaWindowSetup setup;
    setup.table = app.lexiconTable(2);
    setup.fonts = lexiconFonts(app);
    setup.jumps = app.browser() ? &app.jumps() : nullptr;
    setup.decline = [&app](const std::string& word, const std::string& genders) {
        declineInShabdarupa(app, word, genders);
    };
    setup.prompter = &app.prompter();
    // A window of its own beside the parent window, not one of its child windows.
    auto* w = new frmGana(std::move(setup), app.parentWindow());
    w->setWindowFlag(Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowState(Qt::WindowMaximized);
    return w;
}

} // namespace morvena
