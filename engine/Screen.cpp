#include "engine/Screen.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;
#endif

namespace eng {
namespace {
#ifdef __EMSCRIPTEN__
// A new tab, with no hold on the game's page. A blocked pop-up is no error of
// the game's: the page stays as it is.
EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
#endif
int g_w = 1280, g_h = 720;
ScreenOrientation g_orientation = ScreenOrientation::LandscapeLeft;
int g_fps = 60;
int g_fpsCap = 0;
float g_dpi = 0;
bool g_quit = false;
} // namespace

bool Screen::autorotateToPortrait = false;
bool Screen::autorotateToPortraitUpsideDown = false;
bool Screen::autorotateToLandscapeLeft = true;
bool Screen::autorotateToLandscapeRight = true;

int Screen::width() {
    return g_w;
}
int Screen::height() {
    return g_h;
}
void Screen::setSize(int w, int h) {
    g_w = w > 0 ? w : 1;
    g_h = h > 0 ? h : 1;
}
float Screen::dpi() {
    return g_dpi;
}
void Screen::setDpi(float dotsPerInch) {
    g_dpi = dotsPerInch > 0 ? dotsPerInch : 0;
}
ScreenOrientation Screen::orientation() {
    return g_orientation;
}
void Screen::setOrientation(ScreenOrientation o) {
    g_orientation = o;
}

int Application::targetFrameRate() {
    return g_fps;
}
void Application::setTargetFrameRate(int fps) {
    g_fps = fps;
}
int Application::frameRateCap() {
    return g_fpsCap;
}
void Application::setFrameRateCap(int fps) {
    g_fpsCap = fps;
}
int Application::pacedFrameRate(int displayHz) {
    int fps = g_fps > 0 ? g_fps : displayHz > 0 ? displayHz : 60;
    return g_fpsCap > 0 ? std::min(fps, g_fpsCap) : fps;
}

bool Application::openURL(const std::string& url) {
    if (url.rfind("https://", 0) != 0) {
        Log::warn("refusing to open a link that is not https: " + url);
        return false;
    }
    if (std::getenv("BAIZEN_NO_BROWSER")) {
        Log::info("link not opened (BAIZEN_NO_BROWSER): " + url);
        return true;
    }
#ifdef __EMSCRIPTEN__
    openInNewTab(url.c_str());
    return true;
#else
    // The address goes to the opener as one argument; no shell ever sees it.
    char opener[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        Log::warn("could not open " + url + ": no xdg-open");
        return false;
    }
    // Reap the opener when it exits, without holding the game up. (The log
    // belongs to the main thread, so this one stays silent.)
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}
void Application::quit() {
    g_quit = true;
}
bool Application::quitRequested() {
    return g_quit;
}
void Application::clearQuit() {
    g_quit = false;
}
} // namespace eng
