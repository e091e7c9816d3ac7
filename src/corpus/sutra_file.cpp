/*
 * Encodes and decodes the sūtra file in memory, from single base-255 numbers up to a complete file
 * image. Records are split and joined at byte 0, except for the number block of a Roman record,
 * which is taken by length. buildSutraFileBytes sits on top: it lays down the header and records,
 * gathers the directory entries beside them and fills in the directory position last. Splitting
 * and digit decoding tolerate short input, while the number encoders throw when out of range, so
 * the builder checks each number first. Nothing here opens a file or keeps state between calls.
 */
#include "corpus/sutra_file.h"

#include "corpus/atomic_write.h"

#include <stdexcept>

namespace morvena {

namespace {

// Reading past the end gives digit 0, which lets the decoders take short views. The unsigned cast
// matters where char is signed: byte 200 would otherwise count as -56.
std::uint8_t byteAt(std::string_view s, std::size_t i)
{
    return i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0;
}

std::string bytesOf(std::initializer_list<int> values)
{
    std::string s;
    s.reserve(values.size());
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

} // namespace

// Bytes 45, 1 give 45 + 255 * 1 = 300. Since digit 255 is allowed, 255, 0 and 0, 1 both decode to
// 255.
std::uint32_t decodeNum2(std::string_view digits)
{
    return byteAt(digits, 0) + 255u * byteAt(digits, 1);
}

std::uint32_t decodeNum3(std::string_view digits)
{
    return byteAt(digits, 0) + 255u * byteAt(digits, 1) + 65025u * byteAt(digits, 2);
}

std::int32_t readNum3(std::string_view fileBytes, std::uint32_t position)
{
    // The sum is widened to 64 bits so that a position near the top of the 32-bit range cannot
    // wrap and pass. Position 10 reads offsets 9 to 11 and needs at least 12 bytes.
    if (position < 1 || static_cast<std::uint64_t>(position) + 2 > fileBytes.size())
        return -1;
    return static_cast<std::int32_t>(decodeNum3(fileBytes.substr(position - 1, 3)));
}

std::string encodeNum2(std::int64_t n)
{
    if (!fitsNum2(n))
        throw std::out_of_range("number " + std::to_string(n) + " does not fit in 2 bytes");
    std::string out(2, '\0');
    // Values up to 255 stay in the low byte, so 255 is written as 255, 0. From 256 on the number
    // is divided: 300 gives q = 1 and low byte 45. The largest value, 32767, gives 127, 128, so
    // both digits fit a byte.
    if (n < 256) {
        out[0] = static_cast<char>(n);
    } else {
        const std::int64_t q = n / 255;
        out[0] = static_cast<char>(n - 255 * q);
        out[1] = static_cast<char>(q);
    }
    return out;
}

std::string encodeNum3(std::int64_t n)
{
    if (!fitsNum3(n))
        throw std::out_of_range("number " + std::to_string(n) + " does not fit in 3 bytes");
    std::string out(3, '\0');
    if (n < 256) {
        out[0] = static_cast<char>(n);
        return out;
    }
    const std::int64_t q1 = n / 255;
    out[0] = static_cast<char>(n - 255 * q1);
    // The second digit may also reach 255 before a third is used. For 70000, q1 is 274 and the low
    // byte 130; 274 then splits into 19 and q2 = 1, and 130 + 255 * 19 + 65025 = 70000.
    if (q1 < 256) {
        out[1] = static_cast<char>(q1);
    } else {
        const std::int64_t q2 = q1 / 255;
        out[1] = static_cast<char>(q1 - 255 * q2);
        out[2] = static_cast<char>(q2);
    }
    return out;
}

std::string encodeDirEntry(const SutraDirEntry& entry)
{
    std::string out = encodeNum3(entry.position);
    out += encodeNum2(entry.length);
    out.push_back(static_cast<char>(entry.kind));
    return out;
}

SutraDirEntry decodeDirEntry(std::string_view sixBytes)
{
    SutraDirEntry e;
    e.position = decodeNum3(sixBytes.substr(0, 3));
    // substr throws when its start lies past the end, so an entry cut before its length needs this
    // test.
    e.length = decodeNum2(sixBytes.size() > 3 ? sixBytes.substr(3, 2) : std::string_view{});
    e.kind = byteAt(sixBytes, 5);
    return e;
}

std::string makeSutraHeader(std::uint8_t version, std::uint8_t hdrByte8)
{
    std::string h(kSutraSignature);
    h.push_back(static_cast<char>(version));
    h.push_back('\0');
    h.push_back(static_cast<char>(hdrByte8));
    // The blanks fill positions 9 to 14. buildSutraFileBytes overwrites only 10 to 12, so 9, 13
    // and 14 stay blank.
    h.append(6, ' ');
    return h;
}

namespace {

// Takes `count` fields from `pos` on, each ending at a byte 0. A field without its byte 0 takes
// what is left, and the record ends there. Returns the position after the last byte 0 taken, or
// npos when the record ended first.
std::size_t takeFields(std::string_view record, std::size_t pos, std::string* fields, int count)
{
    for (int f = 0; f < count; ++f) {
        if (pos >= record.size())
            return std::string_view::npos;
        const std::size_t end = record.find('\0', pos);
        if (end == std::string_view::npos) {
            fields[f] = std::string(record.substr(pos));
            return std::string_view::npos;
        }
        fields[f] = std::string(record.substr(pos, end - pos));
        pos = end + 1;
    }
    return pos;
}

} // namespace

RomanRecordFields splitRomanRecord(std::string_view record)
{
    RomanRecordFields fields;
    // Fields 0..10 end at byte 0.
    std::size_t pos = takeFields(record, 0, fields.data(), kKaumudiBlockField);
    if (pos == std::string_view::npos)
        return fields;
    // Field 11: the number block by its fixed length, then its own byte 0.
    fields[kKaumudiBlockField] = std::string(record.substr(pos, kKaumudiBlockSize));
    // Steps over the block and its closing byte 0. If the record was cut inside the block, pos now
    // lies past the end and takeFields returns at once, leaving fields 12 to 16 empty.
    pos += kKaumudiBlockSize + 1;
    takeFields(record, pos, fields.data() + kKaumudiBlockField + 1, kRomanFieldCount - kKaumudiBlockField - 1);
    return fields;
}

std::string joinRomanRecord(const RomanRecordFields& fields)
{
    std::string out;
    std::size_t total = 0;
    for (const auto& f : fields)
        total += f.size() + 1;
    out.reserve(total + kKaumudiBlockSize);
    for (int f = 0; f < kRomanFieldCount; ++f) {
        if (f == kKaumudiBlockField) {
            std::string block = fields[f].substr(0, kKaumudiBlockSize);
            block.resize(kKaumudiBlockSize, '\0');
            out += block;
        } else {
            out += fields[f];
        }
        out.push_back('\0');
    }
    return out;
}

namespace {

// The field that starts at `pos` and ends at the next byte 0 (or the end of the record).
std::string_view fieldAt(std::string_view record, std::size_t pos)
{
    if (pos >= record.size())
        return {};
    const std::size_t end = record.find('\0', pos);
    return record.substr(pos, (end == std::string_view::npos ? record.size() : end) - pos);
}

// Start of the field after `skip` byte-0 separators from `pos`; npos when the record ends first.
std::size_t skipFields(std::string_view record, std::size_t pos, int skip)
{
    // With a skip of 0 the loop does not run and pos comes back unchecked, even past the end;
    // fieldAt therefore tests it again.
    for (int i = 0; i < skip; ++i) {
        if (pos >= record.size())
            return std::string_view::npos;
        const std::size_t end = record.find('\0', pos);
        if (end == std::string_view::npos)
            return std::string_view::npos;
        pos = end + 1;
    }
    return pos;
}

} // namespace

// The view points into the record's own bytes, so those must outlive it. A missing field and an
// empty one look the same to the caller.
std::string_view romanRecordField(std::string_view record, int field)
{
    if (field < 0 || field >= kRomanFieldCount)
        return {};
    if (field <= 10) {
        const std::size_t pos = skipFields(record, 0, field);
        return pos == std::string_view::npos ? std::string_view{} : fieldAt(record, pos);
    }
    const std::size_t block = skipFields(record, 0, kKaumudiBlockField);
    if (block == std::string_view::npos || block >= record.size())
        return {};
    if (field == kKaumudiBlockField)
        return record.substr(block, kKaumudiBlockSize);
    // The count restarts behind the block, because a digit 0 inside it would pass for a separator.
    // Field 14 is then 14 - 12 = 2 separators further on.
    const std::size_t pos = skipFields(record, block + kKaumudiBlockSize + 1, field - 12);
    return pos == std::string_view::npos ? std::string_view{} : fieldAt(record, pos);
}

std::string_view dvnRecordField(std::string_view record, int field)
{
    if (field < 1 || field > kDvnFieldCount)
        return {};
    const std::size_t pos = skipFields(record, 0, field - 1);
    return pos == std::string_view::npos ? std::string_view{} : fieldAt(record, pos);
}

bool romanRecordHasReference(std::string_view record)
{
    return record.find('\0') != std::string_view::npos;
}

DvnRecordFields splitDvnRecord(std::string_view record)
{
    DvnRecordFields fields;
    takeFields(record, 0, fields.data(), kDvnFieldCount);
    return fields;
}

std::string joinDvnRecord(const DvnRecordFields& fields)
{
    std::string out;
    for (const auto& f : fields) {
        out += f;
        out.push_back('\0');
    }
    return out;
}

SutraFields romanRecordToFields(std::string_view record)
{
    SutraFields out;
    const RomanRecordFields f = splitRomanRecord(record);
    for (int i = 1; i < kRomanFieldCount; ++i)
        out[i] = f[i];
    return out;
}

SutraFields dvnRecordToFields(std::string_view record)
{
    SutraFields out;
    const DvnRecordFields f = splitDvnRecord(record);
    // splitDvnRecord keeps field 1 at index 0, but here it goes to index 1, so one slot number
    // works for Roman and Devanagari fields alike.
    for (int i = 0; i < kDvnFieldCount; ++i)
        out[i + 1] = f[i];
    return out;
}

KaumudiNumbers decodeKaumudiNumbers(std::string_view block)
{
    // The test keeps substr from throwing on a short block. With 3 bytes, the second number comes
    // from its low digit alone and the last two are 0.
    auto group = [&](std::size_t i) { return i < block.size() ? decodeNum2(block.substr(i, 2)) : 0u; };
    KaumudiNumbers k;
    k.kashika = group(0);
    k.siddhanta = group(2);
    k.madhya = group(4);
    k.laghu = group(6);
    return k;
}

std::string encodeKaumudiNumbers(const KaumudiNumbers& numbers)
{
    return encodeNum2(numbers.kashika) + encodeNum2(numbers.siddhanta) + encodeNum2(numbers.madhya)
        + encodeNum2(numbers.laghu);
}

ViewSlots ViewSlots::olderOrder()
{
    return ViewSlots{};
}

ViewSlots ViewSlots::currentOrder()
{
    // Slots 1, 2, 9 and 10 are the same in both orders. AnuVritti moves from 8 to 3, which pushes
    // the views in slots 3 to 7 up by one. The record conversions in the writer apply the same
    // move and must agree with it.
    ViewSlots s;
    s.idxSutra = 1;
    s.idxSandhi = 2;
    s.idxAnuVritti = 3;
    s.idxVartika = 4;
    s.idxKashika = 5;
    s.idxSiddhanta = 6;
    s.idxMadhya = 7;
    s.idxLaghu = 8;
    s.idxTranslation = 9;
    s.idxExplanation = 10;
    return s;
}

ViewSlots ViewSlots::forVersion(std::uint8_t version)
{
    return version > kDefaultSutraFileVersion ? currentOrder() : olderOrder();
}

int slotOf(const ViewSlots& s, View view)
{
    switch (view) {
    case View::Sutra: return s.idxSutra;
    case View::PadaPatha: return s.idxSandhi;
    case View::AnuVritti: return s.idxAnuVritti;
    case View::Vartika: return s.idxVartika;
    case View::Kashika: return s.idxKashika;
    case View::Siddhanta: return s.idxSiddhanta;
    case View::Madhya: return s.idxMadhya;
    case View::Laghu: return s.idxLaghu;
    case View::Translation: return s.idxTranslation;
    case View::Explanation: return s.idxExplanation;
    }
    return 0;
}

DvnViewCaptions dvnViewCaptionsFor(const ViewSlots& s)
{
    // Captions are placed by slot, so they follow the order of the file's version. The slots used
    // here must lie in 1..8: the array has 9 elements, and translation and explanation at 9 and 10
    // would fall outside it.
    DvnViewCaptions c;
    c[s.idxSutra] = bytesOf({107, 242, 112, 36, 242, 98});
    c[s.idxSandhi] = bytesOf({103, 242, 111, 103, 242, 242, 34, 235});
    c[s.idxVartika] = bytesOf({74, 242, 242, 242, 120, 106, 242, 105, 242, 192, 235});
    c[s.idxKashika] = bytesOf({105, 242, 192, 242, 242, 101, 77, 242, 105, 242, 192, 242});
    c[s.idxSiddhanta] = bytesOf({242, 101, 107, 242, 254, 242, 114, 106, 242, 105, 242, 192, 242, 115, 99, 242, 102, 111, 242, 109});
    c[s.idxMadhya] = bytesOf({99, 242, 79, 176, 242, 105, 242, 192, 242, 115, 99, 242, 102, 111, 242, 109});
    c[s.idxLaghu] = bytesOf({113, 242, 73, 242, 102, 105, 242, 192, 242, 115, 99, 242, 102, 111, 242, 109});
    c[s.idxAnuVritti] = bytesOf({68, 242, 114, 242, 102, 74, 242, 61, 242, 101, 202, 242, 235});
    return c;
}

std::string convertCodePage(std::string_view text)
{
    // Old byte -> RomanEncoding byte, for old codes 192..212 and 224..244.
    static constexpr unsigned char kLow[21] = {193, 197, 205, 216, 188, 195, 204, 138, 210, 222, 209,
                                               221, 208, 213, 136, 159, 218, 211, 190, 186, 138};
    static constexpr unsigned char kHigh[21] = {225, 229, 237, 248, 189, 227, 236, 154, 242, 254, 241,
                                                253, 240, 245, 137, 255, 250, 243, 191, 197, 154};
    std::string out(text);
    // Text must pass through here only once: 192 becomes 193, and a second pass would turn that
    // into 197. Bytes outside the two ranges stay as they are, byte 0 among them, so a joined
    // record keeps its length and its separators.
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 192 && b <= 212)
            ch = static_cast<char>(kLow[b - 192]);
        else if (b >= 224 && b <= 244)
            ch = static_cast<char>(kHigh[b - 224]);
    }
    return out;
}

