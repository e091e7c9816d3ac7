/*
 * Drives the Search window over a small corpus built from source text, written to a temporary
 * folder and loaded back through the normal file reader. A search takes its topic and word from
 * the two boxes, runs on after the call that starts it, and fills a hit list and a report, so the
 * tests wait for its end before reading either. Jumps, zoom resets and finished searches come back
 * through callbacks that the fixture records. Other tests cover the layout arithmetic, keyboard
 * and focus behaviour, and every search topic on the built sample corpus.
 */
#include "shell/search_window.h"

#include "corpus/sample_source.h"
#include "corpus/sutra_corpus.h"
#include "corpus/sutra_file.h"
#include "corpus/word_index.h"
#include "platform/twips.h"
#include "script/display_codec.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace morvena {
namespace {

// Four sūtras: rāma three times in 1.1.001 (twice on its first line, once on its second), once in
// 1.1.003; the Laghu texts of 1.1.001 and 1.1.002 share the number 42.
constexpr const char* kSource = R"(
@ 1.1.001
numbers: 1 10 5 42
sutra: rāma rāma

  dvitīyā rāma
kashika: kāśikā rāma vṛttiḥ
laghu: rāma laghu
vartika: vārttikam rāma

@ 1.1.002
numbers: 2 11 6 42
sutra: devaḥ
laghu: punaḥ rāma

@ 1.1.003
numbers: 3 12 7 43
sutra: rāmaḥ gacchati
siddhanta: siddhānta rāma
madhya: madhya rāma

@ 1.1.004
numbers: 4 13 8 44
sutra: na kiṃcit
kashika: kiṃ vā?
)";

// The Roman byte form in which the texts are stored and searched. Expected words go through it so
// that they compare byte for byte with `searchWord()`.
std::string roman(const char* iast)
{
    return iastToRoman(iast);
}

// Each test gets its own folder, corpus and window. `win` is declared after `corpus` and so is
// destroyed before it, while the corpus it was built on still exists.
class SearchWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SutraCorpus corpus;
    std::unique_ptr<frmSearch> win;
    // The sūtra numbers handed to `onJump`, in order of arrival. Tests clear it before a new round
    // of clicks.
    std::vector<int> jumps;
    // Counts a reset for each search asked for, including one with an empty word, which runs no
    // search. `searchesDone` counts only searches that were started and came to an end, aborted
    // ones included.
    int zoomResets = 0;
    int searchesDone = 0;

    // The steps depend on each other: source text is parsed, turned into record pairs, packed into
    // file bytes, written, and only then loaded. The window comes last, since it needs a filled
    // corpus.
    void SetUp() override
    {
        std::vector<SampleSutra> sutras;
        std::string error;
        ASSERT_TRUE(parseSampleSource(kSource, "fixture", sutras, &error)) << error;
        std::vector<SutraRecordPair> pairs;
        for (const SampleSutra& s : sutras)
            pairs.push_back(makeSampleRecords(s));
        std::string bytes;
        ASSERT_TRUE(buildSutraFileBytes(pairs, 12, kDefaultHdrByte8, bytes, &error)) << error;
        const std::filesystem::path folder = dir.path().toStdString();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read back.
        std::ofstream(folder / "sutra.pni", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Placed beside the sūtra file before loading. The window is given only the corpus, and
        // the corpus is given only the path of sutra.pni, so the word list has to be found from
        // there.
        ASSERT_TRUE(writeWordIndexFile(folder / "rurire.idx", makeSampleWordIndex(sutras), &error)) << error;
        ASSERT_TRUE(loadSutraFile(corpus, folder / "sutra.pni").ok());
        makeWindow();
    }

    // The callbacks are set before the window is shown, so nothing the tests count can happen
    // unrecorded.
    void makeWindow()
    {
        win = std::make_unique<frmSearch>(corpus);
        win->fillWordLists();
        win->onJump = [this](int n) { jumps.push_back(n); };
        win->onZoomReset = [this] { ++zoomResets; };
        win->onSearchDone = [this] { ++searchesDone; };
        win->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get(), 60000)) << "waited 60 s for the window to show";
    }

    // Fills both boxes, starts the search and waits for it. A failed ASSERT here leaves only this
    // helper, and the calling test goes on. An empty word starts nothing, so the wait then
    // succeeds without a search.
    void search(const QString& topic, const QString& word)
    {
        win->coSTopic->setEditText(topic);
        win->coWord->setEditText(word);
        win->getRecToSearch();
        ASSERT_TRUE(win->waitForSearch()) << "waited 60 s for the search to end";
    }

    QString hitText(int row) const { return win->lstPniES0->item(row)->text(); }
    QString selected() const { return win->rtbSResult->textCursor().selectedText(); }
    // The lower end of the selection, whichever end the cursor itself is on.
    int selectionStart() const { return win->rtbSResult->textCursor().selectionStart(); }
    int blockOfSelection() const
    {
        return win->rtbSResult->document()->findBlock(selectionStart()).blockNumber();
    }
    // The report position of a text on a block.
    int positionOf(int block, int column = 0) const
    {
        return win->rtbSResult->document()->findBlockByNumber(block).position() + column;
    }
};

