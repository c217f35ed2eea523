/*
 * Paints the HUD's faces, panel, icons and menu pictures in code, from signed distance functions.
 * A shape gives each pixel a distance, paint turns that into edge coverage, and blend lays the
 * colour over what is already there, so the order of the paint calls is the order of the layers.
 * The functions that return a name register a painter with eng::Textures under a key holding the
 * size, and hand the name back without painting themselves. The opponent and quality pictures are
 * instead painted during the call and returned as images.
 */
#include "content/look/HudPictures.h"

#include "content/look/FontRaster.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace Baizen {
namespace {
using Sdf = std::function<float(glm::vec2)>;
using Shade = std::function<glm::vec4(glm::vec2)>;

constexpr glm::vec4 kGold{0.93f, 0.78f, 0.42f, 1.0f};
constexpr glm::vec4 kInk{0.98f, 0.96f, 0.90f, 1.0f};
constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.45f};
constexpr glm::vec4 kOutline{0.01f, 0.03f, 0.02f, 0.85f};
constexpr glm::vec4 kFeltTop{0.20f, 0.56f, 0.33f, 1.0f};
constexpr glm::vec4 kFeltBottom{0.06f, 0.29f, 0.16f, 1.0f};
constexpr glm::vec4 kComputer{0.45f, 0.84f, 1.0f, 1.0f};

eng::ImagePtr blank(int w, int h) {
    auto img = std::make_shared<eng::Image>();
    // At least one pixel each way, so the gradients that divide by the picture's height never
    // divide by zero.
    img->width = std::max(w, 1);
    img->height = std::max(h, 1);
    img->rgba.assign(std::size_t(img->width) * std::size_t(img->height) * 4, 0);
    // Drawn at the size they are painted at (see the header).
    img->mipmapped = false;
    return img;
}

// Straight-alpha "over", so a picture keeps transparent corners where nothing was painted.
void blend(eng::Image& img, int x, int y, const glm::vec4& c, float cover) {
    // Shapes and text may reach past the picture; whatever falls outside is dropped here.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
    if (a <= 0) return;
    unsigned char* p = &img.rgba[(std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4];
    const float da = float(p[3]) / 255.0f;
    // Since a is above zero, so is oa, and the division below is defined. Half-covered gold on an
    // empty pixel keeps its full colour at alpha 0.5 instead of darkening towards the black stored
    // there.
    const float oa = a + da * (1 - a);
    for (int k = 0; k < 3; ++k) {
        const float v = (c[k] * a + float(p[k]) / 255.0f * da * (1 - a)) / oa;
        p[k] = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    p[3] = static_cast<unsigned char>(std::lround(oa * 255.0f));
}

// Coverage from a signed distance in pixels: edges are smoothed over one pixel.
void paint(eng::Image& img, const Sdf& sdf, const Shade& shade) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const glm::vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            // A pixel whose centre lies on the edge gets 0.5; half a pixel further in gives 1,
            // half a pixel further out gives 0.
            const float cover = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
            if (cover > 0) blend(img, x, y, shade(p), cover);
        }
}
void paint(eng::Image& img, const Sdf& sdf, const glm::vec4& c) {
    paint(img, sdf, [c](glm::vec2) { return c; });
}

// --- distances (pixels, negative inside)
float roundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float r) {
    // The half size includes the rounding. With half = {15, 11} and r = 9, a point 20 to the right
    // of the centre has q = {14, -2}, and 14 - 9 gives the expected distance of 5. The min term
    // supplies the negative distances deep inside, where both parts of q are below zero.
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}
float capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    // Clamping t to the segment rounds both ends. The floor on the divisor turns a segment of zero
    // length into a circle.
    const float t = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return glm::length(pa - ba * t) - r;
}
// Convex polygon: the farthest edge line; exact along edges, which is all the smoothing needs.
float convex(glm::vec2 p, const std::vector<glm::vec2>& v) {
    glm::vec2 mid(0);
    for (const glm::vec2& q : v)
        mid += q;
    mid /= float(v.size());
    float d = -1e9f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const glm::vec2 a = v[i], b = v[(i + 1) % v.size()];
        glm::vec2 n = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));
        // Normals are turned away from the middle, so the points may run in either direction round
        // the shape. Two equal neighbouring points would have no normal.
        if (glm::dot(mid - a, n) > 0) n = -n;
        d = std::max(d, glm::dot(p - a, n));
    }
    return d;
}
// An arc as a chain of capsules from angle a0 to a1 (radians, y down).
float arc(glm::vec2 p, glm::vec2 c, float radius, float a0, float a1, float r) {
    constexpr int kSteps = 32;
    float d = 1e9f;
    glm::vec2 prev = c + radius * glm::vec2(std::cos(a0), std::sin(a0));
    for (int i = 1; i <= kSteps; ++i) {
        // The longest arc here spans 5 radians, about 0.16 per step, so the chords stray from the
        // true circle by only some 0.3 percent of the radius.
        const float a = a0 + (a1 - a0) * float(i) / float(kSteps);
        const glm::vec2 next = c + radius * glm::vec2(std::cos(a), std::sin(a));
        d = std::min(d, capsule(p, prev, next, r));
        prev = next;
    }
    return d;
}

