/*
 * Maps between index lists, their tags, books, scripts and sort orders, and between list rows and
 * sūtra numbers. A constant table describes the lists that can be shown, and the free functions
 * look things up in it or in the corpus. The pane model keeps the user's choices apart from the
 * list on display: most changes recompute that list from the choices, while showList sets it
 * directly, so the two can differ.
 */
#include "browse/index_pane.h"

#include "script/display_codec.h"

namespace morvena {

namespace {

struct ListInfo {
    IndexListId id;
    std::string_view tag;
    bool devanagari;
    Book book;
};

constexpr std::array<ListInfo, 12> kListInfo = {{
    {IndexListId::E0, "E0", false, Book::Astadhyayi},
    {IndexListId::E1, "E1", false, Book::Siddhanta},
    {IndexListId::E2, "E2", false, Book::Laghu},
    {IndexListId::E3, "E0B", false, Book::Anthology},
    {IndexListId::Ex0, "EX0", false, Book::Astadhyayi},
    {IndexListId::Ex3, "EX0B", false, Book::Anthology},
    {IndexListId::D0, "D0", true, Book::Astadhyayi},
    {IndexListId::D1, "D1", true, Book::Siddhanta},
    {IndexListId::D2, "D2", true, Book::Laghu},
    {IndexListId::D3, "D0B", true, Book::Anthology},
    {IndexListId::Dx0, "DX0", true, Book::Astadhyayi},
    {IndexListId::Dx3, "DX0B", true, Book::Anthology},
}};

// Returns null for a list without a row in the table, such as the Dy lists; callers turn that into
// an empty tag or the default book.
const ListInfo* infoOf(IndexListId id)
{
    for (const ListInfo& i : kListInfo)
        if (i.id == id)
            return &i;
    return nullptr;
}

bool isAlphabetical(IndexListId id)
{
    return id == IndexListId::Ex0 || id == IndexListId::Ex3 || id == IndexListId::Dx0 || id == IndexListId::Dx3;
}

} // namespace

std::string_view indexListTag(IndexListId id)
{
    const ListInfo* i = infoOf(id);
    return i ? i->tag : std::string_view{};
}

std::optional<IndexListId> indexListForTag(std::string_view tag)
{
    for (const ListInfo& i : kListInfo)
        if (i.tag == tag)
            return i.id;
    return std::nullopt;
}

bool isDevanagariList(IndexListId id)
{
    // The Dy lists are named here although the table has no row for them, so a table look-up could
    // not replace this switch.
    switch (id) {
    case IndexListId::D0: case IndexListId::D1: case IndexListId::D2: case IndexListId::D3:
    case IndexListId::Dx0: case IndexListId::Dx3:
    case IndexListId::Dy0: case IndexListId::Dy1: case IndexListId::Dy2: case IndexListId::Dy3:
        return true;
    default:
        return false;
    }
}

Book bookOfList(IndexListId id)
{
    const ListInfo* i = infoOf(id);
    return i ? i->book : Book::Astadhyayi;
}

IndexListId currentIndexList(Book book, IndexScript script, SortOrder order)
{
    const bool dvn = script == IndexScript::Devanagari;
    const bool alphabetical = order == SortOrder::Alphabetical;
    switch (book) {
    case Book::Siddhanta:
        return dvn ? IndexListId::D1 : IndexListId::E1;
    case Book::Laghu:
        return dvn ? IndexListId::D2 : IndexListId::E2;
    case Book::Anthology:
        if (alphabetical)
            return dvn ? IndexListId::Dx3 : IndexListId::Ex3;
        return dvn ? IndexListId::D3 : IndexListId::E3;
    // Leaves the switch so that the Astadhyayi choice below is also the result for a value outside
    // the enum.
    case Book::Astadhyayi:
        break;
    }
    if (alphabetical)
        return dvn ? IndexListId::Dx0 : IndexListId::Ex0;
    return dvn ? IndexListId::D0 : IndexListId::E0;
}

std::optional<int> sutraOfRow(const SutraCorpus& corpus, IndexListId id, int row)
{
    const auto& list = corpus.indexList(id);
    if (row < 0 || row >= static_cast<int>(list.size()))
        return std::nullopt;
    const int n = list[static_cast<std::size_t>(row)].sutra;
    // An entry always carries its sūtra; a list built without one falls back to the first sūtra.
    return n >= 1 ? n : 1;
}

std::optional<int> rowOfSutra(const SutraCorpus& corpus, IndexListId id, int n)
{
    // The first match wins if a sūtra is listed more than once. Entries are compared by their
    // stored number, so one without a number is not found as sūtra 1, although sutraOfRow reports
    // it as 1.
    const auto& list = corpus.indexList(id);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].sutra == n)
            return static_cast<int>(i);
    return std::nullopt;
}

