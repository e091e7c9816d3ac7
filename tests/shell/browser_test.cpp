// The real program started offscreen on the sample data: selection by click and by keys, zoom,
// books, script and order, the detail pane and the labels.

#include "shell_fixtures.h"
#include "support/clipped_text.h"

#include "controls/lbl3d.h"
#include "shell/browser_interaction.h"
#include "shell/frm_sutra.h"
#include "shell/parent_window.h"
#include "views/detail_pane.h"
#include "views/rtf_reader.h"
#include "views/sutra_view.h"
#include "views/view_options.h"
#include "platform/twips.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace morvena;
using namespace morvena::testing;

namespace {

// Each test gets its own instance of this fixture and so its own program run on freshly written
// sample data; no selection, zoom or book choice carries over from one test to the next. The
// helpers read state afresh on each call, so they can be used straight after an action.
class Browser : public ::testing::Test {
protected:
    // A failed ASSERT here is fatal, and googletest then skips the test body, so the tests may use
    // the pointers without checking them again.
    void SetUp() override
    {
        // The sample data has to be in the program directory before the browser starts, because
        // the start loads it.
        putSampleData(run.programDir);
        b = run.startBrowser(1280, 800);
        ASSERT_NE(b, nullptr);
        app = run.app.get();
    }

    std::vector<IndexListId> visible() const { return b->visibleLists(); }
    QString ref() const { return b->referenceLabel()->caption(); }
    int cur() const { return app->state().browser.curSutra; }