// --- text
// Pictures are painted on threads of their own (see eng::Textures::putLater),
// which may still be at work while the process ends: the font is never
// destroyed, so a late painter cannot read it after its destructor ran.
const FontRaster& font() {
    // Initialising a local static is thread-safe in C++, so the first painter loads the font while
    // others wait. The result of load can be ignored because a failure selects the built-in
    // digits.
    static const FontRaster* f = [] {
        auto* loaded = new FontRaster;
        loaded->load(FontRaster::defaultPath());
        return loaded;
    }();
    return *f;
}
void text(eng::Image& img, const std::string& s, glm::vec2 centre, float size, const glm::vec4& c) {
    const GlyphMask m = font().render(s, size);
    // Centres the mask itself. TrueType masks are cropped to their ink, so the visible letters are
    // centred, not their line box, and a descender shifts the rest up slightly.
    const int ox = int(std::lround(centre.x - float(m.width) * 0.5f));
    const int oy = int(std::lround(centre.y - float(m.height) * 0.5f));
    // A soft drop shadow first keeps light letters readable on any face.
    for (int pass = 0; pass < 2; ++pass) {
        // The shadow needs a pass of its own: drawn pixel by pixel together with the letters, it
        // would darken letter pixels that were already finished.
        const int dx = pass == 0 ? 1 : 0, dy = pass == 0 ? 2 : 0;
        const glm::vec4 col = pass == 0 ? kShadow : c;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                const unsigned char cov = m.coverage[std::size_t(y * m.width + x)];
                if (cov) blend(img, ox + x + dx, oy + y + dy, col, float(cov) / 255.0f);
            }
    }
}

// --- faces
float faceRadius(int w, int h) {
    // Three tenths of the shorter side, up to 16 pixels: a face 40 high gets 12, one 60 high gets
    // 16.
    return std::min({float(h) * 0.3f, float(w) * 0.3f, 16.0f});
}

// Dark outline, gold rim, felt body with a sheen on its upper half.
void feltFace(eng::Image& img) {
    const glm::vec2 size(float(img.width), float(img.height)), c = size * 0.5f;
    const float r = faceRadius(img.width, img.height);
    auto box = [=](float inset) {
        // The radius shrinks with the inset, so the corners of all layers share a centre and the
        // rim keeps its width round the bends.
        return [=](glm::vec2 p) { return roundedBox(p, c, c - glm::vec2(inset), std::max(r - inset, 1.0f)); };
    };
    // Each layer covers the middle of the one before, leaving 1.5 pixels of outline and 2 of gold
    // in view.
    paint(img, box(0.5f), kOutline);
    paint(img, box(2.0f), kGold);
    const Sdf body = box(4.0f);
    paint(img, body, [=](glm::vec2 p) { return glm::mix(kFeltTop, kFeltBottom, p.y / size.y); });
    // The larger of two distances is the overlap of two shapes: here the body and everything above
    // 46 percent of the height.
    paint(
        img, [=](glm::vec2 p) { return std::max(body(p), p.y - size.y * 0.46f); }, glm::vec4(1, 1, 1, 0.10f));
}

eng::ImagePtr paintButtonFace(int w, int h) {
    eng::ImagePtr img = blank(w, h);
    feltFace(*img);
    return img;
}

eng::ImagePtr paintTintableFace(int w, int h) {
    eng::ImagePtr img = blank(w, h);
    // White and greys only, so a colour multiplied over the face keeps its shading, with the rim
    // as the brightest part.
    const glm::vec2 size(float(img->width), float(img->height)), c = size * 0.5f;
    const float r = faceRadius(w, h);
    paint(
        *img, [=](glm::vec2 p) { return roundedBox(p, c, c - glm::vec2(0.5f), r); }, glm::vec4(1, 1, 1, 1));
    const Sdf body = [=](glm::vec2 p) {
        return roundedBox(p, c, c - glm::vec2(2.5f), std::max(r - 2.0f, 1.0f));
    };
    paint(*img, body, [=](glm::vec2 p) {
        const float g = glm::mix(0.86f, 0.58f, p.y / size.y);
        return glm::vec4(g, g, g, 1);
    });
    return img;
}

