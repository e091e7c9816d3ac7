#pragma once

#include <QMessageBox>
#include <functional>
#include <memory>

#include "corpus/prompter.h"

class QWidget;

namespace morvena {

// The program's Prompter: a modal QMessageBox. A request without a title shows the application
// title. Closing the box with its title-bar button (or Esc) answers Cancel where the box has a
// Cancel button, No on a Yes/No box and Ok on a plain message.
class MessagePrompter : public Prompter {
public:
    explicit MessagePrompter(QWidget* parent = nullptr);

    PromptAnswer ask(const PromptRequest& request) override;

    // Builds the box ask() shows, without showing it.
    std::unique_ptr<QMessageBox> makeBox(const PromptRequest& request) const;

    // The answer for the button that closed the box; nullptr (closed without a button) gives
    // the escape answer of the button set.
    static PromptAnswer answerFor(const QMessageBox& box, const QAbstractButton* clicked, PromptButtons buttons);
    static PromptAnswer escapeAnswer(PromptButtons buttons);
    static QString titleFor(const PromptRequest& request);

    // Called with the box just before it runs modally (tests answer through it).
    void setBeforeExec(std::function<void(QMessageBox&)> hook) { beforeExec_ = std::move(hook); }

private:
    QWidget* parent_;
    std::function<void(QMessageBox&)> beforeExec_;
};

} // namespace morvena
