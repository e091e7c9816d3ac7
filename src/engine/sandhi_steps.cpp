// The steps a sandhi adds around its derivation, and the checks of its joined form: a phrase as
// the second word, a pragṛhya first word kept apart, the sūtra that keeps a visarga, the step that
// reads a typed visarga, and the close of a pair no rule changed.
#include "engine/sandhi_steps.h"

#include "engine/derivation_internal.h"
#include "engine/kaumudi_numbers.h"
#include "engine/krt_domain.h"
#include "engine/roman_words.h"
#include "engine/sutra_texts.h"
#include "script/text_util.h"

#include <algorithm>

namespace morvena {

namespace {

bool isVowelLetter(char c) {
    static const std::string vowels = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eo";
    return vowels.find(c) != std::string::npos;
}

// The rest of the phrase after every alternative of a joined form ("hara iti, harayiti" with
// " gacchati" gives "hara iti gacchati, harayiti gacchati").
std::string withPhraseRest(std::string_view form, std::string_view rest) {
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = form.find(", ", from);
        out += form.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
        out += rest;
        if (comma == std::string_view::npos)
            return out;
        out += ", ";
        from = comma + 2;
    }
}

// The letters of a form without the blanks and " + " that keep its words and parts apart (and
// without an avagraha), and the places (counted in those letters) where a blank or " + " stood.
struct FormLetters {
    std::string letters;
    std::vector<std::size_t> gaps;
};
FormLetters formLetters(std::string_view form) {
    FormLetters out;
    for (char c : form) {
        if (c == '\'')
            continue; // the avagraha writes the a that 6.1.109 took, between the letters
        if (c == ' ' || c == '+') {
            if (out.gaps.empty() || out.gaps.back() != out.letters.size())
                out.gaps.push_back(out.letters.size());
            continue;
        }
        out.letters += c;
    }
    return out;
}

// Whether a form written with a blank at these places agrees with a step's form: the same
// letters, and each blank either where the step keeps two parts apart or between two sounds (not
// inside ai, au or an aspirate, which the blank would cut in two: rām + ai + ti is not rāma iti).
bool sameFormAsStep(const FormLetters& written, const FormLetters& step) {
    if (written.letters != step.letters)
        return false;
    for (const std::size_t at : written.gaps) {
        if (at == 0 || at >= written.letters.size() ||
            std::find(step.gaps.begin(), step.gaps.end(), at) != step.gaps.end())
            continue;
        const char before = written.letters[at - 1], after = written.letters[at];
        const bool diphthong = before == 'a' && (after == 'i' || after == 'u');
        const bool aspirate = after == 'h' && !isVowelLetter(before) && before != '\xF2' && before != '\x9A';
        if (diphthong || aspirate)
            return false;
    }
    return true;
}

// Drops the closing steps that hold nothing (and the blank separators before them), so no empty
// step is shown.
void dropEmptyClosingSteps(FormResult& r) {
    const auto showsNothing = [](const SiddhiStep& s) {
        return s.samyoga.empty() && s.rule.empty() && s.equation.empty() && s.rupaSiddhi.empty() &&
               s.ref.empty() && s.skLk.empty() && s.sutraE.empty() && s.sutraD.empty();
    };
    while (!r.detailSteps.empty() && showsNothing(r.detailSteps.back()))
        r.detailSteps.pop_back();
    while (!r.detailRows.empty() && showsNothing(unpackDetailRow(r.detailRows.back())))
        r.detailRows.pop_back();
    while (!r.briefSteps.empty() && showsNothing(r.briefSteps.back()))
        r.briefSteps.pop_back();
    while (!r.briefRows.empty() && showsNothing(unpackBriefRow(r.briefRows.back())))
        r.briefRows.pop_back();
}

} // namespace

// The alternatives of a form ("x, y").
std::vector<std::string_view> formAlternatives(std::string_view form) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = form.find(", ", from);
        out.push_back(form.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return out;
        from = at + 2;
    }
}

