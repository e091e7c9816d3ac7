#include "shell/application.h"

#include "controls/lbl3d.h"
#include "platform/font_check_qt.h"
#include "corpus/atomic_write.h"
#include "corpus/prompter.h"
#include "corpus/settings.h"
#include "corpus/sutra_corpus.h"
#include "corpus/sutra_writer.h"
#include "corpus/ucf_container.h"
#include "lexicon/lexicon_table.h"
#include "platform/busy_cursor.h"
#include "platform/modal_dialogs.h"
#include "platform/sound.h"
#include "platform/thread_start.h"
#include "script/sort_key.h"
#include "shell/browser_actions.h"
#include "shell/browser_interaction.h"
#include "shell/frm_src_dir.h"
#include "shell/frm_sutra.h"
#include "shell/parent_window.h"
#include "shell/search_window.h"
#include "version.h"
#include "views/detail_pane.h"
#include "views/sutra_view.h"
#include "views/view_options.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <optional>

namespace morvena {

namespace {
// The run's working folder in the system's temporary folder: this prefix, the process id, a dash
// and random letters.
constexpr std::string_view kRunFolderPrefix = "morvena-run-";
} // namespace

namespace fs = std::filesystem;

MorvenaApp::MorvenaApp(AppSetup setup) : setup_(std::move(setup))
{
    if (setup_.programDir.empty())
        setup_.programDir = defaultProgramDir();
    if (setup_.configDir.empty())
        setup_.configDir = defaultConfigDir();
    if (!setup_.intro)
        setup_.intro = &noIntro_;
    if (!setup_.sound) {
        ownSound_ = createSoundPlayer();
        setup_.sound = ownSound_.get();
    }
    s_.env.programDir = setup_.programDir;
    s_.env.configDir = setup_.configDir;
    modalReturn_ = std::make_unique<ModalDialogReturn>();
    registerTool(Command::HelpHow, [](MorvenaApp& app) -> QWidget* {
        return new frmHelp(helpStartPage(app.state().env.programDir), app.parentWindow());
    });
}

MorvenaApp::~MorvenaApp()
{
    shutdown();
    // Windows that never found a parent are the application's to delete; the others go with
    // the parent window.
    for (auto& [command, tool] : tools_)
        for (QPointer<QWidget>& w : tool.windows)
            if (w && !w->parentWidget())
                delete w.data();
    viewOptions_.reset();
    parent_.reset();
}

fs::path MorvenaApp::defaultConfigDir()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config/morvena");
    return fs::path(dir.toStdString());
}

fs::path MorvenaApp::defaultProgramDir()
{
    return fs::path(QCoreApplication::applicationDirPath().toStdString());
}

DataFolderChooser& MorvenaApp::chooser()
{
    if (setup_.chooser)
        return *setup_.chooser;
    if (!ownChooser_)
        ownChooser_ = std::make_unique<SrcDirChooser>(*setup_.prompter);
    return *ownChooser_;
}

bool MorvenaApp::step(const char* name, const std::function<bool()>& body)
{
    trace_.emplace_back(name);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = body();
    stepTimes_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return ok;
}

