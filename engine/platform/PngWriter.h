#pragma once
// Screenshots and test evidence as PNG files.
#include <string>
#include <vector>

namespace eng {

class PngWriter {
  public:
    /// rgba holds w*h pixels, top row first. False if the file cannot be written.
    static bool write(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba);
};

/// Same as PngWriter::write.
bool writePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba);

} // namespace eng
