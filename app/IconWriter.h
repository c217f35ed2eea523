#pragma once
// The desktop icon comes from the game's own painter, so the installed icon
// and the one the game shows can never drift apart.
#include <string>

namespace Baizen {

class IconWriter {
  public:
    /// Paints the square icon, size pixels wide (256 as painted; other sizes
    /// filtered from it), and writes it as a PNG; the exit status.
    static int write(const std::string& path, int size = 256);
};

} // namespace Baizen
