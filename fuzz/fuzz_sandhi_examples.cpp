// The Sandhi examples reader: arbitrary bytes read as sandhi.smp. The pairs read must come back
// unchanged from the text written for them, and the store must keep an added example across a
// reload of the file it wrote. The first byte picks what stands at the user's file: the bytes
// themselves, a folder, or a file beyond the size limit; a store that could not read its file
// must refuse every change and leave the file as it was. In about one run in 256 (picked by a
// hash of the input) the file is read at the program's own limit and is the input, a line end
// and blanks to one byte under the limit, to the limit or one byte over it: the same pairs.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "corpus/atomic_write.h"
#include "engine/sandhi_examples.h"
#include "support/fuzz_temp_file.h"

namespace {

constexpr std::uint64_t kLoweredLimit = 2048;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0] % 4;
    const bool atTheLimit = size > 1 && morvena::fuzz::oneInputIn(256, data, size);
    const std::uint64_t fileLimit = atTheLimit ? morvena::kMaxSandhiExamplesFileSize : kLoweredLimit;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string text(input);
    if (atTheLimit)
        text = morvena::fuzz::paddedTo(input, input.ends_with('\r') ? "\n" : "\r\n",
                                       static_cast<std::size_t>(fileLimit) - 1 + (data[1] % 3));
    data = reinterpret_cast<const std::uint8_t*>(text.data());
    size = text.size();
    const auto pairs = morvena::parseSandhiExamples(text);
    if (atTheLimit && pairs != morvena::parseSandhiExamples(input))
        __builtin_trap();
    for (const morvena::SandhiPair& p : pairs)
        if (p.first.empty() || p.second.empty())
            __builtin_trap();
    if (morvena::parseSandhiExamples(morvena::formatSandhiExamples(pairs)) != pairs)
        __builtin_trap();

    const auto path = morvena::fuzz::writeInput(data, size, "sandhi.smp");
    const auto folder = path.parent_path();
    std::error_code ec;
    const auto shipped = folder / "shipped.smp";
    std::filesystem::remove_all(shipped, ec);
    // Mode 1: the user's file is a folder; mode 2: the user has none and the shipped file is the
    // input; mode 3: the input, read with a limit below its size when it has any bytes.
    std::filesystem::path user = path;
    if (mode == 1) {
        user = folder / "folder.smp";
        std::filesystem::create_directories(user, ec);
    } else if (mode == 2) {
        user = folder / "none" / "sandhi.smp";
        std::filesystem::remove_all(user.parent_path(), ec);
        std::filesystem::rename(path, shipped, ec);
    }
    const std::uint64_t limit = mode == 3 && size > 0 ? size - 1 : fileLimit;
    const bool unreadable = mode == 1 || (mode == 3 && size > 0) || size > fileLimit;

    morvena::SandhiExampleStore store(user, shipped, limit);
    const bool loaded = store.load();
    if (loaded == unreadable)
        __builtin_trap();
    (void)store.sortedTexts();
    const auto outcome = store.add("deva + indra");
    if (unreadable) {
        // Nothing is written where the file could not be read, and the user is told why.
        if (outcome.change != morvena::SandhiExampleStore::Change::Refused || outcome.message.empty())
            __builtin_trap();
        if (store.remove("deva + indra").change != morvena::SandhiExampleStore::Change::Refused)
            __builtin_trap();
        if (mode == 1 && !std::filesystem::is_directory(user, ec))
            __builtin_trap();
        std::string after;
        const auto source = mode == 2 ? shipped : path;
        if (mode != 1 && (!morvena::readFileBytes(source, after) || after != text))
            __builtin_trap();
        if (mode == 2 && std::filesystem::exists(user, ec))
            __builtin_trap();
        std::filesystem::remove_all(folder / "folder.smp", ec);
        return 0;
    }
    const bool fits = morvena::formatSandhiExamples(pairs).size() + 13 <= limit;
    if (fits && outcome.change != morvena::SandhiExampleStore::Change::Done &&
        outcome.change != morvena::SandhiExampleStore::Change::Unchanged)
        __builtin_trap();
    morvena::SandhiExampleStore reread(user, shipped, limit);
    if (!reread.load())
        __builtin_trap();
    const morvena::SandhiPair devendra{"deva", "indra"};
    const bool listed = std::find(reread.examples().begin(), reread.examples().end(), devendra) != reread.examples().end();
    if (fits && !listed)
        __builtin_trap();
    if (!pairs.empty())
        (void)reread.remove(morvena::sandhiExampleText(pairs.front()));
    // The shipped file is only ever read.
    if (mode == 2) {
        std::string after;
        if (!morvena::readFileBytes(shipped, after) || after != text)
            __builtin_trap();
    }
    return 0;
}
