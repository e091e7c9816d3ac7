// morvena-walk: starts Morvena as the program does and walks its whole user interface, grabbing the
// screen to PNG files as it goes, so every window, menu and dialog can be looked at afterwards.
//
//     morvena-walk <out-folder>
//
// It waits for the intro (grabbing it a few times), then walks the browser and every window that
// a menu item or toolbar button opens: each menu is opened and grabbed, each item and button is
// triggered and the screen grabbed; a dialog or popup it opens is grabbed and closed. A checked item
// is set back afterwards. The walk runs twice, first with every window in Roman, then with every
// window's Devanagari switch on. Exit items are left alone. Progress goes to stdout; whatever the
// program writes to stderr is its own (scripts/walk-ui.sh fails on any of it).

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <cstdio>
#include <set>
#include <vector>

#include "intro/intro_launcher.h"
#include "platform/message_prompter.h"
#include "shell/application.h"
#include "shell/frm_sutra.h"
#include "shell/parent_window.h"
#include "tools/register_tools.h"

namespace {

QString outDir;
QString script = QStringLiteral("roman");
QString tag; // names the grabs of the step being walked
int shot = 0;

bool showingMenu = false; // the walk's own menu is open: not a popup to close
std::set<QWidget*> walkingModals;
class Walker;
Walker* theWalker = nullptr;
void walkModal(QWidget* modal);

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString clean(QString s)
{
    s.remove(QLatin1Char('&'));
    QString out;
    for (QChar c : s)
        out += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('_');
    while (out.contains(QStringLiteral("__")))
        out.replace(QStringLiteral("__"), QStringLiteral("_"));
    return out.left(40);
}

void grab(const QString& what)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QString name = QStringLiteral("%1/%2-%3-%4-%5.png")
                             .arg(outDir, QString::number(++shot).rightJustified(4, QLatin1Char('0')), script,
                                  clean(tag), clean(what));
    screen->grabWindow(0).save(name);
    std::printf("grab %s\n", qPrintable(name));
    std::fflush(stdout);
}

QString describe(QWidget* w)
{
    QString t = w->windowTitle();
    if (t.isEmpty())
        t = w->objectName();
    if (t.isEmpty())
        t = QString::fromLatin1(w->metaObject()->className());
    return t;
}

// Grabs and closes a dialog or popup that opened while an item ran (its own event loop keeps the
// walk's call waiting until it closes).
void closeModals()
{
    if (showingMenu)
        return;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        grab(QStringLiteral("popup-") + describe(popup));
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->isVisible() || walkingModals.count(modal) || modal->inherits("morvena::frmSplash"))
            return;
        // A dialog with menus of its own is walked like a window before it is closed.
        if (!modal->findChildren<QMenuBar*>().isEmpty()) {
            walkingModals.insert(modal);
            const QString outer = tag;
            walkModal(modal);
            tag = outer;
            walkingModals.erase(modal);
        }
        grab(QStringLiteral("dialog-") + describe(modal));
        std::printf("dialog %s: %s\n", qPrintable(tag), qPrintable(describe(modal)));
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    }
}

struct Item {
    QPointer<QAction> action;
    QString path;
    QPointer<QAbstractButton> button; // a toolbar button placed as a widget: clicked, not triggered
};


bool skipped(const QAction* a)
{
    const QString t = a->text().remove(QLatin1Char('&')).toLower();
    return t == QLatin1String("exit") || t.startsWith(QLatin1String("exit")) || t == QLatin1String("quit");
}

class Walker {
public:
    friend void walkModal(QWidget* modal);
    explicit Walker(morvena::MorvenaApp& app) : app_(app) {}

