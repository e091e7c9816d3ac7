/*
 * Rebuilds the two stored records of an entry, Roman and Devanagari, from the edited pane text and
 * the captions. Committer::run locates the headings first, because endOf bounds each view by the
 * positions of the later ones. It then cuts out the text of each view, takes the loaded text for
 * views and languages that were hidden, and lays the fields out by slot, with the numbers and two
 * further fields closing the Roman record. Positions are 1-based throughout and 0 means not found,
 * so an index into a string is one less.
 */
#include "browse/pane_commit.h"
#include "lexicon/lexicon_table.h" // trimBlanks

#include <algorithm>
#include <cctype>

namespace morvena {

namespace {

constexpr std::string_view kCrLf = "\r\n";
const std::string kRomanMarker = std::string("r") + '\xA0';
const std::string kDvnMarker = std::string("q") + '\xA0';
const std::string kRomanMarker3 = kRomanMarker + ' ';

// The order is shared by the index `lang` throughout: translationHeading(lang), the language boxes
// and this table must agree, or a part is stored under another language's byte.
constexpr std::array<unsigned char, 4> kLanguageBytes = {markup::kEnglish, markup::kFrench, markup::kGerman,
                                                         markup::kKannada};

// A heading stands alone on its line: it is only taken where a line begins, so that a view text
// that happens to end with a heading's words is not mistaken for the heading.
std::size_t findHeading(std::string_view pane, std::string_view heading)
{
    std::size_t from = 1;
    while (true) {
        const std::size_t p = findFrom(pane, heading, from);
        if (p == 0)
            return 0;
        // With a 1-based `p`, pane[p - 2] is the character just before the heading. A hit within a
        // line is passed over and the search goes on behind it.
        if (p == 1 || pane[p - 2] == '\n')
            return p;
        from = p + 1;
    }
}

bool endsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool startsWith(std::string_view s, std::string_view head)
{
    return s.size() >= head.size() && s.substr(0, head.size()) == head;
}

void replaceAll(std::string& s, std::string_view from, std::string_view to)
{
    // An empty `from` is found at every position, so `pos` would never advance and the loop would
    // not end.
    if (from.empty())
        return;
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t p = s.find(from, pos);
        if (p == std::string::npos)
            break;
        out.append(s, pos, p - pos);
        out += to;
        pos = p + from.size();
    }
    out.append(s, pos, std::string::npos);
    s = std::move(out);
}

// From 1-based position `p` to the end ("" when p lies past the end).
std::string tailFrom(const std::string& s, std::size_t p)
{
    return p >= 1 && p <= s.size() ? s.substr(p - 1) : std::string();
}

// The stored language part (marker, text, marker) when the field has one.
std::string storedLanguagePart(std::string_view field, int lang)
{
    const LanguagePartBounds b = languagePartBounds(field, kLanguageBytes[lang]);
    const bool found = lang == 3 ? (b.p1 > 0 && b.p2 > 5) : (b.p1 > 0 && b.p2 > 0);
    if (!found)
        return {};
    return std::string(field.substr(b.p1 - 1, b.p2 - b.p1 + 1));
}

std::string encodeNumberBlockEntry(long long n)
{
    // A number that two base-255 digits of the file cannot hold is stored as 0, so the block keeps
    // its eight bytes.
    if (n < 0 || n > kMaxNum2)
        n = 0;
    // The low digit comes first: 1000 is stored as the bytes 235 and 3, since 3 * 255 + 235 =
    // 1000.
    std::string out(2, '\0');
    out[0] = static_cast<char>(n % 255);
    out[1] = static_cast<char>(n / 255);
    return out;
}

// The selection reads every view field with one pass of CR LF CR LF -> CR LF, which halves each
// run of line ends (rounding up). A field is written with each run of m line ends (m > 1) as
// 2m - 1, so that the next selection shows exactly the lines the pane showed.
std::string protectLineEnds(const std::string& s)
{
    std::string out;
    out.reserve(s.size() + 8);
    std::size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, 2, "\r\n") != 0) {
            out += s[i++];
            continue;
        }
        std::size_t m = 0;
        while (s.compare(i, 2, "\r\n") == 0) {
            ++m;
            i += 2;
        }
        // Three line ends are written as five; the reading pass turns two pairs into one each and
        // leaves the fifth, which makes three again. A single line end stays single.
        for (std::size_t k = 0; k < 2 * m - 1; ++k)
            out += "\r\n";
    }
    return out;
}

