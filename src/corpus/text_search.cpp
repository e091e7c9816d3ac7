/*
 * Searches one view of the sūtras for a word and builds the hit list and an RTF report. A
 * TextSearchSnapshot is filled first, from the corpus or from plain records: it holds the file
 * bytes by shared pointer, copies edited records into its arena, and keeps each piece as an offset
 * and length with a flag telling which buffer it belongs to. runTextSearch then needs only the
 * snapshot, works through its items in order and can be stopped between two of them. reportOpening
 * later cuts a finished report at a paragraph end that the search recorded.
 */
#include "corpus/text_search.h"

#include "corpus/sutra_corpus.h"
#include "script/text_util.h"

#include <algorithm>
#include <cstring>
#include <string.h>

namespace morvena {

namespace {

// First occurrence of `word` in `text` at or after `from`; npos when none. memmem is the C
// library's two-way search, much faster than a first-letter scan on texts full of "a".
std::size_t findWord(std::string_view text, std::string_view word, std::size_t from = 0)
{
    // An empty word counts as not found, which also ends the loop in appendMarked. from is
    // compared with the size before the subtraction, since the unsigned difference would wrap.
    if (word.empty() || from > text.size() || text.size() - from < word.size())
        return std::string_view::npos;
    // The search starts at from, but the position returned counts from the start of text.
    const void* hit = ::memmem(text.data() + from, text.size() - from, word.data(), word.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
}

int slotOfTopic(const ViewSlots& slots, SearchTopic topic)
{
    switch (topic) {
    case SearchTopic::Sutra: return slots.idxSutra;
    case SearchTopic::Vartika: return slots.idxVartika;
    case SearchTopic::Kashika: return slots.idxKashika;
    case SearchTopic::Siddhanta: return slots.idxSiddhanta;
    case SearchTopic::Madhya: return slots.idxMadhya;
    case SearchTopic::Laghu: return slots.idxLaghu;
    case SearchTopic::Unknown: break;
    }
    // Slot 0 is the reference field, so addItem can take 0 to mean that there is no view to
    // search.
    return 0;
}

// Index of the topic's number in the `KaumudiNumbers` block; -1 for the topics shown by reference.
int numberIndexOf(SearchTopic topic)
{
    switch (topic) {
    case SearchTopic::Kashika: return 0;
    case SearchTopic::Siddhanta: return 1;
    case SearchTopic::Madhya: return 2;
    case SearchTopic::Laghu: return 3;
    default: return -1;
    }
}

// The fields 0 up to `last` (at most 10) of a Roman record and, with `block`, its commentary-number
// block (field 11), found in one pass over the record; as romanRecordField gives them.
struct RecordPieces {
    std::string_view field[11];
    std::string_view block;
};
// Fields past the end of a short record stay empty views without a data pointer. With block set,
// last has no effect and the pass runs on to the block. For "1.1.001", NUL, "abc", field 0 is
// "1.1.001", the next field starts at byte 8 and is "abc", and the pass ends there.
RecordPieces recordPieces(std::string_view record, int last, bool block)
{
    RecordPieces out;
    const int upTo = block ? kKaumudiBlockField : last;
    std::size_t pos = 0;
    for (int i = 0; i <= upTo; ++i) {
        if (pos >= record.size())
            break;
        const std::size_t end = record.find('\0', pos);
        // The block holds binary numbers whose bytes may be 0, so it is taken by its fixed length
        // and not up to the next NUL. A record that ends early gives a shorter block, which
        // reference() checks for.
        if (i == kKaumudiBlockField)
            out.block = record.substr(pos, kKaumudiBlockSize);
        else
            out.field[i] = record.substr(pos, (end == std::string_view::npos ? record.size() : end) - pos);
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return out;
}

int countCr(std::string_view s)
{
    return static_cast<int>(std::count(s.begin(), s.end(), '\r'));
}

} // namespace

// Five letters are enough to tell the topics apart, so "Siddhanta" and longer titles starting with
// it both give "siddh". Shorter text is used whole.
std::string searchTopicKey(std::string_view topicText)
{
    return lowerAscii(topicText.substr(0, 5));
}

SearchTopic searchTopicOf(std::string_view key)
{
    if (key == "sutra") return SearchTopic::Sutra;
    if (key == "varti") return SearchTopic::Vartika;
    if (key == "kashi") return SearchTopic::Kashika;
    if (key == "siddh") return SearchTopic::Siddhanta;
    if (key == "madhy") return SearchTopic::Madhya;
    if (key == "laghu") return SearchTopic::Laghu;
    return SearchTopic::Unknown;
}

// The kinds of line end are tried in turn, whatever their position: a CR LF anywhere wins over an
// earlier lone LF. Text without a line end is returned whole.
std::string_view firstLineOf(std::string_view text)
{
    std::size_t p = text.find("\r\n");
    if (p == std::string_view::npos)
        p = text.find('\r');
    if (p == std::string_view::npos)
        p = text.find('\n');
    return p == std::string_view::npos ? text : text.substr(0, p);
}

// Short numbers are right-aligned to four places: "12" becomes three blanks, "12", then " - " and
// the line. A reference such as "1.1.001" gets only the leading blank.
std::string makeHitLine(std::string_view reference, std::string_view firstLine)
{
    std::string line = " ";
    if (reference.size() < 4)
        line.append(4 - reference.size(), ' ');
    line.append(reference);
    line.append(" - ");
    line.append(firstLine);
    return line;
}

// Makes text literal in RTF: byte 0xE1 becomes \'e1, and braces and backslashes get a backslash. A
// CR gains a \par before it while an LF passes unchanged, so a CR LF pair makes one paragraph end.
void appendReportEscaped(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c > 126) {
            out += "\\'";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += ch;
        } else if (c == '\r') {
            out += "\\par\r";
        } else {
            out += ch;
        }
    }
}

// Returns the report up to the first paragraph that brings the total to the given number of lines,
// closed as a document of its own. With paragraphs of 3, 4 and 2 lines and a limit of 5, it ends
// after the second. The last paragraph is left out of the loop because cutting there would give
// the whole report; an empty result means there is no shorter opening.
std::string reportOpening(const TextSearchResult& result, int lines)
{
    for (std::size_t i = 0; i + 1 < result.paragraphs.size(); ++i) {
        const ReportParagraph& p = result.paragraphs[i];
        if (p.firstBlock + p.blockCount < lines)
            continue;
        // An rtfEnd of 0 belongs to a search run without a report.
        if (p.rtfEnd == 0 || p.rtfEnd > result.reportRtf.size())
            return {};
        return result.reportRtf.substr(0, p.rtfEnd) + "}\r\n";
    }
    return {};
}

// ---- snapshot -------------------------------------------------------------------------------

void TextSearchSnapshot::start(const ViewSlots& slots, std::string_view topicText)
{
    topicKey_ = searchTopicKey(topicText);
    topic_ = searchTopicOf(topicKey_);
    topicSlot_ = slotOfTopic(slots, topic_);
    sutraSlot_ = slots.idxSutra;
    file_ = std::make_shared<const std::string>();
    arena_.clear();
    items_.clear();
}

// Returns an offset because the arena may move in memory as later records are added, which would
// leave pointers dangling.
std::uint32_t TextSearchSnapshot::put(std::string_view bytes)
{
    const auto at = static_cast<std::uint32_t>(arena_.size());
    arena_.append(bytes);
    return at;
}

void TextSearchSnapshot::addRecord(int sutra, std::string_view record, bool readable)
{
    // Such a record still gets an item carrying its sūtra number, but no text.
    if (!readable || record.empty()) {
        SearchItem item;
        item.sutra = sutra;
        items_.push_back(item);
        return;
    }
    const std::uint32_t at = put(record);
    // The arena is viewed only after the copy, and addItem does not grow it, so the view holds for
    // the whole call.
    addItem(sutra, arena_, at, record.size(), true);
}

// Records where the pieces of one record lie. The range from begin over len must lie within base,
// which is the arena when own is set and the file otherwise; the offsets count from the start of
// base.
void TextSearchSnapshot::addItem(int sutra, std::string_view base, std::size_t begin, std::size_t len, bool own)
{
    SearchItem item;
    item.sutra = sutra;
    const std::string_view record = base.substr(begin, len);
    const auto offsetOf = [&](std::string_view piece) {
        return static_cast<std::uint32_t>(piece.data() - base.data());
    };
    if (!record.empty() && romanRecordHasReference(record)) {
        item.searchable = true;
        item.own = own ? SearchItem::kOwnRef | SearchItem::kOwnText | SearchItem::kOwnLine : 0;
        const RecordPieces pieces = recordPieces(record, std::min(std::max(topicSlot_, sutraSlot_), 10), false);
        const auto fieldOf = [&](int slot) { return slot >= 0 && slot <= 10 ? pieces.field[slot] : std::string_view{}; };
        // A commentary number lies behind every view, so it is read only for a hit.
        item.numbered = numberIndexOf(topic_) >= 0;
        // For numbered topics the reference piece spans the whole record, so that reference() can
        // find the number block later.
        const std::string_view reference = item.numbered ? record : pieces.field[0];
        item.refBegin = offsetOf(reference);
        item.refLen = static_cast<std::uint32_t>(reference.size());
        // Without a known topic the text stays empty, and an empty text never matches.
        const std::string_view text = topicSlot_ > 0 ? fieldOf(topicSlot_) : std::string_view{};
        const std::string_view line = fieldOf(sutraSlot_);
        // An empty piece may lie outside the record: it is kept as an empty piece at the record's start.
        item.textBegin = text.empty() ? static_cast<std::uint32_t>(begin) : offsetOf(text);
        item.textLen = static_cast<std::uint32_t>(text.size());
        item.lineBegin = line.empty() ? static_cast<std::uint32_t>(begin) : offsetOf(line);
        item.lineLen = static_cast<std::uint32_t>(line.size());
    }
    items_.push_back(item);
}

std::string_view TextSearchSnapshot::firstLine(const SearchItem& item) const
{
    return firstLineOf(trimStart(view(item.lineBegin, item.lineLen, item.own & SearchItem::kOwnLine)));
}

// Gives the label of a hit: the commentary number for numbered topics, otherwise field 0.
// Siddhanta has k = 1, so its number sits in bytes 2 and 3 and the block must have at least 4
// bytes.
std::string TextSearchSnapshot::reference(const SearchItem& item) const
{
    const std::string_view ref = view(item.refBegin, item.refLen, item.own & SearchItem::kOwnRef);
    if (!item.numbered)
        return std::string(ref);
    const RecordPieces pieces = recordPieces(ref, 0, true);
    const int k = numberIndexOf(topic_);
    // The number's two digits must both be in the record; otherwise the reference stays.
    if (k >= 0 && pieces.block.size() >= static_cast<std::size_t>(2 * k + 2))
        return std::to_string(decodeNum2(pieces.block.substr(2 * k, 2)));
    return std::string(pieces.field[0]);
}

// Edited records take precedence over the file and are copied; file records are only pointed at,
// and the shared pointer keeps their bytes alive as long as the snapshot.
TextSearchSnapshot TextSearchSnapshot::take(const SutraCorpus& corpus, std::string_view topicText)
{
    TextSearchSnapshot snap;
    snap.start(corpus.viewSlots(), topicText);
    snap.file_ = corpus.sharedFileBytes();
    const std::string_view file = *snap.file_;
    // A sūtra without a Roman record keeps its number in the file (its directory entry has
    // position 0) so that later sūtras keep theirs; the scan passes over it and goes on to the end.
    const int last = std::min(corpus.sutraCount(), kSearchScanLimit);
    snap.items_.reserve(static_cast<std::size_t>(std::max(last, 0)));
    for (int n = 1; n <= last; ++n) {
        const std::string& edited = corpus.editedRecE(n);
        if (!edited.empty()) {
            snap.addRecord(n, edited);
            continue;
        }
        const std::uint32_t offset = corpus.recOffsetE(n);
        if (offset == 0)
            continue;
        // Directory positions count from 1, with 0 meaning no record. The sum below is formed in
        // 64 bits, so a large position or length cannot wrap and pass the check.
        const std::uint64_t begin = offset - 1;
        const std::uint64_t len = corpus.recLenE(n);
        if (begin + len <= file.size())
            snap.addItem(n, file, begin, len, false);
        else
            snap.addRecord(n, {}, false);
    }
    return snap;
}

bool TextSearchSnapshot::hasText() const
{
    // Blank views do not count as text. The search calls this only after finding nothing, to tell
    // a missing word from a view with nothing in it.
    return std::any_of(items_.begin(), items_.end(), [this](const SearchItem& item) {
        return item.searchable && text(item).find_first_not_of(" \t\r\n") != std::string_view::npos;
    });
}

TextSearchSnapshot TextSearchSnapshot::fromRecords(const std::vector<std::string>& records, const ViewSlots& slots,
                                                   std::string_view topicText)
{
    TextSearchSnapshot snap;
    snap.start(slots, topicText);
    const int n = static_cast<int>(std::min<std::size_t>(records.size(), kSearchScanLimit));
    // Sūtra numbers start at 1, so records[0] becomes sūtra 1.
    for (int i = 0; i < n; ++i)
        snap.addRecord(i + 1, records[i]);
    return snap;
}

// ---- search and report ----------------------------------------------------------------------

namespace {

// Writes the paragraph text with every occurrence of the word marked, left to right, without
// overlap.
void appendMarked(std::string& out, std::string_view s, std::string_view word)
{
    std::size_t cur = 0;
    for (;;) {
        const std::size_t at = findWord(s, word, cur);
        if (at == std::string_view::npos) {
            appendReportEscaped(out, s.substr(cur));
            return;
        }
        appendReportEscaped(out, s.substr(cur, at - cur));
        out += "\\cf1\\ul ";
        appendReportEscaped(out, word);
        out += "\\cf0\\ulnone ";
        // Going on after the whole word prevents overlaps: "aa" in "aaa" is marked once and the
        // last "a" stays plain.
        cur = at + word.size();
    }
}

} // namespace

// Goes through the items in order and fills paragraphs, hit lines and, on request, the report. An
// empty word gives an empty result. After a stop the hits so far are kept and the report is still
// closed.
TextSearchResult runTextSearch(const TextSearchSnapshot& snapshot, std::string_view word, const TextSearchOptions& options)
{
    TextSearchResult result;
    if (word.empty())
        return result;

    const SearchTopic topic = snapshot.topic();
    const bool indented = topic == SearchTopic::Siddhanta || topic == SearchTopic::Madhya || topic == SearchTopic::Laghu;
    std::string& rtf = result.reportRtf;
    if (options.buildReport) {
        rtf.reserve(4096);
        rtf.append(SutraCorpus::rtfHeader());
        rtf.append("\r\n");
        rtf.append(kReportColorTable);
        rtf.append(indented ? "\\li250\\ql" : "\\li150\\ql");
        rtf.append("\r\n");
    }

    int blocks = 0;
    std::string s; // the paragraph's text with its line end
    for (const SearchItem& item : snapshot.items()) {
        // Relaxed order is enough because the flag only asks for an end and passes no other data.
        if (options.stop && options.stop->load(std::memory_order_relaxed)) {
            result.stopped = true;
            break;
        }
        if (!item.searchable)
            continue;
        const std::string_view text = snapshot.text(item);
        if (findWord(text, word) == std::string_view::npos)
            continue;

        const std::string reference = snapshot.reference(item);
        ReportParagraph para;
        para.sutra = item.sutra;
        para.reference = std::string(reference);
        para.firstBlock = blocks;

        const std::string_view trimmed = trimStart(text);
        s.assign(trimmed);
        // Text that already ends in CR LF gets no second one, so the line count below matches what
        // is written.
        if (!s.empty() && !(s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0))
            s += "\r\n";
        // Each CR becomes a \par in the report, and the closing \par adds one more: "abc" is
        // stored as "abc" with CR LF and counts as 2. The count is kept without a report too.
        para.blockCount = countCr(reference) + countCr(s) + 1;
        blocks += para.blockCount;

        if (options.buildReport) {
            rtf.append("\\plain\\fi-852\\li994\\tx852\\f0");
            rtf.append(kReportHeadSize);
            rtf.append("\\b\\cf3 ");
            // References are digits and points; escaping keeps a damaged one from breaking the RTF.
            appendReportEscaped(rtf, reference);
            rtf.append("\\tab ");
            // A short number is followed by a point, as in "12. ", while a longer reference gets
            // two blanks. The \f left open here is completed to \f1 by the next append.
            rtf.append(reference.size() > 4 ? "  \\plain\\f" : ". \\plain\\f");
            rtf.append("1");
            rtf.append(kReportRomanSize);
            rtf.append(" ");
            appendMarked(rtf, s, word);
            rtf.append("\\par\r\n");
            para.rtfEnd = rtf.size();
        }

        ++result.count;
        result.found = true;
        // Only the latest hit line is compared, so neighbouring hits with the same reference share
        // a line and a later repeat starts a new one.
        if (result.hitLines.empty() || result.hitLines.back().reference != reference) {
            HitLine line;
            line.text = makeHitLine(reference, snapshot.firstLine(item));
            line.sutra = item.sutra;
            line.reference = para.reference;
            // The paragraph is added further down, so the current size is the index it will get.
            line.firstParagraph = static_cast<int>(result.paragraphs.size());
            result.hitLines.push_back(std::move(line));
        }
        result.hitLines.back().paragraphCount += 1;
        para.hitLine = static_cast<int>(result.hitLines.size()) - 1;
        result.paragraphs.push_back(std::move(para));
    }

    if (options.buildReport)
        rtf.append("}\r\n");
    // Set only after a full pass without a hit; a stopped search cannot tell whether the view has
    // text worth reporting.
    if (!result.found && !result.stopped && snapshot.topic() != SearchTopic::Unknown)
        result.noText = !snapshot.hasText();
    return result;
}

} // namespace morvena
