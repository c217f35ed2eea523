#pragma once
// The engine's log. Lines go to stderr from the chosen level up; a Capture
// collects every line (any level) so tests can check exact diagnostics.
#include <sstream>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
  public:
    static void write(LogLevel level, const std::string& line);
    static void info(const std::string& line) { write(LogLevel::Info, line); }
    static void warn(const std::string& line) { write(LogLevel::Warning, line); }
    static void error(const std::string& line) { write(LogLevel::Error, line); }
    /// Lines below this level are not printed (they still reach captures).
    static void setStderrLevel(LogLevel level);
    static LogLevel stderrLevel();

    /// Collects lines while alive.
    class Capture {
      public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<std::string>& lines() const { return m_lines; }
        bool contains(const std::string& line) const;
        int count(const std::string& line) const;
        void clear() { m_lines.clear(); }

      private:
        friend class Log;
        std::vector<std::string> m_lines;
    };
};

/// Builds a log line from pieces: eng::str("enterPocket", 9, " total ", n).
template <class... A> std::string str(const A&... a) {
    std::ostringstream o;
    (o << ... << a);
    return o.str();
}

} // namespace eng
