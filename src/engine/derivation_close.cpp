// The close of a derivation: natva (8.4.1, 8.4.2, with 8.4.37 keeping a final n and 8.4.39 the n
// of kṣubhnāti) on the last form, the steps ticked as those of the final derivation, the brief steps, and the rows
// packed for the grids.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include "engine/kaumudi_numbers.h"
#include "engine/siddhi_step.h"
#include "engine/sutra_texts.h"
#include "script/shaper.h"

#include <optional>

namespace morvena {

using namespace derivation_detail;

namespace {

// Natva. The letters that change an n after them into ṇ: r and ṣ (8.4.1) and ṛ, ṝ (its vārttika
// counts the vowel ṛ as r); capitals count as their small letters.
bool isNatvaTrigger(char c) {
    switch (c) {
    case 'r': case 'R': case '\xFA': case '\xDA': case '\xF8': case '\xD8': case '\xBD':
        return true;
    default:
        return false;
    }
}
// Letters natva passes over between the trigger and the n (8.4.2): the vowels with h, y, v, r
// (aṭ), the k- and p-series (ku, pu), ā (āṅ) and the anusvāra (num). Diphthongs are written as
// two vowels, so each of their letters passes alone.
bool isNatvaGap(char c) {
    static const std::string gap = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eohyvrkg\xFEpbm\x9A"
                                   "A\xC1I\xC5U\xCD\xD8" "EOHYVRKG\xDEPBM";
    return gap.find(c) != std::string::npos;
}

// Rows the closing stage writes for natva.
const std::string kNatvaRule = "_r__n_,_\xF8__n_,_\xFA__n_ = _r__\xF5_,_\xF8__\xF5_,_\xFA__\xF5_";
const std::string kNatvaEqR = "_r__n_ = _r__\xF5_";
const std::string kNatvaEqRi = "_\xF8__n_ = _\xF8__\xF5_";
const std::string kNatvaEqS = "_\xFA__n_ = _\xFA__\xF5_";
const std::string kNatvaTextE = "a\xFD-kupv\xE1\xFE-num-vyav\xE1ye'pi";
const std::string kNatvaTextD = "D\xF2\xEC" "di\xF2" "f\xC0gJ\xF2\xF2*dr\xF2" "fcJ\xB3\xF2J\xF2\xF2\xB3\xF2n\xE7\xF2" "eg\xF2z";
// The n right after its trigger: 8.4.1 itself.
const std::string kNatvaAdjacentTextE = "ra\xFA\xE1" "bhy\xE1\x9A no \xF5" "a\xF2 sam\xE1" "napade";
const std::string kPadantaRule = "_r__\xF5,_\xF8__\xF5,_\xFA__\xF5  x  _r__n,_\xF8__n,_\xFA__n";
const std::string kPadantaEqR = "_r__\xF5  x  _r__n";
const std::string kPadantaEqRi = "_\xF8__\xF5  x  _\xF8__n";
const std::string kPadantaEqS = "_\xFA__\xF5  x  _\xFA__n";
const std::string kPadantaTextE = "pad\xE1ntasya";
const std::string kPadantaTextD = "g\xF2o\xF2rj\xF2k\xB3\xF2z";

} // namespace

// ---------------------------------------------------------------------------------------------
// Natva and the end of a derivation.

namespace {

struct NatvaHit {
    bool found = false;
    int k = 0;          // 1-based position of the n
    char trigger = 'r'; // the letter that changes it: r, ṛ or ṣ (as small letters)
    bool adjacent = false;
};

// The first n of text that natva reaches: not one that stood in the word as entered (entered and
// text agree up to it), reached from a trigger over the letters natva passes over only. An n at
// the end of text is found too; the caller keeps it (8.4.37).
NatvaHit findNatva(const std::string& text, const std::string& entered) {
    NatvaHit hit;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != 'n' && text[k] != 'N')
            continue;
        if (k < entered.size() && text.compare(0, k + 1, entered, 0, k + 1) == 0)
            continue; // the word's own n
        // An n before a dental stop is the anusvāra taking the stop's place (8.4.58), which natva
        // does not see: indra, hanti keep it.
        if (k + 1 < text.size() && (text[k + 1] == 't' || text[k + 1] == 'd'))
            continue;
        std::size_t j = k;
        while (j > 0 && !isNatvaTrigger(text[j - 1]) && isNatvaGap(text[j - 1]))
            --j;
        if (j == 0 || !isNatvaTrigger(text[j - 1]))
            continue;
        const char t = text[j - 1];
        hit.found = true;
        hit.k = static_cast<int>(k) + 1;
        hit.trigger = (t == '\xFA' || t == '\xDA') ? '\xFA' : (t == 'r' || t == 'R') ? 'r' : '\xF8';
        hit.adjacent = j == k;
        return hit;
    }
    return hit;
}