eng::ImagePtr paintPanel(int w, int h) {
    eng::ImagePtr img = blank(w, h);
    const glm::vec2 size(float(img->width), float(img->height)), c = size * 0.5f;
    const float r = std::min(26.0f, std::min(size.x, size.y) * 0.2f);
    auto box = [=](float inset) {
        return [=](glm::vec2 p) { return roundedBox(p, c, c - glm::vec2(inset), std::max(r - inset, 1.0f)); };
    };
    paint(*img, box(0.5f), glm::vec4(0, 0, 0, 0.6f));
    paint(*img, box(2.5f), kGold);
    paint(*img, box(5.5f), [=](glm::vec2 p) {
        return glm::mix(glm::vec4(0.10f, 0.14f, 0.22f, 0.96f), glm::vec4(0.04f, 0.06f, 0.11f, 0.96f),
                        p.y / size.y);
    });
    // The rule runs in the gap between the title (its box ends 145 px above
    // the panel's centre) and the first row of buttons (whose top is 123 px
    // above it), so it never shows between two buttons of that row.
    const float ruleY = size.y * 0.5f - 134.0f;
    // Panels 284 pixels high or less get no rule, as it would fall on the top border or outside
    // the picture.
    if (ruleY > 8.0f)
        paint(
            *img,
            [=](glm::vec2 p) {
                return capsule(p, {48, ruleY}, {size.x - 48, ruleY}, 1.0f);
            },
            glm::vec4(kGold.r, kGold.g, kGold.b, 0.55f));
    return img;
}

// --- icons, drawn in a unit square scaled to the picture
struct Unit {
    // Side of the square picture in pixels. The same call scales both positions and half sizes:
    // with s = 64, (0.5, 0.25) becomes (32, 16).
    float s;
    glm::vec2 operator()(float x, float y) const { return {x * s, y * s}; }
};

Sdf pauseGlyph(Unit u) {
    return [u](glm::vec2 p) {
        // The smaller of two distances joins two shapes, here a pair of bars with a gap of 0.09 of
        // the picture between them.
        return std::min(roundedBox(p, u(0.39f, 0.5f), u(0.065f, 0.2f), u.s * 0.03f),
                        roundedBox(p, u(0.61f, 0.5f), u(0.065f, 0.2f), u.s * 0.03f));
    };
}
Sdf soundGlyph(Unit u) {
    const std::vector<glm::vec2> cone{u(0.22f, 0.41f), u(0.33f, 0.41f), u(0.48f, 0.27f),
                                      u(0.48f, 0.73f), u(0.33f, 0.59f), u(0.22f, 0.59f)};
    return [u, cone](glm::vec2 p) {
        // Angle 0 points right, so both waves open to that side, nested round one centre.
        const float waves = std::min(arc(p, u(0.47f, 0.5f), u.s * 0.13f, -0.8f, 0.8f, u.s * 0.032f),
                                     arc(p, u(0.47f, 0.5f), u.s * 0.24f, -0.85f, 0.85f, u.s * 0.032f));
        return std::min(convex(p, cone) - u.s * 0.01f, waves);
    };
}
Sdf mutedGlyph(Unit u) {
    // The speaker without its waves, crossed out.
    const std::vector<glm::vec2> cone{u(0.22f, 0.41f), u(0.33f, 0.41f), u(0.48f, 0.27f),
                                      u(0.48f, 0.73f), u(0.33f, 0.59f), u(0.22f, 0.59f)};
    return [u, cone](glm::vec2 p) {
        // The cross takes the place to the right of the cone that soundGlyph gives to the waves.
        const float cross = std::min(capsule(p, u(0.56f, 0.38f), u(0.78f, 0.62f), u.s * 0.035f),
                                     capsule(p, u(0.56f, 0.62f), u(0.78f, 0.38f), u.s * 0.035f));
        return std::min(convex(p, cone) - u.s * 0.01f, cross);
    };
}
Sdf restartGlyph(Unit u) {
    // A turning arrow: most of a circle, the head at its open end.
    constexpr float kStart = -1.1f, kEnd = 3.9f;
    const glm::vec2 c = u(0.5f, 0.52f);
    const float R = u.s * 0.2f;
    const glm::vec2 tip = c + R * glm::vec2(std::cos(kStart), std::sin(kStart));
    // With y down, growing angles turn clockwise. This is the opposite tangent, so the head points
    // out of the arc into the gap of about 1.28 radians that the stroke leaves open.
    const glm::vec2 along(std::sin(kStart), -std::cos(kStart)); // travel direction at the open end
    const glm::vec2 out(std::cos(kStart), std::sin(kStart));
    const std::vector<glm::vec2> head{tip + along * (u.s * 0.13f), tip + out * (u.s * 0.11f),
                                      tip - out * (u.s * 0.11f)};
    return [=](glm::vec2 p) { return std::min(arc(p, c, R, kStart, kEnd, u.s * 0.04f), convex(p, head)); };
}
Sdf homeGlyph(Unit u) {
    const std::vector<glm::vec2> roof{u(0.5f, 0.2f), u(0.82f, 0.48f), u(0.18f, 0.48f)};
    return [u, roof](glm::vec2 p) {
        // The walls start at 0.46, above the roof's base at 0.48, so no seam shows between them.
        const float walls = roundedBox(p, u(0.5f, 0.62f), u(0.21f, 0.16f), u.s * 0.02f);
        const float door = roundedBox(p, u(0.5f, 0.70f), u(0.065f, 0.10f), u.s * 0.015f);
        // Taking the larger of walls and the negated door cuts the door out. It ends at 0.80,
        // below the walls at 0.78, so the opening runs through the bottom edge.
        return std::min(convex(p, roof), std::max(walls, -door));
    };
}

