#include "engine/engine.h"

#include "engine/derivation.h"
#include "engine/derivation_internal.h"
#include "engine/kaumudi_numbers.h"
#include "engine/krt_domain.h"
#include "engine/pair_words.h"
#include "engine/roman_words.h"
#include "engine/rule_table.h"
#include "engine/sandhi_input.h"
#include "engine/sandhi_case_ending.h"
#include "engine/sandhi_refusal.h"
#include "engine/sandhi_steps.h"
#include "engine/sound_list.h"
#include "engine/stem_suffix.h"
#include "engine/sutra_texts.h"
#include "engine/taught_root.h"
#include "engine/typed_visarga.h"
#include "script/display_codec.h"
#include "script/text_util.h"

#include <algorithm>
#include <initializer_list>

namespace morvena {

const std::array<std::string, 24> kSupEndings = {
    "su", "au", "jas", "su", "au", "jas", "am", "au\xFD", "\xFF" "as", "\xFD\xE1", "bhy\xE1m", "bhis",
    "\xFE" "e", "bhy\xE1m", "bhyas", "\xFE" "asi", "bhy\xE1m", "bhyas", "\xFE" "as", "os", "\xE1m", "\xFE" "i", "os", "sup"};

const std::array<std::string, 3> kDeclineRefusalLines = {
    "Incomplete.", "Declension of words ending with 'a', 'i' or 'u' in masculine gender only is possible.",
    "Words ending with 'a' in neuter gender also is possible."};

std::optional<Gender> parseGender(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.size() != 1)
        return std::nullopt;
    switch (text.front()) {
    case 'm': case 'M': return Gender::Masculine;
    case 'f': case 'F': return Gender::Feminine;
    case 'n': case 'N': return Gender::Neuter;
    default: return std::nullopt;
    }
}

char genderLetter(Gender gender) {
    switch (gender) {
    case Gender::Feminine: return 'f';
    case Gender::Neuter: return 'n';
    default: return 'm';
    }
}

bool endingHasIt(int endingNum) {
    switch (endingNum) {
    case 1: case 3: case 4: case 6: case 8: case 9: case 10: case 13: case 16: case 19: case 22: case 24:
        return true;
    default:
        return false;
    }
}

