#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morvena {

// Writes `bytes` to `path` through a temporary file in the same folder that is renamed over the
// old file once it is complete. On failure the old file is untouched, the temporary file is
// removed, `error` says why and the result is false.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Writes `bytes` straight to `path` (created or replaced), flushed and closed. On failure `error`
// says whether the file could not be created or not written, and a partial file may remain.
bool writeFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Reads a whole file as bytes. False (with `error` set) when it cannot be opened or read.
bool readFileBytes(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);

} // namespace morvena
