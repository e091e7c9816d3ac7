// The shipped help pages: their tables of key chords are the keyboard's own tables, every page is
// reached from the contents, and every link leads to a page that is there.

#include "script/display_codec.h"
#include "script/key_chords.h"
#include "shell/browser_actions.h"
#include "shell/commands.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace morvena;

namespace {

QString shippedPage(const QString& name)
{
    helpStartPage({}); // registers the pages
    QFile f(QStringLiteral(":/help/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

std::uint16_t modifierBits(const QString& header)
{
    if (header == QStringLiteral("no modifier"))
        return 0;
    std::uint16_t bits = 0;
    for (const QString& part : header.split(QLatin1Char('+'))) {
        if (part == QStringLiteral("Ctrl"))
            bits |= kCtrlBit;
        else if (part == QStringLiteral("Alt"))
            bits |= kAltBit;
        else if (part == QStringLiteral("Shift"))
            bits |= kShiftBit;
        else
            ADD_FAILURE() << "unknown modifier in the help: " << part.toStdString();
    }
    return bits;
}

std::string modifierName(std::uint16_t bits)
{
    std::string s;
    for (auto [bit, name] : {std::pair{kCtrlBit, "Ctrl"}, {kAltBit, "Alt"}, {kShiftBit, "Shift"}}) {
        if (bits & bit)
            s += (s.empty() ? "" : "+") + std::string(name);
    }
    return s.empty() ? "none" : s;
}

std::string keyName(std::uint16_t key)
{
    return key == kGraveKey ? std::string("`") : std::string(1, static_cast<char>(key));
}

// The chords one table of typing.html states, as "modifiers key letter", sorted.
std::vector<std::string> chordsInHelp(const QString& html, std::string_view tableName)
{
    const QRegularExpression tableRe(QStringLiteral("<table class=\"chords\" data-table=\"%1\"[^>]*>(.*?)</table>")
                                         .arg(QString::fromLatin1(tableName.data(), int(tableName.size()))),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch table = tableRe.match(html);
    if (!table.hasMatch()) {
        ADD_FAILURE() << "typing.html has no table " << tableName;
        return {};
    }
    std::vector<std::string> chords;
    const QRegularExpression rowRe(QStringLiteral("<tr><th>([^<]*)</th>(.*?)</tr>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression cellRe(QStringLiteral("<td>(\\S) (\\S+)</td>"));
    for (auto row = rowRe.globalMatch(table.captured(1)); row.hasNext();) {
        const QRegularExpressionMatch r = row.next();
        const std::uint16_t mods = modifierBits(r.captured(1));
        for (auto cell = cellRe.globalMatch(r.captured(2)); cell.hasNext();) {
            const QRegularExpressionMatch c = cell.next();
            const QChar k = c.captured(1).at(0);
            const std::uint16_t key = k == QLatin1Char('`') ? kGraveKey : static_cast<std::uint16_t>(k.unicode());
            chords.push_back(modifierName(mods) + " " + keyName(key) + " " + c.captured(2).toStdString());
        }
    }
    std::sort(chords.begin(), chords.end());
    return chords;
}

// The chords the keyboard types by one table: every entry of every line, pressed with the
// modifiers its line asks for, and the letter the mapper really gives for it.
std::vector<std::string> chordsOfKeyboard(const ChordTable& table)
{
    std::vector<std::string> chords;
    for (const ChordLine& line : table.lines) {
        for (const ChordEntry& e : line.entries) {
            const ChordResult r = mapKeyChord(table, e.key, line.required, true);
            if (r.kind != ChordResult::Kind::Letter)
                continue;
            chords.push_back(modifierName(line.required) + " " + keyName(e.key) + " " + romanToIast(r.text));
        }
    }
    std::sort(chords.begin(), chords.end());
    chords.erase(std::unique(chords.begin(), chords.end()), chords.end());
    return chords;
}

} // namespace

TEST(HelpPages, ChordTablesAreTheKeyboardsTables)
{
    const QString typing = shippedPage(QStringLiteral("typing.html"));
    ASSERT_FALSE(typing.isEmpty());
    for (ChordTableId id : {ChordTableId::BothCases, ChordTableId::LowerCase}) {
        const ChordTable& table = chordTable(id);
        const char* name = id == ChordTableId::BothCases ? "BothCases" : "LowerCase";
        SCOPED_TRACE(name);
        const std::vector<std::string> help = chordsInHelp(typing, name);
        EXPECT_FALSE(help.empty());
        EXPECT_EQ(help, chordsOfKeyboard(table));
    }
    // The browser's detail pane is read-only (the start-up locks it, and nothing unlocks it): no
    // key types into it, so the page gives no table of what chords would type there.
    EXPECT_FALSE(typing.contains(QStringLiteral("data-table=\"DetailPane\"")));
    EXPECT_TRUE(typing.contains(QStringLiteral("read-only")));
}

TEST(HelpPages, TheParserSeesAWrongChord)
{
    // A table that swaps the nasals of the word boxes is told apart from the keyboard's.
    const QString wrong = QStringLiteral(
        "<table class=\"chords\" data-table=\"LowerCase\" border=\"1\">"
        "<tr><th>Ctrl</th><td>A ā</td><td>D ḍ</td><td>E ē</td><td>H ḥ</td><td>I ī</td><td>L ḷ</td>"
        "<td>N ṅ</td><td>O ō</td><td>R ṛ</td><td>S ṣ</td><td>T ṭ</td><td>U ū</td></tr>"
        "<tr><th>Alt</th><td>M ṃ</td><td>N ṇ</td><td>S ś</td></tr>"
        "<tr><th>Ctrl+Alt</th><td>L ḹ</td><td>R ṝ</td></tr>"
        "<tr><th>no modifier</th><td>` ñ</td></tr><tr><th>Shift</th><td>` Ñ</td></tr></table>");
    const std::vector<std::string> help = chordsInHelp(wrong, "LowerCase");
    EXPECT_EQ(help.size(), chordsOfKeyboard(chordTable(ChordTableId::LowerCase)).size());
    EXPECT_NE(help, chordsOfKeyboard(chordTable(ChordTableId::LowerCase)));
}

TEST(HelpPages, EveryPageIsReachedAndEveryLinkLeadsToAPage)
{
    helpStartPage({});
    const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
    // The contents, the two pages for every window, and one page per window the menus open.
    for (const char* name : {"index.html", "typing.html", "references.html", "browser.html", "search.html",
                             "sandhi.html", "shabdarupa.html", "dhaturupa.html", "pratyahara.html", "about.html"})
        EXPECT_TRUE(pages.contains(QString::fromLatin1(name))) << name;

    const QString index = shippedPage(QStringLiteral("index.html"));
    const QRegularExpression linkRe(QStringLiteral("href=\"([^\"#]*)(#[^\"]*)?\""));
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        if (page != QStringLiteral("index.html")) {
            EXPECT_TRUE(index.contains(QStringLiteral("href=\"%1\"").arg(page)));
        }
        const QString html = shippedPage(page);
        for (auto m = linkRe.globalMatch(html); m.hasNext();) {
            const QRegularExpressionMatch link = m.next();
            const QString target = link.captured(1);
            if (target.contains(QLatin1Char(':')))
                continue; // a link out of the help
            EXPECT_TRUE(pages.contains(target)) << "broken link to " << target.toStdString();
            const QString anchor = link.captured(2).mid(1);
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(shippedPage(target).contains(QStringLiteral("id=\"%1\"").arg(anchor)))
                    << target.toStdString() << "#" << anchor.toStdString();
            }
        }
        // The help window shows the page with its title and the way back to the contents.
        QTextBrowser browser;
        browser.setSource(QUrl(QStringLiteral("qrc:/help/") + page));
        EXPECT_FALSE(browser.documentTitle().isEmpty());
        EXPECT_GT(browser.toPlainText().size(), 200);
        if (page != QStringLiteral("index.html")) {
            EXPECT_TRUE(html.contains(QStringLiteral("href=\"index.html\"")));
        }
    }
}

namespace {

// The menu items a page's table of menus states with a key, as "caption (key)", sorted.
std::vector<std::string> menuKeysInHelp(const QString& html)
{
    const qsizetype start = html.indexOf(QStringLiteral("<h2>The menus</h2>"));
    if (start < 0)
        return {};
    const QString menus = html.mid(start, html.indexOf(QStringLiteral("</table>"), start) - start);
    const QRegularExpression keyRe(QStringLiteral("([A-Za-z][A-Za-z -]*?)\\s*\\(((?:Ctrl|Alt|Shift|F\\d)[^)]*)\\)"));
    std::vector<std::string> keys;
    for (auto m = keyRe.globalMatch(menus); m.hasNext();) {
        const QRegularExpressionMatch k = m.next();
        keys.push_back(k.captured(1).toStdString() + " (" + k.captured(2).toStdString() + ")");
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The menu items of a window that have a shortcut, as "caption (key)", sorted.
std::vector<std::string> menuKeysOfProgram(CommandWindow window)
{
    std::vector<std::string> keys;
    for (const CommandInfo& c : windowCommands(window)) {
        if (!c.item || !c.shortcut)
            continue;
        std::string caption;
        for (const char* p = c.caption; *p; ++p)
            if (*p != '&')
                caption += *p;
        keys.push_back(caption + " (" + c.shortcut + ")");
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

TEST(HelpPages, EachWindowsPageStatesTheKeysOfItsMenus)
{
    const std::pair<CommandWindow, const char*> pages[] = {
        {CommandWindow::Browser, "browser.html"},
        {CommandWindow::Sandhi, "sandhi.html"},
        {CommandWindow::Shabdarupa, "shabdarupa.html"},
        {CommandWindow::Dhaturupa, "dhaturupa.html"},
    };
    for (const auto& [window, page] : pages) {
        SCOPED_TRACE(page);
        const QString html = shippedPage(QString::fromLatin1(page));
        ASSERT_TRUE(html.contains(QStringLiteral("<h2>The menus</h2>")));
        EXPECT_EQ(menuKeysInHelp(html), menuKeysOfProgram(window));
    }
    // The browser's and the Sandhi window's menus have keys, so an empty match is no pass.
    EXPECT_FALSE(menuKeysOfProgram(CommandWindow::Browser).empty());
    EXPECT_FALSE(menuKeysOfProgram(CommandWindow::Sandhi).empty());
}

// Every item of every menu a window has, its pop-up menus included, is named on the window's help
// page (the caption without its access key mark), so the pages list the menus as they are.
TEST(HelpPages, EachWindowsPageNamesEveryItemOfItsMenus)
{
    const std::pair<CommandWindow, const char*> pages[] = {
        {CommandWindow::Browser, "browser.html"},         {CommandWindow::Sandhi, "sandhi.html"},
        {CommandWindow::Shabdarupa, "shabdarupa.html"},   {CommandWindow::Dhaturupa, "dhaturupa.html"},
        {CommandWindow::Pratyaharas, "pratyahara.html"},  {CommandWindow::Ganapatha, "shabdarupa.html"},
        {CommandWindow::AmaraIndex, "shabdarupa.html"},   {CommandWindow::RootMeanings, "dhaturupa.html"},
    };
    for (const auto& [window, page] : pages) {
        SCOPED_TRACE(page);
        // The page's text as the help window shows it, blanks and line breaks made single blanks.
        QTextBrowser browser;
        browser.setSource(QUrl(QStringLiteral("qrc:/help/") + QString::fromLatin1(page)));
        const QString text = browser.toPlainText().simplified();
        int items = 0;
        for (const CommandInfo& c : windowCommands(window)) {
            if (!c.item || !c.menu)
                continue;
            const QString caption = QString::fromUtf8(c.caption).remove(QLatin1Char('&')).trimmed();
            EXPECT_TRUE(text.contains(caption)) << "the page does not name " << caption.toStdString();
            ++items;
        }
        EXPECT_GT(items, 0);
    }
}
