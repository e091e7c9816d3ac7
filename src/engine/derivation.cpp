// The entry points of one derivation: the declension of a stem with one case ending and the
// sandhi of two words, and the copy of the derivation's results into a FormResult.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include "engine/kaumudi_numbers.h"
#include "engine/sound_list.h"
#include "engine/sutra_texts.h"

namespace morvena {

using namespace derivation_detail;

// ---------------------------------------------------------------------------------------------
// The two entry points.

void Derivation::fillResult(FormResult& out) {
    out.form = form_.resultForm;
    out.shownResult = form_.shownResult;
    out.found = !form_.sandhiNotFound;
    out.stoppedByCap = form_.stoppedByCap;
    if (form_.stoppedByCap) {
        // What the derivation held when it was stopped is no form.
        out.form.clear();
        out.found = false;
        out.shownResult = (pair_.shabdaMode ? " " : "") + std::string(kStoppedByCap);
    }
    // The step records move into the result (record 0 is never written); the derivation is done.
    steps_.detail.erase(steps_.detail.begin());
    steps_.brief.erase(steps_.brief.begin());
    out.detailSteps = std::move(steps_.detail);
    out.briefSteps = std::move(steps_.brief);
    // A next run starts the records again from record 0 (reserveSteps).
    steps_.detail.clear();
    steps_.brief.clear();
    out.detailRows.clear();
    out.briefRows.clear();
    if (options_.packRows) {
        out.detailRows.reserve(out.detailSteps.size());
        for (const SiddhiStep& s : out.detailSteps)
            out.detailRows.push_back(packDetailRow(s));
        out.briefRows.reserve(out.briefSteps.size());
        for (const SiddhiStep& s : out.briefSteps)
            out.briefRows.push_back(packBriefRow(s));
    }
}

// Record 0 of the step records (never written), and room for the steps of almost every
// derivation (a form takes up to 15 detail steps and 10 brief ones), so the records are not moved
// as they are written; the same for the lists the driver keeps (a few entries each).
void Derivation::reserveSteps() {
    steps_.detail.reserve(16);
    steps_.brief.reserve(12);
    steps_.stepLabels.reserve(8);
    passes_.ruleHistory.reserve(8);
    passes_.pendingHeads.reserve(8);
    passes_.pendingTails.reserve(8);
    if (steps_.detail.empty())
        steps_.detail.emplace_back();
    if (steps_.brief.empty())
        steps_.brief.emplace_back();
}

void Derivation::startAfresh() {
    // Assigning from a new state keeps each text's and list's room (the step records get theirs
    // first, as the last run's moved into its result).
    reserveSteps();
    static const Pair pair;
    static const Form form;
    static const Match match;
    static const PatternSearch search;
    static const ResultWalk walk;
    static const ItMarkerForm it;
    static const ClassRecords classes;
    static const PadaCondition pada;
    static const OperatorValues op;
    static const StepRecords steps;
    static const PassRecords passes;
    static const ChangesMade made;
    pair_ = pair;
    form_ = form;
    match_ = match;
    search_ = search;
    walk_ = walk;
    it_ = it;
    classes_ = classes;
    pada_ = pada;
    op_ = op;
    steps_ = steps;
    passes_ = passes;
    made_ = made;
    currentRule_ = nullptr;
    for (std::string* s : {&ruleSutraNum, &ruleLeft, &ruleRight, &ruleOperator, &ruleNearest, &ruleResult, &ruleTag,
                           &ruleGender, &rulePreCond, &rulePostCond})
        s->clear();
    asker_ = nullptr;
    padaAnswers_.clear();
    expandDepth_ = 0;
    classCalls_ = 0;
    readSecondWord_ = false;
}

void Derivation::runShabda(const std::string& stem, char gender, int n, FormResult& out) {
    // The head step cites 4.1.2, the sūtra that teaches the case endings.
    static const SutraNumber kSup{4, 1, 2};
    // Kept for the program's run: every head step views its texts.
    static const RuleText supText = ruleText(kSup);
    static const std::string supRef = kSup.padded(), supSkLk = kaumudiNumbers(kSup);
    if (ran_)
        startAfresh();
    ran_ = true;
    reserveSteps();
    pair_.shabdaMode = true;
    pair_.curGender = std::string(1, gender);
    pair_.endingNum = n;
    const std::string& ending = kSupEndings[static_cast<std::size_t>(n - 1)];
    steps_.stepNum = 0;
    form_.equation.clear();
    it_.itFormUsed = false;
    steps_.stepLetter = 65;
    steps_.shortRowLetter = 65;
    pair_.firstWord = stem;
    pair_.secondWord = ending;
    steps_.stepLabelList.clear();
    steps_.lastStepLetter = 0;
    steps_.stepLabels.push_back("A1");
    addSiddhiHeadRow(stem, "* + * > sup", "* + * > " + ending, stem + " + " + ending, supRef, supSkLk,
                     StepText::lasting(supText.roman), StepText::lasting(supText.glyphs));
    it_.itFormPending = false;
    pair_.endingHasItFlag = endingHasIt(n);
    runDerivation();
    fillResult(out);
}

namespace {

bool isVowelByte(char c) {
    static const std::string vowels = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eo";
    return vowels.find(c) != std::string::npos;
}

// Two words stay apart in writing where the first ends in a vowel, ḥ or ṃ and the second is
// unchanged: "rāmo gacchati", not "rāmogacchati"; "maha ṛṣi" where no sandhi joins them. The
// second word's own final may have changed at the end of the phrase (gacchantas is gacchantaḥ,
// ṣaṭ in a pause ṣaḍ by 8.4.56): it is the same word, and every alternative keeps the blank.

// The length of the second word's end in alt: all of second, or second with its last consonant
// changed into ḥ or another consonant; 0 when alt does not end with it. An aspirate is one sound of
// two letters, so its change leaves the word a letter shorter (triṣṭubh is triṣṭup). A case ending
// typed as the second word is written with its stem (vadhū + bhyas is vadhūbhyaḥ) unless it stays
// as typed.
std::size_t secondWordEnd(std::string_view alt, const std::string& second) {
    if (alt.size() > second.size() && alt.ends_with(second))
        return second.size();
    const bool ending = std::find(kSupEndings.begin(), kSupEndings.end(), second) != kSupEndings.end();
    if (ending || second.size() < 2)
        return 0;
    const std::string was = lastSound(second), now = lastSound(alt);
    const std::string_view stem = std::string_view(second).substr(0, second.size() - was.size());
    const std::size_t end = stem.size() + now.size();
    const bool consonant = was.size() == 1 ? !isVowelByte(was[0]) : was.back() == 'h';
    if (stem.empty() || alt.size() <= end || !consonant || now.size() != 1 || isVowelByte(now[0]) || was == now)
        return 0;
    return alt.substr(alt.size() - end, stem.size()) == stem ? end : 0;
}
} // namespace

std::string derivation_detail::keepWordSpace(const std::string& form, const std::string& second) {
    if (second.empty() || has(second, '+') || has(second, ' '))
        return form;
    std::string out;
    out.reserve(form.size() + 8);
    bool first = true;
    // The alternatives are cut at every comma; the blank after a comma belongs to the separator.
    forEachField(form, [&](std::string_view alt) {
        if (!first && !alt.empty() && alt.front() == ' ')
            alt.remove_prefix(1);
        if (!first)
            out += ", ";
        first = false;
        if (const std::size_t end = secondWordEnd(alt, second)) {
            const char before = alt[alt.size() - end - 1];
            if (isVowelByte(before) || before == '\xF2' || before == '\x9A') {
                out += alt.substr(0, alt.size() - end);
                out += ' ';
                out += alt.substr(alt.size() - end);
                return false;
            }
        }
        out += alt;
        return false;
    });
    return out;
}

// The second word as keepWordSpace looks for it; none inside one word (man + sya is maṃsya),
// where the first word answered no pada writes no space, nor for a suffix (manas + bhyām).
std::string Derivation::spacedSecondWord() const {
    return pada_.firstWordNoPada || options_.suffixSecond ? std::string() : pair_.secondInput;
}

void Derivation::runSandhi(const std::string& first, const std::string& second, PadaAsker& asker, FormResult& out) {
    if (ran_)
        startAfresh();
    ran_ = true;
    reserveSteps();
    asker_ = &asker;
    pair_.shabdaMode = false;
    pair_.firstWord = trim(first);
    pair_.secondWord = trim(second);
    pair_.secondInput = pair_.secondWord;
    steps_.stepNum = 0;
    form_.equation.clear();
    pair_.endingNum = 0;
    pair_.curGender.assign(1, 'M');
    runDerivation();
    if (form_.sandhiNotFound) {
        form_.resultForm.clear();
    } else {
        form_.resultForm = keepWordSpace(form_.resultForm, spacedSecondWord());
        form_.shownResult = keepWordSpace(form_.shownResult, spacedSecondWord());
    }
    fillResult(out);
}

} // namespace morvena
