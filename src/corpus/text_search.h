#pragma once

// The text search of the Search window (`getRecToSearch`): a scan of one view of every sūtra for a
// word, giving the hit list and the search report as RTF. Plain C++ over the corpus model.
//
// The search never touches the records the browser shows: it takes a snapshot of where it reads (the
// reference, the view searched, the first line of the sūtra text and the commentary number) in the
// Roman records as the program shows them, the edit cache winning over the file, and works on that
// snapshot alone, so it can run on a worker thread while the user goes on. The snapshot copies no
// view out of the file: it shares the file's bytes, which a reload replaces but never changes, and
// copies only the records the user has edited.

#include "corpus/sutra_file.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

class SutraCorpus;

// The entries of the topic box, in their order; the word lists use the same order.
inline constexpr std::array<std::string_view, 6> kSearchTopics = {"Sutra", "Vartika", "Kashika",
                                                                  "Siddhanta Kaumudi", "Madhya Kaumudi", "Laghu Kaumudi"};

enum class SearchTopic { Sutra, Vartika, Kashika, Siddhanta, Madhya, Laghu, Unknown };

// The topic key: the topic text lower-cased (ASCII letters) and cut to its first five characters.
std::string searchTopicKey(std::string_view topicText);
// "sutra", "varti", "kashi", "siddh", "madhy", "laghu"; anything else is Unknown.
SearchTopic searchTopicOf(std::string_view topicKey);

// Fixed pieces of the report.
inline constexpr std::string_view kReportColorTable =
    "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue28;\\red95\\green0\\blue0;}";
inline constexpr std::string_view kReportHeadSize = "\\fs20";  // the heading size table's entry 0
inline constexpr std::string_view kReportRomanSize = "\\fs26"; // the Roman size table's entry 1
inline constexpr int kSearchScanLimit = kMaxSutras;

// What the search reads of one sūtra: pieces of its Roman record, each as a position and length in
// the file's bytes or, for an edited record and a commentary number, in the snapshot's own bytes.
struct SearchItem {
    int sutra = 0;               // 1-based, Aṣṭādhyāyī order
    bool searchable = false;     // a non-empty, readable record with a reference
    std::uint8_t own = 0;        // which pieces lie in the snapshot's own bytes (kOwnRef, kOwnText, kOwnLine)
    bool numbered = false;       // the reference is a commentary number, read from the record for a hit
    std::uint32_t refBegin = 0, refLen = 0;   // record field 0; the whole record when `numbered`
    std::uint32_t textBegin = 0, textLen = 0; // the view searched
    std::uint32_t lineBegin = 0, lineLen = 0; // the sūtra text, whose first line a hit line shows
    static constexpr std::uint8_t kOwnRef = 1, kOwnText = 2, kOwnLine = 4;
};

// The snapshot one search works on. It keeps alive every byte it refers to.
class TextSearchSnapshot {
public:
    TextSearchSnapshot() = default;

    // From the open corpus: sūtras 1 up to 4500 while the Roman directory has a record for them
    // (the first sūtra without one ends the scan); each record is the edit cache's when that holds
    // an edit, else the file's. A record that lies outside the file is not searchable.
    static TextSearchSnapshot take(const SutraCorpus& corpus, std::string_view topicText);
    // From Roman records in sūtra order (index 0 = sūtra 1). An empty record is not searchable.
    static TextSearchSnapshot fromRecords(const std::vector<std::string>& records, const ViewSlots& slots,
                                          std::string_view topicText);

    const std::string& topicKey() const { return topicKey_; }
    SearchTopic topic() const { return topic_; }
    const std::vector<SearchItem>& items() const { return items_; }
    // The reference of a hit: the record's reference, or for a commentary topic the commentary's
    // number (the reference when the record ends before the number).
    std::string reference(const SearchItem& item) const;
    std::string_view text(const SearchItem& item) const
    {
        return view(item.textBegin, item.textLen, item.own & SearchItem::kOwnText);
    }
    // The first line of the sūtra text, leading blanks removed (cut out for a hit only).
    std::string_view firstLine(const SearchItem& item) const;
    // Whether any sūtra has text in the view searched: a byte other than a blank or a line end.
    // A commentary that is not installed leaves its view empty in every record.
    bool hasText() const;

