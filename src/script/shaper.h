#pragma once
// Devanagari shaping engine: Roman transliteration (RomanEncoding bytes) to
// letter codes (DvnCode, script/letters.h) to glyph bytes of the Devanagari
// font (DvnEncoding, script/glyph_tables.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvena {

// Roman text to DvnEncoding glyph bytes. Every call starts from a fresh
// shaper, so the result never depends on earlier conversions.
std::string convertToDvn(std::string_view roman);

// Roman text to the DvnCode letter codes the shaper is driven with.
std::string romanToDvn(std::string_view roman);

// The shaper's state while it turns letter codes into glyph bytes.
//
// A caller that drives the engine directly keeps the order: clearOutput(),
// resetShaperState() (or reset() for a fully fresh state), then
// shapeRoman() or shapeCode() for each code, then dvnOutput().
//
// The glyphs of the open cluster (the consonants joined by viramas, with
// their vowel sign, bindu and final virama) are written from the state as a
// whole whenever it changes: a code that adds to the cluster replaces the
// cluster's earlier glyphs at the end of the output. The replacement happens
// when the output is read or the cluster closes, so each cluster is drawn once
// per conversion however many codes it takes.
class ShaperState {
public:
    // Longest cluster held; a longer run of joined consonants is written with
    // a virama after the first part and goes on as a new cluster.
    static constexpr int kMaxCluster = 32;

    ShaperState() = default;

    // Everything back to the state of a new shaper, output included.
    void reset();
    // Empties the output buffer and forgets the open cluster with it.
    void clearOutput();
    // Closes the open cluster: its glyphs stay in the output, and the next
    // consonant starts a new cluster.
    void resetShaperState();
    // Removes the glyphs of the open cluster (or of the last vowel, mark or
    // bindu step) from the end of the output. An open cluster stays in the
    // state and is written again from it when the output is next read.
    void trimPendingOutput();

    // Makes room for this many output bytes ahead of a conversion.
    void reserveOutput(std::size_t bytes) { out_.reserve(bytes); }

    // Feeds one DvnCode (0..255).
    void shapeCode(int code);
    // Parses Roman text and feeds its codes, in order.
    void shapeRoman(std::string_view roman);

    // The glyph bytes written so far, the open cluster included.
    const std::string& dvnOutput();
    // Moves the output out of the shaper, which is left as after clearOutput().
    std::string takeOutput();
    // Number of bytes at the end of the output that belong to the open
    // cluster or to the last step.
    std::size_t clusterGlyphCount();

    // The consonant window: cons(0) is the newest consonant of the open
    // cluster, cons(1) the one before it; 0 past the cluster's start.
    int cons(int i) const;
    int clusterSize() const { return clusterSize_; }
    bool consonantOpen() const { return consonantOpen_; }
    bool viramaPending() const { return viramaPending_; }
    bool signPending() const { return signPending_; }
    int pendingSign() const { return pendingSign_; }
    bool binduPending() const { return binduPending_; }
    int pendingBindu() const { return pendingBindu_; }
    int openVowel() const { return openVowel_; }
    char scriptLetter() const { return scriptLetter_; }

private:
    void flushCluster();
    void closeCluster();
    void startStep();
    void shapeStep(std::string& out) const;
    void vowelLetter(int vowel, int bindu);

    std::string out_;
    std::size_t clusterStart_ = 0;   // where the open cluster's (or last step's) glyphs begin
    bool clusterDirty_ = false;      // the open cluster's glyphs are not yet up to date

    std::uint8_t cluster_[kMaxCluster] = {};  // oldest first
    int clusterSize_ = 0;
    bool consonantOpen_ = false;
    bool viramaPending_ = false;
    bool signPending_ = false;
    std::uint8_t pendingSign_ = 0;
    bool binduPending_ = false;
    std::uint8_t pendingBindu_ = 0;

    std::uint8_t openVowel_ = 0;     // independent vowel written by the last step (0 = none)
    std::size_t vowelStart_ = 0;     // where that vowel's glyphs begin
    char scriptLetter_ = 0;          // script letter of the last script switch code
};

}  // namespace morvena
