#include "corpus/huffman.h"

#include <algorithm>

#include <utility>

namespace morvena {

void DynHuffTree::initDynHuff()
{
    weight_.fill(0);
    parent_.fill(-1);
    child_.fill({-1, -1});
    symbol_.fill(-1);
    symbolNode_.fill(0);
    escapeNode_ = 0;
    updateDynTree(kEndSymbol);
}

HuffNode DynHuffTree::node(int index) const
{
    HuffNode n;
    n.weight = weight_[index];
    n.leaf = symbol_[index] >= 0;
    n.parent = static_cast<int16_t>(parent_[index]);
    n.oneChild = static_cast<int16_t>(child_[index][1]);
    n.zeroChild = static_cast<int16_t>(child_[index][0]);
    n.symbol = static_cast<int16_t>(symbol_[index]);
    return n;
}

void DynHuffTree::swapPositions(int a, int b)
{
    // Every field moves except the parent: each position keeps its place under its parent.
    std::swap(weight_[a], weight_[b]);
    std::swap(child_[a], child_[b]);
    std::swap(symbol_[a], symbol_[b]);
    for (int pos : {a, b}) {
        if (symbol_[pos] >= 0) {
            symbolNode_[symbol_[pos]] = static_cast<int16_t>(pos);
        } else if (child_[pos][0] >= 0) {
            parent_[child_[pos][0]] = pos;
            parent_[child_[pos][1]] = pos;
        }
    }
}

void DynHuffTree::updateDynTree(int symbol)
{
    int b = symbolNode_[symbol];
    int32_t w;
    if (b != 0) {
        w = ++weight_[b];
    } else {
        // The escape node becomes an inner node over the new leaf (1-child) and a new escape
        // node (0-child).
        const int e = escapeNode_;
        weight_[e] = 0;
        child_[e] = {e + 2, e + 1};
        parent_[e + 1] = e;
        weight_[e + 1] = 1;
        symbol_[e + 1] = symbol;
        parent_[e + 2] = e;
        symbolNode_[symbol] = static_cast<int16_t>(e + 1);
        escapeNode_ = e + 2;
        b = e + 1;
        w = 1;
    }

    while (b > 0) {
        // A node that has become heavier than the nodes just before it moves to the front of
        // that run of lighter nodes (never to the root's place). Weights of 1 never move.
        if (w > 1 && weight_[b - 1] < w) {
            int c = b - 1;
            while (c >= 1 && weight_[c - 1] < w)
                --c;
            if (c != 0) {
                swapPositions(b, c);
                b = c;
            }
        }
        b = parent_[b];
        w = ++weight_[b];
    }
}

int DynHuffTree::pathBits(int node, uint8_t* bits) const
{
    int len = 0;
    int n = node;
    while (n > 0 && len < kNodeCount) {
        const int p = parent_[n];
        bits[len++] = child_[p][1] == n ? 1 : 0;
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
        acc_ = (acc_ << count) | value;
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

constexpr int kWordCodeBits = 56;

} // namespace

void compressDynHuff(std::string& buffer)
{
    DynHuffTree tree;
    BitWriter out(buffer.size());

    // Writes the code of `node`, built while walking from it to the root. Codes of up to 56
    // bits are built in one word; deeper nodes (possible after very skewed counts) go through a
    // bit array, so no code length overflows an integer.
    const auto putNodeCode = [&tree, &out](int node) {
        uint64_t value = 0;
        int len = 0;
        int n = node;
        while (n > 0) {
            if (len == kWordCodeBits) {
                uint8_t bits[DynHuffTree::kNodeCount];
                const int count = tree.pathBits(node, bits);
                for (int i = 0; i < count; ++i)
                    out.putBits(bits[i], 1);
                return;
            }
            const int p = tree.parent_[n];
            value |= static_cast<uint64_t>(tree.child_[p][1] == n) << len;
            ++len;
            n = p;
        }
        out.putBits(value, len);
    };

    for (const char ch : buffer) {
        const int sym = static_cast<uint8_t>(ch);
        const int n = tree.symbolNode_[sym];
        if (n != 0) {
            putNodeCode(n);
        } else {
            putNodeCode(tree.escapeNode_);
            out.putBits(static_cast<uint64_t>(sym), 8);
        }
        tree.updateDynTree(sym);
    }
    putNodeCode(tree.symbolNode_[DynHuffTree::kEndSymbol]);
    out.flushToByte();
    buffer = out.take();
}

bool decompressDynHuff(std::string& buffer, std::string* error, std::size_t maxSize)
{
    const auto* in = reinterpret_cast<const uint8_t*>(buffer.data());
    const size_t size = buffer.size();
    size_t pos = 0;   // next byte to load
    uint64_t bits = 0; // loaded bits, the next one in the top bit; zeros below them
    int avail = 0;    // number of loaded bits

    const auto refill = [&] {
        while (avail <= 56 && pos < size) {
            bits |= static_cast<uint64_t>(in[pos++]) << (56 - avail);
            avail += 8;
        }
    };
    const auto truncated = [&] {
        if (error)
            *error = "The compressed data end before their end mark";
        return false;
    };

    DynHuffTree tree;
    std::string out;
    out.reserve(std::min(maxSize, size * 2 + 501));

    while (true) {
        // Walk down from the root to a node without children: a leaf or the escape node.
        int node = 0;
        do {
            if (avail == 0) {
                refill();
                if (avail == 0)
                    return truncated();
            }
            const int bit = static_cast<int>(bits >> 63);
            bits <<= 1;
            --avail;
            node = tree.child_[node][bit];
        } while (tree.child_[node][0] >= 0);

        int sym;
        if (node == tree.escapeNode_) {
            // A new byte in 8 bits. Bits beyond the end of the input read as 0 for this one
            // read; the read after it fails.
            if (avail < 8)
                refill();
            if (avail == 0)
                return truncated();
            sym = static_cast<int>(bits >> 56);
            bits <<= 8;
            avail = avail >= 8 ? avail - 8 : 0;
        } else {
            sym = tree.symbol_[node];
            if (sym == DynHuffTree::kEndSymbol) {
                buffer = std::move(out);
                return true;
            }
        }
        if (out.size() >= maxSize) {
            if (error)
                *error = "The compressed data unpack to more than " + std::to_string(maxSize)
                    + " bytes, more than such a file can hold";
            return false;
        }
        out.push_back(static_cast<char>(sym));
        tree.updateDynTree(sym);
    }
}

} // namespace morvena
