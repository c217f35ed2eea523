#pragma once
// Settings store: ints and floats by key, kept in a JSON file under the user's
// config directory. Every change is written at once and atomically (a private
// temporary file beside it, synced, then renamed over it), so a crash or a
// second running game leaves the old or the new file, never a torn or empty
// one. Only a regular file (or a link to one) is read, moved aside or
// replaced: anything else at the path, or a file that cannot be opened, is
// left untouched and the game runs on defaults without saving. A file that
// cannot be parsed (one larger than 1 MB or holding a NUL byte among them)
// is moved aside, never overwritten; a single value that is
// unusable (not finite, out of range) reads as absent and the rest is kept.
#include <string>

namespace eng {

class Settings {
  public:
    /// The stored int, or def when the key is absent.
    static int getInt(const std::string& key, int def = 0);
    /// The stored int if it lies in lo..hi (inclusive), else def; an out-of-range value is logged once.
    static int getInt(const std::string& key, int def, int lo, int hi);
    /// The stored float, or def when the key is absent.
    static float getFloat(const std::string& key, float def = 0.0f);
    /// The stored float if it lies in lo..hi (inclusive), else def; an out-of-range value is logged once.
    static float getFloat(const std::string& key, float def, float lo, float hi);
    static void setInt(const std::string& key, int v);
    /// Stores v; a value that is not finite is refused (logged once) and the key keeps its old value.
    static void setFloat(const std::string& key, float v);
    /// The stored text, or def when the key is absent (or holds no text).
    static std::string getString(const std::string& key, const std::string& def = "");
    static void setString(const std::string& key, const std::string& v);
    static bool hasKey(const std::string& key);
    static void deleteAll();

    /// Uses this file from now on (tests use a temporary one) and loads it.
    /// An empty path (defaultPath() with no usable home) keeps values in
    /// memory only and logs one warning.
    static void open(const std::string& path);
    /// $XDG_CONFIG_HOME/baizen/settings.json when that is absolute, else
    /// $HOME/.config/baizen/settings.json when HOME is absolute, else "" (no usable home).
    static std::string defaultPath();
    static const std::string& path();
    /// Keeps values in memory only (nothing written), e.g. for soak runs.
    static void openInMemory();
};

} // namespace eng