// Does the work of one commit. It holds references to the input and its pane text, so the input
// must outlive it. `roman_` and `dvn_` collect one view at a time at first and later the finished
// records.
class Committer {
public:
    explicit Committer(const CommitInput& in) : in_(in), pane_(in.paneText) {}
    CommittedRecords run();

private:
    const std::string& caption(int slot) const
    {
        // The result is a reference, so the empty caption has to be an object that outlives the
        // call.
        static const std::string none;
        return slot >= 1 && slot <= 8 ? in_.captions[slot] : none;
    }
    std::string loadedE(View v) const
    {
        const int slot = viewSlot(in_.viewSlots, v);
        return in_.shown && slot >= 1 && slot <= 20 ? in_.shown->loadedE[slot] : std::string();
    }
    std::string loadedD(View v) const
    {
        const int slot = viewSlot(in_.viewSlots, v);
        return in_.shown && slot >= 1 && slot <= 20 ? in_.shown->loadedD[slot] : std::string();
    }

    std::size_t endOf(int v) const;
    std::string cut(std::size_t p, std::string_view heading, std::size_t end) const;
    void takeTwoScriptParts(const std::string& t);
    void takeDvnPart(const std::string& t);
    std::string romanPart(const std::string& t) const;
    std::string translationFromPane() const;

    const CommitInput& in_;
    const std::string& pane_;
    std::array<std::size_t, 8> posED_{}, posD_{}, posE_{};
    std::size_t posTrans_ = 0;
    std::size_t posExpl_ = 0;
    std::string roman_;
    std::string dvn_;
};

// Gives the position where the text of view `v` stops: the heading of the nearest later view in
// enum order, then the translation, then the explanation, else one past the pane. The position
// fields must be filled before the first call, or a view would run on into the next.
std::size_t Committer::endOf(int v) const
{
    for (int w = v + 1; w < 8; ++w) {
        if (posED_[w] > 0)
            return posED_[w];
        if (posD_[w] > 0)
            return posD_[w];
        if (posE_[w] > 0)
            return posE_[w];
    }
    if (posTrans_ > 0)
        return posTrans_;
    if (posExpl_ > 0)
        return posExpl_;
    return pane_.size() + 1;
}

std::string Committer::cut(std::size_t p, std::string_view heading, std::size_t end) const
{
    const std::size_t s = p + heading.size();
    if (end < s)
        return {}; // a later heading in front of this one: nothing to take
    std::string t = s <= pane_.size() ? pane_.substr(s - 1, end - s) : std::string();
    // `s` is the 1-based start of the text, so this looks at its third and fourth characters: a
    // line end directly behind a two-byte script marker. The text then gives up two characters
    // here, before the usual final line end is taken off below.
    if (s + 3 <= pane_.size() && pane_[s + 1] == '\r' && pane_[s + 2] == '\n' && t.size() >= 2)
        t.resize(t.size() - 2);
    if (endsWith(t, kCrLf))
        t.resize(t.size() - 2);
    return t;
}

void Committer::takeTwoScriptParts(const std::string& t)
{
    const std::size_t q = findFrom(t, kDvnMarker);
    const std::size_t r = findFrom(t, kRomanMarker);
    if (q > 0) {
        std::string part;
        // The text begins behind the two marker bytes and one more character. With q = 1 and r =
        // 10 it covers characters 4 to 9, six in all, which is r - q - 3. A Roman marker at or
        // before q + 3 leaves the part empty, and the test keeps the unsigned length from
        // wrapping.
        if (r > q + 3)
            part = t.substr(q + 2, r - q - 3);
        else if (r == 0)
            part = tailFrom(t, q + 3); // the Roman marker is gone: everything after the Devanagari one
        dvn_ += protectLineEnds(part);
    }
    if (r > 0) {
        std::string part = tailFrom(t, r + 3);
        // cut has taken off a final line end; a Roman part of more than two characters gets it
        // back here.
        if (part.size() > 2 && !endsWith(part, kCrLf))
            part += kCrLf;
        roman_ += protectLineEnds(part);
    }
}

void Committer::takeDvnPart(const std::string& t)
{
    const std::size_t q = findFrom(t, kDvnMarker);
    if (q > 0)
        dvn_ += protectLineEnds(tailFrom(t, q + 3));
}

