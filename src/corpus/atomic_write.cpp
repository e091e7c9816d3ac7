#include "corpus/atomic_write.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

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
    std::string name = "." + path.filename().string() + ".tmp-" + std::to_string(currentProcessId()) + "-"
        + std::to_string(rd());
    return path.parent_path() / name;
}

int removeStaleTemporaries(const std::filesystem::path& folder, std::string_view workFolderPrefix)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return 0;
    int removed = 0;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        std::optional<long> pid;
        if (name.size() > 1 && name[0] == '.') {
            const auto at = name.rfind(".tmp-");
            if (at != std::string::npos)
                pid = leadingNumber(std::string_view(name).substr(at + 5));
        }
        if (!pid && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) {
            const std::string_view stem(name.data(), name.size() - 4);
            const auto dot = stem.rfind('.');
            if (dot != std::string_view::npos && stem.find_first_not_of("0123456789", dot + 1) == std::string_view::npos)
                pid = leadingNumber(stem.substr(dot + 1));
        }
        if (!pid && !workFolderPrefix.empty() && name.size() > workFolderPrefix.size()
            && name.compare(0, workFolderPrefix.size(), workFolderPrefix) == 0)
            pid = leadingNumber(std::string_view(name).substr(workFolderPrefix.size()));
        if (!pid || processIsRunning(*pid))
            continue;
        std::error_code rmError;
        if (std::filesystem::remove_all(entry.path(), rmError) > 0 && !rmError)
            ++removed;
    }
    return removed;
}

bool writeFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string* error)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        setError(error, "Cannot create " + path.string() + ": " + std::strerror(errno));
        return false;
    }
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
    if (!ok)
        setError(error, "Cannot write " + path.string() + ": " + std::strerror(writeErrno));
    return ok;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error)
{
    const std::filesystem::path target = writeTarget(path);
    const std::filesystem::path tmp = temporarySibling(target);
    if (!writeFileBytes(tmp, bytes, error)) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(target, ec))
        copyModeAndOwner(target, tmp);
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        setError(error, "Cannot replace " + target.string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool readFileBytes(const std::filesystem::path& path, std::string& out, std::string* error, std::uint64_t sizeLimit)
{
    // A folder opens as a stream on Linux but reports a nonsense size: refuse it up front.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        setError(error, path.string() + " is a folder, not a file");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, "Cannot open " + path.string());
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        setError(error, "Cannot read " + path.string());
        return false;
    }
    if (static_cast<std::uint64_t>(size) > sizeLimit) {
        setError(error, path.string() + " is " + std::to_string(size) + " bytes long, more than such a file can be ("
                            + std::to_string(sizeLimit) + " bytes); it was not read");
        return false;
    }
    in.seekg(0, std::ios::beg);
    out.assign(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(out.data(), size)) {
        setError(error, "Cannot read " + path.string());
        return false;
    }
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

std::optional<FolderLock> FolderLock::acquire(const std::filesystem::path& folder, std::string* error)
{
    const std::filesystem::path file = folder / std::string(kFileName);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // "x": the lock file is created only when no other process has made it.
        if (std::FILE* f = std::fopen(file.c_str(), "wbx")) {
            const std::string pid = std::to_string(currentProcessId()) + "\n";
            const bool ok = std::fwrite(pid.data(), 1, pid.size(), f) == pid.size();
            if (std::fclose(f) == 0 && ok)
                return FolderLock(file);
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            setError(error, "Cannot write the lock file " + file.string());
            return std::nullopt;
        }
        if (errno != EEXIST) {
            setError(error, "Cannot make the lock file " + file.string() + ": " + std::strerror(errno));
            return std::nullopt;
        }
        std::string content;
        readFileBytes(file, content, nullptr, 64);
        const std::optional<long> owner = leadingNumber(content);
        if (owner && processIsRunning(*owner)) {
            setError(error, "Another running copy of Morvena (process " + std::to_string(*owner) + ") is writing in "
                                + folder.string() + ". Nothing was written; try again when it has finished.");
            return std::nullopt;
        }
        // Left by a process that has ended (or half-written by one starting now: a lock younger
        // than a second is given time). The stale file is moved aside before it is removed, so two
        // processes taking it over at once cannot both remove a fresh lock.
        std::error_code ec;
        const auto age = std::filesystem::file_time_type::clock::now() - std::filesystem::last_write_time(file, ec);
        if (!owner && !ec && age < std::chrono::seconds(1)) {
            setError(error, "Another running copy of Morvena is writing in " + folder.string()
                                + ". Nothing was written; try again when it has finished.");
            return std::nullopt;
        }
        const std::filesystem::path aside = temporarySibling(file);
        std::filesystem::rename(file, aside, ec);
        std::filesystem::remove(aside, ec);
    }
    setError(error, "Cannot take the lock file " + file.string());
    return std::nullopt;
}

FolderLock::FolderLock(FolderLock&& other) noexcept : file_(std::move(other.file_))
{
    other.file_.clear();
}

FolderLock::~FolderLock()
{
    if (!file_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
}

} // namespace morvena
