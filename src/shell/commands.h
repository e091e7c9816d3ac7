#pragma once

// The program's commands and the one table that describes them: the menu item that shows each,
// its caption and shortcut, its toolbar button and picture, and when it is enabled. The browser
// makes one QAction per command from this table; the menu, the toolbar and the Search button's
// drop-down all show that same action.
//
// A tool window plugs in through the application object, not through the browser:
//
//     // src/tools/register_tools.cpp
//     app.registerTool(Command::Dhaturupa, [](MorvenaApp& app) -> QWidget* {
//         return new frmDhatuRupa(app.paths(), app.prompter()); // placed as a child window
//     });
//
// A registered command's menu item and button are enabled and open (or bring forward) the window;
// a tool command nobody registered stays disabled.
//
// The tool windows' own menu bars are described by rows of the same kind, one table per window
// (windowCommands): the menu, the item's name, caption, shortcut and check mark. The window builds
// its menus from its table (shell/command_menus.h) and connects each action to what it runs.

#include <optional>
#include <span>
#include <string_view>

namespace morvena {

enum class Command {
    // File
    Devanagari,
    BookAstadhyayi,
    BookAnthology,
    BookSiddhanta,
    BookLaghu,
    Exit,
    // View
    ZoomNormal,
    ZoomIn,
    ZoomOut,
    ViewIndex, // the menu's toggle
    ShowIndex, // the two toolbar buttons, each setting the state it names
    HideIndex,
    Options,
    // Sort
    SortNumerical,
    SortAlphabetical,
    // Search, one topic each
    SearchSutra,
    SearchVartika,
    SearchKashika,
    SearchSiddhanta,
    SearchMadhya,
    SearchLaghu,
    // Tool windows with a menu title of their own
    Pratyaharas,
    Sandhi,
    Shabdarupa,
    Dhaturupa,
    // Help
    HelpHow,
    About,
    // Windows opened from other tool windows only (no menu item, no button)
    Ganapatha,
    Dhatupatha,
    RootMeanings,

    // The Sandhi window's menus
    SandhiOpen,
    SandhiOpenNew,
    SandhiSave,
    SandhiSaveAs,
    SandhiAddExample,
    SandhiDelExample,
    SandhiBrief,
    SandhiDetail,
    // The Shabdarupa window's menus
    ShabdaBrief,
    ShabdaDetail,
    ShabdaDevanagari,
    ShabdaGanapatha,
    ShabdaAmaraIndex,
    // The Dhaturupa window's menus
    DhatuBrief,
    DhatuDetail,
    DhatuDevanagari,
    DhatuDhatupatha,
    // The Pratyaharas window's two pop-up menus
    PratyaRurire,
    PratyaAll,
    PratyaDevanagari,
    PratyaClear,
    PratyaRoman,
    PratyaLettersDevanagari,
    // The Ganapatha window's script menu
    GanaDevanagari,
    GanaEnglish,
    // The roots window's language and roots menus
    RootsEnglish,
    RootsHindi,
    RootsKannada,
    RootsFrench,
    RootsGerman,
    RootsWithIt,
    RootsWithoutIt,
    RootsDevanagari,
    RootsRoman,
    // The Amarakosha index's pop-up menu
    AmaraDevanagari,
    AmaraSynonyms,
};

// The windows whose menus the command table describes.
enum class CommandWindow {
    Browser,
    Sandhi,
    Shabdarupa,
    Dhaturupa,
    Pratyaharas,
    Ganapatha,
    RootMeanings,
    AmaraIndex,
};

// How a command shows on the toolbar.
enum class ButtonStyle {
    None,     // no button
    Plain,    // a button that runs the command
    Group,    // one of a group of which one button is pressed; the browser keeps which
    DropDown, // the button runs the command; its arrow opens the Search topics
};

// When a command's action is enabled.
enum class EnabledRule {
    Always,
    ZoomNotNormal,    // zoom level above 1
    ZoomBelowLargest, // zoom level below 5
    ViewOptions,      // once start-up has made the view options
    SearchWindow,     // once the Search window exists
    Registered,       // once a window opener is registered for it
};

struct CommandInfo {
    Command command;
    const char* menu;     // the top-level menu's name ("mFile"); "" for a menu title that is the
                          // command itself, nullptr for a command with no menu item
    const char* item;     // the menu item's name ("mFileDev"); nullptr for no menu item
    const char* caption;  // "&" marks the access key
    const char* shortcut; // portable key text ("Ctrl+Q", "F2"); nullptr for none
    const char* key;      // the toolbar button's key; nullptr for no button
    const char* tooltip;  // the button's tooltip
    const char* picture;  // the key of the button's picture (shell/tool_pictures.h)
    ButtonStyle style;
    bool checkable;       // the menu item carries a check
    EnabledRule enabled;
    const char* topic;    // the Search topic a search command sets; nullptr otherwise
};

// Every command of the browser, in menu order.
std::span<const CommandInfo> commandTable();
// The row of any command, of the browser or of a tool window.
const CommandInfo& commandInfo(Command command);
// The browser's command of a menu item's name, of a toolbar key (letter case ignored), of a Search
// topic.
std::optional<Command> commandOfMenuItem(std::string_view item);
std::optional<Command> commandOfToolbarKey(std::string_view key);
std::optional<Command> commandOfSearchTopic(std::string_view topic);

// The top-level menus that hold items, in menu-bar order, and the separator lines within them.
struct MenuInfo {
    const char* name;    // "mFile"
    const char* caption; // "&File"
};
std::span<const MenuInfo> menuTable();
struct MenuSeparator {
    Command before; // the item the line comes before
    const char* name;
};
std::span<const MenuSeparator> menuSeparators();

// One window's commands in menu order, its menus in menu-bar order (or its pop-up menus) and the
// separator lines within them (for the browser: commandTable(), menuTable() and menuSeparators()).
std::span<const CommandInfo> windowCommands(CommandWindow window);
std::span<const MenuInfo> windowMenus(CommandWindow window);
std::span<const MenuSeparator> windowMenuSeparators(CommandWindow window);

// The toolbar from left to right: a command's button, a separator or a narrow gap.
struct ToolbarSlot {
    enum Kind { Button, Separator, Gap } kind;
    Command command;
};
std::span<const ToolbarSlot> toolbarLayout();
// The entries of the Search button's drop-down, in their order.
std::span<const Command> searchDropDown();

// True for the commands that open a window a tool registers (their action stays disabled until
// then).
bool isToolCommand(Command command);

} // namespace morvena