// Natva on a form that may hold alternatives ("x, y"), each alternative a word of its own. The hit
// is the first alternative's that has one, its position counted in the whole text, and final
// tells that its n ends its alternative (8.4.37 keeps it). changed is the text with every n natva
// reaches changed, except those that end an alternative.
struct NatvaResult {
    NatvaHit hit;
    bool final = false;
    std::string changed;
};
NatvaResult natvaOnForm(const std::string& text, const std::string& entered) {
    NatvaResult r;
    // 8.4.39 na kṣubhnādiṣu: the n of nā or nu right after the roots kṣubh and tṛp stays
    // (kṣubhnāti, tṛpnoti; kṣobhaṇa takes ṇ); nor does the r of dus make ṇ (the vārttika duraḥ
    // ṣatvaṇatvayoḥ: durnayati).
    const bool kshubhnadi = (endsWith(entered, "k\xFAubh") || endsWith(entered, "t\xF8p")) &&
                            text.size() > entered.size() && startsWith(text, entered) && text[entered.size()] == 'n';
    if (kshubhnadi || entered == "dur" || entered == "dus") {
        r.changed = text;
        return r;
    }
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(", ", from);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        std::string alt = text.substr(from, end - from);
        const NatvaHit hit = findNatva(alt, entered);
        if (hit.found) {
            const bool atEnd = hit.k == static_cast<int>(alt.size());
            if (!r.hit.found) {
                r.hit = hit;
                r.hit.k += static_cast<int>(from);
                r.final = atEnd;
            }
            if (!atEnd)
                alt[static_cast<std::size_t>(hit.k - 1)] = '\xF5';
        }
        r.changed += alt;
        if (comma == std::string::npos)
            break;
        r.changed += ", ";
        from = comma + 2;
    }
    return r;
}

} // namespace



void Derivation::cleanStepLabels() {
    bool again = true;
    while (again) {
        again = false;
        const std::string* remembered = nullptr;
        for (std::size_t i = 0; i < steps_.stepLabels.size(); ++i) {
            const std::string& cur = steps_.stepLabels[i];
            if (remembered && !cur.empty() && !remembered->empty() && cur[0] == (*remembered)[0]) {
                steps_.stepLabels.erase(steps_.stepLabels.begin() + static_cast<long>(i) - 1);
                again = true;
                break;
            }
            if (trim(cur).empty()) {
                steps_.stepLabels.erase(steps_.stepLabels.begin() + static_cast<long>(i));
                again = true;
                break;
            }
            remembered = &steps_.stepLabels[i];
        }
    }
}

// The n of the first word's end stood at a pada's end as typed, where 8.4.37 kept it: inside one
// word it is no longer final, and natva reaches it (brahman + ā is brahmaṇā). The other letters
// of the word as typed are left as they are.
std::string Derivation::natvaEnteredWord() const {
    const std::string& w = pair_.entryFirstWord;
    return !pair_.shabdaMode && endsWith(w, "n") ? w.substr(0, w.size() - 1) : w;
}

// A sandhi whose joined form natva would change is one word only if its first word is no pada:
// when no rule asked yet, natva asks now (rāma + ina is rāmeṇa inside a word, sura + indra keeps
// its n between two words).
bool Derivation::natvaAsksForOneWord() {
    if (pair_.shabdaMode || detailCount() < 1)
        return false;
    return natvaInOneWord(form_.equation);
}

