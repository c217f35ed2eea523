// The fallbacks of engine/Portability.h are what the browser build runs; here
// they are held to the C++ library's own answers, so a trace, an events file
// or a refusal reads the same in both builds.
#include "engine/Portability.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

template <class F> std::string libraryText(F v, bool fixed) {
    char buf[512];
    auto r = fixed ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class F> std::string fallbackText(F v, bool fixed) {
    char buf[512];
    auto r = eng::charconv::toCharsFallback(buf, buf + sizeof buf, v, fixed);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// Values of every kind the game writes (times, metres, speeds, spins) and
// the awkward ones: powers of ten where the short form changes, halfway
// digits, the ends of the range.
template <class F> std::vector<F> charconvSamples() {
    std::vector<F> v = {F(0),
                        -F(0),
                        F(1),
                        F(0.1),
                        F(0.5),
                        F(1800),
                        F(0.001),
                        F(1e-4),
                        F(1e-5),
                        F(123456),
                        F(1e6),
                        F(1e7),
                        F(1e15),
                        F(1e16),
                        F(2.5),
                        F(0.3),
                        F(1) / 3,
                        F(2) / 3,
                        F(-0.125),
                        F(9.5e-3),
                        F(12.5),
                        F(1e-30),
                        F(1e30),
                        F(100),
                        F(0.0625),
                        F(1.0f / 60.0f),
                        std::numeric_limits<F>::min(),
                        std::numeric_limits<F>::max(),
                        std::numeric_limits<F>::denorm_min(),
                        std::numeric_limits<F>::epsilon()};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> metres(-2.0, 2.0), exponent(-12.0, 12.0);
    for (int i = 0; i < 4000; ++i) {
        v.push_back(F(metres(random)));
        v.push_back(F(metres(random) * std::pow(10.0, exponent(random))));
    }
    return v;
}

template <class F> void formatsAsTheLibrary() {
    for (F v : charconvSamples<F>()) {
        ASSERT_EQ(fallbackText(v, false), libraryText(v, false)) << double(v);
        ASSERT_EQ(fallbackText(v, true), libraryText(v, true)) << double(v);
    }
    for (F v : {std::numeric_limits<F>::infinity(), -std::numeric_limits<F>::infinity(),
                std::numeric_limits<F>::quiet_NaN(), -std::numeric_limits<F>::quiet_NaN()})
        EXPECT_EQ(fallbackText(v, false), libraryText(v, false));
}

TEST(PortabilityTest, ShortestTextIsTheLibrarys) {
    formatsAsTheLibrary<double>();
    formatsAsTheLibrary<float>();
}

TEST(PortabilityTest, TooSmallABufferIsRefused) {
    char buf[3];
    EXPECT_EQ(eng::charconv::toCharsFallback(buf, buf + sizeof buf, 0.125, false).ec,
              std::errc::value_too_large);
}

template <class F> void readsAsTheLibrary(const std::string& text) {
    F mine = F(42), theirs = F(42);
    const char* first = text.data();
    const char* last = first + text.size();
    const auto m = eng::charconv::fromCharsFallback(first, last, mine);
    const auto t = std::from_chars(first, last, theirs);
    ASSERT_EQ(int(m.ec), int(t.ec)) << '"' << text << '"';
    ASSERT_EQ(m.ptr - first, t.ptr - first) << '"' << text << '"';
    if (std::isnan(theirs))
        EXPECT_TRUE(std::isnan(mine)) << text;
    else
        EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof(F)), 0) << '"' << text << '"';
}

TEST(PortabilityTest, ReadsWhatTheLibraryReadsAndStopsWhereItStops) {
    const std::vector<std::string> texts = {"0",
                                            "-0",
                                            "1800",
                                            "0.001",
                                            "12.5",
                                            ".5",
                                            "5.",
                                            "-.5",
                                            "1e3",
                                            "1E-3",
                                            "1e+3",
                                            "1e",
                                            "1e+",
                                            "1e-x",
                                            "1.5abc",
                                            "0x10",
                                            "+1",
                                            " 1",
                                            "",
                                            "-",
                                            ".",
                                            "-.",
                                            "e5",
                                            "inf",
                                            "-Infinity",
                                            "infin",
                                            "nan",
                                            "NaN(1)",
                                            "nan(",
                                            "1e400",
                                            "-1e400",
                                            "1e-400",
                                            "4.9e-324",
                                            "1.17549435e-38",
                                            "0.1000000000000000055511151231257827",
                                            "123456789012345678901234567890",
                                            "1..2",
                                            "1e5.5",
                                            "00012"};
    for (const std::string& t : texts) {
        readsAsTheLibrary<double>(t);
        readsAsTheLibrary<float>(t);
    }
}

TEST(PortabilityTest, EveryWrittenTextReadsBackExactly) {
    for (double v : charconvSamples<double>()) {
        const std::string text = fallbackText(v, false);
        double back = 0;
        eng::charconv::fromCharsFallback(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
    }
}

TEST(PortabilityTest, AtomicSharedPtrSwapsOnlyFromWhatItHolds) {
    eng::AtomicSharedPtr<const int> p(std::make_shared<const int>(1));
    std::shared_ptr<const int> seen = p.load();
    std::shared_ptr<const int> stale = std::make_shared<const int>(1);
    EXPECT_FALSE(p.compare_exchange_weak(stale, std::make_shared<const int>(3)));
    EXPECT_EQ(stale, seen); // told what it holds instead
    while (!p.compare_exchange_weak(seen, std::make_shared<const int>(2))) {
    }
    EXPECT_EQ(*p.load(), 2);
}

} // namespace
