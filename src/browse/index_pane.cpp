#include "browse/index_pane.h"

#include "script/display_codec.h"

namespace morvena {

namespace {

struct ListInfo {
    IndexListId id;
    std::string_view tag;
    bool devanagari;
    int book;
};

constexpr std::array<ListInfo, 12> kListInfo = {{
    {IndexListId::E0, "E0", false, 0},
    {IndexListId::E1, "E1", false, 1},
    {IndexListId::E2, "E2", false, 2},
    {IndexListId::E3, "E0B", false, 3},
    {IndexListId::Ex0, "EX0", false, 0},
    {IndexListId::Ex3, "EX0B", false, 3},
    {IndexListId::D0, "D0", true, 0},
    {IndexListId::D1, "D1", true, 1},
    {IndexListId::D2, "D2", true, 2},
    {IndexListId::D3, "D0B", true, 3},
    {IndexListId::Dx0, "DX0", true, 0},
    {IndexListId::Dx3, "DX0B", true, 3},
}};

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
    switch (id) {
    case IndexListId::D0: case IndexListId::D1: case IndexListId::D2: case IndexListId::D3:
    case IndexListId::Dx0: case IndexListId::Dx3:
    case IndexListId::Dy0: case IndexListId::Dy1: case IndexListId::Dy2: case IndexListId::Dy3:
        return true;
    default:
        return false;
    }
}

int bookOfList(IndexListId id)
{
    const ListInfo* i = infoOf(id);
    return i ? i->book : 0;
}

IndexListId currentIndexList(int book, int script, bool alphabetical)
{
    const bool dvn = script == kScriptDevanagari;
    switch (book) {
    case 1:
        return dvn ? IndexListId::D1 : IndexListId::E1;
    case 2:
        return dvn ? IndexListId::D2 : IndexListId::E2;
    case 3:
        if (alphabetical)
            return dvn ? IndexListId::Dx3 : IndexListId::Ex3;
        return dvn ? IndexListId::D3 : IndexListId::E3;
    default:
        if (alphabetical)
            return dvn ? IndexListId::Dx0 : IndexListId::Ex0;
        return dvn ? IndexListId::D0 : IndexListId::E0;
    }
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
    return currentIndexList(checkedBook_, indexScript_, !sortNumerical_);
}

void IndexPaneModel::reset()
{
    *this = IndexPaneModel{};
}

void IndexPaneModel::selectBook(int book)
{
    if (book < 0 || book > 3)
        return;
    if (book <= 2)
        pressedBookButton_ = book;
    checkedBook_ = book;
    indexShown_ = true;
    displayed_ = currentList();
    sortEnabled_ = book == 0 || book == 3;
}

void IndexPaneModel::setSortOrder(int order)
{
    const bool alphabetical = order == 1;
    sortNumerical_ = !alphabetical;
    sortAlphaButton_ = alphabetical;
    if (!displayed_)
        return;
    const IndexListId shown = *displayed_;
    const int book = bookOfList(shown);
    if (book != 0 && book != 3)
        return;
    if (alphabetical != isAlphabetical(shown))
        displayed_ = currentIndexList(book, isDevanagariList(shown) ? kScriptDevanagari : kScriptRoman, alphabetical);
}

void IndexPaneModel::toggleDevanagari()
{
    indexScript_ = indexScript_ == kScriptDevanagari ? kScriptRoman : kScriptDevanagari;
    selectBook(checkedBook_);
}

void IndexPaneModel::toggleIndex()
{
    setIndexShown(!indexShown_);
}

void IndexPaneModel::setIndexShown(bool shown)
{
    indexShown_ = shown;
    displayed_ = shown ? std::optional<IndexListId>(currentList()) : std::nullopt;
    sortEnabled_ = shown && (checkedBook_ == 0 || checkedBook_ == 3);
}

void IndexPaneModel::showList(IndexListId id)
{
    if (indexListTag(id).empty())
        return;
    indexShown_ = true;
    displayed_ = id;
}

std::string IndexPaneModel::indexCaption(const std::array<std::string, 4>& bookNames) const
{
    const int book = displayed_ ? bookOfList(*displayed_) : 0;
    return bookNames[static_cast<std::size_t>(book)] + "  [Index]";
}

} // namespace morvena
