#include "app/WindowRunner.h"

#include "app/FramePacer.h"
#include "app/PictureWatch.h"
#include "app/QuotedText.h"
#include "app/StopSignal.h"
#include "content/Scenes.h"
#include "content/look/LookTextures.h"
#include "content/sound/MusicBank.h"
#include "core/BaseGameManager.h"
#include "core/LevelLoader.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Gui.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RenderFrame.h"
#include "engine/Renderers.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/ImGuiBackend.h"
#include "engine/platform/MixerAudio.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <thread>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

namespace Baizen {
namespace {
// Opens the scene asked for: a match straight away, or the menu.
void openFirstScene(eng::Engine& engine, const Options& o) {
    LevelLoader::createForRun();
    engine.frame(1.0f / 60.0f);
    if (o.game.empty()) {
        engine.loadScene(SceneIndex::Menu);
        return;
    }
    int scene = o.nineBall() ? SceneIndex::NineBall : SceneIndex::EightBall;
    BaseGameManager::connect(true, scene, o.humans(), o.computers());
}

bool writeScreenshot(const eng::GlRenderer& gfx, const std::string& path) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    std::string error = "the picture could not be read back";
    if (!gfx.readPixels(rgba, w, h) || !eng::PngWriter::write(path, w, h, rgba, error)) {
        std::cerr << "baizen: could not write the screenshot " << quotedText(path, 200) << ": " << error
                  << "\n";
        return false;
    }
    return true;
}

bool setInEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Without a display SDL would fall back to an invisible offscreen window and
// the game would run unseen for ever; a driver named outright is taken as meant.
bool displayFound() {
    if (setInEnvironment("DISPLAY") || setInEnvironment("WAYLAND_DISPLAY") ||
        setInEnvironment("SDL_VIDEODRIVER"))
        return true;
    std::cerr << "baizen: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set. Run with --headless "
                 "to play without a window, or set SDL_VIDEODRIVER=offscreen for an invisible window.\n";
    return false;
}

// The graphics quality is the player's choice and outlives the run. Until it
// is chosen, a software renderer starts at medium so the game stays fluid.
constexpr const char* kQualityKey = "QualityLevel";

void restoreQuality() {
    const char* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string renderer = gl ? gl : "";
    bool software =
        renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
    eng::RenderSettings::setQualityLevel(eng::Settings::getInt(kQualityKey, software ? 1 : 2, 0, 2));
}

void keepQuality(int& last) {
    if (eng::RenderSettings::qualityLevel == last) return;
    last = eng::RenderSettings::qualityLevel;
    eng::Settings::setInt(kQualityKey, last);
}

} // namespace

int WindowRunner::run() {
    const Options& o = m_options;
    if (!displayFound()) return 2;
    if (o.settingsFile.empty())
        eng::Settings::open(eng::Settings::defaultPath());
    else
        eng::Settings::open(o.settingsFile);
    eng::Random::seed(o.seedGiven ? o.seed : std::uint64_t(std::time(nullptr)));

    // The songs take a moment to compose; do it while the window opens, one
    // thread a song, so the first scene waits for the slowest alone.
    std::vector<std::thread> composers;
    for (int i = 0; i < MusicBank::count(); ++i)
        composers.emplace_back([i] { MusicBank::get(i); });
    struct Join {
        std::vector<std::thread>& t;
        ~Join() {
            for (auto& th : t)
                th.join();
        }
    } join{composers};

    // SIGINT and SIGTERM stay with the game's own handler (see StopSignal),
    // which ends this loop even when SDL's event queue is not being read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    eng::SdlWindow window;
    if (!window.open("Baizen", o.width, o.height, o.fullscreen)) {
        std::cerr << "baizen: cannot open a window: " << window.lastError() << "\n";
        return 1;
    }
    eng::GlRenderer gfx;
    eng::ImGuiBackend gui;
    eng::MixerAudio mixer;
    int status = 0;
    {
        if (!gfx.init()) {
            std::cerr << "baizen: cannot start the renderer: " << gfx.error() << "\n";
            return 1;
        }
        gui.init(window.sdlWindow(), window.glContext(), window.glslVersion());
        gui.setTextureResolver([&](const std::string& n) { return gfx.textureId(n); });
        window.setEventHook([&](const SDL_Event& e) { gui.processEvent(e); });
        eng::Gui::setBackend(&gui);
        if (mixer.open()) eng::AudioSource::setBackend(&mixer);
        buildLookTextures();
        restoreQuality();
        int quality = eng::RenderSettings::qualityLevel;

        eng::Engine engine;
        registerContent(engine, SceneOptions{true});
        eng::RenderFrame frame;
        engine.setRenderFrame(&frame);
        // The loop draws after the frame, once it knows the picture changed.
        gui.setDeferredDraw(true);
        openFirstScene(engine, o);

        bool screenshotMode = !o.screenshot.empty();
        FramePacer pacer;
        PictureWatch picture;
        std::vector<unsigned char> controls;
        auto last = std::chrono::steady_clock::now();
        for (int n = 0; !screenshotMode || n < o.frames; ++n) {
            auto start = std::chrono::steady_clock::now();
            eng::InputFrame in;
            window.pollEvents(in);
            if (in.quitRequested || eng::Application::quitRequested() || StopSignal::received()) break;
            eng::Screen::setSize(window.drawableWidth(), window.drawableHeight());
            engine.setInput(in);
            gui.setInput(in);
            float dt = std::chrono::duration<float>(start - last).count();
            last = start;
            // Screenshots step a fixed frame so the picture does not depend on the machine.
            if (screenshotMode || dt <= 0 || dt > 0.1f) dt = 1.0f / 60.0f;
            engine.frame(dt);
            keepQuality(quality);
            eng::AudioSource::backend().update(dt);

            gui.controlsSignature(controls);
            const bool draw = screenshotMode || window.hadInput() || window.needsRedraw() ||
                              picture.changed(frame, controls);
            if (draw) {
                gfx.draw(frame);
                gui.drawControls();
                picture.drawn(frame, controls);
                gfx.present(window.drawableWidth(), window.drawableHeight());
                if (screenshotMode && n == o.frames - 1 && !writeScreenshot(gfx, o.screenshot)) status = 1;
                window.swap();
            }
            if (m_watch) m_watch(Pass{n + 1, draw, &frame});
            if (!screenshotMode) pacer.wait(eng::Application::pacedFrameRate(window.refreshRate()), !draw);
        }
        if (int sig = StopSignal::received())
            std::cerr << "baizen: stopped by " << StopSignal::name(sig) << "\n";
        eng::Gui::setBackend(nullptr);
        eng::AudioSource::setBackend(nullptr);
    }
    gui.shutdown();
    mixer.close();
    return status;
}

} // namespace Baizen
