#pragma once

// Builds a tool window's menu bar from its rows of the command table (shell/commands.h), so each
// window's items, captions and shortcuts are declared in one place, as the browser's are.

#include <map>

#include "shell/commands.h"

class QAction;
class QMenu;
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

// Fills the pop-up `menu` with the rows of `window` whose menu is `menuName` (one of the window's
// pop-up menus), as buildWindowMenus fills a menu of the bar. The menu gets the name as object name.
std::map<Command, QAction*> buildPopupMenu(QMenu* menu, CommandWindow window, const char* menuName, QObject* owner,
                                           const std::map<Command, QAction*>& made = {});

} // namespace morvena