    void run()
    {
        waitForIntro();
        walkAll();
        setDevanagari();
        script = QStringLiteral("deva");
        walkAll();
        std::printf("walk done: %d grabs\n", shot);
        std::fflush(stdout);
    }

private:
    void waitForIntro()
    {
        tag = QStringLiteral("intro");
        QElapsedTimer t;
        t.start();
        int next = 0;
        while (t.elapsed() < 60000) {
            QWidget* splash = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && QString::fromLatin1(w->metaObject()->className()).contains(QLatin1String("Splash")))
                    splash = w;
            if (!splash && t.elapsed() > 1500)
                break;
            if (t.elapsed() >= next) {
                grab(QStringLiteral("t%1").arg(t.elapsed() / 1000));
                next += 2500;
            }
            settle(100);
        }
        settle(500);
    }

    // The windows to walk: the browser, then every child window of the parent window and every
    // other visible top-level window, in the order they appeared.
    std::vector<QWidget*> windows()
    {
        std::vector<QWidget*> out;
        out.push_back(app_.parentWindow());
        for (QMdiSubWindow* f : app_.parentWindow()->mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (f->widget() && f != app_.parentWindow()->browserWindow())
                out.push_back(f->widget());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != app_.parentWindow() && !qobject_cast<QMenu*>(w) && !w->inherits("QTipLabel"))
                out.push_back(w);
        return out;
    }

    void walkAll()
    {
        std::set<QWidget*> done;
        std::set<QString> kinds;
        for (bool more = true; more;) {
            more = false;
            for (QWidget* w : windows()) {
                const QString kind = QString::fromLatin1(w->metaObject()->className());
                if (done.count(w) || kinds.count(kind))
                    continue;
                done.insert(w);
                kinds.insert(kind); // one window of each kind (Open New makes more of the same)
                walkWindow(w);
                more = true;
                break; // the list may have grown
            }
        }
    }

    void bringForward(QWidget* w)
    {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            app_.parentWindow()->showChildWindow(w);
            app_.parentWindow()->mdiArea()->setActiveSubWindow(frame);
        } else {
            w->show();
            w->raise();
            w->activateWindow();
        }
        settle(250);
    }

    void collectMenu(QMenu* menu, const QString& path, std::vector<Item>& items, std::set<QAction*>& seen)
    {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || seen.count(a))
                continue;
            seen.insert(a);
            const QString p = path + QLatin1Char('>') + a->text();
            if (a->menu()) {
                collectMenu(a->menu(), p, items, seen);
                continue;
            }
            items.push_back({a, p, {}});
        }
    }

    // Opens a menu where the user would see it, grabs it, and its submenus in turn.
    void showMenu(QMenu* menu, const QPoint& at, const QString& path)
    {
        if (menu->actions().isEmpty())
            return;
        showingMenu = true;
        menu->popup(at);
        settle(200);
        grab(QStringLiteral("menu-") + path);
        for (QAction* a : menu->actions())
            if (a->menu() && a->isVisible()) {
                const QRect r = menu->actionGeometry(a);
                showMenu(a->menu(), menu->mapToGlobal(r.topRight()), path + QLatin1Char('-') + a->text());
            }
        menu->hide();
        settle(100);
        showingMenu = false;
    }

    void walkWindow(QWidget* w)
    {
        QPointer<QWidget> alive(w);
        const bool browser = w == app_.parentWindow();
        const QString name = browser ? QStringLiteral("browser") : describe(w);
        tag = name;
        std::printf("window %s\n", qPrintable(name));
        bringForward(w);
        grab(QStringLiteral("window"));

        std::vector<Item> items;
        std::set<QAction*> seen;
        std::set<QMenu*> menusSeen;
        // The browser's menus stand in the parent window's menu bar; its toolbar and lists in it.
        QWidget* scope = browser ? static_cast<QWidget*>(app_.browser()) : w;
        QList<QMenuBar*> bars = browser ? QList<QMenuBar*>{app_.parentWindow()->menuBar()} : w->findChildren<QMenuBar*>();
        for (QMenuBar* bar : bars) {
            if (!bar->isVisible())
                continue;
            for (QAction* a : bar->actions()) {
                if (!a->isVisible())
                    continue;
                if (QMenu* m = a->menu()) {
                    menusSeen.insert(m);
                    tag = name;
                    showMenu(m, bar->mapToGlobal(bar->actionGeometry(a).bottomLeft()), a->text());
                    collectMenu(m, a->text(), items, seen);
                } else if (!seen.count(a)) {
                    seen.insert(a);
                    items.push_back({a, QStringLiteral("menubar>") + a->text(), {}});
                }
            }
        }
        for (QToolBar* bar : scope->findChildren<QToolBar*>()) {
            if (!bar->isVisible())
                continue;
            for (QAction* a : bar->actions()) {
                if (a->isSeparator() || !a->isVisible())
                    continue;
                if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)); b && b->menu()) {
                    menusSeen.insert(b->menu());
                    showMenu(b->menu(), b->mapToGlobal(b->rect().bottomLeft()), QStringLiteral("button-") + a->toolTip());
                    collectMenu(b->menu(), QStringLiteral("toolbar>") + a->toolTip(), items, seen);
                }
                if (seen.count(a))
                    continue;
                seen.insert(a);
                QWidget* widget = bar->widgetForAction(a);
                auto* button = qobject_cast<QAbstractButton*>(widget);
                if (qobject_cast<QWidgetAction*>(a)) {
                    if (button) // a gap is a plain widget
                        items.push_back({a, QStringLiteral("toolbar>") + button->toolTip(), button});
                    continue;
                }
                items.push_back({a, QStringLiteral("toolbar>") + (a->toolTip().isEmpty() ? a->text() : a->toolTip()), {}});
            }
        }
        // Popup menus of the window's lists and panes.
        const QList<QMenu*> menus = scope->findChildren<QMenu*>();
        for (QMenu* m : menus) {
            if (menusSeen.count(m) || m->actions().isEmpty())
                continue;
            bool sub = false; // a submenu of a menu already listed
            for (QMenu* s : menusSeen)
                for (QAction* a : s->actions())
                    sub = sub || a->menu() == m;
            if (sub)
                continue;
            menusSeen.insert(m);
            const QString title = m->title().isEmpty() ? (m->objectName().isEmpty() ? QStringLiteral("popup") : m->objectName())
                                                       : m->title();
            tag = name;
            showMenu(m, w->mapToGlobal(w->rect().center()), QStringLiteral("popup-") + title);
            collectMenu(m, QStringLiteral("popup-") + title, items, seen);
        }

        for (const Item& item : items) {
            if (!alive) {
                std::printf("window %s: gone\n", qPrintable(name));
                return;
            }
            if (!item.action)
                continue;
            QAction* a = item.action;
            if (skipped(a)) {
                std::printf("item %s | %s: left alone\n", qPrintable(name), qPrintable(item.path));
                continue;
            }
            if (item.button) {
                std::printf("item %s | %s\n", qPrintable(name), qPrintable(item.path));
                tag = name + QLatin1Char('-') + item.path;
                bringForward(w);
                if (!item.button->isEnabled()) {
                    std::printf("item %s | %s: greyed\n", qPrintable(name), qPrintable(item.path));
                    continue;
                }
                item.button->click();
                settle(400);
                grab(QStringLiteral("after"));
                continue;
            }
            if (!a->isVisible()) // a hidden item (a column menu's entry for a column never shown)
                continue;
            if (!a->isEnabled()) {
                std::printf("item %s | %s: greyed\n", qPrintable(name), qPrintable(item.path));
                continue;
            }
            std::printf("item %s | %s\n", qPrintable(name), qPrintable(item.path));
            std::fflush(stdout);
            QAction* before = nullptr; // the checked item of its group or menu, set back afterwards
            if (a->actionGroup())
                before = a->actionGroup()->checkedAction();
            std::vector<QPointer<QAction>> checkedBefore; // checked items beside it in its menus
            for (QObject* o : a->associatedObjects())
                if (auto* m = qobject_cast<QMenu*>(o))
                    for (QAction* s : m->actions())
                        if (s != a && s->isCheckable() && s->isChecked())
                            checkedBefore.emplace_back(s);
            const bool wasChecked = a->isChecked();
            tag = name + QLatin1Char('-') + item.path;
            bringForward(w);
            a->trigger();
            settle(400);
            grab(QStringLiteral("after"));
            if (!a)
                continue;
            if (before && before != a && a->actionGroup() && a->actionGroup()->checkedAction() != before)
                before->trigger();
            else if (a->isCheckable() && !a->actionGroup() && a->isChecked() != wasChecked)
                a->trigger();
            for (const QPointer<QAction>& s : checkedBefore)
                if (s && !s->isChecked() && s->isEnabled())
                    s->trigger();
            settle(150);
        }
        tag = name;
    }

    // Every window's Devanagari switch on (the browser's index, the tool windows' View menus and
    // list menus).
    void setDevanagari()
    {
        for (QWidget* w : windows()) {
            QList<QAction*> actions = w->findChildren<QAction*>();
            if (w == app_.parentWindow())
                for (QMenuBar* bar : w->findChildren<QMenuBar*>())
                    for (QAction* top : bar->actions())
                        if (top->menu())
                            actions += top->menu()->actions();
            std::set<QAction*> done;
            for (QAction* a : actions) {
                if (done.count(a))
                    continue;
                done.insert(a);
                const QString t = a->text().remove(QLatin1Char('&'));
                if (t.startsWith(QLatin1String("Devanagari")) && a->isCheckable() && !a->isChecked() && a->isEnabled()) {
                    std::printf("devanagari on: %s | %s\n", qPrintable(describe(w)), qPrintable(t));
                    tag = describe(w) + QStringLiteral("-devanagari");
                    a->trigger();
                    settle(300);
                }
            }
        }
    }

    morvena::MorvenaApp& app_;
};

void walkModal(QWidget* modal)
{
    std::printf("window %s (dialog)\n", qPrintable(describe(modal)));
    theWalker->walkWindow(modal);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvena"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: morvena-walk <out-folder>\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    morvena::MessagePrompter prompter;
    morvena::AppSetup setup;
    setup.prompter = &prompter;
    morvena::IntroShowLauncher intro;
    setup.intro = &intro;
    morvena::MorvenaApp app(std::move(setup));
    intro.setState(&app.state());
    morvena::registerTools(app);

    QTimer modals;
    QObject::connect(&modals, &QTimer::timeout, [] { closeModals(); });
    modals.start(300);

    if (!app.Main())
        return 1;
    Walker walker(app);
    theWalker = &walker;
    QTimer::singleShot(0, [&] {
        walker.run();
        modals.stop();
        QApplication::exit(0);
    });
    return QApplication::exec();
}
