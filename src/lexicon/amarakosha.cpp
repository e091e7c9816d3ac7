/*
 * Builds a sorted, numbered index of headword rows from the lexicon table and answers sorting,
 * type-ahead and synonym requests over it. Column numbers are looked up first and handed to the
 * build, which also spreads one meaning over each synonym group. After that the rows stay where
 * they are: the views are lists of row positions, so a list is meaningful only with the row vector
 * it was made for.
 */
#include "lexicon/amarakosha.h"

#include "script/text_util.h"

#include <algorithm>
#include <numeric>

namespace morvena {

std::string_view amaraGroup(std::string_view code)
{
    // The result is a view into the caller's string and lasts only as long as that string is
    // unchanged; buildAmaraIndex therefore copies it into `group` before moving on.
    return code.substr(0, std::min(code.size(), kAmaraGroupLength));
}

AmaraColumns amaraColumnsOf(const LexiconTable& table, AmaraColumns previous)
{
    // With the default argument, a role missing from the header stays at column 0, so the index
    // fills it from that column instead of leaving it blank.
    AmaraColumns c = previous;
    if (auto i = table.findColumn({"code"}))
        c.code = *i;
    if (auto i = table.findColumn({"words"}))
        c.words = *i;
    if (auto i = table.findColumn({"devanagari", "devnagari"}))
        c.devanagari = *i;
    if (auto i = table.findColumn({"gender"}))
        c.gender = *i;
    if (auto i = table.findColumn({"meaning"}))
        c.meaning = *i;
    if (auto i = table.findColumn({"ref"}))
        c.ref = *i;
    if (auto i = table.findColumn({"idxord"}))
        c.idxOrd = *i;
    return c;
}

std::vector<AmaraIndexRow> buildAmaraIndex(const LexiconTable& table, const AmaraColumns& columns)
{
    struct Built {
        std::string sortLine;
        std::string idxOrd;
        AmaraIndexRow row;
    };
    std::vector<Built> built;
    built.reserve(table.records().size());
    for (const std::string& record : table.records()) {
        // The separator is chosen as for the record with a comma appended: a short record without
        // a comma is then a comma record (a single field either way).
        const char sep = lexiconSeparator(record + ",");
        const std::vector<std::string> f = splitAt(record, sep);
        auto field = [&](int n) { return std::string(trimBlanks(fieldAt(f, n))); };
        Built b;
        b.idxOrd = field(columns.idxOrd);
        b.row.words = lowerRoman(field(columns.words));
        b.row.devanagari = field(columns.devanagari);
        b.row.gender = lowerRoman(field(columns.gender));
        b.row.meaning = field(columns.meaning);
        b.row.ref = field(columns.ref);
        b.row.code = field(columns.code);
        const char nb = kLexiconNbsp;
        // The separator keeps field borders visible to the comparison: "ab" and "c" give another
        // line than "a" and "bc", though plain joining would make both "abc".
        b.sortLine = b.idxOrd + nb + b.row.words + nb + b.row.devanagari + nb + b.row.gender + nb + b.row.meaning +
                     nb + b.row.ref + nb + b.row.code;
        built.push_back(std::move(b));
    }
    // Records with equal sort lines keep their table order, so the numbers given below are the
    // same on every build.
    std::stable_sort(built.begin(), built.end(),
                     [](const Built& a, const Built& b) { return compareNoCase(a.sortLine, b.sortLine) < 0; });

    std::vector<AmaraIndexRow> rows;
    rows.reserve(built.size());
    for (Built& b : built) {
        // The table's own ordering key was needed only for the sort line; the row gets its new
        // position instead, 1 for the first since `rows` is still empty.
        b.row.idxOrd = static_cast<int>(rows.size()) + 1;
        rows.push_back(std::move(b.row));
    }

    // Group meanings: walk the rows in code order; the first row of each group gives the meaning
    // that every later row of the group shows, unless it is empty.
    std::vector<int> byCode = amaraBuildOrder(rows);
    // The list starts in build order and the sort is stable, so among rows with the same code the
    // earliest in the build supplies the meaning.
    sortAmaraOrder(byCode, rows, AmaraSortKey::Code, false);
    std::string group;
    std::string meaning;
    bool first = true;
    for (int i : byCode) {
        AmaraIndexRow& r = rows[static_cast<std::size_t>(i)];
        const std::string_view g = amaraGroup(r.code);
        // An opening row without a code has an empty group, equal to the initial `group`. Without
        // `first` it would be taken for a later member and its meaning never picked up.
        if (first || g != group) {
            first = false;
            group = std::string(g);
            meaning = r.meaning;
        } else if (!meaning.empty()) {
            r.meaning = meaning;
        }
    }
    return rows;
}

std::vector<int> amaraBuildOrder(const std::vector<AmaraIndexRow>& rows)
{
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    return order;
}

AmaraSortKey amaraIndexSortKey(int clickedColumn)
{
    switch (clickedColumn) {
    case 3: return AmaraSortKey::Gender;
    case 4: return AmaraSortKey::Meaning;
    case 5:
    case 6: return AmaraSortKey::Code;
    default: return AmaraSortKey::IdxOrd; // 0, 1, 2 and anything outside the grid
    }
}

void sortAmaraOrder(std::vector<int>& order, const std::vector<AmaraIndexRow>& rows, AmaraSortKey key, bool descending)
{
    auto text = [&](int i) -> const std::string& {
        const AmaraIndexRow& r = rows[static_cast<std::size_t>(i)];
        switch (key) {
        case AmaraSortKey::Words: return r.words;
        case AmaraSortKey::Devanagari: return r.devanagari;
        case AmaraSortKey::Gender: return r.gender;
        case AmaraSortKey::Meaning: return r.meaning;
        default: return r.code;
        }
    };
    auto less = [&](int a, int b) {
        // Build positions are compared as integers, so 10 comes after 9.
        if (key == AmaraSortKey::IdxOrd)
            return rows[static_cast<std::size_t>(a)].idxOrd < rows[static_cast<std::size_t>(b)].idxOrd;
        return compareNoCase(text(a), text(b)) < 0;
    };
    // Descending order swaps the arguments rather than reversing a sorted list; a reversal would
    // also turn round the rows that compare equal.
    if (descending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(order.begin(), order.end(), less);
}

int findAmaraHeadword(const std::vector<AmaraIndexRow>& rows, const std::vector<int>& order, std::string_view typed)
{
    if (typed.empty())
        return -1;
    // Both sides get one leading blank, so a match still has to begin at the start of the
    // headword.
    const std::string prefix = concat({" ", typed});
    for (std::size_t pos = 0; pos < order.size(); ++pos) {
        const int i = order[pos];
        if (i < 0 || static_cast<std::size_t>(i) >= rows.size())
            continue;
        // The result is a place in `order`, not a row number: with order {4, 2} and a match in row
        // 2 it is 1.
        if (startsWithNoCase(" " + rows[static_cast<std::size_t>(i)].words, prefix))
            return static_cast<int>(pos);
    }
    return -1;
}

std::vector<int> amaraSynonyms(const std::vector<AmaraIndexRow>& rows, int selected)
{
    std::vector<int> out;
    if (selected < 0 || static_cast<std::size_t>(selected) >= rows.size())
        return out;
    const std::string_view group = amaraGroup(rows[static_cast<std::size_t>(selected)].code);
    // Without this exit, a row lacking a code would be grouped with every other row lacking one.
    if (group.empty())
        return {selected};
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (amaraGroup(rows[i].code) == group)
            out.push_back(static_cast<int>(i));
    // For rows as buildAmaraIndex leaves them the list is already in this order; the sort matters
    // if the vector has been arranged differently.
    sortAmaraOrder(out, rows, AmaraSortKey::IdxOrd, false);
    return out;
}

AmaraSynonymSort amaraSynonymSortFor(int clickedColumn, int clicks)
{
    AmaraSynonymSort s;
    if (clickedColumn >= 0 && clickedColumn < 3)
        s.key = AmaraSortKey::IdxOrd;
    else if (clickedColumn == 5)
        s.key = AmaraSortKey::Code;
    else
        return s;
    s.sorts = true;
    // Any count other than 0 sorts ascending, not just 1.
    s.descending = clicks == 0;
    return s;
}

} // namespace morvena
