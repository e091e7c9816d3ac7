#pragma once
// Small helpers the engine tests share: a fixed "Is Pada" answer that records what was asked, and
// the sūtras a derivation's brief steps cite.

#include "engine/derivation.h"
#include "engine/engine.h"
#include "roman.h"

#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

namespace morvena::test {

// Gives the same answer to every "Is Pada" question and keeps the words asked about, in IAST.
class FixedAsker : public PadaAsker {
public:
    explicit FixedAsker(bool answer) : answer_(answer) {}
    bool askIsPada(const PadaQuestion& q) override
    {
        asked.push_back(I(q.word));
        askedRefs.push_back(q.ruleLines[0]);
        return answer_;
    }
    std::vector<std::string> asked;
    std::vector<std::string> askedRefs; // the "Ref: …" line of each question

private:
    bool answer_;
};

// Answers "Is Pada" about the first word with the answer given, and Yes about the word the join
// made at the end of the phrase, as morvena-derive's --pada does.
class FirstWordAsker : public PadaAsker {
public:
    explicit FirstWordAsker(bool answer) : answer_(answer) {}
    bool askIsPada(const PadaQuestion& q) override
    {
        if (!q.aboutFirstWord)
            laterWords.push_back(I(q.word));
        return !q.aboutFirstWord || answer_;
    }
    std::vector<std::string> laterWords; // the words asked about other than the first

private:
    bool answer_;
};

// The references of the brief steps that cite a sūtra, in order.
inline std::vector<std::string> briefRefs(const FormResult& r)
{
    std::vector<std::string> refs;
    for (const SiddhiStep& s : r.briefSteps)
        if (!s.ref.empty())
            refs.push_back(s.ref);
    return refs;
}

// The alternatives of a result ("x, y"), without the blanks that keep words apart in writing.
inline std::set<std::string> alternatives(const std::string& text)
{
    std::set<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',') {
            if (!cur.empty())
                out.insert(cur);
            cur.clear();
        } else if (text[i] != ' ') {
            cur += text[i];
        }
    }
    return out;
}

// True when `part` stands in `text` whole: a sūtra number not inside a longer one (7.1.5 is not
// found in 7.1.54), a word not followed by a digit.
inline bool namesWhole(const std::string& text, const std::string& part)
{
    const auto digitOrDot = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        const std::size_t end = at + part.size();
        if ((at == 0 || !digitOrDot(text[at - 1])) && (end == text.size() || !(text[end] >= '0' && text[end] <= '9')))
            return true;
    }
    return false;
}

inline constexpr const char* kNoRuleChanges = "Sorry! Sandhi Not Found: no sūtra of the rule table changes these two words.";

// How a table's form is compared with the result's: the text as it stands, or the set of its
// alternatives whatever their order and blanks.
enum class FormCompare { Exact, Alternatives };

// A result as the engine tests' tables write it: the form, "!" and a part of the refusal's reason
// (a sūtra it names, or a word of it), or "0" for a pair no rule of the table changes.
inline void expectResult(const FormResult& r, const std::string& want, const std::string& what,
                         FormCompare compare = FormCompare::Exact)
{
    if (want == "0") {
        EXPECT_FALSE(r.found) << what << " gave " << I(r.form);
        EXPECT_EQ(r.refusedBy, "no-rule-changes") << what << ": " << I(r.shownResult);
        EXPECT_EQ(I(r.shownResult), kNoRuleChanges) << what;
    } else if (want[0] == '!') {
        EXPECT_FALSE(r.found) << what << " gave " << I(r.form);
        EXPECT_TRUE(r.form.empty()) << what;
        EXPECT_EQ(r.shownResult.rfind("Sorry! Sandhi Not Found: ", 0), 0u) << what;
        EXPECT_TRUE(namesWhole(I(r.shownResult), want.substr(1))) << what << ": " << I(r.shownResult);
        EXPECT_NE(I(r.shownResult), kNoRuleChanges) << what;
    } else {
        EXPECT_TRUE(r.found) << what << ": " << I(r.shownResult);
        if (compare == FormCompare::Exact)
            EXPECT_EQ(I(r.form), want) << what;
        else
            EXPECT_EQ(alternatives(I(r.form)), alternatives(want)) << what << " gave " << I(r.form);
    }
}

} // namespace morvena::test
