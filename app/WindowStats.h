#pragma once
// What a window run reports with --stats: when each step of the start-up was
// done, and where the resident memory goes, taken from the kernel's map of
// the process (/proc/self/smaps) and the game's own count of what it holds.
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace Baizen {

class WindowStats {
  public:
    using Clock = std::chrono::steady_clock;

    /// Seconds since launch, taken as the moment the game's code was loaded
    /// (before main()).
    static double sinceLaunch();
    /// A time on the steady clock (seconds since its epoch) as seconds since launch.
    static double sinceLaunchOf(double steadySeconds);

    /// Notes that a step of the start-up is done, now.
    void mark(const std::string& step);
    /// Notes a step done at a time already known (seconds since launch).
    void markAt(const std::string& step, double seconds);

    /// Resident memory by kind, in bytes.
    struct Memory {
        size_t total = 0;
        size_t gpuDriver = 0; // Mesa's driver and LLVM (code and data of the libraries)
        size_t libraries = 0; // every other shared library and the game binary
        size_t heap = 0;      // the main malloc heap
        size_t anonymous = 0; // other private memory: thread stacks and arenas, driver buffers
        size_t shared = 0;    // shared memory (the window's pixels with the X server)
        size_t mallocInUse = 0, mallocFree = 0; // what malloc hands out, and holds freed
    };
    static Memory measure();

    /// The report, with the game's own holdings given by the caller.
    void print(std::ostream& out, const std::vector<std::pair<std::string, size_t>>& held) const;

  private:
    std::vector<std::pair<std::string, double>> m_steps;
};

} // namespace Baizen