bool MorvenaApp::Main()
{
    shutDown_ = false;
    std::optional<BusyCursor> busy;
    auto unit = [](const std::function<void()>& f) {
        return [f] {
            f();
            return true;
        };
    };
    const bool ok =
        step("showHourglass", unit([&] { busy.emplace(); }))
        && step("setViewSlots", unit([&] {
               s_.display.viewSlots = ViewSlots::olderOrder();
           }))
        && step("setParentCaption", unit([&] {
               if (!parent_) {
                   parent_ = std::make_unique<ParentWindow>();
                   parent_->mayClose = [this] { return mayExit(); };
                   parent_->onClose = [this] { shutdown(); };
               }
               parent_->setWindowTitle(ParentWindow::parentCaption());
           }))
        && step("setDefaults", unit([&] {
               s_.display.hdrByte8 = kDefaultHdrByte8;
               s_.display.sutraFileVersion = kDefaultSutraFileVersion;
               s_.display.zoomLevel = 1;
           }))
        && step("guessDataFolder", unit([&] {
               s_.env.dataDir = withoutTrailingSeparator(s_.env.programDir.string());
               s_.env.sutraFilePath = s_.env.paths().sutraFile();
           }))
        && step("decideDataFolder", [&] {
               busy.reset();
               return decideDataFolderStep();
           })
        && step("makeColorTable", unit([&] { s_.display.colors.makeColorTable(false, colorFilePath(s_.env.dataDir)); }))
        && step("setSutraFilePath", unit([&] {
               s_.env.dataDir = withoutTrailingSeparator(s_.env.dataDir);
               s_.env.sutraFilePath = s_.env.paths().sutraFile();
           }))
        && step("recordDataFolder", unit([&] {
               // Temporary files of writers that ended before renaming them are removed first.
               removeStaleTemporaries(s_.env.dataDir);
               removeStaleTemporaries(s_.env.configDir);
               // The program runs on without it; only the next start cannot find the folder by
               // itself, which the user is told with the system's reason.
               if (std::string why; !writeIniDir(s_.env.iniPath(), s_.env.dataDir, &why)) {
                   PromptRequest m;
                   m.text = "The data folder could not be recorded for the next start: " + why + ".";
                   m.icon = PromptIcon::Warning;
                   setup_.prompter->ask(m);
               }
               // The file is read from here on while the fonts are checked and the browser is
               // made; the loadSutraFile step waits for it and reports as it always has (with no
               // thread to spare, the step reads the file itself).
               sutraFileRead_ = startOnThread([path = s_.env.sutraFilePath] { return readSutraFile(path, true); });
               // The style's own icons (the menu bar's and the toolbar's overflow buttons, the
               // window's title buttons) are PNG files of Qt's, and the first one read makes Qt
               // load every image-format plug-in to ask whether one of them reads PNG. They are
               // loaded here, on another thread, while the fonts are checked: the browser's icons
               // then find them loaded. Started now rather than earlier because loading a library
               // holds the dynamic loader's lock, which every new thread waits for, and no thread
               // is started until the font check ends.
               if (!browser_)
                   imagePlugins_ = startOnThread([] { QImageReader::supportedImageFormats(); });
           }))
        && step("resetFontFlags", unit([&] {
               s_.display.romanFontOk = true;
               s_.display.dvnFontOk = true;
           }))
        && step("setFontSizes", unit([&] {
               s_.display.dvnFontSize = 14;
               s_.display.romanFontSize = static_cast<int>(std::nearbyint(12.5)); // ties to even: 12
               s_.display.sizes = RtfSizeTables{};
           }))
        && step("checkDvnFont", unit([&] { checkDvnFont(); }))
        && step("setBookNames", unit([&] {
               for (std::size_t i = 0; i < 4; ++i)
                   s_.display.bookNames[i] = kBookNames[i];
           }))
        && step("loadBrowser", unit([&] { loadBrowser(); }))
        && step("fillSortKeyTable", unit([&] { fillSortKeyTable(); }))
        && step("setIndexScript", unit([&] {
               s_.browser.indexScript = IndexScript::Roman;
               s_.display.dvnViewCaptions = dvnViewCaptionsFor(s_.display.viewSlots);
           }))
        && step("resetViewSwitches", unit([&] {
               if (!s_.flags.reloadAfterSave) {
                   browser_->view()->hide = ViewHideFlags{};
                   s_.browser.curListTag = "E0";
               }
           }))
        && step("lockDetailPane", unit([&] {
               browser_->detailPane()->setLocked(true);
               if (viewOptions_)
                   viewOptions_->clearViewMarks();
           }))
        && step("loadSutraFile", [&] { return loadSutraFileStep(); })
        && step("endLoading", unit([&] {
               s_.flags.loadingData = false;
               s_.flags.reloadAfterSave = false;
           }))
        && step("loadIntro", unit([&] { setup_.intro->loadIntro(browser_); }))
        && step("arrangeSutraForm", unit([&] { browser_->arrangeSutraForm(); }))
        && step("showBrowser", unit([&] { showBrowserStep(); }))
        && step("loadViewOptions", unit([&] {
               if (viewOptions_)
                   viewOptions_->loadViewOptions();
           }))
        && step("showCurrentSutra", unit([&] { showCurrentSutra(); }));
    if (!ok)
        shutdown();
    return ok;
}

