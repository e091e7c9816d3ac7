#pragma once
// One derivation of the rule engine with all of its working state (internal to the engine).
//
// Its state is private and kept in small groups named for what they hold: pair_ (the two words
// being worked on), form_ (the equation and the forms it gives), match_ and search_ (what the rule
// being tried matched, and where), walk_ (choosing the substitute), it_ (an ending's it-marker
// form), classes_ (what an expansion noted), pada_ (padānta conditions), op_ (the values one
// operator call shows), steps_ (the step records and their labels), passes_ (what the driver keeps
// between passes), made_ (changes later rules must see), and the fields of the current rule. The
// names inside the groups are those of the engine's documentation: firstWord and secondWord are
// the pair, equation the parts of the form joined by " + ", and so on. A Derivation runs one form
// at a time; a declension runs its 24 endings through the same two (with the table's rules, and as
// a noun), each run starting from a new derivation's state (startAfresh) and keeping only the room
// its texts and lists have grown, so nothing of one form carries to the next. The caller reaches it
// through runShabda and runSandhi; the engine tests reach single stages through
// tests/engine/derivation_probe.h.
//
// Where each stage lives (all in src/engine):
//   derivation.cpp             the entry points: runShabda (one case form), runSandhi (two words)
//                              and the copy of the results into a FormResult
//   derivation_driver.cpp      passes of the table over the pair and the steps between passes
//                              (splitting the equation, repeats, joining the parts)
//   derivation_prefilter.cpp   the quick look that passes over rules whose patterns cannot fit
//   derivation_rule.cpp        trying one rule: its conditions in order, the exceptions of single
//                              sūtras, the Is Pada question, then the substitute and the operator
//   derivation_match.cpp       left and right pattern search, left condition, pre-condition
//   derivation_right_cond.cpp  the right condition (the second word or the case ending)
//   derivation_sounds.cpp      places of the sounds, the class table, pratyāhāra/class expansion
//   derivation_substitute.cpp  choosing the substitute from the result list
//   derivation_operator.cpp    the operators that write the new form and equation
//   derivation_record.cpp      the detail rows of applied rules and their labels
//   derivation_close.cpp       natva on the last form, ticking the final steps, brief rows
//   derivation_internal.h      text helpers, the sūtras treated apart by number, and the tables
//                              the files above share
//
// Adding a rule row: write it into kRows (rule_table.cpp) at the place in the pass order it needs,
// with its sūtra's number, patterns, operator and result in the table's notation; its texts and
// SK/LK numbers come from the shipped tables by that number. A sūtra whose row fits more pairs than
// it acts on gets a named constant among the sūtras treated apart (derivation_internal.h) and its
// refusal in the stage of tryRule that must refuse it (derivation_rule.cpp), compared through
// ruleIs; a change of 8.2 to 8.4 that earlier rules must not see is noted in made_ by
// noteTripadiChange and kept from them in tripadiBlocks. Test the row by the forms it makes (the
// declension and sandhi tests of tests/engine, through the Engine or runShabda and runSandhi),
// then rewrite the golden record (MORVENA_GOLDEN_REWRITE=1 test_engine
// --gtest_filter='EngineOutput.*') and read its difference: only forms the new sūtra makes change.
//
// docs/ENGINE.md walks a newcomer through these stages, the rule table's notation, adding a rule
// row with its test, and measuring the engine's speed.

#include "corpus/pada_asker.h"

#include <array>
#include "engine/engine.h"
#include "engine/rule_table.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

struct PassMasks;

// What the caller chooses for one derivation.
struct DerivationOptions {
    // Declines the stem as a noun: the rules of pronouns (left pattern "@sarvanama...") are not
    // tried. The declension sets it for the forms a sūtra makes optionally pronominal.
    bool asNoun = false;
    // Tries every rule in full, without the quick look that passes over the rules whose patterns
    // cannot fit the pair. The results are the same; the tests compare the two.
    bool fullSearch = false;
    // Packs the step records into the result's detail and brief rows; without it the result
    // holds the records only (the rows are always the records packed, see siddhi_step.h).
    bool packRows = true;
    // The fitting quick look of each rule of the table (Derivation::fittingQuickLooks), kept by a
    // caller whose table never changes; without them the derivation finds them on its first pass.
    const std::vector<const RuleQuickLook*>* quickLooks = nullptr;
    // The same looks as bits (Derivation::makePassMasks), when the caller keeps quickLooks.
    const PassMasks* passMasks = nullptr;
    // The second word of a sandhi is a suffix of the first (a case ending typed after its stem):
    // the two are written as one word, never apart.
    bool suffixSecond = false;
};

