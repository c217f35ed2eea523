// Text as the screen draws it: every well-formed character once, each byte
// that is not UTF-8 as one U+FFFD, and the strict form refusing them.
#include "engine/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, EachCharacterOnceAndEachBadByteAsOneReplacement) {
    constexpr char32_t R = eng::Utf8::kReplacement;
    const struct {
        const char* what;
        std::string bytes;
        std::u32string chars;
    } cases[] = {
        {"ASCII", "Ivy 9", U"Ivy 9"},
        {"two-byte letters", "\xC3\xA9\xC3\xBC\xC5\x82", U"\u00E9\u00FC\u0142"},
        {"three-byte letters", "\xE6\x97\xA5\xE6\x9C\xAC", U"\u65E5\u672C"},
        {"four bytes, the last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"a continuation byte alone", "a\x80z", {U'a', R, U'z'}},
        {"bytes no UTF-8 uses", "\xFF\xFE", {R, R}},
        {"cut short at the end", "a\xE6\x97", {U'a', R, R}},
        {"cut short by the next letter", "\xE6\x97z", {R, R, U'z'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"a surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"a good letter after a bad byte", "\xC3\xC3\xA9", {R, U'\u00E9'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eng::Utf8::decodeReplacing(c.bytes), c.chars);
        const bool wellFormed = c.chars.find(R) == std::u32string::npos;
        EXPECT_EQ(eng::Utf8::decode(c.bytes).has_value(), wellFormed);
        if (wellFormed) {
            EXPECT_EQ(*eng::Utf8::decode(c.bytes), c.chars);
        }
    }
}

// Names are cut and backspaced a character at a time, never a letter's
// bytes in two.
TEST(Utf8, StartsAndPopBackGoByCharactersNotBytes) {
    const std::string text = "a\xC3\xA9\xE6\x97\xA5\xFF";
    EXPECT_EQ(eng::Utf8::starts(text), (std::vector<std::size_t>{0, 1, 3, 6}));
    std::string typed = "Zo\xC3\xAB\xE6\x97\xA5";
    eng::Utf8::popBack(typed);
    EXPECT_EQ(typed, "Zo\xC3\xAB");
    eng::Utf8::popBack(typed);
    EXPECT_EQ(typed, "Zo");
    typed.clear();
    eng::Utf8::popBack(typed);
    EXPECT_EQ(typed, "");
}

} // namespace
