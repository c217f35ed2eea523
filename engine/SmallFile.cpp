#include "engine/SmallFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

using Outcome = SmallFile::Outcome;

SmallFile::Result failed(const char* step) {
    return {Outcome::Failed, step, errno};
}

SmallFile::Result examine(const std::string& path, std::size_t maxBytes, SmallFile::Links links) {
    struct stat st {};
    const int r = links == SmallFile::Links::Follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (r != 0) return errno == ENOENT ? SmallFile::Result{Outcome::Absent} : failed("examined");
    if (!S_ISREG(st.st_mode)) return {Outcome::NotRegular};
    if (std::uintmax_t(st.st_size) > maxBytes) return {Outcome::TooLarge};
    return {Outcome::Read};
}

int openQuietly(const std::string& path, SmallFile::Links links) {
    // Non-blocking so that a FIFO swapped in after the check cannot hold the
    // open; it changes nothing for a regular file.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == SmallFile::Links::Refuse) flags |= O_NOFOLLOW;
    return ::open(path.c_str(), flags);
}

template <class Buffer> SmallFile::Result readOpen(int fd, std::size_t maxBytes, Buffer& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failed("examined");
    if (!S_ISREG(st.st_mode)) return {Outcome::NotRegular};
    if (std::uintmax_t(st.st_size) > maxBytes) return {Outcome::TooLarge};
    out.reserve(std::size_t(st.st_size));
    // The file may grow while it is read: one byte past the limit tells.
    char buf[65536];
    while (out.size() <= maxBytes) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed("read");
        if (n == 0) return {Outcome::Read};
        out.insert(out.end(), buf, buf + n);
    }
    out.clear();
    out.shrink_to_fit();
    return {Outcome::TooLarge};
}

template <class Buffer>
SmallFile::Result readInto(const std::string& path, std::size_t maxBytes, Buffer& out,
                           SmallFile::Links links) {
    out.clear();
    SmallFile::Result seen = examine(path, maxBytes, links);
    if (seen.outcome != Outcome::Read) return seen;
    const int fd = openQuietly(path, links);
    if (fd < 0) {
        if (errno == ENOENT) return {Outcome::Absent};
        // O_NOFOLLOW's answer for a link put in place since the check.
        if (errno == ELOOP && links == SmallFile::Links::Refuse) return {Outcome::NotRegular};
        return failed("opened");
    }
    SmallFile::Result got = readOpen(fd, maxBytes, out);
    ::close(fd);
    if (got.outcome != Outcome::Read) out.clear();
    return got;
}

} // namespace

SmallFile::Result SmallFile::read(const std::string& path, std::size_t maxBytes, std::string& out,
                                  Links links) {
    return readInto(path, maxBytes, out, links);
}

SmallFile::Result SmallFile::read(const std::string& path, std::size_t maxBytes,
                                  std::vector<std::uint8_t>& out, Links links) {
    return readInto(path, maxBytes, out, links);
}

} // namespace eng
