#include "engine/engine.h"

#include "engine/derivation.h"
#include "engine/derivation_internal.h"
#include "engine/kaumudi_numbers.h"
#include "engine/krt_domain.h"
#include "engine/roman_words.h"
#include "engine/rule_table.h"
#include "engine/sandhi_input.h"
#include "engine/sandhi_case_ending.h"
#include "engine/sandhi_refusal.h"
#include "engine/sound_list.h"
#include "engine/sutra_texts.h"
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

bool isVowelLetter(char c) {
    static const std::string vowels = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eo";
    return vowels.find(c) != std::string::npos;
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

// A step's sūtra columns: its number, its Kaumudī numbers and its text.
void citeSutra(SiddhiStep& step, SutraNumber sutra) {
    step.ref = sutra.padded();
    step.skLk = kaumudiNumbers(sutra);
    RuleText text = ruleText(sutra);
    step.sutraE = std::move(text.roman);
    step.sutraD = std::move(text.glyphs);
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

// A phrase typed as the second word ("atra gacchati"): the sandhi joins the first word with the
// phrase's first word, and the rest of the phrase (from the blank after that word on) comes back
// as typed. A second word of parts joined by "+" is worked part by part instead.
struct SecondWord {
    std::string_view word; // the word the first word is joined with
    std::string_view rest; // what follows it, blanks included; empty for a single word
};
SecondWord splitPhrase(std::string_view second) {
    second = trimBlanks(second);
    if (second.find('+') != std::string_view::npos)
        return {second, {}};
    const std::size_t blank = second.find(' ');
    if (blank == std::string_view::npos)
        return {second, {}};
    return {second.substr(0, blank), second.substr(blank)};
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

// The letters of a form without the blanks and " + " that keep its words and parts apart (and
// without an avagraha), and the
// places (counted in those letters) where a blank or " + " stood.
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

// Adds the step of the sūtra that keeps the visarga (keptVisargaSutra) before the row of the
// final form, in the detail and the brief steps.
void citeKeptVisarga(FormResult& r, const std::string& second, SutraNumber sutra) {
    const bool beforeStop = sutra == SutraNumber{8, 3, 35};
    // The sounds that meet: the visarga and the stop with its sibilant, or the sibilant.
    std::string next = second.substr(0, 1);
    if (beforeStop)
        next = second.substr(0, second.size() > 1 && second[1] == 'h' ? 3 : 2);
    // It goes before the steps on the end of the phrase of a later sūtra (8.4.56: rāmaḥ ṣaṭ,
    // rāmaḥ ṣaḍ), in the order of the tripādī, and shows the form before them with the visarga kept.
    std::size_t at = r.briefSteps.size() - 1;
    while (at > 1 && derivation_detail::actsOnPhraseEnd(r.briefSteps[at - 1]) &&
           SutraNumber::parse(r.briefSteps[at - 1].ref).value_or(SutraNumber{}) > sutra)
        --at;
    SiddhiStep step;
    step.samyoga = r.briefSteps[at - 1].rupaSiddhi;
    step.rule = beforeStop ? "\xF2 + khay*\xFF" "ar*  x" : second[0] == '\xFF' ? "\xF2 + \xFF  x" : "\xF2 + \xFA,s  x";
    step.equation = "\xF2 + " + next + "  x  \xF2 " + next;
    step.rupaSiddhi = r.form;
    if (at + 1 < r.briefSteps.size()) {
        std::string kept = derivation_detail::removeChars(step.samyoga, " +");
        if (const std::size_t visarga = kept.rfind("\xF2" + next); visarga != std::string::npos)
            kept.insert(visarga + 1, " ");
        step.rupaSiddhi = kept;
    }
    citeSutra(step, sutra);
    SiddhiStep brief = step;
    brief.sl = r.briefSteps[at].sl;
    for (std::size_t i = at; i < r.briefSteps.size(); ++i)
        if (!r.briefSteps[i].sl.empty())
            ++r.briefSteps[i].sl[0];
    r.briefSteps.insert(r.briefSteps.begin() + static_cast<long>(at), std::move(brief));
    auto nextLetter = [](std::string label) {
        if (!label.empty())
            ++label[0];
        return label;
    };
    SiddhiStep& finalDetail = r.detailSteps.back();
    SiddhiStep detail = step;
    detail.sl = finalDetail.sl;
    detail.ok = true;
    finalDetail.sl = nextLetter(finalDetail.sl);
    SiddhiStep separator;
    separator.sl = " ";
    r.detailSteps.insert(r.detailSteps.end() - 1, {std::move(detail), std::move(separator)});
}

// The step that reads a typed final ḥ as the s or r it stands for, before the steps of the
// rules: it holds the pair as typed and gives the pair the rules start from (rāmaḥ + gacchati is
// rāmas + gacchati). It cites no sūtra: the visarga is what 8.2.66 and 8.3.15 make of the s or r
// at a pada's end, and the step goes back to the sound they start from. The other steps move one
// letter on.
void addReadingStep(FormResult& r, const std::string& typedPair, const std::string& readPair, char sound) {
    auto moveOn = [](std::vector<SiddhiStep>& steps) {
        for (SiddhiStep& s : steps)
            if (!s.sl.empty() && static_cast<unsigned char>(s.sl[0]) >= 'A' && static_cast<unsigned char>(s.sl[0]) < 0xFF)
                ++s.sl[0];
    };
    SiddhiStep step;
    step.samyoga = typedPair;
    step.rule = std::string("\xF2 = ") + sound;
    step.equation = std::string("\xF2  =  ") + sound;
    step.rupaSiddhi = readPair;
    moveOn(r.detailSteps);
    SiddhiStep detail = step;
    detail.sl = "A1";
    detail.ok = true;
    SiddhiStep separator;
    separator.sl = " ";
    r.detailSteps.insert(r.detailSteps.begin(), {std::move(detail), std::move(separator)});
    if (r.briefSteps.empty())
        return;
    moveOn(r.briefSteps);
    step.sl = "A";
    r.briefSteps.insert(r.briefSteps.begin(), std::move(step));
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

// Asks about the first word of a sandhi once: the engine's own question before the derivation,
// and the derivation's questions about the same word, take the one answer. The question it passes
// on says whether it is about the first word (PadaQuestion::aboutFirstWord).
class OnceAsker : public PadaAsker {
public:
    OnceAsker(PadaAsker& asker, const std::string& firstWord) : asker_(asker), first_(firstWord) {}
    bool askIsPada(const PadaQuestion& q) override {
        if (q.word != first_)
            return asker_.askIsPada(q);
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

private:
    PadaAsker& asker_;
    std::string first_;
    std::optional<bool> answer_;
};

// The engine's look at the side of the "Is Pada" answer that it does not refuse: the first word
// takes the answer given, and a joined word asked about at the end of the phrase is a pada (an
// inflected word is one).
class OtherSideAsker : public PadaAsker {
public:
    OtherSideAsker(std::string first, bool answer) : first_(std::move(first)), answer_(answer) {}
    bool askIsPada(const PadaQuestion& question) override { return question.word == first_ ? answer_ : true; }

private:
    std::string first_;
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
    OtherSideAsker other(stem, !cell.pada);
    const FormResult otherSide = engine.sandhi(firstWord, secondWord, other, nullptr, StepRows::Omitted);
    std::string why = lead + *cell.oneSide;
    if (otherSide.found)
        why += (cell.pada ? "; answer No to Is Pada to join them inside one word: "
                          : "; answer Yes to Is Pada to join them as one: ") + otherSide.form;
    return Refusal{cell.pada ? kCaseEndingNoPadaName : kCaseEndingPadaName, why + "."};
}

} // namespace

FormResult Engine::sandhi(std::string_view firstWord, std::string_view secondWord, PadaAsker& asker,
                          ResultSink* sink, StepRows rows) const {
    FormResult r;
    r.firstInput = std::string(firstWord);
    r.secondInput = std::string(secondWord);
    if (firstWord.size() > kMaxWordBytes || secondWord.size() > kMaxWordBytes) {
        r.found = false;
        r.shownResult = std::string(kSandhiNotFound) + ": the " + (firstWord.size() > kMaxWordBytes ? "first" : "second") +
                        " word, or phrase, is longer than " + std::to_string(kMaxWordBytes) +
                        " letters, the most the engine joins.";
        r.refusedBy = kTooLongName;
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
    // A word with two vowels side by side is no word the rules can read: they would join the
    // vowels as two words' (rāmāa + iti gave rāma iti).
    for (const std::string_view typed : {firstWord, secondWord})
        if (const std::string_view word = wordWithHiatus(typed); !word.empty()) {
            refuseWith(std::string(kSandhiNotFound) + ": '" + std::string(word) +
                           "' has two vowels side by side, which no word written as one has: write a diphthong as "
                           "ai or au, and two words apart (ta iha).",
                       kHiatusName);
            return r;
        }
    // A visarga stands only at a word's end (raḥma + indra gave raḥmendra).
    for (const std::string_view typed : {firstWord, secondWord})
        if (const std::string_view word = wordWithInnerVisarga(typed); !word.empty()) {
            refuseWith(std::string(kSandhiNotFound) + ": '" + std::string(word) + "' " + iastToRoman(kInnerVisargaReason),
                       kInnerVisargaName);
            return r;
        }
    // The first word is joined whole, and a blank inside it would be read as nothing (de va +
    // indra gave devendra). The second word may be a phrase: its later words come back as typed.
    const std::string typedFirst(trimBlanks(firstWord));
    if (typedFirst.find(' ') != std::string::npos) {
        refuseWith(std::string(kSandhiNotFound) +
                       ": the first word holds a blank, which parts two words: type the first word whole, or join "
                       "its words first and then the result with the second word.",
                   kBlankInFirstWordName);
        return r;
    }
    // The first word as the rules and every check read it: a final ḥ typed for an s or r is read
    // as that sound, so the pair gets the answer of its s or r spelling.
    TypedVisarga reading = readTypedVisarga(typedFirst, pairSecond);
    if (!reading.refusal.empty()) {
        refuseWith(std::move(reading.refusal), kVisargaSOrRName);
        return r;
    }
    const std::string& pairFirst = reading.word;
    OnceAsker once(asker, pairFirst);
    const std::optional<CaseEndingCell> cell = caseEndingCell(pairFirst, pairSecond);
    if (cell)
        if (std::optional<Refusal> refusal = caseEndingRefusal(*this, firstWord, secondWord, pairFirst, pairSecond, *cell, once)) {
            refuseWith(std::move(refusal->reason), refusal->rule);
            return r;
        }
    // A root of the Dhātupāṭha before a kṛt suffix is joined only where sandhi alone makes the
    // standard form; where grammar changes the root or adds iṭ first, the pair is refused naming it.
    std::optional<Refusal> refusal = krtRefusal(pairFirst, pairSecond);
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
    for (std::optional<PadaRefusal> side : {readAtPadaEnd, krtPadaRefusal(pairFirst, pairSecond), padaRefusal(pairFirst, pairSecond),
                                            conjunctRefusal(pairFirst), suffixRefusal(pairFirst, pairSecond)}) {
        if (side && once.ask(*side) == side->pada) {
            refuseWith(std::move(side->reason), side->name);
            return r;
        }
    }
    const bool phrase = !second.rest.empty();
    const std::optional<SutraNumber> pragrhya = pragrhyaByShape(pairFirst, pairSecond);
    if (pragrhya) {
        keepPragrhyaApart(r, pairFirst, pairSecond, *pragrhya);
    } else {
        Derivation d(*rules_, {.packRows = rows == StepRows::Packed && !phrase,
                               .quickLooks = &quickLooks_,
                               .passMasks = passMasks_.get(),
                               .suffixSecond = cell.has_value(),
                               .firstWordNoPada = once.firstAnswer() == false});
        d.runSandhi(pairFirst, pairSecond, once, r);
        if (const std::optional<SutraNumber> kept = keptVisargaSutra(r, pairSecond)) {
            citeKeptVisarga(r, pairSecond, *kept);
            if (rows == StepRows::Packed && !phrase)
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
        // A form with stops of unlike voice side by side is not Sanskrit, nor one whose second word
        // keeps at its end a final that a pada's end changes: refuse it with the reason.
        if (r.found) {
            std::optional<std::string> why = unassimilatedStops(r.form);
            std::string_view rule = kUnassimilatedStopsName;
            if (!why) {
                why = alternativeKeepsSecondFinal(r.form, pairSecond);
                rule = kSecondFinalKeptName;
            }
            // Joined inside one word, the first word's end may not stay as typed.
            if (!why && once.firstAnswer() == false)
                if (std::optional<Refusal> kept = insideWordEndKept(pairFirst, pairSecond, r.form)) {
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
        if (reading.keptR && !cell && !r.found && !r.stoppedByCap && r.shownResult == kSandhiNotFound)
            closeOnReadR(r);
        if (reading.read)
            addReadingStep(r, typedFirst + " + " + pairSecond, pairFirst + " + " + pairSecond, reading.read);
    }
    if (phrase && r.found)
        addPhraseRest(r, second.rest);
    if (!r.found && !r.stoppedByCap && r.shownResult == kSandhiNotFound) {
        closeNotFound(r);
        r.refusedBy = kNoRuleChangesName;
    }
    if ((phrase || pragrhya || reading.read) && rows == StepRows::Packed)
        packStepRows(r);
    if (sink)
        sink->sandhiResult(r);
    return r;
}

} // namespace morvena
