#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {
LogLevel initialLevel() {
    const char* v = std::getenv("BAIZEN_LOG");
    if (!v) return LogLevel::Warning;
    if (!std::strcmp(v, "debug")) return LogLevel::Debug;
    if (!std::strcmp(v, "info")) return LogLevel::Info;
    if (!std::strcmp(v, "error")) return LogLevel::Error;
    if (!std::strcmp(v, "off")) return LogLevel::Off;
    return LogLevel::Warning;
}
LogLevel& level() {
    static LogLevel l = initialLevel();
    return l;
}
std::vector<Log::Capture*>& captures() {
    static std::vector<Log::Capture*> c;
    return c;
}
const char* tag(LogLevel l) {
    switch (l) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    default:
        return "error";
    }
}
} // namespace

void Log::write(LogLevel l, const std::string& line) {
    for (Capture* c : captures())
        c->m_lines.push_back(line);
    if (l >= level() && level() != LogLevel::Off) std::fprintf(stderr, "[%s] %s\n", tag(l), line.c_str());
}
void Log::setStderrLevel(LogLevel l) {
    level() = l;
}
LogLevel Log::stderrLevel() {
    return level();
}

Log::Capture::Capture() {
    captures().push_back(this);
}
Log::Capture::~Capture() {
    std::erase(captures(), this);
}
bool Log::Capture::contains(const std::string& line) const {
    return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
}
int Log::Capture::count(const std::string& line) const {
    return static_cast<int>(std::count(m_lines.begin(), m_lines.end(), line));
}
} // namespace eng
