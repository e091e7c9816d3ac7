#pragma once

// Layout of the sūtra file `sutra.pni`: the 14-byte header, the records of every sūtra, the
// directory of 6-byte entries that ends the file, and the base-255 numbers used for positions,
// lengths and commentary numbers. Everything here works on bytes: texts are stored one byte per
// character in the program's own 8-bit encodings and are never converted on the way.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

inline constexpr int kMaxSutras = 4500;
inline constexpr int kSutraHeaderSize = 14;
inline constexpr std::uint32_t kFirstRecordPosition = 15;  // positions in the file count from 1
// The largest position a 3-byte number of the writers can hold.
inline constexpr std::uint64_t kMaxSutraFilePosition = 8'355'839;
// The largest valid sūtra file: records up to the last writable position, then a directory of a
// Roman and a Devanagari entry for each of the most sūtras a file may hold.
inline constexpr std::uint64_t kMaxSutraFileSize = kMaxSutraFilePosition + 6ull * 2 * 4500;
inline constexpr int kMaxNum2 = 32767;                     // largest record length a writer accepts
inline constexpr std::int64_t kMaxNum3 = 8355839;          // largest position a writer accepts
inline constexpr std::string_view kSutraSignature = "QZPNI";
inline constexpr std::uint8_t kCurrentSutraFileVersion = 12;
inline constexpr std::uint8_t kDefaultSutraFileVersion = 11; // what the program holds before a file is read
inline constexpr std::uint8_t kDefaultHdrByte8 = 27;
inline constexpr std::string_view kSutraFileName = "sutra.pni";
inline constexpr char kNoBreakSpace = '\xA0';               // U+00A0 as a byte of the 8-bit encodings

inline constexpr int kRomanFieldCount = 17;  // fields 0..16 of a Roman record
inline constexpr int kDvnFieldCount = 8;     // fields 1..8 of a Devanagari record
inline constexpr int kKaumudiBlockField = 11;
inline constexpr int kKaumudiBlockSize = 8;

// ---- base-255 numbers ----------------------------------------------------------------------

// Value of a 2- or 3-byte number, lowest digit first. Every byte is a digit (255 included); the
// digits are only summed. Missing bytes (a shorter view) count as 0.
std::uint32_t decodeNum2(std::string_view digits);
std::uint32_t decodeNum3(std::string_view digits);

// The 3-byte number at `position` (counted from 1) of the file's bytes. -1 when the three bytes
// do not all lie inside the file.
std::int32_t readNum3(std::string_view fileBytes, std::uint32_t position);

// The writers' digits: 2 bytes for 0 <= n <= 32767, 3 bytes for 0 <= n <= 8,355,839.
// Throws std::out_of_range outside those bounds; callers check with fitsNum2 / fitsNum3 first.
std::string encodeNum2(std::int64_t n);
std::string encodeNum3(std::int64_t n);
inline bool fitsNum2(std::int64_t n) { return n >= 0 && n <= kMaxNum2; }
inline bool fitsNum3(std::int64_t n) { return n >= 0 && n <= kMaxNum3; }

// ---- directory ------------------------------------------------------------------------------

enum class RecordKind : std::uint8_t { Roman = 1, Devanagari = 2 };

struct SutraDirEntry {
    std::uint32_t position = 0; // 1-based; 0 = the sūtra has a number but no record
    std::uint32_t length = 0;
    std::uint8_t kind = 0;      // 1 Roman, 2 Devanagari, anything else is skipped by readers
};

// The 6 bytes of one entry. The caller has checked the position and length with fitsNum3/fitsNum2.
std::string encodeDirEntry(const SutraDirEntry& entry);
SutraDirEntry decodeDirEntry(std::string_view sixBytes);

// ---- header ---------------------------------------------------------------------------------

// "QZPNI", the version byte, byte 0, byte 8, six blanks: the header as the writers start it, with
// the directory position still blank.
std::string makeSutraHeader(std::uint8_t version, std::uint8_t hdrByte8);

// ---- records --------------------------------------------------------------------------------

// Roman record (`SutraRecordE`) split into its 17 fields. Field 0 is the reference, 1..10 the view
// texts by slot, 11 the 8-byte `KaumudiNumbers` block (taken by its length, since its digits may
// be byte 0), 12..14 empty, 15 and 16 the two texts that travel with the record. A record cut short
// gives empty fields (and a short block) for what is missing.
using RomanRecordFields = std::array<std::string, kRomanFieldCount>;
RomanRecordFields splitRomanRecord(std::string_view record);
// Joins 17 fields into a record, every field followed by byte 0. Field 11 is written as exactly 8
// bytes: a shorter block is padded with byte 0, a longer one cut.
std::string joinRomanRecord(const RomanRecordFields& fields);
// One field of a Roman record without copying it (as splitRomanRecord would give it).
std::string_view romanRecordField(std::string_view record, int field);
// True when the record has the byte 0 that ends field 0 (the reference).
bool romanRecordHasReference(std::string_view record);