// The two words joined with no rule: a form only when natva changes it inside one word.
bool Derivation::natvaMakesAForm() {
    return !pair_.shabdaMode && pair_.secondWord.empty() && natvaInOneWord(pair_.firstWord);
}

// Whether natva changes an n of form that the join brought in, and the first word is answered no
// pada (asked now when no rule asked before).
bool Derivation::natvaInOneWord(const std::string& form) {
    if (pair_.entryFirstWord.empty())
        return false;
    const NatvaResult natva = natvaOnForm(form, natvaEnteredWord());
    if (!natva.hit.found || natva.final)
        return false;
    const SutraNumber sutra = natva.hit.adjacent ? kSutra8_4_1 : kSutra8_4_2;
    return !askFirstWordIsPada({"Ref: " + sutra.padded(), "SK/LK: " + kaumudiNumbers(sutra),
                                "Sutra: " + (natva.hit.adjacent ? kNatvaAdjacentTextE : kNatvaTextE), "Rule: " + kNatvaRule});
}

// A joined form whose words stand apart in writing (rāma yāvat, rāma yāvad: no rule acted where
// they meet, and 8.2.39 and 8.4.56 changed the second word's end) when no rule asked about the
// first word: the words stand apart only where the first is a pada (1.4.14), so the question is
// asked before the form is written, and answered No the pair is one word (rāmayāvat, rāmayāvad).
// Only a first word in a vowel: one in ṃ, which 8.3.23 makes only at a pada's end, is one by its
// shape.
void Derivation::askWhetherWordsStandApart() {
    static const SutraNumber kPada{1, 4, 14};
    static const std::string vowels = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eo";
    if (pair_.shabdaMode || form_.sandhiNotFound || form_.stoppedByCap || pair_.entryFirstWord.empty() ||
        vowels.find(pair_.entryFirstWord.back()) == std::string::npos || firstWordAnswered())
        return;
    const std::string second = spacedSecondWord();
    if (second.empty() || keepWordSpace(form_.resultForm, second) == form_.resultForm)
        return;
    askFirstWordIsPada({"Ref: " + kPada.padded(), "SK/LK: " + kaumudiNumbers(kPada), "Sutra: " + ruleText(kPada).roman,
                        "Rule: pada + pada"});
}

// Closes the derivation: natva on the last form, the steps of the final derivation ticked and
// copied as brief steps, and the brief steps labelled with their last row.
void Derivation::closeDerivation() {
    // n becomes ṇ only inside one word: a sandhi of two words never changes the second word's n
    // for an r or ṣ of the first (sura + indra is surendra). The pair is one word when its first
    // part was answered no pada.
    const bool natvaInWord = pair_.shabdaMode || pada_.firstWordNoPada || natvaAsksForOneWord();
    askWhetherWordsStandApart();
    if (pair_.shabdaMode || detailCount() >= 1) {
        writeNatvaStep(natvaInWord);
        cleanStepLabels();
        tickFinalSteps();
        closeBriefSteps(natvaInWord);
    }
    steps_.stepLabels.clear();
}

