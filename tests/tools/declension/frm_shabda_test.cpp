#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "platform/message_prompter.h"
#include "script/display_codec.h"
#include "shell/browser_interaction.h"
#include "shell/shell_fixtures.h"
#include "support/layout_keys.h"
#include "support/scripted_prompter.h"
#include "support/text_fit.h"
#include "tools/declension/frm_shabda.h"

using namespace morvena;
using morvena::testing::ScriptedPrompter;
using morvena::testing::saveShot;

namespace {

QString iast(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::string roman(const char* utf8)
{
    return iastToRoman(utf8);
}

struct Shabda {
    ScriptedPrompter prompter;
    std::shared_ptr<ShabdaStore> store = std::make_shared<ShabdaStore>();
    bool devanagari = false;
    std::unique_ptr<frmShabda> w;

    Shabda() { open(); }
    void open()
    {
        ShabdaSetup s;
        s.store = store;
        s.devanagariMode = &devanagari;
        s.prompter = &prompter;
        w = std::make_unique<frmShabda>(std::move(s));
        w->resize(1280, 860);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get(), 60000)) << "waited 60 s for the window to show";
    }
    void decline(const char* stemUtf8, Gender g)
    {
        w->setWordText(roman(stemUtf8));
        w->selectGender(g);
        w->shabdaCommand();
    }
    QString cell(int k) const { return w->cellText(k); }
    GridAdapter& brief() const { return *w->views()->fgSandhiShort; }
    GridAdapter& detail() const { return *w->views()->fgSandhiDetails; }
};

// The standard forms, nominative singular to locative plural.
void expectForms(const Shabda& s, const std::array<const char*, 24>& forms)
{
    for (int k = 1; k <= 24; ++k)
        EXPECT_EQ(s.cell(k).trimmed(), iast(forms[k - 1])) << "cell " << k;
}

} // namespace

TEST(Shabdarupa, DeclinesTheStandardStems)
{
    Shabda s;
    s.decline("rāma", Gender::Masculine);
    expectForms(s, {"rāmaḥ", "rāmau", "rāmāḥ", "he rāma", "he rāmau", "he rāmāḥ", "rāmam", "rāmau", "rāmān",
                    "rāmeṇa", "rāmābhyām", "rāmaiḥ", "rāmāya", "rāmābhyām", "rāmebhyaḥ", "rāmāt, rāmād",
                    "rāmābhyām", "rāmebhyaḥ", "rāmasya", "rāmayoḥ", "rāmāṇām", "rāme", "rāmayoḥ", "rāmeṣu"});
    EXPECT_EQ(s.cell(4), iast(" he rāma")); // the vocative: " he", a blank and the form
    EXPECT_EQ(s.w->curCell(), 1);
    EXPECT_GT(s.brief().dataRowCount(), 1);

    s.decline("hari", Gender::Masculine);
    expectForms(s, {"hariḥ", "harī", "harayaḥ", "he hare", "he harī", "he harayaḥ", "harim", "harī", "harīn",
                    "hariṇā", "haribhyām", "haribhiḥ", "haraye", "haribhyām", "haribhyaḥ", "hareḥ", "haribhyām",
                    "haribhyaḥ", "hareḥ", "haryoḥ", "harīṇām", "harau", "haryoḥ", "hariṣu"});

    s.decline("phala", Gender::Neuter);
    expectForms(s, {"phalam", "phale", "phalāni", "he phala", "he phale", "he phalāni", "phalam", "phale",
                    "phalāni", "phalena", "phalābhyām", "phalaiḥ", "phalāya", "phalābhyām", "phalebhyaḥ",
                    "phalāt, phalād", "phalābhyām", "phalebhyaḥ", "phalasya", "phalayoḥ", "phalānām", "phale",
                    "phalayoḥ", "phaleṣu"});
    EXPECT_TRUE(s.prompter.asked.empty());
}

