#include "engine/Portability.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace eng::charconv {
namespace {

template <class F> F readBack(const char* text);
template <> double readBack<double>(const char* text) {
    return std::strtod(text, nullptr);
}
template <> float readBack<float>(const char* text) {
    return std::strtof(text, nullptr);
}

// The fewest significant digits that read back as v, and the power of ten
// of the first: printf rounds correctly at every precision, so the first
// precision that reads back is the shortest text, and the nearest of its length.
template <class F> void shortestDigits(F v, std::string& digits, int& exponent) {
    constexpr int kMostDigits = sizeof(F) == 4 ? 9 : 17;
    char buf[64];
    for (int n = 1; n <= kMostDigits; ++n) {
        std::snprintf(buf, sizeof buf, "%.*e", n - 1, double(v));
        if (readBack<F>(buf) == v || n == kMostDigits) break;
    }
    // buf is [-]d[.ddd]e(+|-)dd
    digits.clear();
    const char* p = buf;
    if (*p == '-') ++p;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    exponent = std::atoi(p + 1);
}

// Fixed notation of digits d with the first at 10^e, for the magnitude |v|.
// Where the digits end before the units, the places up to them are as
// short written exactly as written as zeros, and the exact ones are nearer
// the value (which is a whole number there).
std::string fixedForm(const std::string& d, int e, double magnitude) {
    const int n = int(d.size());
    if (e < 0) return "0." + std::string(size_t(-e - 1), '0') + d;
    if (n <= e + 1) {
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", magnitude);
        return whole;
    }
    return d.substr(0, size_t(e + 1)) + "." + d.substr(size_t(e + 1));
}

std::string scientificForm(const std::string& d, int e) {
    std::string s = d.substr(0, 1);
    if (d.size() > 1) s += "." + d.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return s + exp;
}

template <class F> std::to_chars_result write(char* first, char* last, F v, bool fixed) {
    std::string text;
    if (std::isnan(v)) {
        text = std::signbit(v) ? "-nan" : "nan";
    } else {
        if (std::signbit(v)) text = "-";
        if (std::isinf(v)) {
            text += "inf";
        } else if (v == 0) {
            text += "0";
        } else {
            std::string digits;
            int exponent = 0;
            shortestDigits(v, digits, exponent);
            std::string plain = fixedForm(digits, exponent, std::fabs(double(v)));
            // Plain to_chars takes scientific only where it is shorter.
            if (!fixed) {
                std::string sci = scientificForm(digits, exponent);
                if (sci.size() < plain.size()) plain = std::move(sci);
            }
            text += plain;
        }
    }
    if (text.size() > size_t(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// Where the longest text from_chars would read ends: [-] then inf, infinity,
// nan, nan(chars), or digits with an optional point and exponent. first when
// nothing reads.
const char* numberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (startsWithWord(p, last, "infinity")) return p + 8;
    if (startsWithWord(p, last, "inf")) return p + 3;
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        const char* q = p;
        if (q != last && *q == '(') {
            for (++q; q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'); ++q) {
            }
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    auto digits = [&](const char*& at) {
        const char* from = at;
        while (at != last && *at >= '0' && *at <= '9')
            ++at;
        return at - from;
    };
    long n = digits(p);
    if (p != last && *p == '.') {
        const char* q = p + 1;
        const long m = digits(q);
        if (n + m > 0) {
            p = q;
            n += m;
        }
    }
    if (n == 0) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (digits(q) > 0) p = q;
    }
    return p;
}

template <class F> std::from_chars_result read(const char* first, const char* last, F& v) {
    const char* end = numberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    errno = 0;
    const F got = readBack<F>(text.c_str());
    // Beyond the type's range either way: from_chars leaves the value as it was.
    if (errno == ERANGE && (std::isinf(got) || got == 0)) return {end, std::errc::result_out_of_range};
    v = got;
    return {end, std::errc()};
}

} // namespace

std::to_chars_result toCharsFallback(char* first, char* last, double v, bool fixed) {
    return write(first, last, v, fixed);
}
std::to_chars_result toCharsFallback(char* first, char* last, float v, bool fixed) {
    return write(first, last, v, fixed);
}
std::from_chars_result fromCharsFallback(const char* first, const char* last, double& v) {
    return read(first, last, v);
}
std::from_chars_result fromCharsFallback(const char* first, const char* last, float& v) {
    return read(first, last, v);
}

} // namespace eng::charconv
