/*
 * Packs and unpacks lexicon files. Data moves in a circle: a read fills compBuffer_, runCodec
 * codes it into codecBuffer_, copyOutToIn takes the result back, and saveCompFile writes it. The
 * method stack moves alongside: a trailer fills it, updateMethodStack shifts it by one step, and
 * the save turns it back into a trailer. The steps share this state and depend on that order;
 * unpackDataFile and packDataFile run the whole chain, and a failed step leaves its reason in
 * lastError_.
 */
#include "corpus/ucf_container.h"

#include "corpus/atomic_write.h"
#include "corpus/digest.h"
#include "corpus/huffman.h"
#include "corpus/prompter.h"

#include <system_error>

namespace morvena {

namespace {

// The magic "UCF0" is stored last character first.
constexpr char kMagic[4] = {'0', 'F', 'C', 'U'};

} // namespace

void UcfContainer::showMessage(const char* text)
{
    if (!prompter_)
        return;
    PromptRequest request;
    request.text = text;
    request.buttons = PromptButtons::Ok;
    request.icon = PromptIcon::None;
    prompter_->ask(request);
}

// Returns false so that a caller can record the reason and leave in one statement. A later success
// does not clear the text; unpackDataFile and packDataFile empty it before they read.
bool UcfContainer::fail(std::string text)
{
    lastError_ = std::move(text);
    return false;
}

bool UcfContainer::loadCompFile(const std::filesystem::path& path)
{
    if (!readCompFile(path))
        return false;
    // Must be set first: readUcfTrailer clears the flag when it meets a trailer but leaves it
    // alone otherwise, so the value from an earlier file would survive.
    noTrailer_ = true;
    readUcfTrailer(compBuffer_);
    return true;
}

bool UcfContainer::readCompFile(const std::filesystem::path& path)
{
    if (path.empty())
        return fail("No file name given");
    codecBuffer_.clear();
    trailerDamaged_ = false;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        compBuffer_.clear();
        return fail(path.string() + " is not a file");
    }
    std::string error;
    if (!readFileBytes(path, compBuffer_, &error, kMaxUnpackedSize)) {
        compBuffer_.clear();
        return fail(error);
    }
    if (compBuffer_.empty())
        return fail("The file " + path.string() + " is empty");
    return true;
}

void UcfContainer::readUcfTrailer(std::string& buffer)
{
    const size_t size = buffer.size();
    if (size < 4)
        return;
    // These three bytes alone decide that a trailer is present. If the fourth differs, noTrailer_
    // is still cleared and the stack emptied, but nothing is cut off.
    if (buffer[size - 1] != kMagic[3] || buffer[size - 2] != kMagic[2] || buffer[size - 3] != kMagic[1])
        return;
    bool recognised = false;
    if (buffer[size - 4] == kMagic[0]) {
        // The count byte stands before the magic; the codes before it, top of the stack first.
        const size_t n = size >= 5 ? static_cast<uint8_t>(buffer[size - 5]) : 0;
        // A 106-byte file ending in 53, 1, '0', 'F', 'C', 'U' gives n = 1 and countPos = 101: the
        // stack becomes {0, 53} and 100 bytes remain. A count of 200 there would need 205 bytes,
        // so the trailer is damaged.
        if (size >= 5 && n + 5 <= size) {
            const size_t countPos = size - 5;
            methodStack_.assign(n + 1, 0);
            for (size_t k = 1; k <= n; ++k)
                methodStack_[k] = static_cast<uint8_t>(buffer[countPos - k]);
            buffer.resize(size - n - 5);
            recognised = true;
        } else {
            trailerDamaged_ = true;
        }
    }
    if (!recognised)
        methodStack_.assign(1, 0);
    codecBuffer_.assign(1, '\0');
    noTrailer_ = false;
}

