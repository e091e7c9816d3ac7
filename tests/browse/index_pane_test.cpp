/*
 * Checks how the index pane settles on one list of entries, and how the rows of such a list lead
 * to sūtras and back. The pane tests take a fresh IndexPaneModel through changes of book, script,
 * order and visibility and compare the list it displays with an expected id. The row test needs
 * real data, so it encodes a few records, writes them to a scratch file, opens that through
 * SutraCorpus and walks the lists it yields. The last test feeds raw entry bytes straight to the
 * display conversion. The tests share only the constant book names and the small helpers, so they
 * can run in any order.
 */
#include "support/scratch_dir.h"

#include "corpus/sutra_corpus.h"
#include "corpus/sutra_file.h"
#include "script/display_codec.h"
#include "browse/index_pane.h"

#include <gtest/gtest.h>

using namespace morvena;
using namespace morvena::testing;

namespace {

// Indexed by the stored book number, so the order must match the Book values: kNames[3] is the
// anthology's caption.
const std::array<std::string, 4> kNames = {"Astadhyayi", "Siddhanta Kaumudi", "Laghu Kaumudi",
                                           "Astadhyayi - Anthology"};

// Drives the model as the menus do: book, then script, then order (the Sort menu only acts where
// sorting is offered).
IndexPaneModel choose(Book book, IndexScript script, SortOrder order)
{
    // The toggle below flips the script instead of setting it, so this relies on a new model
    // starting in the Roman script.
    IndexPaneModel m;
    m.selectBook(book);
    if (script == IndexScript::Devanagari)
        m.toggleDevanagari();
    // For the two Kaumudi books the order is not applied, which is why their table rows expect the
    // same list for order 0 and order 1.
    if (m.sortEnabled())
        m.setSortOrder(order);
    return m;
}

// Builds a Roman record with only the reference, the title and the packed Kaumudi numbers filled
// in; the remaining fields keep their default value.
std::string roman(const std::string& reference, const std::string& sutra, KaumudiNumbers numbers)
{
    RomanRecordFields f;
    f[0] = reference;
    f[1] = sutra;
    f[kKaumudiBlockField] = encodeKaumudiNumbers(numbers);
    return joinRomanRecord(f);
}

std::string dvn(const std::string& sutra)
{
    DvnRecordFields f;
    f[0] = sutra;
    return joinDvnRecord(f);
}

} // namespace

