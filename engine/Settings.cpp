#include "engine/Settings.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace eng {
namespace fs = std::filesystem;
namespace {

struct Store {
    std::string path;
    bool loaded = false;
    bool inMemory = false;
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
};
Store& store() {
    static Store s;
    return s;
}

void moveAside(const std::string& path, const std::string& why) {
    auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    std::string aside = path + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(path, aside, ec);
    Log::warn("settings: " + path + " " + why + "; kept as " + aside + ", starting from defaults");
}

bool parseInto(const nlohmann::json& j, Store& s) {
    if (!j.is_object()) return false;
    if (j.contains("ints")) {
        if (!j["ints"].is_object()) return false;
        for (auto& [k, v] : j["ints"].items()) {
            if (!v.is_number_integer()) return false;
            s.ints[k] = v.get<int>();
        }
    }
    if (j.contains("floats")) {
        if (!j["floats"].is_object()) return false;
        for (auto& [k, v] : j["floats"].items()) {
            if (!v.is_number()) return false;
            s.floats[k] = v.get<float>();
        }
    }
    return true;
}

void load(Store& s) {
    s.loaded = true;
    s.ints.clear();
    s.floats.clear();
    if (s.inMemory) return;
    std::ifstream in(s.path, std::ios::binary);
    if (!in) return; // no file yet: defaults
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    Store parsed;
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !parseInto(j, parsed)) {
        moveAside(s.path, "could not be read");
        return;
    }
    s.ints = std::move(parsed.ints);
    s.floats = std::move(parsed.floats);
}

Store& ready() {
    Store& s = store();
    if (s.path.empty() && !s.inMemory) s.path = Settings::defaultPath();
    if (!s.loaded) load(s);
    return s;
}

bool writeAll(const std::string& path, const std::string& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

void save(Store& s) {
    if (s.inMemory) return;
    nlohmann::json j;
    j["version"] = 1;
    j["ints"] = nlohmann::json::object();
    j["floats"] = nlohmann::json::object();
    for (auto& [k, v] : s.ints)
        j["ints"][k] = v;
    for (auto& [k, v] : s.floats)
        j["floats"][k] = v;
    std::error_code ec;
    fs::path target(s.path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string tmp = s.path + ".tmp";
    if (!writeAll(tmp, j.dump(2) + "\n") || std::rename(tmp.c_str(), s.path.c_str()) != 0) {
        Log::warn("settings: could not write " + s.path + "; the change is kept for this run only");
        std::remove(tmp.c_str());
    }
}
} // namespace

int Settings::getInt(const std::string& key, int def) {
    auto& m = ready().ints;
    auto it = m.find(key);
    return it == m.end() ? def : it->second;
}
float Settings::getFloat(const std::string& key, float def) {
    auto& m = ready().floats;
    auto it = m.find(key);
    return it == m.end() ? def : it->second;
}
void Settings::setInt(const std::string& key, int v) {
    Store& s = ready();
    s.ints[key] = v;
    save(s);
}
void Settings::setFloat(const std::string& key, float v) {
    Store& s = ready();
    s.floats[key] = v;
    save(s);
}
bool Settings::hasKey(const std::string& key) {
    Store& s = ready();
    return s.ints.count(key) || s.floats.count(key);
}
void Settings::deleteAll() {
    Store& s = ready();
    s.ints.clear();
    s.floats.clear();
    save(s);
}
void Settings::open(const std::string& path) {
    Store& s = store();
    s.path = path;
    s.inMemory = false;
    load(s);
}
void Settings::openInMemory() {
    Store& s = store();
    s.path.clear();
    s.inMemory = true;
    load(s);
}
std::string Settings::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = ".";
    return base + "/baizen/settings.json";
}
const std::string& Settings::path() {
    return ready().path;
}
} // namespace eng