TEST(Shabdarupa, AWordShownAgainRunsNoDerivation)
{
    Shabda s;
    s.decline("rāma", Gender::Masculine);
    EXPECT_EQ(s.w->derivationsRun(), 1);
    const int slot = s.w->shabdaSlot();
    s.w->lblResult_Click(10);
    s.decline("rāma", Gender::Masculine);
    EXPECT_EQ(s.w->derivationsRun(), 1);
    EXPECT_EQ(s.w->shabdaSlot(), slot);
    EXPECT_EQ(s.w->curCell(), 10); // the cell chosen before is shown again
    EXPECT_EQ(s.cell(10).trimmed(), iast("rāmeṇa"));
    EXPECT_EQ(s.w->coAmara->count(), 1);

    // The same stem in the neuter: a second slot and history entry of its own.
    s.decline("rāma", Gender::Neuter);
    EXPECT_EQ(s.w->derivationsRun(), 2);
    EXPECT_NE(s.w->shabdaSlot(), slot);
    EXPECT_EQ(s.w->coAmara->count(), 2);
    EXPECT_EQ(s.cell(1).trimmed(), iast("rāmam"));
    EXPECT_EQ(s.store->size(), 2);
}

TEST(Shabdarupa, AReopenedWindowShowsEachWordWithItsOwnSteps)
{
    Shabda s;
    s.decline("rāma", Gender::Masculine);
    s.decline("hari", Gender::Masculine);
    s.w.reset(); // closed
    s.open();
    EXPECT_EQ(s.w->coAmara->count(), 0); // the history starts empty
    s.decline("deva", Gender::Masculine);
    s.decline("rāma", Gender::Masculine);
    EXPECT_EQ(s.w->derivationsRun(), 1); // only deva was derived in this window
    EXPECT_EQ(s.cell(1).trimmed(), iast("rāmaḥ"));
    ASSERT_GT(s.brief().dataRowCount(), 0);
    EXPECT_TRUE(s.brief().text(1, 1).contains(iast("rāma"))) << s.brief().text(1, 1).toStdString();

    // More words than the old tables held (50) each keep their slot.
    for (int i = 0; i < 52; ++i) {
        DeclinedWord w;
        w.stem = "x" + std::to_string(i) + "a";
        s.store->add(w);
    }
    s.decline("guru", Gender::Masculine);
    EXPECT_EQ(s.w->shabdaSlot(), s.store->size());
    EXPECT_EQ(s.cell(1).trimmed(), iast("guruḥ"));
}

