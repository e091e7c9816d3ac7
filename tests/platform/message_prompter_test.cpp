#include <QAbstractButton>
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
    };
    for (const Case& c : cases) {
        MessagePrompter prompter;
        prompter.setBeforeExec([](QMessageBox& box) { QTimer::singleShot(0, &box, [&box] { box.close(); }); });
        PromptRequest r;
        r.text = "Use this folder?";
        r.buttons = c.buttons;
        EXPECT_EQ(prompter.ask(r), c.expected) << static_cast<int>(c.buttons);
    }
}

TEST(MessagePrompter, ReturnsTheButtonClicked)
{
    MessagePrompter prompter;
    prompter.setBeforeExec([](QMessageBox& box) {
        QTimer::singleShot(0, &box, [&box] { box.button(QMessageBox::No)->click(); });
    });
    PromptRequest r;
    r.text = "Save?";
    r.buttons = PromptButtons::YesNoCancel;
    EXPECT_EQ(prompter.ask(r), PromptAnswer::No);
}
