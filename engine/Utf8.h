#pragma once
// UTF-8 read one character at a time, strictly: no overlong forms, no
// surrogates, nothing past U+10FFFF. Text drawn on screen takes every byte
// that starts no well-formed character as one U+FFFD, so a damaged string
// still shows one mark per bad byte and every good character after it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Utf8 {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;

    struct Char {
        char32_t code = kReplacement;
        std::size_t length = 1; ///< bytes taken; 1 for a byte that is not UTF-8
        bool valid = false;
    };
    /// The character that starts at text[at] (at < text.size()).
    static Char next(std::string_view text, std::size_t at);
    /// Every character of text, or nothing when any byte is not UTF-8.
    static std::optional<std::u32string> decode(std::string_view text);
    /// Every character of text, each bad byte as kReplacement.
    static std::u32string decodeReplacing(std::string_view text);
    /// Where each character of text starts, in order (a bad byte is one).
    static std::vector<std::size_t> starts(std::string_view text);
    /// Takes the last character (all its bytes) off well-formed text.
    static void popBack(std::string& text);

  private:
    /// False at the first bad byte unless bad bytes are replaced.
    static bool decodeInto(std::string_view text, bool replaceBad, std::u32string& out);
};

} // namespace eng