TEST(Shabdarupa, RefusedWordsAndTheFeminineShowTheMessage)
{
    Shabda s;
    // Choosing F: the message, M again, the tooltip reads Feminine.
    s.w->coGender->setCurrentIndex(1);
    ASSERT_EQ(s.prompter.asked.size(), 1u);
    EXPECT_EQ(s.prompter.asked[0].title, "Shabda Rupa");
    EXPECT_EQ(s.prompter.asked[0].icon, PromptIcon::Information);
    EXPECT_EQ(s.prompter.asked[0].text.substr(0, 11), "Incomplete.");
    EXPECT_EQ(s.w->coGender->currentIndex(), 0);
    EXPECT_EQ(s.w->coGender->toolTip(), "Feminine");

    // Enter on marut: the message, the word stays, the focus too.
    s.w->coAmara->setFocus();
    s.w->setWordText("marut");
    QTest::keyClick(s.w->coAmara->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(s.prompter.asked.size(), 2u);
    EXPECT_EQ(s.w->wordText(), "marut");
    EXPECT_TRUE(s.w->coAmara->lineEdit()->hasFocus());

    // The button with a stem the engine cannot decline (a neuter in i): refused, kept, nothing derived.
    s.decline("vāri", Gender::Neuter);
    EXPECT_EQ(s.prompter.asked.size(), 3u);
    EXPECT_EQ(s.w->wordText(), roman("vāri"));
    EXPECT_EQ(s.w->derivationsRun(), 0);
    EXPECT_EQ(s.w->coAmara->count(), 0);
    saveShot(s.w.get(), QStringLiteral("refused-stem"));
    {
        auto box = MessagePrompter(s.w.get()).makeBox(s.prompter.asked.back());
        box->show();
        saveShot(box.get(), QStringLiteral("refused-stem-message"));
    }

    // From another tool: the same check.
    s.w->declineWord("marut", "m");
    EXPECT_EQ(s.prompter.asked.size(), 4u);
    EXPECT_EQ(s.w->wordText(), "marut");
    EXPECT_EQ(s.w->derivationsRun(), 0);

    // A word handed over as feminine is refused once; the gender falls back to M and nothing is
    // declined (masculine forms would not be the feminine word's own).
    s.w->declineWord(roman("mati"), "f");
    EXPECT_EQ(s.prompter.asked.size(), 5u);
    EXPECT_EQ(s.w->selectedGender(), Gender::Masculine);
    EXPECT_EQ(s.w->wordText(), "mati");
    EXPECT_EQ(s.cell(1), "");
    EXPECT_EQ(s.w->derivationsRun(), 0);

    // A stem of the classes with forms of its own: refused with its reason, nothing derived.
    const int runs = s.w->derivationsRun();
    s.decline("pati", Gender::Masculine);
    EXPECT_EQ(s.prompter.asked.size(), 6u);
    EXPECT_EQ(s.prompter.asked.back().text.rfind("Incomplete.\n'pati' standing alone", 0), 0u)
        << s.prompter.asked.back().text;
    EXPECT_EQ(s.w->derivationsRun(), runs);
    {
        auto box = MessagePrompter(s.w.get()).makeBox(s.prompter.asked.back());
        box->show();
        saveShot(box.get(), QStringLiteral("refused-own-declension-message"));
    }
}

TEST(Shabdarupa, ThePromptAsksForTheGendersOfAnEntry)
{
    Shabda s;
    s.w->declineWord(roman("deva"), "mf");
    EXPECT_EQ(s.w->wordText(), "deva");
    EXPECT_TRUE(s.w->pbShabda->hasFocus());
    EXPECT_EQ(s.w->genderTipTitle(), "Gender Please?");
    EXPECT_EQ(s.w->genderTipText().toStdString(), "Select a Gender\r\n\r\nM = Masculine\r\nF = Feminine\r\n\r\nand Hit Enter.");
    // The balloon shows at once, hanging from the button, and the pointer is put on the button.
    QWidget* tip = s.w->genderTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    const QRect button(s.w->pbShabda->mapToGlobal(QPoint(0, 0)), s.w->pbShabda->size());
    EXPECT_NEAR(tip->geometry().top(), button.bottom(), 8);
    EXPECT_TRUE(tip->geometry().left() < button.right() && tip->geometry().right() > button.left());
    EXPECT_TRUE(button.contains(s.w->genderPromptPointerPos()));
    saveShot(s.w.get(), QStringLiteral("gender-prompt"));
    EXPECT_EQ(s.w->derivationsRun(), 0);
    QTest::keyClick(s.w->pbShabda, Qt::Key_N);
    EXPECT_EQ(s.w->selectedGender(), Gender::Neuter);
    QTest::keyClick(s.w->pbShabda, Qt::Key_Return);
    EXPECT_EQ(s.cell(1).trimmed(), iast("devam"));
    EXPECT_EQ(s.w->genderTipText(), ""); // the prompt closed with the focus
}

TEST(Shabdarupa, NoEventsRunWhileTheWordIsDerived)
{
    Shabda s;
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    s.decline("rāma", Gender::Masculine);
    EXPECT_FALSE(ran);
    QApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(Shabdarupa, CellsChooseTheStepsAndASecondClickSwapsTheGrids)
{
    Shabda s;
    s.decline("rāma", Gender::Masculine);
    EXPECT_TRUE(s.brief().isVisible());
    EXPECT_FALSE(s.detail().isVisible());
    s.w->lblResult_Click(10); // rāmeṇa
    saveShot(s.w.get(), QStringLiteral("rama-brief-roman"));
    const int briefRows = s.brief().dataRowCount();
    EXPECT_GT(briefRows, 3);
    QTest::mouseClick(s.w->lblResult[10], Qt::LeftButton);
    EXPECT_TRUE(s.detail().isVisible());
    EXPECT_FALSE(s.brief().isVisible());
    EXPECT_TRUE(s.w->views()->mRuleApplied[1]->isChecked());
    EXPECT_GE(s.detail().dataRowCount(), briefRows);
    // The detail grid: groups shaded, ticks on the final derivation.
    bool shaded = false, tick = false;
    for (int r = 1; r <= s.detail().dataRowCount(); ++r) {
        shaded = shaded || s.detail().cell(r, 0)->background.has_value();
        tick = tick || !s.detail().cell(r, 1)->picture.isNull();
    }
    EXPECT_TRUE(shaded);
    EXPECT_TRUE(tick);
    saveShot(s.w.get(), QStringLiteral("rama-detail-roman"));
    s.w->mEngDev_Click();
    EXPECT_GT(s.detail().dataRowCount(), 0);
    EXPECT_EQ(s.detail().columnWidthTwips(8), 0);
    EXPECT_GE(s.detail().columnWidthTwips(9), 5000);
    saveShot(s.w.get(), QStringLiteral("rama-detail-devanagari"));
    s.w->views()->mRuleApplied[0]->trigger();
    EXPECT_GT(s.brief().dataRowCount(), 0);
    saveShot(s.w.get(), QStringLiteral("rama-brief-devanagari"));
    s.w->mEngDev_Click();
    s.w->views()->mRuleApplied[1]->trigger();
    // Enter reaching the window with a cell chosen swaps back.
    QTest::keyClick(s.w.get(), Qt::Key_Return);
    EXPECT_TRUE(s.w->views()->mRuleApplied[0]->isChecked());
    EXPECT_TRUE(s.brief().isVisible());
}

// In a large window the step grid shows every text whole and reaches the window's right edge.
TEST(Shabdarupa, TheStepGridsCutNothingAndUseTheWindowsWidth)
{
    Shabda s;
    s.w->resize(1600, 1000);
    QApplication::processEvents();
    s.decline("rāma", Gender::Masculine);
    for (bool detail : {false, true}) {
        s.w->views()->mRuleApplied_Click(detail ? 1 : 0);
        for (int round = 0; round < 2; ++round) {
            if (s.w->curCell() == 10)
                s.w->shabdaResultClick(); // a second click would swap the grids
            else
                s.w->lblResult_Click(10);
            GridAdapter& g = detail ? s.detail() : s.brief();
            ASSERT_TRUE(g.isVisible());
            ASSERT_GT(g.dataRowCount(), 0);
            int sum = 0;
            for (int c = 0; c < g.columnCount(); ++c) {
                EXPECT_TRUE(morvena::testing::columnFits(&g, c)) << "devanagari " << s.devanagari;
                sum += g.columnWidth(c);
            }
            EXPECT_NEAR(sum, g.viewport()->width(), g.columnCount()) << "devanagari " << s.devanagari;
            s.w->mEngDev_Click();
        }
    }
    saveShot(s.w.get(), QStringLiteral("rama-detail-wide"));
}

TEST(Shabdarupa, TheScriptSwitchKeepsTheChosenCell)
{
    Shabda s;
    s.decline("phala", Gender::Neuter);
    s.w->lblResult_Click(7);
    s.w->mEngDev_Click();
    EXPECT_TRUE(s.devanagari);
    EXPECT_EQ(s.w->curCell(), 7);
    EXPECT_EQ(s.cell(1).trimmed(), iast("फलम्"));
    EXPECT_EQ(s.w->mEngDev->text(), "Roman Script");
    EXPECT_EQ(s.w->lblCase[0]->text(), iast("विभक्तिः"));
    EXPECT_EQ(s.w->lblCase[1]->text(), iast("एकवचनम्"));
    EXPECT_EQ(s.w->lblCase[4]->text(), iast("1. प्रथमा"));
    EXPECT_EQ(s.w->lblCase[5]->text(), iast("सं. प्रथमा"));
    EXPECT_EQ(s.w->lblCase[11]->text(), iast("7. सप्तमी"));
    // The grid shows the Devanagari sūtra column.
    EXPECT_EQ(s.brief().columnWidthTwips(7), 0);
    EXPECT_GE(s.brief().columnWidthTwips(8), 5000);
    EXPECT_EQ(s.w->shabdaSlot(), 1);
    saveShot(s.w.get(), QStringLiteral("phala-devanagari"));
    s.w->mEngDev_Click();
    EXPECT_EQ(s.cell(1).trimmed(), iast("phalam"));
    EXPECT_GE(s.brief().columnWidthTwips(7), 5000);
    EXPECT_EQ(s.brief().columnWidthTwips(8), 0);
    EXPECT_EQ(s.w->curCell(), 7);
}

TEST(Shabdarupa, KeysWalkTheTableAndTheHistory)
{
    Shabda s;
    s.decline("rāma", Gender::Masculine);
    s.decline("hari", Gender::Masculine);
    QLineEdit* box = s.w->coAmara->lineEdit();
    box->setFocus();
    struct Step {
        Qt::Key key;
        int cell;
    };
    // Left, Right, Home and End walk the table from the word box; Up and Down walk it when they
    // reach the window itself (the word box keeps them for the history).
    const Step steps[] = {{Qt::Key_Right, 2}, {Qt::Key_Up, 22}, {Qt::Key_Down, 2}, {Qt::Key_End, 24},
                          {Qt::Key_Down, 24}, {Qt::Key_Right, 24}, {Qt::Key_Home, 1}, {Qt::Key_Up, 1},
                          {Qt::Key_Left, 1}, {Qt::Key_Down, 4}};
    for (const Step& st : steps) {
        const bool upDown = st.key == Qt::Key_Up || st.key == Qt::Key_Down;
        QTest::keyClick(upDown ? static_cast<QWidget*>(s.w.get()) : box, st.key);
        EXPECT_EQ(s.w->curCell(), st.cell) << st.key;
    }
    // Esc leaves the table; Up then steps back in the history to rāma, with its forms.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(s.w->curCell(), 0);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(s.w->wordText(), roman("rāma"));
    EXPECT_EQ(s.cell(1).trimmed(), iast("rāmaḥ"));
    EXPECT_EQ(s.w->derivationsRun(), 2);
    // Down to hari, then past the last entry: an empty box and table.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(s.w->wordText(), "hari");
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(s.w->wordText(), "");
    EXPECT_EQ(s.cell(1), "");
    QTest::keyClick(box, Qt::Key_Down); // nothing more
    EXPECT_EQ(s.w->wordText(), "");
}

TEST(Shabdarupa, UpAndDownStepThroughTheHistoryAlsoWithACellChosen)
{
    Shabda s;
    s.decline("rāma", Gender::Masculine);
    s.decline("hari", Gender::Masculine);
    QLineEdit* box = s.w->coAmara->lineEdit();
    box->setFocus();
    s.w->lblResult_Click(10);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(s.w->wordText(), roman("rāma"));
    EXPECT_EQ(s.w->curCell(), 10) << "the same form of the word reached";
    EXPECT_EQ(s.cell(10).trimmed(), iast("rāmeṇa"));
    ASSERT_GT(s.brief().dataRowCount(), 0);
    EXPECT_TRUE(s.brief().text(1, 1).contains(iast("rāma"))) << s.brief().text(1, 1).toStdString();
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(s.w->wordText(), "hari");
    EXPECT_EQ(s.w->curCell(), 10);
    EXPECT_EQ(s.cell(10).trimmed(), iast("hariṇā"));
    EXPECT_EQ(s.w->derivationsRun(), 2);
}

// A word typed again with another gender is declined in that gender: the box completes nothing
// from the history that would bring the earlier entry's gender back.
TEST(Shabdarupa, AWordTypedAgainGetsTheGenderChosen)
{
    Shabda s;
    s.decline("sarva", Gender::Masculine);
    QLineEdit* box = s.w->coAmara->lineEdit();
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, "sarva");
    EXPECT_EQ(s.w->wordText(), "sarva");
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(s.w->pbShabda->hasFocus());
    QTest::keyClick(s.w->pbShabda, Qt::Key_N);
    QTest::keyClick(s.w->pbShabda, Qt::Key_Return);
    EXPECT_EQ(s.w->selectedGender(), Gender::Neuter);
    EXPECT_EQ(s.cell(1).trimmed(), iast("sarvam"));
    EXPECT_EQ(s.w->coAmara->count(), 2);
    EXPECT_TRUE(s.prompter.asked.empty());
}

TEST(Shabdarupa, BlanksAroundTheStemAreTrimmedBeforeItIsChecked)
{
    Shabda s;
    for (const char* typed : {"deva ", " deva", "  deva  "}) {
        s.decline(typed, Gender::Masculine);
        EXPECT_EQ(s.w->wordText(), "deva") << typed;
        EXPECT_EQ(s.cell(1).trimmed(), iast("devaḥ")) << typed;
        EXPECT_EQ(s.cell(24).trimmed(), iast("deveṣu")) << typed;
    }
    EXPECT_EQ(s.w->derivationsRun(), 1) << "one word, declined once";
    EXPECT_EQ(s.store->size(), 1);
    EXPECT_EQ(s.store->find("deva", Gender::Masculine), 1);
    EXPECT_EQ(s.w->coAmara->count(), 1);
    EXPECT_TRUE(s.prompter.asked.empty());
}

// However a word is refused, the table and the grid empty, no cell stays chosen and the refusal
// shows once.
TEST(Shabdarupa, ARefusedWordLeavesNoEarlierFormsUnderItsName)
{
    struct Case {
        const char* what;
        std::function<void(Shabda&)> refuse;
    };
    const Case cases[] = {
        {"nadī by the button", [](Shabda& s) { s.decline("nadī", Gender::Masculine); }},
        {"pati by the button", [](Shabda& s) { s.decline("pati", Gender::Masculine); }},
        {"marut by Enter",
         [](Shabda& s) {
             s.w->setWordText("marut");
             QTest::keyClick(s.w->coAmara->lineEdit(), Qt::Key_Return);
         }},
        {"latā from the index", [](Shabda& s) { s.w->declineWord(roman("latā"), "f"); }},
        {"mati from the index", [](Shabda& s) { s.w->declineWord(roman("mati"), "f"); }},
    };
    for (const Case& c : cases) {
        Shabda s;
        s.decline("sarva", Gender::Masculine);
        s.w->lblResult_Click(5);
        ASSERT_GT(s.brief().dataRowCount(), 0);
        s.w->coAmara->lineEdit()->setFocus();
        c.refuse(s);
        EXPECT_EQ(s.prompter.asked.size(), 1u) << c.what;
        for (int k = 1; k <= 24; ++k)
            EXPECT_EQ(s.cell(k), "") << c.what << " cell " << k;
        EXPECT_EQ(s.w->curCell(), 0) << c.what;
        EXPECT_EQ(s.brief().dataRowCount(), 0) << c.what;
        EXPECT_EQ(s.detail().dataRowCount(), 0) << c.what;
        EXPECT_EQ(s.w->derivationsRun(), 1) << c.what;
    }
}

TEST(Shabdarupa, TypedLettersUseTheChords)
{
    Shabda s;
    QLineEdit* box = s.w->coAmara->lineEdit();
    box->setFocus();
    QTest::keyClicks(box, "r");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, "ma");
    EXPECT_EQ(box->text(), iast("rāma"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(s.w->pbShabda->hasFocus());
    QTest::keyClick(s.w->pbShabda, Qt::Key_Return);
    EXPECT_EQ(s.cell(1).trimmed(), iast("rāmaḥ"));

    // The plain keys of a Devanagari layout type nothing into the stem box, which reads the
    // transliteration; the chords still type by the keys' places.
    s.w->setWordText("");
    s.w->coAmara->setFocus();
    using namespace morvena::testing;
    for (const LayoutKey& k : {kDevanagariKa, kDevanagariSignAa, kDevanagariCtrlA, kDevanagariKa})
        pressLayoutKey(s.w->coAmara, k);
    EXPECT_EQ(box->text(), iast("ā"));
}

// The real keyboard delivers keys to the focused combo box, which passes them on to its line edit
// directly: Enter there must reach the word box's handling as well.
TEST(Shabdarupa, EnterFromTheKeyboardReachesTheWordBox)
{
    Shabda s;
    s.w->activateWindow();
    s.w->coAmara->setFocus();
    s.w->setWordText(roman("rāma"));
    QTest::keyClick(s.w->coAmara, Qt::Key_Return);
    EXPECT_TRUE(s.w->pbShabda->hasFocus());
    s.w->coAmara->setFocus();
    s.w->setWordText(roman("xyz"));
    QTest::keyClick(s.w->coAmara, Qt::Key_Return);
    EXPECT_FALSE(s.prompter.asked.empty()); // the refusal message
}

TEST(Shabdarupa, OptionalPronominalFormsFitTheirCells)
{
    Shabda s;
    for (const QSize size : {QSize(1600, 1000), QSize(1024, 768)}) {
        s.w->resize(size);
        s.decline("pūrva", Gender::Masculine);
        EXPECT_EQ(s.cell(3).trimmed(), iast("pūrve, pūrvāḥ"));
        EXPECT_EQ(s.cell(16).trimmed(), iast("pūrvasmāt, pūrvasmād, pūrvāt, pūrvād"));
        EXPECT_EQ(s.cell(22).trimmed(), iast("pūrvasmin, pūrve"));
        for (int k : {3, 16, 22}) {
            const ShabdaCell* cell = s.w->lblResult[k];
            EXPECT_LE(QFontMetrics(cell->shownFont()).horizontalAdvance(cell->text()), cell->contentsRect().width())
                << size.width() << " cell " << k;
        }
        // A form that fits keeps the cell's own font.
        EXPECT_EQ(s.w->lblResult[1]->shownFont(), s.w->lblResult[1]->font());
        saveShot(s.w.get(), QStringLiteral("optional-pronoun-forms-%1").arg(size.width()));
    }
}

// The step grids at the window's default size and maximised on screens of 1024 × 768 and
// 1600 × 1000 (the frame's title bar taken off): the number columns show whole, so that the steps of
// phala's vocative (6.1.087, 6.1.101, 6.1.102, 6.1.107) can be told apart; a long text (the sūtra
// of 4.1.002, say) is cut short with its whole text in the tooltip; no column lies beyond the
// grid, so no horizontal scroll bar shows.
TEST(Shabdarupa, StepGridsShowTheNumbersWholeAndCutLongTextsWithinTheirWidth)
{
    Shabda s;
    const QSize defaultSize = s.w->size();
    s.decline("phala", Gender::Neuter);
    const auto tipAt = [](GridAdapter& g, SiddhiViews& views, int row, int col) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 30000)) << "waited 30 s for the last tip to go";
        views.updateToolTip(g, {row, col});
        const QPoint at = g.visualRect(g.model()->index(row - 1, col)).center();
        QHelpEvent help(QEvent::ToolTip, at, g.viewport()->mapToGlobal(at));
        QApplication::sendEvent(g.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    int cutSeen = 0;
    for (const QSize size : {defaultSize, QSize(1024, 747), QSize(1600, 979)}) {
        s.w->resize(size);
        QApplication::processEvents();
        for (bool detail : {false, true}) {
            s.w->lblResult_Click(4); // he phala: its brief steps, then its detail steps
            ASSERT_EQ(s.w->views()->detailShown(), detail);
            QApplication::processEvents();
            GridAdapter& g = detail ? s.detail() : s.brief();
            const SiddhiColumns cols = siddhiColumns(detail ? SiddhiGridKind::Detail : SiddhiGridKind::Brief);
            const std::string what = std::string(detail ? "detail" : "brief") + " at " + std::to_string(size.width());
            ASSERT_TRUE(g.isVisible()) << what;
            EXPECT_EQ(g.horizontalScrollBar()->maximum(), 0) << what;
            int sum = 0;
            for (int c = 0; c < g.columnCount(); ++c)
                sum += g.columnWidth(c);
            EXPECT_LE(sum, g.viewport()->width()) << what;
            for (int c : {cols.sl, cols.ref, cols.skLk})
                EXPECT_TRUE(morvena::testing::columnFits(&g, c)) << what;
            if (detail) {
                QStringList refs;
                for (int r = 1; r <= g.dataRowCount(); ++r)
                    refs << g.text(r, cols.ref);
                for (const char* ref : {"6.1.087", "6.1.101", "6.1.102", "6.1.107"})
                    EXPECT_TRUE(refs.contains(QString::fromLatin1(ref))) << what << " " << ref;
            }
            for (int c : {cols.samyoga, cols.equation, cols.rupaSiddhi, cols.sutraE}) {
                for (int r = 1; r <= g.dataRowCount(); ++r) {
                    const QString text = g.text(r, c);
                    if (text.contains(QLatin1Char('*')) || morvena::testing::columnFits(&g, c))
                        continue;
                    if (QFontMetrics(g.font()).horizontalAdvance(text) <= g.columnWidth(c) - 5)
                        continue;
                    ++cutSeen;
                    EXPECT_EQ(tipAt(g, *s.w->views(), r, c), text) << what << " row " << r << " column " << c;
                }
            }
            saveShot(s.w.get(), QStringLiteral("shabda-phala-vocative-%1-%2").arg(detail ? "detail" : "brief").arg(size.width()));
        }
    }
    EXPECT_GT(cutSeen, 0) << "the sūtra of 4.1.002 is cut at some size";
    QToolTip::hideText();
}

// The program as the user meets it: the browser's Śabdarūpa command opens the window, a step's
// sūtra opens in the browser and the back button returns.
TEST(ShabdarupaInTheProgram, TheCommandOpensTheWindowAndAStepJumpsToItsSutra)
{
    using namespace morvena::testing;
    AppRun run;
    putSampleData(run.programDir);
    frmSutra* b = run.startBrowser(1280, 900);
    ASSERT_NE(b, nullptr);
    QAction* command = b->action(Command::Shabdarupa);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    QApplication::processEvents();
    auto* w = qobject_cast<frmShabda*>(run.app->toolWindow(Command::Shabdarupa));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow()); // a window of its own, not inside the parent window
    EXPECT_EQ(w->windowTitle(), "Shabdarupa");
    EXPECT_EQ(openShabdarupa(*run.app), w); // a second use brings the same window forward

    w->setWordText(iastToRoman("rāma"));
    w->selectGender(Gender::Masculine);
    w->shabdaCommand();
    w->lblResult_Click(10); // rāmeṇa
    w->lblResult_Click(10); // the detail grid
    GridAdapter& grid = *w->views()->fgSandhiDetails;
    int row = 0;
    for (int r = 1; r <= grid.dataRowCount(); ++r)
        if (grid.text(r, 6) == "6.1.087")
            row = r;
    ASSERT_GT(row, 0) << "no step of 6.1.087";
    saveShot(w, QStringLiteral("shabda-ramena-detail"));

    const SutraCorpus& corpus = run.app->state().corpus;
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row - 1, 6)).center());
    QApplication::processEvents();
    const int shown = run.app->state().browser.curSutra;
    EXPECT_EQ(corpus.reference(shown), "6.1.087");
    BrowserInteraction* jumps = b->interaction();
    ASSERT_TRUE(jumps->pbBack()->isVisible());
    EXPECT_EQ(jumps->pbBack()->toolTip(), "Back to Shabdarupa");
    QTest::mouseClick(jumps->pbBack(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(jumps->pbBack()->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), w);

    // Closing the window ends it; the command makes a new one that still knows the word.
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(run.app->toolWindow(Command::Shabdarupa), nullptr);
    frmShabda* again = openShabdarupa(*run.app);
    ASSERT_NE(again, nullptr);
    again->setWordText(iastToRoman("rāma"));
    again->shabdaCommand();
    EXPECT_EQ(again->derivationsRun(), 0);
    EXPECT_EQ(again->cellText(10).trimmed(), QString::fromUtf8("rāmeṇa"));
}