TEST(SearchWindowLayout, DesignSizesAndPlacement)
{
    // All measures are in twips. Inside the upper frame the margin is 120: the report ends at
    // 2193.33 + 4446.67 = 6640, which is 6760 - 120, and at 680 + 3125 = 3805, which is 3925 -
    // 120.
    const SearchLayout l = searchWindowLayout(7000, 5000);
    EXPECT_DOUBLE_EQ(l.frSearch0.width(), 6760);
    EXPECT_DOUBLE_EQ(l.frSearch0.height(), 3925);
    EXPECT_DOUBLE_EQ(l.frSearch1.top(), 3965);
    EXPECT_DOUBLE_EQ(l.frSearch1.width(), 1935 + 120); // from the word box's width before
    // The widths come from a division by three (6040 / 3 = 2013.33), so these values are compared
    // with a tolerance and the whole ones are not.
    EXPECT_NEAR(l.coWord.width(), 2013.3333, 1e-3);
    EXPECT_NEAR(l.coSTopic.left(), 4626.6667, 1e-3);
    EXPECT_DOUBLE_EQ(l.lstWIdxE0.top(), 690);
    EXPECT_NEAR(l.rtbSResult.left(), 2193.3333, 1e-3);
    EXPECT_DOUBLE_EQ(l.rtbSResult.top(), 680);
    EXPECT_NEAR(l.rtbSResult.width(), 4446.6667, 1e-3);
    EXPECT_DOUBLE_EQ(l.rtbSResult.height(), 3125);
    EXPECT_DOUBLE_EQ(l.cbSearch.top(), 4045);
    EXPECT_DOUBLE_EQ(l.cbClose.left(), 5785);
    EXPECT_DOUBLE_EQ(l.cbSearch.left(), 4630);
    EXPECT_DOUBLE_EQ(l.lstPniES0.top() + l.lstPniES0.height(), 3925 - 120);

    // A size below 7000 by 5000 is raised to it, and the layout is then computed for the raised
    // size.
    const SearchLayout small = searchWindowLayout(5000, 3000);
    EXPECT_DOUBLE_EQ(small.width, 7000);
    EXPECT_DOUBLE_EQ(small.height, 5000);

    struct Case {
        QRectF browser;
        QRectF expected;
    };
    // The window goes 1200 right of and 860 below the browser's corner, 1400 narrower and 450
    // lower than it, but not below the smallest size. For the first browser 8000 - 1400 = 6600 is
    // raised to 7000 and 6000 - 450 = 5550 stands. For the second 8600 stands and 4550 is raised
    // to 5000.
    const Case cases[] = {
        {{0, 0, 8000, 6000}, {1200, 860, 7000, 5550}},
        {{0, 300, 10000, 5000}, {1200, 1160, 8600, 5000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchWindowPlacement(c.browser), c.expected);
}

// The window takes its size and place from the browser, and stays within the screen's available
// area, frame and all: a browser that fills the screen (as a maximised one does) would put its
// bottom edge below the screen. A small browser's Search window keeps the placement as it is.
TEST_F(SearchWindowTest, TheWindowStaysWithinTheScreensAvailableArea)
{
    QWidget browser;
    const QRect area = browser.screen()->availableGeometry();
    win->setBrowser(&browser);
    const double dpi = logicalDpi(win.get());
    // Three browsers: one filling the available area, one half as large again and so reaching past
    // the right and bottom edges, and one half as large that starts a little inside the corner.
    for (const QRect at : {area, area.adjusted(0, 0, area.width() / 2, area.height() / 2),
                           QRect(area.topLeft() + QPoint(40, 30), area.size() / 2)}) {
        browser.setGeometry(at);
        browser.show();
        QApplication::processEvents();
        win->showWithTopic(QStringLiteral("Sutra"));
        QApplication::processEvents();
        const QString what = QStringLiteral("browser at %1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
        EXPECT_TRUE(area.contains(win->frameGeometry())) << what.toStdString();
        // The browser's client area in screen coordinates, without its frame. The expected place
        // is worked out from this rectangle.
        const QRect b(browser.mapToGlobal(QPoint(0, 0)), browser.size());
        // An inch has 1440 twips, so at 96 dpi one pixel is 15 twips.
        const auto tw = [dpi](int px) { return px * 1440.0 / dpi; };
        const QRect placed = twipsEdgesToPixels(
            searchWindowPlacement(QRectF(tw(b.left()), tw(b.top()), tw(b.width()), tw(b.height()))), dpi);
        // If the computed place fits the screen, the window must have exactly that geometry. If
        // not, only the corner is compared, because the size has been cut to fit.
        if (area.contains(placed))
            EXPECT_EQ(win->geometry(), placed) << what.toStdString();
        else
            EXPECT_EQ(win->geometry().topLeft(), placed.topLeft()) << what.toStdString() << ": made smaller in place";
    }
    browser.hide();
}

// A hit is a match anywhere in the text, not a whole word: 1.1.003 is found through rāmaḥ. The two
// occurrences on the first line of 1.1.001 still make one hit line.
TEST_F(SearchWindowTest, FindsHitsAndSelectsEachHitsWordInItsParagraph)
{
    search(QStringLiteral("Sutra"), QStringLiteral("rāma"));
    EXPECT_EQ(win->searchWord(), roman("rāma"));
    ASSERT_EQ(win->lstPniES0->count(), 2);
    EXPECT_EQ(hitText(0), QStringLiteral(" 1.1.001 - rāma rāma"));
    EXPECT_EQ(hitText(1), QStringLiteral(" 1.1.003 - rāmaḥ gacchati"));
    EXPECT_TRUE(win->lblCnt->isVisible());
    EXPECT_EQ(win->lblCnt->text(), QStringLiteral("Count: 2"));
    // The ampersand marks the access key in the button text. The caption is back to Search because
    // the search has ended.
    EXPECT_EQ(win->cbSearch->text(), QStringLiteral("Sea&rch"));
    EXPECT_EQ(zoomResets, 1);
    EXPECT_EQ(searchesDone, 1);

    // The search chose the first hit: its word is selected in the first paragraph, after the
    // reference, and the report pane has the focus.
    const auto& paras = win->lastResult().paragraphs;
    ASSERT_EQ(paras.size(), 2u);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        win->lstPniES0->setCurrentRow(row);
        EXPECT_EQ(selected(), QStringLiteral("rāma"));
        EXPECT_EQ(blockOfSelection(), paras[row].firstBlock);
        // The reference takes seven characters, as in 1.1.001, so a selection starting beyond
        // column 7 lies in the text.
        EXPECT_GT(selectionStart(), positionOf(paras[row].firstBlock, 7)); // past the reference
        // Without an active window no widget can report the focus, which may be so offscreen, so
        // the focus is checked only if there is an active window.
        EXPECT_TRUE(win->rtbSResult->hasFocus() || !QApplication::activeWindow());
    }
    // The report shows the marked word in red and underlined, the reference in dark red.
    QTextCursor at = win->rtbSResult->textCursor();
    // A cursor reports the format of the character before it, so it has to stand one past the
    // start to read the word's first letter. `at` is a copy, and moving it leaves the selection in
    // the report alone.
    at.setPosition(selectionStart() + 1);
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(at.charFormat().fontUnderline());
    at.setPosition(positionOf(paras[1].firstBlock, 1));
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(95, 0, 0));
}

TEST_F(SearchWindowTest, F3WalksThroughTheOccurrencesAndWraps)
{
    search(QStringLiteral("Sutra"), QStringLiteral("rāma"));
    // Four occurrences: three in 1.1.001 (two lines), one inside rāmaḥ of 1.1.003.
    std::vector<int> starts{selectionStart()};
    // The search itself selected the first occurrence. Three presses reach the other three, and
    // the fourth shows the return to the start.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(win->rtbSResult, Qt::Key_F3);
        EXPECT_EQ(selected(), QStringLiteral("rāma"));
        starts.push_back(selectionStart());
    }
    EXPECT_LT(starts[0], starts[1]);
    EXPECT_LT(starts[1], starts[2]);
    EXPECT_LT(starts[2], starts[3]);
    EXPECT_EQ(starts[4], starts[0]); // after the last one, back to the first
    EXPECT_EQ(win->rtbSResult->document()->findBlock(starts[2]).blockNumber(), 1); // the second line
}

