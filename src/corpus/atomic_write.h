#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace morvena {

// Writes `bytes` to `path` through a temporary file in the same folder that is flushed to disk
// and renamed over the old file once it is complete; the folder is flushed after the rename, so
// the new name survives a crash. A symbolic link at `path` is written through: its target is
// replaced and the link stays. The new file keeps the old file's mode and, where the system
// allows it, its owner. An existing target that is read-only or no regular file is not replaced.
// Temporary files left in the folder by processes that have ended are removed first. On failure
// the old file is untouched, the temporary file is removed, `error` says why and the result is
// false.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Writes `bytes` straight to `path` (created or replaced), flushed to disk and closed. On failure
// `error` says whether the file could not be created or not written, and a partial file may
// remain.
bool writeFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Reads a whole file as bytes. False (with `error` set) when it cannot be opened or read, when it
// is no regular file (a folder, a pipe or a device is refused without waiting on it), or when it
// is larger than `sizeLimit` bytes (checked before anything is read, so a huge or sparse file
// costs no memory).
bool readFileBytes(const std::filesystem::path& path, std::string& out, std::string* error = nullptr,
                   std::uint64_t sizeLimit = std::numeric_limits<std::uint64_t>::max());

// The file that a write to `path` replaces: the final target when `path` is a symbolic link.
std::filesystem::path writeTarget(const std::filesystem::path& path);
// Gives `file` the mode of `model` (an existing file) and, where the system allows it, its owner.
void copyModeAndOwner(const std::filesystem::path& model, const std::filesystem::path& file);

// True when `path` is an existing file that its user may not write: no write permission for
// anyone, or none for this process. Such a file is never replaced without asking.
bool isReadOnlyFile(const std::filesystem::path& path);

// Flushes the entries of `folder` (a rename or a removal in it) to disk; false when it cannot.
bool syncFolder(const std::filesystem::path& folder);

// The file as it stands on disk, for a writer to check that nobody changed it since it was read.
// False when it cannot be read.
bool fileStillHolds(const std::filesystem::path& path, std::string_view expected);

// ---- processes and the files they leave behind ------------------------------------------------

long currentProcessId();
// True while a process of that id runs on this machine.
bool processIsRunning(long pid);

// Every temporary file the program makes begins with this prefix, followed by the id of the
// process that made it and a hyphen: ".morvena-tmp-<pid>-...". Nothing else is ever removed as a
// leftover.
inline constexpr std::string_view kTemporaryPrefix = ".morvena-tmp-";

// A fresh name for a temporary file beside `path`: ".morvena-tmp-<pid>-<random>-<name>", the name
// cut short when the whole would be longer than a file name may be.
std::filesystem::path temporarySibling(const std::filesystem::path& path);
// The id of the process that made a temporary file of that name; nothing for any other name.
std::optional<long> temporaryFileOwner(std::string_view fileName);

// Removes from `folder` the program's temporary files (regular files named as above) whose
// process no longer runs. Folders, links and every other name are left alone. Returns how many
// were removed.
int removeStaleTemporaries(const std::filesystem::path& folder);

// Removes from `folder` (the system's temporary folder) the working folders of runs that ended
// without removing them: folders of this user named exactly "<prefix><pid>-" and six letters or
// digits, whose process no longer runs. Returns how many were removed.
int removeStaleRunFolders(const std::filesystem::path& folder, std::string_view prefix);

// An exclusive claim on a folder while a file in it is rewritten, arbitrated by the system
// (flock on the lock file ".morvena.lock", which holds the id of the owner for messages). The lock
// ends with the owning process however it ends; a lock file left behind is simply taken.
class FolderLock {
public:
    // Nothing when another process holds the folder for longer than `wait` (`error` names it) or
    // the lock file cannot be made.
    static std::optional<FolderLock> acquire(const std::filesystem::path& folder, std::string* error = nullptr,
                                             std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    ~FolderLock();

    static constexpr std::string_view kFileName = ".morvena.lock";

private:
    FolderLock(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}
    std::filesystem::path file_;
    int fd_ = -1;
};

} // namespace morvena
