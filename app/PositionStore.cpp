#include "app/PositionStore.h"

#include "app/QuotedText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Baizen {
namespace {
namespace fs = std::filesystem;
const char kSuffix[] = ".json";

std::string pathOf(const std::string& name) {
    return PositionStore::folder() + "/" + name + kSuffix;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}
} // namespace

std::string PositionStore::folder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is to be ignored: it would depend on where the game was started.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/baizen/positions";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/baizen/positions";
    return {};
}

bool PositionStore::validName(const std::string& name, std::string& error) {
    bool ok =
        !name.empty() && name.size() <= kMaxNameLength && std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '_';
        });
    if (!ok)
        error = "position name " + quotedText(name, 60) + " is not usable (1 to " +
                std::to_string(kMaxNameLength) + " letters, digits, - or _)";
    return ok;
}

bool PositionStore::save(const std::string& name, const Layout& layout, std::string& error) {
    if (!validName(name, error)) return false;
    const std::string dir = folder();
    if (dir.empty()) {
        error = "no folder for positions: neither XDG_DATA_HOME nor HOME is an absolute path";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the folder " + quotedText(dir, 200) + ": " + ec.message();
        return false;
    }
    // Written whole beside the target and renamed over it: a reader sees the
    // old file or the new one, never a part; a crash leaves only a temporary.
    std::string tmp = dir + "/." + name + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = std::string("cannot write in ") + quotedText(dir, 200) + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; a position is no secret.
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, layout.toJson() + "\n") && ::fsync(fd) == 0;
    int saved = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), pathOf(name).c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        error = "cannot save " + quotedText(pathOf(name), 200) + ": " + std::strerror(saved);
    }
    return ok;
}

bool PositionStore::load(const std::string& name, bool nineBall, Layout& out, std::string& error) {
    if (!validName(name, error)) return false;
    if (folder().empty()) {
        error = "no folder for positions: neither XDG_DATA_HOME nor HOME is an absolute path";
        return false;
    }
    Layout read;
    if (!Layout::load(pathOf(name), nineBall, read, error)) return false;
    out = read;
    return true;
}

std::vector<std::string> PositionStore::names() {
    std::vector<std::string> out;
    std::error_code ec;
    const std::string dir = folder();
    if (dir.empty()) return out;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        fs::path p = it->path();
        std::string why;
        if (p.extension() == kSuffix && validName(p.stem().string(), why)) out.push_back(p.stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string PositionStore::nextFreeName() {
    std::vector<std::string> taken = names();
    for (int n = 1;; ++n) {
        std::string name = "position-" + std::to_string(n);
        if (!std::binary_search(taken.begin(), taken.end(), name)) return name;
    }
}

} // namespace Baizen
