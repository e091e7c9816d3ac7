/*
 * Turns the bytes or file of the root table into records and column roles, then computes from
 * them, without touching a window, what the grid and the root trees show. Loading gives a
 * DhatuTable; a button number becomes a selection code, selectGana turns that into a prefix, and
 * one shared routine filters the records by it and builds cells, tree nodes or both. The grid has
 * four more columns than the record has fields, so field positions and column positions differ and
 * must be kept in step between the header, the fill and the sort rules. The sort steps rely on the
 * last two columns that the fill writes for a table of 13 names. Apart from the click counter kept
 * between header clicks, the functions work only from their arguments and constant tables.
 */
#include "lexicon/dhatupatha.h"

#include "lexicon/lexicon_table.h"
#include "lexicon/ganapatha.h"
#include "script/key_chords.h"
#include "script/text_util.h"

#include <algorithm>

namespace morvena {

namespace {

// Both readers below use the same layout, so bytes in memory and a file on disk get the same
// default columns, widths and limits.
constexpr LexiconLayout kDhatuLayout{kDhatuDefaultColumns, kDhatuDefaultWidths, LexiconHeaderRule::ShortLine,
                                     kDhatupathaLimits};

// The whole number a text begins with (blanks skipped, optional sign); 0 for none.
long long leadingNumber(std::string_view s)
{
    s = trimBlanks(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Stops at the first character that is not a digit: "12ab" gives 12, and a lone sign gives 0.
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        // The test comes before the multiplication, so the value never passes twelve digits and
        // cannot overflow; digits after that are read but dropped.
        if (v < 100'000'000'000LL)
            v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

// A width item as whole twips; an item that is not a whole number counts as 0.
int widthValue(std::string_view item)
{
    const std::string_view t = trimBlanks(item);
    // A sign or a decimal point makes the item 0, as does a length above seven digits. The largest
    // accepted value, 9999999, fits an int, which makes the cast below lossless.
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) || t.size() > 7)
        return 0;
    return static_cast<int>(leadingNumber(t));
}

} // namespace

// Matches column names after trimming and ignoring letter case, so "Root" and " root" are the same
// role. Several spellings lead to the Devanagari roles, some of them with accented letters as
// single bytes. Position 0 is also the value of a role that was not found, so a role found in the
// first column cannot be told from a missing one.
DhatuRoles dhatuRoles(const std::vector<std::string>& columnNames)
{
    DhatuRoles r;
    for (std::size_t i = 0; i < columnNames.size(); ++i) {
        const std::string name = lowerRoman(trimBlanks(columnNames[i]));
        const int pos = static_cast<int>(i);
        if (name == "code")
            r.code = pos;
        else if (name == "root")
            r.root = pos;
        else if (name == "root1")
            r.root1 = pos;
        else if (name == "dhatu" || name == "devroot" || name == "dh\xE1tu")
            r.dhatu = pos;
        else if (name == "dhatu1" || name == "devroot1" || name == "dh\xE1tu1")
            r.dhatu1 = pos;
        else if (name == "dhatupatha" || name == "devtext" || name == "dh\xE1tup\xE1\xFDha")
            r.dhatupatha = pos;
        else if (name == "text")
            r.text = pos;
        else if (name == "meaning")
            r.meaning = pos;
        else if (name == "pada")
            r.pada = pos;
        else if (name == "it")
            r.it = pos;
        else if (name == "idxroot")
            r.idxRoot = pos;
    }
    return r;
}

DhatuTable parseDhatuTable(std::string_view bytes)
{
    // Names and widths are taken first because the call that yields the records gives up the
    // lexicon's contents; nothing may read it afterwards.
    LexiconTable lexicon = LexiconTable::parse(bytes, kDhatuLayout);
    DhatuTable t;
    t.columnNames = lexicon.columnNames();
    t.columnWidths = lexicon.columnWidths();
    t.records = std::move(lexicon).records();
    t.roles = dhatuRoles(t.columnNames);
    return t;
}

// On failure the sentence is written through the pointer without a null test, so the caller must
// pass a real string. On success *message is left as it was.
std::optional<DhatuTable> readDhatuPatha(const std::filesystem::path& path, std::string* message)
{
    LexiconFileLoad load = loadLexiconFile(path, kDhatuLayout, "Dhatupatha");
    if (!load.ok()) {
        *message = load.message;
        return std::nullopt;
    }
    DhatuTable t;
    t.columnNames = load.table.columnNames();
    t.columnWidths = load.table.columnWidths();
    t.records = std::move(load.table).records(); // the load is not kept: its records are moved
    t.roles = dhatuRoles(t.columnNames);
    return t;
}

const std::array<GanaEntry, kGanaCount + 1>& ganaTable()
{
    // The empty entry at index 0 lets a gaṇa number index the array directly. Some literals are
    // split after a hex escape because the escape takes in every hex digit that follows: without
    // the split, the "d" of "di" would become part of the letter's code.
    static const std::array<GanaEntry, kGanaCount + 1> table = {{
        {"", ""},
        {"Bhv\xE1" "di", "\xFF" "ap"},
        {"Ad\xE1" "di", "luk"},
        {"Juhoty\xE1" "di", "\xFFlu"},
        {"Div\xE1" "di", "\xFFyan"},
        {"Sv\xE1" "di", "\xFFnu"},
        {"Tud\xE1" "di", "\xFF" "a"},
        {"Rudh\xE1" "di", "\xFFnam"},
        {"Tan\xE1" "di", "u"},
        {"Kry\xE1" "di", "\xFFn\xE1"},
        {"Cur\xE1" "di", "\xF5ic"},
        {"Others", "?"},
    }};
    return table;
}

std::optional<int> ganaOfCode(std::string_view code)
{
    if (code.size() < 3)
        return std::nullopt;
    // "1010023" gives 101 - 100 = 1. "100" gives 0 and text without digits gives -100, so both
    // fall to the range test.
    const long long g = leadingNumber(code.substr(0, 3)) - 100;
    if (g < 1 || g > kGanaCount)
        return std::nullopt;
    return static_cast<int>(g);
}

std::string rootReference(std::string_view code)
{
    // Four characters are the least that hold the leading digit, two gaṇa digits and one serial
    // digit. Passing both parts through numbers is what drops their leading zeros.
    if (code.size() < 4)
        return std::string();
    return std::to_string(leadingNumber(code.substr(1, 2))) + "." + std::to_string(leadingNumber(code.substr(3)));
}

// Pads to two digits behind the "1", so button 7 gives "107". A negative button counts as 0 and
// gives "100", which selectGana reads as every root.
std::string selectionCode(int button)
{
    std::string digits = std::to_string(button < 0 ? 0 : button);
    while (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return "1" + digits;
}

std::optional<GanaSelection> selectGana(std::string_view dCods)
{
    const long long value = leadingNumber(dCods);
    // Blank or non-numeric text has the value 0, so it selects every root just as "1" and "100"
    // do.
    if (value <= 100)
        return GanaSelection{true, 0, "1"};
    const std::string_view t = trimBlanks(dCods);
    if (t.size() != 3)
        return std::nullopt;
    const long long g = leadingNumber(t.substr(1));
    if (g < 1 || g > kGanaCount)
        return std::nullopt;
    return GanaSelection{false, static_cast<int>(g), std::string(t)};
}

// Skips the columns that are computed rather than read: 1 and 2 (number and reference) and 11 and
// 12 (gaṇa and vikaraṇa). Field 8 therefore lands in column 10 but field 9 in column 13.
// dhatuHeader and the fill repeat these offsets, so a change must be made in all three.
int fieldColumn(int field)
{
    if (field == 0)
        return 0;
    if (field >= 1 && field <= 8)
        return field + 2;
    if (field >= 9 && field <= 12)
        return field + 4;
    return -1;
}

std::string itWord(std::string_view letter)
{
    if (letter == "a")
        return "ani\xFD";
    if (letter == "s")
        return "se\xFD";
    if (letter == "v")
        return "ve\xFD";
    return std::string(letter);
}

// Lays out titles and widths with the offsets of fieldColumn. Columns 0 and 3 get width 0, and the
// code's own width item serves the number and reference columns instead: 700 gives 700 and 900.
DhatuHeader dhatuHeader(const DhatuTable& table)
{
    const int n = static_cast<int>(table.columnNames.size());
    DhatuHeader h;
    h.titles.assign(n + kDhatuExtraColumns, std::string());
    h.widths.assign(n + kDhatuExtraColumns, std::nullopt);
    // A table with fewer names or widths than the fixed layout yields an empty title or width 0
    // rather than a read past the end.
    auto name = [&table](int k) {
        return k < static_cast<int>(table.columnNames.size()) ? std::string(trimBlanks(table.columnNames[k])) : std::string();
    };
    auto width = [&table](int k) {
        return k < static_cast<int>(table.columnWidths.size()) ? widthValue(table.columnWidths[k]) : 0;
    };
    // Columns past the table's end are dropped silently, which lets the fixed calls below run for
    // a short table too. With 15 names, columns 17 and 18 are never set and keep no width.
    auto set = [&h](int col, std::string title, int w) {
        if (col < static_cast<int>(h.titles.size())) {
            h.titles[col] = std::move(title);
            h.widths[col] = w;
        }
    };
    set(0, name(0), 0);
    set(1, "Sl", width(0));
    set(2, "Ref", width(0) + 200);
    set(3, name(1), 0);
    for (int k = 2; k <= 8; ++k)
        set(k + 2, name(k), width(k));
    set(kDhatuGanaColumn, "Gana", 400);
    set(kDhatuVikaranaColumn, "Vikarana", 600);
    for (int k = 9; k <= 12; ++k)
        set(k + 4, name(k), width(k));
    return h;
}

DhatuColumns dhatuColumns(const DhatuRoles& roles)
{
    return {fieldColumn(roles.root), fieldColumn(roles.pada), fieldColumn(roles.text), fieldColumn(roles.meaning)};
}

namespace {

// The grid's rows (`rows`), the root nodes (`nodes`) or both for a selection.
DhatuGridFill fillSelection(const DhatuTable& table, const GanaSelection& selection, bool rows, bool nodes)
{
    DhatuGridFill fill;
    fill.allRoots = selection.allRoots;
    fill.prefix = selection.allRoots ? "1" : selection.prefix;
    if (selection.allRoots) {
        fill.title = "Dh\xE1tup\xE1\xFDha";
    } else {
        // The index is not checked here; a selection made by selectGana has a gaṇa from 1 to 11.
        const GanaEntry& g = ganaTable()[selection.gana];
        fill.title = std::to_string(selection.gana) + ". " + std::string(g.name);
        fill.vikarana = std::string(g.vikarana);
    }
    const int n = static_cast<int>(table.columnNames.size());
    fill.columnCount = n + kDhatuExtraColumns;
    const DhatuRoles& r = table.roles;
    // Adding 2 is the offset of fields 1 to 8. A role of 0 is skipped, since it means that no such
    // column was found.
    for (int role : {r.dhatu, r.dhatu1, r.dhatupatha}) {
        if (role != 0 && role + 2 < fill.columnCount)
            fill.dvnColumns.push_back(role + 2);
    }

    struct SortLine {
        std::string key; // the line the roots are ordered by, in small letters
        DhatuRootNode node;
    };
    std::vector<SortLine> sortLines;
    // The highest position among the roles a node reads; comparing it once with a record's field
    // count covers all the unchecked field reads below.
    const int rolesNeeded = std::max({r.code, r.root, r.root1, r.dhatu, r.dhatu1, r.pada, r.it, r.idxRoot, r.text});
    int rowCount = 0;
    for (const std::string& record : table.records) {
        if (!record.starts_with(fill.prefix))
            continue;
        // The fields are read in place; a cell or node copies what it keeps.
        const std::vector<std::string_view> f = splitViewsAt(record, lexiconSeparator(record));
        const std::string code(trimBlanks(f[0]));
        const std::optional<int> gana = ganaOfCode(code);
        if (!gana)
            continue; // a code outside the eleven gaṇas names no row
        // Counted after the gaṇa test, so the row numbers run without gaps even when records are
        // passed over.
        ++rowCount;
        if (rows) {
            // Each cell is written in place, in the string the row keeps.
            std::vector<std::string> row(fill.columnCount);
            auto cell = [&row](int col) -> std::string* {
                return col >= 0 && col < static_cast<int>(row.size()) ? &row[col] : nullptr;
            };
            auto put = [&cell](int col, std::string_view v) {
                if (std::string* s = cell(col))
                    s->assign(v);
            };
            put(0, code);
            put(1, std::to_string(rowCount));
            put(2, rootReference(code));
            put(kDhatuGanaColumn, std::to_string(*gana));
            put(kDhatuVikaranaColumn, trimBlanks(ganaTable()[*gana].vikarana));
            // Fields after the thirteenth are not shown, and a short record leaves its remaining
            // cells empty.
            const int last = std::min<int>(static_cast<int>(f.size()) - 1, 12);
            for (int j = 1; j <= last; ++j) {
                const std::string_view v = trimBlanks(f[j]);
                if (j <= 8) {
                    if (std::string* s = cell(j + 2)) {
                        // Cells of columns 3 to 10 begin with one blank, which findRootRow trims
                        // before comparing.
                        s->reserve(v.size() + 1);
                        s->assign(1, ' ');
                        s->append(v);
                    }
                } else if (j == 10) {
                    put(14, itWord(v));
                } else {
                    put(j + 4, v);
                }
            }
            // Must follow the loop, which has already put the plain ending key in column 15. That
            // cell is replaced by the ending key plus at most four characters of the root key, so
            // "12" and "34567" give "123456", and sorting by it orders roots of the same ending by
            // the start of their root key.
            if (last == 12) {
                if (std::string* s = cell(15)) {
                    const std::string_view ending = trimBlanks(f[11]);
                    const std::string_view root = trimBlanks(f[12]).substr(0, 4);
                    s->reserve(ending.size() + root.size());
                    s->assign(ending);
                    s->append(root);
                }
            }
            fill.rows.push_back(std::move(row));
        }

        // A root node needs the whole record and every role inside it.
        if (!nodes || f.size() < 13 || rolesNeeded >= static_cast<int>(f.size()))
            continue;
        auto field = [&f](int i) { return std::string(f[static_cast<std::size_t>(i)]); };
        std::string text(trimBlanks(f[r.text]));
        std::replace(text.begin(), text.end(), ',', ';'); // the Tag is a comma list
        const std::string pada = field(r.pada);
        const std::string it = field(r.it);
        const std::string vik(trimBlanks(ganaTable()[*gana].vikarana));
        const std::string head = pada + "," + it + "," + vik + "," + text;
        SortLine s;
        // The root key leads and the code breaks ties, followed by the remaining names. Everything
        // is compared as text, not as numbers.
        s.key = lowerRoman(field(r.idxRoot) + "," + field(r.code) + "," + field(r.root) + "," + field(r.dhatu) + ","
                           + field(r.root1) + "," + field(r.dhatu1) + "," + head);
        s.node.key = "P" + field(r.code);
        s.node.text = {std::string(trimBlanks(f[r.root])), std::string(trimBlanks(f[r.dhatu])),
                       std::string(trimBlanks(f[r.root1])), std::string(trimBlanks(f[r.dhatu1]))};
        const std::string root = field(r.root);
        const std::string root1 = field(r.root1);
        // After the shared head, the Roman labels carry only the other Roman form. The Devanagari
        // labels carry both, their own Roman counterpart first. The order matches the four texts
        // above.
        s.node.tag = {head + "," + root1, head + "," + root + "," + root1, head + "," + root, head + "," + root1 + "," + root};
        sortLines.push_back(std::move(s));
    }
    // The lines are ordered through their numbers, so that the sort moves numbers rather than nodes.
    std::vector<std::size_t> order(sortLines.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stable, so records with equal keys stay in table order.
    std::stable_sort(order.begin(), order.end(),
                     [&sortLines](std::size_t a, std::size_t b) { return sortLines[a].key < sortLines[b].key; });
    fill.nodes.reserve(sortLines.size());
    // Each number occurs once in the order, so no node is moved from twice.
    for (std::size_t i : order)
        fill.nodes.push_back(std::move(sortLines[i].node));
    return fill;
}

} // namespace

DhatuGridFill fillDhatuPatha(const DhatuTable& table, const GanaSelection& selection)
{
    return fillSelection(table, selection, true, true);
}

DhatuGridFill fillDhatuGrid(const DhatuTable& table, const GanaSelection& selection)
{
    return fillSelection(table, selection, true, false);
}

std::vector<DhatuRootNode> dhatuRootNodes(const DhatuTable& table, const GanaSelection& selection)
{
    return fillSelection(table, selection, false, true).nodes;
}

// The space left is split evenly between Text and Meaning. With a grid of 12000 and others of
// 6000, the result is 2980 when all rows fit and 2850 when they do not. The test for enough room
// uses 300 in both cases; when it fails, the current width is returned.
int rSetColWid(int gridWidth, int sumOthers, bool allRowsFit, int currentMeaning)
{
    if (gridWidth - (sumOthers + 300) > 4000 && gridWidth > sumOthers) {
        const int margin = allRowsFit ? 40 : 300;
        return roundHalfEven((gridWidth - (sumOthers + margin)) / 2.0);
    }
    return currentMeaning;
}

std::optional<int> resizeTextMeaningWidth(int gridWidth, int sumOthers)
{
    // With 12000 and 6000, 5750 is left and each column gets 2875. Exactly 4000 left is not
    // enough.
    if (gridWidth - (sumOthers + 250) > 4000)
        return roundHalfEven((gridWidth - (sumOthers + 250)) / 2.0);
    return std::nullopt;
}

DhatuSortStep DhatuSortClicks::click(int column, int columnCount)
{
    clicks_ = clicks_ >= 3 ? 1 : clicks_ + 1;
    const bool ownThird = column >= 3 && column <= 7;
    // The counter does not know which column was clicked before. One click on column 5 followed by
    // one on column 1 counts as the second, so column 1 sorts ascending at once; after two clicks
    // on column 5, a click on column 1 starts again at 1.
    if (clicks_ == 3 && !ownThird)
        clicks_ = 1;
    const int n = clicks_;
    DhatuSortStep s;
    s.clicks = n;
    const int last = columnCount - 1;
    if (column == 1 || column == 2) {
        // The reference column sorts by the code in column 0, because a reference such as "1.23"
        // is not a plain number that orders roots by serial.
        s.keyColumn = column == 1 ? 1 : 0;
        s.kind = n == 1 ? DhatuSortKind::NumericDescending : DhatuSortKind::NumericAscending;
    } else if (column == 3) {
        // With 13 names there are 17 columns, so the key is column 15, the combined ending and
        // root key. The third click asks for no sort.
        s.keyColumn = last - 1;
        s.kind = n == 1 ? DhatuSortKind::TextAscending : n == 2 ? DhatuSortKind::TextDescending : DhatuSortKind::None;
    } else if (column >= 4 && column <= 7) {
        // The first two clicks use the root key in the last column, up and then down; the third
        // orders by ending instead.
        s.keyColumn = n == 3 ? last - 1 : last;
        s.kind = n == 2 ? DhatuSortKind::TextDescending : DhatuSortKind::TextAscending;
    } else if (column == kDhatuGanaColumn) {
        // Sorting by code keeps the roots of one gaṇa in serial order, which the bare gaṇa number
        // would not.
        s.keyColumn = 0;
        s.kind = n == 1 ? DhatuSortKind::TextAscending : DhatuSortKind::TextDescending;
    } else {
        s.keyColumn = column;
        s.kind = n == 1 ? DhatuSortKind::CaseTextDescending : DhatuSortKind::CaseTextAscending;
    }
    return s;
}

std::optional<std::string> findBoxText(std::uint16_t keyCode, std::uint16_t modifiers)
{
    if (keyCode >= 'A' && keyCode <= 'Z') {
        if (modifiers & (kShiftBit | kCtrlBit | kAltBit)) {
            const ChordResult r = mapKeyChord(chordTable(ChordTableId::LowerCase), keyCode, modifiers, true);
            // A chord without a letter gives an empty string, not nullopt: the key still counts as
            // handled but types nothing.
            return r.kind == ChordResult::Kind::Letter ? r.text : std::string();
        }
        // Letter key codes equal the capitals, and 32 is the distance to the small letter: 65
        // becomes 97, "a".
        return std::string(1, static_cast<char>(keyCode + 32));
    }
    if (keyCode >= '0' && keyCode <= '9')
        return std::string(1, static_cast<char>(keyCode));
    // The numeric keypad's operator keys lie 64 above their characters: 106 gives 42, "*", and 111
    // gives 47, "/".
    if (keyCode >= 106 && keyCode <= 111)
        return std::string(1, static_cast<char>(keyCode - 64));
    if (keyCode == 191)
        return std::string("/");
    if (keyCode == 189)
        return std::string("-");
    return std::nullopt;
}

int findRootRow(const std::vector<std::string>& rootCells, std::string_view typed)
{
    const std::string t = lowerRoman(trimBlanks(typed));
    if (t.empty())
        return 0;
    for (std::size_t i = 0; i < rootCells.size(); ++i) {
        const std::string s = lowerRoman(trimBlanks(rootCells[i]));
        // The length test keeps a typed text longer than the cell from matching. The index is
        // raised by one because data rows count from 1, which leaves 0 free to mean no match.
        if (t.size() <= s.size() && s.compare(0, t.size(), t) == 0)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

DhatuHoverTip dhatuHoverTip(int mouseX, int mouseY, int headerHeight, int padaLeft, int padaWidth, bool editMode)
{
    // The header's lower edge still belongs to the header.
    if (mouseY <= headerHeight)
        return DhatuHoverTip::None;
    // Both edges of the column are excluded: left 500 and width 100 cover 501 to 599. The Pada tip
    // is tested before edit mode, so it shows while editing too, unlike the double-click hint.
    if (mouseX > padaLeft && mouseX < padaLeft + padaWidth)
        return DhatuHoverTip::Pada;
    return editMode ? DhatuHoverTip::None : DhatuHoverTip::DoubleClickHint;
}

} // namespace morvena
