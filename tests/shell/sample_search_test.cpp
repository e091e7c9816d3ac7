// Sūtras of the sample data can be found by typing: their reference, their Siddhānta or Laghu
// number, or the start of their title, in every book and both scripts. The sample holds the whole
// Aṣṭādhyāyī, so each list is tried on a spread of its entries (see `spread`). With
// MORVENA_SHOTS_DIR set the browser is saved as a picture after a search in each book.

#include "shell_fixtures.h"

#include "controls/lbl3d.h"
#include "script/display_codec.h"
#include "script/key_chords.h"
#include "shell/browser_actions.h"
#include "shell/browser_interaction.h"
#include "shell/ref_editor.h"
#include "shell/frm_sutra.h"
#include "views/sutra_view.h"
#include "shell/parent_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

using namespace morvena;
using namespace morvena::testing;

namespace {

class SampleSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        putSampleData(run.programDir);
        b = run.startBrowser(1280, 800);
        ASSERT_NE(b, nullptr);
        app = run.app.get();
    }

    const std::vector<IndexEntry>& entries(IndexListId id) const { return app->state().corpus.indexList(id); }
    int cur() const { return app->state().browser.curSutra; }

    void showBook(int book, bool devanagari)
    {
        if (b->action(Command::Devanagari)->isChecked() != devanagari)
            b->action(Command::Devanagari)->trigger();
        bookAction(*b, book)->trigger();
    }

    // Types one character into `w`: plain keys as they are, the diacritic letters by their chord of
    // the transliteration keyboard.
    static void typeChar(QWidget* w, QChar c)
    {
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
            return;
        }
        const std::string roman = iastToRoman(QString(c).toStdString());
        for (std::uint16_t key = 65; key <= 192; ++key) {
            for (std::uint16_t mods : {2, 4, 6, 3, 5, 7, 1, 0}) {
                const ChordResult r = romanKeyDownBothCases(key, mods, true);
                if (r.kind != ChordResult::Kind::Letter || r.text != roman)
                    continue;
                Qt::KeyboardModifiers m;
                if (mods & kShiftBit)
                    m |= Qt::ShiftModifier;
                if (mods & kCtrlBit)
                    m |= Qt::ControlModifier;
                if (mods & kAltBit)
                    m |= Qt::AltModifier;
                QTest::keyClick(w, key == kGraveKey ? Qt::Key_QuoteLeft : Qt::Key(key), m);
                return;
            }
        }
        ADD_FAILURE() << "no chord types " << QString(c).toStdString();
    }

    // Types `text` with the index focused, as a user would.
    void typeSearch(const QString& text)
    {
        QListView* list = b->indexList(*b->pane().displayed());
        list->setFocus();
        for (qsizetype i = 0; i < text.size(); ++i)
            typeChar(i == 0 ? static_cast<QWidget*>(list) : b->indexSearchBox(), text.at(i));
    }
    void closeBox() { QTest::keyClick(b->indexSearchBox(), Qt::Key_Escape); }

    void shot(const QString& name) { saveShot(app->parentWindow(), name); }

    AppRun run;
    MorvenaApp* app = nullptr;
    frmSutra* b = nullptr;
};

// The reference of a numbered entry (" 1.1.001 - title"), and the title of any entry.
std::string referenceOf(const std::string& entry) { return entry.substr(1, entry.find(' ', 1) - 1); }
std::string titleOf(const std::string& entry) { return entry.substr(entry.find("- ") + 2); }

// Whether the transliteration keyboard has a chord for the letter.
bool typeable(QChar c)
{
    if (c.unicode() < 0x80)
        return true;
    const std::string roman = iastToRoman(QString(c).toStdString());
    for (std::uint16_t key = 65; key <= 192; ++key)
        for (std::uint16_t mods : {2, 4, 6, 3, 5, 7, 1, 0}) {
            const ChordResult r = romanKeyDownBothCases(key, mods, true);
            if (r.kind == ChordResult::Kind::Letter && r.text == roman)
                return true;
        }
    return false;
}

// The start of a title, cut at a letter boundary of its IAST form and before the first letter no
// chord types (the sign ṁ of the anunāsika).
QString titleStart(const std::string& title, int letters)
{
    QString start = QString::fromStdString(romanToIast(title)).left(letters);
    for (qsizetype i = 0; i < start.size(); ++i)
        if (!typeable(start.at(i))) {
            start.truncate(i);
            break;
        }
    return start.trimmed();
}

// The entries a test types: all of a short list; of a long one about `about` entries at even steps,
// the first and the last, and, with `everyBeginning`, every entry whose title begins with a letter
// no entry taken before begins with, so that every first letter the list has is typed once.
std::vector<IndexEntry> spread(const std::vector<IndexEntry>& list, std::size_t about, bool everyBeginning = false)
{
    if (list.size() <= about)
        return list;
    const std::size_t step = list.size() / about;
    std::vector<IndexEntry> out;
    std::set<QString> beginnings;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString begins = QString::fromStdString(romanToIast(titleOf(list[i].text))).left(1);
        const bool newBeginning = everyBeginning && beginnings.insert(begins).second;
        if (i % step == 0 || i + 1 == list.size() || newBeginning)
            out.push_back(list[i]);
    }
    return out;
}

} // namespace

