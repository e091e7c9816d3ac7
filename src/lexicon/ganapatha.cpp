/*
 * Folds a parsed lexicon table into one grid row per run of records that share a code prefix, then
 * sorts the grid and lays out the popup for a row's words. Column roles are resolved first; they
 * decide which cells come from a run's first record and which later records may overwrite. Sorting
 * rearranges a separate list of row indexes, so rows and word lists stay matched by index. The
 * sort counter and the previously marked column come in as arguments.
 */
#include "lexicon/ganapatha.h"


#include <algorithm>
#include <cmath>

namespace morvena {

GanaRoles ganaRolesOf(const LexiconTable& table)
{
    GanaRoles r;
    auto role = [&](std::initializer_list<std::string_view> names) { return table.findColumn(names).value_or(0); };
    r.code = role({"code"});
    r.devanagari = role({"devanagari", "devnagari"});
    r.gana = role({"gana"});
    r.sk = role({"sk"});
    r.ref = role({"ref"});
    r.devanagariSutra = role({"devanagari sutra", "devnagari sutra"});
    r.sutra = role({"sutra"});
    r.idxOrd = role({"idxord"});
    return r;
}

const std::string& GanaGrid::cell(int row, int column) const
{
    // Static, so the returned reference stays valid; a sort on a missing cell compares it as empty
    // text.
    static const std::string empty;
    if (row < 0 || row >= rowCount() || column < 0)
        return empty;
    const std::vector<std::string>& r = rows[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < r.size() ? r[static_cast<std::size_t>(column)] : empty;
}

GanaGrid buildGanaGrid(const LexiconTable& table, const HeaderWidthFn& headerWidth)
{
    GanaGrid g;
    g.roles = ganaRolesOf(table);
    const GanaRoles& ro = g.roles;
    const int columns = static_cast<int>(table.columnNames().size());
    const std::vector<std::string> defaultWidths = splitAt(kGanaDefaultWidths, ',');

    if (static_cast<int>(table.columnWidths().size()) < columns)
        g.warnings.push_back("The Ganapatha table gives " + std::to_string(table.columnWidths().size()) +
                             " column widths for " + std::to_string(columns) +
                             " columns; the missing widths are taken from the standard layout.");

    g.headers.resize(static_cast<std::size_t>(columns));
    g.widths.resize(static_cast<std::size_t>(columns));
    g.devanagari.assign(static_cast<std::size_t>(columns), false);
    for (int i = 0; i < columns; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        std::string header;
        if (i == ro.code)
            header = "Sl";
        else if (i == 1)
            header = "Gana";
        else if (i == 5 || i == 6)
            header = "Rurire Sutra";
        else
            header = std::string(trimBlanks(table.columnNames()[u]));
        g.headers[u] = header;

        int width = 0;
        // No value means the widths line ended before this column, while 0 is a given width that
        // hides it. With three widths given, column 3 takes 700 from the defaults.
        if (std::optional<int> w = table.widthOf(i))
            width = *w;
        else
            width = u < defaultWidths.size() ? static_cast<int>(lexiconNumericValue(defaultWidths[u])) : 1000;
        // A shown column is at least as wide as its header; a hidden one stays hidden.
        if (width != 0 && headerWidth) {
            const int textWidth = headerWidth(header);
            if (width < textWidth)
                width = textWidth;
        }
        g.widths[u] = width;
        g.devanagari[u] = i == ro.devanagari || i == ro.devanagariSutra;
    }
    // Set after the loop, so a wider header does not change it either.
    if (columns > 0)
        g.widths[0] = kGanaSlWidth;

    // Without inRun, a first record with an empty code would match the empty prevPrefix, and
    // g.rows.back() would have no row to return.
    std::string prevPrefix;
    bool inRun = false;
    for (const std::string& record : table.records()) {
        const std::vector<std::string> fields = splitLexiconLine(record);
        const std::string_view code = fieldAt(fields, 0);
        // Codes 00120001 and 00120002 both give 0012 and share a row; a shorter code is compared
        // whole.
        const std::string prefix(code.substr(0, std::min(code.size(), kGanaPrefixLength)));
        const bool first = !inRun || prefix != prevPrefix;
        if (first) {
            inRun = true;
            prevPrefix = prefix;
            g.rows.emplace_back(static_cast<std::size_t>(columns));
            g.wordLists.emplace_back();
        }
        // Taken anew for every record, because adding a row can move the earlier ones in memory.
        std::vector<std::string>& row = g.rows.back();
        std::string& words = g.wordLists.back();
        auto put = [&](int column, std::string text) {
            if (column >= 0 && column < columns)
                row[static_cast<std::size_t>(column)] = std::move(text);
        };
        const std::string gana(trimBlanks(fieldAt(fields, ro.gana)));
        if (first) {
            // The gaṇa's first record gives its name, Devanagari name, sort key and serial number.
            words = gana;
            put(ro.gana, " " + gana);
            // The key is the record's last field; the role says just where it is stored.
            put(ro.idxOrd, std::string(trimBlanks(fields.back())));
            put(ro.devanagari, " " + std::string(trimBlanks(fieldAt(fields, ro.devanagari))));
            // Written last, so the serial number wins over an unnamed role that fell back to the
            // same column. The new row is already counted, so numbering starts at 1.
            put(ro.code, std::to_string(g.rows.size()));
        } else if (!gana.empty()) {
            words += ",";
            words += gana;
        }
        for (int j = 0; j < static_cast<int>(fields.size()) && j < columns; ++j) {
            if (j == ro.gana || j == ro.idxOrd || j == ro.devanagari || j == ro.code)
                continue;
            const std::string cell(trimBlanks(fields[static_cast<std::size_t>(j)]));
            // An empty field leaves the earlier value standing. buildGanapathaTable fills SK, Ref
            // and the sūtra fields in a gaṇa's first record alone, so later records must not erase
            // them.
            if (cell.empty())
                continue;
            put(j, j == ro.sutra || j == ro.devanagariSutra ? " " + cell : cell);
        }
    }
    return g;
}

std::vector<std::string> ganaWords(std::string_view wordList)
{
    if (wordList.empty())
        return {};
    return splitAt(wordList, ',');
}

int nextGanaSortCounter(int counter)
{
    // A counter outside 1 to 4 restarts at 1, so it may start from 0.
    return counter >= 4 || counter < 1 ? 1 : counter + 1;
}

GanaSort ganaHeaderSort(int clickedColumn, int counter, int columnCount)
{
    GanaSort s;
    const int last = std::max(0, columnCount - 1);
    // Name columns sort by the last column, where the default layout keeps the sort key: ascending
    // on 1, descending on 2. Counters 3 and 4 return to serial order, up and then down.
    if (clickedColumn == 1 || clickedColumn == 2) {
        if (counter <= 2) {
            s.column = last;
            s.numeric = false;
            s.descending = counter == 2;
        } else {
            s.column = 0;
            s.numeric = true;
            s.descending = counter == 4;
        }
        return s;
    }
    // These sort by their own numbers, descending on odd counters.
    if (clickedColumn == 0 || clickedColumn == 3 || clickedColumn == 4) {
        s.column = clickedColumn;
        s.numeric = true;
        s.descending = counter == 1 || counter == 3;
        return s;
    }
    // The remaining columns sort their own text on 1 and 2 and the serial number on 3 and 4,
    // descending first in both cases.
    if (counter <= 2) {
        s.column = clickedColumn;
        s.caseSensitive = true;
        s.descending = counter == 1;
    } else {
        s.column = 0;
        s.numeric = true;
        s.descending = counter == 3;
    }
    return s;
}

void sortGanaOrder(std::vector<int>& order, const GanaGrid& grid, const GanaSort& sort)
{
    auto less = [&](int a, int b) {
        const std::string& x = grid.cell(a, sort.column);
        const std::string& y = grid.cell(b, sort.column);
        // An SK cell such as 1012/34 compares as 1012, since reading stops at the slash; an empty
        // cell counts as 0.
        if (sort.numeric)
            return lexiconNumericValue(x) < lexiconNumericValue(y);
        if (sort.caseSensitive)
            return x < y;
        return compareNoCase(x, y) < 0;
    };
    // Swapping the arguments, instead of reversing a sorted list, keeps equal rows in their
    // earlier order.
    if (sort.descending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(order.begin(), order.end(), less);
}

GanaPopupLayout ganaPopupLayout(const GanaPopupInput& in)
{
    GanaPopupLayout out;
    const int n = std::max(0, in.words);
    // A row without height or a popup narrower than half a pair would divide by zero: take one
    // twip and one pair at least.
    const int H = std::max(1, in.rowHeight);
    const int pairWidth = std::max(1, in.wordWidth + 650);
    const int L = in.captionHeight;
    const int A = in.availableHeight;
    const int P = std::max(1, roundHalfEven(static_cast<double>(in.popupWidth) / pairWidth));
    out.pairCapacity = P;

    int R = 0;
    // If the words spread over P pairs fit below the caption, R is n / P rounded up: L 400, H 300,
    // A 3000, P 3 and 10 words give 400 + 1000 < 3000 and R = 4. Otherwise a pair takes the full
    // rows A holds, so 100 words give R = 10 and ten pairs, more than P.
    if (L + roundHalfEven(static_cast<double>(H) * n / P) < A)
        R = (n + P - 1) / P;
    else
        R = A / H;
    out.rowsPerPair = R;

    int T = L + H * (n - 1) + 300;
    int row = 0;
    int C = 0;
    int pair = 0;
    bool firstPairOpen = true;
    out.places.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        if (firstPairOpen)
            out.rowCount = k;
        out.places.push_back({pair, row});
        ++row;
        C += H;
        bool nextPair = false;
        if (R > 0) {
            // The test k < n keeps a full last pair from opening an empty one. With R = 4, H = 300
            // and 10 words the pairs hold 4, 4 and 2, and T is 1200 + 300 + 10 = 1510.
            if (row >= R && k < n) {
                nextPair = true;
                T = C + H + 10;
                out.scrollBars = GanaScrollBars::Horizontal;
            }
        } else if (L + C + H > A) {
            nextPair = true;
            T = C + H;
            out.scrollBars = GanaScrollBars::None;
        }
        if (nextPair) {
            firstPairOpen = false;
            ++pair;
            row = 0;
            C = 0;
        }
    }
    // A pair opened after the last word holds nothing: it does not count.
    int used = 0;
    for (const auto& p : out.places)
        used = std::max(used, p.pair + 1);
    out.pairs = std::max(1, used);
    out.neededHeight = T;
    return out;
}

int ganaWordColumn(int column, int previousColumn)
{
    if (column <= 0)
        return 2;
    if (column % 2 == 0)
        return column;
    // Going from 2 to serial column 3 marks 4; going back from 4 to 3 marks 2. Column 1 has just
    // the hidden column to its left, so it gives 2.
    if (column > previousColumn)
        return column + 1;
    if (column > 1)
        return column - 1;
    return column + 1;
}

} // namespace morvena
