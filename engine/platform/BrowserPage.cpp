#include "engine/platform/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstdlib>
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
    var keep = Module.baizenKeep = {busy: false, again: false, timer: 0, usable: true, said: false};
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
    // A page put away may never run again: what waits is copied at once.
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState == "hidden" && keep.timer) {
            clearTimeout(keep.timer);
            keep.timer = 0;
            Module.baizenCopyFiles();
        }
    });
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

EM_JS(void, copySoon, (), {
    var keep = Module.baizenKeep;
    if (!keep || !keep.usable || keep.timer) return;
    keep.timer = setTimeout(function() {
        keep.timer = 0;
        Module.baizenCopyFiles();
    }, 250);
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

EM_JS(int, coarsePointer, (), {
    return window.matchMedia && window.matchMedia("(pointer: coarse)").matches ? 1 : 0;
});
// clang-format on
} // namespace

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
    copySoon();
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

#endif

} // namespace eng