// A step's sūtra columns: its number, its Kaumudī numbers and its text.
void citeSutra(SiddhiStep& step, SutraNumber sutra) {
    step.ref = sutra.padded();
    step.skLk = kaumudiNumbers(sutra);
    RuleText text = ruleText(sutra);
    step.sutraE = std::move(text.roman);
    step.sutraD = std::move(text.glyphs);
}

// A phrase typed as the second word ("atra gacchati"): the sandhi joins the first word with the
// phrase's first word, and the rest of the phrase (from the blank after that word on) comes back
// as typed. A second word of parts joined by "+" is worked part by part instead.
SecondWord splitPhrase(std::string_view second) {
    second = trimBlanks(second);
    if (second.find('+') != std::string_view::npos)
        return {second, {}};
    const std::size_t blank = second.find(' ');
    if (blank == std::string_view::npos)
        return {second, {}};
    return {second.substr(0, blank), second.substr(blank)};
}

// Words that are pragṛhya by their own shape, and so stay apart before a vowel (6.1.125):
//   1.1.12 adaso māt: the ī and ū after the m of adas (amī, amū);
//   1.1.14 nipāta ekājanāṅ: a particle of one vowel other than āṅ (a, i, u, e ...; ā typed alone
//          is read as āṅ); ṛ and ḷ are no particles (ḷ + ākṛti is lākṛti);
//   1.1.15 ot: the particles that end in o (aho, āho, utāho, atho).
// Two lone vowels are the sounds of the vowel tables (a + a gives ā), not two particles.
// Nothing when the first word is none of these or the second word does not begin with a vowel.
std::optional<SutraNumber> pragrhyaByShape(std::string_view first, std::string_view second) {
    static const RomanWords vowels =
        romanWords({"a", "i", "ī", "u", "ū", "ṛ", "ṝ", "ḷ", "ḹ", "e", "ai", "o", "au"});
    static const RomanWords particles = romanWords({"a", "i", "ī", "u", "ū", "e", "ai", "o", "au"});
    static const RomanWords adas = romanWords({"amī", "amū"});
    static const RomanWords inO = romanWords({"aho", "āho", "utāho", "atho"});
    if (second.empty() || !isVowelLetter(second.front()))
        return std::nullopt;
    if (isOneOf(first, adas))
        return SutraNumber{1, 1, 12};
    if (isOneOf(first, particles) && !isOneOf(second, vowels) && second != "\xE1")
        return SutraNumber{1, 1, 14};
    if (isOneOf(first, inO))
        return SutraNumber{1, 1, 15};
    return std::nullopt;
}

// The steps of a pragṛhya first word: the sūtra that makes it pragṛhya, then 6.1.125, by which
// it stays as it is before the vowel; the words are written apart.
void keepPragrhyaApart(FormResult& r, const std::string& first, const std::string& second, SutraNumber sutra) {
    static const SutraNumber kStays{6, 1, 125};
    static const std::string pragrhya = iastToRoman("pragṛhya");
    static const std::string pragrhyaRule[] = {iastToRoman("@adas(ī,ū) = pragṛhya"),
                                               iastToRoman("#nipata(ac*) = pragṛhya"),
                                               iastToRoman("#nipata(o) = pragṛhya")};
    const std::string pair = first + " + " + second;
    const std::string apart = first + " " + second;
    // The two vowels that meet: the whole of a one-vowel word, else its last letter; ai and au are
    // one vowel.
    const std::string last = sutra == SutraNumber{1, 1, 14} ? first : first.substr(first.size() - 1);
    const std::string next =
        second.size() >= 2 && second[0] == 'a' && (second[1] == 'i' || second[1] == 'u') ? second.substr(0, 2)
                                                                                          : second.substr(0, 1);
    SiddhiStep shape;
    shape.samyoga = pair;
    shape.rule = pragrhyaRule[sutra == SutraNumber{1, 1, 12} ? 0 : sutra == SutraNumber{1, 1, 14} ? 1 : 2];
    shape.equation = first + " = " + pragrhya;
    shape.rupaSiddhi = pair;
    citeSutra(shape, sutra);
    SiddhiStep stays;
    stays.samyoga = pair;
    stays.rule = pragrhya + " + ac*  x";
    stays.equation = last + " + " + next + "  x  " + last + " " + next;
    stays.rupaSiddhi = apart;
    citeSutra(stays, kStays);
    SiddhiStep separator;
    separator.sl = " ";
    SiddhiStep closing;
    closing.samyoga = apart;

    r.found = true;
    r.form = apart;
    r.shownResult = apart;
    r.detailSteps.clear();
    r.briefSteps.clear();
    int n = 0;
    for (SiddhiStep* step : {&shape, &stays}) {
        const char letter = static_cast<char>('A' + n++);
        SiddhiStep detail = *step;
        detail.sl = std::string(1, letter) + "1";
        detail.ok = true;
        r.detailSteps.push_back(std::move(detail));
        r.detailSteps.push_back(separator);
        SiddhiStep brief = *step;
        brief.sl = std::string(1, letter);
        r.briefSteps.push_back(std::move(brief));
    }
    closing.sl = "C1";
    r.detailSteps.push_back(closing);
    closing.sl = "C";
    r.briefSteps.push_back(std::move(closing));
}

