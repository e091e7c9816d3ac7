// The browser's index pane: the twelve index lists and their model, the book, script and order
// that choose the list on show, and the keys typed into a list that open the index search box.

#include "shell/frm_sutra.h"

#include "controls/lbl3d.h"
#include "platform/busy_cursor.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "platform/win_keys.h"
#include "script/display_codec.h"
#include "script/key_chords.h"
#include "shell/browser_interaction.h"
#include "shell/frm_sutra_parts.h"
#include "views/detail_pane.h"
#include "views/sutra_view.h"
#include "views/view_options.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace morvena {

IndexListModel::IndexListModel(bool devanagari, QObject* parent) : QAbstractListModel(parent), devanagari_(devanagari)
{
}

void IndexListModel::clear()
{
    beginResetModel();
    source_ = nullptr;
    entries_ = nullptr;
    shown_.clear();
    sutras_.clear();
    endResetModel();
}

void IndexListModel::setSource(std::function<const std::vector<IndexEntry>&()> source)
{
    beginResetModel();
    entries_ = nullptr;
    shown_.clear();
    sutras_.clear();
    source_ = std::move(source);
    endResetModel();
}

void IndexListModel::takeEntries(const std::vector<IndexEntry>& entries) const
{
    entries_ = &entries;
    shown_.assign(entries.size(), QString());
    sutras_.clear();
    sutras_.reserve(entries.size());
    for (const IndexEntry& e : entries)
        sutras_.push_back(e.sutra);
}

int IndexListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    readSource();
    return static_cast<int>(shown_.size());
}

QVariant IndexListModel::data(const QModelIndex& index, int role) const
{
    readSource();
    if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(shown_.size()))
        return {};
    if (role == Qt::DisplayRole) {
        const auto row = static_cast<std::size_t>(index.row());
        QString& shown = shown_[row];
        // The entries are read while they are the ones set: a reload refills the model at once.
        if (shown.isNull() && entries_ && row < entries_->size() && (*entries_)[row].sutra == sutras_[row])
            shown = QString::fromStdString(indexEntryDisplayText((*entries_)[row].text, devanagari_));
        return shown.isNull() ? QString(QLatin1String("")) : shown;
    }
    if (role == Qt::UserRole)
        return sutras_[static_cast<std::size_t>(index.row())];
    return {};
}

void frmSutra::createIndexLists()
{
    // The models are made now, each list's view when the list is first needed.
    for (IndexListId id : kShownIndexLists)
        models_[id] = new IndexListModel(isDevanagariList(id), this);
    listsFollow_ = previousInFocusChain();
}

QListView* frmSutra::makeIndexList(IndexListId id)
{
    IndexListModel* model = models_.at(id);
    auto* view = new QListView(picSutra);
    view->setObjectName(QStringLiteral("lstPni") + QString::fromUtf8(indexListTag(id).data(),
                                                                     static_cast<int>(indexListTag(id).size())));
    view->setModel(model);
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette pal = view->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    view->setPalette(pal);
    view->hide();
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // The click action runs when the selected entry changes (a click, a key, or a selection
    // made by the program), not when the list only moves its current row: a list that takes
    // the focus must not select its first entry by that alone.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, id](const QItemSelection& selected, const QItemSelection&) {
                if (!selected.indexes().isEmpty())
                    indexList_Click(id, selected.indexes().front().row());
            });
    applyListFont(id, view);
    if (arranged_)
        view->setGeometry(toPx(layout_.indexList, logicalDpi(this)));
    // In the stacking order the lists lie under what was made after them (the back button), and
    // in the tab order they follow one another, after the panes, in the order of the table.
    if (interaction_) {
        interaction_->watchIndexList(view);
        if (QWidget* back = interaction_->pbBack())
            view->stackUnder(back);
    }
    QWidget* before = listsFollow_;
    for (IndexListId earlier : kShownIndexLists) {
        if (earlier == id)
            break;
        if (const auto it = lists_.find(earlier); it != lists_.end())
            before = it->second;
    }
    // Tab skips what takes no focus, so the list goes after the last widget before it that does.
    while (before && before != view && before->focusPolicy() == Qt::NoFocus)
        before = before->previousInFocusChain();
    if (before && before != view)
        QWidget::setTabOrder(before, view);
    lists_[id] = view;
    return view;
}

QListView* frmSutra::indexList(IndexListId id)
{
    if (const auto it = lists_.find(id); it != lists_.end())
        return it->second;
    return models_.count(id) ? makeIndexList(id) : nullptr;
}

IndexListModel* frmSutra::indexModel(IndexListId id) const
{
    const auto it = models_.find(id);
    return it == models_.end() ? nullptr : it->second;
}

std::optional<IndexListId> frmSutra::listOf(const QObject* widget) const
{
    for (const auto& [id, view] : lists_)
        if (view == widget || view->viewport() == widget)
            return id;
    return std::nullopt;
}

void frmSutra::fillIndexLists()
{
    // Each list is read from the corpus when it is first shown or searched: most never are in a
    // session, and the corpus makes the sorted ones on first use.
    for (IndexListId id : kShownIndexLists)
        models_[id]->setSource([this, id]() -> const std::vector<IndexEntry>& { return s_.corpus.indexList(id); });
    applyListFonts();
}