TEST_F(SampleSearch, SutrasByTheirReferenceInTheAstadhyayiAndTheAnthology)
{
    ASSERT_GT(entries(IndexListId::E0).size(), 10u);
    for (bool devanagari : {false, true}) {
        for (int book : {0, 3}) {
            showBook(book, devanagari);
            const IndexListId list = book == 0 ? IndexListId::E0 : IndexListId::E3;
            for (const IndexEntry& e : spread(entries(list), 150)) {
                typeSearch(QString::fromStdString(referenceOf(e.text)));
                EXPECT_EQ(cur(), e.sutra) << e.text << (devanagari ? " (Devanagari)" : "");
                closeBox();
            }
            shot(QStringLiteral("search-%1-%2").arg(book).arg(devanagari ? "dvn" : "roman"));
        }
    }
}

TEST_F(SampleSearch, SutrasByTheirKaumudiNumber)
{
    for (bool devanagari : {false, true}) {
        for (int book : {1, 2}) {
            showBook(book, devanagari);
            const IndexListId list = book == 1 ? IndexListId::E1 : IndexListId::E2;
            ASSERT_FALSE(entries(list).empty());
            for (const IndexEntry& e : spread(entries(list), 100)) {
                const QString number = QString::fromStdString(e.text.substr(0, 5)).trimmed();
                typeSearch(number);
                // The first entry with that number: a number shared by two sūtras finds the first.
                const auto first = std::find_if(entries(list).begin(), entries(list).end(),
                                                [&](const IndexEntry& x) { return x.text.substr(0, 5) == e.text.substr(0, 5); });
                EXPECT_EQ(cur(), first->sutra) << e.text;
                closeBox();
            }
            shot(QStringLiteral("search-%1-%2").arg(book).arg(devanagari ? "dvn" : "roman"));
        }
    }
}

TEST_F(SampleSearch, SutrasByTheStartOfTheirTitle)
{
    for (bool devanagari : {false, true}) {
        for (int book : {0, 1, 2, 3}) {
            showBook(book, devanagari);
            const IndexListId roman = book == 0 ? IndexListId::E0
                                    : book == 1 ? IndexListId::E1
                                    : book == 2 ? IndexListId::E2
                                                : IndexListId::E3;
            for (const IndexEntry& e : spread(entries(roman), 80, true)) {
                const std::string title = titleOf(e.text);
                const QString typed = titleStart(title, 12);
                // A list opens the search box with a letter key or a chord (ñ too, the key left of 1).
                if (typed.isEmpty() || !typed.at(0).isLetter())
                    continue;
                typeSearch(typed);
                // The sūtra shown has a title that begins as typed (the first of equal beginnings).
                const auto& list = entries(roman);
                const auto shown = std::find_if(list.begin(), list.end(), [&](const IndexEntry& x) { return x.sutra == cur(); });
                ASSERT_NE(shown, list.end()) << e.text;
                EXPECT_TRUE(QString::fromStdString(romanToIast(titleOf(shown->text))).startsWith(typed, book == 2 ? Qt::CaseInsensitive : Qt::CaseSensitive))
                    << e.text << " typed " << typed.toStdString() << " book " << book << " dvn " << devanagari
                    << " box " << b->indexSearchBox()->text().toStdString() << " shown " << shown->text;
                closeBox();
            }
            // Back to the numerical order for the next book.
            if (b->action(Command::SortAlphabetical)->isChecked())
                b->action(Command::SortNumerical)->trigger();
        }
    }
    showBook(0, true);
    typeSearch(titleStart(titleOf(entries(IndexListId::E0)[5].text), 6));
    shot(QStringLiteral("search-title-dvn"));
}


TEST_F(SampleSearch, JumpFromAToolWindowAndBack)
{
    // The sūtra with the largest Siddhānta number, sent from a stand-in declension window while the
    // Siddhānta Kaumudī is shown.
    const auto& sk = entries(IndexListId::E1);
    ASSERT_FALSE(sk.empty());
    const IndexEntry& last = sk.back();
    const std::string skNumber = QString::fromStdString(last.text.substr(0, 5)).trimmed().toStdString();
    QWidget shabda(nullptr, Qt::Window);
    shabda.setWindowTitle(QStringLiteral("Shabdarupa"));
    shabda.show();
    showBook(1, true);
    BrowserInteraction* jumps = b->interaction();
    jumps->jumpToSutra("1.1.001", skNumber + "/0", BackTarget::Shabdarupa, &shabda);
    EXPECT_EQ(cur(), last.sutra);
    EXPECT_TRUE(jumps->pbBack()->isVisible());
    shot(QStringLiteral("jump-back-button"));
    QTest::mouseClick(jumps->pbBack(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &shabda);
}

TEST_F(SampleSearch, ReferenceEditorAndHelpOnTheSampleData)
{
    typeSearch(QStringLiteral("1.1.1"));
    closeBox();
    QTest::mouseDClick(b->numberLabel(1), Qt::LeftButton);
    RefEditor* editor = b->interaction()->refEditor();
    ASSERT_TRUE(editor->box()->isVisible());
    EXPECT_EQ(QStringLiteral("SK: ") + commentaryNumberText(editor->box()->text().toUInt()),
              b->numberLabel(1)->caption());
    shot(QStringLiteral("ref-editor"));
    QTest::keyClick(editor->box(), Qt::Key_Escape);

    auto* help = qobject_cast<frmHelp*>(run.app->openTool(Command::HelpHow));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("How to use")));
    const QString dir = qEnvironmentVariable("MORVENA_SHOTS_DIR");
    if (!dir.isEmpty()) {
        help->browser()->setSource(QUrl(QStringLiteral("qrc:/help/browser.html")));
        QApplication::processEvents();
        help->grab().save(dir + QStringLiteral("/help.png"));
    }
    help->close();
}