TEST(IndexPane, EveryBookScriptAndOrderShowsExactlyItsList)
{
    using L = IndexListId;
    // book, script, order (by their stored numbers) -> the list shown
    const struct {
        // Books run from 0 to 3 and orders from 0 to 1, but scripts start at 1: 1 is Roman and 2
        // is Devanagari.
        int book, script, order;
        L list;
        // The tag is not always the enumerator's spelling: the anthology's E3 has the tag "E0B"
        // and Dx3 has "DX0B".
        const char* tag;
    } table[] = {
        {0, 1, 0, L::E0, "E0"},   {0, 1, 1, L::Ex0, "EX0"},  {0, 2, 0, L::D0, "D0"},   {0, 2, 1, L::Dx0, "DX0"},
        {1, 1, 0, L::E1, "E1"},   {1, 1, 1, L::E1, "E1"},    {1, 2, 0, L::D1, "D1"},   {1, 2, 1, L::D1, "D1"},
        {2, 1, 0, L::E2, "E2"},   {2, 1, 1, L::E2, "E2"},    {2, 2, 0, L::D2, "D2"},   {2, 2, 1, L::D2, "D2"},
        {3, 1, 0, L::E3, "E0B"},  {3, 1, 1, L::Ex3, "EX0B"}, {3, 2, 0, L::D3, "D0B"},  {3, 2, 1, L::Dx3, "DX0B"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(::testing::Message() << "book " << c.book << " script " << c.script << " order " << c.order);
        // The casts tie the table to the numeric values of the enumerators, so renumbering an enum
        // makes rows fail here.
        const auto book = static_cast<Book>(c.book);
        const auto script = static_cast<IndexScript>(c.script);
        const auto order = static_cast<SortOrder>(c.order);
        EXPECT_EQ(currentIndexList(book, script, order), c.list);
        const IndexPaneModel m = choose(book, script, order);
        // Must stop the test when nothing is displayed, because the next line dereferences the
        // optional.
        ASSERT_TRUE(m.displayed().has_value());
        EXPECT_EQ(*m.displayed(), c.list);
        EXPECT_EQ(indexListTag(c.list), c.tag);
        EXPECT_EQ(indexListForTag(c.tag), c.list);
        EXPECT_EQ(m.sortEnabled(), isSortable(book));
        EXPECT_EQ(m.indexCaption(kNames), kNames[c.book] + "  [Index]");
    }
}

TEST(IndexPane, BookScriptAndOrderChangeIndependently)
{
    IndexPaneModel m;
    // Pins the starting state: first book, Roman script, numerical order, index visible.
    EXPECT_EQ(m.displayed(), IndexListId::E0);
    // Alphabetical order, then the anthology: its alphabetical list.
    m.setSortOrder(SortOrder::Alphabetical);
    EXPECT_EQ(m.displayed(), IndexListId::Ex0);
    m.selectBook(Book::Anthology);
    EXPECT_EQ(m.displayed(), IndexListId::Ex3);
    EXPECT_EQ(m.pressedBookButton(), Book::Astadhyayi) << "the anthology has no button; the others stay as they were";
    EXPECT_EQ(m.checkedBook(), Book::Anthology);
    m.selectBook(Book::Astadhyayi);
    EXPECT_EQ(m.displayed(), IndexListId::Ex0);

    // The Siddhanta Kaumudi has one order: sorting is off and the alphabetical check stays.
    m.selectBook(Book::Siddhanta);
    EXPECT_EQ(m.displayed(), IndexListId::E1);
    EXPECT_FALSE(m.sortEnabled());
    EXPECT_TRUE(m.sortAlphabeticalChecked());
    m.selectBook(Book::Astadhyayi);
    EXPECT_EQ(m.displayed(), IndexListId::Ex0);

    // The script keeps book and order.
    m.selectBook(Book::Anthology);
    m.toggleDevanagari();
    EXPECT_EQ(m.displayed(), IndexListId::Dx3);
    EXPECT_EQ(m.checkedBook(), Book::Anthology);
    m.setSortOrder(SortOrder::Numerical);
    EXPECT_EQ(m.displayed(), IndexListId::D3);
    m.toggleDevanagari();
    EXPECT_EQ(m.displayed(), IndexListId::E3);
}

TEST(IndexPane, HidingTheIndexShowsNoListAndShowingItBringsBackTheCurrentOne)
{
    for (SortOrder order : {SortOrder::Numerical, SortOrder::Alphabetical}) {
        IndexPaneModel m;
        m.toggleDevanagari();
        m.setSortOrder(order);
        m.toggleIndex();
        EXPECT_FALSE(m.displayed().has_value());
        EXPECT_FALSE(m.indexShown());
        // The Astadhyayi can be sorted, so it is the hidden index alone that turns sorting off
        // here.
        EXPECT_FALSE(m.sortEnabled());
        // Sorting while hidden changes the checks only.
        m.setSortOrder(order == SortOrder::Numerical ? SortOrder::Alphabetical : SortOrder::Numerical);
        EXPECT_FALSE(m.displayed().has_value());
        m.toggleIndex();
        EXPECT_TRUE(m.indexShown());
        // This is the order chosen while the index was hidden. Starting from Numerical, the list
        // that comes back is the alphabetical Dx0, not the D0 that was hidden.
        const SortOrder other = order == SortOrder::Numerical ? SortOrder::Alphabetical : SortOrder::Numerical;
        EXPECT_EQ(m.displayed(), currentIndexList(Book::Astadhyayi, IndexScript::Devanagari, other));
        EXPECT_TRUE(m.sortEnabled());
    }
}

// In each number block the second value is the Siddhānta number and the fourth the Laghu number,
// with 0 for none. Some literals are split after a hex escape because a following a or d would be
// read as a further hex digit.
TEST(IndexPane, EveryEntryOfEveryListLeadsToTheSutraItNames)
{
    // Sūtra 2 has no Devanagari record and sūtra 4 only a Siddhānta number, so positions in the
    // lists differ from sūtra numbers; titles repeat so a match by text would go wrong.
    std::vector<SutraRecordPair> sutras = {
        {roman("1.1.001", "v\xf8" "ddhir\xe1" "daic", {1, 12, 0, 3}), dvn("AB")},
        {roman("1.1.002", "ade\xf1" "gu\xf5" "a\xf2", {2, 9, 0, 2}), ""},
        {roman("1.1.003", "iko gu\xf5" "av\xf8" "ddh\xe5", {3, 0, 0, 1}), dvn("CD")},
        {roman("1.1.004", "ade\xf1" "gu\xf5" "a\xf2", {4, 2, 0, 0}), dvn("EF")},
        {roman("1.1.005", "kkiti ca", {5, 0, 0, 7}), dvn("GH")},
    };
    std::string bytes;
    ASSERT_TRUE(buildSutraFileBytes(sutras, kCurrentSutraFileVersion, kDefaultHdrByte8, bytes, nullptr));
    // Declared before the corpus, so it is destroyed after it and outlives the open corpus.
    ScratchDir dir;
    writeAll(dir.path() / "sutra.pni", bytes);
    SutraCorpus corpus;
    ASSERT_TRUE(corpus.open(dir.path() / "sutra.pni").ok());

    for (IndexListId id : kShownIndexLists) {
        SCOPED_TRACE(std::string(indexListTag(id)));
        const auto& list = corpus.indexList(id);
        // An empty list would let the row loop pass without checking anything.
        ASSERT_FALSE(list.empty());
        for (int row = 0; row < static_cast<int>(list.size()); ++row) {
            const std::optional<int> n = sutraOfRow(corpus, id, row);
            ASSERT_TRUE(n.has_value());
            const std::string& text = list[static_cast<std::size_t>(row)].text;
            const KaumudiNumbers k = corpus.kaumudiNumbers(*n);
            // Kaumudi entries begin with the number right-aligned in five columns, such as "   12"
            // for sūtra 1 in E1. The other lists begin with a space and the seven-character
            // reference, eight characters in all, such as " 1.1.001".
            if (id == IndexListId::E1 || id == IndexListId::D1)
                EXPECT_EQ(text.substr(0, 5), right5(k.siddhanta));
            else if (id == IndexListId::E2 || id == IndexListId::D2)
                EXPECT_EQ(text.substr(0, 5), right5(k.laghu));
            else
                EXPECT_EQ(text.substr(0, 8), " " + corpus.reference(*n));
            // The way back must give the same row, so a sūtra listed twice in one list would fail
            // here.
            EXPECT_EQ(rowOfSutra(corpus, id, *n), row);
        }
        // Rows just outside both ends, -1 and the list size, must give no sūtra.
        EXPECT_FALSE(sutraOfRow(corpus, id, -1).has_value());
        EXPECT_FALSE(sutraOfRow(corpus, id, static_cast<int>(list.size())).has_value());
    }
    // The Devanagari list skips sūtra 2: its second row is sūtra 3.
    EXPECT_EQ(sutraOfRow(corpus, IndexListId::D0, 1), 3);
    // The Siddhānta order: 2 (sūtra 4), 9 (sūtra 2), 12 (sūtra 1).
    EXPECT_EQ(sutraOfRow(corpus, IndexListId::E1, 0), 4);
    EXPECT_EQ(sutraOfRow(corpus, IndexListId::E1, 1), 2);
    EXPECT_EQ(sutraOfRow(corpus, IndexListId::E1, 2), 1);
}

TEST(IndexPane, DevanagariEntriesKeepTheirReferenceAndDecodeTheTitle)
{
    // The reference part is eleven characters: a space, seven for 1.1.001 and three for " - ".
    // Only the bytes after it are glyph codes, hence the split at 11 below.
    const std::string entry = std::string(" 1.1.001 - ") + "\x6b\xf2\x70\x24\xf2\x62";
    const std::string shown = indexEntryDisplayText(entry, true);
    EXPECT_EQ(shown.substr(0, 11), " 1.1.001 - ");
    EXPECT_EQ(shown.substr(11), dvnGlyphsToUnicode("\x6b\xf2\x70\x24\xf2\x62"));
    // A shortened title ends in " ...", which must come through as plain text while the bytes
    // before it are decoded.
    const std::string cut = indexEntryDisplayText("  123 - \x6b\xf2 ...", true);
    EXPECT_EQ(cut, "  123 - " + dvnGlyphsToUnicode("\x6b\xf2") + " ...");
    // With the flag false the title is read as Roman text: the single byte F1 becomes ñ, which is
    // the two bytes C3 B1 in UTF-8.
    EXPECT_EQ(indexEntryDisplayText(" 1.1.002 - ade\xf1", false), " 1.1.002 - ade\xc3\xb1");
}
