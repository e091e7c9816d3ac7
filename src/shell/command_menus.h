#pragma once

// Builds a tool window's menu bar from its rows of the command table (shell/commands.h), so each
// window's items, captions and shortcuts are declared in one place, as the browser's are.

#include <map>

#include "shell/commands.h"

class QAction;
class QMenuBar;
class QObject;

namespace morvena {

// Adds `window`'s menus to `bar`: one action per row (its caption, shortcut, check mark and the
// item's name as object name), in menu order with the separator lines; a row whose menu is "" goes
// on the bar itself. An action the window has made already (given in `made`, such as the shared
// view switches of the Rupa-Siddhi grids) takes its row's place and gets its name and shortcut.
// New actions belong to `owner`. Returns every row's action by command; the window connects them.
std::map<Command, QAction*> buildWindowMenus(QMenuBar* bar, CommandWindow window, QObject* owner,
                                             const std::map<Command, QAction*>& made = {});

} // namespace morvena
