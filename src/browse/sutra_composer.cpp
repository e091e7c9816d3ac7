/*
 * Builds the RTF text of the detail pane by appending headings and bodies to one growing string.
 * run() goes through the eight views that can hold both scripts, joins the two texts under one
 * heading when both are present and shown, then adds the translation and the explanation. Bodies
 * go through writeBody, which opens the paragraph, turns control bytes into font, size and style
 * words and escapes the rest. Bold, italic and span state carries over from one body to the next,
 * so the order of calls shapes the output. The unlocked layout also shows script markers and the
 * bold and italic bytes.
 */
#include "browse/sutra_composer.h"

#include <algorithm>

namespace morvena {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Read with the numeric value of a View as index, so the order here must follow that enum.
constexpr std::array<std::string_view, 10> kRomanHeadings = {
    "Sutra",   "Pada-Patha",        "AnuVritti",      "Vartika",       "Kashika",
    "Siddhanta Kaumudi", "Madhya Kaumudi", "Laghu Kaumudi", "Translation", "Explanation"};

constexpr std::array<std::string_view, 4> kTranslationHeadings = {
    "English Translation", "French Translation", "German Translation", "Kannada Translation"};

// Same language order as kTranslationHeadings and the box list in translation(), because one index
// reads all three.
constexpr std::array<unsigned char, 4> kLanguageBytes = {markup::kEnglish, markup::kFrench, markup::kGerman,
                                                         markup::kKannada};

// TwoScript writes no paragraph opening of its own; the separator step in writeBody does that for
// it.
enum class Mode { Roman, Dvn, TwoScript };

// Which font the text being converted stands in: the size and bold bytes inside Devanagari text
// switch back to it after showing themselves in the Roman font.
enum class TextFont { Roman, Dvn };

std::string hexEscape(unsigned char c)
{
    static const char* digits = "0123456789abcdef";
    std::string out = "\\'";
    // The high and the low half of the byte give the two hex digits, so 149 (0x95) ends in 95.
    out += digits[c >> 4];
    out += digits[c & 15];
    return out;
}

class Composer {
public:
    // The zoom step is clamped to 1..5 because writeBody also reads the size tables one step below
    // and above it; this keeps the index within their 0..6.
    explicit Composer(const ComposerInput& in)
        : in_(in), z_(std::clamp(in.zoomLevel, 1, 5)), locked_(in.locked)
    {
    }

    std::string run();

private:
    // A slot outside the table yields a reference to the empty member string, so a view without a
    // valid slot behaves like a view without text.
    const std::string& fieldE(int slot) const { return (slot >= 1 && slot <= 20) ? in_.fieldsE[slot] : empty_; }
    const std::string& fieldD(int slot) const { return (slot >= 1 && slot <= 20) ? in_.fieldsD[slot] : empty_; }
    const std::string& caption(int slot) const { return (slot >= 1 && slot <= 8) ? in_.captions[slot] : empty_; }

    const std::string& roman(int i) const { return in_.sizes.roman[i]; }
    const std::string& head(int i) const { return in_.sizes.head[i]; }
    const std::string& dvn(int i) const { return in_.sizes.dvn[i]; }
    const std::string& symbol(int i) const { return in_.sizes.symbol[i]; }

    static std::string convertHeadingChar(unsigned char c);
    void singleHeading(std::string_view text, Mode mode);
    void twoScriptHeading(std::string_view text);
    void writeBody(std::string text, Mode mode);
    void translation();
    void explanation();

    // Held by reference, so the input must outlive the composer; composeSutraDetail runs it within
    // a single expression.
    const ComposerInput& in_;
    const std::string empty_;
    int z_;
    bool locked_;

