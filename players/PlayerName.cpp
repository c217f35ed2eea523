#include "players/PlayerName.h"

#include "engine/Settings.h"
#include "engine/Utf8.h"

namespace Baizen {
namespace {
bool asciiLetterOrDigit(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Beyond ASCII only letters are taken: the blocks below hold controls,
// signs, punctuation, symbols, private and unassigned characters, never a
// letter of a name.
bool letterBeyondAscii(char32_t c) {
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false;        // punctuation, symbols, arrows, shapes
    if (c >= 0x3000 && c <= 0x303F) return false;        // CJK punctuation
    if (c >= 0xD800 && c <= 0xF8FF) return false;        // surrogates, private use
    if (c >= 0xFE00 && c <= 0xFE0F) return false;        // variation selectors
    if (c >= 0xFFF0) return c >= 0x10000 && c < 0x1F000; // specials; emoji and beyond
    return true;
}
} // namespace

bool PlayerName::allowed(char32_t c) {
    return asciiLetterOrDigit(c) || c == ' ' || c == '-' || c == '\'' || c == '.' || c == '_' ||
           letterBeyondAscii(c);
}

std::optional<std::string> PlayerName::clean(std::string_view typed) {
    std::string out;
    std::size_t characters = 0;
    bool named = false;
    for (std::size_t at = 0; at < typed.size();) {
        const eng::Utf8::Char ch = eng::Utf8::next(typed, at);
        if (!ch.valid || !allowed(ch.code)) return std::nullopt;
        const bool space = ch.code == ' ';
        if (!(space && (out.empty() || out.back() == ' '))) {
            out.append(typed.substr(at, ch.length));
            ++characters;
        }
        named = named || asciiLetterOrDigit(ch.code) || letterBeyondAscii(ch.code);
        at += ch.length;
    }
    if (!out.empty() && out.back() == ' ') {
        out.pop_back();
        --characters;
    }
    if (!named || characters > kMaxLength) return std::nullopt;
    return out;
}

std::string PlayerName::settingsKey(int index) {
    return "PlayerName" + std::to_string(index + 1);
}

std::string PlayerName::defaultName(int index) {
    return "Player " + std::to_string(index + 1);
}

std::string PlayerName::stored(int index) {
    const std::optional<std::string> name = clean(eng::Settings::getString(settingsKey(index)));
    return name ? *name : defaultName(index);
}

bool PlayerName::store(int index, std::string_view typed) {
    const std::optional<std::string> name = clean(typed);
    if (name) {
        eng::Settings::setString(settingsKey(index), *name);
        return true;
    }
    bool blank = true;
    for (char c : typed)
        blank = blank && c == ' ';
    if (blank) eng::Settings::setString(settingsKey(index), "");
    return blank;
}

} // namespace Baizen
