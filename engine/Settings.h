#pragma once
// Settings store: ints and floats by key, kept in a JSON file under the user's
// config directory. Every change is written at once and atomically (temporary
// file, then rename), so a crash leaves the old or the new file, never a torn
// one. A file that cannot be read is moved aside, never overwritten.
#include <string>

namespace eng {

class Settings {
  public:
    static int getInt(const std::string& key, int def = 0);
    static float getFloat(const std::string& key, float def = 0.0f);
    static void setInt(const std::string& key, int v);
    static void setFloat(const std::string& key, float v);
    static bool hasKey(const std::string& key);
    static void deleteAll();

    /// Uses this file from now on (tests use a temporary one) and loads it.
    static void open(const std::string& path);
    /// $XDG_CONFIG_HOME/baizen/settings.json, else ~/.config/baizen/settings.json.
    static std::string defaultPath();
    static const std::string& path();
    /// Keeps values in memory only (nothing written), e.g. for soak runs.
    static void openInMemory();
};

} // namespace eng