    // Sends a real left click to the middle of the given row, counted from 0. The list must be the
    // one on show for the click to mean what a user's click means.
    void clickRow(IndexListId id, int row)
    {
        // visualRect gives viewport coordinates, and item views take mouse events on their
        // viewport, so the click goes there and not to the list widget.
        QListView* v = b->indexList(id);
        const QRect r = v->visualRect(v->model()->index(row, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    }

    // The largest point size of the pane's Roman text.
    double romanTextSize() const
    {
        // Stays 0 when the pane holds no Roman fragment, which is why the zoom test first asserts
        // that the size is above 0.
        double size = 0;
        for (QTextBlock blk = b->detailPane()->document()->begin(); blk.isValid(); blk = blk.next())
            for (auto it = blk.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                // The font kind is a custom property on the character format. Fragments of any
                // other kind are passed over, so a larger size in another script cannot hide a
                // change in the Roman text.
                if (f.intProperty(rtfprop::kFontKind) == static_cast<int>(RtfFontKind::Roman))
                    size = std::max(size, f.fontPointSize());
            }
        return size;
    }

    void shot(const QString& name) { saveShot(app->parentWindow(), name); }

    AppRun run;
    // Borrowed from run, which owns the application; the pointer is good only as long as run
    // lives.
    MorvenaApp* app = nullptr;
    frmSutra* b = nullptr;
};

} // namespace

TEST_F(Browser, StartsOnTheFirstSutraWithOneListAndItsLabels)
{
    EXPECT_EQ(visible(), std::vector<IndexListId>{IndexListId::E0});
    EXPECT_EQ(cur(), 1);
    EXPECT_EQ(ref(), QStringLiteral("Rurire: 1.1.001"));
    EXPECT_TRUE(b->numberLabel(0)->caption().startsWith(QStringLiteral("KK: ")));
    EXPECT_TRUE(b->numberLabel(3)->toolTip().startsWith(QStringLiteral("Laghu Kaumudi: ")));
    EXPECT_EQ(b->indexHeading()->caption(), QStringLiteral("Astadhyayi  [Index]"));
    EXPECT_TRUE(b->detailPane()->isVisible());
    EXPECT_FALSE(b->detailPane()->toPlainText().isEmpty());
    EXPECT_TRUE(b->toolBarBand()->isVisible());
    EXPECT_FALSE(b->savePanel()->isVisible()) << "the Save panel is never offered while editing is off";
    // Every menu shows, in order; the windows not yet built are disabled.
    const QStringList menus = {QStringLiteral("&File"), QStringLiteral("&View"), QStringLiteral("S&ort"),
                               QStringLiteral("Sear&ch"), QStringLiteral("&Pratyaharas"),
                               QStringLiteral("Sa&ndhi"), QStringLiteral("Sha&bdarupa"),
                               QStringLiteral("Dhatu&rupa"), QStringLiteral("&Window"), QStringLiteral("&Help")};
    QStringList shown;
    for (QAction* a : b->menuBar()->actions())
        if (a->isVisible())
            shown << a->text();
    EXPECT_EQ(shown, menus);
    // A tool's item and button are enabled exactly when its window is registered.
    for (const CommandInfo& c : commandTable()) {
        // Commands that open no tool window, and those without an action in this browser, have no
        // registration to compare with.
        if (!isToolCommand(c.command) || !b->action(c.command))
            continue;
        EXPECT_EQ(b->action(c.command)->isEnabled(), app->isRegistered(c.command)) << c.item;
        // Not every tool has a toolbar button, so a null result is passed over and not counted as
        // a failure.
        if (QAction* button = b->buttonAction(c.command)) {
            EXPECT_EQ(button->isEnabled(), app->isRegistered(c.command)) << c.key;
        }
    }
    // The Search window comes with the loaded file, and stays out of sight until asked for.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Matching by class name through the meta-object lets the test find the window among the
        // top-level widgets without including its header.
        if (w->inherits("morvena::frmSearch")) {
            EXPECT_FALSE(w->isVisible());
        }
    }
    EXPECT_TRUE(b->menuItem(QStringLiteral("mSearchKashika"))->isEnabled());
    EXPECT_TRUE(b->toolButton(QStringLiteral("search"))->isEnabled());
    EXPECT_TRUE(b->action(Command::Options)->isEnabled());
    EXPECT_TRUE(b->toolButton(QStringLiteral("astadhyayi"))->isChecked());
    EXPECT_TRUE(b->toolButton(QStringLiteral("showindex"))->isChecked());
    EXPECT_TRUE(b->toolButton(QStringLiteral("sortnum"))->isChecked());
    shot(QStringLiteral("01-roman-astadhyayi"));
}

TEST_F(Browser, ClickAndKeysSelectSutras)
{
    // Rows count from 0 and sutras from 1, so row 3 of the numerical list holds sutra 4, which is
    // 1.1.004. From there Down gives 5, two Ups give 3 and Home gives 1.
    clickRow(IndexListId::E0, 3);
    EXPECT_EQ(cur(), 4);
    EXPECT_EQ(ref(), QStringLiteral("Rurire: 1.1.004"));
    QListView* list = b->indexList(IndexListId::E0);
    // The keys are meant for the list, so it holds the focus before they are sent.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(cur(), 5);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(cur(), 3);
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(cur(), 1);

    // A letter opens the search box with the letter; Esc empties and closes it.
    QTest::keyClick(list, Qt::Key_K);
    EXPECT_TRUE(b->indexSearchBox()->isVisible());
    EXPECT_EQ(b->indexSearchBox()->text(), QStringLiteral("k"));
    EXPECT_TRUE(b->searchBoxActive());
    // Typing opened the search box; handing the focus back to the list shows that a further key
    // pressed there is added to the text already in the box.
    list->setFocus();
    // The keypad's full stop must count like a typed character: "k" becomes "k." and does not
    // start a new search.
    QTest::keyClick(list, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(b->indexSearchBox()->text(), QStringLiteral("k."));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(b->indexSearchBox()->isVisible());
    EXPECT_TRUE(b->indexSearchBox()->text().isEmpty());
    EXPECT_FALSE(b->searchBoxActive());
    // A navigation key also closes it and still moves the selection.
    QTest::keyClick(list, Qt::Key_7);
    EXPECT_TRUE(b->indexSearchBox()->isVisible());
    EXPECT_TRUE(b->indexSearchBox()->text().startsWith(QStringLiteral("7")));
    list->setFocus();
    // Read after the digit was typed, because the search may itself have moved the current row.
    // The Down key is then measured from there.
    const int row = list->currentIndex().row();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_FALSE(b->indexSearchBox()->isVisible());
    EXPECT_EQ(list->currentIndex().row(), row + 1);
    // The row's UserRole data carries the sutra number, so the list and the browser state must
    // name the same sutra after the move.
    EXPECT_EQ(cur(), list->currentIndex().data(Qt::UserRole).toInt());
}

TEST_F(Browser, EntriesOfEveryVisibleListShowTheirSutra)
{
    // A click in each list, in both scripts, shows the sūtra the row carries.
    for (int book : {0, 1, 2, 3})
        for (int script : {1, 2})
            for (int order : {0, 1}) {
                // The loops run through 4 x 2 x 2 = 16 combinations in one program run, each
                // starting from what the last one left. The book command is therefore sent only
                // when another book is checked.
                if (b->pane().checkedBook() != static_cast<Book>(book))
                    (book == 0 ? b->runCommand(Command::BookAstadhyayi)
                                                        : book == 1 ? b->runCommand(Command::BookSiddhanta)
                                                        : book == 2 ? b->runCommand(Command::BookLaghu)
                                                                    : b->runCommand(Command::BookAnthology));
                // The Devanagari action is a toggle: triggering it when the wanted script is
                // already on would switch to the other one.
                if (b->pane().indexScript() != static_cast<IndexScript>(script))
                    b->action(Command::Devanagari)->trigger();
                if (order == 1)
                    b->action(Command::SortAlphabetical)->trigger();
                else
                    b->action(Command::SortNumerical)->trigger();
                QApplication::processEvents();
                SCOPED_TRACE(::testing::Message() << "book " << book << " script " << script << " order " << order);
                const std::vector<IndexListId> v = visible();
                ASSERT_EQ(v.size(), 1u);
                // The expected list comes from the same lookup for all combinations, so a book
                // with no alphabetical list needs no special case here.
                const IndexListId expected =
                    currentIndexList(static_cast<Book>(book), static_cast<IndexScript>(script), static_cast<SortOrder>(order));
                EXPECT_EQ(v[0], expected);
                // The book number indexes the names directly; book 2, for instance, gives "Laghu
                // Kaumudi  [Index]".
                EXPECT_EQ(b->indexHeading()->caption().toStdString(), app->state().display.bookNames[book] + "  [Index]");
                IndexListModel* m = b->indexModel(expected);
                ASSERT_GT(m->rowCount(), 1);
                // With more than one row, half the count is at least 1, so the click never falls
                // on row 0. A list of 2 rows gives row 1, one of 9 rows gives row 4.
                const int row = m->rowCount() / 2;
                clickRow(expected, row);
                const int n = m->data(m->index(row), Qt::UserRole).toInt();
                EXPECT_EQ(cur(), n);
                // The label must follow the number the clicked row carries, whatever order the
                // list is in, so the reference is looked up by that number and not by the row.
                EXPECT_EQ(ref().toStdString(), "Rurire: " + app->state().corpus.reference(n));
            }
}

TEST_F(Browser, ChoosingABookScriptOrOrderKeepsTheSutraOnShowAndMarksItInTheList)
{
    // Qt gives a widget the keyboard focus only in an active window, and each change below moves
    // the focus to another list.
    app->parentWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->parentWindow(), 60000)) << "waited 60 s for the window to become active";
    clickRow(IndexListId::E0, 4);
    const int n = cur();
    // The browser starts on sutra 1, so a sutra other than 1 is needed to notice a change that
    // falls back to the start.
    ASSERT_GT(n, 1);
    // Returns the sutra of the single selected row, or 0 when no row or more than one is selected.
    // Sutra numbers start at 1, so 0 cannot be mistaken for one.
    const auto marked = [this](IndexListId id) {
        QListView* v = b->indexList(id);
        const QModelIndexList rows = v->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().data(Qt::UserRole).toInt() : 0;
    };
    // Each change shows another list and gives it the focus; the sūtra on show stays, and the
    // list marks it when it holds it.
    const std::function<void()> changes[] = {
        [this] { b->action(Command::Devanagari)->trigger(); },             // Devanagari, book 0
        [this] { b->action(Command::SortAlphabetical)->trigger(); },    // alphabetical
        [this] { b->runCommand(Command::BookSiddhanta); },           // Siddhānta Kaumudī
        [this] { b->runCommand(Command::BookLaghu); },           // Laghu Kaumudī
        [this] { b->runCommand(Command::BookAnthology); },    // anthology, alphabetical
        [this] { b->action(Command::Devanagari)->trigger(); },             // Roman
        [this] { b->action(Command::SortNumerical)->trigger(); },       // numerical
        [this] { b->runCommand(Command::BookAstadhyayi); },         // Aṣṭādhyāyī
    };
    // The changes build on one another, so their order matters: the Devanagari action, a toggle,
    // occurs twice, and the last change ends on the Roman, numerical Astadhyayi list that the
    // second half of the test clicks in.
    for (const auto& change : changes) {
        change();
        QApplication::processEvents();
        const IndexListId shown = visible().at(0);
        SCOPED_TRACE(indexListTag(shown).data());
        EXPECT_EQ(cur(), n);
        // A book may leave out the sutra on show. Its list must then have no marked row at all,
        // while the sutra itself stays on show.
        if (rowOfSutra(app->state().corpus, shown, n))
            EXPECT_EQ(marked(shown), n);
        else
            EXPECT_EQ(marked(shown), 0);
    }