// The sūtra that keeps a visarga which 8.3.15 made before a sibilant or before a voiceless stop
// that a sibilant follows, where 8.3.34 would make it s: 8.3.35 śarpare visarjanīyaḥ before the
// stop (puruṣaḥ tsaruḥ, niḥ kṣetram), 8.3.36 vā śari before s or ṣ (rāmaḥ sarati), and before ś
// beside the s that 8.3.34 made (rāmaśśete, rāmaḥ śete). Nothing when the form does not keep the
// visarga before the second word.
std::optional<SutraNumber> keptVisargaSutra(const FormResult& r, const std::string& second) {
    static const std::string stops[] = {"kh", "ch", "\xFDh", "th", "ph", "k", "c", "\xFD", "t", "p"};
    auto sibilant = [](char c) { return c == '\xFF' || c == '\xFA' || c == 's'; };
    const std::vector<SiddhiStep>& brief = r.briefSteps;
    if (!r.found || second.empty() || brief.size() < 2)
        return std::nullopt;
    // The visarga made by 8.3.15 and not changed after it.
    bool made = false, sBeforeSha = false;
    for (const SiddhiStep& s : brief) {
        made = made || s.ref == "8.3.015";
        // The s of 8.3.34 before ś, which 8.4.40 makes ś: the other form keeps the visarga.
        if (s.ref == "8.3.034" && std::string_view(s.equation).starts_with("\xF2 + \xFF")) {
            sBeforeSha = true;
            continue;
        }
        if (sBeforeSha && s.ref == "8.4.040")
            continue;
        if (s.ref == "8.3.034" || s.ref == "8.3.036" || s.ref == "8.3.041" || s.ref == "8.4.040" || s.ref == "8.4.041")
            return std::nullopt;
    }
    // The visarga stands before the first sound of the second word, which is still there.
    const std::string next = second.substr(0, second.size() > 1 && second[1] == 'h' ? 2 : 1);
    if (!made || (r.form.find("\xF2 " + next) == std::string::npos && r.form.find("\xF2" + next) == std::string::npos))
        return std::nullopt;
    for (const std::string& stop : stops)
        if (second.starts_with(stop))
            return second.size() > stop.size() && sibilant(second[stop.size()]) ? std::optional(SutraNumber{8, 3, 35})
                                                                               : std::nullopt;
    if (second[0] == 's' || second[0] == '\xFA' || (sBeforeSha && second[0] == '\xFF'))
        return SutraNumber{8, 3, 36};
    return std::nullopt;
}

