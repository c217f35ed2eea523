#pragma once
// The few library features the game needs that not every C++ library it is
// built with has yet: the browser build's library (emscripten's libc++) has
// coroutines only under their experimental name, no floating-point
// from_chars/to_chars, no std::atomic<std::shared_ptr> and, without worker
// threads, no way to start a thread. Each is given here once, as the
// standard form where the library has it.
#include <charconv>
#include <memory>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace eng::coro
#endif

#if !defined(__cpp_lib_atomic_shared_ptr)
#include <atomic>
#endif

namespace eng {

/// Whether this build can start threads: the browser build without worker
/// threads cannot, and there the work a thread would do is done in place.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

/// Whether this is the browser build (WebAssembly in a web page).
#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowser = true;
#else
inline constexpr bool kBrowser = false;
#endif

/// std::atomic<std::shared_ptr<T>>'s load and compare-exchange, through the
/// older free functions where the library lacks the specialisation.
template <class T> class AtomicSharedPtr {
  public:
    explicit AtomicSharedPtr(std::shared_ptr<T> p) : m_p(std::move(p)) {}
#if defined(__cpp_lib_atomic_shared_ptr)
    std::shared_ptr<T> load() const {
        return m_p.load();
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return m_p.compare_exchange_weak(expected, std::move(desired));
    }

  private:
    std::atomic<std::shared_ptr<T>> m_p;
#else
    std::shared_ptr<T> load() const {
        return std::atomic_load(&m_p);
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return std::atomic_compare_exchange_weak(&m_p, &expected, std::move(desired));
    }

  private:
    std::shared_ptr<T> m_p;
#endif
};

/// Floating-point text as std::to_chars/std::from_chars make and read it:
/// the shortest text that reads back as the same value (general, or fixed
/// with chars_format::fixed), and the from_chars grammar (no leading space
/// or '+', no hex). Where the library has them these are the library's; the
/// fallbacks below, built on the C library in the "C" locale, give the same
/// text.
namespace charconv {
std::to_chars_result toCharsFallback(char* first, char* last, double v, bool fixed);
std::to_chars_result toCharsFallback(char* first, char* last, float v, bool fixed);
std::from_chars_result fromCharsFallback(const char* first, const char* last, double& v);
std::from_chars_result fromCharsFallback(const char* first, const char* last, float& v);
} // namespace charconv

#if defined(__cpp_lib_to_chars)
#define BAIZEN_LIBRARY_FLOAT_CHARCONV 1
#endif

template <class F> std::to_chars_result toChars(char* first, char* last, F v) {
#ifdef BAIZEN_LIBRARY_FLOAT_CHARCONV
    return std::to_chars(first, last, v);
#else
    return charconv::toCharsFallback(first, last, v, false);
#endif
}
template <class F> std::to_chars_result toCharsFixed(char* first, char* last, F v) {
#ifdef BAIZEN_LIBRARY_FLOAT_CHARCONV
    return std::to_chars(first, last, v, std::chars_format::fixed);
#else
    return charconv::toCharsFallback(first, last, v, true);
#endif
}
template <class F> std::from_chars_result fromChars(const char* first, const char* last, F& v) {
#ifdef BAIZEN_LIBRARY_FLOAT_CHARCONV
    return std::from_chars(first, last, v);
#else
    return charconv::fromCharsFallback(first, last, v);
#endif
}

} // namespace eng
