// The index search box and jumps on the real browser, offscreen, on the small search corpus:
// typing in the lists of every book and both scripts, the box's keys, jumps from stand-in tool
// windows with the back button, the toolbar's index buttons and the menus' dispatch.

#include "support/search_fixture.h"
#include "shell_fixtures.h"

#include "controls/lbl3d.h"
#include "shell/browser_actions.h"
#include "shell/browser_interaction.h"
#include "shell/frm_sutra.h"
#include "shell/parent_window.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace morvena;
using namespace morvena::testing;

namespace {

class BrowserSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeSearchFixture((run.programDir / "sutra.pni").string());
        b = run.startBrowser(1200, 800);
        ASSERT_NE(b, nullptr);
        app = run.app.get();
        jumps = b->interaction();
        ASSERT_NE(jumps, nullptr);
    }
    void TearDown() override
    {
        for (QWidget* w : tools)
            delete w;
    }

    int cur() const { return app->state().browser.curSutra; }
    QLineEdit* box() const { return b->indexSearchBox(); }
    std::optional<IndexListId> shown() const { return b->pane().displayed(); }
    QListView* shownList() const { return shown() ? b->indexList(*shown()) : nullptr; }

    // Types keys into the list on display, as a user would with the index focused.
    void typeInList(const QString& keys)
    {
        QListView* list = shownList();
        ASSERT_NE(list, nullptr);
        list->setFocus();
        QTest::keyClick(list, keys.at(0).toLatin1());
        for (qsizetype i = 1; i < keys.size(); ++i)
            QTest::keyClick(box(), keys.at(i).toLatin1());
    }

    // A stand-in for a tool window that sends the user to a sūtra.
    QWidget* toolWindow(const QString& name)
    {
        auto* w = new QWidget(nullptr, Qt::Window);
        w->setObjectName(name);
        w->setFocusPolicy(Qt::StrongFocus);
        w->show();
        tools.push_back(w);
        return w;
    }

    AppRun run;
    MorvenaApp* app = nullptr;
    frmSutra* b = nullptr;
    BrowserInteraction* jumps = nullptr;
    std::vector<QWidget*> tools;
};

} // namespace

TEST_F(BrowserSearch, DigitsInTheAstadhyayiListGetTheirPoints)
{
    std::vector<QString> texts;
    QObject::connect(box(), &QLineEdit::textChanged, [&](const QString& t) { texts.push_back(t); });
    typeInList(QStringLiteral("115"));
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(texts, (std::vector<QString>{"1", "1.", "1.1", "1.1.", "1.1.5"}));
    EXPECT_EQ(cur(), 4); // 1.1.005
    EXPECT_EQ(b->referenceLabel()->caption(), QStringLiteral("Rurire: 1.1.005"));

    // Points typed by hand after the automatic ones are not doubled.
    QTest::keyClick(box(), Qt::Key_Escape);
    typeInList(QStringLiteral("1.1.12"));
    EXPECT_EQ(box()->text(), QStringLiteral("1.1.12"));
    EXPECT_EQ(cur(), 5);

    // The anthology takes the points as typed.
    QTest::keyClick(box(), Qt::Key_Escape);
    b->action(Command::BookAnthology)->trigger();
    typeInList(QStringLiteral("1.1.12"));
    EXPECT_EQ(box()->text(), QStringLiteral("1.1.12"));
    EXPECT_EQ(cur(), 5);
}

TEST_F(BrowserSearch, FindsEverySutraByNumberOrTitleInEveryBookAndBothScripts)
{
    struct Case {
        int book;
        const char* typed;
        int sutra;
    };
    // Numbers and title beginnings; a title typed in a numerical list shows the alphabetical one.
    const Case cases[] = {
        {0, "1.1.12", 5}, {0, "iko", 3},   {0, "8468", 7}, {1, "121", 4}, {1, "arth", 6},
        {2, "7", 6},      {2, "guna", 0},  {3, "1.1.2", 2},  {3, "k", 4},   {3, "ade", 2},
    };
    for (bool devanagari : {false, true}) {
        if (devanagari)
            b->action(Command::Devanagari)->trigger();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (devanagari ? " (Devanagari)" : " (Roman)"));
            bookAction(*b, c.book)->trigger();
            b->selectRow(*shown(), 0);
            const int before = cur();
            typeInList(QString::fromLatin1(c.typed));
            ASSERT_TRUE(shown());
            EXPECT_EQ(isDevanagariList(*shown()), devanagari);
            EXPECT_EQ(cur(), c.sutra ? c.sutra : before); // no match keeps the selection
            QTest::keyClick(box(), Qt::Key_Escape);
            EXPECT_FALSE(box()->isVisible());
            EXPECT_TRUE(box()->text().isEmpty());
        }
    }
}

