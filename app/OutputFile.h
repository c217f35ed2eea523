#pragma once
// The run's output files (events, trace): opened once, closed with every
// failure reported, whichever runner writes them.
#include <cstdio>
#include <string>

namespace Baizen {

class OutputFile {
  public:
    /// Opens path for writing; nullptr after a message naming `what` when it cannot.
    static std::FILE* open(const std::string& path, const char* what);
    /// Flushes and closes; false with a message when anything failed.
    static bool close(std::FILE* file, const char* what, const std::string& path);
};

} // namespace Baizen
