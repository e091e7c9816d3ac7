#pragma once
// The steps a sandhi adds around its derivation (Engine::sandhi), and the checks of its joined
// form. Words are RomanEncoding bytes.

#include "engine/engine.h"
#include "engine/sutra_number.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// The alternatives of a form ("x, y").
std::vector<std::string_view> formAlternatives(std::string_view form);

// Fills a step's sūtra columns: its number, its Kaumudī numbers and its text.
void citeSutra(SiddhiStep& step, SutraNumber sutra);

// A second word typed as a phrase ("atra gacchati"): the word the first word is joined with, and
// what follows it, blanks included (empty for a single word, and for parts joined by "+").
struct SecondWord {
    std::string_view word;
    std::string_view rest;
};
SecondWord splitPhrase(std::string_view second);

// The sūtra that makes a first word pragṛhya by its own shape before a vowel (1.1.12, 1.1.14,
// 1.1.15), and the steps that keep such a pair apart (the sūtra, then 6.1.125).
std::optional<SutraNumber> pragrhyaByShape(std::string_view first, std::string_view second);
void keepPragrhyaApart(FormResult& r, const std::string& first, const std::string& second, SutraNumber sutra);

// The sūtra that keeps the visarga of a joined form before a sibilant or a stop that a sibilant
// follows (8.3.35, 8.3.36), and the step that cites it before the row of the final form.
std::optional<SutraNumber> keptVisargaSutra(const FormResult& r, const std::string& second);
void citeKeptVisarga(FormResult& r, const std::string& second, SutraNumber sutra);

// Whether the form of a joined result is the last form of its brief steps.
bool formFollowsSteps(const FormResult& r);

// Steps put before the steps of the rules, each a group of its own; the other steps move on as
// many letters.
void addLeadingSteps(FormResult& r, const std::vector<SiddhiStep>& steps);

// The first step of a pair whose first word was typed with a final ḥ: the pair as typed, read
// with the s or r it stands for (`sound`); the other steps move one letter on.
void addReadingStep(FormResult& r, const std::string& typedPair, const std::string& readPair, char sound);

// The steps of the sūtras that change a root before its kṛt suffix where the rule table has no
// rows (krtStemSteps), before the steps of the rules; the first holds the pair as typed.
struct KrtStem;
void addKrtStemSteps(FormResult& r, const std::string& typedPair, const KrtStem& stem);

// The rest of a phrase added to a joined form and to the rows that carry it.
void addPhraseRest(FormResult& r, std::string_view rest);

// Closes a pair no rule changed: no empty step is left, and the result says why.
void closeNotFound(FormResult& r);
// Closes a pair no rule changed whose first word's typed ḥ was read as its own r, which stays
// before the second word: the join the derivation wrote is the form (punaḥ + api is punarapi).
void closeOnReadR(FormResult& r);

} // namespace morvena