Sdf glyphFor(const std::string& id, Unit u) {
    // The ids must match exactly, including case and spaces. Any other id yields an empty
    // function, which callers must test before use.
    if (id == "Pause") return pauseGlyph(u);
    if (id == "AudioToggle") return soundGlyph(u);
    if (id == "AudioToggleOff") return mutedGlyph(u);
    if (id == "Restart") return restartGlyph(u);
    if (id == "Main Menu") return homeGlyph(u);
    return nullptr;
}

void glyph(eng::Image& img, const Sdf& g, const glm::vec4& c) {
    // Sampling the shape at p minus the offset moves it 1 pixel right and 1.5 down. The shadow
    // goes first, so the glyph covers all but its lower right fringe.
    paint(
        img, [g](glm::vec2 p) { return g(p - glm::vec2(1.0f, 1.5f)); }, kShadow);
    paint(img, g, c);
}

// --- the menu's figures: a person has a round head, the computer a square one with eyes
Sdf shoulders(glm::vec2 at) {
    return [at](glm::vec2 p) {
        // The box spans 3 to 25 pixels below the anchor and is cut off flat at 22, which gives
        // round shoulders on a straight base.
        return std::max(roundedBox(p, at + glm::vec2(0, 14), {15, 11}, 9), p.y - (at.y + 22));
    };
}
void person(eng::Image& img, glm::vec2 at, const glm::vec4& c) {
    const Sdf body = shoulders(at);
    glyph(
        img, [at, body](glm::vec2 p) { return std::min(circle(p, at + glm::vec2(0, -8), 8.5f), body(p)); },
        c);
}
void computer(eng::Image& img, glm::vec2 at) {
    const Sdf body = shoulders(at);
    glyph(
        img,
        [at, body](glm::vec2 p) {
            const float head = roundedBox(p, at + glm::vec2(0, -8), {11, 9}, 3);
            const float aerial = std::min(capsule(p, at + glm::vec2(0, -17), at + glm::vec2(0, -22), 1.2f),
                                          circle(p, at + glm::vec2(0, -23), 2.5f));
            return std::min({head, aerial, body(p)});
        },
        kComputer);
    // The eyes follow the glyph call, which would otherwise paint over them.
    for (float dx : {-4.5f, 4.5f})
        paint(
            img, [=](glm::vec2 p) { return circle(p, at + glm::vec2(dx, -9), 2.2f); },
            glm::vec4(0.05f, 0.12f, 0.2f, 1));
}
void cueBall(eng::Image& img, glm::vec2 at) {
    paint(
        img, [at](glm::vec2 p) { return circle(p, at + glm::vec2(1, 2), 7.5f); }, kShadow);
    paint(
        img, [at](glm::vec2 p) { return circle(p, at, 7.5f); },
        [at](glm::vec2 p) {
            // The light sits up and to the left of the centre. The farthest point of the ball is
            // about 11 pixels from it, under the 12 of the fall-off, so the shade keeps changing
            // right to the edge.
            const float lit =
                std::clamp(1.0f - glm::length(p - at - glm::vec2(-2.5f, -2.5f)) / 12.0f, 0.0f, 1.0f);
            const float g = 0.72f + 0.28f * lit;
            return glm::vec4(g, g, g * 0.97f, 1);
        });
}

