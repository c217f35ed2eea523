#pragma once
// UTF-8 as the platform's text input delivers it and as names are kept:
// strict decoding (no overlong forms, no surrogates, nothing past U+10FFFF),
// so a byte string either is text or is refused whole.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Baizen {

class Utf8Text {
  public:
    /// The code points of `text`, or nothing when it is not well-formed UTF-8.
    static std::optional<std::u32string> decode(std::string_view text);
    /// Appends one code point (a valid one) as UTF-8.
    static void append(std::string& text, char32_t c);
    static std::string encode(const std::u32string& text);
};

} // namespace Baizen
