#include "views/rtf_reader.h"

#include "script/display_codec.h"
#include "browse/sutra_composer.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace morvena {

namespace {

struct FontEntry {
    std::string name;
    int charset = 0;
    RtfFontKind kind = RtfFontKind::Plain;
};

RtfFontKind kindOf(const FontEntry& f)
{
    const std::string& n = f.name;
    if (f.charset == 2 || n.find("Wingdings") != std::string::npos || n.find("Symbol") != std::string::npos)
        return RtfFontKind::Symbol;
    if (n.find("Zarnik") != std::string::npos || n.find("Devanagari") != std::string::npos ||
        n.find("Sanskrit") != std::string::npos)
        return RtfFontKind::Devanagari;
    if (n.find("Orvel") != std::string::npos)
        return RtfFontKind::Roman;
    return RtfFontKind::Plain;
}

struct CharState {
    int font = 0;
    int halfPoints = 24;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    int li = 0, ri = 0, fi = 0; // twips
    std::vector<int> tabs;      // twips
    Qt::Alignment align = Qt::AlignLeft;
    bool operator==(const ParaState&) const = default;
};

struct GroupState {
    CharState chars;
    ParaState para;
    enum class Dest { Normal, FontTable, ColorTable, Skip } dest = Dest::Normal;
};

qreal twipsToPixels(int twips)
{
    return twips / 15.0;
}

// Bounds that keep a damaged or hostile document from costing more than its size: the largest
// font size a rich-text control takes (1638 points), indents within a page's reach, a tab stop
// list of ordinary length, and a nesting depth far beyond any document the program writes.
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxIndentTwips = 31680; // 22 inches
constexpr std::size_t kMaxTabStops = 64;
constexpr std::size_t kMaxGroupDepth = 1024;

// The invisible character of a mark byte b is U+E0000 + b, in the block of tag characters,
// which fonts draw as nothing.
constexpr char32_t kViewMarkBase = 0xE0000;

bool isAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

class Reader {
public:
    Reader(QTextDocument* doc, std::string_view rtf, bool keepSourceBytes, bool readOnly)
        : doc_(doc), rtf_(rtf), cursor_(doc), keepSourceBytes_(keepSourceBytes), readOnly_(readOnly)
    {
    }
    void run();

private:
    void controlWord(const std::string& word, bool hasParam, int param);
    void text(unsigned char c);
    void textSpan(std::string_view bytes);
    void flush();
    static bool hasViewMark(std::string_view bytes);
    bool fontCoversAllBut(const QTextCharFormat& f, const QString& shown) const;
    void endParagraph();
    void applyBlockFormat();
    QTextCharFormat formatFor(const CharState& s, RtfFontKind kind) const;
    QTextCharFormat makeFormat(const CharState& s, RtfFontKind kind) const;
    RtfFontKind fontKind(int font) const
    {
        auto it = fonts_.find(font);
        return it == fonts_.end() ? RtfFontKind::Plain : it->second.kind;
    }