    // In a list that does not hold the sūtra on show, a click on any row, the first one included,
    // selects.
    int outside = 1; // the first sūtra the Laghu Kaumudī does not teach
    while (rowOfSutra(app->state().corpus, IndexListId::E2, outside))
        ++outside;
    // The Astadhyayi list has sutra n on row n - 1, so if the first sutra missing from the other
    // book were 6, row 5 would be clicked.
    clickRow(IndexListId::E0, outside - 1);
    ASSERT_EQ(cur(), outside);
    b->runCommand(Command::BookLaghu);
    QApplication::processEvents();
    IndexListModel* lk = b->indexModel(IndexListId::E2);
    const int first = lk->data(lk->index(0), Qt::UserRole).toInt();
    // Qt reports a change of the current index only when it really changes. A list may already
    // have row 0 as its current index without showing it as selected, so this click checks that
    // selecting does not rest on that report alone.
    clickRow(IndexListId::E2, 0);
    EXPECT_EQ(cur(), first);
    EXPECT_EQ(marked(IndexListId::E2), first);
}

TEST_F(Browser, EveryListComesIntoViewAsTheFirstOneDid)
{
    // Each list shown for the first time stands where the first one stands, in its script's font
    // and the lists' colours, shows its entries and takes the keys the first one takes.
    const QListView* first = b->indexList(IndexListId::E0);
    const ShellState& st = app->state();
    // Indexed by the numeric value of Book, so the entries must keep the order of that
    // enumeration.
    const Command books[] = {Command::BookAstadhyayi, Command::BookSiddhanta, Command::BookLaghu,
                             Command::BookAnthology};
    std::vector<IndexListId> seen;
    for (Book book : kBooks)
        for (IndexScript script : {IndexScript::Roman, IndexScript::Devanagari})
            for (SortOrder order : {SortOrder::Numerical, SortOrder::Alphabetical}) {
                // The state carries over between passes, so book and script are switched only when
                // they differ; for the script this is essential, as its action toggles.
                if (b->pane().checkedBook() != book)
                    b->runCommand(books[static_cast<int>(book)]);
                if (b->pane().indexScript() != script)
                    b->action(Command::Devanagari)->trigger();
                b->action(order == SortOrder::Alphabetical ? Command::SortAlphabetical : Command::SortNumerical)
                    ->trigger();
                QApplication::processEvents();
                const IndexListId id = currentIndexList(book, script, order);
                // Different combinations can lead to the same list, for example both orders of a
                // book that cannot be sorted. Each list is checked once, and seen ends up holding
                // the distinct ones.
                if (std::find(seen.begin(), seen.end(), id) != seen.end())
                    continue;
                seen.push_back(id);
                SCOPED_TRACE(indexListTag(id).data());
                ASSERT_EQ(visible(), std::vector<IndexListId>{id});
                QListView* list = b->indexList(id);
                // The first list is the yardstick even while it is hidden: all lists share one
                // parent and one place, and only their visibility changes.
                EXPECT_EQ(list->geometry(), first->geometry());
                EXPECT_EQ(list->parentWidget(), first->parentWidget());
                const bool dvn = isDevanagariList(id);
                EXPECT_EQ(list->font().family().toStdString(), dvn ? st.display.dvnFamily : st.display.romanFamily);
                // Devanagari lists are set 2 points below the configured Devanagari size, so a
                // setting of 16 gives a list font of 14; Roman lists use their setting as it is.
                EXPECT_EQ(list->font().pointSize(), dvn ? st.display.dvnFontSize - 2 : st.display.romanFontSize);
                EXPECT_EQ(list->palette().color(QPalette::Base), first->palette().color(QPalette::Base));
                ASSERT_EQ(list->model()->rowCount(), static_cast<int>(st.corpus.indexList(id).size()));
                ASSERT_GT(list->model()->rowCount(), 0);
                EXPECT_FALSE(list->model()->index(0, 0).data().toString().trimmed().isEmpty());
                EXPECT_FALSE(list->visualRect(list->model()->index(0, 0)).isEmpty());
                // A chord opens the search box with its letter, ahead of the menus' access keys.
                list->setFocus();
                // Alt+N types the single letter n with a dot above, U+1E45.
                QTest::keyClick(list, Qt::Key_N, Qt::AltModifier);
                EXPECT_EQ(b->indexSearchBox()->text(), QString::fromUtf8("\u1E45"));
                // Clears the search before the next list is tried; here Esc goes to the box itself
                // and not to the list.
                QTest::keyClick(b->indexSearchBox(), Qt::Key_Escape);
                EXPECT_FALSE(b->searchBoxActive());
            }
    // As many distinct lists must have come up as the table holds; a listed one that no choice of
    // book, script and order opens would show here.
    EXPECT_EQ(seen.size(), kShownIndexLists.size());

    // The lists follow one another in the tab order in the order of the table, after the detail
    // pane and before the back button, and lie under the back button.
    std::vector<QWidget*> chain;
    QWidget* w = b->window();
    // Qt's focus chain is a ring, so the walk ends on returning to the window it began at. The
    // limit of 10000 stops it if the ring never gets back there.
    do {
        chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != b->window() && chain.size() < 10000);
    // Gives a widget's position in the chain, or the chain's length when the widget is not in it.
    const auto at = [&chain](const QWidget* x) { return std::find(chain.begin(), chain.end(), x) - chain.begin(); };
    std::vector<IndexListId> tabOrder(kShownIndexLists.begin(), kShownIndexLists.end());
    // Sorting the table by chain position must leave it unchanged. A list missing from the chain
    // would get the highest position and move to the end.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [&](IndexListId x, IndexListId y) { return at(b->indexList(x)) < at(b->indexList(y)); });
    EXPECT_EQ(tabOrder, std::vector<IndexListId>(kShownIndexLists.begin(), kShownIndexLists.end()));
    EXPECT_LT(at(b->detailPane()), at(b->indexList(kShownIndexLists.front())));
    EXPECT_GT(at(b->interaction()->pbBack()), at(b->indexList(kShownIndexLists.back())));
    // A back button missing from the chain would get the chain's length as its position and pass
    // the check above, so its presence is checked separately.
    EXPECT_LT(at(b->interaction()->pbBack()), static_cast<std::ptrdiff_t>(chain.size()));
    // A widget's children are kept in stacking order, the lowest first, so a smaller index means
    // lying further below.
    const QObjectList stack = b->panesPanel()->children();
    const qsizetype back = stack.indexOf(b->interaction()->pbBack());
    ASSERT_GE(back, 0);
    for (IndexListId id : kShownIndexLists)
        EXPECT_LT(stack.indexOf(b->indexList(id)), back) << indexListTag(id).data();
}

