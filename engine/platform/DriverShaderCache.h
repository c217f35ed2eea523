#pragma once
// The GL driver (Mesa) keeps the shaders it compiles in a folder of the
// user's cache, with an index it maps into memory. On a full disk the file
// behind that map cannot be filled, and the first shader compile dies of
// SIGBUS inside the driver, with no message. So before GL is loaded the
// game tries the folder the way the driver will use it (a real write, and
// room reserved for the index) and, where that fails, turns the driver's
// disk cache off for this process: shaders are then compiled at every start,
// which costs time but nothing else.
//
// Must run before any other thread starts (it changes the environment) and
// before the driver is loaded (GlDriverPreload included).
#include <cstddef>
#include <string>

namespace eng {

class DriverShaderCache {
  public:
    /// Checks the folder and turns the cache off when it cannot take it. The
    /// message to show the player when it did (once), else "".
    static std::string keepUsable();

    /// The folder the driver uses by its own rule: MESA_SHADER_CACHE_DIR,
    /// else $XDG_CACHE_HOME/mesa_shader_cache, else home's
    /// .cache/mesa_shader_cache; "" when none is known.
    static std::string folder(const char* cacheDir, const char* xdgCacheHome, const char* home);
    /// Whether the cache is already off by the driver's own variables.
    static bool disabled(const char* disable, const char* oldDisable);
    /// Whether a file of `bytes` can be made and filled in `dir` (made with
    /// its parents when missing); the reason when not.
    static bool writable(const std::string& dir, std::size_t bytes, std::string& why);
};

} // namespace eng
