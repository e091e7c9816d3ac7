#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "corpus/digest.h"

namespace morvena {

class Prompter;

// The compressed-file container of the lexicon files: a payload followed by a trailer that
// records the stack of compression methods applied to it:
//
//   payload | method codes, top of the stack first | count n | '0' 'F' 'C' 'U'
//
// A file saved with an empty stack has no trailer at all. The only method is 53, the adaptive
// Huffman code of huffman.h; a plain file compressed once ends in 53, 1, '0', 'F', 'C', 'U'.
//
// One object holds the working state that every step below uses, the way the lexicon unpacking
// at start-up drives it: load a file, run the codec, copy the result back, save it.
class UcfContainer {
public:
    static constexpr int kMethodDynHuff = 53;
    static constexpr const char* kNothingToCode = "There is nothing to compress/Decompress";
    static constexpr const char* kNothingToSave = "There is nothing to be saved";

    // `prompter` (may be null) shows the two "nothing to ..." messages.
    explicit UcfContainer(Prompter* prompter = nullptr) : prompter_(prompter) {}

    // Reads a whole file into compBuffer and recognises its trailer. A missing, unreadable or
    // empty file fails. An empty path does nothing and fails.
    bool loadCompFile(const std::filesystem::path& path);

    // Recognises a trailer at the end of `buffer`, fills methodStack from it and cuts it off.
    // Every read stays inside the buffer: a trailer whose count reaches past the start of the
    // buffer is damaged and treated like an unknown trailer (stack emptied, buffer kept whole).
    void readUcfTrailer(std::string& buffer);

    // Runs the codec over compBuffer into codecBuffer. Decoding does nothing unless the loaded
    // file had a trailer whose top method is `method`. False when there was nothing to code
    // (at most one byte; the message is shown) or the compressed data are damaged.
    bool runCodec(int method, bool decompress);

    // The most bytes one decoding may produce (kMaxUnpackedSize unless set): an unpacker of a
    // table sets the limit that fits the table, so a small hostile file cannot unpack to more.
    void setUnpackLimit(std::size_t maxBytes) { unpackLimit_ = maxBytes; }

    void copyInToOut() { codecBuffer_ = compBuffer_; }
    // compBuffer becomes codecBuffer; fails when codecBuffer is empty.
    bool copyOutToIn();

    // Records a finished codec run: after a decode drops the top method, after an encode pushes
    // `method`.
    void updateMethodStack(int method);

    // Writes `buffer` to `path` with the trailer the state asks for (`keepStack` forces the current
    // stack into it). A name without an extension of up to five characters after its last dot
    // gets ".hmf" appended; `writtenPath` (may be null) receives the name used. The file is written
    // to a temporary name and renamed over an existing one. A buffer of at most one byte shows
    // "There is nothing to be saved" and writes nothing.
    bool saveCompFile(const std::string& buffer, bool keepStack, const std::filesystem::path& path,
                      std::filesystem::path* writtenPath = nullptr);

    // Decodes the container `source` into the plain file `target` (no trailer). Every level of
    // method 53 on the stack is decoded. A source whose bytes differ from the digest the build
    // recorded for it (digest.h) is refused; one beside no readable list of digests is unpacked
    // unchecked, and digestCheck() says so. On failure nothing is written at `target` and
    // lastError() says why, naming `source`. A level that decodes to at most one byte, which packing
    // never makes, is damaged.
    bool unpackDataFile(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::filesystem::path* writtenPath = nullptr);

    // Compresses the file `source` once more with method 53 into `target`, stacking the method on
    // any stack the source already carries.
    bool packDataFile(const std::filesystem::path& source, const std::filesystem::path& target,
                      std::filesystem::path* writtenPath = nullptr);

    // The name saveCompFile writes for `path`.
    static std::filesystem::path containerFileName(const std::filesystem::path& path);

    const std::string& compBuffer() const { return compBuffer_; }
    std::string& compBuffer() { return compBuffer_; }
    const std::string& codecBuffer() const { return codecBuffer_; }
    // Element 0 is never a method and reads 0; elements 1..n are the codes, n the top.
    const std::vector<int>& methodStack() const { return methodStack_; }
    int topMethod() const { return methodStack_.back(); }
    int curMethod() const { return curMethod_; }
    bool noTrailer() const { return noTrailer_; }
    bool trailerDamaged() const { return trailerDamaged_; }
    const std::string& lastError() const { return lastError_; }
    // How the last unpacked source compared with the list of digests beside it.
    DigestCheck digestCheck() const { return digestCheck_; }

private:
    // Reads a whole file into compBuffer, trailer and all.
    bool readCompFile(const std::filesystem::path& path);
    void showMessage(const char* text);
    bool fail(std::string text);

    Prompter* prompter_ = nullptr;
    std::string compBuffer_;
    std::string codecBuffer_;
    std::vector<int> methodStack_{0};
    int curMethod_ = 0;
    bool noTrailer_ = false;
    bool lastDecompress_ = false;
    bool trailerDamaged_ = false;
    std::size_t unpackLimit_ = 0; // 0: kMaxUnpackedSize
    std::string lastError_;
    DigestCheck digestCheck_ = DigestCheck::NotRecorded;
};

} // namespace morvena
