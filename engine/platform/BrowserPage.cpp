#include "engine/platform/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__
namespace {
void (*g_afterOpen)() = nullptr;

// Everything here runs on the page's one thread, between frames. (The
// formatter would take the JavaScript for C++.)
// clang-format off
EM_JS(void, mountAndRead, (const char* home), {
    var dir = UTF8ToString(home);
    var keep = Module.baizenKeep = {busy: false, again: false, usable: true, said: false};
    var refused = function(why) {
        keep.usable = false;
        console.error("baizen: this browser keeps no files for the game (" + why + "); settings and " +
                      "saved positions last until the page closes");
    };
    Module.baizenCopyFiles = function() {
        if (!keep.usable) return;
        if (keep.busy) {
            keep.again = true;
            return;
        }
        keep.busy = true;
        FS.syncfs(false, function(err) {
            keep.busy = false;
            if (err && !keep.said) {
                keep.said = true;
                console.error("baizen: the browser refused to keep the game's files (" + err + "); " +
                              "changes last until the page closes");
            }
            if (!err) Module.baizenFilesKept = (Module.baizenFilesKept | 0) + 1;
            if (keep.again) {
                keep.again = false;
                Module.baizenCopyFiles();
            }
        });
    };
    try {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        refused(e);
        setTimeout(function() { _baizenStorageOpened(); }, 0);
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) refused(err);
        _baizenStorageOpened();
    });
});

// At once, not after a pause: a page reloaded or closed straight after a
// save would lose the copy still waiting. Copies never overlap: one asked
// for while another runs follows it.
EM_JS(void, copyNow, (), {
    var keep = Module.baizenKeep;
    if (!keep || !keep.usable) return;
    Module.baizenCopyFiles();
});

EM_JS(void, tellFrameDrawn, (), {
    var b = window.baizen || (window.baizen = {});
    b.frames = (b.frames | 0) + 1;
    if (!b.ready) {
        b.ready = true;
        b.firstFrameMs = performance.now();
        window.dispatchEvent(new Event("baizen-ready"));
    }
});

EM_JS(void, tellStage, (const char* what), {
    var b = window.baizen || (window.baizen = {});
    (b.stages || (b.stages = {}))[UTF8ToString(what)] = performance.now();
});

EM_JS(void, tellEnded, (int status), {
    var b = window.baizen || (window.baizen = {});
    b.ended = true;
    b.exitStatus = status;
    window.dispatchEvent(new CustomEvent("baizen-ended", {detail: status}));
});

// The keyboard types into an input of its own, out of sight. What it holds
// is compared with what it held: characters added go to the game as text,
// characters taken away as Backspace, so a keyboard that composes whole
// words (and corrects them) still types what it shows. They wait in a queue
// the game takes one from a frame: a frame's input holds one press of a key
// and its text apart from the keys, so two in one frame would merge.
EM_JS(void, keyboard, (int on), {
    var field = Module.baizenField;
    if (!field) {
        field = Module.baizenField = document.createElement("input");
        field.type = "text";
        field.autocomplete = "off";
        field.setAttribute("autocapitalize", "none");
        field.setAttribute("aria-hidden", "true");
        // 16 px keeps iOS from zooming the page to it.
        field.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;" +
                              "font-size:16px;border:0;padding:0;";
        document.body.appendChild(field);
        var held = "", queue = Module.baizenTyping = [];
        field.addEventListener("input", function() {
            var now = field.value, same = 0;
            while (same < held.length && same < now.length && held[same] == now[same]) ++same;
            for (var i = held.length; i > same; --i) queue.push(8);
            if (now.length > same) queue.push(now.slice(same));
            held = now;
        });
        field.addEventListener("keydown", function(e) {
            if (e.key == "Enter" || e.key == "Escape") {
                queue.push(e.key == "Enter" ? 13 : 27);
                e.preventDefault();
            }
            e.stopPropagation(); // SDL would count a hardware key twice
        });
        field.addEventListener("keypress", function(e) { e.stopPropagation(); });
        field.addEventListener("keyup", function(e) { e.stopPropagation(); });
        Module.baizenFieldReset = function() { held = ""; field.value = ""; };
    }
    if (on) {
        Module.baizenFieldReset();
        field.focus();
    } else {
        field.blur();
        Module.baizenFieldReset();
    }
});

EM_JS(void, nextTyped, (), {
    var queue = Module.baizenTyping;
    if (!queue || !queue.length) return;
    var next = queue.shift();
    if (typeof next == "number") {
        _baizenTypedKey(next);
        return;
    }
    var bytes = lengthBytesUTF8(next) + 1, p = _malloc(bytes);
    stringToUTF8(next, p, bytes);
    _baizenTyped(p);
    _free(p);
});

EM_JS(int, coarsePointer, (), {
    return window.matchMedia && window.matchMedia("(pointer: coarse)").matches ? 1 : 0;
});
// clang-format on
} // namespace

// The on-screen keyboard's typing, as SDL's own keyboard would give it.
extern "C" EMSCRIPTEN_KEEPALIVE void baizenTyped(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL's text events hold a few bytes each; a word comes in pieces that
    // never split a character.
    const std::size_t room = sizeof e.text.text - 1;
    for (std::size_t at = 0, n = std::strlen(utf8); at < n;) {
        std::size_t take = std::min(room, n - at);
        while (take > 0 && at + take < n && (static_cast<unsigned char>(utf8[at + take]) & 0xC0) == 0x80)
            --take;
        std::memset(e.text.text, 0, sizeof e.text.text);
        std::memcpy(e.text.text, utf8 + at, take);
        SDL_PushEvent(&e);
        at += take;
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void baizenTypedKey(int key) {
    SDL_Event e{};
    e.key.keysym.sym = key == 8 ? SDLK_BACKSPACE : key == 13 ? SDLK_RETURN : SDLK_ESCAPE;
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

extern "C" EMSCRIPTEN_KEEPALIVE void baizenStorageOpened() {
    eng::BrowserPage::stage("files read");
    if (g_afterOpen) g_afterOpen();
}

void BrowserPage::openStorage(void (*then)()) {
    g_afterOpen = then;
    // The stores find their folders from HOME (XDG_* are not set in a page).
    setenv("HOME", kHome, 1);
    stage("game started");
    mountAndRead(kHome);
}

void BrowserPage::keepFiles() {
    copyNow();
}

void BrowserPage::frameDrawn() {
    tellFrameDrawn();
}

void BrowserPage::stage(const char* what) {
    tellStage(what);
}

void BrowserPage::ended(int status) {
    tellEnded(status);
}

bool BrowserPage::touchFirst() {
    return coarsePointer() != 0;
}

void BrowserPage::showKeyboard(bool on) {
    keyboard(on ? 1 : 0);
}

void BrowserPage::takeTyped() {
    nextTyped();
}

#else

void BrowserPage::openStorage(void (*then)()) {
    then();
}
void BrowserPage::keepFiles() {}
void BrowserPage::frameDrawn() {}
void BrowserPage::stage(const char*) {}
void BrowserPage::ended(int) {}
bool BrowserPage::touchFirst() {
    return false;
}
void BrowserPage::showKeyboard(bool) {}
void BrowserPage::takeTyped() {}

#endif

} // namespace eng