bool MorvenaApp::decideDataFolderStep()
{
    const DataFolderDecision d = decideDataFolder(s_.env.programDir, s_.env.iniPath(), *setup_.prompter, chooser());
    if (!d.proceed)
        return false; // Cancel: the program ends; nothing has been written
    s_.env.dataDir = d.dataDir;
    return true;
}

void MorvenaApp::checkDvnFont()
{
    const FontCheckResult r = morvena::checkDvnFont(QString::fromStdString(s_.env.dataDir));
    s_.display.dvnFontOk = r.ok;
    s_.display.dvnFamily = r.family.toStdString();
    // The families that show IAST are asked for on another thread now; the Roman check after the
    // sūtra file is read decides on them (with no thread to spare, it asks itself). Which fonts
    // are installed does not change in between.
    iastFamilies_ = startOnThread([] { return iastFamilies(); });
}

void MorvenaApp::checkRomanFont()
{
    const QString dataDir = QString::fromStdString(s_.env.dataDir);
    const FontCheckResult r = iastFamilies_.valid() ? morvena::checkRomanFont(dataDir, iastFamilies_.get())
                                                    : morvena::checkRomanFont(dataDir);
    s_.display.romanFontOk = r.ok;
    s_.display.romanFamily = r.family.toStdString();
}

void MorvenaApp::loadBrowser()
{
    if (browser_)
        return; // the browser exists from the first start-up on; a reload does not make it again
    browser_ = new frmSutra(s_);
    parent_->addBrowser(browser_, browser_->menuBar());
    browser_->onExit = [this] { exitProgram(); };
    browser_->onSaveAndReload = [this] { saveAndReload(); };
    browser_->onToolCommand = [this](Command command) { openTool(command); };
    makeWindowMenu();
    for (const auto& [command, tool] : tools_)
        browser_->setCommandAvailable(command, static_cast<bool>(tool.opener));

    // One-time work of the browser window: sounds, lexicon paths and the start-up sound.
    BusyCursor busy;
    const DataPaths program = s_.env.paths();
    s_.env.initWav = program.programFile("init.wav");
    s_.env.mridangaWav = program.programFile("mridanga.wav");
    for (std::size_t i = 0; i < 5; ++i)
        s_.env.thunderWavs[i] = program.programFile("thunder" + std::to_string(i + 1) + ".wav");
    if (setup_.sound)
        setup_.sound->play(QString::fromStdString(s_.env.initWav.string()));
    browser_->Form_Load();

    // The lexicon working copies live in a folder of this run, removed at exit. Its name carries
    // the process id, so the folders of runs that ended without cleaning up go at the next start.
    removeStaleRunFolders(QDir::tempPath().toStdString(), kRunFolderPrefix);
    runDir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/")
                                              + QString::fromUtf8(kRunFolderPrefix.data(), kRunFolderPrefix.size())
                                              + QString::number(currentProcessId()) + QStringLiteral("-XXXXXX"));
    s_.env.runDir = runDir_->isValid() ? fs::path(runDir_->path().toStdString()) : fs::path();
    const DataPaths paths = s_.env.paths();
    for (std::size_t i = 0; i < kLexiconNames.size(); ++i) {
        s_.env.lexicon[i].compressed = paths.lexiconPacked(kLexiconNames[i]);
        s_.env.lexicon[i].workingCopy = paths.lexiconWorkingCopy(kLexiconNames[i]);
    }

    ViewOptionsHost host = browser_->view()->viewOptionsHost();
    host.showSutraDetail = [this] { browser_->showSutraDetail(); };
    host.selectBook = [this](Book book) {
        browser_->selectBook(book);
        s_.browser.curBook = book;
    };
    host.setSortOrder = [this](SortOrder order) {
        browser_->setSortOrder(order);
        s_.browser.sortOrder = order;
    };
    host.reportProblem = [this](const QString& text) {
        PromptRequest m;
        m.text = text.toStdString();
        m.icon = PromptIcon::Warning;
        setup_.prompter->ask(m);
    };
    auto store = std::make_unique<ViewOptionsStore>(
        QString::fromStdString((s_.env.configDir / (std::string(kAppTitle) + ".ini")).string()));
    viewOptions_ = std::make_unique<ViewOptions>(std::move(host), std::move(store), browser_);
    browser_->setViewOptions(viewOptions_.get());
}

