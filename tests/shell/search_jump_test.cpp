// The Search window inside the running program, offscreen: the Search menu opens it on its topic,
// and a hit or a report line sends the browser to its sūtra in every book, with the back button
// returning to the Search window.

#include "support/search_fixture.h"
#include "shell_fixtures.h"

#include "corpus/word_index.h"
#include "script/display_codec.h"
#include "shell/browser_interaction.h"
#include "shell/frm_sutra.h"
#include "shell/parent_window.h"
#include "shell/search_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace morvena;
using namespace morvena::testing;

namespace {

class SearchJump : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeSearchFixture((run.programDir / "sutra.pni").string());
        WordIndexSource words;
        words.wordsE[0] = {iastToRoman("adeṅguṇaḥ"), iastToRoman("guṇa"), iastToRoman("māt")};
        ASSERT_TRUE(writeWordIndexFile(run.programDir / "rurire.idx", words));
        app = &run.make(true);
        ASSERT_TRUE(app->Main());
        app->parentWindow()->resize(1200, 800);
        b = app->browser();
        QApplication::processEvents();
        // The Search window is not made while the program starts, but when a Search item first
        // asks for it.
        ASSERT_EQ(b->findChild<frmSearch*>(), nullptr);
        ASSERT_TRUE(b->menuItem(QStringLiteral("mSearchSutra"))->isEnabled());
    }

    // Opens the Search window from the menu, as the user does.
    void open(const char* item)
    {
        b->menuItem(QString::fromLatin1(item))->trigger();
        win = b->findChild<frmSearch*>();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win, app->searchWindow());
    }

    void search(const QString& topic, const QString& word)
    {
        open("mSearchSutra");
        win->coSTopic->setEditText(topic);
        win->coWord->setEditText(word);
        win->getRecToSearch();
        ASSERT_TRUE(win->waitForSearch()) << "waited 60 s for the search to end";
    }

    int cur() const { return app->state().browser.curSutra; }

    AppRun run;
    MorvenaApp* app = nullptr;
    frmSutra* b = nullptr;
    frmSearch* win = nullptr;
};

TEST_F(SearchJump, MenuOpensTheWindowOnItsTopic)
{
    open("mSearchLaghu");
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->coSTopic->currentText(), QStringLiteral("Laghu Kaumudi"));
    // The word list came with the file.
    ASSERT_EQ(win->lstWIdxE0->model()->rowCount(), 3);
    EXPECT_EQ(win->lstWIdxE0->model()->index(1, 0).data().toString(), QStringLiteral(" guṇa"));
    // Another Search item shows the same window on its topic.
    win->hide();
    frmSearch* first = win;
    open("mSearchSiddhanta");
    EXPECT_EQ(win, first);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(b->findChildren<frmSearch*>().size(), 1);
}

TEST_F(SearchJump, HitsJumpToTheirSutraInEveryBook)
{
    // guṇa: 1.1.002 (SK 12, LK 3) and 1.1.003 (SK 120, no LK number).
    search(QStringLiteral("Sutra"), QStringLiteral("guṇa"));
    ASSERT_EQ(win->lstPniES0->count(), 2);

    struct Case {
        int book;
        int row;
        int expected;
    };
    const Case cases[] = {{0, 1, 3}, {1, 1, 3}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}, {0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "book " << c.book << " row " << c.row);
        b->selectBook(static_cast<Book>(c.book));
        b->selectSutra(1);
        ASSERT_EQ(cur(), 1);
        win->lstPniES0->setCurrentRow(c.row);
        win->lstPniES_DblClick();
        EXPECT_EQ(cur(), c.expected);
        EXPECT_TRUE(b->interaction()->pbBack()->isVisibleTo(b));
        EXPECT_EQ(b->interaction()->pbBack()->toolTip(), QStringLiteral("Back to Search"));
    }
    // The back button returns to the Search window, which keeps its hits.
    b->interaction()->backRule();
    EXPECT_FALSE(b->interaction()->pbBack()->isVisibleTo(b));
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->lstPniES0->count(), 2);
}

TEST_F(SearchJump, ReportLineJumpsAndTheSearchResetsTheZoom)
{
    app->state().display.zoomLevel = 4;
    search(QStringLiteral("Sutra"), QStringLiteral("māt"));
    EXPECT_EQ(app->state().display.zoomLevel, 1);
    ASSERT_EQ(win->lastResult().paragraphs.size(), 1u);
    EXPECT_EQ(win->lastResult().paragraphs[0].sutra, 5); // 1.1.012 is the fifth sūtra of the file
    b->selectBook(Book::Astadhyayi);
    const QTextBlock first = win->rtbSResult->document()->firstBlock();
    win->rtbSResult_DblClick(first.position() + 2);
    EXPECT_EQ(cur(), 5);
    EXPECT_EQ(b->interaction()->pbBack()->toolTip(), QStringLiteral("Back to Search"));
}

} // namespace