namespace {

// The stem must be written in sounds of the list only (lower-case letters, aspirates as letter
// and h); anything else (blanks, digits, braces, "+", capitals) cannot be declined.
bool isWordOfSounds(std::string_view word) {
    if (word.empty() || word.size() > 64)
        return false;
    std::size_t i = 0;
    while (i < word.size()) {
        if (i + 1 < word.size() && isSound(word.substr(i, 2))) {
            i += 2;
            continue;
        }
        // The anusvāra is written inside stems (siṃha, haṃsa, aṃśu) though it is no sound of the list.
        const bool anusvaraInside = word[i] == '\x9A' && i > 0 && i + 1 < word.size();
        if (!anusvaraInside && !isSound(word.substr(i, 1)))
            return false;
        ++i;
    }
    return true;
}

// Two vowels side by side (ai and au read as one vowel each): no stem of the declined classes has
// them, and the rules would run such a stem round in circles.
bool hasHiatus(std::string_view word) { return !wordWithHiatus(word).empty(); }

// Stems of the declined classes whose standard forms are not those of their class (stems that
// take forms of their own, or are declined in one number only). The rule table cannot derive them,
// so they are refused with the reason rather than declined wrongly. Words in IAST; "{}" stands for
// the stem as typed.
struct OwnDeclension {
    const char* stem;
    bool masculine, neuter;
    bool asEnding; // also as the last member of a word (priyasakhi)
    const char* reason;
};
constexpr OwnDeclension kOwnDeclensions[] = {
    {"pati", true, false, false,
     "'{}' standing alone is declined in forms of its own (patyā, patye, patyuḥ, patyau), which the "
     "rule table does not derive; in a compound (bhūpati) it is declined like hari."},
    {"sakhi", true, false, true,
     "'{}' is declined in forms of its own (sakhā, sakhāyau, sakhyā, sakhyuḥ), which the rule table "
     "does not derive."},
    {"kroṣṭu", true, false, true,
     "'{}' takes the forms of kroṣṭṛ in most cases (kroṣṭā, kroṣṭārau), which the rule table does not "
     "derive."},
    {"dvi", true, true, false, "'{}' is declined in the dual only (dvau, dve, dvābhyām, dvayoḥ)."},
    {"ubha", true, true, false, "'{}' is declined in the dual only (ubhau, ubhe, ubhābhyām, ubhayoḥ)."},
    {"tri", true, true, false, "'{}' is declined in the plural only (trayaḥ, trīṇi, tribhiḥ, trayāṇām)."},
    {"kati", true, true, false, "'{}' is declined in the plural only (kati, katibhiḥ, katīnām)."},
    {"ubhaya", true, true, false,
     "'{}' is a pronoun without a dual (ubhayaḥ, ubhaye, ubhayasmai), which the table cannot leave out."},
    {"eka", true, true, false,
     "'{}' is a pronoun of the singular, and of the plural meaning 'some' (ekaḥ, ekasmai, eke); it has no "
     "dual, which the table cannot leave out."},
    {"amu", true, false, false, "'{}' is a stem of the pronoun adas (asau, amū, amī), which the rule table does not derive."},
    {"ta", true, true, false, "'{}' is a stem of the pronoun tad (saḥ, tau, te; tat), which the rule table does not derive."},
    {"tya", true, true, false, "'{}' is a stem of the pronoun tyad (syaḥ, tyau, tye), which the rule table does not derive."},
    {"ya", true, true, false, "'{}' is a stem of the pronoun yad (yaḥ, yau, ye; yat), which the rule table does not derive."},
    {"eta", true, true, false, "'{}' is a stem of the pronoun etad (eṣaḥ, etau, ete), which the rule table does not derive."},
    {"ima", true, true, false, "'{}' is a stem of the pronoun idam (ayam, imau, ime), which the rule table does not derive."},
    // Names the sarvādi list writes for words, not words.
    {"bhavatu", true, true, false,
     "'{}' stands in the sarvādi list for the pronoun bhavat (bhavān, bhavantau, bhavantaḥ), which the "
     "rule table does not derive."},
    {"ḍatara", true, true, false,
     "'{}' names the words made with the suffix ḍatara (katara, yatara, tatara); decline one of them."},
    {"ḍatama", true, true, false,
     "'{}' names the words made with the suffix ḍatama (katama, yatama, tatama); decline one of them."},
};

// The stems of kOwnDeclensions in the Roman encoding, converted once.
const std::vector<std::string>& ownDeclensionStems() {
    static const std::vector<std::string> stems = [] {
        std::vector<std::string> out;
        for (const OwnDeclension& o : kOwnDeclensions)
            out.push_back(iastToRoman(o.stem));
        return out;
    }();
    return stems;
}

// The reason a stem of the accepted classes is refused, empty when it is not.
std::string ownDeclensionReason(std::string_view stem, Gender gender) {
    const std::vector<std::string>& romanStems = ownDeclensionStems();
    for (std::size_t i = 0; i < std::size(kOwnDeclensions); ++i) {
        const OwnDeclension& o = kOwnDeclensions[i];
        if ((gender == Gender::Masculine && !o.masculine) || (gender == Gender::Neuter && !o.neuter))
            continue;
        const std::string& s = romanStems[i];
        const bool match = stem == s || (o.asEnding && stem.size() > s.size() && stem.substr(stem.size() - s.size()) == s);
        if (!match)
            continue;
        std::string reason = o.reason;
        const std::size_t at = reason.find("{}");
        if (at != std::string::npos)
            reason.replace(at, 2, romanToIast(stem));
        return reason;
    }
    if (hasHiatus(stem))
        return "'" + romanToIast(stem) + "' has two vowels side by side, which no stem of these classes has.";
    return {};
}

bool inClass(std::string_view stem, Gender gender) {
    if (!isWordOfSounds(stem))
        return false;
    // The diphthongs ai and au end in i and u but are vowels of their own.
    if (stem.size() >= 2 && stem[stem.size() - 2] == 'a' && (stem.back() == 'i' || stem.back() == 'u'))
        return false;
    const char last = stem.back();
    if (gender == Gender::Masculine)
        return last == 'a' || last == 'i' || last == 'u';
    if (gender == Gender::Neuter)
        return last == 'a';
    return false;
}

} // namespace

bool canDecline(std::string_view stem, Gender gender) {
    return inClass(stem, gender) && ownDeclensionReason(stem, gender).empty();
}

std::optional<std::string> declineRefusal(std::string_view stem, Gender gender) {
    if (!inClass(stem, gender))
        return kDeclineRefusalLines[0] + "\n" + kDeclineRefusalLines[1] + "\n" + kDeclineRefusalLines[2];
    const std::string reason = ownDeclensionReason(stem, gender);
    if (reason.empty())
        return std::nullopt;
    return kDeclineRefusalLines[0] + "\n" + reason;
}

std::vector<std::string> FormResult::alternatives() const {
    std::vector<std::string> out;
    if (!form.empty())
        for (const std::string_view f : formAlternatives(form))
            out.emplace_back(f);
    return out;
}

Engine::Engine()
    : rules_(std::make_unique<RuleTable>(ruleTable())), quickLooks_(Derivation::fittingQuickLooks(*rules_)),
      passMasks_(Derivation::makePassMasks(*rules_, quickLooks_)) {}
Engine::~Engine() = default;

const Engine& Engine::instance() {
    static const Engine engine;
    return engine;
}

