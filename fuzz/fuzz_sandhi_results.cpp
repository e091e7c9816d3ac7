// The Sandhi Results File reader and writer: arbitrary bytes read as a results file, written back
// and read again. Opening must leave the file exactly as it was, a refusal must say why, and what
// was read once must survive a save byte for byte: the same results, in order, with their check
// marks.
//
// Most runs read with a lowered limit, so that inputs on both sides of it are read. About one run
// in two thousand (picked by a hash of the input) reads, at a limit far above any input, a file
// made of the input followed by blanks to one byte under that limit, to the limit or one byte
// over it; blanks after the last record change nothing that is read from it. The run one byte
// over also gives the reader, at the program's own limit, a file one byte longer than that limit
// (the input, then a hole: no byte of it is written or read), which is refused for its size and
// left as it was. The padded file is kept far below the program's limit so that such a run stays
// well inside the fuzzer's time for one input under the sanitizers on a busy machine. What was
// read is saved; in about one run in eight it is saved once more where the write is
// refused (a read-only folder, a folder that is a file, a disk that fills part way): that save
// fails with the name of the file chosen and the reason, and leaves the file that was there and
// no temporary file behind.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/resource.h>
#include <unistd.h>

#include "corpus/atomic_write.h"
#include "engine/sandhi_results.h"
#include "support/fuzz_temp_file.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kLoweredLimit = 4096;
// The limit of the padded runs: far above the inputs the fuzzer makes (at most 80 KiB).
constexpr std::uint64_t kPaddedLimit = 1u << 20;
static_assert(kPaddedLimit < morvena::kMaxSandhiResultsFileSize);

// Rows as a derivation writes them start with a step label and hold no backslash; a row that
// starts with "-" or "~" or holds a backslash could run into the separators around it.
bool rowsFitTheFormat(const std::vector<morvena::SandhiResultItem>& items)
{
    for (const auto& item : items)
        for (const auto* rows : {&item.detailRows, &item.briefRows})
            for (const std::string& row : *rows)
                if (row.front() == '-' || row.front() == '~' || row.find('\\') != std::string::npos)
                    return false;
    return true;
}

// True when the last separator met reading `input` from its start ends it, blanks aside. A text
// that only looks so at its end (as "\\\~\~\" does, where reading forward finds the separator
// two bytes early and "~\" is left after it) has a record cut off, and blanks after it join that
// record.
bool endsWithAWholeRecord(std::string_view input)
{
    const std::string_view separator = morvena::kSandhiRecordSeparator;
    const std::size_t end = input.find_last_not_of(' ');
    if (end == std::string_view::npos)
        return false;
    std::size_t after = std::string_view::npos;
    for (std::size_t at = input.find(separator); at != std::string_view::npos;
         at = input.find(separator, at + separator.size()))
        after = at + separator.size();
    return after == end + 1;
}

fs::path savedInput(std::string_view bytes, const char* name)
{
    return morvena::fuzz::writeInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), name);
}

// Saves `items` (whose text is `text`, within the limit) where the write is refused, the way
// picked by `how`.
void saveWhereTheWriteIsRefused(const std::vector<morvena::SandhiResultItem>& items, const std::string& text,
                                std::size_t how)
{
    enum Refusal { ReadOnlyFolder, FolderIsAFile, DiskFillsPartWay };
    Refusal kind = static_cast<Refusal>(how % 3);
    // The superuser writes into any folder; a write of fewer than two bytes cannot stop part way.
    if ((kind == ReadOnlyFolder && ::geteuid() == 0) || (kind == DiskFillsPartWay && text.size() < 2))
        kind = FolderIsAFile;

    const fs::path folder = savedInput({}, "refusing").parent_path() / "refusing.d";
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const fs::path there = folder / "results.srf";
    const std::string old = "0x//A1\xA0y\\\\\\-\\\\~\\";
    if (!morvena::writeFileBytes(there, old))
        __builtin_trap();
    fs::path chosen = there;
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    if (kind == ReadOnlyFolder) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace, ec);
    } else if (kind == FolderIsAFile) {
        chosen = there / "results.srf";
    } else {
        // No file of this process may grow past half the text while it is written.
        rlimit small = before;
        small.rlim_cur = text.size() / 2;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    std::string error;
    const bool written = morvena::writeSandhiResultsFile(chosen, items, &error);
    if (kind == DiskFillsPartWay)
        ::setrlimit(RLIMIT_FSIZE, &before);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    if (written || error.find(chosen.string() + ": ") == std::string::npos
        || error.find(morvena::kTemporaryPrefix) != std::string::npos)
        __builtin_trap();
    std::string after;
    if (!morvena::readFileBytes(there, after) || after != old)
        __builtin_trap();
    if (std::distance(fs::directory_iterator(folder), fs::directory_iterator()) != 1)
        __builtin_trap();
}

