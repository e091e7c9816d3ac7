/*
 * Chooses the first help page and shows it in a window: the path from helpStartPage, in the
 * resources or on disk, is turned into a URL by the frmHelp constructor.
 */
#include "shell/browser_actions.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The help pages are a resource of this library; a static library must register them itself.
static void registerHelpPages()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stays outside morvena.
    static const bool once = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)once;
}

namespace morvena {

QString helpStartPage(const std::filesystem::path& programDir)
{
    // Must come before the exists check, which finds only registered resources.
    registerHelpPages();
    const QString shipped = QStringLiteral(":/help/index.html");
    if (QFile::exists(shipped))
        return shipped;
    return QString::fromStdString((programDir / "help" / "index.html").string());
}

frmHelp::frmHelp(const QString& startPage, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Morvena Help"));
    // Closing deletes the window, so create it with new and keep no plain pointer past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // ":/help/index.html" becomes "qrc:/help/index.html"; a disk path becomes a file URL.
    const QUrl url = startPage.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + startPage)
                                                             : QUrl::fromLocalFile(startPage);
    browser_->setSource(url);
    resize(640, 560);
}

} // namespace morvena
