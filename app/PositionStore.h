#pragma once
// Practice positions saved by name: one file NAME.json each, in the --layout
// format, under $XDG_DATA_HOME/baizen/positions/ (only an absolute
// XDG_DATA_HOME counts), else ~/.local/share/baizen/positions/.
#include "app/LayoutFile.h"

#include <string>
#include <vector>

namespace Baizen {

class PositionStore {
  public:
    /// Longest name accepted; a name is 1 to this many of A-Z a-z 0-9 - _
    /// (no dot, no separator), so it can never leave the folder.
    static constexpr std::size_t kMaxNameLength = 40;

    /// The folder as the environment gives it now (empty when neither
    /// XDG_DATA_HOME nor HOME is usable).
    static std::string folder();
    /// Whether name may be used; otherwise false with the reason.
    static bool validName(const std::string& name, std::string& error);
    /// Writes the position atomically (a temporary file beside it, then a
    /// rename), creating the folder; false with a clear message.
    static bool save(const std::string& name, const Layout& layout, std::string& error);
    /// Reads and checks a saved position; on failure `out` is untouched.
    static bool load(const std::string& name, bool nineBall, Layout& out, std::string& error);
    /// The names saved so far, sorted; files whose names are not valid are left out.
    static std::vector<std::string> names();
    /// The first free name "position-N".
    static std::string nextFreeName();
};

} // namespace Baizen