// Whether the form of a joined result is the last form of its brief steps: each alternative the
// last step shows is an alternative of the form, read as sameFormAsStep reads it. A result
// without steps has nothing to compare.
bool formFollowsSteps(const FormResult& r) {
    const SiddhiStep* last = nullptr;
    for (const SiddhiStep& s : r.briefSteps)
        if (!s.ref.empty() || !s.rule.empty())
            last = &s;
    if (!last)
        return true;
    const std::vector<std::string_view> written = formAlternatives(r.form);
    for (const std::string_view shown : formAlternatives(last->rupaSiddhi)) {
        const FormLetters step = formLetters(shown);
        if (std::none_of(written.begin(), written.end(),
                         [&](std::string_view w) { return sameFormAsStep(formLetters(w), step); }))
            return false;
    }
    return true;
}

namespace {

// The place of the step of 8.3.34 that made the s before a sibilant (ś, ṣ, s), in a list of steps;
// 0 when none did (record 0 of the detail steps is a step too, but never 8.3.34's).
std::size_t sBeforeSibilantStep(const std::vector<SiddhiStep>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string_view eq = steps[i].equation;
        if (steps[i].ref == "8.3.034" &&
            (eq.starts_with("\xF2 + \xFF") || eq.starts_with("\xF2 + \xFA") || eq.starts_with("\xF2 + s")))
            return i;
    }
    return 0;
}

// A label one letter on, for the steps after one put in.
void moveLabelOn(std::string& label) {
    if (!label.empty() && label[0] != ' ')
        ++label[0];
}

// The place in the brief steps where a step of the tripādī's sūtra goes that acts where the words
// meet: before the row of the final form, and before the steps on the end of the phrase of a later
// sūtra (8.4.56: rāmaḥ ṣaṭ, rāmaḥ ṣaḍ), in the order of the tripādī.
std::size_t meetingStepPlace(const std::vector<SiddhiStep>& brief, SutraNumber sutra) {
    std::size_t at = brief.size() - 1;
    while (at > 1 && derivation_detail::actsOnPhraseEnd(brief[at - 1]) &&
           SutraNumber::parse(brief[at - 1].ref).value_or(SutraNumber{}) > sutra)
        --at;
    return at;
}

// text with the visarga that meets the sibilant made the sound `to`: the first ḥ followed by the
// sibilant, by a blank and the sibilant, or by " + " and the sibilant; nothing where none is.
std::optional<std::string> visargaMade(std::string_view text, char sibilant, std::string_view to) {
    for (const std::string_view gap : {" + ", " ", ""}) {
        const std::string meeting = "\xF2" + std::string(gap) + sibilant;
        if (const std::size_t at = text.find(meeting); at != std::string_view::npos) {
            std::string out(text.substr(0, at));
            out += to;
            out += gap == " + " ? gap : "";
            out += text.substr(at + meeting.size() - 1);
            return out;
        }
    }
    return std::nullopt;
}

// Each alternative of a form with the visarga before the sibilant made `to`, then the form as it
// was (rāmaḥ sarati: rāmassarati, rāmaḥ sarati); nothing when an alternative has no such visarga.
std::optional<std::string> withSibilantForms(const std::string& form, char sibilant, std::string_view to) {
    std::string made;
    for (const std::string_view alt : formAlternatives(form)) {
        std::optional<std::string> one = visargaMade(alt, sibilant, to);
        if (!one)
            return std::nullopt;
        made += *one + ", ";
    }
    return made + form;
}

