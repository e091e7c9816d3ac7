#pragma once

// The loaded sūtra file: where each sūtra's records lie, the edit caches, the reference and
// commentary numbers, the view slots and captions, and the entries of every index list of the
// browser. Plain C++: the browser binds these lists to its widgets.

#include "corpus/sutra_file.h"
#include "corpus/word_index.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

class Prompter;

// The index lists of the browser. Lists are shown except the hidden sorted twins Ey/Dy, whose
// entries end with byte 160 and the reference. `Count` is the number of lists.
enum class IndexListId : int {
    E0,  // lstPniE(0): every sūtra with a Roman record, Aṣṭādhyāyī order
    E1,  // lstPniE(1): Siddhānta Kaumudī order
    E2,  // lstPniE(2): Laghu Kaumudī order
    E3,  // lstPniE(3): anthology (sūtras with a Laghu Kaumudī number), Aṣṭādhyāyī order
    Ex0, // lstPniEx(0): as E0, alphabetical
    Ex3, // lstPniEx(3): as E3, alphabetical
    Ey0, Ey1, Ey2, Ey3, // lstPniEy(0..3): hidden sorted twins
    D0, D1, D2, D3, Dx0, Dx3, // the Devanagari lists, as their Roman twins
    Dy0, Dy1, Dy2, Dy3,
    Count
};
inline constexpr int kIndexListCount = static_cast<int>(IndexListId::Count);

// One entry of an index list: the text the list shows (8-bit bytes of the list's script) and the
// sūtra it stands for, so a click resolves to a sūtra by number.
struct IndexEntry {
    std::string text;
    int sutra = 0;
    bool operator==(const IndexEntry&) const = default;
};

enum class LoadStatus {
    Ok,
    NotLoaded,      // nothing loaded yet
    ReadError,      // missing, unreadable file
    WrongSignature, // not a sūtra file
    Damaged,        // a sūtra file whose header, directory or records do not hold together
};

struct LoadOutcome {
    LoadStatus status = LoadStatus::NotLoaded;
    std::string title;   // title of the message box the program shows (UTF-8)
    std::string message; // its text (UTF-8); empty on success
    bool converted = false;        // an older file was upgraded to the current version
    bool wordIndexLoaded = false;  // rurire.idx was read without error
    std::string wordIndexError;    // its message when it was not
    bool ok() const { return status == LoadStatus::Ok; }
};

// "Error loading Index File: rurire.idx" and the like are reported through the prompter when one
// is given; tests may pass none.
struct LoadOptions {
    Prompter* prompter = nullptr; // asks the upgrade question and reports word-index errors
    bool loadWordIndex = true;    // read rurire.idx from the same folder
};

class SutraCorpus {
public:
    SutraCorpus();

    // Reads the sūtra file and builds everything from it. On failure the corpus is left empty
    // (no sūtras, empty lists) and the outcome carries the message to show.
    // A file larger than `sizeLimit` is refused as damaged before any of it is read.
    LoadOutcome open(const std::filesystem::path& sutraFilePath, std::uint64_t sizeLimit = kMaxSutraFileSize);
    void close();
    // Takes over everything `other` read (open or not) as if this corpus had opened the file itself;
    // `other` is left closed. The index lists stay the same objects, only their entries change,
    // as they do when a file is opened.
    void takeOver(SutraCorpus&& other);

    bool isOpen() const { return isOpen_; }
    const std::filesystem::path& sutraFilePath() const { return path_; }
    // Count of sūtras: the number of Roman directory entries.
    int sutraCount() const { return sutraCount_; }
    std::uint8_t sutraFileVersion() const { return version_; }
    std::uint8_t hdrByte8() const { return hdrByte8_; }
    bool isOlderVersion() const { return version_ <= kDefaultSutraFileVersion; }
    const ViewSlots& viewSlots() const { return slots_; }
    const DvnViewCaptions& dvnViewCaptions() const { return captions_; }
    // The font table every RTF document of the detail pane and of the search report starts with.
    static std::string_view rtfHeader();

    // Record arrays, n from 1 to 4500; 0 for a sūtra without a record or out of range.
    std::uint32_t recOffsetE(int n) const;
    std::uint32_t recLenE(int n) const;
    std::uint32_t recOffsetD(int n) const;
    std::uint32_t recLenD(int n) const;

    // The records as the file holds them ("" when there is none).
    std::string fileRecordE(int n) const;
    std::string fileRecordD(int n) const;
    // The records the program shows: the edit cache when it holds an edit, else the file's record.
    std::string romanRecord(int n) const;
    std::string dvnRecord(int n) const;
    // Raw view fields of those records, indexed by slot (`sutraFieldsE` / `sutraFieldsD` style).
    SutraFields romanFields(int n) const;
    SutraFields dvnFields(int n) const;

    // Edit caches: the whole replacement record after an edit; "" = unchanged.
    const std::string& editedRecE(int n) const;
    const std::string& editedRecD(int n) const;
    void setEditedRecE(int n, std::string record);
    void setEditedRecD(int n, std::string record);
    void setEditedRecords(int n, std::string roman, std::string devanagari);
    bool hasEdits() const;