// Natva on the equation as the step after the last group (8.4.1 or 8.4.2, and 8.4.37 for a final
// n that stays), then the form as written and as the caption shows it.
void Derivation::writeNatvaStep(bool natvaInWord) {
    int L = 0;
    for (int i = detailCount(); i >= 1 && L == 0; --i) {
        const std::string sl = trim(steps_.detail[static_cast<std::size_t>(i)].sl);
        if (!sl.empty())
            L = static_cast<unsigned char>(sl[0]);
    }
    if (L == 0)
        return; // no labelled step
    const int M = L + 1;
    setDetailCell(0, letter(M) + "1");
    const NatvaResult natva = natvaInWord ? natvaOnForm(form_.equation, natvaEnteredWord()) : NatvaResult{};
    if (natva.hit.found) {
        const char t = natva.hit.trigger;
        std::string changed = form_.equation;
        changed[static_cast<std::size_t>(natva.hit.k - 1)] = '\xF5';
        SiddhiStep& rec = steps_.detail.back();
        rec.samyoga = form_.equation;
        rec.rule = kNatvaRule;
        rec.equation = t == 'r' ? kNatvaEqR : t == '\xFA' ? kNatvaEqS : kNatvaEqRi;
        // Nothing between the trigger and the n: 8.4.1 itself; letters between: 8.4.2.
        const SutraNumber natvaSutra = natva.hit.adjacent ? kSutra8_4_1 : kSutra8_4_2;
        rec.ref = natvaSutra.padded();
        rec.skLk = kaumudiNumbers(natvaSutra);
        rec.sutraE = natva.hit.adjacent ? kNatvaAdjacentTextE : kNatvaTextE;
        rec.sutraD = natva.hit.adjacent ? convertToDvn(kNatvaAdjacentTextE) : kNatvaTextD;
        rec.rupaSiddhi = natva.final ? changed : natva.changed;
        if (!natva.final) {
            form_.equation = natva.changed;
            steps_.stepLabels.push_back(letter(M) + "1");
        } else {
            // The n that ends the word stays (8.4.37): its own step takes it back.
            setDetailCell(0, letter(M) + "2");
            SiddhiStep& pad = steps_.detail.back();
            pad.samyoga = form_.equation;
            pad.rule = kPadantaRule;
            pad.equation = t == 'r' ? kPadantaEqR : t == '\xFA' ? kPadantaEqS : kPadantaEqRi;
            pad.ref = kSutra8_4_37.padded();
            pad.skLk = kaumudiNumbers(kSutra8_4_37);
            pad.sutraE = kPadantaTextE;
            pad.sutraD = kPadantaTextD;
            pad.rupaSiddhi = form_.equation;
            steps_.stepLabels.push_back(letter(M) + "2");
        }
        setDetailCell(0, letter(M + 1) + "1");
    }
    // The form as written: words a sandhi leaves apart keep their space (hara iti, not
    // "haraiti", which would read as the diphthong ai).
    steps_.detail.back().samyoga = pair_.shabdaMode ? form_.equation : keepWordSpace(form_.equation, spacedSecondWord());
    if (!form_.sandhiNotFound)
        form_.shownResult = pair_.shabdaMode ? " " + form_.equation : form_.equation;
}

// Ticks the steps whose labels are those of the final derivation and copies each as a brief step.
// The brief step of a ticked detail step, written at once when the cells would all be written (no
// cell is a blank, and the last cell written was none); false when it must go cell by cell.
bool Derivation::addBriefCopy(const SiddhiStep& rec) {
    if (steps_.lastShortText == " ")
        return false;
    for (std::string_view cell : {std::string_view(rec.samyoga), rec.rule.view(),
                                  std::string_view(rec.equation), std::string_view(rec.rupaSiddhi),
                                  std::string_view(rec.ref), std::string_view(rec.skLk), rec.sutraE.view(),
                                  rec.sutraD.view()})
        if (cell == " ")
            return false;
    SiddhiStep& s = steps_.brief.emplace_back();
    s.sl.assign(1, ' ');
    s.samyoga = rec.samyoga;
    s.rule = rec.rule;
    s.equation = rec.equation;
    s.rupaSiddhi = rec.rupaSiddhi;
    s.ref = rec.ref;
    s.skLk = rec.skLk;
    s.sutraE = rec.sutraE;
    s.sutraD = rec.sutraD;
    steps_.lastShortText.clear();
    return true;
}

// The brief copy of a ticked step: at once when addBriefCopy can, else cell by cell.
void Derivation::copyToBrief(const SiddhiStep& rec) {
    if (addBriefCopy(rec))
        return;
    setShortCell(0, " ");
    setShortCell(1, rec.samyoga);
    setShortText(2, rec.rule);
    setShortCell(3, rec.equation);
    setShortCell(4, rec.rupaSiddhi);
    setShortCell(5, rec.ref);
    setShortCell(6, rec.skLk);
    setShortText(7, rec.sutraE);
    setShortText(8, rec.sutraD);
}

