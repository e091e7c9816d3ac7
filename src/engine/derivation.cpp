// The entry points of one derivation: the declension of a stem with one case ending and the
// sandhi of two words, and the copy of the derivation's results into a FormResult.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include "engine/kaumudi_numbers.h"
#include "engine/sutra_texts.h"

namespace morvena {

using namespace derivation_detail;

// ---------------------------------------------------------------------------------------------
// The two entry points.

void Derivation::fillResult(FormResult& out) {
    out.form = resultForm;
    out.shownResult = shownResult_;
    out.found = !sandhiNotFound_;
    out.stoppedByCap = stoppedByCap;
    if (stoppedByCap) {
        // What the derivation held when it was stopped is no form.
        out.form.clear();
        out.found = false;
        out.shownResult = (shabdaMode ? " " : "") + std::string(kStoppedByCap);
    }
    // The step records move into the result (record 0 is never written); the derivation is done.
    detail.erase(detail.begin());
    brief.erase(brief.begin());
    out.detailSteps = std::move(detail);
    out.briefSteps = std::move(brief);
    detail.assign(1, SiddhiStep{});
    brief.assign(1, SiddhiStep{});
    out.detailRows.clear();
    out.briefRows.clear();
    if (packRows) {
        out.detailRows.reserve(out.detailSteps.size());
        for (const SiddhiStep& s : out.detailSteps)
            out.detailRows.push_back(packDetailRow(s));
        out.briefRows.reserve(out.briefSteps.size());
        for (const SiddhiStep& s : out.briefSteps)
            out.briefRows.push_back(packBriefRow(s));
    }
}

void Derivation::runShabda(const std::string& stem, char gender, int n, FormResult& out) {
    // The head step cites 4.1.2, the sūtra that teaches the case endings.
    static const SutraNumber kSup{4, 1, 2};
    static const RuleText supText = ruleText(kSup);
    static const std::string supRef = kSup.padded(), supSkLk = kaumudiNumbers(kSup);
    shabdaMode = true;
    curGender = std::string(1, gender);
    endingNum = n;
    const std::string& ending = kSupEndings[static_cast<std::size_t>(n - 1)];
    stepNum = 0;
    equation.clear();
    itFormUsed = false;
    stepLetter = 65;
    shortRowLetter = 65;
    firstWord = stem;
    secondWord = ending;
    stepLabelList.clear();
    lastStepLetter = 0;
    stepLabels.push_back("A1");
    addSiddhiHeadRow(stem, "* + * > sup", "* + * > " + ending, stem + " + " + ending, supRef, supSkLk, supText.roman, supText.glyphs);
    itFormPending = false;
    endingHasItFlag = endingHasIt(n);
    runDerivation();
    fillResult(out);
}

namespace {

bool isVowelByte(char c) {
    static const std::string vowels = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eo";
    return vowels.find(c) != std::string::npos;
}

// Two words stay apart in writing where the first ends in a vowel, ḥ or ṃ and the second is
// unchanged: "rāmo gacchati", not "rāmogacchati"; "maha ṛṣi" where no sandhi joins them.
} // namespace

std::string derivation_detail::keepWordSpace(const std::string& form, const std::string& second) {
    if (second.empty() || has(second, '+') || has(second, ' '))
        return form;
    std::string out;
    bool first = true;
    for (const std::string& alt : splitAt(replaceAll(form, ", ", ","), ',')) {
        std::string a = alt;
        if (a.size() > second.size() && endsWith(a, second)) {
            const char before = a[a.size() - second.size() - 1];
            if (isVowelByte(before) || before == '\xF2' || before == '\x9A')
                a.insert(a.size() - second.size(), " ");
        }
        if (!first)
            out += ", ";
        first = false;
        out += a;
    }
    return out;
}

void Derivation::runSandhi(const std::string& first, const std::string& second, PadaAsker& asker, FormResult& out) {
    asker_ = &asker;
    shabdaMode = false;
    firstWord = trim(first);
    secondWord = trim(second);
    secondInput = secondWord;
    stepNum = 0;
    equation.clear();
    endingNum = 0;
    curGender = "M";
    runDerivation();
    if (sandhiNotFound_) {
        resultForm.clear();
    } else {
        resultForm = keepWordSpace(resultForm, secondInput);
        shownResult_ = keepWordSpace(shownResult_, secondInput);
    }
    fillResult(out);
}

} // namespace morvena
