#include "corpus/huffman.h"

#include <utility>

namespace morvena {

void DynHuffTree::initDynHuff()
{
    nodes_.fill(HuffNode{});
    symbolNode_.fill(0);
    escapeNode_ = 0;
    updateDynTree(kEndSymbol);
}

void DynHuffTree::swapPositions(int a, int b)
{
    // Every field moves except the parent: each position keeps its place under its parent.
    const int16_t parentA = nodes_[a].parent;
    const int16_t parentB = nodes_[b].parent;
    std::swap(nodes_[a], nodes_[b]);
    nodes_[a].parent = parentA;
    nodes_[b].parent = parentB;
    for (int pos : {a, b}) {
        HuffNode& n = nodes_[pos];
        if (n.leaf) {
            symbolNode_[n.symbol] = static_cast<int16_t>(pos);
        } else if (n.oneChild >= 0) {
            nodes_[n.oneChild].parent = static_cast<int16_t>(pos);
            nodes_[n.zeroChild].parent = static_cast<int16_t>(pos);
        }
    }
}

void DynHuffTree::updateDynTree(int symbol)
{
    int b = symbolNode_[symbol];
    if (b != 0) {
        ++nodes_[b].weight;
    } else {
        const int e = escapeNode_;
        HuffNode& inner = nodes_[e];
        inner.weight = 0;
        inner.oneChild = static_cast<int16_t>(e + 1);
        inner.zeroChild = static_cast<int16_t>(e + 2);
        HuffNode& leaf = nodes_[e + 1];
        leaf.parent = static_cast<int16_t>(e);
        leaf.weight = 1;
        leaf.leaf = true;
        leaf.symbol = static_cast<int16_t>(symbol);
        nodes_[e + 2].parent = static_cast<int16_t>(e);
        symbolNode_[symbol] = static_cast<int16_t>(e + 1);
        escapeNode_ = e + 2;
        b = e + 1;
    }

    while (b > 0) {
        const int32_t w = nodes_[b].weight;
        if (w > 1) {
            // Move the node to the front of the run of lighter nodes just before it.
            int c = b;
            while (c >= 1 && nodes_[c - 1].weight < w)
                --c;
            if (c != b && c != 0) {
                swapPositions(b, c);
                b = c;
            }
        }
        const int p = nodes_[b].parent;
        ++nodes_[p].weight;
        b = p;
    }
}

int DynHuffTree::pathBits(int node, uint8_t* bits) const
{
    int len = 0;
    int n = node;
    while (n > 0 && len < kNodeCount) {
        const int p = nodes_[n].parent;
        bits[len++] = nodes_[p].oneChild == n ? 1 : 0;
        n = p;
    }
    // Collected leaf first; the stream wants the root's choice first.
    for (int i = 0, j = len - 1; i < j; ++i, --j)
        std::swap(bits[i], bits[j]);
    return len;
}

namespace {

class BitWriter {
public:
    explicit BitWriter(size_t expectedBytes) { out_.reserve(expectedBytes + 501); }

    // count <= 56
    void putBits(uint64_t value, int count)
    {
        acc_ = (acc_ << count) | (value & ((uint64_t{1} << count) - 1));
        pending_ += count;
        while (pending_ >= 8) {
            pending_ -= 8;
            out_.push_back(static_cast<char>(static_cast<uint8_t>(acc_ >> pending_)));
        }
        acc_ &= (uint64_t{1} << pending_) - 1;
    }

    void flushToByte()
    {
        if (pending_ > 0)
            putBits(0, 8 - pending_);
    }

    std::string take() { return std::move(out_); }

private:
    std::string out_;
    uint64_t acc_ = 0;
    int pending_ = 0;
};

// Writes the code of `node` while walking from it to the root. Codes of up to 56 bits are built
// in one word; deeper nodes (possible after very skewed counts) go through a bit array, so no code
// length overflows an integer.
void putNodeCode(const DynHuffTree& tree, int node, BitWriter& out)
{
    uint64_t value = 0;
    int len = 0;
    int n = node;
    while (n > 0) {
        const int p = tree.node(n).parent;
        if (len == 56) {
            uint8_t bits[DynHuffTree::kNodeCount];
            const int count = tree.pathBits(node, bits);
            for (int i = 0; i < count; ++i)
                out.putBits(bits[i], 1);
            return;
        }
        if (tree.node(p).oneChild == n)
            value |= uint64_t{1} << len;
        ++len;
        n = p;
    }
    out.putBits(value, len);
}

} // namespace

void compressDynHuff(std::string& buffer)
{
    DynHuffTree tree;
    BitWriter out(buffer.size());
    for (const char ch : buffer) {
        const int sym = static_cast<uint8_t>(ch);
        const int n = tree.symbolNode(sym);
        if (n != 0) {
            putNodeCode(tree, n, out);
        } else {
            putNodeCode(tree, tree.escapeNode(), out);
            out.putBits(static_cast<uint64_t>(sym), 8);
        }
        tree.updateDynTree(sym);
    }
    putNodeCode(tree, tree.symbolNode(DynHuffTree::kEndSymbol), out);
    out.flushToByte();
    buffer = out.take();
}

bool decompressDynHuff(std::string& buffer, std::string* error)
{
    const auto* in = reinterpret_cast<const uint8_t*>(buffer.data());
    const size_t size = buffer.size();
    size_t bytePos = 0;
    int bitPos = 0; // 0 = most significant bit of in[bytePos]

    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return false;
    };

    DynHuffTree tree;
    std::string out;
    out.reserve(size * 2 + 501);

    while (true) {
        int node = 0;
        while (true) {
            if (bytePos >= size)
                return fail("The compressed data end before their end mark");
            const int bit = (in[bytePos] >> (7 - bitPos)) & 1;
            if (++bitPos == 8) {
                bitPos = 0;
                ++bytePos;
            }
            const HuffNode& cur = tree.node(node);
            node = bit ? cur.oneChild : cur.zeroChild;
            if (node < 0)
                return fail("The compressed data are damaged");
            if (node == tree.escapeNode()) {
                // A new byte in 8 bits; bits beyond the end of the input read as 0 for this one
                // read, the next read fails.
                if (bytePos >= size)
                    return fail("The compressed data end before their end mark");
                unsigned v = static_cast<unsigned>(in[bytePos]) << 8;
                if (bytePos + 1 < size)
                    v |= in[bytePos + 1];
                const int sym = static_cast<int>((v >> (8 - bitPos)) & 0xFF);
                ++bytePos;
                out.push_back(static_cast<char>(sym));
                tree.updateDynTree(sym);
                break;
            }
            const HuffNode& next = tree.node(node);
            if (next.leaf) {
                if (next.symbol == DynHuffTree::kEndSymbol) {
                    buffer = std::move(out);
                    return true;
                }
                const int sym = next.symbol;
                out.push_back(static_cast<char>(sym));
                tree.updateDynTree(sym);
                break;
            }
        }
    }
}

} // namespace morvena