namespace {

// Where a sūtra makes the forms of a pronoun optional, the stem is declined both as a pronoun and
// as a noun and both forms are offered:
//   1.1.33  prathama, carama, the words in taya, alpa, ardha, katipaya and nema are pronouns in
//           the nominative plural optionally (prathame, prathamāḥ); the first six are nouns
//           everywhere else;
//   1.1.34  pūrva, para, avara, dakṣiṇa, uttara, apara, adhara; 1.1.35 sva; 1.1.36 antara: the
//           same in the nominative plural;
//   7.1.16  for those nine, smāt and smin in the ablative and locative singular are optional
//           (pūrvasmāt, pūrvāt; pūrvasmin, pūrve).
enum class PronounUse { Table, Noun, Both };
struct PronounChoice {
    PronounUse use = PronounUse::Table;
    SutraNumber sutra; // the sūtra that makes the pronominal form optional
};

PronounChoice pronounChoice(std::string_view stem, Gender gender, int ending) {
    static const RomanWords prathamadi =
        romanWords({"prathama", "carama", "alpa", "ardha", "katipaya", "dvitaya", "tritaya", "catuṣṭaya"});
    static const RomanWords nema = romanWords({"nema"});
    static const RomanWords purvadiWords = romanWords({"pūrva", "para", "avara", "dakṣiṇa", "uttara", "apara", "adhara"});
    static const RomanWords svaWord = romanWords({"sva"});
    static const RomanWords antaraWord = romanWords({"antara"});
    const bool jas = ending == 3 || ending == 6;
    const bool masculine = gender == Gender::Masculine;
    if (isOneOf(stem, prathamadi)) {
        if (jas && masculine)
            return {PronounUse::Both, {1, 1, 33}};
        return {PronounUse::Noun, {}};
    }
    if (isOneOf(stem, nema) && jas && masculine)
        return {PronounUse::Both, {1, 1, 33}};
    const bool purvadi = isOneOf(stem, purvadiWords);
    const bool sva = isOneOf(stem, svaWord);
    const bool antara = isOneOf(stem, antaraWord);
    if (!purvadi && !sva && !antara)
        return {};
    if (ending == 16 || ending == 22)
        return {PronounUse::Both, {7, 1, 16}};
    if (jas && masculine) {
        if (purvadi)
            return {PronounUse::Both, {1, 1, 34}};
        if (sva)
            return {PronounUse::Both, {1, 1, 35}};
        return {PronounUse::Both, {1, 1, 36}};
    }
    return {};
}

// Joins the noun's form to the pronoun's as an alternative, with a step that cites the sūtra
// making it optional; the result's steps stay those of the pronominal form.
void addOptionalForm(FormResult& r, const FormResult& noun, const PronounChoice& choice) {
    if (noun.stoppedByCap || noun.form.empty() || r.stoppedByCap || r.form.empty())
        return;
    std::vector<std::string> forms = r.alternatives();
    const std::size_t pronominal = forms.size();
    for (const std::string& f : noun.alternatives())
        if (std::find(forms.begin(), forms.end(), f) == forms.end())
            forms.push_back(f);
    if (forms.size() == pronominal)
        return;
    std::string joined;
    for (const std::string& f : forms)
        joined += (joined.empty() ? "" : ", ") + f;
    // A single form ends its brief steps with a row that repeats it; a result with alternatives
    // has none.
    if (!r.briefSteps.empty() && r.briefSteps.back().ref.empty() && r.briefSteps.back().rule.empty() &&
        r.briefSteps.back().samyoga == r.form)
        r.briefSteps.pop_back();
    SiddhiStep step;
    step.samyoga = r.form;
    step.rule = "v\xE1";
    step.equation = r.form + "  v\xE1  " + noun.form;
    step.rupaSiddhi = joined;
    citeSutra(step, choice.sutra);
    step.ok = true;
    auto nextLabel = [](const std::vector<SiddhiStep>& steps, const char* number) {
        char letter = 'A';
        for (const SiddhiStep& s : steps)
            if (!s.sl.empty() && s.sl[0] >= 'A' && s.sl[0] < 'Z' && s.sl[0] >= letter)
                letter = static_cast<char>(s.sl[0] + 1);
        return std::string(1, letter) + number;
    };
    SiddhiStep detail = step;
    detail.sl = nextLabel(r.detailSteps, "1");
    r.detailSteps.push_back(detail);
    SiddhiStep brief = step;
    brief.ok = false;
    brief.sl = nextLabel(r.briefSteps, "");
    r.briefSteps.push_back(brief);
    r.form = joined;
    r.shownResult = " " + joined;
}

// The rows of a result: its step records packed.
void packStepRows(FormResult& r) {
    r.detailRows.clear();
    r.detailRows.reserve(r.detailSteps.size());
    for (const SiddhiStep& s : r.detailSteps)
        r.detailRows.push_back(packDetailRow(s));
    r.briefRows.clear();
    r.briefRows.reserve(r.briefSteps.size());
    for (const SiddhiStep& s : r.briefSteps)
        r.briefRows.push_back(packBriefRow(s));
}

} // namespace