    std::string body_;
    // Style and span state outlives a single writeBody call: a group opened in one view's text
    // stays open through later headings and bodies until its byte comes again or run() closes it.
    bool bold_ = false;
    bool italic_ = false;
    bool pendingSmaller_ = false;
    bool pendingLarger_ = false;
    std::array<bool, 4> languageHeading_{}; // English, French, German, Kannada
};

// A line feed passes through unchanged, so a CR LF in a heading becomes the paragraph word
// followed by CR LF.
std::string Composer::convertHeadingChar(unsigned char c)
{
    if (c > 126)
        return hexEscape(c);
    if (c == '\\' || c == '{' || c == '}')
        return std::string("\\") + static_cast<char>(c);
    if (c == '\r')
        return "\\par\r";
    return std::string(1, static_cast<char>(c));
}

void Composer::singleHeading(std::string_view text, Mode mode)
{
    // The blank at the end of the spec ends the size word, and the digit in front completes the
    // font word begun below: font 2 for Devanagari, font 0 for Roman headings.
    const std::string spec = mode == Mode::Dvn ? "2" + dvn(z_) + " " : "0" + head(z_) + " ";
    if (locked_)
        body_ += "\\pard\\fi-284\\li426\\ri130\\tx850\\cf1\\f3\\'a7\\tab\\f" + spec + "\\cf1\\ul ";
    else
        body_ += "\\pard\\li130\\ri130\\f" + spec + "\\cf1\\ul ";
    for (char c : text)
        body_ += convertHeadingChar(static_cast<unsigned char>(c));
    // A locked heading ends its own paragraph. An unlocked one does not, because the body that
    // follows opens with a paragraph end; adding one here would leave an empty line.
    body_ += locked_ ? "\\par\\plain\\cf0\\ulnone" : "\\plain\\cf0\\ulnone";
    body_ += kCrLf;
}

void Composer::twoScriptHeading(std::string_view text)
{
    body_ += locked_ ? "\\pard\\fi-284\\li426\\ri130\\tx850\\cf1\\f3\\'a7\\tab" : "\\pard\\li130\\ri130";
    body_ += "\\plain\\f0" + head(z_) + " \\cf1\\ul ";
    bool switched = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The blank before the bracket is where the font changes: in "Sutra (x)" the word "Sutra"
        // is underlined in the heading font, and "(x)" follows in the Devanagari font without
        // underline.
        if (c == ' ' && i + 1 < text.size() && text[i + 1] == '(' && i + 2 < text.size()) {
            body_ += "\\ulnone\\f2" + dvn(z_) + " ";
            body_ += ' ';
            switched = true;
            continue;
        }
        body_ += convertHeadingChar(c);
    }
    // After a switch the underline has already been ended, so it is turned off here just for a
    // heading that had no bracket.
    if (locked_)
        body_ += switched ? "\\plain\\cf0\\par" : "\\plain\\cf0\\ulnone\\par";
    else
        body_ += switched ? "\\plain\\cf0" : "\\plain\\cf0\\ulnone";
    body_ += kCrLf;
}