std::filesystem::path sutraBackupPath(const std::filesystem::path& sutraFile)
{
    std::string s = sutraFile.string();
    if (s.size() >= 3)
        s.replace(s.size() - 3, 3, "pn~");
    else
        s = "pn~";
    return std::filesystem::path(s);
}

// Sharing the folder of the sūtra file keeps the final rename within one file system.
std::filesystem::path sutraWorkingCopyPath(const std::filesystem::path& sutraFile)
{
    return sutraFile.parent_path()
        / (std::string(kTemporaryPrefix) + std::to_string(currentProcessId()) + "-sutra.tmp");
}

bool buildSutraFileBytes(const std::vector<SutraRecordPair>& sutras, std::uint8_t version, std::uint8_t hdrByte8,
                         std::string& out, std::string* error)
{
    // The error pointer may be null. The caller's out is assigned only after the last check, so a
    // failed build leaves it unchanged.
    auto fail = [&](std::string text) {
        if (error)
            *error = std::move(text);
        return false;
    };
    if (sutras.size() > static_cast<std::size_t>(kMaxSutras))
        return fail("More than " + std::to_string(kMaxSutras) + " sūtras cannot be written.");

    // The last sūtra with any record: sūtras after it are written as nothing.
    std::size_t last = 0;
    // With records for sūtras 1 and 3 out of 5, last becomes 3: sūtra 2 gets a placeholder entry
    // below, 4 and 5 get nothing.
    for (std::size_t i = 0; i < sutras.size(); ++i)
        if (!sutras[i].roman.empty() || !sutras[i].devanagari.empty())
            last = i + 1;

    std::size_t total = kSutraHeaderSize;
    for (std::size_t i = 0; i < last; ++i)
        total += sutras[i].roman.size() + sutras[i].devanagari.size() + 12;
    std::string bytes;
    bytes.reserve(total);
    bytes = makeSutraHeader(version, hdrByte8);
    std::string directory;
    directory.reserve(last * 12);

    // Tracks the 1-based position of the next record. A first sūtra with 100 Roman and 50
    // Devanagari bytes gets positions 15 and 115, and a directory following it would start at 165.
    std::int64_t writePos = kFirstRecordPosition;
    for (std::size_t i = 0; i < last; ++i) {
        const SutraRecordPair& s = sutras[i];
        const int n = static_cast<int>(i + 1);
        for (const std::string* rec : {&s.roman, &s.devanagari}) {
            const bool roman = rec == &s.roman;
            if (rec->empty()) {
                // A sūtra without a Roman record still takes its number, so later sūtras keep theirs.
                if (roman)
                    directory += encodeDirEntry({0, 0, static_cast<std::uint8_t>(RecordKind::Roman)});
                continue;
            }
            if (roman && !romanRecordHasReference(*rec))
                return fail("The Roman record of sūtra " + std::to_string(n) + " has no reference (no byte 0 after it).");
            if (!fitsNum2(static_cast<std::int64_t>(rec->size())))
                return fail("The " + std::string(roman ? "Roman" : "Devanagari") + " record of sūtra " + std::to_string(n)
                            + " is " + std::to_string(rec->size()) + " bytes long; a record can hold at most "
                            + std::to_string(kMaxNum2) + " bytes.");
            // Must be tested before encodeDirEntry, which would throw on such a position instead
            // of returning false.
            if (!fitsNum3(writePos))
                return fail("The sūtra file would grow past " + std::to_string(kMaxNum3) + " bytes at sūtra "
                            + std::to_string(n) + ".");
            directory += encodeDirEntry({static_cast<std::uint32_t>(writePos), static_cast<std::uint32_t>(rec->size()),
                                         static_cast<std::uint8_t>(roman ? RecordKind::Roman : RecordKind::Devanagari)});
            bytes += *rec;
            writePos += static_cast<std::int64_t>(rec->size());
        }
    }
    // writePos is now the start of the directory. The loop tested only where each record starts,
    // so the last record can still have pushed this past the limit.
    if (!fitsNum3(writePos))
        return fail("The sūtra file would grow past " + std::to_string(kMaxNum3) + " bytes.");
    bytes += directory;
    const std::string dirPos = encodeNum3(writePos);
    bytes.replace(9, 3, dirPos);
    out = std::move(bytes);
    return true;
}

} // namespace morvena