    QTextDocument* doc_;
    std::string_view rtf_;
    QTextCursor cursor_;
    bool keepSourceBytes_ = true;
    bool readOnly_ = false;
    std::vector<GroupState> stack_;
    std::size_t deepGroups_ = 0; // groups opened beyond kMaxGroupDepth: they keep the state they found
    GroupState cur_;
    std::map<int, FontEntry> fonts_;
    std::vector<QColor> colors_;
    int colorR_ = 0, colorG_ = 0, colorB_ = 0;
    bool colorSet_ = false;
    int fontEntryIndex_ = -1;
    std::string fontEntryName_;
    int fontEntryCharset_ = 0;
    std::string run_;
    CharState runState_;
    bool afterSkipMarker_ = false;
    struct CachedCharFormat {
        CharState state;
        RtfFontKind kind;
        QTextCharFormat format;
    };
    mutable std::vector<CachedCharFormat> charFormats_; // emptied when the font or colour table grows
    std::optional<ParaState> blockFormatOf_;
    QTextBlockFormat blockFormat_;
    // The cursor's block already has blockFormat_: a new block takes its format from the block
    // before it, so paragraphs of one look need no format of their own.
    bool blockHasFormat_ = false;
};

QTextCharFormat Reader::formatFor(const CharState& s, RtfFontKind kind) const
{
    // A run mostly repeats the look of an earlier one: the format made for that look is used again.
    for (const CachedCharFormat& c : charFormats_)
        if (c.kind == kind && c.state == s)
            return c.format;
    QTextCharFormat f = makeFormat(s, kind);
    charFormats_.push_back({s, kind, f});
    return f;
}

QTextCharFormat Reader::makeFormat(const CharState& s, RtfFontKind kind) const
{
    QTextCharFormat f;
    switch (kind) {
    case RtfFontKind::Roman: f.setFontFamilies(romanScreenFamilies()); break;
    case RtfFontKind::Devanagari: f.setFontFamilies(devanagariScreenFamilies()); break;
    case RtfFontKind::Symbol:
        // One font for every symbol, also beside Devanagari text, so bullets keep one shape and size.
        f.setFontFamilies({QStringLiteral("DejaVu Sans")});
        f.setFontStyleStrategy(QFont::NoFontMerging);
        break;
    case RtfFontKind::Plain: f.setFontFamilies(headingScreenFamilies()); break;
    }
    f.setFontPointSize(std::max(1, s.halfPoints) / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    const QColor color = s.color >= 0 && s.color < static_cast<int>(colors_.size()) ? colors_[s.color] : QColor(Qt::black);
    f.setForeground(color);
    f.setProperty(rtfprop::kFontKind, static_cast<int>(kind));
    if (kind == RtfFontKind::Symbol) {
        // Without font merging Qt keeps the first font it loads for a font request for every
        // script. A symbol that stands in front of Devanagari text (a bullet before a Devanagari
        // heading, the marker before a Devanagari line) is laid out as Devanagari, and if that came
        // first Qt would load a Devanagari font without the symbol and show boxes from then on.
        // Loading the request here, for no particular script, settles it on the symbol font.
        (void)QFontMetricsF(f.font().resolve(doc_->defaultFont())).height();
        (void)QFontMetricsF(f.font()).height();
    }
    return f;
}

bool Reader::hasViewMark(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return isViewMarkByte(static_cast<unsigned char>(c)); });
}

// A size or language mark shows as a character no font has. Looking for it, Qt asks the font
// system about every installed family in turn, once for every font of the document: on a sūtra's
// pane that cost several times the drawing of the pane. When the run's own font has every other
// character of the run, the run is told to look in that font only; it then shows exactly as
// before (the same font draws it, the mark as nothing), without the search.
bool Reader::fontCoversAllBut(const QTextCharFormat& f, const QString& shown) const
{
    QFont font = f.font().resolve(doc_->defaultFont());
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(font);
    for (char32_t c : shown.toUcs4()) {
        if (c >= kViewMarkBase && c <= kViewMarkBase + 0xFF)
            continue;
        if (!metrics.inFontUcs4(c))
            return false;
    }
    return true;
}

void Reader::flush()
{
    if (run_.empty())
        return;
    const RtfFontKind kind = fontKind(runState_.font);
    QString shown;
    switch (kind) {
    case RtfFontKind::Roman: shown = romanViewText(run_); break;
    case RtfFontKind::Devanagari: shown = QString::fromStdString(dvnGlyphsToUnicode(run_)); break;
    case RtfFontKind::Symbol:
        for (char c : run_)
            shown += wingdingsToUnicode(static_cast<unsigned char>(c));
        break;
    case RtfFontKind::Plain:
        // Tabs and plain letters pass; other bytes as their Windows-1252 characters.
        shown = romanViewText(run_);
        break;
    }
    // The glyph decoder keeps tabs and blanks inside a Devanagari run as they are.
    QTextCharFormat f = formatFor(runState_, kind);
    // A run naming two families (the screen fonts and their second choice) also makes Qt ask the
    // font system for the first family's stand-ins as soon as the run is laid out, needed or not;
    // in a document nothing is typed into, every run whose own font has all its characters is told
    // to look in that font only, and shows as before without that search. (Where the user may
    // type, a run keeps its stand-ins for what is typed, unless it holds a mark.)
    const bool mayLookAlone = readOnly_ ? kind != RtfFontKind::Symbol
                                        : (kind == RtfFontKind::Roman || kind == RtfFontKind::Plain) && hasViewMark(run_);
    if (mayLookAlone && fontCoversAllBut(f, shown))
        f.setFontStyleStrategy(QFont::NoFontMerging);
    if (keepSourceBytes_) {
        f.setProperty(rtfprop::kSourceBytes, QByteArray(run_.data(), static_cast<qsizetype>(run_.size())));
        f.setProperty(rtfprop::kShownText, shown);
    }
    cursor_.insertText(shown, f);
    run_.clear();
}