std::string Committer::romanPart(const std::string& t) const
{
    const std::size_t r = findFrom(t, kRomanMarker);
    return r > 0 ? tailFrom(t, r + 3) : std::string();
}

// Turns the translation headings of the pane back into the stored form, where each language part
// stands between two copies of its language byte. Call it only with `posTrans_` above 0, since the
// cut starts at posTrans_ - 1.
std::string Committer::translationFromPane() const
{
    const std::size_t end = posExpl_ > 0 ? posExpl_ : pane_.size() + 1;
    if (end <= posTrans_)
        return {};
    std::string t = pane_.substr(posTrans_ - 1, end - posTrans_);
    if (!t.empty() && (t[0] == '\r' || t[0] == '\n'))
        t.erase(0, 1);
    if (endsWith(t, "\r\n\r\n"))
        t.resize(t.size() - 2);
    if (endsWith(t, kRomanMarker))
        t += "\r\n\r\n";
    // The three passes go from the longest pattern to the shortest. A heading whose marker is
    // followed directly by line ends has no text and is removed whole; if the last pass ran first,
    // it would give such empty parts a language byte. What remains is a heading with text,
    // replaced by the marker and its language byte.
    for (int lang = 0; lang < 4; ++lang)
        replaceAll(t, std::string(translationHeading(lang)) + "\r\n" + kRomanMarker3 + "\r\n\r\n", "");
    for (int lang = 0; lang < 4; ++lang)
        replaceAll(t, std::string(translationHeading(lang)) + "\r\n" + kRomanMarker3 + "\r\n", "");
    for (int lang = 0; lang < 4; ++lang)
        replaceAll(t, std::string(translationHeading(lang)) + "\r\n" + kRomanMarker3,
                   kRomanMarker3 + static_cast<char>(kLanguageBytes[lang]) + "\r\n");
    for (int k = 0; k < 2; ++k)
        if (endsWith(t, kCrLf))
            t.resize(t.size() - 2);

    bool anyMarker = false;
    for (unsigned char m : kLanguageBytes) {
        const std::string open = std::string(1, static_cast<char>(m)) + "\r\n";
        const std::size_t p = findFrom(t, open);
        if (p == 0)
            continue;
        anyMarker = true;
        std::size_t q = findFrom(t, kRomanMarker3, p + 1);
        if (q > 0) {
            // The closing byte goes in front of the next language's marker, without the two line
            // ends the pane puts after every part, so that a part reads back as it was stored.
            for (int k = 0; k < 2; ++k) {
                // q - 3 is the 0-based index of the two characters before the next marker. The
                // text of the part starts at index p + 2, behind the language byte and its line
                // end, so the limit keeps an empty part from losing the line end of its opening
                // byte.
                if (q >= 3 && q - 3 >= p + 2 && t.compare(q - 3, 2, "\r\n") == 0) {
                    t.erase(q - 3, 2);
                    q -= 2;
                }
            }
            t.insert(q - 1, open);
        } else {
            t += open;
        }
    }
    // Text without a language byte is stored as an English part, so that it can be found by
    // language later.
    if (!anyMarker && t.size() > 4)
        t = std::string(1, static_cast<char>(markup::kEnglish)) + t + static_cast<char>(markup::kEnglish) + "\r\n";
    if (t.size() > 4) {
        // The markers between the parts go, and a single one is put in front, because romanPart
        // returns only what follows the first marker.
        replaceAll(t, kRomanMarker3 + "\r\n", "");
        replaceAll(t, kRomanMarker3, "");
        t = kRomanMarker3 + t;
    }
    return romanPart(t);
}