std::string indexEntryDisplayText(std::string_view entry, bool devanagari)
{
    if (!devanagari)
        return romanToIast(entry);
    const std::size_t sep = entry.find("- ");
    if (sep == std::string_view::npos)
        return dvnGlyphsToUnicode(entry);
    // For "12- X ..." the separator is at 2: "12- " is kept as it is, "X" is decoded, and " ..."
    // is put back undecoded.
    std::string_view title = entry.substr(sep + 2);
    std::string tail;
    // A title cut short ends with " ..." in plain characters.
    if (title.size() >= 4 && title.substr(title.size() - 4) == " ...") {
        title.remove_suffix(4);
        tail = " ...";
    }
    return std::string(entry.substr(0, sep + 2)) + dvnGlyphsToUnicode(title) + tail;
}

// ---- IndexPaneModel ----

IndexListId IndexPaneModel::currentList() const
{
    return currentIndexList(checkedBook_, indexScript_, sortNumerical_ ? SortOrder::Numerical : SortOrder::Alphabetical);
}

void IndexPaneModel::reset()
{
    *this = IndexPaneModel{};
}

void IndexPaneModel::selectBook(Book book)
{
    // Choosing the anthology leaves the previously pressed book button recorded.
    if (book != Book::Anthology)
        pressedBookButton_ = book;
    // Must be set before currentList() is called, which reads it.
    checkedBook_ = book;
    indexShown_ = true;
    displayed_ = currentList();
    sortEnabled_ = isSortable(book);
}

void IndexPaneModel::setSortOrder(SortOrder order)
{
    const bool alphabetical = order == SortOrder::Alphabetical;
    // The order is recorded before the early returns, so a list shown later, after a hidden index
    // or a Kaumudī book, follows it.
    sortNumerical_ = !alphabetical;
    sortAlphaButton_ = alphabetical;
    if (!displayed_)
        return;
    const IndexListId shown = *displayed_;
    const Book book = bookOfList(shown);
    if (!isSortable(book))
        return;
    // Book and script come from the list on display rather than from the stored choices, because
    // showList may have put up a list that differs from them. With D3 shown, alphabetical order
    // gives Dx3; a list already in the wanted order stays.
    if (alphabetical != isAlphabetical(shown))
        displayed_ = currentIndexList(book, isDevanagariList(shown) ? IndexScript::Devanagari : IndexScript::Roman, order);
}

void IndexPaneModel::toggleDevanagari()
{
    indexScript_ = indexScript_ == IndexScript::Devanagari ? IndexScript::Roman : IndexScript::Devanagari;
    // Going through selectBook also brings a hidden index back.
    selectBook(checkedBook_);
}

void IndexPaneModel::toggleIndex()
{
    setIndexShown(!indexShown_);
}

void IndexPaneModel::setIndexShown(bool shown)
{
    indexShown_ = shown;
    // Showing the index again recomputes the list from the stored choices, so one put up by
    // showList does not return after hiding.
    displayed_ = shown ? std::optional<IndexListId>(currentList()) : std::nullopt;
    sortEnabled_ = shown && isSortable(checkedBook_);
}

void IndexPaneModel::showList(IndexListId id)
{
    // An empty tag marks a list that is not in the table; such a request leaves the pane
    // unchanged.
    if (indexListTag(id).empty())
        return;
    indexShown_ = true;
    // The checked book, script and order stay as they were, so the next selectBook or
    // toggleDevanagari replaces this list with the one they call for.
    displayed_ = id;
}

std::string IndexPaneModel::indexCaption(const std::array<std::string, 4>& bookNames) const
{
    // With the index hidden, the caption falls back to the first book's name, whichever book is
    // checked.
    const Book book = displayed_ ? bookOfList(*displayed_) : Book::Astadhyayi;
    return bookNames[bookIndex(book)] + "  [Index]";
}

} // namespace morvena