void Reader::applyBlockFormat()
{
    // Paragraphs mostly repeat the one before: its format is used again as it is, which also
    // spares the document comparing a new copy with the formats it holds.
    if (blockFormatOf_ && *blockFormatOf_ == cur_.para) {
        if (!blockHasFormat_)
            cursor_.setBlockFormat(blockFormat_);
        blockHasFormat_ = true;
        return;
    }
    QTextBlockFormat bf;
    bf.setLeftMargin(twipsToPixels(cur_.para.li));
    bf.setRightMargin(twipsToPixels(cur_.para.ri));
    bf.setTextIndent(twipsToPixels(cur_.para.fi));
    bf.setAlignment(cur_.para.align);
    if (!cur_.para.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (int t : cur_.para.tabs)
            tabs.append(QTextOption::Tab(twipsToPixels(t), QTextOption::LeftTab));
        bf.setTabPositions(tabs);
    }
    cursor_.setBlockFormat(bf);
    blockFormat_ = bf;
    blockFormatOf_ = cur_.para;
    blockHasFormat_ = true;
}

void Reader::endParagraph()
{
    flush();
    applyBlockFormat();
    cursor_.insertBlock();
}

void Reader::text(unsigned char c)
{
    if (cur_.dest == GroupState::Dest::Skip)
        return;
    if (cur_.dest == GroupState::Dest::FontTable) {
        if (c == ';') {
            if (fontEntryIndex_ >= 0) {
                FontEntry e;
                e.name = fontEntryName_;
                while (!e.name.empty() && e.name.front() == ' ')
                    e.name.erase(0, 1);
                e.charset = fontEntryCharset_;
                e.kind = kindOf(e);
                fonts_[fontEntryIndex_] = e;
                charFormats_.clear();
            }
            fontEntryIndex_ = -1;
            fontEntryName_.clear();
            fontEntryCharset_ = 0;
        } else {
            fontEntryName_ += static_cast<char>(c);
        }
        return;
    }
    if (cur_.dest == GroupState::Dest::ColorTable) {
        if (c == ';') {
            colors_.push_back(colorSet_ ? QColor(colorR_, colorG_, colorB_) : QColor(Qt::black));
            charFormats_.clear();
            colorR_ = colorG_ = colorB_ = 0;
            colorSet_ = false;
        }
        return;
    }
    if (!run_.empty() && !(runState_ == cur_.chars))
        flush();
    if (run_.empty())
        runState_ = cur_.chars;
    run_ += static_cast<char>(c);
}

// Plain bytes of the text, none of them special to RTF: taken as one piece where the text goes
// into the document, byte by byte in the tables.
void Reader::textSpan(std::string_view bytes)
{
    if (cur_.dest == GroupState::Dest::Skip)
        return;
    if (cur_.dest != GroupState::Dest::Normal) {
        for (char c : bytes)
            text(static_cast<unsigned char>(c));
        return;
    }
    if (!run_.empty() && !(runState_ == cur_.chars))
        flush();
    if (run_.empty())
        runState_ = cur_.chars;
    run_.append(bytes);
}