DerivationOptions Engine::tableOptions() const {
    return {.packRows = false, .quickLooks = &quickLooks_, .passMasks = passMasks_.get()};
}
DerivationOptions Engine::nounOptions() const {
    return {.asNoun = true, .packRows = false, .quickLooks = &quickLooks_, .passMasks = passMasks_.get()};
}

FormResult Engine::declineEnding(std::string_view stem, Gender gender, int endingNum, StepRows rows) const {
    return deriveEnding(stem, gender, endingNum, canDecline(stem, gender), rows);
}

FormResult Engine::deriveEnding(std::string_view stem, Gender gender, int endingNum, bool declinable,
                                StepRows rows, Derivation* withTable, Derivation* asNoun) const {
    FormResult r;
    r.endingNum = endingNum;
    r.firstInput = std::string(stem);
    if (endingNum >= 1 && endingNum <= 24)
        r.secondInput = kSupEndings[endingNum - 1];
    if (endingNum < 1 || endingNum > 24 || !declinable) {
        r.found = false;
        return r;
    }
    const PronounChoice choice = pronounChoice(stem, gender, endingNum);
    // The rows are packed once the result's steps are final (an optional form adds a step).
    std::optional<Derivation> ownTable, ownNoun;
    auto tableRun = [&]() -> Derivation& {
        return withTable ? *withTable : ownTable.emplace(*rules_, tableOptions());
    };
    auto nounRun = [&]() -> Derivation& { return asNoun ? *asNoun : ownNoun.emplace(*rules_, nounOptions()); };
    const std::string stemText(stem);
    (choice.use == PronounUse::Noun ? nounRun() : tableRun()).runShabda(stemText, genderLetter(gender), endingNum, r);
    if (choice.use == PronounUse::Both) {
        // The derivation fills every field but the inputs, so those are all the noun takes over.
        FormResult noun;
        noun.endingNum = r.endingNum;
        noun.firstInput = r.firstInput;
        noun.secondInput = r.secondInput;
        nounRun().runShabda(stemText, genderLetter(gender), endingNum, noun);
        addOptionalForm(r, noun, choice);
    }
    if (rows == StepRows::Packed)
        packStepRows(r);
    return r;
}

Declension Engine::decline(std::string_view stem, Gender gender, ResultSink* sink, StepRows rows) const {
    Declension out;
    out.stem = std::string(stem);
    out.gender = gender;
    const bool declinable = canDecline(stem, gender);
    Derivation withTable(*rules_, tableOptions()), asNoun(*rules_, nounOptions());
    for (int n = 1; n <= 24; ++n) {
        out.forms[n - 1] = deriveEnding(stem, gender, n, declinable, rows, &withTable, &asNoun);
        if (sink)
            sink->shabdaResult(out.forms[n - 1]);
    }
    return out;
}

namespace {

// Asks about the first word of a sandhi once: the engine's own question before the derivation,
// and the derivation's questions about the same word, take the one answer. The question it passes
// on says whether it is about the first word (PadaQuestion::aboutFirstWord).
//
// A root before a kṛt suffix joins into a stem without an ending, which is no pada (1.4.14, as for
// the root): a question about that stem at the end of the phrase is answered No without asking
// (labh + tavat is labdhavat, with no pause form).
class OnceAsker : public PadaAsker {
public:
    OnceAsker(PadaAsker& asker, const std::string& firstWord, bool joinsIntoStem)
        : asker_(asker), first_(firstWord), joinsIntoStem_(joinsIntoStem) {}
    bool askIsPada(const PadaQuestion& q) override {
        if (q.word != first_ && (stem_.empty() || q.word != stem_))
            return !joinsIntoStem_ && asker_.askIsPada(q);
        if (!answer_) {
            PadaQuestion aboutFirst = q;
            aboutFirst.aboutFirstWord = true;
            answer_ = asker_.askIsPada(aboutFirst);
        }
        return *answer_;
    }
    // The question about the first word, citing the sūtra whose place the answer decides.
    bool ask(const PadaRefusal& side) {
        PadaQuestion q;
        q.caption = ": Is Pada";
        q.word = first_;
        q.wordAndQuestion = derivation_detail::padaQuestionText(first_);
        q.ruleLines = {"Ref: " + side.sutra.padded(), "SK/LK: " + kaumudiNumbers(side.sutra),
                       "Sutra: " + ruleText(side.sutra).roman, "Rule: " + side.rule};
        return askIsPada(q);
    }

    // The answer about the first word, when it was asked.
    std::optional<bool> firstAnswer() const { return answer_; }
    // An answer about the first word given before this asker was made.
    void remember(bool answer) { answer_ = answer; }

