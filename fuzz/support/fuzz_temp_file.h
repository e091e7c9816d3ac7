#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace morvena::fuzz {

// The readers under test open files by path: each input is written to one file of this process
// in a private temporary folder, replaced on every run.
std::filesystem::path writeInput(const std::uint8_t* data, std::size_t size, const char* name);

} // namespace morvena::fuzz
