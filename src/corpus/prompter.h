#pragma once

#include <string>

namespace morvena {

// Modal questions and message boxes go through this interface, so that the core asks without
// knowing about windows and tests can answer with a script. The program's implementation shows a
// message box; texts are UTF-8.
// SaveDiscardCancel answers Yes for Save and No for Discard.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, SaveDiscardCancel };
enum class PromptIcon { None, Information, Question, Warning, Critical };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct PromptRequest {
    std::string title; // empty: the application title
    std::string text;
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::None;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the question and returns the button chosen; closing the box without a button answers
    // Cancel where there is one, otherwise No or Ok.
    virtual PromptAnswer ask(const PromptRequest& request) = 0;
};

} // namespace morvena