    // A stem answered no pada joins its suffix into a stem, as a root its kṛt suffix does.
    void joinIntoStem() { joinsIntoStem_ = true; }
    // The first word as the steps before the rules leave it (bhavā of bhava + vas): the rules'
    // questions about it are the question about the first word; a word the pair makes, a verb form,
    // is asked about at the end of the phrase.
    void readStem(const SuffixStem& stem) {
        stem_ = stem.stem.first;
        if (stem.makesStem)
            joinIntoStem();
    }

private:
    PadaAsker& asker_;
    std::string first_;
    std::string stem_;
    bool joinsIntoStem_;
    std::optional<bool> answer_;
};

// The engine's look at the side of the "Is Pada" answer that it does not refuse: the first word
// takes the answer given, and a joined word asked about at the end of the phrase is a pada (an
// inflected word is one).
class OtherSideAsker : public PadaAsker {
public:
    explicit OtherSideAsker(bool answer) : answer_(answer) {}
    bool askIsPada(const PadaQuestion& question) override { return question.aboutFirstWord ? answer_ : true; }

private:
    bool answer_;
};

// A case ending typed after its stem (sandhi_case_ending.h): the refusal and the name of its
// check, or nothing when the pair goes on to the derivation. A stem declined by sūtras of its
// own is refused whatever the ending; a refusal of one side of "Is Pada" names the other answer
// only where that answer gives a form.
std::optional<Refusal> caseEndingRefusal(const Engine& engine, std::string_view firstWord, std::string_view secondWord,
                                         const std::string& stem, std::string_view ending, const CaseEndingCell& cell,
                                         OnceAsker& once) {
    const std::string lead = std::string(kSandhiNotFound) + ": ";
    // A stem with sūtras of its own (sakhi, pati, dvi) is named for them before what its final's
    // class says.
    std::string own = ownDeclensionReason(stem, Gender::Masculine);
    if (own.empty())
        own = ownDeclensionReason(stem, Gender::Neuter);
    // pati and sakhi (with sakhi at a compound's end) have forms of their own before the endings that
    // begin with a vowel and before s; before bhyām, bhis, bhyas and su they are declined like hari
    // (patibhiḥ, sakhibhyaḥ).
    static const std::vector<std::string> likeHariBeforeConsonants = romanWords({"pati", "sakhi"});
    if ((isOneOf(stem, likeHariBeforeConsonants) || stem.ends_with("sakhi")) &&
        (ending.starts_with("bh") || ending == "su"))
        own.clear();
    if (!own.empty())
        return Refusal{kCaseEndingChangesName, lead + iastToRoman("the stem is declined by sūtras of its own: ") +
                                                   iastToRoman(own)};
    if (cell.always)
        return Refusal{kCaseEndingChangesName, lead + *cell.always + "."};
    if (!cell.oneSide || once.ask(PadaRefusal{cell.sutra, cell.rule, cell.pada, {}}) != cell.pada)
        return std::nullopt;
    OtherSideAsker other(!cell.pada);
    const FormResult otherSide = engine.sandhi(firstWord, secondWord, other, nullptr, StepRows::Omitted);
    std::string why = lead + *cell.oneSide;
    if (otherSide.found)
        why += (cell.pada ? "; answer No to Is Pada to join them inside one word: "
                          : "; answer Yes to Is Pada to join them as one: ") + otherSide.form;
    return Refusal{cell.pada ? kCaseEndingNoPadaName : kCaseEndingPadaName, why + "."};
}

// Typed words the rules cannot read, refused before anything else: the refusal and the name of its
// check, or nothing.
std::optional<Refusal> typedWordsRefusal(std::string_view firstWord, std::string_view secondWord,
                                         const std::string& typedFirst, const SecondWord& second, bool taughtFirst) {
    // A word with two vowels side by side is no word the rules can read: they would join the
    // vowels as two words' (rāmāa + iti gave rāma iti). A root taught with a marker before its
    // vowel (ṭuośvi) is read as its root before a kṛt suffix (taughtFirst).
    for (const std::string_view typed : {firstWord, secondWord})
        if (const std::string_view word = wordWithHiatus(typed); !word.empty() && !(taughtFirst && typed == firstWord))
            return Refusal{kHiatusName, std::string(kSandhiNotFound) + ": '" + std::string(word) +
                                            "' has two vowels side by side, which no word written as one has: write a "
                                            "diphthong as ai or au, and two words apart (ta iha)."};
    // A visarga stands only at a word's end (raḥma + indra gave raḥmendra).
    for (const std::string_view typed : {firstWord, secondWord})
        if (const std::string_view word = wordWithInnerVisarga(typed); !word.empty())
            return Refusal{kInnerVisargaName, std::string(kSandhiNotFound) + ": '" + std::string(word) + "' " +
                                                  iastToRoman(kInnerVisargaReason)};
    // The first word is joined whole, and a blank inside it would be read as nothing (de va +
    // indra gave devendra). The second word may be a phrase: its later words come back as typed.
    if (typedFirst.find(' ') != std::string::npos)
        return Refusal{kBlankInFirstWordName,
                       std::string(kSandhiNotFound) +
                           ": the first word holds a blank, which parts two words: type the first word whole, or join "
                           "its words first and then the result with the second word."};
    // The rules read the second word's end as the end of the phrase (a pause: 8.2.39, 8.2.66,
    // 8.4.56), which the first word of a longer phrase is not: its final consonant or visarga meets
    // the next word (sat + cit gacchati gave saccit gacchati for saccid gacchati, deva + indras
    // gacchati devendraḥ gacchati for devendro gacchati).
    if (!second.rest.empty() && !derivation_detail::inPratyahara("ac*", soundPos(lastSound(second.word))))
        return Refusal{kPhraseWordFinalName,
                       std::string(kSandhiNotFound) + ": '" + std::string(second.word) +
                           "' does not end the phrase, and its final meets the next word, which the engine does not "
                           "join: join the first two words, then the result with the rest of the phrase."};
    return std::nullopt;
}

// A word, or phrase, longer than the engine joins: refused, with no step. True when refused.
bool refuseTooLong(FormResult& r) {
    if (r.firstInput.size() <= Engine::kMaxWordBytes && r.secondInput.size() <= Engine::kMaxWordBytes)
        return false;
    r.found = false;
    r.shownResult = std::string(kSandhiNotFound) + ": the " + (r.firstInput.size() > Engine::kMaxWordBytes ? "first" : "second") +
                    " word, or phrase, is longer than " + std::to_string(Engine::kMaxWordBytes) +
                    " letters, the most the engine joins.";
    r.refusedBy = kTooLongName;
    return true;
}

// The first word as the rules and every check read it: a root typed as taught is its root; else a
// final ṃ is read as the m it stands for (8.3.23 makes it only before a consonant, and only at a
// pada's end, readM), and a final ḥ typed for an s or r as that sound, so the pair gets the answer
// of its m, s or r spelling.
TypedVisarga readFirstWord(const std::string& typedFirst, const std::string& second,
                           const std::optional<TaughtRoot>& taught, std::optional<std::string>& readM) {
    TypedVisarga reading;
    if (taught) {
        reading.word = taught->root;
        return reading;
    }
    readM = readTypedAnusvara(typedFirst);
    return readTypedVisarga(readM ? *readM : typedFirst, second);
}

// The steps from the first word as typed to the word the checks read, before every other step: the
// markers of a root typed as taught, a final ḥ read as s or r, a final ṃ read as m.
void addFirstWordReadingSteps(FormResult& r, const std::string& typedFirst, const std::string& second,
                              const std::optional<TaughtRoot>& taught, const TypedVisarga& reading,
                              const std::optional<std::string>& readM) {
    if (taught)
        addKrtStemSteps(r, typedFirst + " + " + second, KrtStem{taught->root, taught->steps});
    if (reading.read)
        addReadingStep(r, (readM ? *readM : typedFirst) + " + " + second, reading.word + " + " + second, reading.read);
    if (readM)
        addAnusvaraReadingStep(r, typedFirst + " + " + second, *readM + " + " + second);
}

// A first word typed as a root's teaching that may also be a word of its own (readTaughtRoot) is
// asked about before anything is read: answered Yes it stays as typed, and no reading of a root
// acts. The answer, when asked.
std::optional<bool> askAboutTaughtShape(PadaAsker& asker, const std::string& typedFirst,
                                        std::optional<TaughtRoot>& taught) {
    if (!taught || !taught->mayBeWord)
        return std::nullopt;
    OnceAsker aboutTyped(asker, typedFirst, false);
    const bool pada = aboutTyped.ask(PadaRefusal{{1, 4, 14}, "dh\xE1tu + k\xF8t", true, {}, {}});
    if (pada)
        taught.reset();
    return pada;
}

// The pair a derivation joins: as the checks read it, and the first word the rules start from
// (the root after the steps of krtStemSteps: kath for katha before ana).
struct RulesPair {
    const std::string& first;
    const std::string& second;
    const std::string& ruleFirst;
};

// The derivation of a pair that every check before it let through, and the checks of the form it
// joined: the form is the last form of its steps, with no stops of unlike voice side by side, no
// second word's final that a pada's end changes, and, joined inside one word, no first word's end
// that stays as typed where a sūtra changes it there; else the result is refused with the reason.
// The sūtra that keeps a visarga gets its step (citeKeptVisarga).
void joinByRules(const RuleTable& rules, const DerivationOptions& options, const RulesPair& pair, OnceAsker& once,
                 FormResult& r) {
    Derivation d(rules, options);
    d.runSandhi(pair.ruleFirst, pair.second, once, r);
    if (const std::optional<SutraNumber> kept = keptVisargaSutra(r, pair.second)) {
        citeKeptVisarga(r, pair.second, *kept);
        if (options.packRows)
            packStepRows(r);
    }
    // The form written is the last form of its steps, or none is offered.
    if (r.found && !formFollowsSteps(r)) {
        r.found = false;
        r.form.clear();
        r.shownResult = std::string(kSandhiNotFound) +
                        ": the form the rules gave is not the one their last step shows, so none is offered.";
        r.refusedBy = kFormNotOfStepsName;
    }
    if (!r.found)
        return;
    // A form with stops of unlike voice side by side is not Sanskrit, nor one whose second word
    // keeps at its end a final that a pada's end changes: refuse it with the reason.
    std::optional<std::string> why = unassimilatedStops(r.form);
    std::string_view rule = kUnassimilatedStopsName;
    if (!why) {
        why = alternativeKeepsSecondFinal(r.form, pair.second);
        rule = kSecondFinalKeptName;
    }
    // Joined inside one word, the first word's end may not stay as typed.
    if (!why && once.firstAnswer() == false)
        if (std::optional<Refusal> kept = insideWordEndKept(pair.ruleFirst, pair.second, r.form)) {
            why = std::move(kept->reason);
            rule = kept->rule;
        }
    if (why) {
        r.found = false;
        r.form.clear();
        r.shownResult = std::move(*why);
        r.refusedBy = rule;
    }
}

} // namespace

