/*
 * Exercises an adaptive Huffman coder that rewrites a string in place, and the weight-ordered tree
 * that goes with it. Fixed vectors pin the exact bits, and the tree tests check node order, links
 * and paths after updates. Round trips then cover many lengths, all byte values and very long
 * codes, while cut, extended and random inputs test how decoding ends. Random data comes from
 * generators with fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "corpus/huffman.h"

using namespace morvena;

namespace {

std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Where char is signed, a byte such as 0xFF would be negative and index before the digit
        // table; as uint8_t its halves are 15 and 15.
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (i)
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Takes its argument by value because compressDynHuff overwrites the string it is given.
std::string encoded(std::string s)
{
    compressDynHuff(s);
    return s;
}

void expectRoundTrip(const std::string& plain)
{
    std::string buf = plain;
    compressDynHuff(buf);
    std::string error;
    // A failed ASSERT returns from this helper only, so a caller that loops has to look at
    // HasFatalFailure itself.
    ASSERT_TRUE(decompressDynHuff(buf, &error)) << "length " << plain.size() << ": " << error;
    ASSERT_EQ(buf.size(), plain.size());
    ASSERT_TRUE(buf == plain) << "length " << plain.size();
}

// Bytes of three flavours: uniform noise, a small alphabet with skewed counts (long runs of the
// same weights, many swaps), and lexicon-like text.
std::string sample(std::mt19937& rng, size_t len, int flavour)
{
    std::string s(len, '\0');
    static const std::string text = "dhatu,bhu,sattayam,1,P\r\nedh,vrddhau,1,A\r\n";
    for (size_t i = 0; i < len; ++i) {
        switch (flavour) {
        case 0: s[i] = static_cast<char>(rng() & 0xFF); break;
        // The 16 characters give a, b, c, d and 0xFF the weights 8, 4, 2, 1 and 1.
        case 1: s[i] = static_cast<char>("aaaaaaaabbbbccd\xff"[rng() % 16]); break;
        default: s[i] = text[(i + rng() % 3) % text.size()]; break;
        }
    }
    return s;
}

} // namespace

TEST(DynHuffman, EncodesKnownVectors)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"", "80"},
        {"a", "30 C0"},
        {"abc", "30 8C 51 8E"},
        {"aab", "30 A3 12"},
        {"aaaa", "30 BA"},
    };
    // For "a" the bits are 0 for the escape, 01100001 for the byte and 1 for the end symbol;
    // padded with zeros they read 0011 0000 1100 0000, which is 30 C0.
    for (const Case& c : cases) {
        EXPECT_EQ(hex(encoded(c.in)), c.out) << "input \"" << c.in << "\"";
        std::string back = encoded(c.in);
        ASSERT_TRUE(decompressDynHuff(back));
        EXPECT_EQ(back, c.in);
    }
}

TEST(DynHuffman, TreeStartsWithEndSymbolAndFirstSwapMovesIt)
{
    DynHuffTree tree;
    EXPECT_EQ(tree.node(0).weight, 1);
    EXPECT_EQ(tree.node(0).oneChild, 1);
    EXPECT_EQ(tree.node(0).zeroChild, 2);
    EXPECT_EQ(tree.symbolNode(256), 1);
    EXPECT_EQ(tree.escapeNode(), 2);

    // After a, the inner node over a and the escape weighs 1, level with the end symbol; b raises
    // it to 2, so it has to move ahead.
    tree.updateDynTree('a');
    tree.updateDynTree('b');
    // The inner node over a, b and the escape moved to 1; the end symbol now sits at 2 and its
    // code is the single bit 0.
    EXPECT_EQ(tree.symbolNode(256), 2);
    EXPECT_FALSE(tree.node(1).leaf);
    uint8_t bits[DynHuffTree::kNodeCount];
    ASSERT_EQ(tree.pathBits(tree.symbolNode(256), bits), 1);
    EXPECT_EQ(bits[0], 0);
}

TEST(DynHuffman, TreeKeepsSiblingOrderAndConsistentLinks)
{
    std::mt19937 rng(7);
    DynHuffTree tree;
    for (int i = 0; i < 20000; ++i) {
        // One update in five draws from all 256 byte values and the others from nine, so a few
        // symbols grow heavy while new ones still arrive.
        tree.updateDynTree(i % 5 == 0 ? static_cast<int>(rng() % 256) : static_cast<int>(rng() % 9));
        if (i % 997 != 0)
            continue;
        // The escape sits at the highest node in use, so this bounds the walk over the whole tree.
        const int last = tree.escapeNode();
        for (int n = 1; n <= last; ++n) {
            // Weights must never rise with the node number; equal neighbours are allowed.
            ASSERT_GE(tree.node(n - 1).weight, tree.node(n).weight) << "node " << n;
            const HuffNode& p = tree.node(tree.node(n).parent);
            ASSERT_TRUE(p.oneChild == n || p.zeroChild == n) << "node " << n;
            if (tree.node(n).leaf) {
                ASSERT_EQ(tree.symbolNode(tree.node(n).symbol), n);
            }
        }
        // Every node's path leads back to it from the root.
        uint8_t bits[DynHuffTree::kNodeCount];
        for (int n = 1; n <= last; ++n) {
            const int len = tree.pathBits(n, bits);
            int at = 0;
            for (int k = 0; k < len; ++k)
                at = bits[k] ? tree.node(at).oneChild : tree.node(at).zeroChild;
            ASSERT_EQ(at, n);
        }
    }
}

TEST(DynHuffman, RoundTripsBuffersOfEveryLengthClass)
{
    std::set<size_t> lengths;
    for (size_t n = 0; n <= 300; ++n)
        lengths.insert(n);
    for (size_t p = 512; p <= 65536; p *= 2) {
        lengths.insert(p - 1);
        lengths.insert(p);
        lengths.insert(p + 1);
    }
    // The last power adds 65537, one more than the longest buffer this test covers.
    lengths.erase(65537);
    std::mt19937 rng(2024);
    for (int i = 0; i < 60; ++i)
        lengths.insert(301 + rng() % (65536 - 301));

    for (size_t len : lengths) {
        // Neighbouring lengths differ modulo 3, so each full trio around a power of two gets all
        // three flavours.
        const std::string plain = sample(rng, len, static_cast<int>(len % 3));
        expectRoundTrip(plain);
        if (HasFatalFailure())
            return;
    }
}

TEST(DynHuffman, AllByteValuesTwiceRoundTrip)
{
    std::string plain;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b)
            plain.push_back(static_cast<char>(b));
    expectRoundTrip(plain);

    // With every symbol present the tree fills the nodes 0 to 514.
    DynHuffTree tree;
    for (unsigned char c : plain)
        tree.updateDynTree(c);
    // 256 byte leaves, the end symbol and the escape make 258 leaves; a binary tree over them has
    // 257 inner nodes, 515 in all.
    EXPECT_EQ(tree.escapeNode(), 514);
}

TEST(DynHuffman, EveryTruncationFailsCleanly)
{
    std::mt19937 rng(3);
    for (const std::string& plain : {std::string(), std::string("a"), std::string("abcabcabd"),
                                     sample(rng, 700, 0), sample(rng, 700, 2)}) {
        const std::string full = encoded(plain);
        // Cut 0 is the empty string, which is an error too: even empty text encodes to the byte
        // 80. The last cut drops a single byte, so the end mark must reach into the final byte.
        for (size_t cut = 0; cut < full.size(); ++cut) {
            std::string part = full.substr(0, cut);
            const std::string before = part;
            std::string error;
            EXPECT_FALSE(decompressDynHuff(part, &error)) << "cut at " << cut << " of " << full.size();
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(part, before) << "a failed decode leaves its input alone";
        }
    }
}

TEST(DynHuffman, DecodeStopsAtEndMarkAndIgnoresWhatFollows)
{
    // The length 3 is given because the literal holds a zero byte, where a plain C string would
    // stop.
    std::string buf = encoded("abracadabra") + std::string("\xff\x00\x13", 3);
    ASSERT_TRUE(decompressDynHuff(buf));
    EXPECT_EQ(buf, "abracadabra");
}

TEST(DynHuffman, ArbitraryBytesNeverCrashTheDecoder)
{
    std::mt19937 rng(11);
    for (int i = 0; i < 2000; ++i) {
        std::string junk = sample(rng, rng() % 64, 0);
        std::string error;
        decompressDynHuff(junk, &error); // either outcome, but it must end
    }
}

TEST(DynHuffman, CodesLongerThanThirtyOneBitsRoundTrip)
{
    // Counts that grow like the Fibonacci numbers, most frequent first, push the rarest symbols
    // 33 levels deep; their codes no longer fit a 32-bit signed integer.
    std::vector<size_t> fib = {1, 1};
    while (fib.size() < 32)
        fib.push_back(fib[fib.size() - 1] + fib[fib.size() - 2]);
    std::string plain;
    // Appends the 32 runs from 2178309 copies down to a single A, 5702886 bytes in all.
    for (int k = static_cast<int>(fib.size()) - 1; k >= 0; --k)
        plain.append(fib[k], static_cast<char>('A' + k));

    DynHuffTree tree;
    int deepest = 0;
    uint8_t bits[DynHuffTree::kNodeCount];
    for (unsigned char c : plain) {
        // symbolNode gives 0 for a symbol not yet in the tree; 0 is the root and never a leaf
        // here, so it can stand for absent. Such a symbol is reached through the escape.
        const int n = tree.symbolNode(c) ? tree.symbolNode(c) : tree.escapeNode();
        // Measured before the update, since a symbol is coded with the tree as it stood before
        // that symbol was counted.
        deepest = std::max(deepest, tree.pathBits(n, bits));
        tree.updateDynTree(c);
    }
    // Without a path of at least 32 bits the round trip below would not reach the case this test
    // is for.
    ASSERT_GT(deepest, 31);
    expectRoundTrip(plain);
}