void Composer::writeBody(std::string t, Mode mode)
{
    // a. The heading of a translation language part goes in front of its text.
    if (mode == Mode::Roman) {
        // translation() sets one flag right before each call and it is cleared here, so no more
        // than one is set and the order of this list does not affect the result.
        for (int lang : {3, 1, 2, 0}) {
            if (languageHeading_[lang]) {
                singleHeading(kTranslationHeadings[lang], Mode::Roman);
                languageHeading_[lang] = false;
                break;
            }
        }
    }

    // b. Opening of the paragraph, by mode.
    TextFont font = TextFont::Roman;
    if (mode == Mode::Roman) {
        const std::string spec = "1" + roman(z_) + " ";
        if (locked_) {
            body_ += "\\pard\\li426\\ri130\\tx850\\f" + spec;
        } else {
            body_ += "\\par\\plain\\f3" + symbol(z_) + "\\cf2 r\\f" + spec;
            // A text of nothing but CR LF stands for an empty part. It gets a paragraph of its own
            // after the marker, since step c then removes the CR LF and leaves nothing to convert.
            body_ += t == kCrLf ? "\\cf0\\'a0 \\par\\f" + spec : std::string("\\cf0\\'a0 ");
        }
        font = TextFont::Roman;
    } else if (mode == Mode::Dvn) {
        if (locked_)
            body_ += "\\pard\\li426\\ri130\\tx850\\f2" + dvn(z_) + " ";
        else
            body_ += "\\par\\plain\\f3" + symbol(z_) + "\\cf2 q\\f2" + dvn(z_) + "\\cf0\\'a0 ";
        font = TextFont::Dvn;
    }

    // c. Leading blanks and one leading line end go.
    const auto firstNonBlank = t.find_first_not_of(' ');
    // With no character other than blanks, the whole text is erased.
    t.erase(0, firstNonBlank == std::string::npos ? t.size() : firstNonBlank);
    if (t.size() >= 2 && t[0] == '\r' && t[1] == '\n')
        t.erase(0, 2);

    // d. The script separator "-:" CR LF between Devanagari and Roman text.
    std::size_t s = findFrom(t, "-:\r\n");
    if (s > 0) {
        if (s != 1 && t.size() > s + 4) {
            if (locked_)
                body_ += "\\pard\\li426\\ri130\\tx850\\f2" + dvn(z_) + " ";
            else
                body_ += "\\par\\plain\\f3" + symbol(z_) + "\\cf2 q\\f1" + roman(z_) + "\\cf0\\'a0 \\f2" + dvn(z_) + " ";
            font = TextFont::Dvn;
        } else {
            if (locked_) {
                body_ += "\\pard\\li426\\ri130\\tx850\\f1" + roman(z_) + " ";
                font = TextFont::Roman;
            } else {
                // The Devanagari paragraph is opened even though it has no text, so its marker
                // still shows; the separator then starts the Roman paragraph in the loop below.
                body_ += "\\par\\plain\\f3" + symbol(z_) + "\\cf2 q\\cf0\\f1" + roman(z_) + "\\'a0 \\f2" + dvn(z_) + " ";
                font = TextFont::Dvn;
            }
        }
    }

    // e. Character conversion.
    const int zs = z_ - 1;
    const int zl = z_ + 1;
    // Back to the Devanagari font after a size or style byte shown in the Roman font.
    auto resumeDvn = [&](int sizeIndex) { return "\\f2" + dvn(sizeIndex) + " "; };
    // The size in force for the text that follows, by the current text font.
    int currentSize = z_;
    // Size in force is tracked so that a style byte, shown in the Roman font, can return to the
    // Devanagari font at the same size. It restarts at the zoom step for each body, unlike the
    // style flags.
    std::string out;
    out.reserve(t.size() * 2);
    const std::size_t n = t.size();
    // The index counts from 1 to match s, so t[i - 1] is the current byte and t[i] the next one.
    for (std::size_t i = 1; i <= n; ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i - 1]);
        const bool inDvn = font == TextFont::Dvn;
        if (c == markup::kBold || c == markup::kItalic) {
            bool& flag = c == markup::kBold ? bold_ : italic_;
            const char* open = c == markup::kBold ? "{\\b " : "{\\i ";
            flag = !flag;
            // The locked pane gets just the group braces; the byte itself is left out of the text.
            if (locked_) {
                out += flag ? open : "}";
            } else if (flag) {
                // The byte is written before the group opens, and on closing after the group has
                // ended, so the marker itself stays outside the bold or italic run.
                out += "\\f1 ";
                out += static_cast<char>(c);
                if (inDvn)
                    out += resumeDvn(currentSize);
                out += open;
            } else {
                out += "}\\f1 ";
                out += static_cast<char>(c);
                if (inDvn)
                    out += resumeDvn(currentSize);
            }
        } else if (c == markup::kStepSmaller || c == markup::kStepNormal || c == markup::kStepLarger) {
            // The steps are relative to the zoom: at zoom 1 the smaller byte picks table index 0,
            // the normal one index 1 and the larger one index 2.
            const int step = c == markup::kStepSmaller ? zs : (c == markup::kStepNormal ? z_ : zl);
            out += "\\f1" + hexEscape(c);
            if (inDvn) {
                out += resumeDvn(step);
            } else {
                out += roman(step) + " ";
            }
            currentSize = step;
        } else if (c == markup::kSpanSmaller || c == markup::kSpanLarger) {
            int step;
            if (c == markup::kSpanSmaller) {
                // A span byte that follows its opposite returns to the normal size. At zoom 2,
                // byte 130 picks index 1 and a following 131 picks index 2, not 3. These bytes are
                // not written out, unlike the step bytes above.
                pendingSmaller_ = true;
                step = pendingLarger_ ? z_ : zs;
                pendingLarger_ = false;
            } else {
                pendingLarger_ = true;
                step = pendingSmaller_ ? z_ : zl;
                pendingSmaller_ = false;
            }
            out += inDvn ? resumeDvn(step) : "\\f1" + roman(step) + " ";
            currentSize = step;
        } else if (c > 126) {
            out += hexEscape(c);
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\r') {
            // The line feed after it is copied by the last branch, so CR LF comes out as a
            // paragraph end and a line break in the RTF source.
            out += "\\par\r";
        } else if (c == '-' && s > 1 && i < n && t[i] == ':') {
            // The separator: Roman text follows in a paragraph of its own.
            const bool runOn = n > 6 && i + 4 <= n && t[i + 3] == '{';
            // Three bytes are skipped here and the loop's own step takes the fourth. Clearing s
            // makes any later "-:" ordinary text.
            i += 3;
            s = 0;
            if (!runOn) {
                if (locked_)
                    out += "\\par\r\n\\pard\\li426\\ri130\\tx850\\f1" + roman(z_) + " ";
                else
                    out += "\\par\r\n\\plain\\f3" + symbol(z_) + "\\cf2 r\\f1" + roman(z_) + "\\cf0\\'a0 \\f1" + roman(z_) + " ";
                font = TextFont::Roman;
                currentSize = z_;
            }
        } else if (c == '-' && s == 1) {
            // The separator at the very start: no Devanagari text before it.
            const bool runOn = n > 6 && i + 4 <= n && t[i + 3] == '{';
            i += 3;
            s = 0;
            if (!runOn && !locked_) {
                out += "\\par\r\n\\plain\\f3" + symbol(z_) + "\\cf2 r\\cf0\\f1" + roman(z_) + "\\'a0 \\f1" + roman(z_) + " ";
                font = TextFont::Roman;
                currentSize = z_;
            } else if (!runOn) {
                // The locked paragraph was already opened in the Roman font by step d, so just the
                // tracked font needs setting.
                font = TextFont::Roman;
            }
        } else {
            out += static_cast<char>(c);
        }
    }

    // f. Close the text.
    body_ += out;
    body_ += "\\par\r\n";
}