bool UcfContainer::runCodec(int method, bool decompress)
{
    if (compBuffer_.size() <= 1) {
        showMessage(kNothingToCode);
        return fail(kNothingToCode);
    }
    if (decompress) {
        // True here means that nothing was decoded and codecBuffer_ is unchanged, so a caller that
        // needs a result checks the trailer and the top method first, as unpackDataFile does.
        if (noTrailer_ || topMethod() != method)
            return true;
    } else {
        curMethod_ = method;
    }
    copyInToOut();
    lastDecompress_ = decompress;
    // Holds only when encoding a file without a trailer. The stack may still describe an earlier
    // file, so it restarts with element 0 alone.
    if (noTrailer_) {
        noTrailer_ = false;
        methodStack_.assign(1, 0);
    }
    if (!decompress) {
        compressDynHuff(codecBuffer_);
        return true;
    }
    std::string error;
    if (!decompressDynHuff(codecBuffer_, &error, unpackLimit_ > 0 ? unpackLimit_ : kMaxUnpackedSize)) {
        codecBuffer_.clear();
        return fail(error);
    }
    return true;
}

bool UcfContainer::copyOutToIn()
{
    if (codecBuffer_.empty())
        return fail("There are no coded data to take over");
    compBuffer_ = codecBuffer_;
    return true;
}

void UcfContainer::updateMethodStack(int method)
{
    noTrailer_ = false;
    if (lastDecompress_) {
        // Element 0 is never popped, which keeps back() valid. {0, 53, 53} becomes {0, 53} with
        // curMethod_ 53; {0, 53} becomes {0} with curMethod_ 0.
        if (methodStack_.size() > 1) {
            methodStack_.pop_back();
            curMethod_ = methodStack_.back();
        }
    } else {
        methodStack_.push_back(method);
    }
}

std::filesystem::path UcfContainer::containerFileName(const std::filesystem::path& path)
{
    std::string name = path.string();
    // "words.dat" stays as it is; "words.backup" has six characters after the dot and becomes
    // "words.backup.hmf".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot - 1 > 5)
        name += ".hmf";
    return name;
}

bool UcfContainer::saveCompFile(const std::string& buffer, bool keepStack, const std::filesystem::path& path,
                                std::filesystem::path* writtenPath)
{
    if (buffer.size() <= 1) {
        showMessage(kNothingToSave);
        return fail(kNothingToSave);
    }
    // After an encode this pushes the method just before the trailer is built. A caller that had
    // already called updateMethodStack would record it twice.
    if (!keepStack && curMethod_ != 0)
        updateMethodStack(curMethod_);
    if (path.empty()) {
        if (!keepStack && curMethod_ != 0) {
            if (methodStack_.size() > 1)
                methodStack_.pop_back();
            curMethod_ = methodStack_.back();
        }
        return fail("No file name given");
    }
    const std::filesystem::path name = containerFileName(path);
    const size_t n = (keepStack || curMethod_ != 0) ? methodStack_.size() - 1 : 0;

    if (n > 255)
        return fail("A container holds at most 255 compression methods");

    std::string bytes;
    bytes.reserve(buffer.size() + n + 5);
    bytes = buffer;
    if (n > 0) {
        // The code of level 1 ends up next to the count, where readUcfTrailer starts reading: {0,
        // 53, 53} is written as 53, 53, 2 and the magic. The count has one byte, hence the limit
        // of 255.
        for (size_t k = n; k >= 1; --k)
            bytes.push_back(static_cast<char>(static_cast<uint8_t>(methodStack_[k])));
        bytes.push_back(static_cast<char>(static_cast<uint8_t>(n)));
        bytes.append(kMagic, 4);
    }
    std::string error;
    if (!writeFileAtomically(name, bytes, &error))
        return fail(error);
    if (writtenPath)
        *writtenPath = name;
    return true;
}

