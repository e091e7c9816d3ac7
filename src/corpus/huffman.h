#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace morvena {

// Adaptive Huffman code over 257 symbols: the byte values 0-255 and 256, the end of the data.
// No code table is stored: encoder and decoder start from the same tree and update it the same
// way after every symbol. A symbol not yet in the tree is sent as the code of the escape node
// followed by its 8 bits. Bits are packed most significant bit first; the stream ends with the
// code of 256 and 0 bits up to the next byte boundary.
//
// This is method 53 of the compressed container (see ucf_container.h).

// One node of the tree. Index order is sibling order: after an update the weights never
// increase from a lower to a higher index. Node 0 is the root.
struct HuffNode {
    int32_t weight = 0;
    bool leaf = false;
    int16_t parent = -1;
    int16_t oneChild = -1;
    int16_t zeroChild = -1;
    int16_t symbol = -1;
};

class DynHuffTree {
public:
    static constexpr int kNodeCount = 516;
    static constexpr int kSymbolCount = 257;
    static constexpr int kEndSymbol = 256;

    DynHuffTree() { initDynHuff(); }

    // Empties the tree and adds the end symbol: root 0 with the leaf of 256 as its 1-child and the
    // escape node as its 0-child.
    void initDynHuff();

    // Counts one more occurrence of `symbol` (adding it to the tree when new) and restores the
    // sibling order.
    void updateDynTree(int symbol);

    // The node of `symbol`, or 0 when the symbol is not in the tree yet.
    int symbolNode(int symbol) const { return symbolNode_[symbol]; }
    int escapeNode() const { return escapeNode_; }
    HuffNode node(int index) const;

    // Writes the path from the root to `node` as bits (1 = the 1-child) into `bits`, root first;
    // returns the number of bits. `bits` must hold kNodeCount entries. The depth is not limited
    // to the width of an integer.
    int pathBits(int node, uint8_t* bits) const;

private:
    friend void compressDynHuff(std::string& buffer);
    friend bool decompressDynHuff(std::string& buffer, std::string* error, std::size_t maxSize);

    void swapPositions(int a, int b);

    // The nodes are kept as parallel arrays: the update walk and the decoder touch only the
    // weights, parents and children. A node is a leaf when it has a symbol; child_[n][1] is the
    // 1-child and child_[n][0] the 0-child, -1 when none.
    std::array<int32_t, kNodeCount> weight_{};
    std::array<int32_t, kNodeCount> parent_{};
    std::array<std::array<int32_t, 2>, kNodeCount> child_{};
    std::array<int32_t, kNodeCount> symbol_{};
    std::array<int16_t, kSymbolCount> symbolNode_{};
    int escapeNode_ = 0;
};

// Replaces `buffer` by its adaptive Huffman encoding. Never fails.
void compressDynHuff(std::string& buffer);

// Replaces `buffer` by the decoded bytes. A stream that ends before the end symbol (or a tree
// that cannot be walked) makes the decode fail: the result is false, `buffer` is left untouched
// and `error` says why.
// The most bytes one unpacking may produce: far beyond any lexicon file, small enough that a
// hostile file of a few bytes cannot make the program ask for gigabytes.
inline constexpr std::size_t kMaxUnpackedSize = 64u << 20;
bool decompressDynHuff(std::string& buffer, std::string* error = nullptr, std::size_t maxSize = kMaxUnpackedSize);

} // namespace morvena