FormResult Engine::sandhi(std::string_view firstWord, std::string_view secondWord, PadaAsker& asker,
                          ResultSink* sink, StepRows rows) const {
    FormResult r;
    r.firstInput = std::string(firstWord);
    r.secondInput = std::string(secondWord);
    if (refuseTooLong(r)) {
        if (sink)
            sink->sandhiResult(r);
        return r;
    }
    const SecondWord second = splitPhrase(secondWord);
    const std::string pairSecond(second.word);
    // A pair whose sandhi needs a sūtra the table lacks is refused, never answered wrongly.
    auto refuseWith = [&](std::string why, std::string_view rule) {
        r.found = false;
        r.shownResult = std::move(why);
        r.refusedBy = rule;
        // One step holds the pair, as a pair no rule joined has its joining step: the result list
        // and a results file keep the pair by it.
        SiddhiStep pair;
        pair.sl = "A1";
        pair.samyoga = r.firstInput + " + " + r.secondInput;
        if (rows == StepRows::Packed)
            r.detailRows.push_back(packDetailRow(pair));
        r.detailSteps.push_back(std::move(pair));
        if (sink)
            sink->sandhiResult(r);
    };
    const std::string typedFirst(trimBlanks(firstWord));
    // What each word is, read once: a root typed as the Dhātupāṭha teaches it (cura, ṭunadi, citi)
    // before what a root takes inside one word is read as its root (cur, nand, cint), and the pair
    // gets the root's answer.
    PairWords words = readTaughtPair(typedFirst, pairSecond);
    std::optional<TaughtRoot>& taught = words.taught;
    const std::optional<bool> askedFirst = askAboutTaughtShape(asker, typedFirst, taught);
    if (std::optional<Refusal> unread = typedWordsRefusal(firstWord, secondWord, typedFirst, second, taught.has_value())) {
        refuseWith(std::move(unread->reason), unread->rule);
        return r;
    }
    if (taught && !taught->refusal.empty()) {
        refuseWith(std::move(taught->refusal), kTaughtTwoRootsName);
        return r;
    }
    std::optional<std::string> readM;
    TypedVisarga reading = readFirstWord(typedFirst, pairSecond, taught, readM);
    if (!reading.refusal.empty()) {
        refuseWith(std::move(reading.refusal), kVisargaSOrRName);
        return r;
    }
    const std::string& pairFirst = reading.word;
    readWords(words, pairFirst, pairSecond);
    const TaughtRows taughtRows = taught ? TaughtRows(taught->rows) : TaughtRows();
    // The question about a root typed as taught names the word as typed; such a root stands inside
    // one word, and the rules' questions about it are answered No.
    OnceAsker once(asker, taught ? typedFirst : pairFirst, isRootBeforeKrtSuffix(pairFirst, pairSecond) || taught);
    if (askedFirst)
        once.remember(*askedFirst);
    // sa, eṣa, sya before a vowel are the forms saḥ, eṣaḥ, syaḥ take there: as a pada the pair is
    // refused, naming the answer of the form with ḥ.
    std::optional<PadaRefusal> saEsa = saEsaBeforeVowel(pairFirst, pairSecond);
    if (saEsa) {
        OtherSideAsker yes(true);
        const FormResult asTyped = sandhi(pairFirst + "\xF2", secondWord, yes, nullptr, StepRows::Omitted);
        saEsa->reason += asTyped.found ? ", which gives " + asTyped.form + "." : ".";
    }
    const std::optional<CaseEndingCell>& cell = words.cell;
    if (cell)
        if (std::optional<Refusal> refusal = caseEndingRefusal(*this, firstWord, secondWord, pairFirst, pairSecond, *cell, once)) {
            refuseWith(std::move(refusal->reason), refusal->rule);
            return r;
        }
    // Inside one word a root before a piece the engine derives no root before is refused; a root
    // read from a teaching that is no word is no pada.
    for (std::optional<PadaRefusal> side : {rootBeforeUnreadRefusal(words, pairFirst, pairSecond), taughtRootNoPada(words)})
        if (side && once.ask(*side) == side->pada) {
            refuseWith(std::move(side->reason), side->name);
            return r;
        }
    // A root of the Dhātupāṭha before a kṛt suffix is joined only where sandhi alone makes the
    // standard form; where grammar changes the root or adds iṭ first, the pair is refused naming it.
    std::optional<Refusal> refusal = krtRefusal(pairFirst, pairSecond, taughtRows);
    if (!refusal)
        refusal = sandhiRefusal(pairFirst, pairSecond);
    if (refusal) {
        refuseWith(std::move(refusal->reason), refusal->rule);
        return r;
    }
    // A pair the table joins right on one side of the "Is Pada" answer only: the question comes
    // first, citing the sūtra of the other side, and its answer stands for the derivation. A root
    // before a kṛt suffix is no pada.
    std::optional<PadaRefusal> readAtPadaEnd;
    if (!reading.insideWordRefusal.empty())
        readAtPadaEnd = PadaRefusal{{8, 2, 66}, "#padanta(s)", false, std::move(reading.insideWordRefusal),
                                     kVisargaInsideWordName};
    for (std::optional<PadaRefusal> side : {readAtPadaEnd, saEsa, krtPadaRefusal(pairFirst, pairSecond, taughtRows),
                                            padaRefusal(pairFirst, pairSecond), conjunctRefusal(pairFirst),
                                            suffixRefusal(pairFirst, pairSecond), stemSuffixRefusal(pairFirst, pairSecond)}) {
        if (side && once.ask(*side) == side->pada) {
            refuseWith(std::move(side->reason), side->name);
            return r;
        }
    }
    // A stem before a suffix or ending that grammar changes it before: answered no pada, the steps
    // of that change come before the rules (rāma + ika is rām + ika, bhava + vas bhavā + vas), and
    // the rules read the second word as the steps leave it (rāma + mat is rāma + vat).
    std::optional<SuffixStem> suffixStem = stemSuffixSteps(pairFirst, pairSecond);
    if (suffixStem && once.ask(suffixStem->question))
        suffixStem.reset();
    if (suffixStem)
        once.readStem(*suffixStem);
    const std::string ruleSecond = suffixStem ? suffixStem->second : pairSecond;
    const bool phrase = !second.rest.empty();
    const std::optional<SutraNumber> pragrhya = pragrhyaByShape(pairFirst, pairSecond);
    std::optional<KrtStem> stem;
    if (pragrhya) {
        keepPragrhyaApart(r, pairFirst, pairSecond, *pragrhya);
    } else {
        stem = suffixStem ? std::move(suffixStem->stem) : krtStemSteps(pairFirst, pairSecond, taughtRows);
        joinByRules(*rules_,
                    {.packRows = rows == StepRows::Packed && !phrase,
                     .quickLooks = &quickLooks_,
                     .passMasks = passMasks_.get(),
                     .suffixSecond = cell.has_value()},
                    {pairFirst, ruleSecond, stem ? stem->first : pairFirst}, once, r);
        // A join no rule changed is the form where a first word's ḥ was read as its own r (punaḥ +
        // api is punar api), and where the steps before the rules lead to it (kath + ana is kathana).
        if ((reading.keptR && !cell) || stem)
            if (!r.found && !r.stoppedByCap && r.shownResult == kSandhiNotFound)
                closeOnReadR(r);
        if (stem)
            addKrtStemSteps(r, pairFirst + " + " + pairSecond, *stem);
        addFirstWordReadingSteps(r, typedFirst, pairSecond, taught, reading, readM);
    }
    if (phrase && r.found)
        addPhraseRest(r, second.rest);
    if (!r.found && !r.stoppedByCap && r.shownResult == kSandhiNotFound) {
        closeNotFound(r);
        r.refusedBy = kNoRuleChangesName;
    }
    if ((phrase || pragrhya || reading.read || readM || stem || taught) && rows == StepRows::Packed)
        packStepRows(r);
    if (sink)
        sink->sandhiResult(r);
    return r;
}

} // namespace morvena