void Composer::translation()
{
    // Unlocked, each ticked language gets a heading and a paragraph even when its part is absent,
    // an English text with a single marker being shown whole. Locked, a language without a closed
    // part is left out.
    const std::string& f = fieldE(viewSlot(in_.viewSlots, View::Translation));
    if (f.empty() || in_.hide.hiddenRoman(View::Translation))
        return;
    const std::array<int, 4> boxes = {in_.languages.transE, in_.languages.transF, in_.languages.transG,
                                      in_.languages.transK};
    for (int lang = 0; lang < 4; ++lang) {
        const LanguagePartBounds b = languagePartBounds(f, kLanguageBytes[lang]);
        const bool found = lang == 3 ? (b.p1 > 0 && b.p2 > 5) : (b.p1 > 0 && b.p2 > 0);
        const bool checked = boxes[lang] > 0;
        std::string part;
        // p1 counts from 1, so as a 0-based offset it points just past the opening marker. With
        // markers at 1 and 5 this takes three bytes, those at positions 2 to 4.
        if (found)
            part = f.substr(b.p1, b.p2 - b.p1 - 1) + std::string(kCrLf);
        if (checked && !locked_) {
            languageHeading_[lang] = true;
            if (found)
                writeBody(part, Mode::Roman);
            else if (lang == 0 && b.p1 > 0 && b.p2 == 0)
                writeBody(f, Mode::Roman);
            else
                writeBody(std::string(kCrLf), Mode::Roman);
        } else if (checked && found) {
            languageHeading_[lang] = true;
            writeBody(part, Mode::Roman);
        }
    }
}

