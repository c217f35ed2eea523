#pragma once
// The names people give themselves in the set-up panel, stored in the
// settings as "PlayerName1", "PlayerName2": what a name may hold (letters of
// any language, digits, spaces and - ' . _, up to kMaxLength characters, at
// least one letter or digit), how it is tidied (spaces at the ends dropped,
// runs made one) and what a seat is called when nothing usable is stored.
#include <optional>
#include <string>
#include <string_view>

namespace Baizen {

class PlayerName {
  public:
    static constexpr std::size_t kMaxLength = 16;
    static constexpr const char* kAllowed = "letters, digits, spaces and - ' . _";

    /// The tidied name, or nothing when `typed` is not UTF-8, holds a
    /// character a name may not, names nothing (empty or punctuation alone)
    /// or is longer than kMaxLength characters once tidied.
    static std::optional<std::string> clean(std::string_view typed);
    static bool allowed(char32_t c);
    /// "PlayerName1" for player index 0.
    static std::string settingsKey(int index);
    /// "Player 1" for player index 0.
    static std::string defaultName(int index);
    /// The stored name of player `index`, or its default when none is stored
    /// or the one stored is no usable name (a hand-edited file).
    static std::string stored(int index);
    /// Stores the tidied name; false (and nothing stored) when it is no name.
    /// An empty name clears the stored one, so the default is used again.
    static bool store(int index, std::string_view typed);
};

} // namespace Baizen
