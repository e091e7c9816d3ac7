#include "corpus/atomic_write.h"

#include <cerrno>
#include <csignal>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvena {

namespace {

void setError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

// Reads a process id from the start of `s`; nothing when `s` does not start with digits.
std::optional<long> leadingNumber(std::string_view s)
{
    long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end == s.data() || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

std::filesystem::path writeTarget(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : target;
}

void copyModeAndOwner(const std::filesystem::path& model, const std::filesystem::path& file)
{
    struct stat st {};
    if (::stat(model.c_str(), &st) != 0)
        return;
    ::chmod(file.c_str(), st.st_mode & 07777);
    if (::chown(file.c_str(), st.st_uid, st.st_gid) != 0) {
        // Not permitted: a user who may not give files away keeps owning the new one.
    }
}

long currentProcessId()
{
    return static_cast<long>(::getpid());
}

bool processIsRunning(long pid)
{
    if (pid <= 0)
        return false;
    if (pid == currentProcessId())
        return true;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path("/proc") / std::to_string(pid), ec);
}

std::filesystem::path temporarySibling(const std::filesystem::path& path)
{
    std::random_device rd;
    const std::string head = std::string(kTemporaryPrefix) + std::to_string(currentProcessId()) + "-"
        + std::to_string(rd()) + "-";
    // A file name holds at most 255 bytes; the original name only helps a reader of the folder.
    constexpr std::size_t kMaxName = 255;
    std::string name = path.filename().string();
    if (head.size() + name.size() > kMaxName)
        name.resize(kMaxName - head.size());
    return path.parent_path() / (head + name);
}

std::optional<long> temporaryFileOwner(std::string_view fileName)
{
    if (!fileName.starts_with(kTemporaryPrefix))
        return std::nullopt;
    const std::string_view rest = fileName.substr(kTemporaryPrefix.size());
    const std::size_t hyphen = rest.find('-');
    if (hyphen == std::string_view::npos || hyphen == 0
        || rest.substr(0, hyphen).find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return leadingNumber(rest.substr(0, hyphen));
}

int removeStaleTemporaries(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return 0;
    int removed = 0;
    for (const auto& entry : it) {
        const std::optional<long> pid = temporaryFileOwner(entry.path().filename().string());
        if (!pid || processIsRunning(*pid))
            continue;
        // The program's temporary files are plain files: anything else of that name is not ours.
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || entry.is_symlink(typeError))
            continue;
        std::error_code rmError;
        if (std::filesystem::remove(entry.path(), rmError) && !rmError)
            ++removed;
    }
    if (removed > 0)
        syncFolder(folder);
    return removed;
}

int removeStaleRunFolders(const std::filesystem::path& folder, std::string_view prefix)
{
    if (prefix.empty())
        return 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return 0;
    int removed = 0;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!std::string_view(name).starts_with(prefix))
            continue;
        // "<prefix><pid>-XXXXXX": the shape of the run folder the program makes, nothing else.
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        const std::size_t hyphen = rest.find('-');
        if (hyphen == std::string_view::npos || hyphen == 0 || rest.size() != hyphen + 7
            || rest.substr(0, hyphen).find_first_not_of("0123456789") != std::string_view::npos
            || rest.substr(hyphen + 1).find_first_not_of(
                   "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string_view::npos)
            continue;
        const std::optional<long> pid = leadingNumber(rest.substr(0, hyphen));
        if (!pid || processIsRunning(*pid))
            continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        std::error_code rmError;
        if (std::filesystem::remove_all(entry.path(), rmError) > 0 && !rmError)
            ++removed;
    }
    return removed;
}

bool isReadOnlyFile(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // The write bits first: the superuser may write any file, yet a file without them is one its
    // owner marked read-only.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return ok;
}

namespace {

// While a file is written, SIGXFSZ is held back on the writing thread: a write past the file-size
// limit (ulimit -f) then fails with EFBIG like any other refused write, and the signal it raised
// is taken here, so it cannot end the process with its unsaved work whatever the process does with
// the signal.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld()
    {
        ::sigemptyset(&signal_);
        ::sigaddset(&signal_, SIGXFSZ);
        held_ = ::pthread_sigmask(SIG_BLOCK, &signal_, &before_) == 0 && !::sigismember(&before_, SIGXFSZ);
    }
    ~FileSizeSignalHeld()
    {
        if (!held_)
            return;
        const timespec now{};
        while (::sigtimedwait(&signal_, nullptr, &now) == SIGXFSZ) {
        }
        ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t signal_{};
    sigset_t before_{};
    bool held_ = false;
};

// Writes `bytes` to `path` (created or replaced), flushed to disk and closed. 0 when it worked,
// else the system's error number; `created` says whether the file was made.
int putFileBytes(const std::filesystem::path& path, std::string_view bytes, bool& created)
{
    const FileSizeSignalHeld sizeSignal;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    created = f != nullptr;
    if (!f)
        return errno;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int writeErrno = ok ? 0 : errno;
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    // The bytes reach the disk before the file is renamed into place, so a crash cannot leave a
    // renamed but empty file. Devices and pipes cannot be synced; only a regular file's failure
    // counts.
    if (ok && ::fsync(::fileno(f)) != 0 && errno != EINVAL && errno != EROFS) {
        ok = false;
        writeErrno = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    return ok ? 0 : (writeErrno != 0 ? writeErrno : EIO);
}

} // namespace

bool writeFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string* error)
{
    bool created = false;
    const int why = putFileBytes(path, bytes, created);
    if (why != 0)
        setError(error, (created ? "Cannot write " : "Cannot create ") + path.string() + ": " + std::strerror(why));
    return why == 0;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error)
{
    const std::filesystem::path target = writeTarget(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        setError(error, target.string() + " is not a regular file; it was not replaced");
        return false;
    }
    if (exists && isReadOnlyFile(target)) {
        setError(error, target.string() + " is read-only; it was not replaced");
        return false;
    }
    // Leftovers of writes that a killed process never finished go before a new one is made.
    removeStaleTemporaries(target.parent_path());
    const std::filesystem::path tmp = temporarySibling(target);
    bool created = false;
    if (const int why = putFileBytes(tmp, bytes, created); why != 0) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        // The temporary name means nothing to the user: the message names the file they chose.
        setError(error, (created || exists ? "Cannot write " : "Cannot create ") + path.string() + ": "
                            + std::strerror(why));
        return false;
    }
    std::error_code ec;
    if (exists)
        copyModeAndOwner(target, tmp);
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        setError(error, "Cannot replace " + target.string() + ": " + ec.message());
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

bool readFileBytes(const std::filesystem::path& path, std::string& out, std::string* error, std::uint64_t sizeLimit)
{
    // Opened without waiting, so a pipe or a device by the name cannot hold the program up; only
    // a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        setError(error, "Cannot open " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        setError(error, "Cannot read " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        setError(error, path.string() + " is a folder, not a file");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, path.string() + " is not a regular file; it was not read");
        return false;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > sizeLimit) {
        setError(error, path.string() + " is " + std::to_string(size) + " bytes long, more than such a file can be ("
                            + std::to_string(sizeLimit) + " bytes); it was not read");
        return false;
    }
    out.assign(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setError(error, "Cannot read " + path.string() + ": " + std::strerror(errno));
            return false;
        }
        if (n == 0)
            break; // the file became shorter while it was read
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return true;
}