bool MorvenaApp::loadSutraFileStep()
{
    s_.flags.loadingData = true;
    LoadOptions options;
    options.prompter = setup_.prompter;
    options.loadWordIndex = true;
    LoadOutcome out;
    {
        BusyCursor busy;
        std::optional<SutraFileRead> read;
        if (sutraFileRead_.valid())
            read.emplace(sutraFileRead_.get()); // an error of the reading thread comes out here
        out = read && read->path == s_.env.sutraFilePath ? loadSutraFile(s_.corpus, std::move(*read), options)
                                                         : loadSutraFile(s_.corpus, s_.env.sutraFilePath, options);
    }
    if (!out.ok()) {
        // A missing, unreadable or damaged file: say what is wrong and end cleanly.
        PromptRequest m;
        m.title = out.title;
        m.text = out.message.empty() ? "The s\xc5\xabtra file could not be read:\n" + s_.env.sutraFilePath.string()
                                     : out.message;
        m.icon = PromptIcon::Critical;
        // The loader's texts break lines with CR; a message box wants LF.
        std::string text;
        for (std::size_t i = 0; i < m.text.size(); ++i) {
            if (m.text[i] == '\r') {
                text += '\n';
                if (i + 1 < m.text.size() && m.text[i + 1] == '\n')
                    ++i;
            } else {
                text += m.text[i];
            }
        }
        m.text = text;
        setup_.prompter->ask(m);
        s_.flags.loadingData = false;
        return false;
    }
    s_.display.sutraFileVersion = s_.corpus.sutraFileVersion();
    s_.display.hdrByte8 = s_.corpus.hdrByte8();
    s_.display.viewSlots = s_.corpus.viewSlots();
    s_.display.dvnViewCaptions = s_.corpus.dvnViewCaptions();
    checkRomanFont();

    browser_->pane().reset();
    browser_->selectBook(Book::Astadhyayi);
    browser_->fillIndexLists();
    // The Search window is made when a Search item first asks for it, not while the program
    // starts; once made, it gets the word lists of every load.
    if (search_)
        search_->fillWordLists();
    if (!browser_->onSearchTopic) {
        browser_->onSearchTopic = [this](const QString& topic) { madeSearchWindow()->showWithTopic(topic); };
        browser_->refreshCommands();
    }
    const int row = s_.flags.reloadAfterSave && reselectSutra_ > 0
        ? rowOfSutra(s_.corpus, IndexListId::E0, reselectSutra_).value_or(0)
        : 0;
    browser_->selectRow(IndexListId::E0, row);
    browser_->setIndexCaption();
    return true;
}

frmSearch* MorvenaApp::madeSearchWindow()
{
    if (!search_) {
        search_ = attachSearchWindow(*browser_, s_);
        search_->fillWordLists();
    }
    return search_.data();
}

