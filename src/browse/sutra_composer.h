#pragma once

// The detail pane's document: one RTF text built from the view fields of the loaded sūtra, the
// view switches, the language boxes and the zoom step. A plain function of its input, so that the
// exact bytes can be checked without a window.

#include "corpus/sutra_file.h"

#include <array>
#include <string>
#include <string_view>

namespace morvena {

// The control bytes inside stored view texts (Roman and Devanagari alike).
namespace markup {
inline constexpr unsigned char kBold = 149;
inline constexpr unsigned char kItalic = 150;
inline constexpr unsigned char kStepSmaller = 151;
inline constexpr unsigned char kStepNormal = 152;
inline constexpr unsigned char kStepLarger = 153;
inline constexpr unsigned char kSpanSmaller = 130;
inline constexpr unsigned char kSpanLarger = 131;
inline constexpr unsigned char kEnglish = 178;
inline constexpr unsigned char kFrench = 179;
inline constexpr unsigned char kGerman = 180;
inline constexpr unsigned char kKannada = 181;
} // namespace markup

// The font table every document of the detail pane starts with: f0 Arial, f1 and f4 the Roman
// font, f2 the Devanagari font, f3 Wingdings (symbol character set).
inline constexpr std::string_view kDetailRtfHeader =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times Orvel Roman Extended;}"
    "{\\f2\\fnil Zarnik Sanskrit 10;}{\\f3\\fnil\\fcharset2 Wingdings;}{\\f4\\froman Times Orvel Roman Extended;}}";

// The colour table with the four fixed colours and no user colours.
inline constexpr std::string_view kDefaultRtfColorTable =
    "{\\colortbl\\red0\\green0\\blue0;\\red125\\green0\\blue0;\\red0\\green0\\blue125;\\red0\\green125\\blue0;}\r\n";

// RTF font-size words by zoom step, index 0..6; normal text uses the zoom step 1..5, the size
// bytes the steps below and above it.
struct RtfSizeTables {
    std::array<std::string, 7> roman{"\\fs22", "\\fs26", "\\fs30", "\\fs34", "\\fs38", "\\fs44", "\\fs52"};
    std::array<std::string, 7> head{"\\fs20", "\\fs24", "\\fs26", "\\fs30", "\\fs34", "\\fs40", "\\fs48"};
    std::array<std::string, 7> dvn{"\\fs26", "\\fs28", "\\fs32", "\\fs36", "\\fs40", "\\fs46", "\\fs54"};
    std::array<std::string, 7> symbol{"\\fs20", "\\fs24", "\\fs26", "\\fs30", "\\fs34", "\\fs40", "\\fs48"};
};

// The eighteen view switches: true = that text is left out of the pane. Indexed by `View`
// (Sutra … Explanation for Roman, Sutra … Laghu for Devanagari).
struct ViewHideFlags {
    std::array<bool, 10> roman{};
    std::array<bool, 8> dvn{};

    bool& hideRoman(View v) { return roman[static_cast<int>(v)]; }
    bool& hideDvn(View v) { return dvn[static_cast<int>(v)]; }
    bool hiddenRoman(View v) const { return roman[static_cast<int>(v)]; }
    bool hiddenDvn(View v) const { return dvn[static_cast<int>(v)]; }
    bool operator==(const ViewHideFlags&) const = default;
};

// The language boxes of the Options dialog (checked when above 0). They start ticked every run.
struct LanguageBoxes {
    int transE = 1, transF = 1, transG = 1, transK = 1;
    int explE = 1, explF = 1, explG = 1, explK = 1;
    bool operator==(const LanguageBoxes&) const = default;
};

struct ComposerInput {
    SutraFields fieldsE{}; // sutraFieldsE, by slot 1..20
    SutraFields fieldsD{}; // sutraFieldsD, by slot 1..20
    ViewSlots viewSlots{};     // defaults to the start-up (older) order
    DvnViewCaptions captions{}; // dvnViewCaptions, by slot 1..8
    ViewHideFlags hide{};
    LanguageBoxes languages{};
    int zoomLevel = 1;    // 1..5; a value outside is taken as the nearest step
    bool locked = true;   // the pane's locked (read-only) state
    std::string rtfHeader{kDetailRtfHeader};
    std::string rtfColorTable{kDefaultRtfColorTable};
    RtfSizeTables sizes{};
};

// The Roman heading of each view ("Sutra", "Pada-Patha", …) and its two-script prefix ("Sutra (").
std::string_view romanViewHeading(View v);
// The slot of a view under the given slots.
int viewSlot(const ViewSlots& viewSlots, View v);

// "English Translation", "French Translation", "German Translation", "Kannada Translation".
std::string_view translationHeading(int language); // 0 English … 3 Kannada

// The whole RTF document of the pane, or the empty string when no view has text to show (the
// pane then stays empty).
std::string composeSutraDetail(const ComposerInput& in);

// Byte-text helpers shared by the selection, the composer and the commit. Positions count from 1,
// 0 meaning "not found", as the texts' layout is described.

// Position of `needle` in `hay`, looking from position `from`; 0 when absent or empty.
std::size_t findFrom(std::string_view hay, std::string_view needle, std::size_t from = 1);

// A language part of a Translation or Explanation text lies between the first occurrence of its
// marker byte (p1) and the next one (p2).
struct LanguagePartBounds {
    std::size_t p1 = 0;
    std::size_t p2 = 0;
};
LanguagePartBounds languagePartBounds(std::string_view text, unsigned char marker);

} // namespace morvena
