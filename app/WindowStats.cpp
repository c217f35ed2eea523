#include "app/WindowStats.h"

#include <fstream>
#include <iomanip>
#include <sstream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Baizen {

namespace {
WindowStats::Clock::time_point g_launch = WindowStats::Clock::now();

bool isGpuDriver(const std::string& path) {
    for (const char* part : {"libLLVM", "/dri/", "libgallium", "libGLX", "libGL.", "libEGL", "libglapi",
                             "libOpenGL", "libGLES", "libdrm", "libz3", "mesa_shader_cache"})
        if (path.find(part) != std::string::npos) return true;
    return false;
}

double mb(size_t bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}
} // namespace

double WindowStats::sinceLaunch() {
    return std::chrono::duration<double>(Clock::now() - g_launch).count();
}

double WindowStats::sinceLaunchOf(double steadySeconds) {
    return steadySeconds - std::chrono::duration<double>(g_launch.time_since_epoch()).count();
}

void WindowStats::mark(const std::string& step) {
    markAt(step, sinceLaunch());
}

void WindowStats::markAt(const std::string& step, double seconds) {
    m_steps.emplace_back(step, seconds);
}

WindowStats::Memory WindowStats::measure() {
    Memory m;
    std::ifstream in("/proc/self/smaps");
    std::string line, path;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // A mapping's header starts with its address range; its fields start with a name and a colon.
        const size_t colon = line.find(':');
        const size_t space = line.find(' ');
        if (space != std::string::npos && (colon == std::string::npos || colon > space)) {
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode;
            fields >> range >> perms >> offset >> dev >> inode;
            path.clear(); // anonymous mappings name nothing
            std::getline(fields >> std::ws, path);
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) continue;
        const size_t kb = std::stoul(line.substr(4));
        const size_t bytes = kb * 1024;
        m.total += bytes;
        if (path == "[heap]")
            m.heap += bytes;
        else if (path.empty() || path[0] == '[')
            m.anonymous += bytes;
        else if (path.rfind("/SYSV", 0) == 0 || path.rfind("/dev/shm", 0) == 0 ||
                 path.rfind("/memfd:", 0) == 0)
            m.shared += bytes;
        else if (isGpuDriver(path))
            m.gpuDriver += bytes;
        else
            m.libraries += bytes;
    }
#ifdef __GLIBC__
    const struct mallinfo2 mi = mallinfo2();
    m.mallocInUse = mi.uordblks + mi.hblkhd;
    m.mallocFree = mi.fordblks;
#endif
    return m;
}

void WindowStats::print(std::ostream& out, const std::vector<std::pair<std::string, size_t>>& held) const {
    out << std::fixed << std::setprecision(3);
    out << "start-up (seconds since launch):\n";
    for (const auto& [step, at] : m_steps)
        out << "  " << std::left << std::setw(34) << step << std::right << std::setw(8) << at << "\n";
    const Memory m = measure();
    out << std::setprecision(1);
    out << "resident memory (MB):\n";
    auto row = [&](const char* what, size_t bytes) {
        out << "  " << std::left << std::setw(34) << what << std::right << std::setw(8) << mb(bytes) << "\n";
    };
    row("total", m.total);
    row("GPU driver (Mesa, LLVM) code", m.gpuDriver);
    row("other libraries and the game", m.libraries);
    row("main heap", m.heap);
    row("other private (threads, driver)", m.anonymous);
    row("shared with the X server", m.shared);
    row("malloc in use (all arenas)", m.mallocInUse);
    row("malloc freed but held", m.mallocFree);
    out << "held by the game (MB):\n";
    for (const auto& [what, bytes] : held)
        row(what.c_str(), bytes);
}

} // namespace Baizen