std::filesystem::path MorvenaApp::lexiconTable(std::size_t index)
{
    if (index >= s_.env.lexicon.size())
        return {};
    const LexiconFile& f = s_.env.lexicon[index];
    // Once per run: a working copy that is there is used as it is.
    if (!f.workingCopy.empty() && !fileExists(f.workingCopy) && fileExists(f.compressed)) {
        BusyCursor busy;
        UcfContainer container;
        // A table never unpacks to more than its kind can hold.
        if (const LexiconLimits* limits = lexiconLimitsFor(f.compressed.stem().string()))
            container.setUnpackLimit(limits->maxBytes);
        const bool unpacked = container.unpackDataFile(f.compressed, f.workingCopy);
        // Without the list a damaged table cannot be told from a whole one: said once a run, and
        // the tables are read unchecked as their shape allows.
        if (container.digestCheck() == DigestCheck::NoList && !digestListNamed_) {
            digestListNamed_ = true;
            PromptRequest m;
            m.text = uncheckedDigestWarning(DigestCheck::NoList, f.compressed, true);
            m.icon = PromptIcon::Warning;
            setup_.prompter->ask(m);
        }
        // The build records every one of these tables, so a list without a usable line for one
        // (a line deleted, or one whose digest lost a digit) has lost that table's check: the
        // table is read unchecked, and said so once a run.
        if (unpacked && container.digestCheck() == DigestCheck::NotRecorded && !unlistedTableNamed_[index]) {
            unlistedTableNamed_[index] = true;
            PromptRequest m;
            m.text = uncheckedDigestWarning(DigestCheck::NotRecorded, f.compressed, true);
            m.icon = PromptIcon::Warning;
            setup_.prompter->ask(m);
        }
    }
    return f.workingCopy;
}

void MorvenaApp::showBrowserStep()
{
    browser_->showBrowser();
    if (setup_.showWindows && parent_) {
        parent_->showMaximized();
        if (parent_->browserWindow())
            parent_->browserWindow()->showMaximized();
    }
    browser_->scaleSidePanelAhead();
}

void MorvenaApp::showCurrentSutra()
{
    const int cur = s_.browser.curSutra;
    if (cur <= 1) {
        browser_->selectSutra(cur);
        return;
    }
    if (std::optional<int> row = rowOfSutra(s_.corpus, IndexListId::E0, cur))
        browser_->selectRow(IndexListId::E0, *row);
}

bool MorvenaApp::saveAndReload()
{
    SaveOptions options;
    options.prompter = setup_.prompter;
    options.colors = &s_.display.colors; // the user colours go back into rurire.clr
    options.takeAbortRequest = [this] {
        const bool requested = s_.flags.abortSave;
        s_.flags.abortSave = false;
        return requested;
    };
    reselectSutra_ = s_.browser.curSutra;
    const WriteOutcome w = saveSutraFile(s_.corpus, options);
    if (!w.ok()) {
        if (w.status == WriteStatus::Failed) {
            PromptRequest m;
            m.text = w.error;
            m.icon = PromptIcon::Critical;
            setup_.prompter->ask(m);
        }
        // Back to browsing: the file and every edit are as they were.
        browser_->showSaveFailed();
        return false;
    }
    browser_->hideForReload();
    s_.flags.reloadAfterSave = true;
    s_.browser.curBook = Book::Astadhyayi;
    s_.browser.sortOrder = SortOrder::Numerical;
    return Main();
}

// ---- tool windows ----

void MorvenaApp::registerTool(Command command, ToolOpener opener, bool manyInstances)
{
    Tool& tool = tools_[command];
    tool.opener = std::move(opener);
    tool.manyInstances = manyInstances;
    if (browser_)
        browser_->setCommandAvailable(command, static_cast<bool>(tool.opener));
}

bool MorvenaApp::isRegistered(Command command) const
{
    const auto it = tools_.find(command);
    return it != tools_.end() && it->second.opener;
}

QWidget* MorvenaApp::toolWindow(Command command) const
{
    const auto it = tools_.find(command);
    if (it == tools_.end())
        return nullptr;
    for (auto w = it->second.windows.rbegin(); w != it->second.windows.rend(); ++w)
        if (*w)
            return w->data();
    return nullptr;
}