CommittedRecords Committer::run()
{
    std::array<std::string, 10> headE;
    std::array<std::string, 8> headD, headED;
    for (int v = 0; v < 10; ++v)
        headE[v] = std::string(romanViewHeading(static_cast<View>(v))) + "\r\n";
    for (int v = 0; v < 8; ++v) {
        const std::string& cap = caption(viewSlot(in_.viewSlots, static_cast<View>(v)));
        // Without a caption there is nothing to tell a Devanagari heading by.
        if (!cap.empty()) {
            headD[v] = cap + "\r\n";
            headED[v] = headE[v].substr(0, headE[v].size() - 2) + " (" + cap + ")\r\n";
        }
    }

    // Combined headings are looked for first. A view that has one carries both scripts under it,
    // so its single headings are not searched and their positions stay 0.
    for (int v = 0; v < 8; ++v)
        posED_[v] = headED[v].empty() ? 0 : findHeading(pane_, headED[v]);
    // The Translation view has no heading of its own: its first language heading starts it.
    for (int lang = 0; lang < 4; ++lang) {
        const std::size_t p = findHeading(pane_, std::string(translationHeading(lang)) + "\r\n");
        if (p > 0 && (posTrans_ == 0 || p < posTrans_))
            posTrans_ = p;
    }
    posExpl_ = findHeading(pane_, headE[9]);
    for (int v = 0; v < 8; ++v) {
        if (posED_[v] != 0)
            continue;
        posE_[v] = findHeading(pane_, headE[v]);
        posD_[v] = headD[v].empty() ? 0 : findHeading(pane_, headD[v]);
    }

    // Each view's texts are gathered first; the records are laid out by slot at the end.
    std::array<std::string, 10> romanViews;
    std::array<std::string, 8> dvnViews;
    // The branches below close each text with a NUL, which is taken off again here because the
    // final layout adds its own. The buffer is cleared since a moved-from string has no promised
    // content.
    auto takeField = [](std::string& acc) {
        if (!acc.empty() && acc.back() == '\0')
            acc.pop_back();
        std::string out = std::move(acc);
        acc.clear();
        return out;
    };

    const PaneShownState* shown = in_.shown ? &*in_.shown : nullptr;
    for (int v = 0; v < 8; ++v) {
        roman_.clear();
        dvn_.clear();
        const View view = static_cast<View>(v);
        const std::size_t end = endOf(v);
        bool twoScript = false;
        if (posED_[v] > 0) {
            takeTwoScriptParts(cut(posED_[v], headED[v], end));
            dvn_ += '\0';
            roman_ += '\0';
            twoScript = true;
        }
        if (posD_[v] > 0) {
            takeDvnPart(cut(posD_[v], headD[v], end));
            dvn_ += '\0';
        } else if (!twoScript) {
            // A view that was hidden has no heading in the pane, so its loaded text is written
            // back. A view that was not hidden and has lost its heading is stored empty, which is
            // how deleting it in the pane takes effect.
            if (shown && shown->hide.hiddenDvn(view))
                dvn_ += protectLineEnds(loadedD(view));
            dvn_ += '\0';
        }
        if (posE_[v] > 0) {
            roman_ += protectLineEnds(romanPart(cut(posE_[v], headE[v], end)));
            roman_ += '\0';
        } else if (!twoScript) {
            if (shown && shown->hide.hiddenRoman(view))
                roman_ += protectLineEnds(loadedE(view));
            roman_ += '\0';
        }
        romanViews[v] = takeField(roman_);
        dvnViews[v] = takeField(dvn_);
    }

    // Translation.
    std::string translation = posTrans_ > 0 ? translationFromPane() : std::string();
    if (shown) {
        const std::string loaded = loadedE(View::Translation);
        const std::array<int, 4> boxes = {shown->languages.transE, shown->languages.transF, shown->languages.transG,
                                          shown->languages.transK};
        bool hasMarker = false;
        for (unsigned char m : kLanguageBytes)
            hasMarker = hasMarker || loaded.find(static_cast<char>(m)) != std::string::npos;
        if (shown->hide.hiddenRoman(View::Translation)) {
            translation = loaded;
        } else if (!hasMarker) {
            // A translation without language parts is not shown by the pane; keep it.
            if (translation.empty())
                translation = loaded;
        } else {
            // A language whose box is off was not in the pane, so its stored part is added behind
            // the others. If its byte is already in the text, the part is not added a second time.
            for (int lang = 0; lang < 4; ++lang) {
                if (boxes[lang] > 0)
                    continue;
                const std::string part = storedLanguagePart(loaded, lang);
                if (!part.empty() && translation.find(static_cast<char>(kLanguageBytes[lang])) == std::string::npos)
                    translation += part + "\r\n";
            }
        }
    }
    romanViews[8] = protectLineEnds(translation);

    // Explanation: from its heading to the end of the pane.
    std::string explanation;
    if (posExpl_ > 0)
        explanation = romanPart(cut(posExpl_, headE[9], pane_.size() + 1));
    if (shown) {
        const std::string loaded = loadedE(View::Explanation);
        if (shown->hide.hiddenRoman(View::Explanation)) {
            explanation = loaded;
        } else {
            const std::array<std::pair<int, int>, 2> removable = {
                std::pair{1, shown->languages.explF}, std::pair{2, shown->languages.explG}};
            for (auto [lang, box] : removable) {
                if (box >= 1)
                    continue;
                const std::string part = storedLanguagePart(loaded, lang);
                if (!part.empty() && explanation.find(static_cast<char>(kLanguageBytes[lang])) == std::string::npos) {
                    // The part goes in front of the final line end, so "abc" and a line end become
                    // "abc", the part and that line end.
                    if (endsWith(explanation, kCrLf))
                        explanation.insert(explanation.size() - 2, part);
                    else
                        explanation += part;
                }
            }
        }
    }
    romanViews[9] = protectLineEnds(explanation);

    // The fields go to the slots the loaded file gives the views, so that the next selection, and
    // the saver, read each text back under its own view whatever the file's version.
    std::array<int, 10> romanOrder{}; // field f (1..10) -> view
    std::array<int, 8> dvnOrder{};    // field f (1..8) -> view
    bool bySlot = true;
    std::array<bool, 11> seen{};
    for (int v = 0; v < 10; ++v) {
        const int slot = viewSlot(in_.viewSlots, static_cast<View>(v));
        const int limit = v < 8 ? 8 : 10;
        // The range test must come before seen[slot], which has room for slots up to 10 only.
        // Passing all ten views means each slot is used exactly once: the first eight views fill
        // slots 1 to 8 and the other two 9 and 10. A view 2 in slot 5 sets romanOrder[4] to 2.
        if (slot < 1 || slot > limit || seen[slot]) {
            bySlot = false;
            break;
        }
        seen[slot] = true;
        romanOrder[slot - 1] = v;
        if (v < 8)
            dvnOrder[slot - 1] = v;
    }
    // One unusable slot discards the whole mapping, and both tables are overwritten in view order,
    // so no half-filled table is used.
    if (!bySlot) {
        for (int v = 0; v < 10; ++v)
            romanOrder[v] = v;
        for (int v = 0; v < 8; ++v)
            dvnOrder[v] = v;
    }

    roman_ = referenceFromCaption(in_.refCaption);
    roman_ += '\0';
    for (int f = 0; f < 10; ++f) {
        roman_ += romanViews[romanOrder[f]];
        roman_ += '\0';
    }
    dvn_.clear();
    for (int f = 0; f < 8; ++f) {
        dvn_ += dvnViews[dvnOrder[f]];
        dvn_ += '\0';
    }

    // These bytes have no closing NUL and can be 0 themselves: 12 is stored as 12 and 0. The block
    // can therefore be read only by its length, unlike the texts around it.
    for (const std::string& c : in_.kaumudiCaptions)
        roman_ += encodeNumberBlockEntry(numberFromCaption(c));
    roman_ += std::string(4, '\0');

    roman_ += in_.field15;
    roman_ += '\0';
    roman_ += in_.field16;
    roman_ += '\0';
    return {roman_, dvn_};
}

} // namespace

