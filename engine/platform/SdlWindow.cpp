#include "engine/platform/SdlWindow.h"

#include "engine/Portability.h"
#include "engine/Screen.h"
#include "engine/platform/BrowserPage.h"

#include <cmath>

namespace eng {
namespace {

constexpr float kTouchCssPerInch = 160.0f;

int keyIndex(SDL_Keycode k) {
    switch (k) {
    case SDLK_SPACE:
        return static_cast<int>(Key::Space);
    case SDLK_TAB:
        return static_cast<int>(Key::Tab);
    case SDLK_ESCAPE:
        return static_cast<int>(Key::Escape);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return static_cast<int>(Key::Enter);
    case SDLK_LEFT:
        return static_cast<int>(Key::Left);
    case SDLK_RIGHT:
        return static_cast<int>(Key::Right);
    case SDLK_UP:
        return static_cast<int>(Key::Up);
    case SDLK_DOWN:
        return static_cast<int>(Key::Down);
    case SDLK_w:
        return static_cast<int>(Key::W);
    case SDLK_a:
        return static_cast<int>(Key::A);
    case SDLK_s:
        return static_cast<int>(Key::S);
    case SDLK_d:
        return static_cast<int>(Key::D);
    case SDLK_BACKSPACE:
        return static_cast<int>(Key::Backspace);
    case SDLK_PAGEUP:
        return static_cast<int>(Key::PageUp);
    case SDLK_PAGEDOWN:
        return static_cast<int>(Key::PageDown);
    case SDLK_HOME:
        return static_cast<int>(Key::Home);
    case SDLK_END:
        return static_cast<int>(Key::End);
    default:
        return -1;
    }
}

void setContextAttributes(bool gles) {
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// SDL falls back to a driver with no screen (offscreen) when the display it
// was pointed at does not answer; such a window is wanted only when a driver
// is named outright.
bool unseenUnasked() {
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    if (driver != "offscreen" && driver != "dummy") return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER); // the environment's too
    return !(asked && *asked);
}

} // namespace

SdlWindow::~SdlWindow() {
    close();
}

bool SdlWindow::open(const std::string& title, int width, int height, bool fullscreen) {
    close();
    noScreen_ = false;
#ifdef __EMSCRIPTEN__
    // A finger is the game's touch and nothing else: SDL's mouse copy of it
    // would count the same press twice (a button pressed by the touch and
    // by the pointer), and the page has no real pointer on a phone.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    ownsSdlVideo_ = true;
    noScreen_ = requireScreen_ && unseenUnasked();
    if (noScreen_) {
        error_ = std::string("SDL found no screen and fell back to its ") + SDL_GetCurrentVideoDriver() +
                 " driver";
        close();
        return false;
    }
    fullscreen_ = fullscreen;
    // Desktop GL first; phones and some drivers only offer ES.
    const bool first = preferGles_;
    if (!createWithContext(title, width, height, first) && !createWithContext(title, width, height, !first)) {
        close();
        return false;
    }
    // Late swap tearing is nicer than a stall; plain vsync when it is not offered.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    refreshDrawableSize();
    return true;
}

bool SdlWindow::createWithContext(const std::string& title, int width, int height, bool gles) {
    setContextAttributes(gles);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string(gles ? "GLES 3.0: " : "GL 3.3 core: ") + SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    gles_ = gles;
    return true;
}

void SdlWindow::close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (ownsSdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    ownsSdlVideo_ = false;
    fingers_.clear();
    mouseHeld_ = false;
}

void SdlWindow::setSize(int width, int height) {
    if (!window_) return;
    SDL_SetWindowSize(window_, width, height);
    refreshDrawableSize();
}

void SdlWindow::setFullscreen(bool on) {
    fullscreen_ = on;
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    refreshDrawableSize();
}

void SdlWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void SdlWindow::refreshDrawableSize() {
    if (!window_) return;
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) SDL_GetWindowSize(window_, &drawableW_, &drawableH_);
    refreshDensity();
}