namespace test {
struct DerivationProbe;
}

class Derivation {
public:
    explicit Derivation(const RuleTable& rules, DerivationOptions options = {}) : rules_(rules), options_(options) {}

    void runShabda(const std::string& stem, char gender, int endingNum, FormResult& out);
    void runSandhi(const std::string& first, const std::string& second, PadaAsker& asker, FormResult& out);

    // The quick look of a rule with these patterns (the table makes one per rule).
    static std::shared_ptr<const RuleQuickLook> makeQuickLook(const std::string& left, const std::string& right);
    // The quick look of each rule of the table that still fits the rule's patterns (null for the
    // rules to be searched in full).
    static std::vector<const RuleQuickLook*> fittingQuickLooks(const RuleTable& rules);
    // Those looks as bits; null for a table of more than 128 rules.
    static std::unique_ptr<const PassMasks> makePassMasks(const RuleTable& rules,
                                                          const std::vector<const RuleQuickLook*>& looks);

private:
    // The engine tests reach single stages through this probe (tests/engine/derivation_probe.h).
    friend struct test::DerivationProbe;

    // Expansions of the notation (they set the class records as a side effect).
    std::string expandPratyahara(std::string text);
    std::string expandClass(std::string item);

    // One pass of the whole table over the current pair.
    void applySutraTable();
    // The same pass visiting only the rules the end of the first word leaves.
    void passOverLeftRules(const PassMasks& masks, const std::vector<const RuleQuickLook*>& looks);
    // Loads one rule into the current-rule fields.
    void loadRule(const SutraRule& rule);
    // Tries the current rule on the current pair.
    void applySutra();
    void applySutraFull();
    void applySutraExit();
    // The quick look at the rule, when it still fits the rule's patterns: true when the rule
    // cannot apply to the pair (its records are left as the full search would leave them).
    bool quickReject(const SutraRule& rule);
    bool matchLeft(bool continueSearch);
    bool matchRight(bool continueSearch);
    bool evalLeftCond();
    bool evalRightCond();
    bool matchPreCond();
    void chooseSubstitute(const std::string& item);
    void applyOperator();

    // The pair being worked on, as the caller gave it and as the driver cuts it from the equation.
    struct Pair {
        std::string firstWord, secondWord;
        std::string curGender = "m"; // "m", "f" or "n" in a declension; "M" in a sandhi
        int endingNum = 0;           // 1 to 24 in a declension, 0 in a sandhi
        bool shabdaMode = false;     // a declension (else a sandhi)
        bool endingHasItFlag = false;
        std::string entryFirstWord; // the first word as the derivation began with it
        std::string secondInput;    // the second word as typed (a sandhi)
    };
    Pair pair_;

    // The equation (the parts of the form joined by " + ") and the forms it gives.
    struct Form {
        std::string equation, newForm, resultForm;
        // The form a rule of the tripādī left as the other form, and whether its step was not the
        // group's first.
        std::string optionalForm;
        bool optionalMark = false;
        // The equation a rule of the tripādī made, held until its group is closed; holdAfterS is
        // set when 8.2.39 acted on a word in s and the next counted step takes the hold.
        std::string heldEquation;
        bool holdAfterS = false;
        std::string resultAmpTail; // what a result "x&y" puts between the words when they are joined
        // The rule that chose resultAmpTail took the whole second word into its substitute (te + a):
        // what it puts stands after the joined form, where the second word stood.
        bool ampTailAtEnd = false;
        std::string shownResult;   // the result as the caption shows it
        bool sandhiNotFound = false;
        bool stoppedByCap = false; // the pass cap stopped the derivation
    };
    Form form_;

    // What the rule being tried matched: the first word is leftRest + leftMatch, the second
    // rightMatch + rightRest, and substitute is what the rule puts in.
    struct Match {
        std::string leftRest, leftMatch, rightMatch, rightRest, substitute;
        std::string leftAnchor; // the letters after the left match that "<-" keeps (the pre-condition)
    };
    Match match_;