// Before s and ṣ, as before ś, 8.3.34 makes the visarga s and 8.3.36 vā śari keeps it as the other
// form (rāmassarati, rāmaḥ sarati); before ṣ that s becomes ṣ by 8.4.41 (rāmaṣṣaṇḍaḥ, rāmaḥ
// ṣaṇḍaḥ). The rule table makes the visarga s before ś alone, so these steps are written here:
// 8.3.34's, and 8.4.41's before ṣ, where the step of 8.3.36 would go; that step then follows
// 8.3.34's, showing both forms, as before ś. False, changing nothing, where the form does not show
// the visarga before the sibilant.
bool addSibilantForm(FormResult& r, const std::string& second) {
    const char sibilant = second[0];
    const bool retroflex = sibilant == '\xFA';
    const std::string made = retroflex ? "\xFA" : "s";
    const std::size_t at = meetingStepPlace(r.briefSteps, derivation_detail::kSutra8_3_34);
    const std::string pair = r.briefSteps[at - 1].rupaSiddhi;
    const std::optional<std::string> sPair = visargaMade(pair, sibilant, "s");
    std::optional<std::string> form = withSibilantForms(r.form, sibilant, made);
    std::optional<std::string> shown = withSibilantForms(r.shownResult, sibilant, made);
    SiddhiStep& finalBrief = r.briefSteps.back();
    SiddhiStep& finalDetail = r.detailSteps.back();
    std::optional<std::string> briefRow = withSibilantForms(finalBrief.samyoga, sibilant, made);
    std::optional<std::string> detailRow = withSibilantForms(finalDetail.samyoga, sibilant, made);
    if (!sPair || !form || !shown || !briefRow || !detailRow)
        return false;
    r.form = std::move(*form);
    r.shownResult = std::move(*shown);
    finalBrief.samyoga = std::move(*briefRow);
    finalDetail.samyoga = std::move(*detailRow);
    std::vector<SiddhiStep> steps(1);
    steps[0].samyoga = pair;
    steps[0].rule = "\xF2 + \xFA,s  <<  s";
    steps[0].equation = "\xF2 + " + std::string(1, sibilant) + "  <<  s";
    steps[0].rupaSiddhi = *sPair;
    citeSutra(steps[0], derivation_detail::kSutra8_3_34);
    if (retroflex) {
        SiddhiStep& s = steps.emplace_back();
        s.samyoga = *sPair;
        s.rule = "s,t,th,d,dh,n + \xFA,\xFD,\xFDh,\xF0,\xF0h,\xF5  <  \xFA,\xFD,\xFDh,\xF0,\xF0h,\xF5";
        s.equation = "s + \xFA  <  \xFA";
        s.rupaSiddhi = *visargaMade(pair, sibilant, "\xFA");
        citeSutra(s, derivation_detail::kSutra8_4_41);
    }
    // The brief steps: in place, the later ones a letter on for each.
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SiddhiStep brief = steps[k];
        brief.sl = r.briefSteps[at + k].sl;
        for (std::size_t i = at + k; i < r.briefSteps.size(); ++i)
            moveLabelOn(r.briefSteps[i].sl);
        r.briefSteps.insert(r.briefSteps.begin() + static_cast<long>(at + k), std::move(brief));
    }
    // The detail steps: each a ticked group of its own before the row of the final form.
    SiddhiStep separator;
    separator.sl = " ";
    for (SiddhiStep& step : steps) {
        step.ok = true;
        step.sl = r.detailSteps.back().sl;
        moveLabelOn(r.detailSteps.back().sl);
        r.detailSteps.insert(r.detailSteps.end() - 1, {std::move(step), separator});
    }
    return true;
}

} // namespace

