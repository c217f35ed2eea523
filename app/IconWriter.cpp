#include "app/IconWriter.h"

#include "content/look/LookTextures.h"
#include "engine/RenderFrame.h"
#include "engine/platform/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

namespace Baizen {
namespace {

// One channel of the picture between its pixel centres, edges held.
float bilinear(const eng::Image& img, float x, float y, int channel) {
    const float fx = std::clamp(x - 0.5f, 0.0f, float(img.width - 1));
    const float fy = std::clamp(y - 0.5f, 0.0f, float(img.height - 1));
    const int x0 = int(fx), y0 = int(fy);
    const int x1 = std::min(x0 + 1, img.width - 1), y1 = std::min(y0 + 1, img.height - 1);
    const float tx = fx - float(x0), ty = fy - float(y0);
    auto at = [&](int px, int py) {
        return float(img.rgba[(std::size_t(py) * std::size_t(img.width) + std::size_t(px)) * 4 + channel]);
    };
    const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
    const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
    return top + (bottom - top) * ty;
}

// Every new pixel averages a grid of samples over the area it covers in the
// painted picture: a smaller icon keeps the ball's edge smooth rather than
// stepped, and a larger one shows no blocks.
std::vector<unsigned char> resized(const eng::Image& img, int size) {
    const float step = float(img.width) / float(size);
    const int grid = std::max(2, int(std::ceil(step)) * 2);
    std::vector<unsigned char> out(std::size_t(size) * std::size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int ch = 0; ch < 4; ++ch) {
                float sum = 0;
                for (int j = 0; j < grid; ++j)
                    for (int i = 0; i < grid; ++i)
                        sum += bilinear(img, (float(x) + (float(i) + 0.5f) / float(grid)) * step,
                                        (float(y) + (float(j) + 0.5f) / float(grid)) * step, ch);
                const float v = std::round(sum / float(grid * grid));
                out[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4 + std::size_t(ch)] =
                    static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f));
            }
    return out;
}

} // namespace

int IconWriter::write(const std::string& path, int size) {
    buildLookTextures();
    const eng::ImagePtr icon = eng::Textures::get("icon");
    bool written = false;
    if (icon && size > 0) {
        // The painted size is written as painted, pixel for pixel.
        written = size == icon->width ? eng::writePng(path, icon->width, icon->height, icon->rgba)
                                      : eng::writePng(path, size, size, resized(*icon, size));
    }
    if (!written) {
        std::cerr << "baizen: could not write the icon " << path << "\n";
        return 1;
    }
    return 0;
}

} // namespace Baizen