    // Where the pattern search found the match and what it noted on the way.
    struct PatternSearch {
        int lastLeftPos = 0, lastRightPos = 0;   // where a continued search goes on from
        int leftSoundPos = 0, rightSoundPos = 0; // places of the matched sounds in the sound list
        int leftItemIndex = 0;                   // the left item that matched, for "<"
        int rightItemNum = 0, rightElementNum = 0; // the ending selector and class member that matched
        std::string leftCondHit, rightCondHit;   // the class members a condition matched against
        std::string matchedGender;               // the rule's gender, when it fitted
    };
    PatternSearch search_;

    // Working values of one walk over the rule's result list.
    struct ResultWalk {
        int literalCount = 0;
        std::string refPlace, refEffort; // place and effort the substitute is chosen nearest to
    };
    ResultWalk walk_;

    // The it-marker form of an ending ("s{u}") a rule keeps, and the best step of its group.
    struct ItMarkerForm {
        std::string keptItForm;
        bool itFormPending = false, itFormUsed = false;
        std::string savedItForm, savedItEquation, savedItKey;
    };
    ItMarkerForm it_;

    // What expanding a class or pratyāhāra noted (set as a side effect of the expansion).
    struct ClassRecords {
        std::string classMembers, rightContext;
        bool wordClassFlag = false, savarnaFlag = false, rutvaFlag = false;
        std::string supClassList; // the endings named by a class ("1,24," and "00," for all of them)
    };
    ClassRecords classes_;

    // A padānta condition the match met, the word it asks about, and what the user answered.
    struct PadaCondition {
        std::string leftPadaCond, rightPadaCond, padaCondWord;
        // The first typed word was answered no pada: the two words are joined inside one word.
        bool firstWordNoPada = false;
    };
    PadaCondition pada_;

    // The values of one operator call that the recording stage writes into the step.
    struct OperatorValues {
        std::string stepSutraNum, shownLeft, shownRight, shownOperator, shownSubstitute;
    };
    OperatorValues op_;

    // The step records of this derivation (record 0 is never written) and their labels: a letter
    // per group of steps and a number per step ("A1", "A2", "B1"), and the labels of the steps
    // that make the final form.
    struct StepRecords {
        std::vector<SiddhiStep> detail{1}, brief{1};
        std::string lastDetailText, lastShortText;
        int stepLetter = 65, stepNum = 0, lastStepLetter = 0, shortRowLetter = 65;
        std::string curStepLabel, stepLabelList;
        std::vector<std::string> stepLabels;
    };
    StepRecords steps_;

    // What the driver keeps between passes of the table: the parts waiting behind the pair, the
    // rules applied, and whether the derivation repeats itself.
    struct PassRecords {
        std::vector<std::string> pendingHeads, pendingTails;
        std::string lastAppliedSutra, lastRuleSutra;
        SutraNumber lastRuleNumber; // lastRuleSutra read as a number (empty for none)
        std::vector<std::string> ruleHistory; // equation and sūtra of each applied rule
        int idlePasses = 0;
        bool repeatSeen = false;
    };
    PassRecords passes_;

    // Changes applied rules made that later rules must see or must not see.
    struct ChangesMade {
        bool rutvaMade = false;    // 8.2.66 made an r of the final s (the r 6.1.113 and 6.1.114 act on)
        bool sFromVisarga = false; // 8.3.34 made an s of the visarga
        bool gapLeft = false;      // 8.3.19 or 8.3.22 dropped a y or v between two words
        // 8.3.17 made a y of a final r: the only y 8.3.22 deletes (a stem's own y, as in vāyvoḥ or
        // vāyv atra, stays).
        bool yFromRu = false;
        bool jashtvaDone = false; // 8.2.39 has made a final stop voiced
        bool avasanaDone = false; // 8.4.56 has made the phrase's final stop voiceless
        bool numAugment = false;  // the num augment of the ending (7.1.72), which 6.4.8 lengthens before
        bool neuterAm = false;    // 7.1.24 has given the ending am, which it does not replace again
    };
    ChangesMade made_;

    // Current rule.
    const SutraRule* currentRule_ = nullptr; // texts and numbers of the rule being tried
    std::string ruleSutraNum, ruleLeft, ruleRight, ruleOperator, ruleNearest,
        ruleResult, ruleTag, ruleGender, rulePreCond, rulePostCond;