// Adds the step of the sūtra that keeps the visarga (keptVisargaSutra), in the detail and the
// brief steps. Before a sibilant it is the option beside the s of 8.3.34, chosen before 8.4.40 or
// 8.4.41 makes that s ś or ṣ: the step goes right after 8.3.34's and shows both forms (rāma + s +
// śete, rāmaḥ śete), as the tripādī's order (8.2.1) has it. Otherwise (before a stop that a
// sibilant follows, 8.3.35) it goes before the row of the final form.
void citeKeptVisarga(FormResult& r, const std::string& second, SutraNumber sutra) {
    const bool beforeStop = sutra == SutraNumber{8, 3, 35};
    if (!beforeStop && second[0] != '\xFF' && !addSibilantForm(r, second))
        return;
    // The sounds that meet: the visarga and the stop with its sibilant, or the sibilant.
    std::string next = second.substr(0, 1);
    if (beforeStop)
        next = second.substr(0, second.size() > 1 && second[1] == 'h' ? 3 : 2);
    SiddhiStep step;
    step.rule = beforeStop ? "\xF2 + khay*\xFF" "ar*  x" : second[0] == '\xFF' ? "\xF2 + \xFF  x" : "\xF2 + \xFA,s  x";
    step.equation = "\xF2 + " + next + "  x  \xF2 " + next;
    citeSutra(step, sutra);
    // The form that keeps the visarga, from a pair that holds it: its letters, a blank after the
    // visarga.
    const auto keptForm = [&](const std::string& pair) {
        std::string kept = derivation_detail::removeChars(pair, " +");
        if (const std::size_t visarga = kept.rfind("\xF2" + next); visarga != std::string::npos)
            kept.insert(visarga + 1, " ");
        return kept;
    };
    const std::size_t briefS = beforeStop ? 0 : sBeforeSibilantStep(r.briefSteps);
    const std::size_t detailS = briefS ? sBeforeSibilantStep(r.detailSteps) : 0;
    std::size_t at = r.briefSteps.size() - 1;
    if (briefS && detailS) {
        // The pair 8.3.34 read, whose visarga the other form keeps.
        step.samyoga = r.briefSteps[briefS].samyoga;
        step.rupaSiddhi = r.briefSteps[briefS].rupaSiddhi + ", " + keptForm(step.samyoga);
        at = briefS + 1;
    } else {
        at = meetingStepPlace(r.briefSteps, sutra);
        step.samyoga = r.briefSteps[at - 1].rupaSiddhi;
        step.rupaSiddhi = at + 1 < r.briefSteps.size() ? keptForm(step.samyoga) : r.form;
    }
    SiddhiStep brief = step;
    brief.sl = r.briefSteps[at].sl;
    for (std::size_t i = at; i < r.briefSteps.size(); ++i)
        moveLabelOn(r.briefSteps[i].sl);
    r.briefSteps.insert(r.briefSteps.begin() + static_cast<long>(at), std::move(brief));
    SiddhiStep detail = step;
    detail.ok = true;
    if (detailS) {
        // Right after 8.3.34's step, in its group: the later steps move one letter on.
        detail.sl = r.detailSteps[detailS].sl;
        moveLabelOn(detail.sl);
        for (std::size_t i = detailS + 1; i < r.detailSteps.size(); ++i)
            moveLabelOn(r.detailSteps[i].sl);
        r.detailSteps.insert(r.detailSteps.begin() + static_cast<long>(detailS + 1), std::move(detail));
        return;
    }
    SiddhiStep& finalDetail = r.detailSteps.back();
    detail.sl = finalDetail.sl;
    moveLabelOn(finalDetail.sl);
    SiddhiStep separator;
    separator.sl = " ";
    r.detailSteps.insert(r.detailSteps.end() - 1, {std::move(detail), separator});
}

// Steps put before the steps of the rules, each a group of its own (A1, B1 … in the detail steps,
// A, B … in the brief ones); the other steps move on as many letters. A step that cites a sūtra
// is ticked in the detail steps, as the rules' steps of the final derivation are.
void addLeadingSteps(FormResult& r, const std::vector<SiddhiStep>& steps) {
    const auto moveOn = [&](std::vector<SiddhiStep>& list) {
        for (SiddhiStep& s : list)
            if (!s.sl.empty() && static_cast<unsigned char>(s.sl[0]) >= 'A' &&
                static_cast<unsigned char>(s.sl[0]) + steps.size() <= 0xFF)
                s.sl[0] = static_cast<char>(s.sl[0] + static_cast<int>(steps.size()));
    };
    SiddhiStep separator;
    separator.sl = " ";
    std::vector<SiddhiStep> detail, brief;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string letter(1, static_cast<char>('A' + i));
        SiddhiStep step = steps[i];
        step.sl = letter + "1";
        step.ok = true;
        detail.push_back(std::move(step));
        detail.push_back(separator);
        step = steps[i];
        step.sl = letter;
        brief.push_back(std::move(step));
    }
    moveOn(r.detailSteps);
    r.detailSteps.insert(r.detailSteps.begin(), detail.begin(), detail.end());
    if (r.briefSteps.empty())
        return;
    moveOn(r.briefSteps);
    r.briefSteps.insert(r.briefSteps.begin(), brief.begin(), brief.end());
}

