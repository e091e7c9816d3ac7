#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace morvena {

// Writes `bytes` to `path` through a temporary file in the same folder that is flushed to disk
// and renamed over the old file once it is complete. A symbolic link at `path` is written
// through: its target is replaced and the link stays. The new file keeps the old file's mode
// and, where the system allows it, its owner. On failure the old file is untouched, the
// temporary file is removed, `error` says why and the result is false.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Writes `bytes` straight to `path` (created or replaced), flushed to disk and closed. On failure
// `error` says whether the file could not be created or not written, and a partial file may
// remain.
bool writeFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Reads a whole file as bytes. False (with `error` set) when it cannot be opened or read, or when
// it is larger than `sizeLimit` bytes (checked before anything is read, so a huge or sparse file
// costs no memory).
bool readFileBytes(const std::filesystem::path& path, std::string& out, std::string* error = nullptr,
                   std::uint64_t sizeLimit = std::numeric_limits<std::uint64_t>::max());

// The file that a write to `path` replaces: the final target when `path` is a symbolic link.
std::filesystem::path writeTarget(const std::filesystem::path& path);
// Gives `file` the mode of `model` (an existing file) and, where the system allows it, its owner.
void copyModeAndOwner(const std::filesystem::path& model, const std::filesystem::path& file);

// The file as it stands on disk, for a writer to check that nobody changed it since it was read.
// False when it cannot be read.
bool fileStillHolds(const std::filesystem::path& path, std::string_view expected);

// ---- processes and the files they leave behind ------------------------------------------------

long currentProcessId();
// True while a process of that id runs on this machine.
bool processIsRunning(long pid);

// A fresh name for a temporary file beside `path`: ".<name>.tmp-<process id>-<random>", so a
// later start can tell whether the process that made it is gone.
std::filesystem::path temporarySibling(const std::filesystem::path& path);

// Removes from `folder` the temporary files and folders whose name carries the id of a process
// that no longer runs: ".<name>.tmp-<pid>-<random>", "<name>.<pid>.tmp" and "<prefix>-<pid>"
// entries starting with `workFolderPrefix` (when given). Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& folder, std::string_view workFolderPrefix = {});

// An exclusive claim on a folder while a file in it is rewritten: the lock file
// ".morvena.lock" holds the id of the owning process and is removed when the lock goes. A lock
// left by a process that has ended is taken over.
class FolderLock {
public:
    // Nothing when another running process holds the folder (`error` names it) or the lock file
    // cannot be made.
    static std::optional<FolderLock> acquire(const std::filesystem::path& folder, std::string* error = nullptr);
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    ~FolderLock();

    static constexpr std::string_view kFileName = ".morvena.lock";

private:
    explicit FolderLock(std::filesystem::path file) : file_(std::move(file)) {}
    std::filesystem::path file_;
};

} // namespace morvena