void SdlWindow::refreshDensity() {
    // The layout sizes text and touch targets in millimetres, so it needs the
    // density of the framebuffer's pixels. SDL gives the display's; on a
    // scaled (high-DPI) window the drawable has more pixels per point than
    // the window, and the density grows by that ratio. The offscreen driver
    // knows no display: the density stays unknown and the layout assumes one.
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0)) {
        dpi_ = 0;
    } else if (kBrowser) {
        // A page's density is already in canvas pixels: 96 CSS pixels an
        // inch times the device's pixel ratio. A CSS pixel is a visual
        // angle, not a length: on a phone or tablet, held closer, it is
        // about a 160th of an inch, as the platforms' own units are.
        dpi_ = ddpi * (Input::platform() == RuntimePlatform::Desktop ? 1.0f : kTouchCssPerInch / 96.0f);
    } else {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const float ratio = ww > 0 ? float(drawableW_) / float(ww) : 1.0f;
        dpi_ = ratio > 1.0f ? ddpi * ratio : ddpi;
    }
    Screen::setDpi(dpi_);
}

glm::vec2 SdlWindow::toPixels(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww > 0 ? float(drawableW_) / float(ww) : 1.0f;
    float sy = wh > 0 ? float(drawableH_) / float(wh) : 1.0f;
    return {windowX * sx, float(drawableH_) - windowY * sy};
}

void SdlWindow::pollEvents(InputFrame& out) {
    beginInputFrame(out);
    // Desktops deliver typed text all along; a touch screen raises its
    // keyboard only while the game asks for text, and lowers it after.
    if (Input::textEntryWanted() && !SDL_IsTextInputActive()) {
        SDL_StartTextInput();
        startedTextInput_ = true;
    } else if (!Input::textEntryWanted() && startedTextInput_) {
        SDL_StopTextInput();
        startedTextInput_ = false;
    }
    // A page's text input hears only key presses: on a touch screen the
    // game raises the device's keyboard itself.
    const bool keyboard =
        kBrowser && Input::textEntryWanted() && Input::platform() != RuntimePlatform::Desktop;
    if (keyboard != keyboardShown_) {
        keyboardShown_ = keyboard;
        BrowserPage::showKeyboard(keyboard);
    }
    if (keyboardShown_) BrowserPage::takeTyped();
    glm::vec2 startPos = mousePos_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handleEvent(e, out);
        if (hook_) hook_(e);
    }
    out.mouseHeld = mouseHeld_;
    out.mousePosition = mousePos_;
    out.mouseDelta = mousePos_ - startPos;
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        out.keyHeld[i] = keyHeld_[i];
    finishTouches(out);
}

void SdlWindow::beginInputFrame(InputFrame& out) {
    out = InputFrame{};
    out.heldDelta = glm::vec2(0.0f);
    hadInput_ = needsRedraw_ = false;
    advanceFingers();
}

void SdlWindow::handleEvent(const SDL_Event& e, InputFrame& out) {
    switch (e.type) {
    case SDL_QUIT:
        out.quitRequested = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(e.window);
        break;
    case SDL_MOUSEWHEEL:
        out.scroll += float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
    case SDL_MULTIGESTURE:
        // SDL measures the spread in touch-device units (0..1 across the
        // device); the window's diagonal turns it into pixels.
        if (e.mgesture.numFingers == 2)
            out.pinch += e.mgesture.dDist * std::hypot(float(drawableW_), float(drawableH_));
        break;
    case SDL_MOUSEMOTION:
        moveMouse(toPixels(float(e.motion.x), float(e.motion.y)), out);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handleMouseButton(e.button, out);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(e.key, out);
        break;
    case SDL_TEXTINPUT:
        out.text += e.text.text;
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(e.tfinger, out);
        break;
    default:
        break;
    }
    if (kBrowser) followDevice(e);
    switch (e.type) {
    case SDL_MOUSEWHEEL:
    case SDL_MULTIGESTURE:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        hadInput_ = true;
        break;
    default:
        break;
    }
}

