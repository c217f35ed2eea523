#pragma once
// The game's TrueType face read from disk for every text path (labels,
// controls, painted pictures). It may sit in the current folder, so only a
// regular file of a size a font can have is read: a FIFO there would hold
// the start for ever and a huge file would be held in memory whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FontFile {
  public:
    /// Far above any face the game ships with (DejaVu Sans Bold is 700 kB).
    static constexpr std::size_t kMaxBytes = std::size_t(16) << 20;

    /// Reads the face at path whole and checks that it is a TrueType face.
    /// On failure out is empty and why says what is wrong, path included.
    static bool read(const std::string& path, std::vector<std::uint8_t>& out, std::string& why);
    /// read(), and the first failure for a path is logged once for all the
    /// text paths that fall back to their built-in faces.
    static bool readOrWarn(const std::string& path, std::vector<std::uint8_t>& out);
};

} // namespace eng