namespace {

// Whether two steps matched the same sounds: their equations agree up to the operator ("a + au").
bool sameSounds(const SiddhiStep& a, const SiddhiStep& b) {
    const std::string_view x = a.equation, y = b.equation;
    const std::size_t end = x.find("  ");
    return end != std::string_view::npos && y.substr(0, end + 2) == x.substr(0, end + 2);
}

} // namespace

// The step citing the sūtra among the other steps of the group of detail step `from` (the steps
// labelled with its letter), when it is not ticked; null when there is none.
SiddhiStep* Derivation::untickedStepOfGroup(int from, SutraNumber sutra) {
    const char group = steps_.detail[static_cast<std::size_t>(from)].sl[0];
    for (int i = 1; i <= detailCount(); ++i) {
        SiddhiStep& rec = steps_.detail[static_cast<std::size_t>(i)];
        if (i != from && !rec.ok && !rec.sl.empty() && rec.sl[0] == group && sutraIs(rec.ref, sutra))
            return &rec;
    }
    return nullptr;
}

namespace {

// Whether a step's form, read without the blanks and " + " between its parts, is one of the
// alternatives of a form ("x, y"), read without their blanks.
bool formIsAnAlternative(std::string_view stepForm, std::string_view form) {
    const std::string step = removeChars(stepForm, " +");
    return forEachField(form, [&](std::string_view alternative) { return removeChars(alternative, " +") == step; });
}

} // namespace

void Derivation::tickFinalSteps() {
    std::size_t matched = 0;
    for (int i = 1; i <= detailCount(); ++i) {
        if (matched >= steps_.stepLabels.size())
            break;
        SiddhiStep& rec = steps_.detail[static_cast<std::size_t>(i)];
        if (rec.sl == " ")
            continue;
        for (const std::string& label : steps_.stepLabels) {
            if (rec.sl == label) {
                rec.ok = true;
                ++matched;
                // In a declension the steps that decide the step of a group are ticked with it.
                // 6.1.104 (nādici) stops 6.1.102 on the same sounds before an ending in ic, which
                // lets 6.1.88 make rāmau and 6.1.87 sarve: it goes before the step it lets stand,
                // showing the pair it keeps.
                SiddhiStep* stop = nullptr;
                if (pair_.shabdaMode && (sutraIs(rec.ref, kSutra6_1_87) || sutraIs(rec.ref, kSutra6_1_88)) &&
                    untickedStepOfGroup(i, kSutra6_1_102))
                    stop = untickedStepOfGroup(i, kSutra6_1_104);
                // So does 6.1.105 (dīrghāj jasi ca) after a long ī or ū before au or jas, which lets
                // 6.1.77 make nadyau and 6.4.77 śriyau: in a sandhi of a case ending typed after its
                // stem, where 6.1.102 reads no ending.
                else if (!pair_.shabdaMode && (sutraIs(rec.ref, kSutra6_1_77) || sutraIs(rec.ref, kSutra6_4_77)))
                    stop = untickedStepOfGroup(i, kSutra6_1_105);
                if (stop && sameSounds(*stop, rec)) {
                    stop->ok = true;
                    stop->rupaSiddhi = stop->samyoga;
                    copyToBrief(*stop);
                }
                copyToBrief(rec);
                // 8.4.56 (vāvasāne) gives the voiceless stop beside the voiced one of 8.2.39 at the
                // end of the form (rāmāt, rāmād; saccit, saccid): it goes after it, in a sandhi
                // where its form is one the result has.
                SiddhiStep* optional =
                    sutraIs(rec.ref, kSutra8_2_39) ? untickedStepOfGroup(i, kSutra8_4_56) : nullptr;
                if (optional && (pair_.shabdaMode || formIsAnAlternative(optional->rupaSiddhi, form_.resultForm))) {
                    optional->ok = true;
                    copyToBrief(*optional);
                }
                break;
            }
        }
    }
}