void Composer::explanation()
{
    const std::string& f = fieldE(viewSlot(in_.viewSlots, View::Explanation));
    if (f.empty() || in_.hide.hiddenRoman(View::Explanation))
        return;
    singleHeading("Explanation", Mode::Roman);
    std::string t = f + std::string(kCrLf);
    // A part that lacks its closing marker is left in place. For "a", marker, "b", marker, "c", CR
    // LF the bounds are 2 and 4, and the result is "ac" followed by CR, CR, LF.
    auto removePart = [&t](unsigned char marker) {
        const LanguagePartBounds b = languagePartBounds(t, marker);
        if (b.p1 > 0 && b.p2 > 0) {
            // The text before the part, the text after it less the last character (the trailing
            // CR LF keeps its CR), then a fresh CR LF.
            std::string kept = t.substr(0, b.p1 - 1);
            if (b.p2 < t.size())
                kept += t.substr(b.p2, t.size() - 1 - b.p2);
            kept += kCrLf;
            t = std::move(kept);
        }
    };
    if (in_.languages.explF < 1)
        removePart(markup::kFrench);
    if (in_.languages.explG < 1)
        removePart(markup::kGerman);
    writeBody(t, Mode::Roman);
}

std::string Composer::run()
{
    for (int v = 0; v < 8; ++v) {
        const View view = static_cast<View>(v);
        // Roman text, Devanagari text and caption are all read from the one slot the file's layout
        // gives this view.
        const int slot = viewSlot(in_.viewSlots, view);
        const std::string& d = fieldD(slot);
        const std::string& e = fieldE(slot);
        const std::string& cap = caption(slot);
        const bool hideE = in_.hide.hiddenRoman(view);
        const bool hideD = in_.hide.hiddenDvn(view);
        // When either text is empty or hidden, the other still appears alone under a heading in
        // its own script.
        if (!d.empty() && !e.empty() && !hideE && !hideD) {
            twoScriptHeading(std::string(kRomanHeadings[v]) + " (" + cap + ")");
            writeBody(d + "-:\r\n" + e + "\r\n", Mode::TwoScript);
        } else {
            if (!d.empty() && !hideD) {
                singleHeading(cap, Mode::Dvn);
                writeBody(d + "\r\n", Mode::Dvn);
            }
            if (!e.empty() && !hideE) {
                singleHeading(kRomanHeadings[v], Mode::Roman);
                writeBody(e + "\r\n", Mode::Roman);
            }
        }
    }
    translation();
    explanation();

    if (body_.empty())
        return {};
    // A bold or italic group still open at the end is closed before the document's own brace.
    if (bold_)
        body_ += "}";
    if (italic_)
        body_ += "}";
    // The default header leaves the outermost RTF group open; the last brace closes it.
    return in_.rtfHeader + in_.rtfColorTable + body_ + "}";
}

} // namespace

std::string_view romanViewHeading(View v)
{
    return kRomanHeadings[static_cast<int>(v)];
}

std::string_view translationHeading(int language)
{
    // A number outside 0..3 is taken as the nearest language.
    return kTranslationHeadings[std::clamp(language, 0, 3)];
}

int viewSlot(const ViewSlots& s, View v)
{
    return slotOf(s, v);
}

std::string composeSutraDetail(const ComposerInput& in)
{
    return Composer(in).run();
}

std::size_t findFrom(std::string_view hay, std::string_view needle, std::size_t from)
{
    // A start just past the end is allowed and finds nothing; a start of 0 counts as 1. Searching
    // "abab" for "b" from 3 gives 4.
    if (needle.empty() || from > hay.size() + 1)
        return 0;
    const auto p = hay.find(needle, from < 1 ? 0 : from - 1);
    return p == std::string_view::npos ? 0 : p + 1;
}

LanguagePartBounds languagePartBounds(std::string_view text, unsigned char marker)
{
    LanguagePartBounds b;
    // A single byte without an end mark, so the views below must be given the length 1.
    const char m[1] = {static_cast<char>(marker)};
    b.p1 = findFrom(text, std::string_view(m, 1));
    // The search starts behind the first marker, otherwise it would find the same byte again. p2
    // stays 0 when the marker occurs just once.
    if (b.p1 > 0)
        b.p2 = findFrom(text, std::string_view(m, 1), b.p1 + 1);
    return b;
}

} // namespace morvena
