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
    NotRecorded, // the list has no usable line for the file: a table the build did not pack,
                 // or a line deleted or damaged (a digest that is not 64 hexadecimal digits)
    Differs,     // the list records other bytes for the file
    NoList,      // the list is missing or cannot be read: nothing can be checked
};

// Checks `bytes`, the contents of `file`, against the digest recorded for its name in the list
// beside it, whatever the dates of the two: a copy of the program folder (cp -r) gives the list
// and the files the dates of the copy, in any order.
DigestCheck checkRecordedDigest(const std::filesystem::path& file, std::string_view bytes);

// What the program says of the packed file `file` when it could not be checked (`check` is NoList
// or NotRecorded; empty for the others): the list beside it is named, and for a missing line the
// file too. For a file the build packs (`packedByBuild`) the sentence ends with how to restore
// the list.
std::string uncheckedDigestWarning(DigestCheck check, const std::filesystem::path& file, bool packedByBuild);

} // namespace morvena
