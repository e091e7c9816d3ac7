#pragma once

// The help window over the pages shipped with the program.

#include <QString>
#include <QWidget>

#include <filesystem>

class QTextBrowser;

namespace morvena {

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

} // namespace morvena
