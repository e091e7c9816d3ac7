#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>

#include "corpus/atomic_write.h"
#include "corpus/digest.h"

using namespace morvena;
namespace fs = std::filesystem;

namespace {

// The standard's examples, and runs of 'a' on both sides of the lengths where the padding needs
// a block of its own (55/56 bytes) and where a message fills its blocks exactly (64).
TEST(Sha256, KnownDigests)
{
    struct Case {
        std::string bytes;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sha256Hex(c.bytes), c.digest) << c.bytes.size() << " bytes";
}

// A file is judged by the list beside it whatever the dates of the two: a copy of the program
// folder gives them the order of the copy. A list that is missing or cannot be read is told apart
// from a list without a line for the file.
TEST(RecordedDigest, MatchesDiffersIsNotRecordedOrHasNoList)
{
    const fs::path dir = fs::temp_directory_path() / ("morvena-digest-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "amarakosha.cse";
    const fs::path list = dir / std::string(kPackedDigestsFileName);
    const std::string bytes = "packed bytes";
    ASSERT_TRUE(writeFileBytes(file, bytes));
    EXPECT_EQ(checkRecordedDigest(file, bytes), DigestCheck::NoList) << "no list";

    ASSERT_TRUE(writeFileBytes(list, "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef  other.cse\n"
                                     + sha256Hex(bytes) + "  amarakosha.cse\n"));
    for (const int seconds : {-1, 1, 3600}) {
        SCOPED_TRACE("file " + std::to_string(seconds) + " s newer than the list");
        fs::last_write_time(file, fs::last_write_time(list) + std::chrono::seconds(seconds));
        EXPECT_EQ(checkRecordedDigest(file, bytes), DigestCheck::Matches);
        EXPECT_EQ(checkRecordedDigest(file, "packed bytez"), DigestCheck::Differs);
    }
    EXPECT_EQ(checkRecordedDigest(dir / "ganapatha.cse", bytes), DigestCheck::NotRecorded) << "no line for it";

    // sha256sum's binary mark and capital digits are read too.
    std::string upper = sha256Hex(bytes);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(writeFileBytes(list, upper + " *amarakosha.cse\r\n"));
    EXPECT_EQ(checkRecordedDigest(file, bytes), DigestCheck::Matches);
    EXPECT_EQ(checkRecordedDigest(file, "replaced"), DigestCheck::Differs);

    // A list that cannot be read: a folder by its name, or one far larger than any list.
    fs::remove(list);
    fs::create_directory(list);
    EXPECT_EQ(checkRecordedDigest(file, bytes), DigestCheck::NoList) << "a folder";
    fs::remove(list);
    ASSERT_TRUE(writeFileBytes(list, sha256Hex(bytes) + "  amarakosha.cse\n" + std::string(1 << 20, '\n')));
    EXPECT_EQ(checkRecordedDigest(file, bytes), DigestCheck::NoList) << "too large";
    fs::remove_all(dir);
}

} // namespace