    // The 8-byte `KaumudiNumbers` block followed by the reference, as the loader read it.
    const std::string& sutraRefNumbers(int n) const;
    void setSutraRefNumbers(int n, std::string value);
    KaumudiNumbers kaumudiNumbers(int n) const;
    // Field 0 of the sūtra's Roman record in the file ("" when it has none).
    std::string reference(int n) const;

    // Entries of one index list in their order.
    const std::vector<IndexEntry>& indexList(IndexListId id) const;

    // The word lists of the Search window (filled by loadSutraFile).
    const WordIndex& wordIndex() const { return wordIndex_; }
    WordIndex& wordIndex() { return wordIndex_; }

    // The whole file as it was read.
    const std::string& fileBytes() const { return *bytes_; }
    // The same bytes, kept alive for a reader that outlives a reload (the text search's snapshot).
    std::shared_ptr<const std::string> sharedFileBytes() const { return bytes_; }

private:
    struct SutraSlot {
        std::uint32_t offsetE = 0, lenE = 0, offsetD = 0, lenD = 0;
        std::string editedE, editedD, refNumbers;
    };
    const SutraSlot* slot(int n) const;
    SutraSlot* slot(int n);
    LoadOutcome fail(LoadStatus status, std::string title, std::string message);
    bool readDirectory(std::string& error);
    void buildLists();
    void buildOtherLists() const;

    bool isOpen_ = false;
    std::filesystem::path path_;
    std::shared_ptr<const std::string> bytes_ = std::make_shared<const std::string>(); // never null
    std::uint8_t version_ = kDefaultSutraFileVersion;
    std::uint8_t hdrByte8_ = kDefaultHdrByte8;
    ViewSlots slots_ = ViewSlots::olderOrder();
    DvnViewCaptions captions_;
    int sutraCount_ = 0;
    std::vector<SutraSlot> sutras_; // index 0 unused
    // What every list says of a sūtra: its reference, numbers and captions.
    struct Listed {
        bool roman = false;
        bool dvn = false;
        std::string reference;
        std::string captionE;
        std::string captionD;
        KaumudiNumbers numbers;
    };
    // The lists the browser shows first (E0 and D0) are made when the file is read; the others,
    // which need sorting, when one of them is first asked for, from `listed_`.
    mutable std::vector<std::vector<IndexEntry>> lists_;
    mutable std::vector<Listed> listed_;
    mutable bool otherListsBuilt_ = true;
    WordIndex wordIndex_;
};

// `loadSutraFile`: opens the file, offers to upgrade a file of version 11 or less (through the
// prompter: "Lower version of data file loaded save it for new?"; Yes converts it and loads the
// converted file), and loads the word index `rurire.idx` beside it.
LoadOutcome loadSutraFile(SutraCorpus& corpus, const std::filesystem::path& sutraFilePath, const LoadOptions& options = {});

// The reading half of `loadSutraFile`, which asks nothing: the sūtra file read into a corpus of its
// own and, unless the file is of version 11 or less (whose upgrade rewrites the file first), the
// word index beside it. It touches nothing shared, so it may run on another thread while the caller
// goes on; `loadSutraFile` below then finishes the load on the caller's thread.
struct SutraFileRead {
    std::filesystem::path path;
    SutraCorpus corpus;
    LoadOutcome outcome;    // of opening the file
    bool wordIndexRead = false; // the word index was read (or tried) with the file
    WordIndex wordIndex;
    bool wordIndexLoaded = false;
    std::string wordIndexError;
};
SutraFileRead readSutraFile(const std::filesystem::path& sutraFilePath, bool loadWordIndex);

// `loadSutraFile` on what `readSutraFile` read: the corpus takes it over, then the upgrade question
// and the word index (read now when it was not read with the file) follow as in `loadSutraFile`.
LoadOutcome loadSutraFile(SutraCorpus& corpus, SutraFileRead&& read, const LoadOptions& options = {});

// `cutAtWord`: the text cut before its last blank or "-"; the whole text when it has neither or
// when the last one is its first character.
std::string cutAtWord(std::string_view text);
// The index caption of a view text: its first line, cut at 35 (Roman) or 55 (Devanagari)
// characters with " ..." added, leading blanks removed.
std::string makeIndexCaption(std::string_view sutraView, bool devanagari);
// A number right-aligned in five characters.
std::string right5(std::uint32_t n);

// The message texts of the loader.
inline constexpr std::string_view kWrongSignatureTitle = "Unknown File Format";
inline constexpr std::string_view kWrongSignatureText = "Invalid File(s) Found.\rReinstall the Software and Try.";
inline constexpr std::string_view kUpgradeQuestionTitle = "Older version";
inline constexpr std::string_view kUpgradeQuestionText = "Lower version of data file loaded save it for new?";

} // namespace morvena
