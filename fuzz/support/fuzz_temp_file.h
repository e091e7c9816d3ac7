#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace morvena::fuzz {

// The readers under test open files by path: each input is written to one file of this process
// in a private temporary folder, replaced on every run.
std::filesystem::path writeInput(const std::uint8_t* data, std::size_t size, const char* name);

// `input` followed by `between` and as many blanks as make `size` bytes (none when the two make
// more already): a file as large as a reader's own limit, made from a small input.
std::string paddedTo(std::string_view input, std::string_view between, std::size_t size);

// True for about one input in `n`, picked by a hash of all its bytes: a mutation of a picked
// input is picked no more often than any other, so the share holds through a whole run.
bool oneInputIn(std::uint32_t n, const std::uint8_t* data, std::size_t size);

} // namespace morvena::fuzz