void Reader::controlWord(const std::string& word, bool hasParam, int param)
{
    CharState& ch = cur_.chars;
    ParaState& pa = cur_.para;
    if (afterSkipMarker_) {
        afterSkipMarker_ = false;
        cur_.dest = GroupState::Dest::Skip;
        return;
    }
    if (cur_.dest == GroupState::Dest::FontTable) {
        if (word == "f")
            fontEntryIndex_ = param;
        else if (word == "fcharset")
            fontEntryCharset_ = param;
        return;
    }
    if (cur_.dest == GroupState::Dest::ColorTable) {
        if (word == "red")
            colorR_ = param, colorSet_ = true;
        else if (word == "green")
            colorG_ = param, colorSet_ = true;
        else if (word == "blue")
            colorB_ = param, colorSet_ = true;
        return;
    }
    if (cur_.dest == GroupState::Dest::Skip)
        return;

    if (word == "fonttbl") {
        cur_.dest = GroupState::Dest::FontTable;
    } else if (word == "colortbl") {
        cur_.dest = GroupState::Dest::ColorTable;
        colors_.clear();
    } else if (word == "stylesheet" || word == "info" || word == "pict" || word == "header" || word == "footer") {
        cur_.dest = GroupState::Dest::Skip;
    } else if (word == "par") {
        endParagraph();
    } else if (word == "pard") {
        pa = ParaState{};
    } else if (word == "plain") {
        ch = CharState{};
    } else if (word == "f") {
        ch.font = param;
    } else if (word == "fs") {
        if (hasParam && param > 0)
            ch.halfPoints = std::min(param, kMaxHalfPoints);
    } else if (word == "cf") {
        ch.color = param;
    } else if (word == "b") {
        ch.bold = !hasParam || param != 0;
    } else if (word == "i") {
        ch.italic = !hasParam || param != 0;
    } else if (word == "ul") {
        ch.underline = !hasParam || param != 0;
    } else if (word == "ulnone") {
        ch.underline = false;
    } else if (word == "tab") {
        text('\t');
    } else if (word == "li") {
        pa.li = std::clamp(param, -kMaxIndentTwips, kMaxIndentTwips);
    } else if (word == "ri") {
        pa.ri = std::clamp(param, -kMaxIndentTwips, kMaxIndentTwips);
    } else if (word == "fi") {
        pa.fi = std::clamp(param, -kMaxIndentTwips, kMaxIndentTwips);
    } else if (word == "tx") {
        if (pa.tabs.size() < kMaxTabStops)
            pa.tabs.push_back(std::clamp(param, 0, kMaxIndentTwips));
    } else if (word == "ql") {
        pa.align = Qt::AlignLeft;
    } else if (word == "qr") {
        pa.align = Qt::AlignRight;
    } else if (word == "qc") {
        pa.align = Qt::AlignHCenter;
    } else if (word == "line") {
        endParagraph();
    }
    // Every other control word is skipped.
}

void Reader::run()
{
    doc_->clear();
    cursor_ = QTextCursor(doc_);
    // One edit block: the document is laid out once at the end, not after every run.
    cursor_.beginEditBlock();
    const std::size_t n = rtf_.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(rtf_[i]);
        if (c == '{') {
            if (stack_.size() < kMaxGroupDepth)
                stack_.push_back(cur_);
            else
                ++deepGroups_;
            ++i;
            continue;
        }
        if (c == '}') {
            if (cur_.dest == GroupState::Dest::FontTable && fontEntryIndex_ >= 0 && !fontEntryName_.empty())
                text(';'); // an entry without its semicolon
            if (deepGroups_ > 0) {
                --deepGroups_;
            } else if (!stack_.empty()) {
                cur_.chars = stack_.back().chars, cur_.para = stack_.back().para, cur_.dest = stack_.back().dest;
                stack_.pop_back();
            }
            afterSkipMarker_ = false;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            std::size_t j = i + 1;
            while (j < n && rtf_[j] != '\\' && rtf_[j] != '{' && rtf_[j] != '}' && rtf_[j] != '\r' && rtf_[j] != '\n')
                ++j;
            textSpan(rtf_.substr(i, j - i));
            i = j;
            continue;
        }
        // A backslash: control symbol or control word.
        if (i + 1 >= n)
            break;
        const unsigned char d = static_cast<unsigned char>(rtf_[i + 1]);
        if (d == '\\' || d == '{' || d == '}') {
            text(d);
            i += 2;
            continue;
        }
        if (d == '\'') {
            auto hexValue = [](char h) -> int {
                if (h >= '0' && h <= '9')
                    return h - '0';
                if (h >= 'a' && h <= 'f')
                    return h - 'a' + 10;
                if (h >= 'A' && h <= 'F')
                    return h - 'A' + 10;
                return -1;
            };
            const int hi = i + 2 < n ? hexValue(rtf_[i + 2]) : -1;
            const int lo = i + 3 < n ? hexValue(rtf_[i + 3]) : -1;
            if (hi >= 0 && lo >= 0) {
                text(static_cast<unsigned char>(hi * 16 + lo));
                i += 4;
            } else {
                i += 2; // a broken escape is dropped
            }
            continue;
        }
        if (d == '*') {
            afterSkipMarker_ = true;
            i += 2;
            continue;
        }
        if (d == '~') {
            text(0xA0);
            i += 2;
            continue;
        }
        if (d == '\r' || d == '\n') {
            endParagraph();
            i += 2;
            continue;
        }
        if (!isAsciiLetter(d)) {
            i += 2; // other control symbols are skipped
            continue;
        }
        std::size_t j = i + 1;
        std::string word;
        while (j < n && isAsciiLetter(static_cast<unsigned char>(rtf_[j])) && word.size() < 32)
            word += rtf_[j++];
        while (j < n && isAsciiLetter(static_cast<unsigned char>(rtf_[j])))
            ++j; // an overlong word is still one word
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (j < n && rtf_[j] == '-' && j + 1 < n && isAsciiDigit(static_cast<unsigned char>(rtf_[j + 1]))) {
            negative = true;
            ++j;
        }
        while (j < n && isAsciiDigit(static_cast<unsigned char>(rtf_[j]))) {
            hasParam = true;
            if (param < 1'000'000)
                param = param * 10 + (rtf_[j] - '0');
            ++j;
        }
        if (j < n && rtf_[j] == ' ')
            ++j; // the delimiting blank belongs to the word
        i = j;
        controlWord(word, hasParam, static_cast<int>(negative ? -param : param));
    }
    flush();
    applyBlockFormat();
    cursor_.endEditBlock();
}

} // namespace