    // Adds one sūtra from a record the snapshot copies; `readable` false marks a record that could
    // not be read.
    void addRecord(int sutra, std::string_view record, bool readable = true);

private:
    std::string_view view(std::uint32_t begin, std::uint32_t len, bool own) const
    {
        return std::string_view(own ? arena_ : *file_).substr(begin, len);
    }
    void start(const ViewSlots& slots, std::string_view topicText);
    std::uint32_t put(std::string_view bytes);
    // Adds one sūtra whose record lies in `base` (the file's bytes or the snapshot's own) at `begin`.
    void addItem(int sutra, std::string_view base, std::size_t begin, std::size_t len, bool own);

    std::string topicKey_;
    SearchTopic topic_ = SearchTopic::Unknown;
    int topicSlot_ = 0; // 0 for an unknown topic: the text searched is empty
    int sutraSlot_ = 1;
    std::shared_ptr<const std::string> file_ = std::make_shared<const std::string>();
    std::string arena_;
    std::vector<SearchItem> items_;
};

// One paragraph of the report: one sūtra found.
struct ReportParagraph {
    int sutra = 0;
    std::string reference;
    int firstBlock = 0; // the report pane's paragraphs ("\par") before it
    int blockCount = 0; // its lines in the pane, the empty line after it included
    int hitLine = 0;    // index of the hit line it belongs to
    std::size_t rtfEnd = 0; // length of the report up to and including this paragraph
};

// One line of the hit list. Sūtras in a row with the same reference share one line.
struct HitLine {
    std::string text;       // blank, reference (right-aligned in four), " - ", first line
    int sutra = 0;          // the first sūtra of the line: where a jump goes
    std::string reference;
    int firstParagraph = 0; // its paragraphs in the report
    int paragraphCount = 0;
};

struct TextSearchResult {
    std::vector<HitLine> hitLines;
    std::vector<ReportParagraph> paragraphs;
    std::string reportRtf; // empty unless the report was asked for
    int count = 0;         // sūtras found
    bool found = false;
    bool stopped = false;  // the search was stopped before the end of the scan
    bool noText = false;   // nothing found because no sūtra has any text in a known topic's view
};

struct TextSearchOptions {
    bool buildReport = true;
    const std::atomic<bool>* stop = nullptr; // checked between sūtras
};

// Runs the search for `word` (exact byte comparison) over the snapshot. An empty word finds
// nothing and builds no report. A stopped search returns what it found so far with a closed report.
TextSearchResult runTextSearch(const TextSearchSnapshot& snapshot, std::string_view word,
                               const TextSearchOptions& options = {});

// The beginning of the report, enough to fill a pane of `lines` lines: its paragraphs up to the
// first whose end reaches that many lines, closed as the whole report is. A pane shows it while it
// reads the rest. Empty when the whole report is no longer (there is nothing to show first).
std::string reportOpening(const TextSearchResult& result, int lines);
// Lines that fill the report pane of a window as tall as a large screen (each report line takes
// one line of the pane or more).
inline constexpr int kReportOpeningLines = 100;

// Report pieces, exposed for the window and the tests.
// Escapes text for the report: bytes above 126 as \'hh, "\", "{" and "}" with a backslash, CR as
// "\par" and CR; everything else unchanged.
void appendReportEscaped(std::string& out, std::string_view text);
// The hit line of a reference and first line.
std::string makeHitLine(std::string_view reference, std::string_view firstLine);
// The first line of a text: before the first CR LF, else the first CR, else the first LF.
std::string_view firstLineOf(std::string_view text);

} // namespace morvena