TEST_F(Browser, DevanagariListsShowDevanagariAndRomanListsIast)
{
    IndexListModel* d0 = b->indexModel(IndexListId::D0);
    IndexListModel* e0 = b->indexModel(IndexListId::E0);
    ASSERT_GT(d0->rowCount(), 0);
    const QString dv = d0->data(d0->index(0)).toString();
    EXPECT_TRUE(dv.startsWith(QStringLiteral(" 1.1.001 - ")));
    bool devanagari = false;
    // The prefix " 1.1.001 - " is 11 characters long: one space, seven for the reference and three
    // for the dash with its spaces. Only the text after it is searched for characters of the
    // Devanagari block, U+0900 to U+097F.
    for (QChar c : dv.mid(11))
        devanagari = devanagari || (c.unicode() >= 0x0900 && c.unicode() <= 0x097F);
    EXPECT_TRUE(devanagari) << dv.toStdString();
    // U+FFFD is the replacement character that stands in for input that could not be decoded.
    EXPECT_FALSE(dv.contains(QChar(0xFFFD)));
    // In the Roman list the range U+0080 to U+009F holds only control codes, where a byte taken
    // over unconverted would land. A properly decoded letter such as ā, U+0101, lies outside it.
    const QString ro = e0->data(e0->index(0)).toString();
    EXPECT_TRUE(ro.startsWith(QStringLiteral(" 1.1.001 - ")));
    // No byte of the Roman encoding is left undecoded in the list.
    for (int r = 0; r < e0->rowCount(); ++r)
        for (QChar c : e0->data(e0->index(r)).toString())
            EXPECT_FALSE(c.unicode() >= 0x80 && c.unicode() < 0xA0) << r;
}

