#include "engine/platform/DriverShaderCache.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace eng {
namespace {

// The driver's index: 65,536 keys of 20 bytes and a small header, mapped
// whole. This much free room means its pages can always be backed.
constexpr std::size_t kIndexBytes = (std::size_t(1) << 16) * 20 + 4096;
// Written for real first: some file systems let a file be created and
// reserved but refuse the data itself (quotas, read-only remounts).
constexpr std::size_t kWrittenBytes = 4096;

bool truthy(const char* v) {
    if (!v || !*v) return false;
    const std::string s = v;
    return s != "0" && s != "false" && s != "FALSE" && s != "no" && s != "n";
}

// The driver makes its folder and the one above it, no further up; so does
// the check, so it never makes a folder the driver would not have made.
bool makeFolder(const std::string& dir, std::string& why) {
    const std::string parent = std::filesystem::path(dir).parent_path().string();
    for (const std::string& d : {parent, dir}) {
        if (d.empty() || ::mkdir(d.c_str(), 0755) == 0 || errno == EEXIST) continue;
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = "not a folder";
        return false;
    }
    return true;
}

bool fill(int fd, std::size_t bytes, std::string& why) {
    const std::vector<char> zeros(kWrittenBytes, 0);
    for (std::size_t done = 0; done < kWrittenBytes;) {
        const ssize_t n = ::write(fd, zeros.data() + done, kWrittenBytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "nothing written";
            return false;
        }
        done += std::size_t(n);
    }
    if (int e = ::posix_fallocate(fd, 0, off_t(bytes)); e != 0) {
        why = std::strerror(e);
        return false;
    }
    return true;
}

std::string homeFolder() {
    // The driver asks the user database, not HOME.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "";
}

} // namespace

std::string DriverShaderCache::folder(const char* cacheDir, const char* xdgCacheHome, const char* home) {
    if (cacheDir && *cacheDir) return cacheDir;
    if (xdgCacheHome && *xdgCacheHome) return std::string(xdgCacheHome) + "/mesa_shader_cache";
    if (home && *home) return std::string(home) + "/.cache/mesa_shader_cache";
    return "";
}

bool DriverShaderCache::disabled(const char* disable, const char* oldDisable) {
    return truthy(disable) || truthy(oldDisable);
}

bool DriverShaderCache::writable(const std::string& dir, std::size_t bytes, std::string& why) {
    if (!makeFolder(dir, why)) return false;
    const std::string probe = dir + "/.baizen-probe-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = fill(fd, bytes, why);
    if (::close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    ::unlink(probe.c_str());
    return ok;
}

std::string DriverShaderCache::keepUsable() {
    if (disabled(std::getenv("MESA_SHADER_CACHE_DISABLE"), std::getenv("MESA_GLSL_CACHE_DISABLE"))) return "";
    const char* cacheDir = std::getenv("MESA_SHADER_CACHE_DIR");
    if (!cacheDir || !*cacheDir) cacheDir = std::getenv("MESA_GLSL_CACHE_DIR");
    const std::string dir = folder(cacheDir, std::getenv("XDG_CACHE_HOME"), homeFolder().c_str());
    std::string why;
    if (dir.empty() || writable(dir, kIndexBytes, why)) return "";
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return "the cache folder " + dir + " cannot be written (" + why +
           "); the graphics driver's shader cache is off for this run";
}

} // namespace eng
