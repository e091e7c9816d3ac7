#pragma once

// What the word lists of the thesaurus and the Gaṇapāṭha hand to the declension window: a word and
// the genders it may take, as values (Roman bytes and the letters m, f, n), never as a fixed-width
// entry text. With one gender the word is declined at once; with several the declension window
// asks which.

#include <QFont>

#include <functional>
#include <string>

namespace morvena {

using DeclineFn = std::function<void(const std::string& romanWord, const std::string& genders)>;

// The screen fonts of the lexicon windows: Roman (IAST) text at the tool size and Devanagari.
struct LexiconFonts {
    QFont roman;
    QFont dvn;
};

} // namespace morvena
