// Frame cost of a full table at 1280x720 for each graphics quality, drawn
// offscreen. Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include "content/look/LookTextures.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/SdlWindow.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <string>

namespace {

constexpr float kBallRadius = 0.028575f;

struct BenchGl {
    eng::SdlWindow window;
    eng::GlRenderer renderer;
    bool ok = false;
};

BenchGl& gl() {
    static std::unique_ptr<BenchGl> g = [] {
        auto b = std::make_unique<BenchGl>();
        b->ok = b->window.open("baizen bench", 1280, 720, false) && b->renderer.init();
        Baizen::buildLookTextures();
        return b;
    }();
    return *g;
}

eng::MeshDraw box(const glm::vec3& at, const glm::vec3& size, const std::string& tex, float specular) {
    eng::MeshDraw m;
    m.shape = eng::MeshShape::Box;
    m.model = glm::scale(glm::translate(glm::mat4(1), at), size);
    m.material.texture = tex;
    m.material.specular = specular;
    return m;
}

void addTable(eng::RenderFrame& f) {
    f.meshes.push_back(box({0, -0.02f, 0}, {1.27f, 0.04f, 2.54f}, "felt", 0.05f));
    for (float s : {-1.0f, 1.0f}) {
        f.meshes.push_back(box({s * 0.7f, 0.03f, 0}, {0.13f, 0.1f, 2.8f}, "wood", 0.4f));
        f.meshes.push_back(box({0, 0.03f, s * 1.335f}, {1.53f, 0.1f, 0.13f}, "wood", 0.4f));
    }
    for (float x : {-0.64f, 0.64f})
        for (float z : {-1.27f, 0.0f, 1.27f}) {
            eng::MeshDraw p;
            p.shape = eng::MeshShape::Disc;
            p.model = glm::scale(glm::translate(glm::mat4(1), {x, 0.001f, z}), glm::vec3(0.11f));
            p.material.texture = "pocket";
            f.meshes.push_back(p);
        }
}

void addBalls(eng::RenderFrame& f) {
    for (int n = 0; n <= 15; ++n) {
        int row = n == 0 ? -1 : n < 2 ? 0 : n < 4 ? 1 : n < 7 ? 2 : n < 11 ? 3 : 4;
        float x = n == 0 ? 0.0f : (float(n % (row + 1)) - 0.5f * float(row)) * 2.1f * kBallRadius;
        float z = n == 0 ? 0.6f : -0.6f - float(row) * 1.85f * kBallRadius;
        eng::MeshDraw b;
        b.shape = eng::MeshShape::Sphere;
        b.model = glm::scale(glm::translate(glm::mat4(1), {x, kBallRadius, z}), glm::vec3(2 * kBallRadius));
        b.material.texture = "ball" + std::to_string(n);
        b.material.specular = 0.9f;
        b.material.shininess = 80.0f;
        b.material.castsShadow = true;
        f.meshes.push_back(b);
    }
}

eng::RenderFrame tableFrame(int quality) {
    eng::RenderFrame f;
    f.width = 1280;
    f.height = 720;
    f.quality = quality;
    f.bloom = true;
    f.fog = true;
    f.cameraPosition = {0.0f, 0.55f, 1.5f};
    f.view = glm::lookAt(f.cameraPosition, glm::vec3(0, 0, -0.3f), glm::vec3(0, 1, 0));
    f.projection = glm::perspective(glm::radians(45.0f), 1280.0f / 720.0f, 0.02f, 20.0f);
    addTable(f);
    addBalls(f);
    eng::MeshDraw cue;
    cue.shape = eng::MeshShape::CylinderZ;
    // The stick's +z end is its tip; turn it to point at the cue ball.
    glm::mat4 at =
        glm::rotate(glm::translate(glm::mat4(1), {0, 0.05f, 1.4f}), glm::radians(180.0f), {0, 1, 0});
    cue.model = glm::scale(at, {0.012f, 0.012f, 1.45f});
    cue.material.texture = "cue";
    f.meshes.push_back(cue);
    eng::LineDraw aim;
    aim.points = {{0, 0.002f, 0.6f}, {0, 0.002f, -0.5f}};
    aim.startWidth = aim.endWidth = 0.004f;
    f.lines.push_back(aim);
    eng::TextDraw t;
    t.text = "Player 1";
    t.x = 640;
    t.y = 680;
    f.texts.push_back(t);
    return f;
}

void BM_RenderTable(benchmark::State& state) {
    BenchGl& g = gl();
    if (!g.ok) {
        state.SkipWithError("no GL context (try SDL_VIDEODRIVER=offscreen)");
        return;
    }
    eng::RenderFrame f = tableFrame(int(state.range(0)));
    for (auto _ : state) {
        g.renderer.draw(f);
        glFinish(); // count the GPU's work, not just command submission
    }
    state.SetLabel("quality " + std::to_string(state.range(0)));
}
BENCHMARK(BM_RenderTable)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The label font's start-up cost: the face read, every glyph baked into
// its atlas and the atlas uploaded with its smaller levels.
void BM_BakeLabelFont(benchmark::State& state) {
    if (!gl().ok) {
        state.SkipWithError("no GL context (try SDL_VIDEODRIVER=offscreen)");
        return;
    }
    int width = 0, height = 0;
    for (auto _ : state) {
        eng::GlFont font;
        font.init(eng::GlFont::defaultPath());
        glFinish();
        width = font.atlasWidth(), height = font.atlasHeight();
    }
    state.SetLabel("atlas " + std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(BM_BakeLabelFont)->Unit(benchmark::kMillisecond);

} // namespace