std::string referenceFromCaption(const std::string& caption)
{
    constexpr std::string_view prefix = "Rurire: ";
    if (startsWith(caption, prefix))
        return std::string(trimBlanks(std::string_view(caption).substr(prefix.size())));
    // Without the prefix the last eight characters are taken, or all of a shorter caption: "No.
    // 1.1.001" gives " 1.1.001", which is trimmed to "1.1.001".
    const std::size_t n = std::min<std::size_t>(8, caption.size());
    return std::string(trimBlanks(std::string_view(caption).substr(caption.size() - n)));
}

long long numberFromCaption(const std::string& caption)
{
    const std::size_t p = caption.find(": ");
    if (p == std::string::npos)
        return 0;
    std::string_view rest = std::string_view(caption).substr(p + 2);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    long long n = 0;
    bool any = false;
    while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) {
        any = true;
        // The cap keeps a long run of digits from overflowing, and it lies beyond what two
        // base-255 digits hold, so encodeNumberBlockEntry stores such a number as 0. A negative
        // result ends as 0 there too.
        n = std::min<long long>(n * 10 + (rest.front() - '0'), 1'000'000'000LL);
        rest.remove_prefix(1);
    }
    if (!any)
        return 0;
    return negative ? -n : n;
}

CommittedRecords commitPaneText(const CommitInput& in)
{
    return Committer(in).run();
}

} // namespace morvena
