// The browser's commands: one action per command from the command table, the menus and the
// toolbar that show them, the enabled rules, and what each command runs.

#include "shell/frm_sutra.h"

#include "controls/lbl3d.h"
#include "platform/busy_cursor.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "platform/win_keys.h"
#include "script/display_codec.h"
#include "script/key_chords.h"
#include "shell/browser_interaction.h"
#include "shell/frm_sutra_parts.h"
#include "shell/tool_pictures.h"
#include "views/detail_pane.h"
#include "views/sutra_view.h"
#include "views/view_options.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace morvena {

// Looks the command up with find, so asking for one without a menu item returns null and leaves
// actions_ unchanged. Entries exist only for table rows that have an item, and only once
// createCommands has run.
QAction* frmSutra::action(Command command) const
{
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* frmSutra::buttonAction(Command command) const
{
    const CommandInfo& info = commandInfo(command);
    if (!info.key)
        return nullptr;
    // A group button has an action of its own in groupButtons_. A plain or drop-down button has
    // none there, so the command's menu action stands for it.
    const auto it = groupButtons_.find(command);
    return it != groupButtons_.end() ? it->second : action(command);
}

QAction* frmSutra::menuItem(const QString& name) const
{
    const std::optional<Command> c = commandOfMenuItem(name.toStdString());
    return c ? action(*c) : nullptr;
}

QAction* frmSutra::toolButton(const QString& key) const
{
    const std::optional<Command> c = commandOfToolbarKey(key.toStdString());
    return c ? buttonAction(*c) : nullptr;
}

// Makes the actions first and hangs each in its menu as it goes. It has to run before
// createToolBar, which uses the actions of plain and drop-down buttons without testing for null.
void frmSutra::createCommands()
{
    menuBar_ = new QMenuBar(nullptr);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    for (const CommandInfo& c : commandTable()) {
        if (!c.item)
            continue; // toolbar-only buttons and windows opened from other windows
        auto* a = new QAction(QString::fromUtf8(c.caption), this);
        a->setObjectName(QString::fromUtf8(c.item));
        a->setCheckable(c.checkable);
        // PortableText reads the table's shortcut the same way in every interface language.
        if (c.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut), QKeySequence::PortableText));
        if (c.tooltip)
            a->setToolTip(QString::fromUtf8(c.tooltip));
        // The search button takes its icon from this action through setDefaultAction, so the
        // picture must sit on the action itself. The second call keeps it out of the menu item.
        if (c.picture && c.style == ButtonStyle::DropDown) {
            a->setIcon(toolPicture(c.picture));
            a->setIconVisibleInMenu(false);
        }
        actions_[c.command] = a;
        // The command is captured by value, so the handler does not depend on the loop's
        // reference. Qt emits triggered for a click or shortcut but not for setChecked, which lets
        // applyMenuState set the checks without running commands again.
        connect(a, &QAction::triggered, this, [this, command = c.command] { runCommand(command); });

        // An empty menu name puts the action straight on the menu bar. Any other name is a key
        // into menus_, so a row with an item must not leave its menu null.
        if (c.menu && *c.menu == '\0') {
            // A menu title that is a command of its own.
            menuBar_->addAction(a);
            a->setVisible(false); // start-up shows the menus
            continue;
        }
        // The reference is null the first time a name is met, and the menu is made then. Menus
        // therefore stand on the bar in the order the command table first mentions them, not in
        // the order of menuTable.
        QMenu*& menu = menus_[c.menu];
        if (!menu) {
            for (const MenuInfo& m : menuTable())
                if (std::string_view(m.name) == c.menu) {
                    menu = menuBar_->addMenu(QString::fromUtf8(m.caption));
                    menu->setObjectName(QString::fromUtf8(m.name));
                    menu->menuAction()->setObjectName(QString::fromUtf8(m.name));
                    menu->menuAction()->setVisible(false); // start-up shows the menus
                }
        }
        // The line is added before the action, so a separator's `before` names the command that
        // comes directly under it.
        for (const MenuSeparator& line : menuSeparators())
            if (line.before == c.command)
                menu->addSeparator()->setObjectName(QString::fromUtf8(line.name));
        menu->addAction(a);
    }
    // Indexing a missing name would store a null menu, and applyMenuState uses mSort untested. The
    // tables must therefore keep a menu called mSort, and mView for the connection below.
    mSort = menus_["mSort"];

    action(Command::BookAstadhyayi)->setChecked(true);
    action(Command::ViewIndex)->setChecked(true);
    action(Command::SortNumerical)->setChecked(true);

    // The zoom items follow the zoom level; opening the View menu shows them again as well.
    connect(menus_["mView"], &QMenu::aboutToShow, this, &frmSutra::refreshCommands);
}