// The step that reads a typed final ḥ as the s or r it stands for, before the steps of the
// rules: it holds the pair as typed and gives the pair the rules start from (rāmaḥ + gacchati is
// rāmas + gacchati). It cites no sūtra: the visarga is what 8.2.66 and 8.3.15 make of the s or r
// at a pada's end, and the step goes back to the sound they start from.
void addReadingStep(FormResult& r, const std::string& typedPair, const std::string& readPair, char sound) {
    SiddhiStep step;
    step.samyoga = typedPair;
    step.rule = std::string("\xF2 = ") + sound;
    step.equation = std::string("\xF2  =  ") + sound;
    step.rupaSiddhi = readPair;
    addLeadingSteps(r, {step});
}

// The steps of the sūtras that change a root before its kṛt suffix, which the rule table has no
// rows for (krtStemSteps: 3.1.25, 6.4.48 and 6.4.51 for katha + ana; 6.4.82 for vevī + ana; the
// markers of a root typed as taught, readTaughtRoot), before the steps of the rules, which start
// from the pair they leave; each cites its sūtra, but for a change of spelling alone.
void addKrtStemSteps(FormResult& r, const std::string& typedPair, const KrtStem& stem) {
    std::vector<SiddhiStep> steps;
    std::string pair = typedPair;
    for (const KrtStemStep& s : stem.steps) {
        SiddhiStep step;
        step.samyoga = pair;
        step.rule = s.rule;
        step.equation = s.equation;
        step.rupaSiddhi = s.pair;
        if (!s.sutra.empty())
            citeSutra(step, s.sutra);
        steps.push_back(std::move(step));
        pair = s.pair;
    }
    addLeadingSteps(r, steps);
}

// A joined form with the rest of the phrase: the form, what the window shows, and the rows that
// carry the form as written (the closing detail row and the final brief row).
void addPhraseRest(FormResult& r, std::string_view rest) {
    for (std::vector<SiddhiStep>* steps : {&r.detailSteps, &r.briefSteps})
        if (!steps->empty() && steps->back().ref.empty() && steps->back().rule.empty() &&
            !steps->back().samyoga.empty())
            steps->back().samyoga = withPhraseRest(steps->back().samyoga, rest);
    r.form = withPhraseRest(r.form, rest);
    r.shownResult = withPhraseRest(r.shownResult, rest);
}

// A pair no rule of the table changed. Its closing step holds nothing (there is no form to
// close it with) and is dropped with any blank separator before it, so no empty step is shown;
// the result says why in place of the bare message, as a refused pair does: the windows show that
// reason as the result's tooltip and its last step.
void closeNotFound(FormResult& r) {
    dropEmptyClosingSteps(r);
    r.shownResult = std::string(kSandhiNotFound) + ": no s\xEDtra of the rule table changes these two words.";
}

// A first word typed with a final ḥ that stands for its own r, which no rule of the table changes
// before the second word: the r stands (punaḥ + api is punar api, 8.2.66 and 8.3.15 making ḥ of
// an r only before a voiceless sound or a pause), so the form is the two words joined as the
// derivation's joining step wrote them, closed by a row of the form as a joined pair is. The
// reading step is added after.
void closeOnReadR(FormResult& r) {
    dropEmptyClosingSteps(r);
    if (r.detailSteps.empty() || r.detailSteps.back().rupaSiddhi.empty() || r.detailSteps.back().sl.empty())
        return;
    const std::string joined = r.detailSteps.back().rupaSiddhi;
    r.found = true;
    r.form = joined;
    r.shownResult = joined;
    std::string label = r.detailSteps.back().sl.substr(0, 1);
    ++label[0];
    SiddhiStep separator;
    separator.sl = " ";
    SiddhiStep closing;
    closing.sl = label + "1";
    closing.samyoga = joined;
    r.detailSteps.push_back(std::move(separator));
    r.detailSteps.push_back(closing);
    closing.sl = "A";
    r.briefSteps.push_back(std::move(closing));
}

} // namespace morvena
