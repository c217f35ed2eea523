#pragma once
// Practice positions saved by name: one file each, in the --layout format,
// under $XDG_DATA_HOME/baizen/positions/ (only an absolute XDG_DATA_HOME
// counts), else ~/.local/share/baizen/positions/.
//
// A name is what the player typed: letters and digits of any language,
// spaces and a little punctuation. Its file is the name itself where it is
// plain (A-Z a-z 0-9 - _, as every file saved before names grew) with every
// other ASCII character written %XX, and the other characters kept as
// UTF-8. So a file name holds no separator, no dot and no control
// character, stays well inside the file system's limit, and gives its name
// back without the file being opened.
#include "app/LayoutFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Baizen {

class PositionStore {
  public:
    /// Longest name accepted, in characters.
    static constexpr std::size_t kMaxNameLength = 40;
    /// The most folder entries one listing looks at, so a folder flooded
    /// with files still opens at once.
    static constexpr std::size_t kMostConsidered = 20000;
    /// What a name may hold, as the player is told.
    static constexpr const char* kAllowed = "letters, digits, spaces and - _ . , ' ( ) ! &";

    struct Entry {
        std::string name;
        std::int64_t modified = 0; ///< the file's change time, nanoseconds since 1970
    };
    struct Listing {
        std::vector<Entry> entries; ///< newest first; names alike in time by name
        bool capped = false;        ///< the folder held more than kMostConsidered entries
    };

    /// The folder as the environment gives it now (empty when neither
    /// XDG_DATA_HOME nor HOME is usable).
    static std::string folder();
    /// Whether name may be used; otherwise false with the reason.
    static bool validName(const std::string& name, std::string& error);
    /// Whether one character (a Unicode code point) may stand in a name.
    static bool allowedCharacter(char32_t c);
    /// The name with its ends trimmed and every run of spaces made one.
    static std::string tidyName(const std::string& name);
    /// The file name (no folder) of a valid name.
    static std::string fileNameOf(const std::string& name);
    /// The name a file of the folder holds, if its file name is one this store writes.
    static std::optional<std::string> nameOfFile(const std::string& fileName);
    /// Whether a position of this name is saved.
    static bool exists(const std::string& name);
    /// Writes the position atomically (a temporary file beside it, then a
    /// rename), creating the folder; false with a clear message.
    static bool save(const std::string& name, const Layout& layout, std::string& error);
    /// Reads and checks a saved position; on failure `out` is untouched.
    static bool load(const std::string& name, bool nineBall, Layout& out, std::string& error);
    /// The saved positions from the folder's entries alone (no file is
    /// opened), newest first.
    static Listing list();
    /// The names saved so far, sorted; files whose names are not valid are left out.
    static std::vector<std::string> names();
    /// The first free name "position-N".
    static std::string nextFreeName();
};

} // namespace Baizen
