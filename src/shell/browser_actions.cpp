#include "shell/browser_actions.h"

#include "shell/frm_sutra.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <utility>

// The help pages are a resource of this library; a static library must register them itself.
static void registerHelpPages()
{
    static const bool once = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)once;
}

namespace morvena {

QString toolbarCommand(const QString& key)
{
    // In the order the toolbar compares its keys.
    static const std::array<std::pair<const char*, const char*>, 15> table = {{
        {"astadhyayi", "mFileAstadhyayi"},
        {"lkaumudi", "mFileLKaumudi"},
        {"skaumudi", "mFileSKaumudi"},
        {"zoomin", "mViewZoomIn"},
        {"zoomout", "mViewZoomOut"},
        {"showindex", "showindex"},
        {"hideindex", "hideindex"},
        {"options", "mViewOptions"},
        {"sortalpha", "mSortAlphabetical"},
        {"sortnum", "mSortNumerical"},
        {"search", "mSearchSutra"},
        {"pratyahara", "mPratyahara"},
        {"sandhi", "mSandhi"},
        {"shabdarupa", "mShabdarupa"},
        {"dhaturupa", "mDhaturupa"},
    }};
    const QString k = key.toLower();
    for (const auto& [button, command] : table)
        if (k == QLatin1String(button))
            return QString::fromLatin1(command);
    return {};
}

QString searchTopicOfMenuKey(const QString& key)
{
    static const std::array<std::pair<const char*, const char*>, 6> table = {{
        {"searchsutra", "Sutra"},
        {"searchvartika", "Vartika"},
        {"searchkashika", "Kashika"},
        {"searchlkaumudi", "Laghu Kaumudi"},
        {"searchmkaumudi", "Madhya Kaumudi"},
        {"searchskaumudi", "Siddhanta Kaumudi"},
    }};
    for (const auto& [entry, topic] : table)
        if (key == QLatin1String(entry))
            return QString::fromLatin1(topic);
    return {};
}

QString helpStartPage(const std::filesystem::path& programDir)
{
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
    setAttribute(Qt::WA_DeleteOnClose);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    const QUrl url = startPage.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + startPage)
                                                             : QUrl::fromLocalFile(startPage);
    browser_->setSource(url);
    resize(640, 560);
}

frmHelp* showHelp(const std::filesystem::path& programDir)
{
    static QPointer<frmHelp> window;
    if (!window)
        window = new frmHelp(helpStartPage(programDir));
    window->show();
    window->raise();
    window->activateWindow();
    return window.data();
}

void plugInCommand(frmSutra& browser, const QString& itemName, std::function<void()> open)
{
    QAction* item = browser.menuItem(itemName);
    if (!item || !open)
        return;
    QObject::connect(item, &QAction::triggered, &browser, [open = std::move(open)] { open(); });
    browser.setCommandEnabled(itemName, true);
}

} // namespace morvena
