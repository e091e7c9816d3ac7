#include "shell/command_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <string_view>

namespace morvena {

std::map<Command, QAction*> buildWindowMenus(QMenuBar* bar, CommandWindow window, QObject* owner,
                                             const std::map<Command, QAction*>& made)
{
    std::map<Command, QAction*> actions;
    std::map<std::string_view, QMenu*> menus;
    for (const CommandInfo& c : windowCommands(window)) {
        if (!c.item || !c.menu)
            continue;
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
        actions[c.command] = a;

        if (*c.menu == '\0') {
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
                continue; // a row naming no menu of the window; the table test catches it
        }
        for (const MenuSeparator& line : windowMenuSeparators(window))
            if (line.before == c.command)
                menu->addSeparator()->setObjectName(QString::fromUtf8(line.name));
        menu->addAction(a);
    }
    return actions;
}

} // namespace morvena
