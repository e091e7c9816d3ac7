#include "corpus/atomic_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

namespace morvena {

namespace {

void setError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

std::filesystem::path temporarySibling(const std::filesystem::path& path)
{
    std::random_device rd;
    std::string name = "." + path.filename().string() + ".tmp-" + std::to_string(rd());
    return path.parent_path() / name;
}

} // namespace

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
    const std::filesystem::path tmp = temporarySibling(path);
    if (!writeFileBytes(tmp, bytes, error)) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        setError(error, "Cannot replace " + path.string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool readFileBytes(const std::filesystem::path& path, std::string& out, std::string* error)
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
    in.seekg(0, std::ios::beg);
    out.assign(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(out.data(), size)) {
        setError(error, "Cannot read " + path.string());
        return false;
    }
    return true;
}

} // namespace morvena