QStringList romanScreenFamilies()
{
    return {QStringLiteral("Noto Serif"), QStringLiteral("DejaVu Serif")};
}

QStringList devanagariScreenFamilies()
{
    return {QStringLiteral("Noto Serif Devanagari"), QStringLiteral("Noto Sans Devanagari")};
}

QStringList headingScreenFamilies()
{
    return {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
}

QString wingdingsToUnicode(unsigned char byte)
{
    switch (byte) {
    case 0x6C: return QStringLiteral("\u25CF"); // l: black circle
    case 0x6E: return QStringLiteral("\u25A0"); // n: black square
    case 0x6F: return QStringLiteral("\u25A1"); // o: white square
    case 0x71: return QStringLiteral("\u2751"); // q: lower right shadowed white square
    case 0x72: return QStringLiteral("\u2752"); // r: upper right shadowed white square
    case 0x73: return QStringLiteral("\u2B27"); // s: black medium lozenge
    case 0x74: return QStringLiteral("\u29EB"); // t: black lozenge
    case 0x75: return QStringLiteral("\u25C6"); // u: black diamond
    case 0x76: return QStringLiteral("\u2756"); // v: black diamond minus white x
    case 0x9F: return QStringLiteral("\u2022"); // bullet
    case 0xA1: return QStringLiteral("\u25CB"); // white circle
    case 0xA7: return QStringLiteral("\u25AA"); // small black square: the heading bullet
    case 0xA8: return QStringLiteral("\u25FB"); // white medium square
    case 0xD8: return QStringLiteral("\u27A2"); // arrowhead
    case 0xE0: return QStringLiteral("\u2192");
    case 0xFC: return QStringLiteral("\u2714"); // check mark
    case 0xFB: return QStringLiteral("\u2718"); // ballot x
    default: break;
    }
    if (byte == '\t' || byte == ' ' || byte == 0xA0)
        return QString(QChar(byte));
    return QStringLiteral("\u25AB"); // any other symbol: a small white square
}

namespace {

bool isDevanagari(QChar c)
{
    return c.unicode() >= 0x0900 && c.unicode() <= 0x097F;
}

std::string encodeTypedText(const QString& text, RtfFontKind kind)
{
    std::string out;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool dvn = isDevanagari(text[i]) ||
                         (kind == RtfFontKind::Devanagari && text[i] != QChar('\t') && text[i] != QChar(0xA0) &&
                          text[i] != QChar(' '));
        qsizetype j = i + 1;
        while (j < text.size()) {
            const bool d = isDevanagari(text[j]) ||
                           (kind == RtfFontKind::Devanagari && text[j] != QChar('\t') && text[j] != QChar(0xA0) &&
                            text[j] != QChar(' '));
            if (d != dvn && !(dvn && text[j] == QChar(' ')))
                break;
            ++j;
        }
        const std::string utf8 = text.mid(i, j - i).toStdString();
        if (dvn) {
            out += unicodeDvnToGlyphs(utf8);
        } else if (kind == RtfFontKind::Symbol) {
            for (QChar c : text.mid(i, j - i)) {
                int byte = '?';
                for (int b = 0; b < 256; ++b) {
                    if (wingdingsToUnicode(static_cast<unsigned char>(b)) == QString(c)) {
                        byte = b;
                        break;
                    }
                }
                out += static_cast<char>(byte);
            }
        } else {
            // The invisible marks go back to their bytes; the rest is IAST.
            const std::u32string points = text.mid(i, j - i).toStdU32String();
            std::u32string pending;
            auto flushPending = [&] {
                if (!pending.empty())
                    out += iastToRoman(QString::fromStdU32String(pending).toStdString());
                pending.clear();
            };
            for (char32_t p : points) {
                if (p >= kViewMarkBase && p <= kViewMarkBase + 0xFF
                    && isViewMarkByte(static_cast<unsigned char>(p - kViewMarkBase))) {
                    flushPending();
                    out += static_cast<char>(p - kViewMarkBase);
                } else {
                    pending += p;
                }
            }
            flushPending();
        }
        i = j;
    }
    return out;
}

} // namespace

