#include "engine/io/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define ROOMHOP_POSIX_FILES 1
#endif

namespace engine {
namespace fs = std::filesystem;

#ifdef ROOMHOP_POSIX_FILES
namespace {
std::string Errno(const std::string& what, const fs::path& p) {
    return what + " " + p.string() + ": " + std::strerror(errno);
}
}  // namespace

std::string AtomicFile::Write(const fs::path& path, std::string_view content) {
    const fs::path tmp = path.string() + ".tmp";
    // A fresh file, never one planted there: a leftover or a symlink is removed first and the
    // open refuses to follow or reuse anything that appears in between.
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return Errno("cannot create", tmp);
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string err = Errno("cannot write", tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return err;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        std::string err = Errno("cannot flush", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return err;
    }
    if (::close(fd) != 0) {
        std::string err = Errno("cannot close", tmp);
        ::unlink(tmp.c_str());
        return err;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string err = Errno("cannot replace", path);
        ::unlink(tmp.c_str());
        return err;
    }
    // The rename is durable only once the folder's entry is on disk.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}
#else
std::string AtomicFile::Write(const fs::path& path, std::string_view content) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot create " + tmp.string();
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) return "cannot write " + tmp.string();
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return "cannot replace " + path.string();
    }
    return {};
}
#endif

std::optional<std::string> AtomicFile::Read(const fs::path& path, std::string* error, size_t maxBytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        if (error) *error = "not a readable file: " + path.string();
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return std::nullopt;
    }
    // Read in chunks up to one byte past the limit: the size on disk may change under us.
    std::string content;
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        content.append(buffer, static_cast<size_t>(in.gcount()));
        if (content.size() > maxBytes) {
            if (error) *error = "larger than " + std::to_string(maxBytes) + " bytes: " + path.string();
            return std::nullopt;
        }
    }
    if (in.bad()) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    return content;
}

std::string AtomicFile::WriteIfChanged(const fs::path& path, std::string_view content, bool* wrote) {
    // A read capped at the new size: a longer file differs, and is not read whole to find out.
    const std::optional<std::string> current = Read(path, nullptr, content.size());
    const bool same = current && *current == content;
    if (wrote) *wrote = !same;
    return same ? std::string() : Write(path, content);
}

}  // namespace engine
