#include "content/look/SurfacePainter.h"

#include "content/look/ValueNoise.h"

#include <algorithm>
#include <cmath>

namespace Baizen {
namespace {
constexpr float kPi = 3.14159265358979f;
unsigned char toByte(float c) {
    return static_cast<unsigned char>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

eng::ImagePtr SurfacePainter::blank(int w, int h) {
    auto img = std::make_shared<eng::Image>();
    img->width = w;
    img->height = h;
    img->rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    return img;
}

void SurfacePainter::setPixel(eng::Image& img, int x, int y, const glm::vec3& c, float alpha) {
    unsigned char* p = &img.rgba[(std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(alpha);
}

eng::ImagePtr SurfacePainter::felt(int size) {
    auto img = blank(size, size);
    ValueNoise coarse(11), fibre(12);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Broad mottling plus fine nap; both kept faint so the cloth reads as flat.
            float m = coarse.fractal(float(x) / 64.0f, float(y) / 64.0f, 3) - 0.5f;
            float f = fibre.at(float(x) * 0.9f, float(y) * 0.35f) - 0.5f;
            setPixel(*img, x, y, feltColor() * (1.0f + 0.10f * m + 0.08f * f));
        }
    return img;
}

eng::ImagePtr SurfacePainter::wood(int width, int height) {
    auto img = blank(width, height);
    ValueNoise warp(21), pores(22);
    const glm::vec3 light{0.55f, 0.30f, 0.14f}, dark{0.30f, 0.14f, 0.06f};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float u = float(x) / float(width), v = float(y) / float(height);
            // Grain runs along u; the warp bends the rings as in sawn timber.
            float ring = v * 18.0f + 2.5f * warp.fractal(u * 4.0f, v * 3.0f, 3);
            float band = 0.5f + 0.5f * std::sin(ring * 2.0f * kPi);
            float pore = pores.at(u * 300.0f, v * 40.0f);
            glm::vec3 c = glm::mix(dark, light, band * band) * (0.9f + 0.2f * pore);
            setPixel(*img, x, y, c);
        }
    return img;
}

eng::ImagePtr SurfacePainter::pocket(int size) {
    auto img = blank(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (float(x) + 0.5f) / float(size) - 0.5f, dy = (float(y) + 0.5f) / float(size) - 0.5f;
            float d = std::min(1.0f, 2.0f * std::sqrt(dx * dx + dy * dy));
            setPixel(*img, x, y, glm::vec3(0.02f, 0.02f, 0.025f) + glm::vec3(0.06f, 0.05f, 0.04f) * d * d);
        }
    return img;
}

glm::vec3 SurfacePainter::cueColorAt(float along, float around) {
    static const ValueNoise grain(31);
    const glm::vec3 tip{0.15f, 0.35f, 0.75f}, ferrule{0.95f, 0.94f, 0.90f};
    const glm::vec3 maple{0.88f, 0.72f, 0.48f}, ebony{0.12f, 0.07f, 0.05f}, ring{0.85f, 0.80f, 0.70f};
    if (along < 0.012f) return tip;
    if (along < 0.035f) return ferrule;
    float g = 0.92f + 0.16f * grain.fractal(around * 6.0f, along * 90.0f, 2);
    if (along < 0.62f) {
        // Ebony points reaching up into the maple forearm.
        float point = 0.62f - 0.12f * (0.5f + 0.5f * std::cos(around * 2.0f * kPi * 4.0f));
        return (along > point ? ebony : maple) * g;
    }
    if (along < 0.635f || (along > 0.96f && along < 0.975f)) return ring;
    return ebony * g;
}

eng::ImagePtr SurfacePainter::cue(int around, int along) {
    auto img = blank(around, along);
    for (int y = 0; y < along; ++y)
        for (int x = 0; x < around; ++x)
            setPixel(*img, x, y,
                     cueColorAt((float(y) + 0.5f) / float(along), (float(x) + 0.5f) / float(around)));
    return img;
}

} // namespace Baizen