bool isViewMarkByte(unsigned char byte)
{
    return byte == markup::kStepSmaller || byte == markup::kStepNormal || byte == markup::kStepLarger ||
           byte == markup::kEnglish || byte == markup::kFrench || byte == markup::kGerman || byte == markup::kKannada;
}

QString romanViewText(std::string_view romanBytes)
{
    // Every Roman byte stands for one letter of its own: what romanToIast makes of each byte,
    // made once, is copied for every byte of the text.
    static const std::array<QString, 256> letters = [] {
        std::array<QString, 256> t;
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            if (isViewMarkByte(static_cast<unsigned char>(b))) {
                const char32_t mark = kViewMarkBase + static_cast<char32_t>(b);
                t[b] = QString::fromUcs4(&mark, 1);
            } else {
                t[b] = QString::fromStdString(romanToIast(std::string_view(&byte, 1)));
            }
        }
        return t;
    }();
    QString shown;
    shown.reserve(static_cast<qsizetype>(romanBytes.size()));
    for (char c : romanBytes) {
        const QString& letter = letters[static_cast<unsigned char>(c)];
        if (letter.size() == 1)
            shown.append(letter.front());
        else
            shown.append(letter);
    }
    return shown;
}

QString withoutViewMarks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t p = QChar::surrogateToUcs4(text[i], text[i + 1]);
            if (p >= kViewMarkBase && p <= kViewMarkBase + 0xFF) {
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string documentBytes(const QTextDocument* doc)
{
    std::string out;
    bool firstBlock = true;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (!firstBlock)
            out += "\r\n";
        firstBlock = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = frag.charFormat();
            const QString text = frag.text();
            const QVariant src = f.property(rtfprop::kSourceBytes);
            if (src.isValid() && f.property(rtfprop::kShownText).toString() == text) {
                const QByteArray bytes = src.toByteArray();
                out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                continue;
            }
            // Text typed or changed since the document was read: encode it back, Devanagari letters
            // through the shaper, everything else as Roman text.
            const auto kind = static_cast<RtfFontKind>(f.property(rtfprop::kFontKind).toInt());
            out += encodeTypedText(text, kind);
        }
    }
    return out;
}

void readRtfIntoDocument(QTextDocument* doc, std::string_view rtf, const RtfReadOptions& options)
{
    // A new document is not an edit the user could undo; recording every run would only cost time
    // and memory on a long search report.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    Reader(doc, rtf, options.keepSourceBytes, options.readOnly).run();
    doc->setUndoRedoEnabled(undo);
}

} // namespace morvena