TEST_F(BrowserSearch, LettersSwitchToTheAlphabeticalListAndNumbersBack)
{
    typeInList(QStringLiteral("ad"));
    EXPECT_EQ(shown(), IndexListId::Ex0);
    EXPECT_EQ(cur(), 2);
    EXPECT_TRUE(b->action(Command::SortNumerical)->isChecked()); // the Sort menu keeps its state
    QTest::keyClick(box(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), b->indexList(IndexListId::Ex0));

    typeInList(QStringLiteral("1.1.3"));
    EXPECT_EQ(shown(), IndexListId::E0);
    EXPECT_EQ(cur(), 3);
    EXPECT_EQ(app->state().browser.curListTag, "E0");
    // Digits alone typed in the alphabetical list get their points as well.
    QTest::keyClick(box(), Qt::Key_Escape);
    typeInList(QStringLiteral("ad"));
    QTest::keyClick(box(), Qt::Key_Escape);
    ASSERT_EQ(shown(), IndexListId::Ex0);
    typeInList(QStringLiteral("112"));
    EXPECT_EQ(box()->text(), QStringLiteral("1.1.2"));
    EXPECT_EQ(shown(), IndexListId::E0);
    EXPECT_EQ(cur(), 2); // 1.1.002

    // A chord typed in the list opens the box with its letter (before the menus' access keys).
    QTest::keyClick(box(), Qt::Key_Escape);
    shownList()->setFocus();
    QTest::keyClick(shownList(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(box()->text(), QString::fromUtf8("\u1E45"));

    // A transliteration chord in the box: Alt+N types the velar nasal (kṅ... is sūtra 4).
    QTest::keyClick(box(), Qt::Key_Escape);
    typeInList(QStringLiteral("k"));
    QTest::keyClick(box(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(box()->text(), QString::fromUtf8("k\u1E45"));
    EXPECT_EQ(cur(), 4);
}

TEST_F(BrowserSearch, NavigationKeysCloseTheBoxAndMoveTheList)
{
    typeInList(QStringLiteral("1.1.3"));
    ASSERT_EQ(cur(), 3);
    QTest::keyClick(box(), Qt::Key_Down);
    EXPECT_FALSE(box()->isVisible());
    EXPECT_TRUE(box()->text().isEmpty());
    EXPECT_EQ(cur(), 4);
    EXPECT_EQ(QApplication::focusWidget(), b->indexList(IndexListId::E0));
    // With a modifier the key stays in the box.
    typeInList(QStringLiteral("1"));
    QTest::keyClick(box(), Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_TRUE(box()->isVisible());
    // Tab is never typed; the grave key types the palatal nasal, not its own character, and
    // deletes nothing.
    QTest::keyClick(box(), Qt::Key_End);
    EXPECT_FALSE(box()->isVisible());
    typeInList(QStringLiteral("a"));
    QTest::keyClick(box(), Qt::Key_QuoteLeft);
    QTest::keyClick(box(), Qt::Key_Tab);
    EXPECT_EQ(box()->text(), QString::fromUtf8("añ"));
    // Ctrl+H types the visarga and deletes nothing; the next Backspace works as usual.
    QTest::keyClick(box(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(box()->text(), QString::fromUtf8("añḥ"));
    QTest::keyClick(box(), Qt::Key_Backspace);
    EXPECT_EQ(box()->text(), QString::fromUtf8("añ"));
    EXPECT_EQ(QApplication::focusWidget(), box());
}

// The key left of 1 as the first key typed in a list opens the box with ñ, as a letter opens it
// with its letter, whatever the layout prints on the key: the key is read by its place (X11
// keycode 49), with its Qt key, keysym and text as each layout reports them.
TEST_F(BrowserSearch, TheKeyLeftOfOneOpensTheBoxWithTheNasal)
{
    const struct {
        const char* layout;
        int qtKey;
        Qt::KeyboardModifiers mods;
        quint32 keysym;
        const char16_t* text;
        const char16_t* typed;
    } cases[] = {
        {"US", Qt::Key_QuoteLeft, Qt::NoModifier, 0x60, u"`", u"\u00F1"},
        {"US with Shift", Qt::Key_AsciiTilde, Qt::ShiftModifier, 0x7E, u"~", u"\u00D1"},
        {"German dead key", Qt::Key_Dead_Circumflex, Qt::NoModifier, 0xFE52, u"", u"\u00F1"},
        {"German with Shift", Qt::Key_degree, Qt::ShiftModifier, 0xB0, u"\u00B0", u"\u00D1"},
        {"Devanagari", 0x094A, Qt::NoModifier, 0x100094A, u"\u094A", u"\u00F1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        QListView* list = shownList();
        ASSERT_NE(list, nullptr);
        list->setFocus();
        ASSERT_FALSE(box()->isVisible());
        for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, c.qtKey, c.mods, 49, c.keysym, 0, QString::fromUtf16(c.text));
            QApplication::sendEvent(list, &key);
        }
        EXPECT_TRUE(box()->isVisible());
        EXPECT_EQ(box()->text(), QString::fromUtf16(c.typed));
        EXPECT_EQ(QApplication::focusWidget(), box());
        // The next letter goes on in the box.
        QTest::keyClick(box(), Qt::Key_A);
        EXPECT_EQ(box()->text(), QString::fromUtf16(c.typed) + "a");
        QTest::keyClick(box(), Qt::Key_Escape);
    }
    // With Ctrl or Alt the key types nothing and opens nothing.
    shownList()->setFocus();
    QTest::keyClick(shownList(), Qt::Key_QuoteLeft, Qt::ControlModifier);
    EXPECT_FALSE(box()->isVisible());
}

TEST_F(BrowserSearch, JumpsLandInEachBookAndTheBackButtonReturnsToTheSender)
{
    QWidget* shabda = toolWindow(QStringLiteral("frmShabda"));
    struct Case {
        int book;
        bool devanagari;
        const char* reference;
        const char* cell;
        int sutra;
    };
    const Case cases[] = {
        {0, false, "1.1.012", "45/1", 5}, {1, false, "1.1.001", "123/7", 6}, {2, false, "1.1.001", "123/7", 6},
        {3, false, "1.1.005", "", 4},     {1, true, "1.1.003", "120", 3},    {2, true, "1.1.002", "12/3", 2},
        {0, true, "8.4.068", "", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        if (b->action(Command::Devanagari)->isChecked() != c.devanagari)
            b->action(Command::Devanagari)->trigger();
        bookAction(*b, c.book)->trigger();
        b->selectRow(*shown(), 0);
        jumps->jumpToSutra(c.reference, c.cell, BackTarget::Shabdarupa, shabda);
        EXPECT_EQ(cur(), c.sutra);
        EXPECT_TRUE(jumps->pbBack()->isVisible());
        EXPECT_EQ(jumps->pbBack()->toolTip(), QStringLiteral("Back to Shabdarupa"));
        EXPECT_TRUE(box()->text().isEmpty());
        EXPECT_TRUE(jumps->gotoRef().empty());
        QTest::mouseClick(jumps->pbBack(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(jumps->pbBack()->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), shabda);
    }
}

TEST_F(BrowserSearch, BackGoesToTheWindowOfTheLastJump)
{
    QWidget* gana = toolWindow(QStringLiteral("frmGana"));
    QWidget* shabda = toolWindow(QStringLiteral("frmShabda"));
    QWidget* search = toolWindow(QStringLiteral("frmSearch"));
    jumps->jumpTo("1.1.002", BackTarget::Ganapatha, gana);
    EXPECT_EQ(jumps->pbBack()->toolTip(), QStringLiteral("Back to Ganapatha"));
    jumps->jumpTo("1.1.003", BackTarget::Shabdarupa, shabda);
    EXPECT_EQ(cur(), 3);
    // Esc in the numerical list runs the back rule.
    QListView* list = b->indexList(IndexListId::E0);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(jumps->pbBack()->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), shabda);

    // A jump after an alphabetical search brings the numerical list back.
    typeInList(QStringLiteral("iko"));
    ASSERT_EQ(shown(), IndexListId::Ex0);
    jumps->jumpTo("1.1.005", BackTarget::Search, search);
    EXPECT_EQ(shown(), IndexListId::E0);
    EXPECT_EQ(cur(), 4);
    EXPECT_EQ(jumps->pbBack()->toolTip(), QStringLiteral("Back to Search"));
    // The box was open with text: it ends open and empty.
    EXPECT_TRUE(box()->isVisible());
    EXPECT_TRUE(box()->text().isEmpty());

    // The sender has closed since: back only hides the button.
    tools.erase(std::find(tools.begin(), tools.end(), search));
    delete search;
    jumps->backRule();
    EXPECT_FALSE(jumps->pbBack()->isVisible());
}

TEST_F(BrowserSearch, JumpsThatFindNothing)
{
    QWidget* shabda = toolWindow(QStringLiteral("frmShabda"));
    b->selectRow(IndexListId::E0, 2);
    // An empty reference only brings the browser forward.
    jumps->jumpTo("", BackTarget::Shabdarupa, shabda);
    EXPECT_FALSE(jumps->pbBack()->isVisible());
    EXPECT_EQ(cur(), 3);
    // A reference of the wrong kind selects nothing, but the back button shows.
    jumps->jumpTo("999", BackTarget::Shabdarupa, shabda);
    EXPECT_EQ(cur(), 3);
    EXPECT_TRUE(jumps->pbBack()->isVisible());
}

TEST_F(BrowserSearch, AJumpToTheTextAlreadyInTheBoxStillArrives)
{
    QWidget* shabda = toolWindow(QStringLiteral("frmShabda"));
    b->openSearchBox();
    box()->setText(QStringLiteral("1.1.005"));
    ASSERT_EQ(cur(), 4);
    b->selectRow(IndexListId::E0, 0); // the user moves on in the list; the box keeps its text
    ASSERT_EQ(cur(), 1);
    jumps->jumpTo("1.1.005", BackTarget::Shabdarupa, shabda);
    EXPECT_EQ(cur(), 4);
    EXPECT_TRUE(jumps->pbBack()->isVisible());
    EXPECT_TRUE(box()->text().isEmpty());
}

TEST_F(BrowserSearch, IndexButtonsSetTheStateTheyName)
{
    for (int i = 0; i < 2; ++i) {
        b->pressToolbarButton(Command::HideIndex);
        EXPECT_FALSE(b->indexFrame()->isVisible());
        EXPECT_FALSE(b->action(Command::ViewIndex)->isChecked());
        EXPECT_TRUE(b->toolButton(QStringLiteral("hideindex"))->isChecked());
    }
    for (int i = 0; i < 2; ++i) {
        b->pressToolbarButton(Command::ShowIndex);
        EXPECT_TRUE(b->indexFrame()->isVisible());
        EXPECT_TRUE(b->action(Command::ViewIndex)->isChecked());
        EXPECT_TRUE(b->toolButton(QStringLiteral("showindex"))->isChecked());
    }
}

TEST(BrowserCommands, KeysNamesAndTopicsFindTheirCommands)
{
    const std::pair<const char*, Command> buttons[] = {
        {"astadhyayi", Command::BookAstadhyayi}, {"SKaumudi", Command::BookSiddhanta},
        {"lkaumudi", Command::BookLaghu},        {"zoomin", Command::ZoomIn},
        {"ZOOMOUT", Command::ZoomOut},           {"showindex", Command::ShowIndex},
        {"hideindex", Command::HideIndex},       {"options", Command::Options},
        {"sortalpha", Command::SortAlphabetical}, {"sortnum", Command::SortNumerical},
        {"search", Command::SearchSutra},        {"pratyahara", Command::Pratyaharas},
        {"sandhi", Command::Sandhi},             {"shabdarupa", Command::Shabdarupa},
        {"dhaturupa", Command::Dhaturupa},
    };
    for (const auto& [key, command] : buttons)
        EXPECT_EQ(commandOfToolbarKey(key), command) << key;
    for (const char* key : {"about", "", "searchsutra", "mSandhi"})
        EXPECT_EQ(commandOfToolbarKey(key), std::nullopt) << key;

    EXPECT_EQ(commandOfMenuItem("mFileAstadhyayiBrief"), Command::BookAnthology);
    EXPECT_EQ(commandOfMenuItem("mSearchMadhya"), Command::SearchMadhya);
    EXPECT_EQ(commandOfMenuItem("mfiledev"), std::nullopt) << "menu names keep their letter case";
    EXPECT_EQ(commandOfSearchTopic("Siddhanta Kaumudi"), Command::SearchSiddhanta);
    EXPECT_EQ(commandOfSearchTopic("Amarakosha"), std::nullopt);

    // Every row is found by each of its names, and every button slot names a command with a key.
    for (const CommandInfo& c : commandTable()) {
        EXPECT_EQ(&commandInfo(c.command), &c);
        if (c.item) {
            EXPECT_EQ(commandOfMenuItem(c.item), c.command) << c.item;
        }
        if (c.key) {
            EXPECT_EQ(commandOfToolbarKey(c.key), c.command) << c.key;
        }
    }
    int buttonsShown = 0;
    for (const ToolbarSlot& slot : toolbarLayout())
        if (slot.kind == ToolbarSlot::Button) {
            EXPECT_NE(commandInfo(slot.command).key, nullptr);
            ++buttonsShown;
        }
    EXPECT_EQ(buttonsShown, 15);
}

TEST_F(BrowserSearch, ToolWindowsOpenOnceAndComeForward)
{
    // A command with no opener stays disabled; an opener enables its item and its button.
    app->registerTool(Command::Sandhi, {});
    EXPECT_FALSE(b->menuItem(QStringLiteral("mSandhi"))->isEnabled());
    EXPECT_FALSE(b->toolButton(QStringLiteral("sandhi"))->isEnabled());
    b->pressToolbarButton(Command::Sandhi);
    EXPECT_EQ(app->toolWindow(Command::Sandhi), nullptr);

    int made = 0;
    app->registerTool(Command::Sandhi, [&](MorvenaApp&) -> QWidget* {
        ++made;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("frmSandhi"));
        return w;
    });
    EXPECT_TRUE(b->menuItem(QStringLiteral("mSandhi"))->isEnabled());
    EXPECT_TRUE(b->toolButton(QStringLiteral("sandhi"))->isEnabled());
    b->menuItem(QStringLiteral("mSandhi"))->trigger();
    QWidget* first = app->toolWindow(Command::Sandhi);
    ASSERT_NE(first, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    ASSERT_NE(frame, nullptr) << "a tool window is a child window of the parent window";
    EXPECT_EQ(frame->mdiArea(), app->parentWindow()->mdiArea());
    EXPECT_TRUE(first->isVisible());

    // Closed by the user, then asked for again from the toolbar: the same window comes back.
    frame->close();
    EXPECT_FALSE(first->isVisible());
    b->pressToolbarButton(Command::Sandhi);
    EXPECT_EQ(app->toolWindow(Command::Sandhi), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(app->parentWindow()->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), frame);
    EXPECT_EQ(made, 1);

    // A window the opener deletes on close is made again; "Open New" always makes one.
    first->setAttribute(Qt::WA_DeleteOnClose);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app->toolWindow(Command::Sandhi), nullptr);
    QWidget* second = app->openTool(Command::Sandhi);
    QWidget* third = app->openNewTool(Command::Sandhi);
    EXPECT_EQ(made, 3);
    EXPECT_NE(second, third);
    EXPECT_EQ(app->toolWindow(Command::Sandhi), third);

    // With many instances every use makes a window.
    app->registerTool(Command::Shabdarupa, [](MorvenaApp&) -> QWidget* { return new QWidget; }, true);
    QWidget* one = app->openTool(Command::Shabdarupa);
    QWidget* two = app->openTool(Command::Shabdarupa);
    EXPECT_NE(one, nullptr);
    EXPECT_NE(one, two);

    // The opener of a window opened from another window (no menu item) works the same way: the
    // Gaṇapāṭha window is made once and is a window of its own beside the parent window.
    QWidget* gana = app->openTool(Command::Ganapatha);
    ASSERT_NE(gana, nullptr);
    EXPECT_EQ(gana->objectName(), QStringLiteral("frmGana"));
    EXPECT_TRUE(gana->isWindow());
    EXPECT_EQ(app->openTool(Command::Ganapatha), gana);
}

TEST_F(BrowserSearch, SearchItemsButtonAndDropDownNameTheirTopics)
{
    QStringList topics;
    b->onSearchTopic = [&](const QString& t) { topics << t; };
    b->menuItem(QStringLiteral("mSearchKashika"))->trigger();
    b->pressToolbarButton(Command::SearchSutra);
    auto* button = b->toolBar()->findChild<QToolButton*>(QStringLiteral("search"));
    ASSERT_NE(button, nullptr);
    for (QAction* entry : button->menu()->actions())
        entry->trigger();
    EXPECT_EQ(topics, (QStringList{"Kashika", "Sutra", "Sutra", "Vartika", "Kashika", "Laghu Kaumudi",
                                   "Madhya Kaumudi", "Siddhanta Kaumudi"}));
    // The drop-down shows the Search menu's own items.
    EXPECT_EQ(button->menu()->actions().at(2), b->action(Command::SearchKashika));
}

TEST_F(BrowserSearch, HelpOpensTheShippedPages)
{
    // Help opens the shipped pages at their table of contents.
    QAction* help = b->menuItem(QStringLiteral("mHelpHow"));
    ASSERT_TRUE(help->isEnabled());
    help->trigger();
    auto* shown = qobject_cast<frmHelp*>(app->toolWindow(Command::HelpHow));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->browser()->toPlainText().contains(QStringLiteral("Contents")));
    shown->browser()->setSource(QUrl(QStringLiteral("qrc:/help/browser.html")));
    EXPECT_TRUE(shown->browser()->toPlainText().contains(QStringLiteral("Finding a s")));
    shown->close();
}