void frmSutra::createToolBar()
{
    cBar = new QWidget(this);
    cBar->setObjectName(QStringLiteral("cBar"));
    cBar->setAutoFillBackground(true);
    cBar->hide(); // start-up shows it
    // The pictures are drawn ahead while the browser is built: the toolbar's buttons show them at
    // 18 pixels (the buttons' room caps the toolbar's 24), in the screen's own pixels.
    const qreal density = qApp->devicePixelRatio();
    // At a density of 1.5 this asks for pictures of 27 and 36 pixels.
    drawToolPicturesAhead({qRound(18 * density), qRound(24 * density)});
    tBarUser = new QToolBar(cBar);
    tBarUser->setObjectName(QStringLiteral("tBarUser"));
    tBarUser->setIconSize(QSize(24, 24));
    tBarUser->setMovable(false);

    // Action groups are exclusive by default: checking one button releases the others. That is why
    // applyMenuState only ever checks one button in each group and unchecks none.
    bookGroup_ = new QActionGroup(this);
    indexGroup_ = new QActionGroup(this);
    sortGroup_ = new QActionGroup(this);
    // The default takes in every other command, so a new group button that is not about the index
    // or the order joins the books unless it gets a case here.
    auto groupOf = [this](Command c) {
        switch (c) {
        case Command::ShowIndex:
        case Command::HideIndex:
            return indexGroup_;
        case Command::SortNumerical:
        case Command::SortAlphabetical:
            return sortGroup_;
        default:
            return bookGroup_;
        }
    };
    for (const ToolbarSlot& slot : toolbarLayout()) {
        if (slot.kind == ToolbarSlot::Separator) {
            tBarUser->addSeparator();
            continue;
        }
        if (slot.kind == ToolbarSlot::Gap) {
            auto* gap = new QWidget(tBarUser);
            gap->setFixedWidth(6);
            tBarUser->addWidget(gap);
            continue;
        }
        const CommandInfo& c = commandInfo(slot.command);
        const QString key = QString::fromUtf8(c.key);
        if (c.style == ButtonStyle::DropDown) {
            // The search button runs its command; its arrow offers every Search topic.
            searchButton_ = new QToolButton(tBarUser);
            searchButton_->setObjectName(key);
            searchButton_->setDefaultAction(action(slot.command));
            searchButton_->setPopupMode(QToolButton::MenuButtonPopup);
            auto* drop = new QMenu(searchButton_);
            // These are the same actions the menus hold, so one enabled rule governs both places.
            for (Command entry : searchDropDown())
                drop->addAction(action(entry));
            searchButton_->setMenu(drop);
            tBarUser->addWidget(searchButton_)->setObjectName(key);
        } else if (c.style == ButtonStyle::Group) {
            // A separate action lets the button and the menu item differ. With sorting off, for
            // example, a press changes the sort button while the menu's check stays.
            auto* a = new QAction(toolPicture(c.picture), QString::fromUtf8(c.tooltip), this);
            a->setObjectName(key);
            a->setToolTip(QString::fromUtf8(c.tooltip));
            a->setCheckable(true);
            groupOf(slot.command)->addAction(a);
            connect(a, &QAction::triggered, this, [this, command = slot.command] { pressToolbarButton(command); });
            tBarUser->addAction(a);
            groupButtons_[slot.command] = a;
        } else {
            // A plain button runs the command's own action and follows its enabled state. The
            // picture stays on the button: a menu-bar title that is a command shows no picture.
            QAction* a = action(slot.command);
            auto* button = new QToolButton(tBarUser);
            button->setObjectName(key);
            button->setIcon(toolPicture(c.picture));
            button->setToolTip(QString::fromUtf8(c.tooltip));
            button->setAutoRaise(true);
            button->setEnabled(a->isEnabled());
            // The changed signal comes for any property of the action, so the state is read afresh
            // each time. The line before sets the starting state, which no signal would announce.
            connect(a, &QAction::changed, button, [button, a] { button->setEnabled(a->isEnabled()); });
            connect(button, &QToolButton::clicked, a, &QAction::trigger);
            tBarUser->addWidget(button)->setObjectName(key);
        }
    }
    // toolbarLayout must hold these three as group buttons, because a missing one would be looked
    // up as null and then used.
    groupButtons_[Command::BookAstadhyayi]->setChecked(true);
    groupButtons_[Command::ShowIndex]->setChecked(true);
    groupButtons_[Command::SortNumerical]->setChecked(true);
    refreshCommands();
}

void frmSutra::setCommandAvailable(Command command, bool available)
{
    available_[command] = available;
    refreshCommands();
}

