// Trying one rule on the pair: loading its fields, the search of its patterns and conditions
// in order, the exceptions that hold for single sūtras, the Is Pada question of a padānta
// rule, and the choice of the substitute before the operator is applied.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include "engine/sound_list.h"

#include <algorithm>

namespace morvena {

using namespace derivation_detail;

namespace {

// The endings the kept it-marker form must be one of.
const std::string kEndingText = "su,au,jas,  am,au\xFD,\xFF" "as,\xFD\xE1,ina,bhy\xE1m,bhis,  \xFE" "e,ya,bhy\xE1m,bhyas,  \xFE"
                                "asi,bhy\xE1m,bhyas,  \xFE" "as,os,\xE1m,  \xFEi,os,sup";

} // namespace

// ---------------------------------------------------------------------------------------------
// Applying one rule.

void Derivation::loadRule(const SutraRule& r) {
    ruleSutraNum = r.sutraNum;
    currentRule_ = &r;
    if (!r.preCond.empty())
        rulePreCond = r.preCond;
    ruleLeft = r.left;
    ruleRight = r.right;
    ruleOperator = r.op;
    if (!r.nearest.empty())
        ruleNearest = r.nearest;
    ruleResult = r.result;
    if (!r.tag.empty())
        ruleTag = r.tag;
    if (!r.gender.empty())
        ruleGender = r.gender;
}

bool Derivation::atWordBoundary() const {
    // A word the rules cut out of the middle of the phrase ("mah" of "mah + ar + ṣi") is no pada:
    // the word asked about must end where the second typed word begins, or at the end of the phrase.
    std::string rest = noPlusBlank(pair_.secondWord);
    if (!passes_.pendingTails.empty() && !trim(passes_.pendingTails.back()).empty())
        rest += noPlusBlank(passes_.pendingTails.back());
    return rest.empty() || rest == noPlusBlank(pair_.secondInput);
}

namespace {
// A voiceless or aspirated stop of the t-class at a word end: 8.2.39 makes it d.
bool voicedAtWordEnd(const std::string& sound) { return sound == "t" || sound == "th" || sound == "dh"; }
// The first sound of a word: two letters for an aspirate, ai or au.
std::string firstSoundOf(const std::string& word) {
    if (word.size() >= 2 && isSound(word.substr(0, 2)))
        return word.substr(0, 2);
    return word.substr(0, std::min<std::size_t>(1, word.size()));
}
// True when the word's second sound is ś, ṣ or s (tsaru, kṣatriya, psāta).
bool sibilantAfterFirstSound(const std::string& word) {
    const std::size_t at = firstSoundOf(word).size();
    return at < word.size() && (word[at] == '\xFF' || word[at] == '\xFA' || word[at] == 's');
}
} // namespace

bool Derivation::tripadiBlocks() const {
    // The rules of the last three quarters (8.2 to 8.4) see only what the rules before them made
    // (8.2.1 pūrvatrāsiddham). In a sandhi the passes apply every row again, so a later change that
    // an earlier rule would see and undo is kept from it here, each case with its sūtra.
    const std::string next = firstSoundOf(pair_.secondWord);
    const SutraNumber num = currentRule_ ? currentRule_->sutra : SutraNumber{};
    // After 8.3.19 or 8.3.22 dropped the y or v, the vowels on either side stay apart: the vowel
    // rules of 6.1 do not see the gap (hara iti, not "hareti").
    if (made_.gapLeft && !inTripadi(num))
        return true;
    // 8.2.39 makes a final stop voiced, and before a voiceless sound 8.4.55 (khari ca) makes it
    // voiceless again: nothing changes, and the two never undo each other (tat + ca keeps its t).
    if (num == kSutra8_2_39 && !next.empty() && inPratyahara("khar*", soundPos(next)))
        return true;
    // Nor does 8.2.39 see the voiceless stop that 8.4.56 made at the end of the phrase: a second
    // word typed with a voiced final (marud) keeps it by 8.2.39 and takes the voiceless one only
    // optionally by 8.4.56 (rāmamarut, rāmamarud); 8.2.39 does not make it voiced again, and 8.4.56
    // does not act again on the stop it made.
    if (num == kSutra8_2_39 && made_.avasanaDone)
        return true;
    // 8.2.66 does not see the s that 8.3.34 later makes of the visarga (rāmaḥ + ca, rāmas + ca).
    // The second word's own final s, at the end of the phrase once the two are joined, it turns
    // into r as well (rāmas + gacchantas is rāmo gacchantaḥ, not gacchantas or gacchantad).
    if (num == kSutra8_2_66 && made_.sFromVisarga)
        return true;
    // 8.4.40 and 8.4.41 act on a word's final s only once 8.3.34 has made it of the visarga: the
    // final s of a pada becomes r first (8.2.66). Inside one word they act on the s itself.
    if ((num == kSutra8_4_40 || num == kSutra8_4_41) && match_.leftMatch == "s" && !made_.sFromVisarga &&
        !pada_.firstWordNoPada)
        return true;
    // They see a final stop only once 8.2.39 has made it voiced (sat + jana: t, d, then j).
    if ((num == kSutra8_4_40 || num == kSutra8_4_41) && !made_.jashtvaDone && !pada_.firstWordNoPada &&
        voicedAtWordEnd(match_.leftMatch) && !(!next.empty() && inPratyahara("khar*", soundPos(next))))
        return true;
    return false;
}

bool Derivation::ruleIs(SutraNumber n) const { return sutraIs(ruleSutraNum, n); }

bool Derivation::wholeFirstWord(const std::string& word) const {
    // The word asked about must hold the whole first typed word: a piece the rules cut from it
    // ("mah" of "mah + ā + tman", whose ā stands for the last vowel of mahā and the first of ātman)
    // is no word, and an answer about it would change letters inside mahā.
    return !(word.size() < pair_.entryFirstWord.size() && startsWith(pair_.entryFirstWord, word));
}

bool Derivation::askIsPada(const std::string& word) { return askIsPada(word, !pair_.secondWord.empty(), nullptr); }

bool Derivation::firstWordAnswered() const { return padaAnswers_.contains(std::string("\x01")); }

bool Derivation::askFirstWordIsPada(const std::array<std::string, 4>& ruleLines) {
    return askIsPada(pair_.entryFirstWord, true, &ruleLines);
}

// One answer per word of the pair: the first typed word keeps its answer while rules change its
// end (rāmas, rāmar, rāmo are one word), and the whole phrase at the end is asked about on its own.
bool Derivation::askIsPada(const std::string& word, bool firstWordAsked, const std::array<std::string, 4>* ruleLines) {
    const std::string key = firstWordAsked ? std::string("\x01") : word;
    const auto known = padaAnswers_.find(key);
    if (known != padaAnswers_.end())
        return known->second;
    bool answer = false;
    if (asker_) {
        PadaQuestion q;
        q.caption = ": Is Pada";
        // The first word is named as the user typed it: its end may already be changed by the
        // rules ("haray" of hare + iti), and the question is about the word, not that state.
        const std::string& named = firstWordAsked && !pair_.entryFirstWord.empty() ? pair_.entryFirstWord : word;
        q.word = named;
        q.wordAndQuestion = padaQuestionText(named);
        if (ruleLines)
            q.ruleLines = *ruleLines;
        else
            q.ruleLines = {"Ref: " + ruleSutraNum, "SK/LK: " + currentRule_->skLk, concat({"Sutra: ", currentRule_->textE}),
                           "Rule: " + ruleLeft + " + " + ruleRight + " " + ruleOperator + " " + ruleNearest + " " + ruleResult};
        answer = asker_->askIsPada(q);
    }
    padaAnswers_[key] = answer;
    if (firstWordAsked && !answer)
        pada_.firstWordNoPada = true;
    return answer;
}

void Derivation::applySutra() {
    if (options_.fullSearch || !currentRule_ || currentRule_->left != ruleLeft || currentRule_->right != ruleRight ||
        !quickReject(*currentRule_))
        applySutraFull();
}

void Derivation::applySutraExit() {
    ruleSutraNum.clear();
    pada_.leftPadaCond.clear();
    pada_.rightPadaCond.clear();
    match_.substitute.clear();
    search_.leftCondHit.clear();
    search_.rightCondHit.clear();
    classes_.classMembers.clear();
    ruleOperator.clear();
    ruleNearest.clear();
    rulePreCond.clear();
    rulePostCond.clear();
    ruleTag.clear();
    ruleGender.clear();
}

void Derivation::applySutraFull() {
    tryRule();
    applySutraExit();
}

// The records one try of a rule starts from.
void Derivation::resetRuleRecords() {
    classes_.savarnaFlag = false;
    classes_.rutvaFlag = false;
    search_.leftItemIndex = 0;
    search_.rightElementNum = 0;
}

void Derivation::leaveRejectedRule(bool recordsClear) {
    resetRuleRecords();
    if (!recordsClear)
        applySutraExit();
}

// Tries the loaded rule on the pair, stage by stage: a stage that does not fit ends the try, and
// a rule that fits every stage is applied by its operator.
void Derivation::tryRule() {
    resetRuleRecords();
    if (!ruleSuitsPairKind())
        return;
    if (!leftSideFits())
        return;
    if (exceptionBlocksRule())
        return;
    if (!secondWordSuitsRule())
        return;
    if (itMarkerRuleDone())
        return;
    if (!rightSideFits())
        return;
    if (pair_.endingNum < 1 && tripadiBlocks())
        return;
    if (!padaConditionHolds())
        return;
    if (!insideOneWordFits())
        return;
    if (finalConsonantRuleBlocked())
        return;
    if (!savarnaNearestFits())
        return;
    if (!chooseResult())
        return;
    search_.rightItemNum = 0;
    walk_.literalCount = 0;
    addRLAfterGunaVrddhi();
    lengthenRLTogether();
    keepFormerVowel();
    if (ruleOperator == "=" && (match_.substitute.empty() || equalsNoCase(match_.substitute, "null")))
        return;
    addRAfterVowelBeforeR();
    applyOperator();
}

// Whether the rule can act on this kind of pair at all.
bool Derivation::ruleSuitsPairKind() {
    // 1.3.9 deletes the letters the it-marker rules marked; a pair with no marked letter has
    // nothing for it to delete (deva + iti stays deveti, its "ti" is no marker).
    if (ruleRight == "#it" && !has(pair_.firstWord, '{') && !has(pair_.secondWord, '{')) {
        classes_.rightContext.clear();
        return false;
    }
    // Rules of suffixes (the it-markers of 1.3.2 to 1.3.9, 6.1.79, 8.3.59) act only on a case
    // ending; in a sandhi the second part is a word, whose first letters are no it-markers
    // (tat + śiva is not "tativa").
    return !(pair_.endingNum < 1 && currentRule_ &&
             (currentRule_->tag == "#it" || currentRule_->right == "#it" || has(currentRule_->right, "#pratyaya")));
}

// The search of both patterns, the gender of the rule, the left condition and the pre-condition.
bool Derivation::leftSideFits() {
    if (!pair_.firstWord.empty() && !matchLeft(false))
        return false;
    if (!pair_.secondWord.empty() && !matchRight(false))
        return false;
    search_.matchedGender.clear();
    if (!ruleGender.empty()) {
        if (!containsNoCase(ruleGender, pair_.curGender)) {
            ruleGender.clear();
            return false;
        }
        search_.matchedGender = upper(ruleGender);
        ruleGender.clear();
    }
    pada_.leftPadaCond.clear();
    if (trimView(ruleLeft) == "?") {
        match_.leftRest = pair_.firstWord;
        match_.leftMatch.clear();
        return true;
    }
    search_.leftSoundPos = 0;
    if (!evalLeftCond())
        return false;
    return rulePreCond.empty() || matchPreCond();
}

// Rules whose row fits the pair but whose sūtra does not apply to it, each with its reason.
namespace {
// The words whose final s after i or u belongs to the word itself, no suffix: nis and dus (typed
// nir and dur too), bahis, āvis, prādus.
bool isIdudupadha(const std::string& word) {
    for (const char* w : {"nis", "nir", "dus", "dur", "bahis", "\xE1vis", "pr\xE1" "dus"})
        if (word == w)
            return true;
    return false;
}
bool isOneOf(const std::string& word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}
bool isVowelByte(char c) { return std::string_view("a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eo").find(c) != std::string_view::npos; }
// A stem in an after m or v that follows a consonant (brahman, ātman, parvan; not rājan, mahiman),
// but not śvan, whose va becomes u there (6.4.133: śunā).
bool anAfterConjunctInMV(const std::string& stem) {
    const std::size_t n = stem.size();
    return n >= 4 && endsWith(stem, "an") && (stem[n - 3] == 'm' || stem[n - 3] == 'v') && !isVowelByte(stem[n - 4]) &&
           stem != "\xFFvan";
}
} // namespace

bool Derivation::exceptionBlocksRule() const {
    // 8.3.35 śarpare visarjanīyaḥ: before a voiceless stop that a sibilant follows the visarga
    // stays (puruṣaḥ tsaruḥ, niḥkṣetram), so neither 8.3.34 makes it s nor 8.3.41 ṣ.
    if ((ruleIs(kSutra8_3_34) || ruleIs(kSutra8_3_41)) && sibilantAfterFirstSound(pair_.secondWord))
        return true;
    // 8.3.22 deletes the y that 8.3.17 made of a word's final r, not a y of the stem (vāyvoḥ).
    if (ruleIs(kSutra8_3_22) && !made_.yFromRu)
        return true;
    // 7.1.25 gives adḍ for su and am of the neuter of its five, not am (7.1.24).
    if (ruleIs(kSutra7_1_24) && search_.matchedGender == "N" && isDatradi(pair_.entryFirstWord))
        return true;
    // 7.1.24 replaces the ending once: the am it gave (for the accusative's own am too) is the
    // ending 6.1.107 merges with the stem, not one to replace again.
    if (ruleIs(kSutra7_1_24) && made_.neuterAm)
        return true;
    // After 6.4.143 their stem ends in a consonant (any-ad), so 6.1.69 has no short vowel to
    // follow: the vocative keeps its final (he anyat).
    if (ruleIs(kSutra6_1_69) && lowerAscii(pair_.curGender) == "n" && isDatradi(pair_.entryFirstWord))
        return true;
    // 6.1.69 drops the m of the neuter's am at the end of the form only in the vocative singular
    // (phalam stays in the nominative and accusative).
    if (ruleIs(kSutra6_1_69) && equalsNoCase(ruleRight, "null") && pair_.endingNum != 4)
        return true;
    // 8.3.41 makes ṣ of a visarga after i or u only where the s is no suffix: the s of nis, dus,
    // bahis, āvis, prādus (niṣphala, duṣkṛta), never the s of a case ending (hariḥ karoti).
    if (ruleIs(kSutra8_3_41) && !isIdudupadha(pair_.entryFirstWord))
        return true;
    // 6.4.3 lengthens before the genitive plural ending nām itself, not before a word that begins
    // with nām (rāma + nāma stays short).
    if (ruleIs(kSutra6_4_3) && pair_.secondWord != "n\xE1m")
        return true;
    // 6.1.91 (upārcchati) and 6.1.94 (upejate) join a prefix with a verb: the whole first word must
    // be the prefix (upa, samupa, ā), not a word that ends like one (bhava, sā); a verb the class
    // table does not know is refused before the derivation (sandhiRefusal).
    if ((ruleIs(kSutra6_1_91) || ruleIs(kSutra6_1_94)) &&
        !(pair_.firstWord == pair_.entryFirstWord && prefixInA(pair_.entryFirstWord) == PrefixKind::Prefix))
        return true;
    // avaṅ (6.1.123, 6.1.124) is for the word go alone (gavāgra, gavendra), not for every word in
    // -ge or -go (mārge'tra).
    if ((ruleIs(kSutra6_1_123) || ruleIs(kSutra6_1_124)) && pair_.entryFirstWord != "go")
        return true;
    // 8.2.19 makes l of the r of pra, parā, pari before a form of ay. It sees the prefix once the
    // vowels have met (prā + yate, pary + ayate), as a rule of the tripādī sees what the rules
    // before it made.
    if (ruleIs(kSutra8_2_19) &&
        !(isOneOf(pair_.entryFirstWord, {"pra", "par\xE1", "pari"}) && beginsWithClassWord("ayati", pair_.secondInput) &&
          (pair_.firstWord != pair_.entryFirstWord || pair_.secondWord != pair_.secondInput)))
        return true;
    // 6.1.97 acts in a sandhi inside one word (insideOneWordFits), never after a prefix, which is a
    // pada; in a declension 6.1.102 and 6.1.107 decide, and as after an a-stem is jas or śas, which
    // 6.1.102 lengthens (rāmās); before om 6.1.95 decides.
    if (ruleIs(kSutra6_1_97) && (pair_.shabdaMode || isOneOf(pair_.secondWord, {"as", "om", "o\x9A"}) ||
                                 isClassWord("upasarga", pair_.entryFirstWord) ||
                                 prefixInA(pair_.entryFirstWord) != PrefixKind::None))
        return true;
    // 6.4.77 in a sandhi only (a stem of the declension is no root-word), on a word of one
    // syllable: a longer stem in ī or ū takes y or v (nadyau, vadhvau), or is refused where it
    // may end in a root (padaRefusal).
    if (ruleIs(kSutra6_4_77) && !oneSyllableInIiUu())
        return true;
    // 6.1.105's row stands for the selectors of 6.1.102 (the first two cases) in a sandhi, where
    // they read no ending: it acts on a case ending typed after its stem, and only there.
    if (ruleIs(kSutra6_1_105) && !(typedEndingAsTyped() && isOneOf(pair_.secondWord, {"au", "as"})))
        return true;
    // 6.4.137's row acts on a vowel ending typed after a stem of its kind (the declension declines no
    // stem in an), the stem as typed, once: its step leaves the pair as it stands.
    if (ruleIs(kSutra6_4_137) && !(typedEndingAsTyped() && anAfterConjunctInMV(pair_.firstWord) &&
                                   std::none_of(steps_.detail.begin(), steps_.detail.end(), [](const SiddhiStep& s) {
                                       return sutraIs(s.ref, kSutra6_4_137);
                                   })))
        return true;
    // 6.1.107 leaves to 6.4.77 the ī or ū that it makes iy or uv (śrī + am is śriyam).
    if (ruleIs(kSutra6_1_107) && oneSyllableInIiUu())
        return true;
    // In a sandhi 6.1.79 acts before the suffix ya (gavya, nāvya) as typed with its endings, not
    // before a word in y (yatra); the own o of the roots do, so, śo, cho does not take av (6.1.80).
    if (ruleIs(kSutra6_1_79) && !pair_.shabdaMode &&
        (isOneOf(pair_.entryFirstWord, {"do", "so", "\xFFo", "cho"}) ||
         !isOneOf(pair_.secondWord, {"ya", "yam", "yas", "ya\xF2", "y\xE1", "y\xE1m", "y\xE1ni", "y\xE1s", "y\xE1\xF2", "yau", "ye"})))
        return true;
    // 6.4.8 lengthens only before an n that ends the stem itself or that the ending brought in
    // (the num of 7.1.72, see numAugment).
    return ruleIs(kSutra6_4_8) && !(endsWith(pair_.entryFirstWord, "n") && pair_.firstWord == pair_.entryFirstWord) &&
           !(made_.numAugment && pair_.firstWord == pair_.entryFirstWord + "n");
}

bool Derivation::oneSyllableInIiUu() const {
    const std::string& w = pair_.firstWord;
    return !pair_.shabdaMode && w == pair_.entryFirstWord && (endsWith(w, "\xE5") || endsWith(w, "\xED")) &&
           std::count_if(w.begin(), w.end(), isVowelByte) == 1;
}

// A rule for a second word needs one, and a rule for the end of a word ("null") needs none.
bool Derivation::secondWordSuitsRule() const {
    if (!pair_.secondWord.empty() && equalsNoCase(ruleRight, "null"))
        return false;
    const std::string_view bare = trimView(ruleRight);
    if (pair_.secondWord.empty() && !containsNoCase(ruleRight, "null") && bare != "?" && bare != "#it")
        return false;
    return !(pair_.secondWord.size() < 2 &&
             (containsNoCase(ruleRight, "#apadanta") || containsNoCase(ruleRight, "#aadi")));
}

// The it-marker rule (1.3.9) deletes the letters in braces of either word and is applied here;
// a second word with marked letters takes no other rule. True when the try ends here.
bool Derivation::itMarkerRuleDone() {
    if (ruleRight == "#it" && has(pair_.secondWord, '{')) {
        const std::size_t p1 = pair_.secondWord.find('{');
        const std::size_t p2 = pair_.secondWord.find('}');
        match_.substitute = p1 > 0 ? pair_.secondWord.substr(0, p1)
                                   : (p2 == std::string::npos ? std::string() : pair_.secondWord.substr(p2 + 1));
        pair_.secondWord.clear();
        match_.rightRest.clear();
        match_.rightMatch.clear();
        applyOperator();
        return true;
    }
    if (ruleRight == "#it" && has(pair_.firstWord, '{')) {
        const std::size_t p1 = pair_.firstWord.find('{');
        const std::size_t p2 = pair_.firstWord.find('}');
        if (p1 > 0) {
            match_.leftRest = pair_.firstWord.substr(0, p1);
            match_.substitute = (p2 != std::string::npos && p2 + 1 < pair_.firstWord.size())
                                    ? pair_.firstWord.substr(p2 + 1)
                                    : std::string();
        } else {
            match_.substitute = p2 == std::string::npos ? std::string() : pair_.firstWord.substr(p2 + 1);
        }
        match_.leftMatch.clear();
        applyOperator();
        return true;
    }
    return ruleRight != "#it" && has(pair_.secondWord, '{');
}

// The right condition, unless the rule has none ("null") or takes the whole second word ("?").
bool Derivation::rightSideFits() {
    if (ruleRight.empty() || equalsNoCase(ruleRight, "null"))
        return true;
    if (trimView(ruleRight) == "?") {
        match_.rightRest = pair_.secondWord;
        match_.rightMatch.clear();
        return true;
    }
    search_.rightSoundPos = 0;
    if (!evalRightCond()) {
        ruleTag.clear();
        return false;
    }
    return true;
}

// A padānta rule acts only at the end of a pada: in a declension where nothing follows, in a
// sandhi on a whole word the user answers is a pada.
bool Derivation::padaConditionHolds() {
    if (pada_.leftPadaCond != "padanta" && pada_.rightPadaCond != "padanta")
        return true;
    pada_.leftPadaCond.clear();
    pada_.rightPadaCond.clear();
    int p2 = 0;
    {
        const int first = instr(form_.equation, "+");
        if (first > 0)
            p2 = instr(form_.equation, "+", first + 1);
    }
    if (p2 > 0 && detailCount() > 0 && !steps_.detail.back().sl.empty())
        p2 = 0;
    if (p2 > 0)
        return false;
    if (pair_.shabdaMode)
        return pair_.secondWord.empty();
    return atWordBoundary() && wholeFirstWord(pada_.padaCondWord) && askIsPada(pada_.padaCondWord);
}

// 8.2.40, 8.3.24 and 8.4.53 act inside one word only: at a pada's end 8.2.39 has made the final
// stop a plain voiced one already (labh + tatra is lap tatra, not "labdhatra"; ap + ja is abja by
// 8.2.39 alone), and a final m is 8.3.23's. 6.4.3 lengthens before the ending nām, which follows
// no pada. 6.1.97 (pacanti), 6.1.79 (gavya) and 6.4.77 (śriyau) act on a stem before its suffix.
// In a sandhi the first word must be answered no pada.
bool Derivation::insideOneWordFits() {
    if (!(ruleIs(kSutra8_2_40) || ruleIs(kSutra8_3_24) || ruleIs(kSutra8_4_53) || ruleIs(kSutra6_4_3) ||
          ruleIs(kSutra6_1_97) || ruleIs(kSutra6_1_79) || ruleIs(kSutra6_4_77)) ||
        pair_.shabdaMode)
        return true;
    return !askIsPada(pair_.entryFirstWord);
}

// 8.4.56 (vāvasāne) replaces a final consonant only at the end of the phrase, when nothing follows.
bool Derivation::finalConsonantRuleBlocked() const {
    return ruleIs(kSutra8_4_56) &&
           (!pair_.secondWord.empty() || (!passes_.pendingTails.empty() && !trim(passes_.pendingTails.back()).empty()));
}

// A savarṇa rule chosen by nearness ("$") needs the two matched sounds to share their place.
bool Derivation::savarnaNearestFits() {
    if (!classes_.savarnaFlag)
        return true;
    classes_.savarnaFlag = false;
    if (ruleNearest != "$")
        return true;
    // ṛ and ḷ are savarṇa with each other (the vārttika ṛḷvarṇayor mithaḥ sāvarṇyam): mātṛ +
    // ḷkāra is mātṝkāra.
    auto rOrL = [](const std::string& s) { return s == "\xF8" || s == "\xBD" || s == "\xF3" || s == "\xBB"; };
    if (rOrL(match_.leftMatch) && rOrL(match_.rightMatch))
        return true;
    if (search_.leftSoundPos == 0)
        search_.leftSoundPos = soundPos(match_.leftMatch);
    if (search_.rightSoundPos == 0)
        search_.rightSoundPos = soundPos(match_.rightMatch);
    return !(search_.leftSoundPos == 0 || search_.rightSoundPos == 0 ||
             sthanaParts(search_.leftSoundPos)[0] != sthanaParts(search_.rightSoundPos)[0]);
}

// Chooses the substitute from the rule's result. An ending's kept it-marker form is applied (or
// refused) here instead; false then, as the try ends.
bool Derivation::chooseResult() {
    form_.resultAmpTail.clear();
    form_.ampTailAtEnd = false;
    if (ruleResult.empty())
        return true;
    if (has(ruleResult, '+')) {
        ruleResult = replaceAll(ruleResult, "+", " + ");
        ruleResult = replaceAll(ruleResult, "  ", " ");
    }
    if (!it_.keptItForm.empty() && it_.itFormPending) {
        if (has(ruleResult, '{') && !has(kEndingText, removeChars(it_.keptItForm, "{}")))
            it_.itFormUsed = false;
        if (steps_.lastStepLetter > 65 && steps_.lastStepLetter < steps_.stepLetter && pair_.endingNum != 24)
            it_.itFormUsed = false;
        if (it_.itFormUsed) {
            it_.keptItForm.clear();
            return false;
        }
        match_.substitute = it_.keptItForm;
        it_.itFormUsed = true;
        applyOperator();
        return false;
    }
    walk_.refPlace.clear();
    walk_.refEffort.clear();
    if (has(ruleResult, ',')) {
        // The table split the rule's result once; a result a stage has changed is split here.
        std::vector<std::string> scratch;
        const bool tableResult = currentRule_ && ruleResult == currentRule_->result;
        if (!tableResult)
            scratch = splitPatternItems(ruleResult);
        const std::vector<std::string>& items = tableResult ? currentRule_->resultItems : scratch;
        // A list of plain sounds under "$" gives the one nearest to the matched sound by place
        // (the short vowel of the same place for 6.1.128), not always its first item.
        const bool plainSounds = std::all_of(items.begin(), items.end(), [](const std::string& i) {
            return soundPos(trim(i)) > 0 && !has(i, '*') && !has(i, '#');
        });
        if (ruleNearest == "$" && plainSounds) {
            substituteCandidates_.assign(items.begin(), items.end());
            placeSelection(substituteCandidates_, {}, false);
        }
        for (std::size_t i = 0; i < items.size() && !(plainSounds && !match_.substitute.empty() && ruleNearest == "$");
             ++i) {
            chooseSubstitute(trim(items[i]));
            if (!ruleNearest.empty() && !match_.substitute.empty())
                break;
            if (ruleNearest != "$" && static_cast<int>(i) < search_.leftItemIndex)
                match_.substitute.clear();
        }
    } else {
        const std::size_t amp = ruleResult.find('&');
        if (amp != std::string::npos) {
            form_.resultAmpTail = amp + 1 < ruleResult.size() ? ruleResult.substr(amp + 1) : std::string(" ");
            ruleResult = ruleResult.substr(0, amp);
        }
        chooseSubstitute(ruleResult);
    }
    return true;
}

// 6.1.87 to 6.1.89, guṇa and vṛddhi of a or ā with the next vowel: before ṛ or ḷ they take r or l
// after them (ar, ār, al, āl), as 1.1.51 makes an aṇ that replaces ṛ or ḷ be followed by r or l.
void Derivation::addRLAfterGunaVrddhi() {
    if ((ruleIs(kSutra6_1_87) || ruleIs(kSutra6_1_88) || ruleIs(kSutra6_1_89)) && match_.substitute.empty()) {
        const bool rVowel = match_.rightMatch == "\xF8" || match_.rightMatch == "\xBD";
        const bool lVowel = match_.rightMatch == "\xF3" || match_.rightMatch == "\xBB";
        if (rVowel || lVowel)
            match_.substitute = std::string(ruleIs(kSutra6_1_87) ? "a" : "\xE1") + (rVowel ? "r" : "l");
    }
}

// 6.1.101 on ṛ and ḷ, which are savarṇa with each other (savarnaNearestFits): no long vowel shares
// both their places, and the long one is ṝ, as ḷ has none (mātṛ + ḷkāra is mātṝkāra).
void Derivation::lengthenRLTogether() {
    auto rOrL = [](const std::string& s) { return s == "\xF8" || s == "\xBD" || s == "\xF3" || s == "\xBB"; };
    if (ruleIs(kSutra6_1_101) && rOrL(match_.leftMatch) && rOrL(match_.rightMatch) &&
        (match_.leftMatch == "\xF3" || match_.rightMatch == "\xF3" || match_.leftMatch == "\xBB" || match_.rightMatch == "\xBB"))
        match_.substitute.assign(1, '\xBD');
}

// 6.1.107 ami pūrvaḥ: the one substitute for the vowel and the a of am is the vowel before it,
// short or long (hari + am is harim, ramā + am ramām); the row's ak* chosen by place alone would
// shorten a long one. 6.1.105's step shows the long vowel 6.1.102 would have made, the stem's own.
void Derivation::keepFormerVowel() {
    if ((ruleIs(kSutra6_1_107) || ruleIs(kSutra6_1_105)) && !match_.leftMatch.empty())
        match_.substitute = match_.leftMatch;
}

// ṛ after a vowel: the vowel takes r after it.
void Derivation::addRAfterVowelBeforeR() {
    if ((ruleOperator == "<" || ruleOperator == ">") &&
        (match_.leftMatch == "\xF8" || match_.rightMatch == "\xF8") &&
        (match_.substitute.empty() || has("a,\xE1,i,\xE5,u,\xED", match_.substitute))) {
        if (match_.leftMatch != "\xF8") {
            match_.substitute = match_.leftMatch + "r";
            match_.rightMatch.clear();
        } else if (match_.rightMatch != "\xF8") {
            match_.substitute = match_.rightMatch + "r";
            match_.leftMatch.clear();
        }
    }
}

} // namespace morvena
