// Typing in the detail pane: the pane's own chord table, the protection of the script markers,
// the quote key, the script taken from the caret, and a locked pane that nothing changes.

#include "corpus/sutra_corpus.h"
#include "script/key_chords.h"
#include "script/shaper.h"
#include "script/toggle_keys.h"
#include "views/detail_pane.h"
#include "views/pane_typing.h"
#include "views/rtf_reader.h"
#include "browse/sutra_composer.h"
#include "views/sutra_view.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>

using namespace morvena;

namespace {

constexpr std::uint16_t S = kShiftBit, C = kCtrlBit, A = kAltBit;

TEST(PaneChords, TheTableOfThePane)
{
    struct Case {
        std::uint16_t mods;
        char key;
        unsigned char letter; // 0: the key goes on unchanged
    };
    const Case cases[] = {
        {S | A, 'H', 210}, {S | A, 'L', 186}, {S | A, 'M', 138}, {S | A, 'N', 213}, {S | A, 'R', 188},
        {S | A, 'S', 218}, {S | C, 'A', 193}, {S | C, 'N', 222}, {S | C, 'S', 159}, {S | C, 'H', 0},
        {C | A, 'L', 187}, {C | A, 'R', 189}, {C, 'A', 225},     {C, 'N', 254},     {C, 'S', 255},
        {C, 'O', 236},     {C, 'H', 0},       {A, 'H', 242},     {A, 'M', 154},     {A, 'N', 245},
        {A, 'S', 250},     {A, 'A', 0},       {C, 'B', 0},       {S | C | A, 'L', 0}, {0, 'K', 0},
    };
    for (const Case& c : cases) {
        const ChordResult r = detailPaneKeyChord(static_cast<std::uint16_t>(c.key), c.mods);
        EXPECT_EQ(r.typesSomething() ? static_cast<unsigned char>(r.text[0]) : 0, c.letter)
            << c.key << " with " << c.mods;
    }
    EXPECT_EQ(detailPaneKeyChord(kGraveKey, 0).text, "\xF1");
    EXPECT_EQ(detailPaneKeyChord(kGraveKey, S).text, "\xD1");
    EXPECT_FALSE(detailPaneKeyChord(kGraveKey, C).typesSomething());
}

TEST(PaneKeys, RulesOfTheKeyDownHandler)
{
    bool quote = false;
    auto key = [&](std::uint16_t code, std::uint16_t mods, bool scroll = false, bool locked = false,
                   std::string_view before = "abc", int caret = 10) {
        return paneKeyDown(code, mods, scroll, locked, before, caret, quote);
    };
    // Enter, Tab and Delete mark the pane and go on.
    for (std::uint16_t code : {13, 9, 46}) {
        const PaneKeyOutcome o = key(code, 0);
        EXPECT_TRUE(o.markEdited && !o.cancel) << code;
    }
    // Backspace: a marker before the caret is kept whole; near the start the key goes unmarked.
    EXPECT_TRUE(key(8, 0, false, false, "xq\xA0 ").cancel);
    EXPECT_TRUE(key(8, 0, false, false, "r\xA0 ").cancel);
    EXPECT_FALSE(key(8, 0, false, false, "q\xA0 ", 3).cancel);
    EXPECT_FALSE(key(8, 0, false, false, "q\xA0 ", 3).markEdited);
    EXPECT_TRUE(key(8, 0, false, false, "q\xA0x").markEdited);
    // Scroll Lock on: Ctrl+A reaches the pane; off: it types ā and is cancelled.
    EXPECT_FALSE(key('A', C, true).cancel);
    const PaneKeyOutcome a = key('A', C);
    EXPECT_TRUE(a.cancel);
    EXPECT_EQ(a.letter, "\xE1");
    // Navigation keys run the click logic only in an unlocked pane.
    EXPECT_TRUE(key(38, 0).runClickLogic);
    EXPECT_FALSE(key(38, 0, false, true).runClickLogic);
    // The quote key alternates: the grave key's character, then the apostrophe itself.
    const PaneKeyOutcome first = key(222, 0);
    EXPECT_TRUE(first.cancel);
    EXPECT_EQ(first.letter, "`");
    EXPECT_TRUE(quote);
    const PaneKeyOutcome second = key(222, 0);
    EXPECT_FALSE(second.cancel);
    EXPECT_TRUE(second.letter.empty());
    EXPECT_FALSE(quote);
}

// A pane composed unlocked, with its script markers: a Roman and a Devanagari sūtra view.
class PaneTypingWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        pane = std::make_unique<DetailPane>();
        pane->resize(600, 400);
        view = std::make_unique<SutraView>(nullptr, pane.get());
        typing = std::make_unique<PaneTyping>(pane.get(), view.get(), &keys);
        pane->show();
    }

    void compose(bool locked)
    {
        pane->setLocked(locked);
        ComposerInput in;
        in.locked = locked;
        in.fieldsE[1] = "v\xf8" "ddhir\xe1" "daic";
        in.fieldsD[1] = convertToDvn("v\xf8" "ddhir\xe1" "daic");
        pane->setRtfText(composeSutraDetail(in));
        view->paneEdited = false;
    }

    // Position of the first text after the script marker of `kind` (its letter, U+00A0, a blank).
    int firstOf(RtfFontKind kind) const
    {
        const char letter = kind == RtfFontKind::Devanagari ? 'q' : 'r';
        for (int p = 0; p + 3 < pane->document()->characterCount(); ++p)
            if (scriptMarkerAt(pane->document(), p) == letter)
                return p + 3;
        return -1;
    }
    void putCaret(int pos)
    {
        QTextCursor c = pane->textCursor();
        c.setPosition(pos);
        pane->setTextCursor(c);
    }

    KeyToggleTable keys;
    std::unique_ptr<DetailPane> pane;
    std::unique_ptr<SutraView> view;
    std::unique_ptr<PaneTyping> typing;
};

} // namespace

