#include "shell/command_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <string_view>

namespace morvena {

namespace {

// The action of one row: the window's own, or a new one with the row's caption and check mark.
// Either way it gets the row's name and shortcut.
QAction* rowAction(const CommandInfo& c, QObject* owner, const std::map<Command, QAction*>& made)
{
    QAction* a = nullptr;
    if (const auto given = made.find(c.command); given != made.end()) {
        a = given->second;
    } else {
        a = new QAction(QString::fromUtf8(c.caption), owner);
        a->setCheckable(c.checkable);
    }
    a->setObjectName(QString::fromUtf8(c.item));
    if (c.shortcut)
        a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut), QKeySequence::PortableText));
    return a;
}

// Adds a row's action to its menu, after the separator line that comes before it.
void addToMenu(QMenu* menu, CommandWindow window, const CommandInfo& c, QAction* a)
{
    for (const MenuSeparator& line : windowMenuSeparators(window))
        if (line.before == c.command)
            menu->addSeparator()->setObjectName(QString::fromUtf8(line.name));
    menu->addAction(a);
}

} // namespace

std::map<Command, QAction*> buildWindowMenus(QMenuBar* bar, CommandWindow window, QObject* owner,
                                             const std::map<Command, QAction*>& made)
{
    std::map<Command, QAction*> actions;
    std::map<std::string_view, QMenu*> menus;
    for (const CommandInfo& c : windowCommands(window)) {
        if (!c.item || !c.menu)
            continue;
        if (*c.menu == '\0') {
            QAction* a = rowAction(c, owner, made);
            actions[c.command] = a;
            bar->addAction(a); // a menu title that is a command of its own
            continue;
        }
        QMenu*& menu = menus[c.menu];
        if (!menu) {
            for (const MenuInfo& m : windowMenus(window))
                if (std::string_view(m.name) == c.menu) {
                    menu = bar->addMenu(QString::fromUtf8(m.caption));
                    menu->setObjectName(QString::fromUtf8(m.name));
                }
            if (!menu)
                continue; // a row naming no menu of the window; the menus test catches it
        }
        QAction* a = rowAction(c, owner, made);
        actions[c.command] = a;
        addToMenu(menu, window, c, a);
    }
    return actions;
}

std::map<Command, QAction*> buildPopupMenu(QMenu* menu, CommandWindow window, const char* menuName, QObject* owner,
                                           const std::map<Command, QAction*>& made)
{
    std::map<Command, QAction*> actions;
    menu->setObjectName(QString::fromUtf8(menuName));
    for (const CommandInfo& c : windowCommands(window)) {
        if (!c.item || !c.menu || std::string_view(c.menu) != menuName)
            continue;
        QAction* a = rowAction(c, owner, made);
        actions[c.command] = a;
        addToMenu(menu, window, c, a);
    }
    return actions;
}

} // namespace morvena