// The reader at the program's own limit, given a file of `input` followed by a hole to one byte
// over that limit: refused for its size, with nothing read into the items, and the file left as
// it was.
void refuseOneByteOverTheProgramsLimit(std::string_view input)
{
    const fs::path path = savedInput(input, "beyond.srf");
    const std::uintmax_t beyond = morvena::kMaxSandhiResultsFileSize + 1;
    std::error_code ec;
    fs::resize_file(path, beyond, ec);
    if (ec)
        return; // a folder that cannot hold it: nothing to read
    std::vector<morvena::SandhiResultItem> items;
    std::string error;
    if (morvena::readSandhiResultsFile(path, items, &error) || !items.empty()
        || error.find(std::to_string(beyond) + " bytes long") == std::string::npos)
        __builtin_trap();
    std::string head(input.size(), '\0');
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const bool same = f && fs::file_size(path, ec) == beyond && !ec
        && std::fread(head.data(), 1, head.size(), f) == head.size() && head == input;
    if (f)
        std::fclose(f);
    if (!same)
        __builtin_trap();
    fs::remove(path, ec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bool atTheLimit = size > 0 && morvena::fuzz::oneInputIn(2048, data, size);
    const std::uint64_t limit = atTheLimit ? kPaddedLimit : kLoweredLimit;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string text(input);
    if (atTheLimit)
        text = morvena::fuzz::paddedTo(input, {}, static_cast<std::size_t>(limit) - 1 + data[0] % 3);
    if (atTheLimit && text.size() > limit)
        refuseOneByteOverTheProgramsLimit(input);
    const auto path = savedInput(text, "results.srf");
    std::vector<morvena::SandhiResultItem> items;
    std::string error;
    const bool opened = morvena::readSandhiResultsFile(path, items, &error, limit);
    if ((opened && (text.size() <= 1 || text.size() > limit || items.empty()))
        || (!opened && (error.empty() || !items.empty())))
        __builtin_trap();
    std::string after;
    if (!morvena::readFileBytes(path, after) || after != text)
        __builtin_trap();

    // (A file at the limit is not parsed twice: the reader's items stand for it.)
    const auto parsed = opened && atTheLimit ? items : morvena::parseSandhiResults(text);
    if (opened && parsed != items)
        __builtin_trap();
    if (atTheLimit && endsWithAWholeRecord(input) && parsed != morvena::parseSandhiResults(input))
        __builtin_trap();
    if (!rowsFitTheFormat(parsed))
        return 0;
    // Saving what was opened and opening it again gives the same bytes: the file the program
    // wrote round-trips byte for byte.
    const std::string saved = morvena::formatSandhiResults(parsed);
    const auto again = morvena::parseSandhiResults(saved);
    if (morvena::formatSandhiResults(again) != saved)
        __builtin_trap();
    if (again.size() != parsed.size())
        __builtin_trap();
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        // A result read with its head keeps check mark and result through a save.
        // (A result that ends in "/" runs into the "//" after it; the engine writes none.)
        if (!parsed[i].pair.empty() && (parsed[i].result.empty() || parsed[i].result.back() != '/') &&
            (again[i].checked != parsed[i].checked || again[i].result != parsed[i].result))
            __builtin_trap();
    }
    // What the program wrote opens again: it ends with a whole record. A save beyond the limit is
    // refused with its reason.
    const fs::path savedPath = path.parent_path() / "saved.srf";
    const bool savedOk = morvena::writeSandhiResultsFile(savedPath, parsed, &error, limit);
    if (savedOk != (saved.size() <= limit) || (!savedOk && error.empty()))
        __builtin_trap();
    if (savedOk && saved.size() > 1 && !parsed.empty()) {
        std::vector<morvena::SandhiResultItem> reopened;
        if (!morvena::readSandhiResultsFile(savedPath, reopened, &error, limit))
            __builtin_trap();
    }
    if (savedOk && morvena::fuzz::oneInputIn(8, data, size))
        saveWhereTheWriteIsRefused(parsed, saved, size);
    return 0;
}