void frmSutra::applyListFonts()
{
    // A script whose font is missing keeps the font its lists had.
    if (s_.display.romanFontOk)
        listFonts_[0] = ListFont{QString::fromStdString(s_.display.romanFamily), s_.display.romanFontSize};
    if (s_.display.dvnFontOk)
        listFonts_[1] = ListFont{QString::fromStdString(s_.display.dvnFamily), s_.display.dvnFontSize - 2};
    for (auto& [id, view] : lists_)
        applyListFont(id, view);
    if (s_.display.romanFontOk) {
        QFont f = tbIdxSearch->font();
        f.setFamily(QString::fromStdString(s_.display.romanFamily));
        f.setPointSize(s_.display.romanFontSize);
        tbIdxSearch->setFont(f);
    }
}

void frmSutra::applyListFont(IndexListId id, QListView* view) const
{
    const std::optional<ListFont>& font = listFonts_[isDevanagariList(id) ? 1 : 0];
    if (!font)
        return;
    QFont f = view->font();
    f.setFamily(font->family);
    f.setPointSize(font->points);
    view->setFont(f);
}

std::vector<IndexListId> frmSutra::visibleLists() const
{
    std::vector<IndexListId> out;
    for (const auto& [id, view] : lists_)
        if (view->isVisibleTo(picSutra))
            out.push_back(id);
    return out;
}

void frmSutra::selectRow(IndexListId id, int row)
{
    QListView* view = indexList(id);
    IndexListModel* model = indexModel(id);
    if (!view || !model || row < 0 || row >= model->rowCount())
        return;
    const QModelIndex index = model->index(row);
    if (view->currentIndex().row() == row && view->selectionModel()->isSelected(index)) {
        indexList_Click(id, row); // selected already: shown again
        return;
    }
    view->setCurrentIndex(index);
}

void frmSutra::indexList_Click(IndexListId id, int row)
{
    const bool alphabetical = id == IndexListId::Ex0 || id == IndexListId::Ex3;
    std::optional<BusyCursor> busy;
    if (alphabetical)
        busy.emplace();
    if (std::optional<int> n = sutraOfRow(s_.corpus, id, row))
        selectSutra(*n);
}

void frmSutra::applyMenuState()
{
    const std::array<Command, 4> books = {Command::BookAstadhyayi, Command::BookSiddhanta, Command::BookLaghu,
                                          Command::BookAnthology};
    for (Book b : kBooks)
        action(books[bookIndex(b)])->setChecked(pane_.checkedBook() == b);
    action(Command::Devanagari)->setChecked(pane_.devanagariChecked());
    action(Command::SortNumerical)->setChecked(pane_.sortNumericalChecked());
    action(Command::SortAlphabetical)->setChecked(pane_.sortAlphabeticalChecked());
    mSort->setEnabled(pane_.sortEnabled());
    mSort->menuAction()->setEnabled(pane_.sortEnabled());
    action(Command::ViewIndex)->setChecked(pane_.indexShown());
    groupButtons_[books[bookIndex(pane_.pressedBookButton())]]->setChecked(true);
    groupButtons_[pane_.indexShown() ? Command::ShowIndex : Command::HideIndex]->setChecked(true);
    groupButtons_[pane_.sortAlphaButtonPressed() ? Command::SortAlphabetical : Command::SortNumerical]->setChecked(true);
    if (viewOptions_) {
        viewOptions_->showBookChecks(pane_.checkedBook());
        viewOptions_->showSortChecks(pane_.sortNumericalChecked() ? SortOrder::Numerical : SortOrder::Alphabetical,
                                     pane_.sortEnabled());
    }
}

void frmSutra::applyIndexPane()
{
    const std::optional<IndexListId> shown = s_.flags.loadingData ? std::nullopt : pane_.displayed();
    // Hide first, then show: at no moment are two lists visible.
    for (auto& [id, view] : lists_)
        if (!shown || id != *shown)
            view->hide();
    if (shown) {
        markCurrentSutra(*shown);
        indexList(*shown)->show();
    }
    frIndex->setVisible(pane_.indexShown());
    const Book book = pane_.checkedBook();
    panel.imgPnl[1]->setPixmap(titleStrip(book == Book::Anthology ? Book::Astadhyayi : book));
    if (shown)
        s_.browser.curListTag = std::string(indexListTag(*shown));
}

void frmSutra::markCurrentSutra(IndexListId id)
{
    // The list that comes into view marks the sūtra on show, without selecting it again; a list
    // that does not hold it marks nothing.
    QListView* view = indexList(id);
    IndexListModel* model = indexModel(id);
    if (!view || !model || model->rowCount() == 0)
        return;
    const std::optional<int> row = rowOfSutra(s_.corpus, id, s_.browser.curSutra);
    const QModelIndex current = view->currentIndex();
    if (row && current.row() == *row && view->selectionModel()->isSelected(current))
        return;
    {
        const QSignalBlocker quiet(view->selectionModel());
        if (row)
            view->selectionModel()->setCurrentIndex(model->index(*row), QItemSelectionModel::ClearAndSelect);
        else
            view->selectionModel()->clearSelection();
    }
    if (row)
        view->scrollTo(model->index(*row));
    view->viewport()->update();
}

