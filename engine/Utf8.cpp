#include "engine/Utf8.h"

namespace eng {

Utf8::Char Utf8::next(std::string_view text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t extra = 0;
    char32_t code = 0, least = 0;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, code = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, code = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, code = lead & 0x07, least = 0x10000;
    else
        return {}; // a continuation byte, or a lead no UTF-8 uses
    // Cut short by the end of the text.
    if (text.size() - at <= extra) return {};
    for (std::size_t k = 1; k <= extra; ++k) {
        const unsigned char b = static_cast<unsigned char>(text[at + k]);
        if ((b & 0xC0) != 0x80) return {};
        code = (code << 6) | (b & 0x3F);
    }
    // The shortest form only, and no code point UTF-16 could not carry.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, extra + 1, true};
}

bool Utf8::decodeInto(std::string_view text, bool replaceBad, std::u32string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Char c = next(text, i);
        if (!c.valid && !replaceBad) return false;
        out.push_back(c.code);
        i += c.length;
    }
    return true;
}

std::optional<std::u32string> Utf8::decode(std::string_view text) {
    std::u32string out;
    if (!decodeInto(text, false, out)) return std::nullopt;
    return out;
}

std::u32string Utf8::decodeReplacing(std::string_view text) {
    std::u32string out;
    decodeInto(text, true, out);
    return out;
}

std::vector<std::size_t> Utf8::starts(std::string_view text) {
    std::vector<std::size_t> out;
    for (std::size_t at = 0; at < text.size(); at += next(text, at).length)
        out.push_back(at);
    return out;
}

void Utf8::popBack(std::string& text) {
    // Continuation bytes first, then the character's lead byte.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    if (!text.empty()) text.pop_back();
}

} // namespace eng