bool UcfContainer::unpackDataFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                  std::filesystem::path* writtenPath)
{
    if (source.empty() || target.empty())
        return fail("No file name given");
    lastError_.clear();
    digestCheck_ = DigestCheck::NotRecorded;
    // The digest is compared over the bytes as stored, so the trailer must still be in place;
    // loadCompFile would have cut it off.
    if (!readCompFile(source))
        return false;
    // A file the build packed carries its digest in the list beside it: bytes changed on disk
    // could still decode to a table of the right shape with wrong text.
    digestCheck_ = checkRecordedDigest(source, compBuffer_);
    if (digestCheck_ == DigestCheck::Differs) {
        compBuffer_.clear();
        return fail(source.string() + " is damaged: its bytes differ from those the build recorded in "
                    + std::string(kPackedDigestsFileName));
    }
    noTrailer_ = true;
    readUcfTrailer(compBuffer_);
    if (compBuffer_.size() <= 1) {
        showMessage(kNothingToCode);
        return fail(std::string(kNothingToCode) + ": " + source.string());
    }
    if (noTrailer_)
        return fail(source.string() + " is not a compressed file: it has no container trailer");
    // Tested before the top method, because a damaged trailer also empties the stack and would
    // otherwise be reported as recording no method.
    if (trailerDamaged_) {
        showMessage(kNothingToSave);
        return fail("The container trailer of " + source.string() + " is damaged");
    }
    if (topMethod() == 0) {
        showMessage(kNothingToSave);
        return fail(source.string() + " records no compression method: there is nothing to unpack");
    }
    if (topMethod() != kMethodDynHuff) {
        showMessage(kNothingToSave);
        return fail(source.string() + " uses the unknown compression method " + std::to_string(topMethod()));
    }
    // Undo every method on the stack, top first; the working copy is the plain data.
    const std::size_t levels = methodStack_.size() - 1;
    // The order matters: runCodec decodes the top level, copyOutToIn makes the result the next
    // input, and updateMethodStack pops the level, relying on the lastDecompress_ that runCodec
    // set. Lower levels may name other methods, so each is checked when it reaches the top.
    while (methodStack_.size() > 1) {
        if (topMethod() != kMethodDynHuff)
            return fail(source.string() + " uses the unknown compression method " + std::to_string(topMethod()));
        if (!runCodec(kMethodDynHuff, true)) {
            lastError_ = "The compressed data of " + source.string() + " are damaged: " + lastError_;
            return false;
        }
        // Packing refuses data of at most one byte, so every level of a packed file decodes to at
        // least two: fewer means the trailer records more levels than the data were packed with, or
        // the data are damaged; refused here, with the file's name, before the next level's decoding
        // or the save would refuse it as too short.
        if (codecBuffer_.size() <= 1) {
            // Levels count from the outermost: with two of them the stack has three elements in
            // the first round, giving 2 - 2 + 1 = 1.
            const std::size_t level = levels - (methodStack_.size() - 1) + 1;
            return fail("The compressed data of " + source.string() + " are damaged: level " + std::to_string(level)
                        + " of the " + std::to_string(levels) + " compression levels its trailer records unpacks to "
                        + std::to_string(codecBuffer_.size()) + (codecBuffer_.size() == 1 ? " byte" : " bytes")
                        + ", where a packed file holds at least 2");
        }
        if (!copyOutToIn())
            return false;
        updateMethodStack(kMethodDynHuff);
    }
    curMethod_ = 0;
    return saveCompFile(compBuffer_, false, target, writtenPath);
}

bool UcfContainer::packDataFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                std::filesystem::path* writtenPath)
{
    if (source.empty() || target.empty())
        return fail("No file name given");
    lastError_.clear();
    // An existing trailer is cut off here, so only the payload is coded again and the save writes
    // one longer trailer: 53, 1 becomes 53, 53, 2.
    if (!loadCompFile(source))
        return false;
    if (!runCodec(kMethodDynHuff, false))
        return fail(lastError_ + ": " + source.string());
    if (!copyOutToIn())
        return false;
    const bool ok = saveCompFile(compBuffer_, false, target, writtenPath);
    // Reset even after a failed save, so that a later save does not push the method again.
    curMethod_ = 0;
    return ok;
}

} // namespace morvena