bool fileStillHolds(const std::filesystem::path& path, std::string_view expected)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size != expected.size())
        return false;
    std::string now;
    return readFileBytes(path, now, nullptr, expected.size()) && now == expected;
}

std::optional<FolderLock> FolderLock::acquire(const std::filesystem::path& folder, std::string* error,
                                              std::chrono::milliseconds wait)
{
    const std::filesystem::path file = folder / std::string(kFileName);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            setError(error, "Cannot make the lock file " + file.string() + ": " + std::strerror(errno));
            return std::nullopt;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            if (why != EWOULDBLOCK && why != EINTR) {
                ::close(fd);
                setError(error, "Cannot lock " + file.string() + ": " + std::strerror(why));
                return std::nullopt;
            }
            if (std::chrono::steady_clock::now() < deadline) {
                ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            // The holder writes its id into the file once it has the lock: name it when it has.
            char buffer[32] = {};
            const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
            ::close(fd);
            const std::optional<long> owner = n > 0 ? leadingNumber(std::string_view(buffer, static_cast<std::size_t>(n)))
                                                    : std::nullopt;
            setError(error, "Another running copy of Morvena"
                                + (owner ? " (process " + std::to_string(*owner) + ")" : std::string())
                                + " is writing in " + folder.string()
                                + ". Nothing was written; try again when it has finished.");
            return std::nullopt;
        }
        // The lock holds only while the file locked is the one at the path: a holder removes the
        // file when it lets go, and a waiter that opened the removed file must start again.
        struct stat held {}, named {};
        if (::fstat(fd, &held) != 0 || ::lstat(file.c_str(), &named) != 0 || held.st_dev != named.st_dev
            || held.st_ino != named.st_ino) {
            ::close(fd);
            continue;
        }
        const std::string pid = std::to_string(currentProcessId()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
            // The id is only for messages; the lock itself holds all the same.
        }
        return FolderLock(file, fd);
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept : file_(std::move(other.file_)), fd_(other.fd_)
{
    other.file_.clear();
    other.fd_ = -1;
}

FolderLock::~FolderLock()
{
    if (fd_ < 0)
        return;
    // Removed while still held, so no other process can have locked this file in between.
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    ::close(fd_);
}

} // namespace morvena
