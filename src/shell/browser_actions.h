#pragma once

// The dispatch of the browser's toolbar and its Search drop-down, the help pages, and the door
// through which the tool windows plug their menu commands in.

#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>

class QTextBrowser;

namespace morvena {

class frmSutra;

// The command a toolbar button runs, by its key (letter case ignored): the name of the menu item
// of the same meaning ("astadhyayi" -> "mFileAstadhyayi", "search" -> "mSearchSutra" ...); the two
// index buttons give "showindex" and "hideindex", which set the state they name. "" for any other
// key.
QString toolbarCommand(const QString& key);

// The Search topic of an entry of the search button's drop-down, by its key (letter case counted):
// "searchsutra" -> "Sutra" ... "searchskaumudi" -> "Siddhanta Kaumudi"; "" for any other key.
QString searchTopicOfMenuKey(const QString& key);

// The help pages shipped with the program: the first page of the Qt resource pages, or, when it
// is missing, "help/index.html" in the program folder.
QString helpStartPage(const std::filesystem::path& programDir);

// The help window: a browser of the shipped pages with its table of contents shown.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(const QString& startPage, QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

// `mHelpHow_Click`: shows the help window on its table of contents (one window, brought forward
// when it is open already).
frmHelp* showHelp(const std::filesystem::path& programDir);

// Plugs a tool window's opener into the browser: the menu item named `itemName` (and its toolbar
// button) runs `open` and is enabled. Items without an opener stay disabled.
void plugInCommand(frmSutra& browser, const QString& itemName, std::function<void()> open);

} // namespace morvena
