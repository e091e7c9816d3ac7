// The reference editor over the labels above the detail pane, on the real browser offscreen.

#include "support/search_fixture.h"
#include "shell_fixtures.h"

#include "controls/lbl3d.h"
#include "corpus/sutra_file.h"
#include "platform/twips.h"
#include "shell/browser_interaction.h"
#include "shell/frm_sutra.h"
#include "shell/parent_window.h"
#include "shell/ref_editor.h"
#include "views/detail_pane.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace morvena;
using namespace morvena::testing;

namespace {

// Digits at the start count and the rest is dropped, so 12abc gives 12, while text without a
// leading number gives 0 just as empty text does.
TEST(RefEditNumber, ReadRoundedAndRangeChecked)
{
    // A number beyond any double is out of range, not 0.
    static const std::string kFourHundredNines(400, '9');
    // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. The range check, 0 to
    // 32767, comes after rounding: -0.4 is accepted as 0, but -1 is refused.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"300", 300},  {"", 0},          {"12abc", 12},       {"2.5", 2},      {"3.5", 4},
        {"32767", 32767}, {"32768", std::nullopt}, {"-1", std::nullopt}, {"-0.4", 0}, {"abc", 0},
        {"99999999999999999999", std::nullopt}, {kFourHundredNines.c_str(), std::nullopt},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(refEditNumber(text), number) << text;
}

// Runs the editor inside the started program. The raw pointers are borrowed from what `run` holds
// and are valid only as long as it lives.
class RefEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file has to be in the program folder before the browser starts, because the program
        // loads it from there.
        writeSearchFixture((run.programDir / "sutra.pni").string());
        b = run.startBrowser(1200, 800);
        ASSERT_NE(b, nullptr);
        app = run.app.get();
        editor = b->interaction()->refEditor();
        b->selectSutra(5); // 1.1.012: KK 12, SK 45, LK 1
    }

    // The stored bytes of sūtra 5: four numbers of two bytes each in label order, then the
    // reference as text from byte 8.
    std::string numbers() const { return app->state().corpus.sutraRefNumbers(5); }
    lbl3D* kaumudi(int k) const { return b->numberLabel(static_cast<std::size_t>(k)); }
    // Selecting everything first makes the typed keys replace the old value. With an empty text no
    // key is sent, so the old value would stay.
    void type(const QString& text)
    {
        editor->box()->selectAll();
        QTest::keyClicks(editor->box(), text);
    }

    AppRun run;
    MorvenaApp* app = nullptr;
    frmSutra* b = nullptr;
    RefEditor* editor = nullptr;
};

} // namespace