// Devanagari record (`SutraRecordD`): fields 1..8 by slot, stored at index 0..7.
using DvnRecordFields = std::array<std::string, kDvnFieldCount>;
DvnRecordFields splitDvnRecord(std::string_view record);
std::string joinDvnRecord(const DvnRecordFields& fields);
// Field 1..8 of a Devanagari record without copying it.
std::string_view dvnRecordField(std::string_view record, int field);

// The view fields of the loaded sūtra, indexed by view slot as the composer reads them:
// element f holds field f of the Roman record (`sutraFieldsE`) or of the Devanagari record counted
// from 1 (`sutraFieldsD`). Index 0 is unused; indices 17..20 stay empty.
using SutraFields = std::array<std::string, 21>;
// Raw fields, without any trimming: Roman fields 1..16 (11 = the number block), Devanagari 1..8.
SutraFields romanRecordToFields(std::string_view record);
SutraFields dvnRecordToFields(std::string_view record);

// The four commentary numbers of a `KaumudiNumbers` block: Kāśikā, Siddhānta, Madhya, Laghu.
struct KaumudiNumbers {
    std::uint32_t kashika = 0;
    std::uint32_t siddhanta = 0;
    std::uint32_t madhya = 0;
    std::uint32_t laghu = 0;
};
KaumudiNumbers decodeKaumudiNumbers(std::string_view block);
// The block of four numbers; each must fit in 2 bytes (std::out_of_range otherwise).
std::string encodeKaumudiNumbers(const KaumudiNumbers& numbers);

// ---- view slots -----------------------------------------------------------------------------

// The slot (Roman field number, Devanagari field number counted from 1) of each view. Files of
// version 11 or less keep AnuVritti in slot 8; newer files in slot 3.
struct ViewSlots {
    int idxSutra = 1;
    int idxSandhi = 2; // Pada-Patha
    int idxVartika = 3;
    int idxKashika = 4;
    int idxSiddhanta = 5;
    int idxMadhya = 6;
    int idxLaghu = 7;
    int idxAnuVritti = 8;
    int idxTranslation = 9;
    int idxExplanation = 10;

    static ViewSlots olderOrder();   // version 11 or less (the start-up order)
    static ViewSlots currentOrder(); // version above 11
    static ViewSlots forVersion(std::uint8_t version);
    bool operator==(const ViewSlots&) const = default;
};

// The views in the fixed order the composer shows them.
enum class View { Sutra, PadaPatha, AnuVritti, Vartika, Kashika, Siddhanta, Madhya, Laghu, Translation, Explanation };
int slotOf(const ViewSlots& slots, View view);

// The Devanagari names of the first eight views in `DvnEncoding`, indexed 1..8 by slot.
using DvnViewCaptions = std::array<std::string, 9>;
DvnViewCaptions dvnViewCaptionsFor(const ViewSlots& slots);

// ---- older byte assignment (files of version 11 or less) ------------------------------------

// Maps Roman text from the older byte assignment of the diacritic letters to `RomanEncoding`.
std::string convertCodePage(std::string_view text);

// ---- files beside the sūtra file ------------------------------------------------------------

// `sutra.pn~`: the sūtra file's own path with its last three characters replaced by "pn~".
std::filesystem::path sutraBackupPath(const std::filesystem::path& sutraFile);
// The working copy in the sūtra file's folder: `.morvena-tmp-<process id>-sutra.tmp`, so two
// running copies of the program never fill one working copy, and a later start can remove what a
// process that has ended left behind.
std::filesystem::path sutraWorkingCopyPath(const std::filesystem::path& sutraFile);

// ---- writing a whole file -------------------------------------------------------------------

// One sūtra's records as a writer lays them down. An empty string means "no record".
struct SutraRecordPair {
    std::string roman;
    std::string devanagari;
};

// Builds the bytes of a complete sūtra file: the header, the records of sūtras 1, 2, … in order,
// the directory and the directory position in bytes 10-12. A sūtra without a Roman record that is
// followed by further sūtras gets a Roman entry at position 0, so the numbering of the later
// sūtras does not shift. False with `error` set when a record is longer than 32767 bytes, a
// position passes 8,355,839, or a Roman record lacks the byte 0 that ends its reference (the loader
// would refuse such a file).
bool buildSutraFileBytes(const std::vector<SutraRecordPair>& sutras, std::uint8_t version, std::uint8_t hdrByte8,
                         std::string& out, std::string* error);

} // namespace morvena
