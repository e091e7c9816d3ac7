// The tool windows' menu bars as built from the command table: the menus, items, separators, check
// marks and keys each window shows, and the place of an action the window made itself.

#include "shell/command_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

using namespace morvena;

namespace {

// A menu's items: "-" a separator, "*" a check mark, the key in brackets.
std::string items(const QMenu& menu)
{
    std::string line;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            line += " -";
            continue;
        }
        line += " " + a->text().toStdString();
        if (a->isCheckable())
            line += "*";
        if (!a->shortcut().isEmpty())
            line += " [" + a->shortcut().toString(QKeySequence::PortableText).toStdString() + "]";
    }
    return line;
}

// One line per entry of the bar: a menu's title and its items, or the caption of a command on the
// bar itself.
std::vector<std::string> listing(const QMenuBar& bar)
{
    std::vector<std::string> lines;
    for (QAction* top : bar.actions()) {
        std::string line = top->text().toStdString();
        if (QMenu* menu = top->menu())
            line += ":" + items(*menu);
        lines.push_back(line);
    }
    return lines;
}

// Every row of the window has its action, named after its item, and the table finds its row.
void expectEveryRow(CommandWindow window, const std::map<Command, QAction*>& actions)
{
    EXPECT_EQ(actions.size(), windowCommands(window).size());
    for (const CommandInfo& row : windowCommands(window)) {
        ASSERT_TRUE(actions.count(row.command)) << row.item;
        EXPECT_EQ(actions.at(row.command)->objectName(), QString::fromUtf8(row.item));
        EXPECT_EQ(&commandInfo(row.command), &row);
    }
}

} // namespace

TEST(WindowMenus, EachToolWindowShowsItsMenusAndKeys)
{
    struct Case {
        CommandWindow window;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {CommandWindow::Sandhi,
         {"Sa&ndhi: &Open [Ctrl+O] &Open New - &Save [Ctrl+S] Save &As [Ctrl+Shift+S]",
          "&Examples: &Add Example D&el Example",
          "&View: R&upa Siddhi - Brief* R&upa Siddhi - Detail*"}},
        {CommandWindow::Shabdarupa,
         {"&View: R&upa Siddhi - Brief* R&upa Siddhi - Detail* - &Devanagari", "&Ganapatha", "Amara &Index"}},
        {CommandWindow::Dhaturupa,
         {"&View: R&upa Siddhi - Brief* R&upa Siddhi - Detail* - D&evanagari", "&Dhatupatha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.window));
        QMenuBar bar;
        const std::map<Command, QAction*> actions = buildWindowMenus(&bar, c.window, &bar);
        EXPECT_EQ(listing(bar), c.lines);
        expectEveryRow(c.window, actions);
    }
}

TEST(WindowMenus, EachPopupMenuShowsItsItems)
{
    struct Popup {
        const char* name;
        const char* items;
    };
    struct Case {
        CommandWindow window;
        std::vector<Popup> popups;
    };
    const Case cases[] = {
        {CommandWindow::Pratyaharas,
         {{"mpopPratya", " Rurire Pratyaharas All Pratyaharas - Devanagari*"},
          {"mpopPratya1", " Clear - Roman Script Devanagari"}}},
        {CommandWindow::Ganapatha, {{"mPopLang", " Devanagari* English*"}}},
        {CommandWindow::RootMeanings,
         {{"mpopLang", " English* Hindi* Kannada* French* German*"},
          {"mpopLangA", " Roots with IT Sign* Roots without IT Sign* - Devanagari* Roman*"}}},
        {CommandWindow::AmaraIndex, {{"mPop", " Devanagari - Synonyms"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.window));
        std::map<Command, QAction*> all;
        std::vector<std::unique_ptr<QMenu>> menus;
        for (const Popup& p : c.popups) {
            menus.push_back(std::make_unique<QMenu>());
            const std::map<Command, QAction*> actions =
                buildPopupMenu(menus.back().get(), c.window, p.name, menus.back().get());
            EXPECT_EQ(items(*menus.back()), p.items) << p.name;
            EXPECT_EQ(menus.back()->objectName(), QString::fromUtf8(p.name));
            all.insert(actions.begin(), actions.end());
        }
        expectEveryRow(c.window, all);
    }
}

TEST(WindowMenus, AnActionTheWindowMadeTakesItsRowsPlace)
{
    QMenuBar bar;
    QObject owner;
    QAction made(QStringLiteral("R&upa Siddhi - Brief"));
    made.setCheckable(true);
    made.setChecked(true);
    const std::map<Command, QAction*> actions =
        buildWindowMenus(&bar, CommandWindow::Sandhi, &owner, {{Command::SandhiBrief, &made}});
    EXPECT_EQ(actions.at(Command::SandhiBrief), &made);
    EXPECT_EQ(made.objectName(), QStringLiteral("mRuleApplied0"));
    EXPECT_TRUE(made.isChecked());
    QMenu* view = bar.findChild<QMenu*>(QStringLiteral("mView"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->actions().size(), 2);
    EXPECT_EQ(view->actions()[0], &made);
    // The actions made here belong to the owner; the given one does not.
    EXPECT_EQ(actions.at(Command::SandhiSave)->parent(), &owner);
    EXPECT_EQ(made.parent(), nullptr);
}