QWidget* MorvenaApp::openTool(Command command)
{
    if (!isRegistered(command))
        return nullptr;
    if (!tools_[command].manyInstances)
        if (QWidget* open = toolWindow(command)) {
            bringForward(open);
            return open;
        }
    return makeToolWindow(command);
}

QWidget* MorvenaApp::openNewTool(Command command)
{
    return isRegistered(command) ? makeToolWindow(command) : nullptr;
}

QWidget* MorvenaApp::makeToolWindow(Command command)
{
    const ToolOpener opener = tools_[command].opener; // the opener may register again while it runs
    QWidget* window = opener(*this);
    if (!window)
        return nullptr;
    if (!window->parentWidget() && parent_)
        parent_->addChildWindow(window);
    std::vector<QPointer<QWidget>>& windows = tools_[command].windows;
    std::erase_if(windows, [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
    windows.emplace_back(window); // an opener that hands back its open window keeps one entry
    bringForward(window);
    return window;
}

void MorvenaApp::bringForward(QWidget* window)
{
    if (parent_ && qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        parent_->showChildWindow(window);
    else
        window->show();
    window->raise();
    window->activateWindow();
}

// ---- leaving the program and the Window menu ----

void MorvenaApp::addExitCheck(std::function<bool()> check)
{
    exitChecks_.push_back(std::move(check));
}

bool MorvenaApp::mayExit()
{
    for (const auto& check : exitChecks_)
        if (check && !check())
            return false;
    return true;
}

bool MorvenaApp::exitProgram()
{
    // Closing the parent window asks the exit checks and shuts down when they let it.
    if (parent_)
        return parent_->close();
    shutdown();
    return true;
}

void MorvenaApp::addWindowListSource(WindowListSource source)
{
    windowSources_.push_back(std::move(source));
}

void MorvenaApp::makeWindowMenu()
{
    QMenuBar* bar = browser_ ? browser_->menuBar() : nullptr;
    if (!bar || windowMenu_)
        return;
    auto* menu = new QMenu(QStringLiteral("&Window"), bar);
    menu->setObjectName(QStringLiteral("mWindow"));
    menu->menuAction()->setObjectName(QStringLiteral("mWindow"));
    // Before Help, as MDI programs place it; hidden until start-up shows the menus.
    QAction* help = nullptr;
    for (QAction* a : bar->actions())
        if (a->objectName() == QLatin1String("mHelp"))
            help = a;
    bar->insertMenu(help, menu);
    menu->menuAction()->setVisible(false);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { fillWindowMenu(); });
    windowMenu_ = menu;
    fillWindowMenu();
}

void MorvenaApp::fillWindowMenu()
{
    if (!windowMenu_)
        return;
    windowMenu_->clear();
    int n = 0;
    for (const WindowListSource& source : windowSources_) {
        if (!source)
            continue;
        for (QWidget* w : source()) {
            if (!w)
                continue;
            ++n;
            const QString caption = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle())
                                           : QStringLiteral("%1 %2").arg(n).arg(w->windowTitle());
            QAction* a = windowMenu_->addAction(caption);
            // The window in front carries the check.
            if (w->isVisible() && w->isActiveWindow()) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            QPointer<QWidget> target(w);
            QObject::connect(a, &QAction::triggered, windowMenu_, [this, target] {
                if (target)
                    bringForward(target);
            });
        }
    }
    if (n == 0)
        windowMenu_->addAction(QStringLiteral("(no window)"))->setEnabled(false);
}

SutraJumps& MorvenaApp::jumps()
{
    return *sutraJumpsOf(browser_);
}

void MorvenaApp::shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    s_.corpus.close();
    for (const LexiconFile& f : s_.env.lexicon) {
        std::error_code ec;
        if (!f.workingCopy.empty())
            fs::remove(f.workingCopy, ec);
    }
    runDir_.reset(); // removes the run's folder with anything left in it
    if (QCoreApplication::instance())
        QCoreApplication::quit();
}

} // namespace morvena
