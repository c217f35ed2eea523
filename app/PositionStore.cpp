#include "app/PositionStore.h"

#include "app/QuotedText.h"
#include "app/Utf8Text.h"
#include "engine/StoreSync.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Baizen {
namespace {
namespace fs = std::filesystem;
const char kSuffix[] = ".json";

const char kHex[] = "0123456789ABCDEF";

std::string pathOf(const std::string& name) {
    return PositionStore::folder() + "/" + PositionStore::fileNameOf(name);
}

// The bytes a file name keeps as they are; every other ASCII byte is %XX.
bool plainByte(unsigned char b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
           b == '_' || b >= 0x80;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1; // lower case is not what fileNameOf writes
}

// Characters that draw nothing or change how the text around them reads
// (controls, invisible spaces and joiners, direction overrides, private
// use, non-characters): a name shown in a list must read as it is.
bool invisibleOrControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF ||
           (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE ||
           (c >= 0xFFF0 && c <= 0xFFFF) || c >= 0xE0000;
}

// Unicode's own letters and digits, whatever locale the game was started in.
bool letterOrDigit(char32_t c) {
    static locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    // Combining accents follow a letter (a decomposed é).
    if (c >= 0x0300 && c <= 0x036F) return true;
    if (!utf8) return true; // no table to ask: anything visible
    return ::iswalnum_l(wint_t(c), utf8) != 0;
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

bool PositionStore::allowedCharacter(char32_t c) {
    if (c < 0x80) {
        const char a = char(c);
        return (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z') || (a >= '0' && a <= '9') ||
               (a != '\0' && std::strchr(" -_.,'()!&", a) != nullptr); // strchr finds the terminator too
    }
    return !invisibleOrControl(c) && letterOrDigit(c);
}

std::string PositionStore::tidyName(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool PositionStore::validName(const std::string& name, std::string& error) {
    const std::optional<std::u32string> chars = Utf8Text::decode(name);
    bool ok = chars && !chars->empty() && chars->size() <= kMaxNameLength && tidyName(name) == name;
    // Punctuation alone ("..", "-") names nothing a player could tell apart.
    bool named = false;
    if (ok)
        for (char32_t c : *chars) {
            ok = ok && allowedCharacter(c);
            named = named || (c >= 0x80 ? letterOrDigit(c) : std::isalnum(int(c)) != 0);
        }
    ok = ok && named;
    if (!ok)
        error = "position name " + quotedText(name, 60) + " is not usable (1 to " +
                std::to_string(kMaxNameLength) + " " + kAllowed + ", with a letter or digit)";
    return ok;
}

std::string PositionStore::fileNameOf(const std::string& name) {
    std::string out;
    for (char ch : name) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (plainByte(b)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out + kSuffix;
}

std::optional<std::string> PositionStore::nameOfFile(const std::string& fileName) {
    const std::size_t suffix = sizeof kSuffix - 1;
    if (fileName.size() <= suffix || fileName.compare(fileName.size() - suffix, suffix, kSuffix) != 0)
        return std::nullopt;
    std::string name;
    for (std::size_t i = 0; i + suffix < fileName.size(); ++i) {
        const char c = fileName[i];
        if (c != '%') {
            if (!plainByte(static_cast<unsigned char>(c))) return std::nullopt;
            name += c;
            continue;
        }
        const int hi = i + 2 + suffix < fileName.size() ? hexValue(fileName[i + 1]) : -1;
        const int lo = hi >= 0 ? hexValue(fileName[i + 2]) : -1;
        if (lo < 0) return std::nullopt;
        name += char(hi * 16 + lo);
        i += 2;
    }
    // One file to a name: only the very file name save would write counts.
    std::string why;
    if (!validName(name, why) || fileNameOf(name) != fileName) return std::nullopt;
    return name;
}

bool PositionStore::exists(const std::string& name) {
    std::string why;
    struct stat st {};
    return validName(name, why) && !folder().empty() && ::stat(pathOf(name).c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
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
    std::string tmp = dir + "/." + fileNameOf(name) + ".XXXXXX";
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
        return false;
    }
    eng::StoreSync::written();
    return true;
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

PositionStore::Listing PositionStore::list() {
    Listing out;
    const std::string dir = folder();
    DIR* d = dir.empty() ? nullptr : ::opendir(dir.c_str());
    if (!d) return out;
    // The names and times come from the folder itself: one stat an entry,
    // no file opened, and no more entries looked at than the cap.
    std::size_t considered = 0;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        if (++considered > kMostConsidered) {
            out.capped = true;
            break;
        }
        std::optional<std::string> name = nameOfFile(e->d_name);
        struct stat st {};
        if (!name || ::fstatat(::dirfd(d), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        const std::int64_t ns = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        out.entries.push_back({std::move(*name), ns});
    }
    ::closedir(d);
    std::sort(out.entries.begin(), out.entries.end(), [](const Entry& a, const Entry& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.name < b.name;
    });
    return out;
}

std::vector<std::string> PositionStore::names() {
    std::vector<std::string> out;
    for (Entry& e : list().entries)
        out.push_back(std::move(e.name));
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