TEST_F(Browser, ZoomChangesTheTextSizeWithinFiveSteps)
{
    clickRow(IndexListId::E0, 2);
    const QString text = b->detailPane()->toPlainText();
    const double normal = romanTextSize();
    ASSERT_GT(normal, 0);
    b->action(Command::ZoomIn)->trigger();
    EXPECT_EQ(app->state().display.zoomLevel, 2);
    EXPECT_GT(romanTextSize(), normal);
    EXPECT_EQ(cur(), 3);
    // From level 2 the first three presses reach 5; the other two must change nothing.
    for (int i = 0; i < 5; ++i)
        b->pressToolbarButton(Command::ZoomIn);
    EXPECT_EQ(app->state().display.zoomLevel, 5);
    // The items and the buttons follow the zoom level as it changes, not only when the View
    // menu opens.
    EXPECT_FALSE(b->action(Command::ZoomIn)->isEnabled());
    EXPECT_FALSE(b->toolButton(QStringLiteral("zoomin"))->isEnabled());
    EXPECT_TRUE(b->action(Command::ZoomNormal)->isEnabled());
    EXPECT_TRUE(b->toolButton(QStringLiteral("zoomout"))->isEnabled());
    const double largest = romanTextSize();
    b->action(Command::ZoomOut)->trigger();
    EXPECT_EQ(app->state().display.zoomLevel, 4);
    EXPECT_LT(romanTextSize(), largest);
    b->action(Command::ZoomNormal)->trigger();
    EXPECT_EQ(app->state().display.zoomLevel, 1);
    // Back at level 1 the size must equal the starting one, so the steps in between may leave no
    // rounding behind.
    EXPECT_DOUBLE_EQ(romanTextSize(), normal);
    b->action(Command::ZoomOut)->trigger();
    // Level 1 is both the normal size and the lowest level, so zooming out from there has no
    // effect.
    EXPECT_EQ(app->state().display.zoomLevel, 1);
    EXPECT_FALSE(b->action(Command::ZoomNormal)->isEnabled());
    EXPECT_FALSE(b->action(Command::ZoomOut)->isEnabled());
    EXPECT_FALSE(b->toolButton(QStringLiteral("zoomout"))->isEnabled());
    EXPECT_TRUE(b->toolButton(QStringLiteral("zoomin"))->isEnabled());
    // The button on the toolbar is the one the user sees.
    auto* zoomOutButton = b->toolBar()->findChild<QToolButton*>(QStringLiteral("zoomout"));
    ASSERT_NE(zoomOutButton, nullptr);
    EXPECT_FALSE(zoomOutButton->isEnabled());
    // One step up to level 2 makes the button usable again, and the mouse click on it then brings
    // the level back to 1.
    b->pressToolbarButton(Command::ZoomIn);
    EXPECT_TRUE(zoomOutButton->isEnabled());
    QTest::mouseClick(zoomOutButton, Qt::LeftButton);
    EXPECT_EQ(app->state().display.zoomLevel, 1);
    // Zooming renders the pane anew, yet it must change neither the text nor the chosen sutra.
    EXPECT_EQ(b->detailPane()->toPlainText(), text);
    EXPECT_EQ(cur(), 3);
}