void frmSutra::selectBook(Book book)
{
    pane_.selectBook(book);
    applyIndexPane();
    applyMenuState();
    if (pane_.displayed())
        if (QListView* v = indexList(*pane_.displayed()); v && v->isVisible())
            v->setFocus();
    setIndexCaption();
}

void frmSutra::setSortOrder(SortOrder order)
{
    pane_.setSortOrder(order);
    applyIndexPane();
    applyMenuState();
}

void frmSutra::setIndexCaption()
{
    std::array<std::string, 4> names = s_.display.bookNames;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].empty())
            names[i] = kBookNames[i];
    lbl3DIndex->setCaption(QString::fromStdString(pane_.indexCaption(names)));
}

void frmSutra::bookChosen(Book book)
{
    selectBook(book);
    s_.browser.curBook = book;
}

void frmSutra::mFileDev_Click()
{
    pane_.toggleDevanagari();
    s_.browser.indexScript = pane_.indexScript();
    selectBook(pane_.checkedBook());
}

void frmSutra::sortChosen(SortOrder order)
{
    // With the Sort menu off (books 1 and 2) nothing changes; the menu shows its state again.
    if (!pane_.sortEnabled()) {
        applyMenuState();
        return;
    }
    setSortOrder(order);
    s_.browser.sortOrder = order;
}

void frmSutra::mViewIndex_Click()
{
    if (!pane_.indexShown()) {
        pane_.setIndexShown(true);
        if (pane_.sortNumericalChecked())
            selectBook(pane_.checkedBook());
        else
            applyIndexPane();
    } else {
        pane_.setIndexShown(false);
        applyIndexPane();
    }
    applyMenuState();
    arrangeSutraForm();
}

void frmSutra::openSortPopup()
{
    if (viewOptions_ && viewOptions_->pop() && viewOptions_->pop()->mSort)
        viewOptions_->pop()->mSort->popup(QCursor::pos());
}

void frmSutra::openSearchBox()
{
    tbIdxSearch->show();
    tbIdxSearch->raise();
    searchBoxActive_ = true;
    tbIdxSearch->setFocus();
}

void frmSutra::showIndexList(IndexListId id)
{
    pane_.showList(id);
    applyIndexPane();
}

void frmSutra::closeSearchBox()
{
    if (!tbIdxSearch->isVisible())
        return;
    tbIdxSearch->clear();
    tbIdxSearch->hide();
    searchBoxActive_ = false;
}

void frmSutra::typeIntoSearchBox(const QString& text)
{
    // A digit is typed as a key of the box, so that the box's own key handling (automatic points)
    // applies.
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 0x80) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + text.at(0).digitValue(), Qt::NoModifier, text);
        QCoreApplication::sendEvent(tbIdxSearch, &press);
        return;
    }
    tbIdxSearch->insert(text);
}

bool frmSutra::listKeyDown(IndexListId id, QKeyEvent* key)
{
    const std::uint16_t code = windowsKeyCode(*key);
    const std::uint16_t shift = windowsModifierBits(key->modifiers());
    const bool alphabeticalRoman = id == IndexListId::Ex0 || id == IndexListId::Ex3;
    if (code == 27 && shift == 0 && !alphabeticalRoman) {
        if (onBackRule)
            onBackRule();
        closeSearchBox();
        return true;
    }
    if (code >= 65 && code <= 90) {
        openSearchBox();
        if (shift == 0) {
            typeIntoSearchBox(QString(QChar(static_cast<char16_t>(code + 32))));
        } else {
            const ChordResult r = romanKeyDownBothCases(code, shift, true);
            if (r.typesSomething())
                typeIntoSearchBox(romanDisplayText(r.text));
        }
        return true;
    }
    if (code == kGraveKey) {
        // The key left of 1 types ñ (Ñ with Shift) on every layout, as it does in the box.
        const ChordResult r = romanKeyDownBothCases(code, shift, true);
        if (!r.typesSomething())
            return false;
        openSearchBox();
        typeIntoSearchBox(romanDisplayText(r.text));
        return true;
    }
    if (code >= 48 && code <= 57 && (shift & (kCtrlBit | kAltBit)) == 0) {
        openSearchBox();
        typeIntoSearchBox(QString(QChar(static_cast<char16_t>(code))));
        return true;
    }
    if (code >= 106 && code <= 111) {
        openSearchBox();
        typeIntoSearchBox(QString(QChar(static_cast<char16_t>(code - 64))));
        return true;
    }
    if (code == 191 || code == 189) {
        openSearchBox();
        typeIntoSearchBox(code == 191 ? QStringLiteral("/") : QStringLiteral("-"));
        return true;
    }
    if (code == 27 || code == 33 || code == 34 || code == 35 || code == 36 || code == 38 || code == 40) {
        closeSearchBox();
        return false; // the key still moves the selection
    }
    return false;
}

} // namespace morvena