bool derivation_detail::actsOnPhraseEnd(const SiddhiStep& step) {
    int words = 0;
    std::string_view rest = step.samyoga;
    while (true) {
        const std::size_t plus = rest.find('+');
        words += trimView(rest.substr(0, plus)).empty() ? 0 : 1;
        if (plus == std::string_view::npos)
            break;
        rest.remove_prefix(plus + 1);
    }
    return words == 1 && !step.ref.empty();
}

namespace {

// A form without its trailing " + " and blanks (the pair of a step may end in one).
std::string_view withoutTrailingPlus(std::string_view form) {
    while (!form.empty() && (form.back() == ' ' || form.back() == '+'))
        form.remove_suffix(1);
    return form;
}

// form with its last letters `from` made `to`; nothing when it does not end in them. A trailing
// " + " stays.
std::optional<std::string> withEnd(const std::string& form, std::string_view from, std::string_view to) {
    const std::string_view body = withoutTrailingPlus(form);
    if (!body.ends_with(from))
        return std::nullopt;
    return std::string(body.substr(0, body.size() - from.size())) + std::string(to) + form.substr(body.size());
}

// The brief steps of a sandhi in the order of the tripādī. The rules act on the meeting of the two
// words first and on the end of the phrase once the two are joined (sat + cit: 8.4.40 makes sac,
// then 8.2.39 makes cid); but a rule of 8.2 to 8.4 sees nothing a later one made (8.2.1
// pūrvatrāsiddham), so a step on the end of the phrase goes before the steps at the meeting of a
// later sūtra of the tripādī (8.2.39, 8.4.40), which then show the end as it made it. Nothing
// else moves, and the forms stay the same.
void putPhraseEndInTripadiOrder(std::vector<SiddhiStep>& brief) {
    auto tripadiNumber = [](const SiddhiStep& s) {
        const std::optional<SutraNumber> n = SutraNumber::parse(s.ref);
        return n && inTripadi(*n) ? *n : SutraNumber{};
    };
    // Record 0 is never written.
    for (std::size_t i = 2; i < brief.size(); ++i) {
        const SutraNumber num = tripadiNumber(brief[i]);
        if (num.empty() || !actsOnPhraseEnd(brief[i]))
            continue;
        // Before the first of the steps at the meeting of a later sūtra of the tripādī, over the steps
        // of sūtras before the tripādī among them (devas + vāk: 8.2.66, 6.1.114, 6.1.87 at the meeting,
        // then 8.2.39 at the end goes first), never over an earlier sūtra of the tripādī.
        std::size_t at = i;
        for (std::size_t k = i; k > 1 && !actsOnPhraseEnd(brief[k - 1]); --k) {
            const SutraNumber before = tripadiNumber(brief[k - 1]);
            if (!before.empty() && !(before > num))
                break;
            if (!before.empty())
                at = k - 1;
        }
        if (at == i)
            continue;
        // The letters the step changed at the end: what its pair ends in and what its form ends in
        // (none for a step that keeps the form, 8.4.37).
        const std::string_view before = withoutTrailingPlus(brief[i].samyoga);
        const std::string& after = brief[i].rupaSiddhi;
        std::size_t same = 0;
        while (same < before.size() && same < after.size() && before[same] == after[same])
            ++same;
        const std::string_view from = before.substr(same), to = std::string_view(after).substr(same);
        if ((from.empty() && !to.empty()) || to.find_first_of(" +,") != std::string_view::npos)
            continue;
        // The steps it goes before must show that end, the pair of the first of them too.
        std::vector<std::string> pairs, forms;
        std::optional<std::string> movedForm = withEnd(std::string(withoutTrailingPlus(brief[at].samyoga)), from, to);
        for (std::size_t k = at; k < i && movedForm; ++k) {
            std::optional<std::string> pair = withEnd(brief[k].samyoga, from, to);
            std::optional<std::string> form = withEnd(brief[k].rupaSiddhi, from, to);
            if (!pair || !form)
                movedForm.reset();
            else {
                pairs.push_back(std::move(*pair));
                forms.push_back(std::move(*form));
            }
        }
        if (!movedForm)
            continue;
        SiddhiStep moved = std::move(brief[i]);
        moved.samyoga = brief[at].samyoga;
        moved.rupaSiddhi = std::move(*movedForm);
        for (std::size_t k = at; k < i; ++k) {
            brief[k].samyoga = std::move(pairs[k - at]);
            brief[k].rupaSiddhi = std::move(forms[k - at]);
        }
        brief.erase(brief.begin() + static_cast<long>(i));
        brief.insert(brief.begin() + static_cast<long>(at), std::move(moved));
    }
}

// natva (8.4.1, 8.4.2) is written after the steps of the rules, but a later sūtra's step on the
// end of the phrase does not stand before it (8.2.1): rāma + nayanāt answered No is rāmanayanād by
// 8.2.39, rāmaṇayanād by 8.4.2, then rāmaṇayanāt by 8.4.56. The natva step goes before such steps,
// which then show its ṇ; nothing moves where one of them does not show the n it changed.
void putNatvaBeforePhraseEnd(std::vector<SiddhiStep>& brief) {
    if (brief.size() < 3 || !(sutraIs(brief.back().ref, kSutra8_4_1) || sutraIs(brief.back().ref, kSutra8_4_2)))
        return;
    const std::size_t last = brief.size() - 1;
    const SutraNumber natvaSutra = SutraNumber::parse(brief[last].ref).value_or(SutraNumber{});
    std::size_t at = last;
    while (at > 1 && actsOnPhraseEnd(brief[at - 1]) &&
           SutraNumber::parse(brief[at - 1].ref).value_or(SutraNumber{}) > natvaSutra)
        --at;
    if (at == last)
        return;
    // The n natva made ṇ, by its place in the form (the phrase's end changes after it).
    const std::string& before = brief[last].samyoga;
    const std::string& after = brief[last].rupaSiddhi;
    std::size_t n = 0;
    while (n < before.size() && n < after.size() && !(before[n] == 'n' && after[n] == '\xF5'))
        ++n;
    if (n >= before.size() || n >= after.size())
        return;
    const auto withRetroflexN = [n](std::string text) -> std::optional<std::string> {
        if (text.size() <= n || text[n] != 'n')
            return std::nullopt;
        text[n] = '\xF5';
        return text;
    };
    std::vector<std::string> pairs, forms;
    const std::optional<std::string> natvaForm = withRetroflexN(brief[at - 1].rupaSiddhi);
    for (std::size_t k = at; k < last; ++k) {
        std::optional<std::string> pair = withRetroflexN(brief[k].samyoga);
        std::optional<std::string> form = withRetroflexN(brief[k].rupaSiddhi);
        if (!natvaForm || !pair || !form)
            return;
        pairs.push_back(std::move(*pair));
        forms.push_back(std::move(*form));
    }
    SiddhiStep natva = std::move(brief[last]);
    natva.samyoga = brief[at - 1].rupaSiddhi;
    natva.rupaSiddhi = *natvaForm;
    for (std::size_t k = at; k < last; ++k) {
        brief[k].samyoga = std::move(pairs[k - at]);
        brief[k].rupaSiddhi = std::move(forms[k - at]);
    }
    brief.erase(brief.begin() + static_cast<long>(last));
    brief.insert(brief.begin() + static_cast<long>(at), std::move(natva));
}

// The sound before the operator of an equation ("t + -  <$  d" is t), and what follows it.
std::pair<std::string_view, std::string_view> equationSound(std::string_view equation) {
    const std::size_t plus = equation.find(" + ");
    if (plus == std::string_view::npos)
        return {};
    return {equation.substr(0, plus), equation.substr(plus)};
}

// 8.4.56 (vāvasāne) makes voiceless the final that 8.2.39 made voiced (rāma + yāvat: t, d by
// 8.2.39, t by 8.4.56; devas + vāk: g, then k), though the rules found its form on the final as
// typed: its step reads the final 8.2.39 made, as the steps stand in the tripādī's order.
void readFinalOf8_2_39(std::vector<SiddhiStep>& brief) {
    const SiddhiStep* voiced = nullptr;
    for (std::size_t i = 1; i < brief.size(); ++i) {
        SiddhiStep& step = brief[i];
        // 8.2.39 on the end of the phrase: nothing follows the sound it read ("k + -").
        if (sutraIs(step.ref, kSutra8_2_39) && std::string_view(step.equation).find(" + -  ") != std::string_view::npos) {
            voiced = &step;
            continue;
        }
        if (!voiced || !sutraIs(step.ref, kSutra8_4_56) || !actsOnPhraseEnd(step))
            continue;
        const auto [typed, rest] = equationSound(step.equation);
        const auto [was, made] = equationSound(voiced->equation);
        const std::size_t op = made.rfind(' ');
        if (typed.empty() || typed != was || op == std::string_view::npos)
            continue;
        const std::string_view sound = made.substr(op + 1);
        if (std::optional<std::string> pair = withEnd(step.samyoga, typed, sound))
            step.samyoga = std::move(*pair);
        step.equation = std::string(sound) + std::string(rest);
    }
}

// A step's form with the blank between two words that stay apart: as keepWordSpace writes it, and
// a form that shows its end apart ("rāmayāva + t") with the blank where that form read whole has
// it (rāma yāva + t).
std::string spacedStepForm(const std::string& text, const std::string& second) {
    // A pair whose second part is the end of the phrase ("rāmayāvat + ") keeps its " + ".
    const std::string body(withoutTrailingPlus(text));
    std::string spaced = keepWordSpace(body, second);
    if (spaced != body || has(body, ','))
        return spaced + text.substr(body.size());
    const std::size_t plus = text.find(" + ");
    if (plus == std::string::npos || text.find(' ') < plus)
        return text;
    const std::string whole = text.substr(0, plus) + text.substr(plus + 3);
    const std::string wholeSpaced = keepWordSpace(whole, second);
    const std::size_t blank = wholeSpaced.find(' ');
    if (wholeSpaced == whole || blank == std::string::npos || blank >= plus ||
        wholeSpaced.compare(0, blank, text, 0, blank) != 0)
        return text;
    return text.substr(0, blank) + " " + text.substr(blank);
}

} // namespace