TEST_F(PaneTypingWidget, LockedPaneChangesNothing)
{
    compose(true);
    const std::string before = pane->paneText();
    pane->setFocus();
    putCaret(firstOf(RtfFontKind::Roman) + 2);
    QTest::keyClicks(pane.get(), QStringLiteral("xy"));
    QTest::keyClick(pane.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pane.get(), Qt::Key_Return);
    QTest::keyClick(pane.get(), Qt::Key_Backspace);
    EXPECT_EQ(pane->paneText(), before);
    EXPECT_FALSE(view->paneEdited);
}

TEST_F(PaneTypingWidget, ChordsTypeLettersAndMarkTheUnlockedPane)
{
    compose(false);
    pane->setFocus();
    const int roman = firstOf(RtfFontKind::Roman);
    ASSERT_GE(roman, 0);
    putCaret(roman + 1);
    typing->rtbE_Click();
    EXPECT_FALSE(keys.scrollLock());
    QTest::keyClick(pane.get(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(pane.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(view->paneEdited);
    EXPECT_NE(pane->paneText().find("v\xFE\xFA\xf8"), std::string::npos);

    // With Scroll Lock on the chord reaches the pane unchanged (Ctrl+A selects all).
    keys.keysOn("SCROLL");
    const std::string before = pane->paneText();
    QTest::keyClick(pane.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(pane->paneText(), before);
    EXPECT_TRUE(pane->textCursor().hasSelection());
}

TEST_F(PaneTypingWidget, MarkersSurviveBackspaceAndTheCaretPicksTheScript)
{
    compose(false);
    pane->setFocus();
    const int dvn = firstOf(RtfFontKind::Devanagari);
    ASSERT_GE(dvn, 3);
    // Just after a Devanagari marker's blank: Backspace is swallowed.
    putCaret(dvn);
    ASSERT_EQ(scriptMarkerAt(pane->document(), dvn - 3), 'q');
    const std::string before = pane->paneText();
    QTest::keyClick(pane.get(), Qt::Key_Backspace);
    EXPECT_EQ(pane->paneText(), before);
    EXPECT_FALSE(view->paneEdited);

    // A click between the marker's letter and its no-break space: the caret goes after the blank,
    // the typing font is Devanagari and Scroll Lock comes on.
    putCaret(dvn - 2);
    typing->rtbE_Click();
    EXPECT_EQ(pane->textCursor().position(), dvn);
    EXPECT_TRUE(keys.scrollLock());
    EXPECT_EQ(pane->currentCharFormat().intProperty(rtfprop::kFontKind), static_cast<int>(RtfFontKind::Devanagari));

    // Into Roman text: off again. At the very start nothing changes.
    putCaret(firstOf(RtfFontKind::Roman) + 3);
    typing->rtbE_Click();
    EXPECT_FALSE(keys.scrollLock());
    keys.keysOn("SCROLL");
    putCaret(1);
    typing->rtbE_Click();
    EXPECT_TRUE(keys.scrollLock());
}

TEST_F(PaneTypingWidget, RightAndMiddleButtonsOpenTheViewPopup)
{
    compose(true);
    QMenu popup;
    popup.addAction(QStringLiteral("Sutra"));
    typing->setViewPopupSource([&] { return &popup; });
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(popup.isVisible());
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(pane->viewport(), button, {}, QPoint(20, 20));
        EXPECT_TRUE(popup.isVisible());
        popup.hide();
    }
}