TEST_F(Browser, IndexToggleHidesAndShowsTheListAndMovesTheDetailPane)
{
    const int paneWidth = b->detailPane()->width();
    b->pressToolbarButton(Command::HideIndex);
    EXPECT_TRUE(visible().empty());
    EXPECT_FALSE(b->indexFrame()->isVisible());
    EXPECT_FALSE(b->action(Command::ViewIndex)->isChecked());
    // With no list on show there is nothing to sort.
    EXPECT_FALSE(b->sortMenu()->isEnabled());
    // The detail pane takes over the room the index gives up.
    EXPECT_GT(b->detailPane()->width(), paneWidth);
    // A resize keeps the index hidden.
    app->parentWindow()->resize(1100, 700);
    QApplication::processEvents();
    EXPECT_TRUE(visible().empty());
    // The menu item undoes what the toolbar button did: both work on the same state, and the list
    // shown before comes back.
    b->action(Command::ViewIndex)->trigger();
    EXPECT_EQ(visible(), std::vector<IndexListId>{IndexListId::E0});
    EXPECT_TRUE(b->indexFrame()->isVisible());
    EXPECT_TRUE(b->toolButton(QStringLiteral("showindex"))->isChecked());
}

TEST_F(Browser, OptionsDialogOpensBesideTheSidePanel)
{
    // The dialog opens modally; its place is read while it waits, then Esc closes it.
    QWidget* panel = b->findChild<QWidget*>(QStringLiteral("frPanel"));
    ASSERT_NE(panel, nullptr);
    frmOptions* dlg = b->viewOptions()->options();
    QPoint placed;
    bool wasShown = false;
    // The timer has to be set before the action is triggered, because the modal dialog blocks that
    // call. It fires inside the dialog's own event loop, and its Esc lets the call return.
    QTimer::singleShot(0, dlg, [&] {
        wasShown = dlg->isVisible();
        placed = dlg->frameGeometry().topLeft();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    b->action(Command::Options)->trigger();
    ASSERT_TRUE(wasShown);
    // A twip is 1/1440 inch. At 96 dpi the 50 twips beside the panel are about 3 pixels, and the
    // 600 twips below the browser's top are 40.
    const double dpi = logicalDpi(b);
    const QPoint panelRight = panel->mapToGlobal(QPoint(panel->width(), 0));
    const QPoint browserTop = b->mapToGlobal(QPoint(0, 0));
    // One pixel of rounding between the panel's edges and the dialog's place.
    EXPECT_NEAR(placed.x(), panelRight.x() + twipsToPixels(50, dpi), 1);
    EXPECT_GT(placed.x(), panelRight.x()) << "the dialog does not cover the side panel";
    EXPECT_EQ(placed.y(), browserTop.y() + twipsToPixels(600, dpi));
}

// Options and About are fixed tool dialogs: no minimise and no maximise button. A window manager
// that minimises one anyway (with the window under it, as it does a transient window) would leave
// the program blocked; activating another window of the program brings both back.
TEST_F(Browser, OptionsAndAboutOfferNoMinimiseAndComeBackWhenMinimisedAnyway)
{
    // A second window of the program is needed, because activating it is what should bring the
    // minimised windows back.
    b->action(Command::Sandhi)->trigger();
    QWidget* other = app->toolWindow(Command::Sandhi);
    ASSERT_NE(other, nullptr);
    QWidget* top = app->parentWindow();
    // An ASSERT that fails in here leaves only this lambda, not the test, so the caller must cope
    // with a dialog that is still open.
    const auto tryDialog = [&](QWidget* dialog) {
        const std::string name = dialog->objectName().toStdString();
        ASSERT_TRUE(dialog->isVisible()) << name;
        ASSERT_EQ(QApplication::activeModalWidget(), dialog) << name;
        EXPECT_EQ(dialog->windowType(), Qt::Tool) << name;
        EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << name;
        // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << name << " is of a fixed size";

        // Plays the part of the window manager by minimising both the dialog and the window under
        // it.
        dialog->setWindowState(Qt::WindowMinimized);
        top->setWindowState(top->windowState() | Qt::WindowMinimized);
        QApplication::processEvents();
        ASSERT_TRUE(dialog->isMinimized()) << name;
        other->activateWindow();
        // Activating and restoring can each queue further events, so one pass may not be enough to
        // see the result.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_FALSE(dialog->isMinimized()) << name;
        EXPECT_FALSE(top->isMinimized()) << name;
        EXPECT_TRUE(dialog->isVisible()) << name;
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << name;
    };

    frmOptions* options = b->viewOptions()->options();
    bool tried = false;
    QTimer::singleShot(0, options, [&] {
        tried = true;
        tryDialog(options);
        // If a check failed before Esc was sent, the dialog would still be running and the trigger
        // call below would never return.
        if (options->isVisible())
            options->reject();
    });
    b->action(Command::Options)->trigger();
    EXPECT_TRUE(tried);

    b->action(Command::About)->trigger();
    QWidget* about = app->toolWindow(Command::About);
    ASSERT_NE(about, nullptr);
    // About does not block its caller: trigger has already returned while the dialog is still up
    // as the active modal window, so it is tried directly and without a timer.
    tryDialog(about);
}

TEST_F(Browser, AMinimisedBrowserIsNotLaidOutAndARestoredOneIs)
{
    const QRectF pane = b->lastLayout().rtbE;
    const QSize size = b->size();
    b->resize(size.width() + 200, 0); // no inner height: the layout keeps the last one
    QApplication::processEvents();
    EXPECT_EQ(b->lastLayout().rtbE, pane);
    // The width stays as set before and only the height comes back, so the wider pane below shows
    // that the layout now takes up the 200 extra pixels.
    b->resize(size.width() + 200, size.height());
    QApplication::processEvents();
    EXPECT_GT(b->lastLayout().rtbE.width(), pane.width());
    EXPECT_EQ(visible(), std::vector<IndexListId>{IndexListId::E0});
}

TEST_F(Browser, SortButtonInABookWithoutSortingOnlyPressesTheButton)
{
    b->runCommand(Command::BookLaghu);
    EXPECT_EQ(visible(), std::vector<IndexListId>{IndexListId::E2});
    // This book has one fixed order. The button goes down, but the list, the checked menu item and
    // the stored order all stay numerical.
    b->pressToolbarButton(Command::SortAlphabetical);
    EXPECT_EQ(visible(), std::vector<IndexListId>{IndexListId::E2});
    EXPECT_TRUE(b->toolButton(QStringLiteral("sortalpha"))->isChecked());
    EXPECT_TRUE(b->action(Command::SortNumerical)->isChecked());
    EXPECT_EQ(app->state().browser.sortOrder, SortOrder::Numerical);
    EXPECT_EQ(b->indexHeading()->caption(), QStringLiteral("Laghu Kaumudi  [Index]"));
}

TEST_F(Browser, ScreenshotsOfEachBookInBothScripts)
{
    b->runCommand(Command::BookSiddhanta);
    shot(QStringLiteral("02-roman-siddhanta"));
    b->runCommand(Command::BookLaghu);
    shot(QStringLiteral("03-roman-laghu"));
    b->runCommand(Command::BookAnthology);
    shot(QStringLiteral("04-roman-anthology"));
    b->runCommand(Command::BookAstadhyayi);
    // Only the Astadhyayi and the anthology are shown alphabetically here. Since the order
    // persists, it is set back to numerical before the other two books are pictured again.
    b->runCommand(Command::SortAlphabetical);
    clickRow(IndexListId::Ex0, 5);
    shot(QStringLiteral("05-roman-astadhyayi-alphabetical"));
    // Toggled once only, so all the pictures from here on are in Devanagari.
    b->runCommand(Command::Devanagari);
    shot(QStringLiteral("06-devanagari-astadhyayi-alphabetical"));
    b->runCommand(Command::SortNumerical);
    shot(QStringLiteral("07-devanagari-astadhyayi"));
    b->runCommand(Command::BookSiddhanta);
    shot(QStringLiteral("08-devanagari-siddhanta"));
    b->runCommand(Command::BookLaghu);
    shot(QStringLiteral("09-devanagari-laghu"));
    b->runCommand(Command::BookAnthology);
    b->runCommand(Command::SortAlphabetical);
    shot(QStringLiteral("10-devanagari-anthology-alphabetical"));
    // The end state confirms that the commands took effect in turn: anthology, Devanagari,
    // alphabetical.
    EXPECT_EQ(visible(), std::vector<IndexListId>{IndexListId::Dx3});
}

TEST_F(Browser, RightOrMiddleButtonInAListAndAnyButtonOnTheCaptionOpenTheSortPopup)
{
    QMenu* popup = app->viewOptions()->pop()->mSort;
    QListView* list = b->indexList(IndexListId::E0);
    const QPoint p = list->visualRect(list->model()->index(2, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    EXPECT_FALSE(popup->isVisible());
    const int shown = cur();
    // The popup opens on the press, so no release is sent. Hiding it after each pass makes the
    // second button prove that it opens the popup by itself.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(list->viewport(), button, {}, p);
        EXPECT_TRUE(popup->isVisible());
        popup->hide();
    }
    // The left click above chose the sutra of this row; the presses of the other buttons must
    // leave that choice as it was.
    EXPECT_EQ(cur(), shown) << "the popup buttons do not select";
    QTest::mousePress(b->indexHeading(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
    // The popup's book items act like the File menu's.
    app->viewOptions()->pop()->mFile[2]->trigger(); // Siddhanta Kaumudi
    EXPECT_EQ(visible(), std::vector<IndexListId>{IndexListId::E1});
    EXPECT_EQ(app->state().browser.curBook, Book::Siddhanta);
    EXPECT_TRUE(b->action(Command::BookSiddhanta)->isChecked());
}

// At the sizes of a large and a small screen, in both scripts, every caption, label, button and
// list heading of the browser stands whole.
TEST(BrowserTexts, EveryTextFitsInBothScripts)
{
    for (const QSize size : {QSize(1600, 970), QSize(1024, 740)}) {
        // Each size gets a program run of its own, so the layout is built for that size from the
        // start and not reached by resizing.
        AppRun run;
        putSampleData(run.programDir);
        frmSutra* b = run.startBrowser(size.width(), size.height());
        ASSERT_NE(b, nullptr);
        for (bool devanagari : {false, true}) {
            if (b->action(Command::Devanagari)->isChecked() != devanagari)
                b->action(Command::Devanagari)->trigger();
            QApplication::processEvents();
            // Comparing with an empty list, instead of testing for emptiness, makes a failure
            // print the texts that are cut off.
            EXPECT_EQ(morvena::testing::clippedTexts(run.app->parentWindow()), std::vector<std::string>{})
                << size.width() << "x" << size.height() << (devanagari ? " Devanagari" : " Roman");
        }
        // Ends this program run before the next size starts another.
        run.app->shutdown();
    }
}

// The detail pane, locked, tells each run whose own font has all its characters to look in that
// font only. Every sūtra of the shipped file, at the normal size and zoomed, must show exactly as
// the same document shows where one may type (where runs keep their stand-in fonts).
TEST(BrowserPane, LockedPaneShowsEverySutraAsAPaneOneMayTypeInto)
{
    AppRun run;
    putSampleData(run.programDir);
    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    frmSutra* b = app.browser();
    ASSERT_TRUE(b->detailPane()->isLocked());
    // Documents built outside the pane need its default font, or runs that name no font of their
    // own would be measured differently.
    const QFont paneFont = b->detailPane()->document()->defaultFont();
    const int count = app.state().corpus.sutraCount();
    ASSERT_GT(count, 0);
    // Lays out and paints one document away from the screen and returns the picture with the
    // document's bytes, so that look and content can be compared separately.
    auto render = [&](const std::string& rtf, bool readOnly) {
        QTextDocument doc;
        doc.setDefaultFont(paneFont);
        RtfReadOptions options;
        options.readOnly = readOnly;
        readRtfIntoDocument(&doc, rtf, options);
        // Both readings wrap at the same width, so a difference in the pictures can come only from
        // how the fonts were chosen.
        doc.setTextWidth(560);
        // The cast drops the fraction of the height and the extra pixel makes up for it: a height
        // of 300.6 gives an image of 301 rows, so the last line is not cut.
        QImage image(560, static_cast<int>(doc.size().height()) + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        doc.drawContents(&p);
        // The painter must let go of the image before it is returned.
        p.end();
        return std::make_pair(image, documentBytes(&doc));
    };
    int compared = 0;
    // The zoom carries over between passes: the first runs at the normal level 1, the second after
    // two steps, at level 3.
    for (int zoomIns : {0, 2}) {
        for (int i = 0; i < zoomIns; ++i)
            b->runCommand(Command::ZoomIn);
        // Takes sutras 1 to 8 one by one and then every 37th, so 45, 82, 119 and so on, which
        // samples the whole file without drawing each entry twice.
        for (int n = 1; n <= count; n += (n < 8 ? 1 : 37)) {
            b->selectSutra(n);
            // The RTF last put into the pane, so both readings start from exactly what the browser
            // showed at this zoom.
            const std::string rtf = b->view()->lastDocument();
            if (rtf.empty())
                continue;
            SCOPED_TRACE("sutra " + std::to_string(n) + ", zoomed in " + std::to_string(zoomIns) + " times");
            const auto alone = render(rtf, true);
            const auto withStandIns = render(rtf, false);
            EXPECT_EQ(alone.second, withStandIns.second);
            // A different height means that the lines broke differently; comparing pixels would
            // then add nothing.
            ASSERT_EQ(alone.first.size(), withStandIns.first.size());
            EXPECT_TRUE(alone.first == withStandIns.first);
            ++compared;
        }
    }
    // Empty documents are skipped, so without a minimum the test could pass having compared next
    // to nothing. Sutras 1 to 8 at both zooms give at most 16, so some later ones must have been
    // compared too.
    EXPECT_GT(compared, 20);
}