std::string sized(const std::string& base, int w, int h) {
    // The size is part of the key, so one face at two sizes makes two textures: "hud/face/" with
    // 120 and 48 gives "hud/face/120x48".
    return base + std::to_string(w) + "x" + std::to_string(h);
}
} // namespace

std::string HudPictures::keep(const std::string& name, eng::ImagePtr (*paintFn)(int, int), int w, int h) {
    // A known name is not painted again. The lambda copies its arguments because it may run after
    // this call has returned.
    if (!eng::Textures::has(name)) eng::Textures::putLater(name, [paintFn, w, h] { return paintFn(w, h); });
    return name;
}

std::string HudPictures::buttonFace(int w, int h) {
    return keep(sized("hud/face/", w, h), paintButtonFace, w, h);
}

std::string HudPictures::tintableFace(int w, int h) {
    return keep(sized("hud/uiface/", w, h), paintTintableFace, w, h);
}

std::string HudPictures::panelBackdrop(int w, int h) {
    return keep(sized("hud/panel/", w, h), paintPanel, w, h);
}

std::string HudPictures::controlIcon(const std::string& id, int size) {
    const std::string name = sized("hud/control/" + id + "/", size, size);
    // Does the work of keep by hand, as the painter also needs the id, which a plain function of
    // two sizes cannot carry.
    if (eng::Textures::has(name)) return name;
    eng::Textures::putLater(name, [id, size] {
        eng::ImagePtr img = paintButtonFace(size, size);
        // An unknown id still gets a button face, only without a glyph.
        if (Sdf g = glyphFor(id, Unit{float(size)})) glyph(*img, g, kInk);
        return img;
    });
    return name;
}

eng::ImagePtr HudPictures::opponentPicture(int choice, int w, int h) {
    eng::ImagePtr img = paintButtonFace(w, h);
    // Figures and captions have fixed pixel sizes; only their anchors follow the picture. Paired
    // figures reach 42 + 15 = 57 pixels either side of the middle, so a width under 114 would clip
    // them.
    const float cx = float(w) * 0.5f, figY = float(h) * 0.36f;
    const char* captions[] = {"Practice", "Vs computer", "Two players"};
    if (choice == 0) {
        person(*img, {cx - 10, figY}, kInk);
        cueBall(*img, {cx + 22, figY + 14});
    } else {
        person(*img, {cx - 42, figY}, kInk);
        text(*img, "VS", {cx, figY + 4}, 18, kGold);
        if (choice == 1)
            computer(*img, {cx + 42, figY});
        else
            person(*img, {cx + 42, figY}, kGold);
    }
    // The clamp keeps the index inside the three captions whatever choice is passed.
    text(*img, captions[std::clamp(choice, 0, 2)], {cx, float(h) * 0.8f}, 20, kInk);
    return img;
}

eng::ImagePtr HudPictures::qualityPicture(int level, int w, int h) {
    eng::ImagePtr img = paintButtonFace(w, h);
    const float cx = float(w) * 0.5f, base = float(h) * 0.6f;
    for (int i = 0; i < 3; ++i) {
        const float height = 14.0f + 12.0f * float(i);
        // Heights are 14, 26 and 38. Lifting each centre by half its height stands all three bars
        // on one base line.
        const glm::vec2 c{cx - 24.0f + 24.0f * float(i), base - height * 0.5f};
        const Sdf bar = [=](glm::vec2 p) { return roundedBox(p, c, {7, height * 0.5f}, 2.5f); };
        // Bars up to and including the level are filled: level 1 fills two and leaves the tallest
        // hollow.
        if (i <= level)
            glyph(*img, bar, kGold);
        else
            paint(
                *img, [bar](glm::vec2 p) { return std::abs(bar(p)) - 1.0f; }, glm::vec4(1, 1, 1, 0.35f));
    }
    const char* captions[] = {"Graphics: Low", "Graphics: Medium", "Graphics: High"};
    text(*img, captions[std::clamp(level, 0, 2)], {cx, float(h) * 0.8f}, 20, kInk);
    return img;
}

} // namespace Baizen
