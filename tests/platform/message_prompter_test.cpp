/*
 * Checks how a PromptRequest becomes a message box and how the way the box ends becomes a
 * PromptAnswer. Titles and the default button are read from the box makeBox returns, without
 * running it. The answers come from ask, which waits for the user, so a hook set beforehand queues
 * the close or the click that ends the box.
 */
#include <QAbstractButton>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/message_prompter.h"

using namespace morvena;

TEST(MessagePrompter, UntitledRequestsShowTheApplicationTitle)
{
    MessagePrompter prompter;
    PromptRequest r;
    r.text = "Kindly Report this bug to author.";
    EXPECT_EQ(prompter.makeBox(r)->windowTitle(), QStringLiteral("Morvena 4.3"));
    r.title = "Error: 53";
    EXPECT_EQ(prompter.makeBox(r)->windowTitle(), QStringLiteral("Error: 53"));
}

// Closing the box with its title-bar button: Cancel where there is one, else No, else Ok.
TEST(MessagePrompter, ClosingWithoutAButtonAnswersTheEscapeButton)
{
    struct Case {
        PromptButtons buttons;
        PromptAnswer expected;
    };
    const Case cases[] = {
        {PromptButtons::Ok, PromptAnswer::Ok},
        {PromptButtons::OkCancel, PromptAnswer::Cancel},
        {PromptButtons::YesNo, PromptAnswer::No},
        {PromptButtons::YesNoCancel, PromptAnswer::Cancel},
        {PromptButtons::SaveDiscardCancel, PromptAnswer::Cancel},
    };
    for (const Case& c : cases) {
        MessagePrompter prompter;
        // The zero timer fires only once an event loop runs, so the close reaches a box that is
        // already waiting. Tying it to the box drops the call if the box goes first.
        prompter.setBeforeExec([](QMessageBox& box) { QTimer::singleShot(0, &box, [&box] { box.close(); }); });
        PromptRequest r;
        r.text = "Use this folder?";
        r.buttons = c.buttons;
        EXPECT_EQ(prompter.ask(r), c.expected) << static_cast<int>(c.buttons);
    }
}

TEST(MessagePrompter, ReturnsTheButtonClicked)
{
    struct Case {
        PromptButtons buttons;
        QMessageBox::StandardButton clicked;
        PromptAnswer expected;
    };
    // Save answers as Yes and Discard as No.
    const Case cases[] = {
        {PromptButtons::YesNoCancel, QMessageBox::No, PromptAnswer::No},
        {PromptButtons::SaveDiscardCancel, QMessageBox::Save, PromptAnswer::Yes},
        {PromptButtons::SaveDiscardCancel, QMessageBox::Discard, PromptAnswer::No},
        {PromptButtons::SaveDiscardCancel, QMessageBox::Cancel, PromptAnswer::Cancel},
    };
    for (const Case& c : cases) {
        MessagePrompter prompter;
        prompter.setBeforeExec([&c](QMessageBox& box) {
            // button() gives null for a button the box lacks, so clicked must be among the buttons
            // of its case.
            QTimer::singleShot(0, &box, [&box, &c] { box.button(c.clicked)->click(); });
        });
        PromptRequest r;
        r.text = "Save?";
        r.buttons = c.buttons;
        EXPECT_EQ(prompter.ask(r), c.expected) << static_cast<int>(c.clicked);
    }
    // Enter saves.
    PromptRequest r;
    r.buttons = PromptButtons::SaveDiscardCancel;
    // The prompter is a temporary that ends with this statement, so the box has to outlive it.
    const auto box = MessagePrompter().makeBox(r);
    // Without this check two null pointers would compare equal below and the test would pass with
    // no Save button.
    ASSERT_NE(box->button(QMessageBox::Save), nullptr);
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Save));
}