// With the focus in the report, Down and Home act on the hit list, and the report's selection
// follows the chosen hit.
TEST_F(SearchWindowTest, KeysInTheReportWalkThroughTheHits)
{
    search(QStringLiteral("Sutra"), QStringLiteral("rāma"));
    win->rtbSResult->setFocus();
    ASSERT_EQ(win->lstPniES0->currentRow(), 0);
    QTest::keyClick(win->rtbSResult, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(win->lstPniES0->currentRow(), 1);
    EXPECT_EQ(selected(), QStringLiteral("rāma"));
    EXPECT_EQ(blockOfSelection(), win->lastResult().paragraphs[1].firstBlock);
    // At the last hit the list keeps its selection.
    QTest::keyClick(win->rtbSResult, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(win->lstPniES0->currentRow(), 1);
    win->lstPniES0->setCurrentRow(1);
    win->rtbSResult->setFocus();
    ASSERT_TRUE(win->rtbSResult->textCursor().hasSelection());
    // Home is pressed from the second hit, so reaching row 0 shows a real move.
    QTest::keyClick(win->rtbSResult, Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_EQ(win->lstPniES0->currentRow(), 0);
}

TEST_F(SearchWindowTest, DoubleClicksJumpBySutraNumberInEveryTopic)
{
    // One topic and what it should give. Hit lines and paragraphs are kept apart because several
    // paragraphs can share one line.
    struct Case {
        const char* topic;
        std::vector<int> hitSutras;     // the sūtra of each hit line
        std::vector<int> paragraphSutras;
        const char* firstLine;
    };
    // Sutra and Vartika lines begin with the reference, the others with the number in their own
    // book, set right in five columns. 1.1.003 has the numbers 3 12 7 43, so it is listed as 12
    // under Siddhanta and as 7 under Madhya.
    const Case cases[] = {
        {"Sutra", {1, 3}, {1, 3}, " 1.1.001 - rāma rāma"},
        {"Vartika", {1}, {1}, " 1.1.001 - rāma rāma"},
        {"Kashika", {1}, {1}, "    1 - rāma rāma"},
        {"Siddhanta Kaumudi", {3}, {3}, "   12 - rāmaḥ gacchati"},
        {"Madhya Kaumudi", {3}, {3}, "    7 - rāmaḥ gacchati"},
        {"Laghu Kaumudi", {1}, {1, 2}, "   42 - rāma rāma"}, // 42 twice in a row: one line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        jumps.clear();
        search(QString::fromLatin1(c.topic), QStringLiteral("rāma"));
        ASSERT_EQ(win->lstPniES0->count(), static_cast<int>(c.hitSutras.size()));
        EXPECT_EQ(hitText(0), QString::fromUtf8(c.firstLine));
        // The count is of paragraphs, not of list rows: for Laghu it reads 2 above a single line.
        EXPECT_EQ(win->lblCnt->text(), QStringLiteral("Count: %1").arg(c.paragraphSutras.size()));
        for (int row = 0; row < win->lstPniES0->count(); ++row) {
            const QRect r = win->lstPniES0->visualItemRect(win->lstPniES0->item(row));
            // The single click chooses the row and must not jump by itself. The comparison after
            // the loop would show the extra number.
            QTest::mouseClick(win->lstPniES0->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(win->lstPniES0->viewport(), Qt::LeftButton, {}, r.center());
        }
        EXPECT_EQ(jumps, c.hitSutras);

        // Every line of a paragraph names its sūtra; the empty line after it names none.
        jumps.clear();
        std::vector<int> expected;
        for (std::size_t i = 0; i < win->lastResult().paragraphs.size(); ++i) {
            const ReportParagraph& p = win->lastResult().paragraphs[i];
            // Walks all lines of the paragraph, its closing empty line too, so that both the
            // jumping and the silent lines are tried.
            for (int b = p.firstBlock; b < p.firstBlock + p.blockCount; ++b) {
                const QTextBlock block = win->rtbSResult->document()->findBlockByNumber(b);
                // The middle of the line stands for a click somewhere in its text. An empty block
                // has length 1, so the position is then its own start.
                win->rtbSResult_DblClick(block.position() + block.length() / 2);
                if (!block.text().trimmed().isEmpty())
                    expected.push_back(p.sutra);
            }
        }
        EXPECT_EQ(jumps, expected);
        // This matters for Laghu: sūtra 2 has no line of its own in the hit list, so the report is
        // the way to reach it.
        for (int s : c.paragraphSutras)
            EXPECT_NE(std::find(jumps.begin(), jumps.end(), s), jumps.end());
    }
}

TEST_F(SearchWindowTest, DoubleClickOnAReportLineWithTheMouse)
{
    search(QStringLiteral("Sutra"), QStringLiteral("gacchati"));
    ASSERT_EQ(win->lastResult().paragraphs.size(), 1u);
    const QTextBlock first = win->rtbSResult->document()->findBlockByNumber(0);
    QTextCursor c(first);
    c.setPosition(first.position() + 3);
    // The cursor rectangle is in viewport coordinates, as the mouse event needs. Position 3 lies
    // within the reference, so a click there jumps too, not only one on the found word.
    const QPoint p = win->rtbSResult->cursorRect(c).center();
    QTest::mouseDClick(win->rtbSResult->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(jumps, std::vector<int>{3});
}

// An empty word leaves the last results standing, while a word that is not found clears them.
TEST_F(SearchWindowTest, EmptyWordAndNoMatch)
{
    search(QStringLiteral("Sutra"), QStringLiteral("rāma"));
    const QString report = win->rtbSResult->toHtml();
    search(QStringLiteral("Sutra"), QString());
    EXPECT_EQ(zoomResets, 2);
    // The zoom went back a second time, but no second search ran.
    EXPECT_EQ(searchesDone, 1);
    EXPECT_TRUE(win->searchWord().empty());
    EXPECT_EQ(win->lstPniES0->count(), 2); // the last hits stay
    EXPECT_EQ(win->lblCnt->text(), QStringLiteral("Count: 2"));
    EXPECT_EQ(win->rtbSResult->toHtml(), report);

    search(QStringLiteral("Sutra"), QStringLiteral("kṛṣṇa"));
    EXPECT_EQ(win->lstPniES0->count(), 0);
    EXPECT_EQ(win->lblCnt->text(), QStringLiteral("No Matchings Found"));

    search(QStringLiteral("Nirukta"), QStringLiteral("rāma")); // not a topic: nothing is found
    EXPECT_EQ(win->lblCnt->text(), QStringLiteral("No Matchings Found"));

    // The history holds each word once.
    EXPECT_EQ(win->coWord->count(), 2);
}

// The same button starts and stops a search, and its caption tells which it will do.
TEST_F(SearchWindowTest, AbortStopsTheSearchAndTheWindowStaysUsable)
{
    win->coWord->setEditText(QStringLiteral("rāma"));
    win->getRecToSearch();
    EXPECT_TRUE(win->isSearching());
    EXPECT_EQ(win->cbSearch->text(), QStringLiteral("Abo&rt"));
    EXPECT_TRUE(win->picMsg->isVisibleTo(win.get()));
    win->cbSearch_Click(); // Abort: no second search starts
    ASSERT_TRUE(win->waitForSearch()) << "waited 60 s for the search to end";
    // An aborted search still reports its end, once. A value of 2 would mean that the click had
    // started another.
    EXPECT_EQ(searchesDone, 1);
    EXPECT_EQ(win->cbSearch->text(), QStringLiteral("Sea&rch"));
    EXPECT_FALSE(win->picMsg->isVisibleTo(win.get()));
    // How far the search came before the abort depends on timing, so any number of hits up to the
    // full two is accepted.
    EXPECT_LE(win->lstPniES0->count(), 2);
    search(QStringLiteral("Sutra"), QStringLiteral("rāma"));
    EXPECT_EQ(win->lstPniES0->count(), 2);
}

TEST_F(SearchWindowTest, WordBoxLooksUpTheWordListAndTypedIastBecomesBytes)
{
    const auto* model = win->lstWIdxE0->model();
    ASSERT_GT(model->rowCount(), 0);
    // Typing selects the first word that begins with the text.
    win->coWord->setFocus();
    // Starts from an empty box, so the lookup sees only the three letters typed next.
    win->coWord->setEditText(QString());
    QTest::keyClicks(win->coWord->lineEdit(), QStringLiteral("gac"));
    const QModelIndex cur = win->lstWIdxE0->currentIndex();
    ASSERT_TRUE(cur.isValid());
    // Words in the list are shown with a leading blank, so the expected beginning has one too.
    EXPECT_TRUE(cur.data().toString().startsWith(QStringLiteral(" gac"))) << cur.data().toString().toStdString();
    // The lookup moves the list only. The typed text is not completed to the word found.
    EXPECT_EQ(win->coWord->currentText(), QStringLiteral("gac"));

    // Choosing a word puts it into the box, without its blank, and runs no lookup.
    const int row = (cur.row() + 1) % model->rowCount();
    // The row after the found one, wrapping to the first at the end of the list, so the index is
    // valid wherever the lookup stopped.
    win->lstWIdxE_Click(row);
    EXPECT_EQ(win->coWord->currentText(), model->index(row, 0).data().toString().trimmed());

    // A word with diacritics is searched as its Roman bytes.
    search(QStringLiteral("Sutra"), QStringLiteral("kiṃcit"));
    EXPECT_EQ(win->searchWord(), roman("kiṃcit"));
    ASSERT_EQ(win->lstPniES0->count(), 1);
    EXPECT_EQ(hitText(0), QStringLiteral(" 1.1.004 - na kiṃcit"));
}

TEST_F(SearchWindowTest, EnterInTheWordBoxOrTheWordListSearches)
{
    // The keys go to the widget that has the focus, as the keyboard's do.
    win->activateWindow();
    // The application has a focus widget only while one of its windows is active, so the key
    // presses below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get(), 60000)) << "waited 60 s for the window to become active";
    win->coSTopic->setEditText(QStringLiteral("Sutra"));
    win->coWord->setFocus();
    win->coWord->setEditText(QStringLiteral("rāma"));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(win->waitForSearch()) << "waited 60 s for the search to end";
    EXPECT_EQ(searchesDone, 1);
    EXPECT_EQ(win->lstPniES0->count(), 2);
    EXPECT_EQ(win->lblCnt->text(), QStringLiteral("Count: 2"));
    // The focus of an editable combo box may be reported on the box or on its line edit, so either
    // counts.
    const auto inWordBox = [this] {
        QWidget* f = QApplication::focusWidget();
        return f == win->coWord || f == win->coWord->lineEdit();
    };
    EXPECT_TRUE(inWordBox()); // back from the report, where the first hit took it

    win->coWord->setFocus();
    win->coWord->setEditText(QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter); // empty: only the zoom goes back
    ASSERT_TRUE(win->waitForSearch()) << "waited 60 s for the search to end";
    EXPECT_EQ(searchesDone, 1);
    EXPECT_EQ(zoomResets, 2);
    EXPECT_TRUE(inWordBox());

    win->lstWIdxE0->setFocus();
    // Puts the first word of the list into the word box. The Enter that follows goes to the list,
    // which still has the focus, and searches that word.
    win->lstWIdxE_Click(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(win->waitForSearch()) << "waited 60 s for the search to end";
    EXPECT_EQ(searchesDone, 2);
    // The focus returns to where Enter was pressed, here the list, although the first hit is shown
    // in the report meanwhile.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(win->lstWIdxE0));
}

// The word history never completes what is typed: Enter searches the typed word itself. The words
// searched before still come into the box with the arrow keys.
TEST_F(SearchWindowTest, EnterSearchesTheTypedWordAndTheHistoryComesWithTheArrowKeys)
{
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get(), 60000)) << "waited 60 s for the window to become active";
    // Puts a word into the history that begins with the letters typed below. Completion would turn
    // gac into gacchati.
    search(QStringLiteral("Sutra"), QStringLiteral("gacchati"));
    ASSERT_EQ(win->coWord->count(), 1);

    win->coWord->setFocus();
    win->coWord->setEditText(QString());
    QTest::keyClicks(win->coWord->lineEdit(), QStringLiteral("gac"));
    EXPECT_EQ(win->coWord->currentText(), QStringLiteral("gac"));
    QTest::keyClick(win->coWord->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(win->waitForSearch()) << "waited 60 s for the search to end";
    EXPECT_EQ(win->searchWord(), "gac");
    // The typed gac was searched as it stood and so became an entry of its own beside gacchati.
    EXPECT_EQ(win->coWord->count(), 2);

    win->coWord->setFocus();
    win->coWord->setEditText(QString());
    QTest::keyClick(win->coWord, Qt::Key_Up);
    // Compared with the chosen entry, not with a fixed word, so the test does not depend on the
    // order of the history.
    EXPECT_EQ(win->coWord->currentText(), win->coWord->itemText(win->coWord->currentIndex()));
    EXPECT_FALSE(win->coWord->currentText().isEmpty());
}

TEST_F(SearchWindowTest, ChordsTypeLettersIntoTheWordBoxAndCtrlHDeletesNothing)
{
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get(), 60000)) << "waited 60 s for the window to become active";
    win->coWord->setFocus();
    win->coWord->setEditText(QStringLiteral("ra"));
    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(box, nullptr);
    // Were Ctrl+H also taken as Backspace, a letter would be missing from the text checked next.
    QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier); // the visarga, and no Backspace
    EXPECT_EQ(win->coWord->currentText(), QString::fromUtf8("raḥ"));
    QTest::keyClick(box, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(win->coWord->currentText(), QString::fromUtf8("raḥṃ"));
    // Backspace takes away one whole letter, the ṃ with its dot, and leaves the visarga before it.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(win->coWord->currentText(), QString::fromUtf8("raḥ"));

    // Choosing the Roman script again changes nothing but the fonts and the layout.
    const QString word = win->coWord->currentText();
    // Kept from before the click, to show that laying out again for the same script moves nothing.
    const QRect report = win->rtbSResult->geometry();
    win->obLang0->click();
    EXPECT_TRUE(win->obLang0->isChecked());
    EXPECT_EQ(win->coWord->currentText(), word);
    EXPECT_EQ(win->rtbSResult->geometry(), report);
    // The search runs in Roman only: the Devanagari option is offered greyed, and a click on it
    // changes nothing (the help page says so).
    EXPECT_FALSE(win->obLang1->isEnabled());
    // A click on a disabled button has no effect in Qt, so the Roman option must still be the
    // chosen one.
    win->obLang1->click();
    EXPECT_TRUE(win->obLang0->isChecked());
}

TEST_F(SearchWindowTest, ScriptOptionsAndMessageAreShownWhole)
{
    // One size far below the layout's smallest, which is about 467 by 333 pixels at 96 dpi, and
    // one well above it.
    for (const QSize size : {QSize(200, 100), QSize(1400, 1000)}) {
        win->resize(size);
        for (QRadioButton* option : {win->obLang0, win->obLang1}) {
            // The size hint is the width needed for the button and its text, so anything narrower
            // would cut the caption.
            EXPECT_GE(option->width(), option->sizeHint().width()) << option->text().toStdString();
            EXPECT_TRUE(win->frSearch1->rect().contains(option->geometry())) << option->text().toStdString();
        }
        EXPECT_FALSE(win->obLang0->geometry().intersects(win->obLang1->geometry()));
        EXPECT_GT(win->picMsg->geometry().left(), win->frSearch1->geometry().right());
        // The message label has to hold each of these captions in its current font, at both window
        // sizes.
        for (const QString& caption :
             {QStringLiteral("No Matchings Found"), QStringLiteral("Count: 4500"), QStringLiteral("Not Installed")})
            EXPECT_GE(win->lblCnt->width(), win->lblCnt->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
    }
}

TEST_F(SearchWindowTest, AWordWithALetterTheTextsCannotHoldFindsNothing)
{
    // Shows first that a real question mark is found, in the Kashika text of 1.1.004. Without this
    // the empty result below would prove nothing.
    search(QStringLiteral("Kashika"), QStringLiteral("vā?"));
    ASSERT_EQ(win->lstPniES0->count(), 1);
    // A snowman is no letter of the texts; it must not stand for the question mark.
    search(QStringLiteral("Kashika"), QString::fromUtf8("vā\u2603"));
    EXPECT_EQ(win->lstPniES0->count(), 0);
    EXPECT_EQ(win->lblCnt->text(), QStringLiteral("No Matchings Found"));
    // The search with the snowman ran to its end and found nothing. It was not refused beforehand.
    EXPECT_EQ(searchesDone, 2);
}

TEST_F(SearchWindowTest, KashikaFocusesTheWordBoxAndTheOtherTopicsLeaveTheFocus)
{
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get(), 60000)) << "waited 60 s for the window to become active";
    for (const char* topic : {"Sutra", "Vartika", "Siddhanta Kaumudi", "Madhya Kaumudi", "Laghu Kaumudi"}) {
        // The focus is set to the topic box before closing, so after reopening one can tell
        // whether showing the topic moved it.
        win->coSTopic->setFocus();
        win->close();
        win->showWithTopic(QString::fromLatin1(topic));
        QApplication::processEvents();
        // Asks the window for its own focus child, which it remembers even when it is not the
        // active window.
        QWidget* focus = win->focusWidget();
        EXPECT_TRUE(focus == win->coSTopic || (focus && focus == win->coSTopic->lineEdit())) << topic;
    }
    win->coSTopic->setFocus();
    win->close();
    win->showWithTopic(QStringLiteral("Kashika"));
    QApplication::processEvents();
    QWidget* focus = win->focusWidget();
    EXPECT_TRUE(focus == win->coWord || (focus && focus == win->coWord->lineEdit()));
}

TEST_F(SearchWindowTest, CloseHidesAndKeepsTheResults)
{
    search(QStringLiteral("Sutra"), QStringLiteral("rāma"));
    // Closing only hides the window. The same object is shown again below, with its lists and
    // report.
    win->close();
    EXPECT_FALSE(win->isVisible());
    win->showWithTopic(QStringLiteral("Kashika"));
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->coSTopic->currentText(), QStringLiteral("Kashika"));
    // The two hits of the Sutra search remain although the topic now reads Kashika: showing a
    // topic starts no search.
    EXPECT_EQ(win->lstPniES0->count(), 2);
    // Escape in the word box closes the window in the same way as `close()`.
    QTest::keyClick(win->coWord->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(win->isVisible());
}

// The sample corpus the build writes: a word of each topic is found and its hit jumps.
TEST(SearchWindowSample, SearchesEachTopicOfTheSampleCorpus)
{
    const std::filesystem::path file = std::filesystem::path(MORVENA_BIN_DIR) / "sutra.pni";
    // The sample file is a product of the build, so the test is skipped, not failed, where it is
    // absent.
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "sample data not built";
    SutraCorpus corpus;
    ASSERT_TRUE(loadSutraFile(corpus, file).ok());
    frmSearch win(corpus);
    win.fillWordLists();
    std::vector<int> jumps;
    win.onJump = [&](int n) { jumps.push_back(n); };
    win.show();
    for (std::string_view topic : kSearchTopics) {
        SCOPED_TRACE(std::string(topic));
        // A word of three letters or more from the first sūtra that has text in this view.
        const auto snap = TextSearchSnapshot::take(corpus, topic);
        std::string word;
        for (const SearchItem& item : snap.items()) {
            const std::string_view text = snap.text(item);
            // Skips leading blanks and line ends. A text made up of nothing else counts as having
            // no word.
            const std::size_t a = text.find_first_not_of(" \r\n");
            if (a == std::string_view::npos)
                continue;
            // The word ends at a blank, a line end, a comma, a full stop or a bar. If none
            // follows, it runs to the end of the text and is taken whatever its length.
            const std::size_t b = text.find_first_of(" \r\n,.|", a);
            // The length is in bytes of the Roman form. Words of one or two bytes are passed over
            // along with the rest of their text, and the next sūtra is tried.
            if (b != std::string_view::npos && b - a < 3)
                continue;
            // Copied into a string of its own, so the word does not depend on the snapshot the
            // view points into.
            word = std::string(text.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a));
            break;
        }
        if (word.empty()) {
            // The sample has no text in this view: the window says the commentary is not
            // installed, naming it, until the user writes a text, which the search then reads
            // from the edit cache.
            const QString name = QString::fromLatin1(topic.data(), static_cast<int>(topic.size()));
            win.coSTopic->setEditText(name);
            win.coWord->setEditText(QStringLiteral("vṛttiḥ"));
            win.getRecToSearch();
            ASSERT_TRUE(win.waitForSearch()) << "waited 60 s for the search to end";
            EXPECT_EQ(win.lblCnt->text(), QStringLiteral("Not Installed"));
            EXPECT_EQ(win.rtbSResult->toPlainText(),
                      QStringLiteral("No %1 text is installed: no sūtra in the loaded sūtra file has any, so a "
                                     "search in it finds nothing.").arg(name));
            EXPECT_EQ(win.lstPniES0->count(), 0);
            RomanRecordFields fields = splitRomanRecord(corpus.romanRecord(5));
            const ViewSlots& vs = corpus.viewSlots();
            // Finds the field of the record that holds the topic's text. Whatever is not named
            // here goes to the Vartika field, so a new topic needs a line of its own.
            const int slot = topic == "Kashika" ? vs.idxKashika
                : topic == "Siddhanta Kaumudi"  ? vs.idxSiddhanta
                : topic == "Madhya Kaumudi"     ? vs.idxMadhya
                : topic == "Laghu Kaumudi"      ? vs.idxLaghu
                                                : vs.idxVartika;
            fields[slot] = roman("iti vṛttiḥ");
            // The record is split, one field replaced and the whole joined again, so the other
            // texts of sūtra 5 stay as they were. The change is made in the corpus in memory, not
            // in the file.
            corpus.setEditedRecE(5, joinRomanRecord(fields));
            word = roman("vṛttiḥ");
        }
        // Taken again because the text may have been written after the first snapshot, and the
        // check at the end needs the texts as this search sees them.
        const auto edited = TextSearchSnapshot::take(corpus, topic);
        win.coSTopic->setEditText(QString::fromLatin1(topic.data(), static_cast<int>(topic.size())));
        // The word was cut from the stored Roman bytes, but the box takes IAST, so it is converted
        // back before it is entered.
        win.coWord->setEditText(QString::fromStdString(romanToIast(word)));
        win.getRecToSearch();
        ASSERT_TRUE(win.waitForSearch()) << "waited 60 s for the search to end";
        ASSERT_GT(win.lstPniES0->count(), 0);
        EXPECT_EQ(win.rtbSResult->textCursor().selectedText(), QString::fromStdString(romanToIast(word)));
        jumps.clear();
        // The finished search has already chosen the first hit, so this jumps to it without a row
        // being set.
        win.lstPniES_DblClick();
        ASSERT_EQ(jumps.size(), 1u);
        // The items stand in sūtra order and sūtra numbers begin at 1, so sūtra 5 is item 4. The
        // text jumped to must contain the word searched for.
        const std::string shown = std::string(edited.text(edited.items()[jumps[0] - 1]));
        EXPECT_NE(shown.find(word), std::string::npos);
    }
}

} // namespace
} // namespace morvena