    const RuleTable& rules_;
    const DerivationOptions options_;
    // The rule's quick look if it was made from the patterns the rule has now, else null.
    static const RuleQuickLook* fittingQuickLook(const SutraRule& rule);
    // recordsClear: the records applySutraExit clears are clear already (a pass has just tried
    // or passed over the rule before), so a rejection leaves them as they are.
    bool quickReject(const SutraRule& rule, const RuleQuickLook& look, bool recordsClear = false);
    // The fitting quick look of each rule of the table (null: search it in full), found on the
    // first pass.
    std::vector<const RuleQuickLook*> quickLooks_;
    PadaAsker* asker_ = nullptr;
    std::map<std::string, bool> padaAnswers_;
    bool askIsPada(const std::string& word);
    // The answer about the first typed word; when it is not known yet, asked now with the rule
    // lines given (a step that needs it outside the rule being tried: natva at the close).
    bool askFirstWordIsPada(const std::array<std::string, 4>& ruleLines);
    // Whether the first typed word has been asked about in this run.
    bool firstWordAnswered() const;
    // Asks about a first word in a vowel that no rule asked about, where the form would write
    // the two words apart (the close, before the form is written).
    void askWhetherWordsStandApart();
    bool askIsPada(const std::string& word, bool firstWordAsked, const std::array<std::string, 4>* ruleLines);
    bool atWordBoundary() const;
    bool insideOneWordFits();
    std::string natvaEnteredWord() const;
    std::string spacedSecondWord() const;
    bool natvaMakesAForm();
    bool natvaInOneWord(const std::string& form);
    bool natvaAsksForOneWord();
    bool wholeFirstWord(const std::string& word) const;
    // True when the current rule must not apply in a sandhi because it would see a change that a
    // later rule of 8.2 to 8.4 made (see the cases in the definition).
    bool tripadiBlocks() const;
    // The rule being tried is the sūtra n (the sūtras treated apart are named in
    // derivation_internal.h).
    bool ruleIs(SutraNumber n) const;

    // The stages of one try of a rule (derivation_rule.cpp), in the order tryRule goes through them.
    void tryRule();
    void resetRuleRecords();
    // The records a rule the quick look rejects leaves, as the full search would have left them on
    // its way to failing; those applySutraExit clears need no clearing when they are clear already.
    void leaveRejectedRule(bool recordsClear);
    bool ruleSuitsPairKind();
    bool leftSideFits();
    bool exceptionBlocksRule() const;
    bool secondWordSuitsRule() const;
    bool itMarkerRuleDone();
    bool rightSideFits();
    bool padaConditionHolds();
    bool finalConsonantRuleBlocked() const;
    bool savarnaNearestFits();
    bool chooseResult();
    void addRLAfterGunaVrddhi();
    void lengthenRLTogether();
    void keepFormerVowel();
    // In a sandhi of a case ending typed after its stem (DerivationOptions::suffixSecond), the
    // pair is the stem and the ending as typed.
    bool typedEndingAsTyped() const;
    // In a sandhi, the first word as typed is a word of one syllable in ī or ū (śrī, bhū), whose
    // vowel 6.4.77 makes iy or uv before a vowel.
    bool oneSyllableInIiUu() const;
    void addRAfterVowelBeforeR();

    // The operators (derivation_operator.cpp).
    bool beginOperator();
    bool substituteIsNull() const;
    bool writeByOperator();
    bool replaceLeftMatch(bool anchored);
    bool replaceRightMatch();
    bool replaceBothMatches();
    bool insertBetween();
    bool optionalBeforeRight();
    bool optionalAfterLeft();
    bool addAugment();
    bool mergeOrKeepApart();
    void finishOperator();
    void noteTripadiChange();

    // The search over a pattern's items: an item fits, the search starts again from a shorter
    // match, or it fails (derivation_match.cpp, derivation_right_cond.cpp).
    enum class ItemSearch { Found, Restart, Failed };
    void clearRuleConditions();
    ItemSearch searchLeftItems(std::string& collected);
    ItemSearch matchLeftClassItem(std::string_view list, bool& found);
    void noteLeftItemIndex(std::string collected);
    bool failRightCond();
    ItemSearch searchRightItems();
    std::string rightItem_, rightItemLow_; // searchRightItems' working texts
    bool selectEndingItem(std::string& item, const std::string& lowItem, int k, bool& found);
    ItemSearch matchRightClassItem(const std::string& item, bool& found);
    void keepItMarkerForm();

