#pragma once

// Which index list the browser shows, and which sūtra an entry of a list stands for. Plain logic:
// the browser applies the result to its widgets.
//
// The index pane has one state, the displayed list: at most one of the twelve lists is shown at
// any time. Book, script and order choose it; hiding the index shows none.

#include "corpus/sutra_corpus.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace morvena {

// The twelve lists a user can see, in the order of their Tags.
inline constexpr std::array<IndexListId, 12> kShownIndexLists = {
    IndexListId::E0, IndexListId::E1, IndexListId::E2, IndexListId::E3,  IndexListId::Ex0, IndexListId::Ex3,
    IndexListId::D0, IndexListId::D1, IndexListId::D2, IndexListId::D3, IndexListId::Dx0, IndexListId::Dx3};

// The books an index lists, by their stored numbers.
enum class Book { Astadhyayi = 0, Siddhanta = 1, Laghu = 2, Anthology = 3 };
// The script of the index lists, by their stored numbers.
enum class IndexScript { Roman = 1, Devanagari = 2 };
enum class SortOrder { Numerical = 0, Alphabetical = 1 };

inline constexpr std::array<Book, 4> kBooks = {Book::Astadhyayi, Book::Siddhanta, Book::Laghu, Book::Anthology};
inline constexpr std::size_t bookIndex(Book book) { return static_cast<std::size_t>(book); }
// Only the Aṣṭādhyāyī and its anthology can be listed alphabetically.
inline constexpr bool isSortable(Book book) { return book == Book::Astadhyayi || book == Book::Anthology; }

// The Tag of a shown list ("E0", "E1", "E2", "E0B", "EX0", "EX0B", "D0", … "DX0B"); "" for the
// hidden sorted twins.
std::string_view indexListTag(IndexListId id);
std::optional<IndexListId> indexListForTag(std::string_view tag);
bool isDevanagariList(IndexListId id);
// The book a shown list belongs to.
Book bookOfList(IndexListId id);

// The list for a book, a script and an order. The two Kaumudī books have only their own order.
IndexListId currentIndexList(Book book, IndexScript script, SortOrder order);

// The sūtra a row of a list stands for: the number the entry carries. Nothing for a row outside
// the list (no selection).
std::optional<int> sutraOfRow(const SutraCorpus& corpus, IndexListId id, int row);
// The row of a list that stands for sūtra `n`; nothing when the list does not hold it.
std::optional<int> rowOfSutra(const SutraCorpus& corpus, IndexListId id, int n);

// The text an entry shows on screen, in UTF-8. Roman entries are turned into IAST; in a Devanagari
// entry the reference or commentary number before the first "- " stays as it is and the title
// after it is decoded from its glyph bytes.
std::string indexEntryDisplayText(std::string_view entry, bool devanagari);

// The state behind the book, script and sort controls of the browser: the File menu's book checks
// and Devanagari check, the Sort menu's checks and enabled state, the pressed toolbar buttons and
// the displayed list.
class IndexPaneModel {
public:
    IndexPaneModel() = default;

    // Book items of the File menu (and of the popup): the checked book.
    Book checkedBook() const { return checkedBook_; }
    // The pressed book button (the anthology has none).
    Book pressedBookButton() const { return pressedBookButton_; }
    bool devanagariChecked() const { return indexScript_ == IndexScript::Devanagari; }
    IndexScript indexScript() const { return indexScript_; }
    bool sortNumericalChecked() const { return sortNumerical_; }
    bool sortAlphabeticalChecked() const { return !sortNumerical_; }
    bool sortEnabled() const { return sortEnabled_; }
    bool sortAlphaButtonPressed() const { return sortAlphaButton_; }
    bool indexShown() const { return indexShown_; }
    bool showIndexButtonPressed() const { return indexShown_; }
    // The one list shown; nothing while the index is hidden.
    std::optional<IndexListId> displayed() const { return displayed_; }
    // The list for the current book, script and order, shown or not.
    IndexListId currentList() const;

    // The start state: book 0, Roman, numerical, index shown, list E0.
    void reset();

    // `selectBook`: checks the book, shows its list in the current script and order (the index is
    // shown again when it was hidden), enables sorting for the sortable books only.
    void selectBook(Book book);
    // `setSortOrder`: swaps the displayed list of a sortable book for its twin in the other order;
    // for the Kaumudī books and a hidden index only the checks and buttons change.
    void setSortOrder(SortOrder order);
    // Presses the sort button without touching the menu (a toolbar click while sorting is off).
    void pressSortButton(SortOrder order) { sortAlphaButton_ = order == SortOrder::Alphabetical; }
    // `mFileDev_Click`: switches the script and shows the checked book's list in it.
    void toggleDevanagari();
    // `mViewIndex_Click`: hides the index, or shows it again (in numerical order through
    // selectBook, in alphabetical order the current list).
    void toggleIndex();
    void setIndexShown(bool shown);
    // The index search may show a list of its own choosing (an alphabetical list's numerical twin).
    void showList(IndexListId id);

    // The caption of the index heading: the name of the displayed list's book and "  [Index]".
    std::string indexCaption(const std::array<std::string, 4>& bookNames) const;

private:
    Book checkedBook_ = Book::Astadhyayi;
    Book pressedBookButton_ = Book::Astadhyayi;
    IndexScript indexScript_ = IndexScript::Roman;
    bool sortNumerical_ = true;
    bool sortAlphaButton_ = false;
    bool sortEnabled_ = true;
    bool indexShown_ = true;
    std::optional<IndexListId> displayed_ = IndexListId::E0;
};

} // namespace morvena
