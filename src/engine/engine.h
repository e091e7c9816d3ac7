#pragma once
// The grammar rule engine: declension of a nominal stem and sandhi of two words by the rule table
// (the rows of rule_table.cpp), each form with its Rupa-Siddhi.
//
// Usage (all texts are RomanEncoding bytes; convert typed IAST with iastToRoman first):
//
//   const morvena::Engine& engine = morvena::Engine::instance(); // or an Engine of your own
//
//   if (auto refusal = morvena::declineRefusal(stem, morvena::Gender::Masculine)) {
//       showMessage(morvena::kDeclineRefusalTitle, *refusal);   // outside the engine's domain
//   } else {
//       morvena::Declension d = engine.decline(stem, morvena::Gender::Masculine);
//       d.forms[0].form;        // ending 1, nominative singular: "rámaò"
//       d.forms[0].briefRows;   // packed brief rows for the brief grid
//   }
//
//   ScriptedAsker asker(false);                            // any morvena::PadaAsker
//   morvena::FormResult r = engine.sandhi("deva", "indra", asker);
//   r.found ? r.form /* "devendra" */ : r.shownResult /* "Sorry! Sandhi Not Found" */;
//
// An Engine is immutable after construction: every derivation runs in a state of its own that
// starts clean, so two windows (or threads) may derive at the same time and a result never
// depends on what was derived before. A ResultSink, when given, receives each result as soon as
// it is derived (the declension window fills its cells from it).

#include "engine/siddhi_step.h"
#include "corpus/pada_asker.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

enum class Gender { Masculine, Feminine, Neuter };

// "m", "f", "n" (either case, blanks around ignored) -> gender; anything else gives nothing.
std::optional<Gender> parseGender(std::string_view text);
// The gender letter the rules compare: 'm', 'f' or 'n'.
char genderLetter(Gender gender);

// The 24 case endings (sup) in the order of the declension table: nominative singular, dual,
// plural, then vocative, accusative, instrumental, dative, ablative, genitive, locative.
// Ending n is kSupEndings[n - 1].
extern const std::array<std::string, 24> kSupEndings;
// True for the endings that carry it-markers (1, 3, 4, 6, 8, 9, 10, 13, 16, 19, 22, 24).
bool endingHasIt(int endingNum);

// The domain of the declension: masculine stems in a, i or u (pronouns in a such as sarva
// included) and neuter stems in a, written in the letters of the Roman encoding.
bool canDecline(std::string_view stem, Gender gender);
// Stems of these classes that are declined in forms of their own (pati, sakhi, kroṣṭu), in one
// number only (dvi, ubha, tri, kati), without a dual (eka, ubhaya), the stems of the pronouns tad,
// yad, etad, idam, adas written in a (ta, ya ...), and stems with two vowels side by side are
// refused too: the rule table cannot derive their standard forms.
//
// The refusal for a stem the engine does not decline, nothing when it can be declined: for a
// stem outside the classes the three lines of kDeclineRefusalLines, for a refused stem of the
// classes "Incomplete." and the reason, in IAST (UTF-8); lines joined by "\n".
std::optional<std::string> declineRefusal(std::string_view stem, Gender gender);
inline constexpr std::string_view kDeclineRefusalTitle = "Shabda Rupa";
extern const std::array<std::string, 3> kDeclineRefusalLines;

// What a sandhi request shows when no rule joins the two words.
inline constexpr std::string_view kSandhiNotFound = "Sorry! Sandhi Not Found";

// What a result stopped by the pass limit (Engine::kMaxCycles) shows in place of a form: a
// derivation that did not end gave no form.
inline constexpr std::string_view kStoppedByCap = "Stopped after 200 passes: no form";

