#pragma once

// The declension window's rules that need no widget: the layout in twips, the entry texts of the
// word box's history, the gender prompt's text, the cell keys, and the store of declined words.

#include "engine/engine.h"

#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// ---- Layout (twips of the window's client area; cells and lines relative to the table frame) ----

struct ShabdaLayout {
    QRect coAmara;
    QRect pbShabda;
    QRect frGen;
    QRect frCase;
    QRect grids;
    int columnWidth = 0;                  // w: one column of forms
    std::array<QRect, 25> cells{};        // cells[1..24]
    std::array<int, 2> line1X{};          // the two recomputed column lines
    int lineX2 = 0;                       // right end of the row lines
    std::array<int, 3> captionCentreX{};  // centre of the Singular, Dual, Plural captions
};

inline constexpr int kCaseColumnLeft = 1720; // left edge of the first column of forms
inline constexpr int kMinFormColumn = 700;   // narrowest column of forms a small window gets
inline constexpr std::array<int, 8> kCellTops = {525, 970, 1425, 1875, 2325, 2775, 3225, 3670};
inline constexpr int kCellHeight = 435;
inline constexpr std::array<int, 7> kRowLineYs = {960, 1415, 1865, 2315, 2765, 3215, 3665};

// The layout for a client area of `innerWidth` × `innerHeight` twips in a window `outerWidth`
// twips wide. The side panel is laid out by the shared side-panel helper. In a window too narrow
// for the table the columns keep kMinFormColumn (the table is cut at the window's edge instead of
// drawing cells of negative width); grids never get a negative height.
ShabdaLayout shabdaLayout(int innerWidth, int innerHeight, int outerWidth);

// ---- Word box entries ----

inline constexpr std::size_t kEntryHead = 27;

// The 27-character head (the stem padded with blanks or cut) followed by the gender letters.
std::string shabdaEntryText(std::string_view stem, std::string_view genders);

// An entry text split: the stem (the head trimmed) and the gender letters (the last four
// characters trimmed and lower-cased). Nothing for a text of 27 characters or fewer.
struct ShabdaEntry {
    std::string stem;
    std::string genders;
};
std::optional<ShabdaEntry> parseShabdaEntry(std::string_view text);

// True when Enter may go on to the gender prompt: the stem ends in a, ā, i, ī, u or ū.
bool endsInDeclinableVowel(std::string_view stem);

// The gender prompt's body for the gender letters of the entry being declined; nothing for a
// single letter (no prompt text is set then).
std::optional<QString> genderPromptText(std::string_view genders);

// ---- Table keys ----

enum class CellKey { Home, End, Left, Right, Up, Down };
// The cell a key moves the highlight to from cell `current` (1..24), 0 when it does not move.
int cellAfterKey(CellKey key, int current);

// ---- The store of declined words ----

// Every word and gender declined while the program runs, with its 24 captions as the window shows
// them in Roman and the steps of each form. Kept by stem and gender, never limited in number and
// never emptied while the program runs, so a reopened window finds each word with its own steps.
struct DeclinedWord {
    std::string stem;
    Gender gender = Gender::Masculine;
    std::array<std::string, 24> captions; // " rámaò"; vocatives " he ráma"; empty where nothing came
    std::array<std::vector<std::string>, 24> briefRows;
    std::array<std::vector<std::string>, 24> detailRows;
};

class ShabdaStore {
public:
    // The slot (from 1) of the word, 0 when it has not been declined.
    int find(std::string_view stem, Gender gender) const;
    // Adds a declined word and returns its slot.
    int add(DeclinedWord word);
    const DeclinedWord* slot(int n) const;
    int size() const { return static_cast<int>(words_.size()); }

private:
    std::vector<DeclinedWord> words_;
};

// The caption a cell shows for a derived form: the engine's result text, with " he" in front for
// the vocative (endings 4 to 6) when there is a form; a derivation stopped by the pass limit shows
// the engine's message for it.
std::string shabdaCaption(const FormResult& result);

} // namespace morvena
