/*
 * Checks the packing of data files into containers and back: a payload followed by a trailer of
 * method codes, a count byte and "0FCU". Packing compresses the payload and adds a code; unpacking
 * takes the codes from the trailer and undoes the levels before the working copy is written. Where
 * unpacking is refused, the tests look for the source path in lastError and for a target that is
 * absent or unchanged. The last test puts a digest list beside the container, which unpacking then
 * consults as well.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "corpus/atomic_write.h"
#include "corpus/digest.h"
#include "corpus/huffman.h"
#include "corpus/prompter.h"
#include "corpus/ucf_container.h"

using namespace morvena;
namespace fs = std::filesystem;

namespace {

// Keeps the text of each message box and answers Ok at once, so a test can count the boxes and
// compare their order.
class RecordingPrompter : public Prompter {
public:
    PromptAnswer ask(const PromptRequest& request) override
    {
        messages.push_back(request.text);
        return PromptAnswer::Ok;
    }
    std::vector<std::string> messages;
};

class UcfContainerTest : public ::testing::Test {
protected:
    // The process number and the test name keep tests that run at the same time in separate
    // folders. Leftovers are removed first, as a process number can come up again.
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("morvena-ucf-" + std::to_string(getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& bytes)
    {
        const fs::path p = dir / name;
        EXPECT_TRUE(writeFileAtomically(p, bytes));
        return p;
    }
    std::string read(const fs::path& p)
    {
        std::string s;
        EXPECT_TRUE(readFileBytes(p, s));
        return s;
    }
    size_t fileCount() { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }

    fs::path dir;
};

// One method code, 0x35 (53), then the count 1 and the mark. The literal is split because 0, F and
// C are hex digits and would be read as part of \x01.
const std::string kTrailer1("\x35\x01" "0FCU", 6);

std::string lexiconText()
{
    return "Dhatu,Artha,Gana\r\n8,30,6\r\nbhí,sattáyám,1\r\nedha,vøddhau,1\r\nspardha,saþgharúe,1\r\n";
}

} // namespace

TEST_F(UcfContainerTest, PackWritesPayloadAndSingleMethodTrailer)
{
    const std::string plain = lexiconText();
    const fs::path in = write("dhatupatha.txt", plain);
    UcfContainer ucf;
    fs::path written;
    ASSERT_TRUE(ucf.packDataFile(in, dir / "dhatupatha.cse", &written)) << ucf.lastError();
    EXPECT_EQ(written, dir / "dhatupatha.cse");

    // compressDynHuff works in place. Calling it directly gives the payload that the container has
    // to store unchanged before the trailer.
    std::string expectedPayload = plain;
    compressDynHuff(expectedPayload);
    EXPECT_EQ(read(written), expectedPayload + kTrailer1);
}

TEST_F(UcfContainerTest, UnpackWritesExactlyTheDecodedBytesWithoutTrailer)
{
    // The container is put together by hand, so a mistake shared by packing and unpacking cannot
    // hide here.
    std::string payload = lexiconText();
    compressDynHuff(payload);
    const fs::path cse = write("dhatupatha.cse", payload + kTrailer1);
    const fs::path tmp = dir / "dhatupatha.tmp";
    write("dhatupatha.tmp", std::string(5000, 'x')); // an old working copy is replaced, not appended to

    UcfContainer ucf;
    fs::path written;
    ASSERT_TRUE(ucf.unpackDataFile(cse, tmp, &written)) << ucf.lastError();
    EXPECT_EQ(written, tmp);
    EXPECT_EQ(read(tmp), lexiconText());
    EXPECT_EQ(fileCount(), 2u) << "no temporary file is left behind";
}

TEST_F(UcfContainerTest, SaveNamesFilesWithoutShortExtensionHmf)
{
    // A name counts as having an extension when at most five characters follow the dot: .abcde
    // stays, .abcdef gets .hmf. The dot may sit in a folder name, as in my.data, and a bare dot at
    // the end is enough.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\prog\\dhatupatha.tmp", "C:\\prog\\dhatupatha.tmp"},
        {"C:\\my.data\\lexicon", "C:\\my.data\\lexicon.hmf"}, // twelve characters follow the only dot
        {"/data/lexicon.", "/data/lexicon."},
        {"/data/lexicon", "/data/lexicon.hmf"},
        {"/data/a.abcde", "/data/a.abcde"},
        {"/data/a.abcdef", "/data/a.abcdef.hmf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UcfContainer::containerFileName(c.in).string(), c.out) << c.in;

    const fs::path in = write("plain", lexiconText());
    UcfContainer ucf;
    fs::path written;
    ASSERT_TRUE(ucf.packDataFile(in, dir / "packed", &written));
    EXPECT_EQ(written, dir / "packed.hmf");
    EXPECT_TRUE(fs::exists(dir / "packed.hmf"));
}

TEST_F(UcfContainerTest, TrailerRecognitionStaysInsideTheBuffer)
{
    // The trailer is read from the end: mark, count, then that many codes. The stack starts with 0
    // in every case and codes are pushed as they are read backwards, so \x07\x35\x02 gives 0, 53,
    // 7. A count larger than the number of bytes before it marks the trailer as damaged and leaves
    // the whole file as the payload.
    struct Case {
        std::string file;
        std::string payload;
        bool noTrailer;
        std::vector<int> stack;
        bool damaged;
    } cases[] = {
        {"abc", "abc", true, {0}, false},
        {"UCF0", "UCF0", true, {0}, false},               // read forwards, not the stored magic
        {"payload0FCX", "payload0FCX", true, {0}, false}, // last byte is not "U"
        {"payloadXFCU", "payloadXFCU", false, {0}, false}, // "U", "C", "F" without the "0"
        {"0FCU", "0FCU", false, {0}, true},               // no room for a count byte
        {std::string("\x09" "0FCU", 5), std::string("\x09" "0FCU", 5), false, {0}, true},
        {std::string("ab\x35\x04" "0FCU", 8), std::string("ab\x35\x04" "0FCU", 8), false, {0}, true},
        {std::string("ab\x35\x03" "0FCU", 8), "", false, {0, 53, 98, 97}, false}, // count reaches the start exactly
        {std::string("\x00" "0FCU", 5), "", false, {0}, false},
        {std::string("xy\x35\x01" "0FCU", 8), "xy", false, {0, 53}, false},
        {std::string("xy\x07\x35\x02" "0FCU", 9), "xy", false, {0, 53, 7}, false}, // top first in the file
    };
    for (const Case& c : cases) {
        const fs::path p = write("case.bin", c.file);
        UcfContainer ucf;
        // Loading succeeds even with a damaged trailer; trailerDamaged is what tells the caller.
        ASSERT_TRUE(ucf.loadCompFile(p));
        EXPECT_EQ(ucf.compBuffer(), c.payload) << "file of " << c.file.size() << " bytes";
        EXPECT_EQ(ucf.noTrailer(), c.noTrailer) << c.payload;
        EXPECT_EQ(ucf.methodStack(), c.stack) << c.payload;
        EXPECT_EQ(ucf.trailerDamaged(), c.damaged) << c.payload;
    }
}

TEST_F(UcfContainerTest, CompressingAContainerAgainStacksTheMethod)
{
    const std::string plain = lexiconText();
    const fs::path in = write("plain.txt", plain);
    UcfContainer ucf;
    ASSERT_TRUE(ucf.packDataFile(in, dir / "once.cse"));
    ASSERT_TRUE(ucf.packDataFile(dir / "once.cse", dir / "twice.cse"));

    // The second packing takes off the first trailer, compresses the payload again and writes one
    // trailer with both codes, 0x35 0x35, and the count 2.
    const std::string twice = read(dir / "twice.cse");
    ASSERT_GE(twice.size(), 7u);
    EXPECT_EQ(twice.substr(twice.size() - 7), std::string("\x35\x35\x02" "0FCU", 7));

    // Unpacking undoes both levels.
    fs::path written;
    ASSERT_TRUE(ucf.unpackDataFile(dir / "twice.cse", dir / "back.tmp", &written)) << ucf.lastError();
    EXPECT_EQ(read(written), plain);
}

TEST_F(UcfContainerTest, RoundTripThroughFilesOfManySizes)
{
    std::mt19937 rng(99);
    UcfContainer ucf; // one object reused, as the program reuses its module state
    // Lengths start at 2 because a single byte is refused. About one byte in seven is random and
    // the others come from five letters, so the symbols are far from evenly spread. The fixed seed
    // makes a failure repeatable.
    for (size_t len : {2u, 3u, 255u, 4096u, 70000u}) {
        std::string plain(len, '\0');
        for (char& ch : plain)
            ch = static_cast<char>(rng() % 7 == 0 ? rng() & 0xFF : 'a' + rng() % 5);
        const fs::path in = write("in.bin", plain);
        ASSERT_TRUE(ucf.packDataFile(in, dir / "in.cse")) << ucf.lastError();
        ASSERT_TRUE(ucf.unpackDataFile(dir / "in.cse", dir / "out.tmp")) << ucf.lastError();
        EXPECT_EQ(read(dir / "out.tmp"), plain) << "length " << len;
    }
}

// Every refusal names the source, also where a level's decoding leaves too little to decode again
// or to save (a trailer that records more levels than the data were packed with).
TEST_F(UcfContainerTest, BadSourcesFailWithoutWritingAWorkingCopy)
{
    std::string goodPayload = lexiconText();
    compressDynHuff(goodPayload);
    std::string oneByte = "x";
    compressDynHuff(oneByte);
    // Builds a trailer with n codes, however often the payload was really packed; 255 is the most
    // that the count byte can hold.
    const auto levels = [](int n) { return std::string(n, '\x35') + static_cast<char>(n) + "0FCU"; };
    // A null message means that the number and text of the boxes are not checked in that case.
    struct Case {
        const char* name;
        std::string bytes; // unused for the missing file
        bool create;
        const char* message; // the message box shown, or nullptr
    } cases[] = {
        {"missing", "", false, nullptr},
        {"folder", "", false, nullptr},
        {"empty", "", true, nullptr},
        {"no trailer", goodPayload, true, nullptr},
        {"unknown method", goodPayload + std::string("\x07\x01" "0FCU", 6), true, UcfContainer::kNothingToSave},
        {"empty stack", goodPayload + std::string("\x00" "0FCU", 5), true, UcfContainer::kNothingToSave},
        {"damaged trailer", goodPayload + std::string("\xf0" "0FCU", 5), true, nullptr},
        {"one-byte payload", std::string("\x80\x35\x01" "0FCU", 7), true, UcfContainer::kNothingToCode},
        {"truncated payload", goodPayload.substr(0, goodPayload.size() - 2) + kTrailer1, true, nullptr},
        {"255 levels, packed once", goodPayload + levels(255), true, nullptr},
        {"2 levels, packed once", goodPayload + levels(2), true, nullptr},
        {"a level of one byte below", oneByte + levels(3), true, nullptr},
        {"the last level one byte", oneByte + kTrailer1, true, nullptr},
        {"the last level empty", std::string("\x80\x00", 2) + kTrailer1, true, nullptr},
        {"a level empty below", std::string("\x80\x00", 2) + levels(2), true, nullptr},
    };
    for (const Case& c : cases) {
        const fs::path src = dir / "src.cse";
        // remove_all, because the case before may have left a file or a folder here, and the
        // missing case relies on nothing being there.
        fs::remove_all(src);
        if (c.create)
            write("src.cse", c.bytes);
        if (std::string(c.name) == "folder")
            fs::create_directories(src);
        RecordingPrompter prompter;
        UcfContainer ucf(&prompter);
        const fs::path target = dir / "work.tmp";
        EXPECT_FALSE(ucf.unpackDataFile(src, target)) << c.name;
        EXPECT_NE(ucf.lastError().find(src.string()), std::string::npos) << c.name << ": " << ucf.lastError();
        EXPECT_FALSE(fs::exists(target)) << c.name;
        if (c.message) {
            ASSERT_EQ(prompter.messages.size(), 1u) << c.name;
            EXPECT_EQ(prompter.messages[0], c.message) << c.name;
        }
    }
    // A failed unpacking leaves an existing working copy alone.
    write("work.tmp", "old");
    // Three bytes of payload with a whole trailer: the trailer is recognised and the decoding
    // fails, which must happen before the old copy is replaced.
    write("src.cse", goodPayload.substr(0, 3) + kTrailer1);
    UcfContainer ucf;
    EXPECT_FALSE(ucf.unpackDataFile(dir / "src.cse", dir / "work.tmp"));
    EXPECT_EQ(read(dir / "work.tmp"), "old");
}

// A single byte is too little both for packing and for saving. Each refusal shows one box, and the
// final comparison also fixes their order.
TEST_F(UcfContainerTest, NothingToCompressOrSave)
{
    RecordingPrompter prompter;
    UcfContainer ucf(&prompter);
    const fs::path one = write("one.txt", "x");
    EXPECT_FALSE(ucf.packDataFile(one, dir / "one.cse"));
    EXPECT_NE(ucf.lastError().find(one.string()), std::string::npos) << ucf.lastError();
    EXPECT_FALSE(fs::exists(dir / "one.cse"));
    EXPECT_FALSE(ucf.saveCompFile("y", false, dir / "y.tmp"));
    EXPECT_FALSE(fs::exists(dir / "y.tmp"));
    EXPECT_EQ(prompter.messages, (std::vector<std::string>{UcfContainer::kNothingToCode, UcfContainer::kNothingToSave}));
}

TEST_F(UcfContainerTest, AnyDamagedContainerFailsOrDecodesWithoutCrashing)
{
    std::string good = lexiconText();
    compressDynHuff(good);
    good += kTrailer1;
    std::mt19937 rng(5);
    UcfContainer ucf;
    // There is no expectation on the result: the test passes if none of the 300 files brings the
    // process down. Three kinds take turns: a file cut at the front, one byte replaced, and one to
    // three equal bytes before the last one to six bytes of the container, which leaves hardly any
    // payload for the trailer to describe.
    for (int i = 0; i < 300; ++i) {
        std::string bytes = good;
        const int kind = i % 3;
        if (kind == 0)
            bytes = bytes.substr(rng() % bytes.size());
        else if (kind == 1)
            bytes[rng() % bytes.size()] = static_cast<char>(rng());
        else
            bytes = std::string(1 + rng() % 3, static_cast<char>(rng())) + bytes.substr(bytes.size() - 1 - rng() % 6);
        write("fuzz.cse", bytes);
        ucf.unpackDataFile(dir / "fuzz.cse", dir / "fuzz.tmp");
    }
}

// A packed file whose digest the build recorded is refused after any single changed bit, also
// where the changed bytes would still decode (to a table with wrong letters), whether the file is
// older or newer than the list (damage on disk keeps a file's time; a copy of the folder gives
// the two any order). A file the list does not name is unpacked as before, and so is one beside
// no list, which the container reports.
TEST_F(UcfContainerTest, ARecordedContainerWithAChangedBitIsRefused)
{
    std::string packed = "Indra, the king of the gods\r\nsvarga, heaven\r\n";
    compressDynHuff(packed);
    packed += kTrailer1;
    const fs::path cse = write("amarakosha.cse", packed);
    // A line of the list is the digest in hex, two blanks and the file name. The digest covers the
    // packed bytes together with the trailer.
    write(std::string(kPackedDigestsFileName), sha256Hex(packed) + "  amarakosha.cse\n");
    // One second before the list's own time, so the container starts out older than its list.
    const auto packedAt = fs::last_write_time(dir / std::string(kPackedDigestsFileName)) - std::chrono::seconds(1);
    fs::last_write_time(cse, packedAt);
    const fs::path working = dir / "amarakosha.tmp";
    UcfContainer whole;
    ASSERT_TRUE(whole.unpackDataFile(cse, working)) << whole.lastError();

    for (std::size_t bit = 0; bit < packed.size() * 8; ++bit) {
        std::string damaged = packed;
        // Flips one bit: number 13 is bit 5 of byte 1.
        damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
        ASSERT_TRUE(writeFileBytes(cse, damaged));
        // Even bits leave the file older than the list and odd ones make it newer, so a check that
        // went by file times would let half of them through.
        fs::last_write_time(cse, bit % 2 == 0 ? packedAt : packedAt + std::chrono::hours(1));
        // The copy made from the whole container is there at first; unless it is removed, the
        // check for no working copy would fail.
        fs::remove(working);
        UcfContainer ucf;
        EXPECT_FALSE(ucf.unpackDataFile(cse, working)) << "bit " << bit;
        EXPECT_NE(ucf.lastError().find(cse.string() + " is damaged"), std::string::npos) << ucf.lastError();
        EXPECT_FALSE(fs::exists(working)) << "bit " << bit;
    }

    // A table of the user's own: refused while the list records the shipped one, whatever its date.
    std::string mine = "Agni, fire\r\n";
    compressDynHuff(mine);
    mine += kTrailer1;
    ASSERT_TRUE(writeFileBytes(cse, mine));
    // Two seconds after packedAt is one second after the list, so a file newer than the list is
    // refused as well.
    fs::last_write_time(cse, packedAt + std::chrono::seconds(2));
    fs::remove(working);
    UcfContainer replaced;
    EXPECT_FALSE(replaced.unpackDataFile(cse, working));
    EXPECT_EQ(replaced.digestCheck(), DigestCheck::Differs);
    // With no line in the list for it, it is the user's to use.
    write(std::string(kPackedDigestsFileName), sha256Hex(packed) + "  ganapatha.cse\n");
    UcfContainer unrecorded;
    ASSERT_TRUE(unrecorded.unpackDataFile(cse, working)) << unrecorded.lastError();
    // A list is there, but its one line names another file, which is a different answer from
    // having no list.
    EXPECT_EQ(unrecorded.digestCheck(), DigestCheck::NotRecorded);
    EXPECT_EQ(read(working), "Agni, fire\r\n");
    // Beside no list it is unpacked unchecked, and the container says the list is missing.
    fs::remove(dir / std::string(kPackedDigestsFileName));
    // Removed so that the text read below comes from this unpacking and not from the one before.
    fs::remove(working);
    UcfContainer unchecked;
    ASSERT_TRUE(unchecked.unpackDataFile(cse, working)) << unchecked.lastError();
    EXPECT_EQ(unchecked.digestCheck(), DigestCheck::NoList);
    EXPECT_EQ(read(working), "Agni, fire\r\n");
}
