/*
 * Turns a prompt request into a modal message box and the button that closed it back into an
 * answer. Asking builds the box, lets an optional hook at it, runs it and then maps the clicked
 * button. The button set of the request drives both directions: it picks the buttons, the Enter
 * and Esc choices, and the answer when no button was clicked.
 */
#include "platform/message_prompter.h"

#include "platform/modal_dialogs.h"

#include <QAbstractButton>

#include "version.h"

namespace morvena {

namespace {

QMessageBox::StandardButtons standardButtons(PromptButtons b)
{
    switch (b) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::SaveDiscardCancel:
        return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    }
    // Reached only by a value outside the listed cases; escapeButton falls back to Ok as well, so
    // the two still agree.
    return QMessageBox::Ok;
}

// The button returned here must be among those standardButtons gives for the same set, since Qt
// takes only a button of the box as its escape button.
QMessageBox::StandardButton escapeButton(PromptButtons b)
{
    switch (b) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel:
    case PromptButtons::SaveDiscardCancel:
        return QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(PromptIcon i)
{
    switch (i) {
    case PromptIcon::None:
        return QMessageBox::NoIcon;
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessagePrompter::MessagePrompter(QWidget* parent) : parent_(parent) {}

QString MessagePrompter::titleFor(const PromptRequest& request)
{
    if (request.title.empty())
        return QString::fromUtf8(kAppTitle);
    return QString::fromStdString(request.title);
}

// Derived from escapeButton, so that Esc and a box closed without a click cannot differ: YesNo
// gives No, SaveDiscardCancel gives Cancel.
PromptAnswer MessagePrompter::escapeAnswer(PromptButtons buttons)
{
    switch (escapeButton(buttons)) {
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::No:
        return PromptAnswer::No;
    default:
        return PromptAnswer::Ok;
    }
}

std::unique_ptr<QMessageBox> MessagePrompter::makeBox(const PromptRequest& request) const
{
    auto box = std::make_unique<QMessageBox>(parent_);
    setToolDialogFlags(box.get());
    box->setWindowTitle(titleFor(request));
    box->setText(QString::fromStdString(request.text));
    box->setIcon(boxIcon(request.icon));
    box->setStandardButtons(standardButtons(request.buttons));
    // Comes after setStandardButtons, because the button must already exist in the box; the same
    // holds for the default button below.
    box->setEscapeButton(escapeButton(request.buttons));
    if (request.buttons == PromptButtons::YesNo || request.buttons == PromptButtons::YesNoCancel)
        box->setDefaultButton(QMessageBox::Yes);
    else if (request.buttons == PromptButtons::SaveDiscardCancel)
        box->setDefaultButton(QMessageBox::Save);
    else
        box->setDefaultButton(QMessageBox::Ok);
    return box;
}

PromptAnswer MessagePrompter::answerFor(const QMessageBox& box, const QAbstractButton* clicked, PromptButtons buttons)
{
    if (!clicked)
        return escapeAnswer(buttons);
    // Save and Discard share the answers of Yes and No, so a caller using SaveDiscardCancel gets
    // Yes for Save and No for Discard.
    switch (box.standardButton(const_cast<QAbstractButton*>(clicked))) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Yes:
    case QMessageBox::Save:
        return PromptAnswer::Yes;
    case QMessageBox::No:
    case QMessageBox::Discard:
        return PromptAnswer::No;
    // A button that is not a standard one counts as closing the box.
    default:
        return escapeAnswer(buttons);
    }
}

PromptAnswer MessagePrompter::ask(const PromptRequest& request)
{
    auto box = makeBox(request);
    if (beforeExec_)
        beforeExec_(*box);
    box->exec();
    // The clicked button belongs to the box, so it is mapped while the box still lives.
    return answerFor(*box, box->clickedButton(), request.buttons);
}

} // namespace morvena
