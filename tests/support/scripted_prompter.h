#pragma once
// A prompter for tests: answers from a script (Ok once the script is used up) and records every
// question it was asked.

#include "corpus/prompter.h"

#include <deque>
#include <vector>

namespace morvena::testing {

class ScriptedPrompter : public Prompter {
public:
    std::deque<PromptAnswer> answers;
    std::vector<PromptRequest> asked;
    PromptAnswer ask(const PromptRequest& request) override
    {
        asked.push_back(request);
        if (answers.empty())
            return PromptAnswer::Ok;
        const PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // How many three-way questions (Yes, No, Cancel) were asked.
    int questions() const { return questionsWith(PromptButtons::YesNoCancel); }
    // How many questions with these buttons were asked.
    int questionsWith(PromptButtons buttons) const
    {
        int n = 0;
        for (const PromptRequest& r : asked)
            n += r.buttons == buttons ? 1 : 0;
        return n;
    }
};

} // namespace morvena::testing