// Sets the enabled state on the menu actions only. Plain buttons follow through the changed signal
// and the search button through its default action, while group buttons are left alone.
void frmSutra::refreshCommands()
{
    const int z = s_.display.zoomLevel;
    for (const auto& [command, a] : actions_) {
        bool on = true;
        switch (commandInfo(command).enabled) {
        case EnabledRule::Always:
            break;
        case EnabledRule::ZoomNotNormal:
            // With the range 1 to 5, level 1 turns this rule off and the next one on, level 5 does
            // the opposite, and levels 2 to 4 leave both on.
            on = z > 1;
            break;
        case EnabledRule::ZoomBelowLargest:
            on = z < 5;
            break;
        case EnabledRule::ViewOptions:
            on = viewOptions_ != nullptr;
            break;
        case EnabledRule::SearchWindow:
            // Assigning onSearchTopic does not by itself enable the items; they change at the next
            // refreshCommands.
            on = static_cast<bool>(onSearchTopic);
            break;
        case EnabledRule::Registered: {
            const auto it = available_.find(command);
            // A command nobody has registered has no entry and counts as unavailable.
            on = it != available_.end() && it->second;
            break;
        }
        }
        a->setEnabled(on);
    }
}

void frmSutra::runCommand(Command command)
{
    switch (command) {
    case Command::Devanagari:
        mFileDev_Click();
        break;
    case Command::BookAstadhyayi:
        bookChosen(Book::Astadhyayi);
        break;
    case Command::BookSiddhanta:
        bookChosen(Book::Siddhanta);
        break;
    case Command::BookLaghu:
        bookChosen(Book::Laghu);
        break;
    case Command::BookAnthology:
        bookChosen(Book::Anthology);
        break;
    case Command::Exit:
        if (onExit)
            onExit();
        break;
    case Command::ZoomNormal:
        mViewNormal_Click();
        break;
    case Command::ZoomIn:
        mViewZoomIn_Click();
        break;
    case Command::ZoomOut:
        mViewZoomOut_Click();
        break;
    case Command::ViewIndex:
        mViewIndex_Click();
        break;
    // These two are settled in pressToolbarButton, while the books go the other way, from there to
    // here. Each command must be settled on one side, or the two methods would call each other
    // without end.
    case Command::ShowIndex:
    case Command::HideIndex:
        pressToolbarButton(command);
        break;
    case Command::Options:
        if (viewOptions_) {
            // The dialog opens beside the side panel, 50 twips right of its right edge.
            const QRectF& panelTwips = layout_.frPanel;
            // Each value loses its fraction before the sum: a left edge of 120.6 and a width of
            // 900.7 give 120 + 900 + 50 = 1070 twips.
            viewOptions_->showOptionsDialog(static_cast<int>(panelTwips.left()) +
                                            static_cast<int>(panelTwips.width()) + 50);
        }
        break;
    case Command::SortNumerical:
        sortChosen(SortOrder::Numerical);
        break;
    case Command::SortAlphabetical:
        sortChosen(SortOrder::Alphabetical);
        break;
    default:
        // A command with a topic is a search item, and this test comes before the tool test. A
        // command that is neither, or whose callback is unset, does nothing.
        if (const char* topic = commandInfo(command).topic) {
            if (onSearchTopic)
                onSearchTopic(QString::fromUtf8(topic));
        } else if (isToolCommand(command) && onToolCommand) {
            onToolCommand(command);
        }
        break;
    }
}

void frmSutra::pressToolbarButton(Command command)
{
    switch (command) {
    case Command::BookAstadhyayi:
    case Command::BookSiddhanta:
    case Command::BookLaghu:
        runCommand(command);
        return;
    // mViewIndex_Click toggles, so it may run only when the state differs. With the index on show,
    // HideIndex compares true with false and toggles; ShowIndex compares true with true and only
    // sets the checks again.
    case Command::ShowIndex:
    case Command::HideIndex:
        // Each button sets the state it names; only a change runs View > Index.
        if (pane_.indexShown() != (command == Command::ShowIndex))
            mViewIndex_Click();
        else
            applyMenuState();
        return;
    case Command::SortNumerical:
    case Command::SortAlphabetical: {
        const SortOrder order = command == Command::SortAlphabetical ? SortOrder::Alphabetical : SortOrder::Numerical;
        // sortChosen would ignore the choice while sorting is off and set the buttons back from
        // pane_, so the press is recorded in pane_ first.
        if (!pane_.sortEnabled()) {
            // Sorting is off for this book: only the button shows the choice.
            pane_.pressSortButton(order);
            applyMenuState();
        } else {
            sortChosen(order);
        }
        return;
    }
    default:
        // Group buttons need a case above: triggering one from here would call this method again
        // through its own signal.
        if (QAction* a = buttonAction(command); a && a->isEnabled())
            a->trigger();
        return;
    }
}

// The three zoom handlers keep the level between 1 and 5 and return early when it would not
// change, so setSizes runs only after a real change.
void frmSutra::mViewNormal_Click()
{
    if (s_.display.zoomLevel == 1)
        return;
    s_.display.zoomLevel = 1;
    setSizes();
}

void frmSutra::mViewZoomIn_Click()
{
    if (s_.display.zoomLevel >= 5)
        return;
    ++s_.display.zoomLevel;
    setSizes();
}

void frmSutra::mViewZoomOut_Click()
{
    if (s_.display.zoomLevel <= 1)
        return;
    --s_.display.zoomLevel;
    setSizes();
}

} // namespace morvena