// Labels the brief steps A, B, C ..., applies natva to the result, and adds the row of the final
// form (in a declension only when it holds no alternatives).
void Derivation::closeBriefSteps(bool natvaInWord) {
    if (!pair_.shabdaMode && steps_.brief.size() <= 1)
        return;
    if (!pair_.shabdaMode) {
        putPhraseEndInTripadiOrder(steps_.brief);
        readFinalOf8_2_39(steps_.brief);
        putNatvaBeforePhraseEnd(steps_.brief);
    }
    for (std::size_t i = 1; i < steps_.brief.size(); ++i) {
        steps_.brief[i].sl = letter(steps_.shortRowLetter);
        ++steps_.shortRowLetter;
    }
    const std::string curShortLabel = letter(steps_.shortRowLetter);
    const bool alternatives = has(form_.resultForm, ',');
    const bool finalRow = !pair_.shabdaMode || !alternatives;
    if (natvaInWord)
        form_.resultForm = natvaOnForm(form_.resultForm, natvaEnteredWord()).changed;
    // Two words that stay apart are shown apart in every step too (rāma + yāvat answered Yes:
    // rāma yāvad by 8.2.39, not rāmayāvad).
    const std::string second = pair_.shabdaMode ? std::string() : spacedSecondWord();
    if (!second.empty() && keepWordSpace(form_.resultForm, second) != form_.resultForm)
        for (std::vector<SiddhiStep>* steps : {&steps_.brief, &steps_.detail})
            for (SiddhiStep& step : *steps) {
                step.samyoga = spacedStepForm(step.samyoga, second);
                step.rupaSiddhi = spacedStepForm(step.rupaSiddhi, second);
            }
    if (finalRow) {
        SiddhiStep last;
        last.sl = curShortLabel;
        last.samyoga = pair_.shabdaMode ? form_.resultForm : keepWordSpace(form_.resultForm, spacedSecondWord());
        steps_.brief.push_back(std::move(last));
    }
}

} // namespace morvena
