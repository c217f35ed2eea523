#include "app/WindowRunner.h"

#include "app/FramePacer.h"
#include "app/LayoutFile.h"
#include "app/MatchScript.h"
#include "app/OutputFile.h"
#include "app/PictureWatch.h"
#include "app/PracticeTable.h"
#include "app/QuotedText.h"
#include "app/ScreenOpener.h"
#include "app/StopSignal.h"
#include "app/WindowStats.h"
#include "content/ContentCache.h"
#include "content/PlayerTemplates.h"
#include "content/Scenes.h"
#include "content/look/LookTextures.h"
#include "content/sound/SongMaker.h"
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
#include "engine/platform/DriverShaderCache.h"
#include "engine/platform/GlDriverPreload.h"
#include "engine/platform/GlLaunchPicture.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/ImGuiBackend.h"
#include "engine/platform/MixerAudio.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

namespace Baizen {
namespace {
// Opens the screen asked for (the menu, or the match of --game, unless
// --screen names one); false after a message when it could not be reached.
// A scripted match gets its helpers first, in the order a headless run makes them.
bool openFirstScene(eng::Engine& engine, const Options& o, MatchScript* script) {
    if (script)
        script->attach();
    else
        LevelLoader::createForRun();
    std::string error;
    if (ScreenOpener::open(engine, o, error)) return true;
    std::cerr << "baizen: " << error << "\n";
    return false;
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

constexpr const char* kWithoutDisplay = "Run with --headless to play without a window, or set "
                                        "SDL_VIDEODRIVER=offscreen for an invisible window.";

// Without a display SDL would fall back to an invisible offscreen window and
// the game would run unseen for ever; a driver named outright is taken as meant.
bool displayFound() {
    if (setInEnvironment("DISPLAY") || setInEnvironment("WAYLAND_DISPLAY") ||
        setInEnvironment("SDL_VIDEODRIVER"))
        return true;
    std::cerr << "baizen: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set. " << kWithoutDisplay
              << "\n";
    return false;
}

// The same refusal when the display named does not answer (nothing at
// DISPLAY, no compositor at WAYLAND_DISPLAY), which SDL would hide behind an
// invisible window.
void sayNoDisplayAnswers() {
    std::vector<std::string> tried;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (setInEnvironment(name)) tried.push_back(std::string(name) + "=" + quotedText(std::getenv(name)));
    const std::string what = tried.empty()       ? "no display answers"
                             : tried.size() == 1 ? tried[0] + " does not answer"
                                                 : "neither " + tried[0] + " nor " + tried[1] + " answers";
    std::cerr << "baizen: no display found: " << what << ". " << kWithoutDisplay << "\n";
}

// A cache folder on a full disk would crash the GL driver at its first
// shader (see DriverShaderCache): checked, and said, before GL loads.
void keepDriverCacheUsable() {
    const std::string said = eng::DriverShaderCache::keepUsable();
    if (!said.empty()) std::cerr << "baizen: " << said << "\n";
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

void releaseFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

std::vector<std::pair<std::string, size_t>> heldByGame(const eng::MixerAudio& mixer,
                                                       const eng::GlRenderer& gfx) {
    return {{"pictures' pixels", eng::Textures::pixelBytes()},
            {"pictures as textures (driver's)", eng::Textures::textureBytes()},
            {"render targets (driver's)", gfx.targetBytes()},
            {"songs packed in memory", SongMaker::instance().bytesHeld()},
            {"sound effects in the mixer", mixer.bytesHeld()}};
}
// A frame with nothing on it yet: the scene is still being made, so the
// launch picture stays up rather than giving way to a bare clear. (Controls
// come only with a scene.)
bool showsNothing(const eng::RenderFrame& f) {
    return f.meshes.empty() && f.lines.empty() && f.quads.empty() && f.texts.empty();
}

// The command line's side of a scripted match in a window: the layout read
// up front, the output files open for the whole run and closed with their
// errors reported, as in a headless run.
class ScriptedRun {
  public:
    explicit ScriptedRun(const Options& o) : m_options(o) {}
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;
    ~ScriptedRun() {
        if (m_events) std::fclose(m_events);
        if (m_trace) std::fclose(m_trace);
    }

    /// Reads the layout and opens the files; false after a message.
    bool open() {
        const Options& o = m_options;
        std::string error;
        if (!o.layoutFile.empty()) {
            Layout l;
            if (!Layout::load(o.layoutFile, o.nineBall(), l, error)) {
                std::cerr << "baizen: --layout " << error << "\n";
                return false;
            }
            m_layout = l;
        }
        if (!o.eventsFile.empty() && !(m_events = OutputFile::open(o.eventsFile, "events"))) return false;
        if (!o.traceFile.empty() && !(m_trace = OutputFile::open(o.traceFile, "trace"))) return false;
        m_script.emplace(o, m_events, m_trace);
        return true;
    }
    MatchScript& script() { return *m_script; }
    const Layout* layout() const { return m_layout ? &*m_layout : nullptr; }
    /// Closes the files; false when a line was lost.
    bool close() {
        bool ok = true;
        if (m_script && !m_script->log().eventsError().empty()) ok = false;
        if (m_script && !m_script->trace().error().empty()) ok = false;
        if (m_events && !OutputFile::close(std::exchange(m_events, nullptr), "events", m_options.eventsFile))
            ok = false;
        if (m_trace && !OutputFile::close(std::exchange(m_trace, nullptr), "the trace", m_options.traceFile))
            ok = false;
        return ok;
    }

  private:
    const Options& m_options;
    std::optional<Layout> m_layout;
    std::FILE* m_events = nullptr;
    std::FILE* m_trace = nullptr;
    std::optional<MatchScript> m_script;
};
} // namespace

int WindowRunner::run() {
    const Options& o = m_options;
    if (!displayFound()) return 2;
    keepDriverCacheUsable();
    // The GL driver loads while SDL connects to the window system (until SDL
    // loads a library of its own, which waits its turn); the window's
    // creation then finds the driver loaded.
    eng::GlDriverPreload driver;
    driver.start();
    WindowStats stats;
    // The table's pictures are painted while SDL and GL start, which is
    // most of the wait for the first screen.
    std::future<LookPictures> painting = std::async(std::launch::async, paintLookTextures);
    const bool screenshotMode = !o.screenshot.empty();
#ifdef __GLIBC__
    // Big working buffers (a song being composed, pictures being painted) get
    // pages of their own that go back to the system when freed; otherwise
    // glibc raises this threshold as they are freed and keeps the next ones
    // in its arenas for good.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    if (o.settingsFile.empty())
        eng::Settings::open(eng::Settings::defaultPath());
    else
        eng::Settings::open(o.settingsFile);
    // A scripted match is played with the headless run's seed, so the two
    // can be compared line for line.
    eng::Random::seed(o.seedGiven || o.scripted() ? o.seed : std::uint64_t(std::time(nullptr)));
    // --ai-level/--ai-levels hold for the window's matches too; without them
    // the options panel's stored choice.
    setComputerLevels(o.aiLevels);
    std::optional<ScriptedRun> scripted;
    if (o.scripted() || o.replay) {
        scripted.emplace(o);
        if (!scripted->open()) return 2;
    }
    MatchScript* script = scripted ? &scripted->script() : nullptr;

    // The songs are made in the background once the first picture is up; the
    // worker finishes the song it is on and is joined however the loop ends.
    SongMaker& songs = SongMaker::instance();
    songs.setCache(ContentCache(ContentCache::defaultDir()));
    struct StopMaking {
        SongMaker& songs;
        ~StopMaking() { songs.stop(); }
    } stopMaking{songs};

    // SIGINT and SIGTERM stay with the game's own handler (see StopSignal),
    // which ends this loop even when SDL's event queue is not being read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    eng::SdlWindow window;
    window.setRequireScreen(true);
    if (!window.open("Baizen", o.width, o.height, o.fullscreen)) {
        if (window.noScreen()) {
            sayNoDisplayAnswers();
            return 2;
        }
        std::cerr << "baizen: cannot open a window: " << window.lastError() << "\n";
        return 1;
    }
    driver.release();
    stats.mark("window open");
    // Something of the game's own at once, before any of its programs and
    // pictures exist; a screenshot has no one to show it to.
    if (!screenshotMode &&
        eng::GlLaunchPicture::draw(window.drawableWidth(), window.drawableHeight(), "BAIZEN")) {
        window.swap();
        stats.mark("launch picture shown");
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
        stats.mark("renderer ready");
        if (mixer.open()) eng::AudioSource::setBackend(&mixer);
        stats.mark("sound device open");
        // The renderer keeps every picture on the GPU; no copy stays behind.
        eng::Textures::setDropPixelsOnUpload(true);
        registerLookTextures(painting.get());
        stats.mark("pictures painted");
        restoreQuality();
        int quality = eng::RenderSettings::qualityLevel;

        eng::Engine engine;
        registerContent(engine, SceneOptions{true});
        PracticeTable::install();
        eng::RenderFrame frame;
        engine.setRenderFrame(&frame);
        // The loop draws after the frame, once it knows the picture changed.
        gui.setDeferredDraw(true);
        const bool opened = openFirstScene(engine, o, script);
        if (!opened) status = 1;
        stats.mark("first scene built");

        FramePacer pacer;
        PictureWatch picture;
        bool buildingAhead = true, allMade = false;
        std::vector<unsigned char> controls;
        bool shown = false;
        auto last = std::chrono::steady_clock::now();
        for (int n = 0; opened && (!screenshotMode || n < o.frames); ++n) {
            auto start = std::chrono::steady_clock::now();
            eng::InputFrame in;
            window.pollEvents(in);
            if (in.quitRequested || eng::Application::quitRequested() || StopSignal::received()) break;
            eng::Screen::setSize(window.drawableWidth(), window.drawableHeight());
            engine.setInput(in);
            gui.setInput(in);
            float dt = std::chrono::duration<float>(start - last).count();
            last = start;
            // Screenshots step a fixed frame so the picture does not depend on
            // the machine; a scripted match steps the headless run's frame so
            // its events and trace are that run's.
            if (screenshotMode || dt <= 0 || dt > 0.1f) dt = 1.0f / 60.0f;
            if (script) dt = o.frameDt;
            engine.frame(dt);
            if (script) {
                // The table, referee and players start in the first two frames.
                if (n == 1) script->placeLayout(scripted->layout());
                if (n >= 2) script->afterFrame();
            }
            keepQuality(quality);
            eng::AudioSource::backend().update(dt);

            gui.controlsSignature(controls);
            const bool draw = (screenshotMode || window.hadInput() || window.needsRedraw() ||
                               picture.changed(frame, controls)) &&
                              (shown || screenshotMode || !showsNothing(frame));
            if (draw) {
                // A screenshot is read back from the offscreen picture it is
                // drawn into; a window run draws straight into the window.
                if (!screenshotMode) gfx.setWindow(window.drawableWidth(), window.drawableHeight());
                gfx.draw(frame);
                // The controls go over the picture where it ends: the window,
                // or the offscreen picture a screenshot reads. (A window's
                // picture may be held upside down until it is copied there.)
                if (screenshotMode) gui.drawControls();
                picture.drawn(frame, controls);
                gfx.present(window.drawableWidth(), window.drawableHeight());
                if (!screenshotMode) gui.drawControls();
                if (screenshotMode && n == o.frames - 1 && !writeScreenshot(gfx, o.screenshot)) status = 1;
                window.swap();
                if (!shown) {
                    shown = true;
                    stats.mark("first scene picture shown");
                    // The painters' working memory and the pixels the renderer
                    // has copied are free now; the allocator gives them back.
                    releaseFreedMemory();
                    if (!screenshotMode) songs.start();
                }
            }
            // One program a pass once the first screen is up, so the first
            // frame of a later one does not wait for them.
            if (shown && buildingAhead && !(buildingAhead = gfx.prepareAhead()))
                stats.mark("programs built ahead");
            if (shown && !buildingAhead && !allMade && !screenshotMode && songs.allMade()) {
                allMade = true;
                stats.mark("everything made");
                // The songs' and painters' working memory, in every thread's
                // arena, goes back to the system.
                releaseFreedMemory();
            }
            if (m_watch) m_watch(Pass{n + 1, draw, &frame});
            // The first passes, while the launch picture is up and the scene
            // still starting, run back to back: nothing on screen is paced yet.
            const bool starting = !shown && n < 4;
            if (!screenshotMode && !starting)
                pacer.wait(eng::Application::pacedFrameRate(window.refreshRate()), !draw);
        }
        if (o.stats) {
            if (double done = songs.finishedAt(); done > 0)
                stats.markAt("every song made", WindowStats::sinceLaunchOf(done));
            stats.print(std::cout, heldByGame(mixer, gfx));
            std::cout << "  songs made in the background in " << songs.secondsSpent() << " s\n";
        }
        if (int sig = StopSignal::received())
            std::cerr << "baizen: stopped by " << StopSignal::name(sig) << "\n";
        eng::Gui::setBackend(nullptr);
        eng::AudioSource::setBackend(nullptr);
        eng::Textures::setDropPixelsOnUpload(false);
        if (scripted && !scripted->close()) status = 1;
    }
    gui.shutdown();
    mixer.close();
    return status;
}

} // namespace Baizen
