#include "app/OutputFile.h"

#include "app/QuotedText.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace Baizen {

std::FILE* OutputFile::open(const std::string& path, const char* what) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        std::cerr << "baizen: cannot write the " << what << " file " << quotedText(path, 200) << ": "
                  << std::strerror(errno) << "\n";
    return f;
}

bool OutputFile::close(std::FILE* file, const char* what, const std::string& path) {
    // Buffered lines reach the file only now, so a full disk often shows here first.
    std::string error;
    if (std::fflush(file) != 0)
        error = std::strerror(errno);
    else if (std::ferror(file))
        error = "a write failed";
    if (std::fclose(file) != 0 && error.empty()) error = std::strerror(errno);
    if (error.empty()) return true;
    std::cerr << "baizen: could not write " << what << " to " << quotedText(path, 200) << ": " << error
              << "\n";
    return false;
}

} // namespace Baizen