// One derived form with its Rupa-Siddhi.
struct FormResult {
    int endingNum = 0;        // 1..24 in a declension, 0 for sandhi
    std::string firstInput;   // the stem or the first word as given
    std::string secondInput;  // the ending ("su", "au" ...) or the second word as given
    // The result; alternatives are joined by ", " ("vák, vág"). Empty when a sandhi found nothing
    // and when the derivation was stopped by the pass limit.
    std::string form;
    // What the window shows in its result place: a declension cell's caption (" " and the form
    // after natva), the sandhi result box (the form after natva, or kSandhiNotFound; for a pair
    // the rule table cannot join correctly, kSandhiNotFound followed by ": " and what it lacks);
    // for a derivation stopped by the pass limit kStoppedByCap (after a blank in a declension cell).
    std::string shownResult;
    bool found = true;        // false: no form (no sandhi rule joined the words, or stopped by the cap)
    bool stoppedByCap = false; // the derivation was stopped by its pass limit (see kMaxCycles); its
                               // steps are kept to show how far it went
    // A sandhi the engine refused: the name of the check that refused it (a rule of
    // sandhiRefusalRules(), padaRefusalRules() or suffixRefusalRules(), or another name of
    // sandhi_refusal.h); empty when the pair was not refused.
    std::string refusedBy;
    std::vector<SiddhiStep> detailSteps; // every step recorded, Ok set on the final derivation
    std::vector<SiddhiStep> briefSteps;  // the final derivation, relabelled A, B, C ...
    std::vector<SiddhiRow> detailRows;   // detail steps packed (11 fields)
    std::vector<SiddhiRow> briefRows;    // brief steps packed (9 fields) and the final brief row

    // The alternatives of form, split at ", ".
    std::vector<std::string> alternatives() const;
};

struct Declension {
    std::string stem;
    Gender gender = Gender::Masculine;
    std::array<FormResult, 24> forms; // forms[n - 1] is ending n
};

// Receives results as they are derived.
class ResultSink {
public:
    virtual ~ResultSink() = default;
    virtual void shabdaResult(const FormResult& /*result*/) {}
    virtual void sandhiResult(const FormResult& /*result*/) {}
};

struct RuleTable;
struct RuleQuickLook;
class Derivation;
struct DerivationOptions;
struct PassMasks;

// Whether a result's step records are also packed into its detail and brief rows (what the windows
// and the results files show). Callers that read the records or only the form leave the rows out.
enum class StepRows { Packed, Omitted };

class Engine {
public:
    // Passes one derivation may run before it is stopped and reported as stopped by the cap.
    static constexpr int kMaxCycles = 200;
    // Longer words are not derived (a sandhi of them shows kSandhiNotFound).
    static constexpr std::size_t kMaxWordBytes = 256;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One engine shared by the program (the rule table is parsed once).
    static const Engine& instance();

    // The 24 forms of stem. A stem outside the domain (canDecline false) gives 24 empty results;
    // callers check declineRefusal first.
    Declension decline(std::string_view stem, Gender gender, ResultSink* sink = nullptr,
                       StepRows rows = StepRows::Packed) const;
    // One ending (1..24) of stem.
    FormResult declineEnding(std::string_view stem, Gender gender, int endingNum,
                             StepRows rows = StepRows::Packed) const;
    // The sandhi of two words. asker answers the "Is Pada" question, asked at most once per
    // distinct word of the derivation.
    FormResult sandhi(std::string_view firstWord, std::string_view secondWord, PadaAsker& asker,
                      ResultSink* sink = nullptr, StepRows rows = StepRows::Packed) const;

    const RuleTable& rules() const { return *rules_; }

private:
    // One ending of a stem whose domain check (canDecline) the caller has made. A declension hands
    // in the two derivations it runs every ending with (the table's rules, and those of a noun), so
    // that they keep the room their texts have grown; without them the ending makes its own.
    FormResult deriveEnding(std::string_view stem, Gender gender, int endingNum, bool declinable, StepRows rows,
                            Derivation* withTable = nullptr, Derivation* asNoun = nullptr) const;

    // The options of a declension's derivations: with the table's rules, and as a noun (the rows
    // are packed once an ending's steps are final).
    DerivationOptions tableOptions() const;
    DerivationOptions nounOptions() const;

    std::unique_ptr<const RuleTable> rules_;
    // The quick look of each rule of the table, found once since the table never changes, and
    // the same as bits.
    std::vector<const RuleQuickLook*> quickLooks_;
    std::unique_ptr<const PassMasks> passMasks_;
};

} // namespace morvena