TEST_F(RefEditorTest, DoubleClickOpensTheBoxOverTheLabelWithItsValueSelected)
{
    QTest::mouseDClick(kaumudi(0), Qt::LeftButton);
    QLineEdit* box = editor->box();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(editor->tag(), QStringLiteral("0k"));
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("12"));
    const QPoint label = kaumudi(0)->mapTo(box->parentWidget(), QPoint(0, 0));
    // The box starts 400 twips right of the label's left edge, which is about 27 pixels at 96 dpi,
    // so it covers the number and not the prefix.
    EXPECT_EQ(box->x(), label.x() + twipsToPixels(400, logicalDpi(box)));
    EXPECT_EQ(QApplication::focusWidget(), box);

    QTest::keyClicks(box, QStringLiteral("300"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(kaumudi(0)->caption(), QStringLiteral("KK: 300"));
    // The first byte counts ones and the second counts 255s, not 256s: 0x2D is 45, and 45 + 255 =
    // 300.
    EXPECT_EQ(numbers().substr(0, 2), std::string("\x2D\x01", 2));
}

TEST_F(RefEditorTest, EnterStoresOnlyTheTwoCharactersOfItsNumber)
{
    const std::string before = numbers();
    struct Case {
        int label;
        const char* typed;
        std::string stored;
        const char* caption;
    };
    // The step from 255 to 256 shows the base of 255: FF 00 is 255 + 0 and 01 01 is 1 + 255. Only
    // the number 0 has a zero first byte here.
    const Case cases[] = {
        {1, "255", std::string("\xFF\x00", 2), "SK: 255"},
        {1, "256", std::string("\x01\x01", 2), "SK: 256"},
        {2, "", std::string("\x00\x00", 2), "MK: \u2013"}, // 0: no place in that commentary
        {3, "12ab", std::string("\x0C\x00", 2), "LK: 12"},
        {0, "3.5", std::string("\x04\x00", 2), "KK: 4"},
    };
    // Gathers the edits of all cases, so each comparison also shows that earlier edits stay and
    // that the other numbers are unchanged.
    std::string expected = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::mouseDClick(kaumudi(c.label), Qt::LeftButton);
        type(QString::fromLatin1(c.typed));
        // `type` sends no keys for the empty case, so the box is emptied by hand before Enter.
        if (!*c.typed)
            editor->box()->clear();
        QTest::keyClick(editor->box(), Qt::Key_Return);
        expected.replace(static_cast<std::size_t>(2 * c.label), 2, c.stored);
        EXPECT_EQ(numbers(), expected);
        EXPECT_EQ(kaumudi(c.label)->caption(), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(numbers().substr(8), before.substr(8)); // the reference is untouched
    // The dash is edited as the 0 it stands for.
    QTest::mouseDClick(kaumudi(2), Qt::LeftButton);
    EXPECT_EQ(editor->box()->text(), QStringLiteral("0"));
    QTest::keyClick(editor->box(), Qt::Key_Return);
    EXPECT_EQ(numbers(), expected);
}

TEST_F(RefEditorTest, NumbersOutsideTheFileRangeAreNotStored)
{
    const std::string before = numbers();
    // 70000 would fit the range if it were cut to 16 bits (70000 - 65536 = 4464), so it also shows
    // that the value is checked before it is stored.
    for (const char* typed : {"-1", "32768", "70000"}) {
        QTest::mouseDClick(kaumudi(1), Qt::LeftButton);
        type(QString::fromLatin1(typed));
        QTest::keyClick(editor->box(), Qt::Key_Return);
        EXPECT_TRUE(editor->box()->isVisible()) << typed; // open for a correction
        EXPECT_EQ(numbers(), before) << typed;
        EXPECT_EQ(kaumudi(1)->caption(), QStringLiteral("SK: 45")) << typed;
    }
    // No double click is needed: the last refused number left the box open on the same label.
    type(QStringLiteral("32767"));
    QTest::keyClick(editor->box(), Qt::Key_Return);
    EXPECT_EQ(kaumudi(1)->caption(), QStringLiteral("SK: 32767"));
}

TEST_F(RefEditorTest, EscFocusLossAndAnotherSutraDiscard)
{
    const std::string before = numbers();
    QTest::mouseDClick(kaumudi(0), Qt::LeftButton);
    type(QStringLiteral("77"));
    QTest::keyClick(editor->box(), Qt::Key_Escape);
    EXPECT_FALSE(editor->box()->isVisible());
    EXPECT_TRUE(editor->box()->text().isEmpty());
    EXPECT_EQ(kaumudi(0)->caption(), QStringLiteral("KK: 12"));

    QTest::mouseDClick(kaumudi(0), Qt::LeftButton);
    type(QStringLiteral("77"));
    b->detailPane()->setFocus();
    // Lets pending events run, so that the effects of the focus change are in before the box is
    // checked.
    QApplication::processEvents();
    EXPECT_FALSE(editor->box()->isVisible());

    // A click on another label while the box is open moves it there; the typed text is dropped.
    QTest::mouseDClick(kaumudi(0), Qt::LeftButton);
    type(QStringLiteral("77"));
    QTest::mouseClick(kaumudi(3), Qt::LeftButton);
    EXPECT_EQ(editor->tag(), QStringLiteral("3k"));
    // The box holds the LK number of 1.1.012, which is 1, and not the 77 typed over the other
    // label.
    EXPECT_EQ(editor->box()->text(), QStringLiteral("1"));

    b->selectSutra(4);
    EXPECT_FALSE(editor->box()->isVisible());
    EXPECT_EQ(numbers(), before);
    // A click with the box closed opens nothing.
    QTest::mouseClick(kaumudi(3), Qt::LeftButton);
    EXPECT_FALSE(editor->box()->isVisible());
}

TEST_F(RefEditorTest, EditedNumbersStayForTheRunAndTheReferenceIsReplaced)
{
    QTest::mouseDClick(kaumudi(3), Qt::LeftButton);
    type(QStringLiteral("9"));
    QTest::keyClick(editor->box(), Qt::Key_Return);
    // Going to another sūtra and back makes the label show the stored number again, not just the
    // text left by the edit.
    b->selectSutra(2);
    b->selectSutra(5);
    EXPECT_EQ(kaumudi(3)->caption(), QStringLiteral("LK: 9"));

    QTest::mouseDClick(b->referenceLabel(), Qt::LeftButton);
    // The tag is the label's index and a letter: 0k to 3k for the numbers, 4r for the reference.
    EXPECT_EQ(editor->tag(), QStringLiteral("4r"));
    EXPECT_EQ(editor->box()->text(), QStringLiteral("1.1.012"));
    type(QStringLiteral("1.1.099"));
    QTest::keyClick(editor->box(), Qt::Key_Enter);
    EXPECT_EQ(b->referenceLabel()->caption(), QStringLiteral("Rurire: 1.1.099"));
    EXPECT_EQ(numbers().substr(8), "1.1.099");
    // Replacing the reference leaves the number before it alone: bytes 6 and 7 still hold the 9
    // entered above.
    EXPECT_EQ(numbers().substr(6, 2), std::string("\x09\x00", 2));
}
