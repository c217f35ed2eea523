#include "engine/platform/PngWriter.h"

#include <stb_image_write.h>

namespace eng {

bool PngWriter::write(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() < std::size_t(w) * std::size_t(h) * 4) return false;
    return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

bool writePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba) {
    return PngWriter::write(path, w, h, rgba);
}

} // namespace eng