    std::string classLookup(const std::string& key);
    std::string memoExpand(bool pratyahara, std::string text);
    // The expansion of text as a view: of the remembered expansion, or of storage when it cannot
    // be remembered (it read the second word, or an expansion is under way). longest, when given,
    // gets the length of the expansion's longest item.
    std::string_view expandView(bool pratyahara, const std::string& text, std::string& storage,
                                std::size_t* longest = nullptr);
    // The items of the left or right pattern as the matchers take them: those the table split
    // when the pattern is still the one it split, else the pattern split into scratch.
    const std::vector<std::string>& patternItemsOf(const std::string& pattern, bool leftSide,
                                                   std::vector<std::string>& scratch) const;
    std::string computeExpandPratyahara(std::string text);
    std::string computeExpandClass(std::string item);
    int expandDepth_ = 0;
    int classCalls_ = 0;
    bool readSecondWord_ = false;
    void placeSelection(const std::vector<std::string_view>& candidates, const std::vector<int>& positions,
                        bool pratyahara);
    // Working lists of choosing the substitute, kept so that their room serves every try (neither
    // chooseSubstitute nor placeSelection runs inside itself).
    std::vector<std::string_view> substituteCandidates_;
    std::vector<int> substitutePositions_;
    std::vector<std::pair<const std::string*, int>> placeTies_;

    int detailCount() const { return static_cast<int>(steps_.detail.size()) - 1; }
    void setDetailCell(int column, const std::string& text);
    void setShortCell(int column, const std::string& text);
    // Columns 2, 7 and 8: the rule and the sūtra's texts.
    void setDetailText(int column, const StepText& text);
    void setShortText(int column, const StepText& text);
    void addSiddhiHeadRow(const std::string& samyoga, const std::string& rule, const std::string& eq,
                          const std::string& rupa, const std::string& ref, const std::string& skLk,
                          const StepText& sutraE, const StepText& sutraD);
    void dropLastStep();
    bool checkSutraFound() const { return !(!form_.equation.empty() && !form_.newForm.empty()); }
    // Recording an applied rule (derivation_record.cpp).
    void recordStep();
    bool stepCountsForForm();
    void labelCountedStep();
    void dropAllEndingsMark();
    bool sameRuleJustRecorded() const;
    void advanceStepLabel();
    void writeStepRecord();

    // The driver (derivation_driver.cpp): its stages, each returning the next, and where it stands.
    enum class Stage;
    struct DriverPosition;
    void runDerivation();
    void startRun();
    void stopAtCap();
    void clearMatches();
    std::string lastHead() const;
    std::string lastTail() const;
    Stage nextStage(Stage stage, DriverPosition& pos);
    Stage beginCycle();
    Stage passOverTable(DriverPosition& pos);
    Stage afterPass();
    Stage afterIdlePass(DriverPosition& pos);
    Stage separateSteps();
    Stage normaliseEquation(DriverPosition& pos);
    Stage splitEquation();
    Stage compareWithPrevious(DriverPosition& pos);
    Stage closeOnRepeat();
    Stage joinParts(DriverPosition& pos);
    Stage joinFrom(DriverPosition& pos);
    Stage writeJoinStep();
    Stage finishForm();
    Stage endWithoutProgress(DriverPosition& pos);
    // The close (derivation_close.cpp).
    void closeDerivation();
    bool addBriefCopy(const SiddhiStep& rec);
    void copyToBrief(const SiddhiStep& rec);
    SiddhiStep* untickedStepOfGroup(int from, SutraNumber sutra);
    void writeNatvaStep(bool natvaInWord);
    void cleanStepLabels();
    void tickFinalSteps();
    void closeBriefSteps(bool natvaInWord);

    void reserveSteps();
    // A derivation that has run starts the next run from the state a new one has, keeping the room
    // its texts and lists have grown (every field above is set back here).
    void startAfresh();
    bool ran_ = false;
    void fillResult(FormResult& out);
};

} // namespace morvena