void SdlWindow::handleWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        refreshDrawableSize();
        needsRedraw_ = true;
        break;
    // The window system may have thrown the picture away while the window
    // was covered or hidden; a still game would otherwise never repaint it.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        needsRedraw_ = true;
        break;
    default:
        break;
    }
}

void SdlWindow::moveMouse(glm::vec2 to, InputFrame& out) {
    // Several events can come in one frame, a press or a release among them:
    // a drag is the movement made while the button was down, event by event.
    if (mouseHeld_) *out.heldDelta += to - mousePos_;
    mousePos_ = to;
}

void SdlWindow::handleMouseButton(const SDL_MouseButtonEvent& b, InputFrame& out) {
    if (b.button != SDL_BUTTON_LEFT) return;
    moveMouse(toPixels(float(b.x), float(b.y)), out);
    if (b.type == SDL_MOUSEBUTTONDOWN) {
        out.mouseDown = true;
        mouseHeld_ = true;
    } else {
        out.mouseUp = mouseHeld_ || out.mouseDown;
        mouseHeld_ = false;
    }
}

void SdlWindow::handleKey(const SDL_KeyboardEvent& k, InputFrame& out) {
    int i = keyIndex(k.keysym.sym);
    if (i < 0) return;
    if (k.type == SDL_KEYDOWN) {
        if (!k.repeat && !keyHeld_[i]) out.keyDown[i] = true;
        keyHeld_[i] = true;
    } else {
        keyHeld_[i] = false;
    }
}

void SdlWindow::followDevice(const SDL_Event& e) {
    // One page serves a phone and a laptop alike: the game takes the touch
    // paths while fingers are used and the pointer's once a real mouse
    // button is pressed, and the layout's density follows.
    RuntimePlatform want = Input::platform();
    if (e.type == SDL_FINGERDOWN)
        want = RuntimePlatform::Android;
    else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID)
        want = RuntimePlatform::Desktop;
    if (want == Input::platform()) return;
    const bool wasTouch = Input::platform() != RuntimePlatform::Desktop;
    if (wasTouch == (want != RuntimePlatform::Desktop)) return;
    Input::setPlatform(want);
    refreshDensity();
}

int SdlWindow::freeFingerId() const {
    // Small ids reused as fingers lift, the way phones number touches.
    for (int id = 0;; ++id) {
        bool used = false;
        for (const auto& [key, f] : fingers_)
            used = used || f.id == id;
        if (!used) return id;
    }
}

void SdlWindow::handleFinger(const SDL_TouchFingerEvent& f, InputFrame&) {
    glm::vec2 p{f.x * float(drawableW_), (1.0f - f.y) * float(drawableH_)};
    auto it = fingers_.find(f.fingerId);
    if (f.type == SDL_FINGERDOWN) {
        Finger nf;
        nf.id = freeFingerId();
        nf.position = nf.frameStart = p;
        fingers_[f.fingerId] = nf;
        return;
    }
    if (it == fingers_.end()) return;
    Finger& fg = it->second;
    fg.position = p;
    if (f.type == SDL_FINGERMOTION) {
        if (fg.phase == TouchPhase::Stationary) fg.phase = TouchPhase::Moved;
    } else if (fg.phase == TouchPhase::Began) {
        fg.endNextFrame = true; // the game still sees the touch begin
    } else {
        fg.phase = TouchPhase::Ended;
    }
}

void SdlWindow::advanceFingers() {
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& f = it->second;
        if (f.phase == TouchPhase::Ended) {
            it = fingers_.erase(it);
            continue;
        }
        f.phase = f.endNextFrame ? TouchPhase::Ended : TouchPhase::Stationary;
        f.frameStart = f.position;
        ++it;
    }
}

void SdlWindow::finishTouches(InputFrame& out) {
    for (const auto& [key, f] : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.phase = f.phase;
        t.position = f.position;
        t.deltaPosition = f.position - f.frameStart;
        out.touches.push_back(t);
    }
}

} // namespace eng
