/*
 * Holds the menu, toolbar and search commands of the browser and seven tool windows as constant
 * tables, and answers lookups over them. A command row ties a Command to its menu, item name,
 * caption, shortcut and toolbar key; separators, toolbar slots and the search drop-down refer back
 * to rows by Command alone. windowCommands, windowMenus and windowMenuSeparators pick the three
 * tables of one window, which the menu builders join by menu name and by Command. commandInfo
 * searches the rows of all eight windows, while the lookups by item, key and topic see the
 * browser's rows only. The tables are constexpr with static storage, so returned spans and
 * references stay valid for the whole run and calls may come in any order.
 */
#include "shell/commands.h"

#include "script/text_util.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace morvena {

namespace {

using B = ButtonStyle;
using E = EnabledRule;

// clang-format off
constexpr std::array<CommandInfo, 30> kCommands = {{
    // command                   menu      item                    caption                     shortcut  key           tooltip                 picture  style       check  enabled              topic
    {Command::Devanagari,       "mFile",   "mFileDev",             "&Devanagari",              nullptr,  nullptr,      nullptr,                nullptr, B::None,    true,  E::Always,           nullptr},
    {Command::BookAstadhyayi,   "mFile",   "mFileAstadhyayi",      "&Ashtadhyayi",             nullptr,  "astadhyayi", "Astadhyayi",           "book-astadhyayi", B::Group,   true,  E::Always,           nullptr},
    {Command::BookAnthology,    "mFile",   "mFileAstadhyayiBrief", "Ashtadhyayi - Anth&ology", nullptr,  nullptr,      nullptr,                nullptr, B::None,    true,  E::Always,           nullptr},
    {Command::BookSiddhanta,    "mFile",   "mFileSKaumudi",        "&Siddhanta Kaumudi",       nullptr,  "skaumudi",   "Siddhanta Kaumudi",    "book-siddhanta", B::Group,   true,  E::Always,           nullptr},
    {Command::BookLaghu,        "mFile",   "mFileLKaumudi",        "&Laghu Kaumudi",           nullptr,  "lkaumudi",   "Laghu Kaumudi",        "book-laghu", B::Group,   true,  E::Always,           nullptr},
    {Command::Exit,             "mFile",   "mExit",                "&Exit",                    "Ctrl+Q", nullptr,      nullptr,                nullptr, B::None,    false, E::Always,           nullptr},
    {Command::ZoomNormal,       "mView",   "mViewNormal",          "&Normal",                  "F2",     nullptr,      nullptr,                nullptr, B::None,    false, E::ZoomNotNormal,    nullptr},
    {Command::ZoomIn,           "mView",   "mViewZoomIn",          "Zoom &in",                 "F3",     "zoomin",     "Zoom In",              "zoom-in", B::Plain,   false, E::ZoomBelowLargest, nullptr},
    {Command::ZoomOut,          "mView",   "mViewZoomOut",         "Zoom &out",                "F4",     "zoomout",    "Zoom Out",             "zoom-out", B::Plain,  false, E::ZoomNotNormal,    nullptr},
    {Command::ViewIndex,        "mView",   "mViewIndex",           "&Index",                   nullptr,  nullptr,      nullptr,                nullptr, B::None,    true,  E::Always,           nullptr},
    {Command::ShowIndex,        nullptr,   nullptr,                nullptr,                    nullptr,  "showindex",  "Show Index",           "index-show", B::Group,   false, E::Always,           nullptr},
    {Command::HideIndex,        nullptr,   nullptr,                nullptr,                    nullptr,  "hideindex",  "Hide Index",           "index-hide", B::Group,  false, E::Always,           nullptr},
    {Command::Options,          "mView",   "mViewOptions",         "&Options",                 nullptr,  "options",    "Options",              "options", B::Plain,   false, E::ViewOptions,      nullptr},
    {Command::SortNumerical,    "mSort",   "mSortNumerical",       "&Numerically",             nullptr,  "sortnum",    "Sort Numarically",     "sort-numerical", B::Group,   true,  E::Always,           nullptr},
    {Command::SortAlphabetical, "mSort",   "mSortAlphabetical",    "&Alphabetically",          nullptr,  "sortalpha",  "Sort Alphabetically",  "sort-alphabetical", B::Group,   true,  E::Always,           nullptr},
    {Command::SearchSutra,      "mSearch", "mSearchSutra",         "&Sutra",                   nullptr,  "search",     "Search",               "search", B::DropDown, false, E::SearchWindow,    "Sutra"},
    {Command::SearchVartika,    "mSearch", "mSearchVartika",       "&Vartika",                 nullptr,  nullptr,      nullptr,                nullptr, B::None,    false, E::SearchWindow,     "Vartika"},
    {Command::SearchKashika,    "mSearch", "mSearchKashika",       "&Kashika",                 nullptr,  nullptr,      nullptr,                nullptr, B::None,    false, E::SearchWindow,     "Kashika"},
    {Command::SearchSiddhanta,  "mSearch", "mSearchSiddhanta",     "Siddhan&ta Kaumudi",       nullptr,  nullptr,      nullptr,                nullptr, B::None,    false, E::SearchWindow,     "Siddhanta Kaumudi"},
    {Command::SearchMadhya,     "mSearch", "mSearchMadhya",        "&Madhya Kaumudi",          nullptr,  nullptr,      nullptr,                nullptr, B::None,    false, E::SearchWindow,     "Madhya Kaumudi"},
    {Command::SearchLaghu,      "mSearch", "mSearchLaghu",         "&Laghu Kaumudi",           nullptr,  nullptr,      nullptr,                nullptr, B::None,    false, E::SearchWindow,     "Laghu Kaumudi"},
    {Command::Pratyaharas,      "",        "mPratyahara",          "&Pratyaharas",             nullptr,  "pratyahara", "Pratyaharas",          "pratyahara", B::Plain,   false, E::Registered,       nullptr},
    {Command::Sandhi,           "",        "mSandhi",              "Sa&ndhi",                  nullptr,  "sandhi",     "Sandhi",               "sandhi", B::Plain,   false, E::Registered,       nullptr},
    {Command::Shabdarupa,       "",        "mShabdarupa",          "Sha&bdarupa",              nullptr,  "shabdarupa", "Shabdarupa",           "shabdarupa", B::Plain,  false, E::Registered,       nullptr},
    {Command::Dhaturupa,        "",        "mDhaturupa",           "Dhatu&rupa",               nullptr,  "dhaturupa",  "Dhaturupa",            "dhaturupa", B::Plain,   false, E::Registered,       nullptr},
    {Command::HelpHow,          "mHelp",   "mHelpHow",             "&How to use",              nullptr,  nullptr,      nullptr,                nullptr, B::None,    false, E::Registered,       nullptr},
    {Command::About,            "mHelp",   "mAbout",               "&About",                   nullptr,  nullptr,      nullptr,                nullptr, B::None,    false, E::Registered,       nullptr},
    {Command::Ganapatha,        nullptr,   nullptr,                nullptr,                    nullptr,  nullptr,      nullptr,                nullptr, B::None,    false, E::Registered,       nullptr},
    {Command::Dhatupatha,       nullptr,   nullptr,                nullptr,                    nullptr,  nullptr,      nullptr,                nullptr, B::None,    false, E::Registered,       nullptr},
    {Command::RootMeanings,     nullptr,   nullptr,                nullptr,                    nullptr,  nullptr,      nullptr,                nullptr, B::None,    false, E::Registered,       nullptr},
}};
// clang-format on

// The tool windows' menus. Their windows enable, check and run the items; the rows name them.
// Standard shortcuts only, and only where the window has the item (Save, Open, Save As): inside a
// word box the typing chords come first (Ctrl+S types a letter there).
// clang-format off
constexpr std::array<CommandInfo, 8> kSandhiCommands = {{
    // command                   menu           item              caption                   shortcut        key      tooltip  picture  style     check  enabled    topic
    {Command::SandhiOpen,       "mSandhiMenu", "mSandhiOpen",    "&Open",                  "Ctrl+O",       nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::SandhiOpenNew,    "mSandhiMenu", "mSandhiOpenNew", "&Open New",              nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::SandhiSave,       "mSandhiMenu", "mSandhiSave",    "&Save",                  "Ctrl+S",       nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::SandhiSaveAs,     "mSandhiMenu", "mSandhiSaveAs",  "Save &As",               "Ctrl+Shift+S", nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::SandhiAddExample, "mExamples",   "mAdd",           "&Add Example",           nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::SandhiDelExample, "mExamples",   "mDel",           "D&el Example",           nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::SandhiBrief,      "mView",       "mRuleApplied0",  "R&upa Siddhi - Brief",   nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::SandhiDetail,     "mView",       "mRuleApplied1",  "R&upa Siddhi - Detail",  nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
}};

// The menu "" is not the same as a null one: buildWindowMenus puts a "" row straight on the bar
// and skips a null one. Here that gives a View menu of three items followed by two bar items,
// Ganapatha and Amara Index.
constexpr std::array<CommandInfo, 5> kShabdaCommands = {{
    {Command::ShabdaBrief,      "mView",       "mRuleApplied0",  "R&upa Siddhi - Brief",   nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::ShabdaDetail,     "mView",       "mRuleApplied1",  "R&upa Siddhi - Detail",  nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::ShabdaDevanagari, "mView",       "mEngDev",        "&Devanagari",            nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::ShabdaGanapatha,  "",            "mGana",          "&Ganapatha",             nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::ShabdaAmaraIndex, "",            "mAmaraIndex",    "Amara &Index",           nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
}};

// Item names repeat between windows: mRuleApplied0, mRuleApplied1 and mEngDev also stand in
// kShabdaCommands. A name is therefore unique only within its window, and code that needs one
// command across windows must go by Command.
constexpr std::array<CommandInfo, 4> kDhatuCommands = {{
    {Command::DhatuBrief,       "mView",       "mRuleApplied0",  "R&upa Siddhi - Brief",   nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::DhatuDetail,      "mView",       "mRuleApplied1",  "R&upa Siddhi - Detail",  nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::DhatuDevanagari,  "mView",       "mEngDev",        "D&evanagari",            nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::DhatuDhatupatha,  "",            "mDhatu",         "&Dhatupatha",            nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
}};

// Pop-up menus: their rows name the pop-up menu the item is on.
constexpr std::array<CommandInfo, 6> kPratyaCommands = {{
    {Command::PratyaRurire,     "mpopPratya",  "mpPratya",       "Rurire Pratyaharas",     nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::PratyaAll,        "mpopPratya",  "mAllPratya",     "All Pratyaharas",        nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::PratyaDevanagari, "mpopPratya",  "mDevPratya",     "Devanagari",             nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::PratyaClear,      "mpopPratya1", "mClear",         "Clear",                  nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::PratyaRoman,      "mpopPratya1", "mEng",           "Roman Script",           nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::PratyaLettersDevanagari, "mpopPratya1", "mDev0",   "Devanagari",             nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
}};

// Menu names are compared with their case: this window's mPopLang and the mpopLang of
// kRootsCommands are different names. The item names overlap as well, since mLang0 is Devanagari
// here and English there.
constexpr std::array<CommandInfo, 2> kGanaCommands = {{
    {Command::GanaDevanagari,   "mPopLang",    "mLang0",         "Devanagari",             nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::GanaEnglish,      "mPopLang",    "mLang1",         "English",                nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
}};

// Two pop-up menus share this table, and buildPopupMenu takes the rows whose menu matches: five
// languages for mpopLang, four root display choices for mpopLangA. The check flag only makes an
// action checkable; neither these rows nor the builder makes one choice clear another.
constexpr std::array<CommandInfo, 9> kRootsCommands = {{
    {Command::RootsEnglish,     "mpopLang",    "mLang0",         "English",                nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::RootsHindi,       "mpopLang",    "mLang1",         "Hindi",                  nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::RootsKannada,     "mpopLang",    "mLang2",         "Kannada",                nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::RootsFrench,      "mpopLang",    "mLang3",         "French",                 nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::RootsGerman,      "mpopLang",    "mLang4",         "German",                 nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::RootsWithIt,      "mpopLangA",   "mRootsIT",       "Roots with IT Sign",     nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::RootsWithoutIt,   "mpopLangA",   "mRoots",         "Roots without IT Sign",  nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::RootsDevanagari,  "mpopLangA",   "mDev",           "Devanagari",             nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
    {Command::RootsRoman,       "mpopLangA",   "mEng",           "Roman",                  nullptr,        nullptr, nullptr, nullptr, B::None,  true,  E::Always, nullptr},
}};

// Both rows have the check flag off, so rowAction makes plain actions of them, unlike the
// Devanagari rows of the Pratyaharas, Ganapatha and RootMeanings pop-ups that can carry a mark.
constexpr std::array<CommandInfo, 2> kAmaraCommands = {{
    {Command::AmaraDevanagari,  "mPop",        "mPopDev",        "Devanagari",             nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
    {Command::AmaraSynonyms,    "mPop",        "mPopSynony",     "Synonyms",               nullptr,        nullptr, nullptr, nullptr, B::None,  false, E::Always, nullptr},
}};
// clang-format on

constexpr std::array<MenuInfo, 2> kPratyaMenus = {{{"mpopPratya", ""}, {"mpopPratya1", ""}}};
// The name must match the menu field of the kGanaCommands rows letter for letter, because
// buildPopupMenu selects rows by that text and an unmatched name gives an empty menu.
constexpr std::array<MenuInfo, 1> kGanaMenus = {{{"mPopLang", ""}}};
// The captions are not shown by buildPopupMenu, which uses only the menu name it is given; a
// caption becomes visible only when buildWindowMenus puts the menu on a bar.
constexpr std::array<MenuInfo, 2> kRootsMenus = {{{"mpopLang", "popLang"}, {"mpopLangA", "popLangA"}}};
constexpr std::array<MenuInfo, 1> kAmaraMenus = {{{"mPop", ""}}};

// One list serves both pop-ups of the window, because a line is tied to the command it precedes
// and each command sits in one menu. mpopPratya becomes Rurire, All, line x0, Devanagari;
// mpopPratya1 becomes Clear, line x1, Roman Script, Devanagari.
constexpr std::array<MenuSeparator, 2> kPratyaSeparators = {{{Command::PratyaDevanagari, "x0"}, {Command::PratyaRoman, "x1"}}};
// Splits mpopLangA into the IT sign pair and the script pair. mpopLang gets no line, since none of
// its commands is named here.
constexpr std::array<MenuSeparator, 1> kRootsSeparators = {{{Command::RootsDevanagari, "x0"}}};
constexpr std::array<MenuSeparator, 1> kAmaraSeparators = {{{Command::AmaraSynonyms, "x0"}}};

// The search order of commandInfo. A window left out of this list would have its commands answered
// with the fallback row, even though windowCommands knows its table. The array size has to grow
// with the list.
constexpr std::array<CommandWindow, 8> kWindows = {CommandWindow::Browser,     CommandWindow::Sandhi,
                                                   CommandWindow::Shabdarupa,  CommandWindow::Dhaturupa,
                                                   CommandWindow::Pratyaharas, CommandWindow::Ganapatha,
                                                   CommandWindow::RootMeanings, CommandWindow::AmaraIndex};

// Every non-empty menu name in kSandhiCommands needs an entry here: buildWindowMenus drops a row
// whose menu it cannot find, so no action is made or returned for it. The order on the bar comes
// from the first row that names each menu, not from this list.
constexpr std::array<MenuInfo, 3> kSandhiMenus = {{{"mSandhiMenu", "Sa&ndhi"}, {"mExamples", "&Examples"}, {"mView", "&View"}}};
// Shared by Shabdarupa and Dhaturupa, so a change to the caption reaches both windows. Their bar
// items need no entry because their menu name is "".
constexpr std::array<MenuInfo, 1> kViewMenu = {{{"mView", "&View"}}};

// Divides the first menu into Open, Open New, then line x0, then Save, Save As. Moving the
// SandhiSave row moves the line with it.
constexpr std::array<MenuSeparator, 1> kSandhiSeparators = {{{Command::SandhiSave, "x0"}}};
// A separator works only before a command that lies inside a menu. For a "" row, buildWindowMenus
// adds the action to the bar without looking at this list.
constexpr std::array<MenuSeparator, 1> kShabdaSeparators = {{{Command::ShabdaDevanagari, "x0"}}};
constexpr std::array<MenuSeparator, 1> kDhatuSeparators = {{{Command::DhatuDevanagari, "x0"}}};

// Pratyaharas, Sandhi, Shabdarupa and Dhaturupa have no entry because their rows carry the menu ""
// and act as bar titles themselves. ShowIndex, HideIndex and the last three rows of kCommands have
// a null menu and belong to no menu at all.
constexpr std::array<MenuInfo, 5> kMenus = {{
    {"mFile", "&File"}, {"mView", "&View"}, {"mSort", "S&ort"}, {"mSearch", "Sear&ch"}, {"mHelp", "&Help"}}};

// Each line goes directly before the named command, so the View menu reads Normal, Zoom in, Zoom
// out, x2, Index, x2a, Options. The names become object names in addToMenu, which is why they
// differ within the list.
constexpr std::array<MenuSeparator, 5> kSeparators = {{{Command::BookAstadhyayi, "x0"},
                                                       {Command::Exit, "x1"},
                                                       {Command::ViewIndex, "x2"},
                                                       {Command::Options, "x2a"},
                                                       {Command::About, "x4"}}};

using S = ToolbarSlot;
// Slots run from left to right. Separator and Gap slots carry Command::Exit merely to fill the
// field, so the slot kind has to be tested before the command is used. The fifteen Button slots
// name exactly the rows of kCommands that have a toolbar key and a picture; a new button needs
// both in its row.
constexpr std::array<ToolbarSlot, 21> kToolbar = {{
    {S::Button, Command::BookAstadhyayi},  {S::Button, Command::BookSiddhanta},
    {S::Button, Command::BookLaghu},       {S::Separator, Command::Exit},
    {S::Button, Command::ZoomIn},          {S::Button, Command::ZoomOut},
    {S::Gap, Command::Exit},               {S::Button, Command::ShowIndex},
    {S::Button, Command::HideIndex},       {S::Gap, Command::Exit},
    {S::Button, Command::Options},         {S::Separator, Command::Exit},
    {S::Button, Command::SortAlphabetical}, {S::Button, Command::SortNumerical},
    {S::Separator, Command::Exit},         {S::Button, Command::SearchSutra},
    {S::Separator, Command::Exit},         {S::Button, Command::Pratyaharas},
    {S::Button, Command::Sandhi},          {S::Button, Command::Shabdarupa},
    {S::Button, Command::Dhaturupa},
}};

// The order differs from the Search menu: after Kashika this list has Laghu, Madhya, Siddhanta,
// while the menu has Siddhanta, Madhya, Laghu. Each command listed has a topic in its row.
constexpr std::array<Command, 6> kSearchDropDown = {Command::SearchSutra,  Command::SearchVartika,
                                                    Command::SearchKashika, Command::SearchLaghu,
                                                    Command::SearchMadhya,  Command::SearchSiddhanta};

} // namespace

// The same rows as windowCommands(CommandWindow::Browser); the tool windows' rows are not
// included.
std::span<const CommandInfo> commandTable() { return kCommands; }

std::span<const CommandInfo> windowCommands(CommandWindow window)
{
    // With no default label, a compiler that warns about unhandled enumerators can point out a
    // window added without a case here.
    switch (window) {
    case CommandWindow::Sandhi:
        return kSandhiCommands;
    case CommandWindow::Shabdarupa:
        return kShabdaCommands;
    case CommandWindow::Dhaturupa:
        return kDhatuCommands;
    case CommandWindow::Pratyaharas:
        return kPratyaCommands;
    case CommandWindow::Ganapatha:
        return kGanaCommands;
    case CommandWindow::RootMeanings:
        return kRootsCommands;
    case CommandWindow::AmaraIndex:
        return kAmaraCommands;
    case CommandWindow::Browser:
        break;
    }
    // Reached for Browser, and also for any value without a case, which would then get the
    // browser's thirty rows.
    return kCommands;
}

// The menus returned must cover the names used by windowCommands for the same window, since the
// builder looks each row's menu up in this span.
std::span<const MenuInfo> windowMenus(CommandWindow window)
{
    switch (window) {
    case CommandWindow::Sandhi:
        return kSandhiMenus;
    case CommandWindow::Shabdarupa:
    case CommandWindow::Dhaturupa:
        return kViewMenu;
    case CommandWindow::Pratyaharas:
        return kPratyaMenus;
    case CommandWindow::Ganapatha:
        return kGanaMenus;
    case CommandWindow::RootMeanings:
        return kRootsMenus;
    case CommandWindow::AmaraIndex:
        return kAmaraMenus;
    case CommandWindow::Browser:
        break;
    }
    return kMenus;
}

std::span<const MenuSeparator> windowMenuSeparators(CommandWindow window)
{
    // Ganapatha returns an empty span, so the loop in addToMenu adds no line to its menu. It needs
    // its own case: falling through to the end would hand it the browser's separators.
    switch (window) {
    case CommandWindow::Sandhi:
        return kSandhiSeparators;
    case CommandWindow::Shabdarupa:
        return kShabdaSeparators;
    case CommandWindow::Dhaturupa:
        return kDhatuSeparators;
    case CommandWindow::Pratyaharas:
        return kPratyaSeparators;
    case CommandWindow::RootMeanings:
        return kRootsSeparators;
    case CommandWindow::AmaraIndex:
        return kAmaraSeparators;
    case CommandWindow::Ganapatha:
        return {};
    case CommandWindow::Browser:
        break;
    }
    return kSeparators;
}

// Scans the tables in kWindows order and returns the first match by reference into the static
// table. For GanaEnglish it passes the 30, 8, 5, 4 and 6 rows of the first five windows and stops
// at the second Ganapatha row, the 55th it compares.
const CommandInfo& commandInfo(Command command)
{
    for (CommandWindow window : kWindows)
        for (const CommandInfo& c : windowCommands(window))
            if (c.command == command)
                return c;
    // The front row is Devanagari, so a Command added without a row would silently take on that
    // caption and item name. Add the row together with the enumerator.
    return kCommands.front(); // every command has a row; not reached
}

// Exact, case-sensitive search by item name among the browser's rows. "mSandhi" gives
// Command::Sandhi, but "mSandhiOpen" gives nullopt because it belongs to the Sandhi window's
// table.
std::optional<Command> commandOfMenuItem(std::string_view item)
{
    // The null test must come first: ShowIndex, for one, has no item, and comparing a string_view
    // with a null pointer is undefined behaviour.
    for (const CommandInfo& c : kCommands)
        if (c.item && item == c.item)
            return c.command;
    return std::nullopt;
}

// Finds the command of a toolbar button by its key, comparing through equalNoCaseAscii instead of
// the exact == of the other two lookups. "search" gives SearchSutra, the only search row with a
// key; the other five topics have no button key.
std::optional<Command> commandOfToolbarKey(std::string_view key)
{
    for (const CommandInfo& c : kCommands)
        if (c.key && equalNoCaseAscii(key, c.key))
            return c.command;
    return std::nullopt;
}

// Matches the topic field exactly, not the caption, which holds an & for the mnemonic. "Laghu
// Kaumudi" gives SearchLaghu and never BookLaghu, whose tooltip has the same text but whose topic
// is null.
std::optional<Command> commandOfSearchTopic(std::string_view topic)
{
    for (const CommandInfo& c : kCommands)
        if (c.topic && topic == c.topic)
            return c.command;
    return std::nullopt;
}

// Browser menus only; windowMenus gives those of another window.
std::span<const MenuInfo> menuTable() { return kMenus; }

std::span<const MenuSeparator> menuSeparators() { return kSeparators; }

std::span<const ToolbarSlot> toolbarLayout() { return kToolbar; }

// Gives the commands in display order; their captions and topics have to be read from the rows,
// for example through commandInfo.
std::span<const Command> searchDropDown() { return kSearchDropDown; }

// Decided by the row's enabled rule, so changing that rule in the table changes this answer too.
// True for nine browser commands, HelpHow and About among them; false for the items inside tool
// windows, such as SandhiOpen, whose rule is Always.
bool isToolCommand(Command command) { return commandInfo(command).enabled == EnabledRule::Registered; }

} // namespace morvena
