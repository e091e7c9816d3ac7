#pragma once

// Digests of the packed lexicon files. The build records the SHA-256 of every packed file it
// writes in one list beside them (the lines sha256sum writes, so the list can also be checked by
// hand); unpacking compares a file with its line and refuses one whose bytes changed on disk.

#include <filesystem>
#include <string>
#include <string_view>

namespace morvena {

// The SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

// The list of digests, in the folder of the packed files.
inline constexpr std::string_view kPackedDigestsFileName = "lexicon.sha256";

enum class DigestCheck {
    Matches,     // the list holds the file's digest
    NotRecorded, // no list, no line for the file, or a file newer than the list
    Differs,     // the file is older than the list and its bytes are not those recorded
};

// Checks `bytes`, the contents of `file`, against the digest recorded for its name in the list
// beside it. A file written after the list was replaced on purpose (by a user with a table of
// their own) and is not judged by it.
DigestCheck checkRecordedDigest(const std::filesystem::path& file, std::string_view bytes);

} // namespace morvena
