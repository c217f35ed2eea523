// Baizen: 8-ball and 9-ball pool.
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/IconWriter.h"
#include "app/StopSignal.h"
#include "app/WindowRunner.h"

#ifdef __EMSCRIPTEN__
#include "engine/Input.h"
#include "engine/StoreSync.h"
#include "engine/platform/BrowserPage.h"

#include <emscripten/emscripten.h>
#endif

namespace {
int runAsAsked(const Baizen::Options& options) {
    if (!options.writeIcon.empty()) return Baizen::IconWriter::write(options.writeIcon, options.iconSize);
    if (!options.describeTable.empty())
        return Baizen::HeadlessRunner::describeTable(options.describeTable == "9ball");
    if (options.headless) return Baizen::HeadlessRunner(options).run();
    return Baizen::WindowRunner(options).run();
}

#ifdef __EMSCRIPTEN__
// The page's main thread must never block, so the browser drives the window
// loop: main() returns once the files are being read, and each display
// refresh then runs one pass when one is due.
Baizen::Options g_options;
Baizen::WindowRunner* g_runner = nullptr;
bool g_prepared = false;

void endInBrowser(int status) {
    emscripten_cancel_main_loop();
    delete g_runner;
    g_runner = nullptr;
    eng::BrowserPage::ended(status);
}

void browserPass(void*) {
    if (!g_runner) return;
    if (!g_prepared) {
        // A turn of its own after start(), so the launch picture is on screen meanwhile.
        g_prepared = true;
        if (!g_runner->prepare()) endInBrowser(g_runner->finish());
        return;
    }
    if (g_runner->due() && !g_runner->step()) endInBrowser(g_runner->finish());
}

void startInBrowser() {
    eng::StoreSync::setListener(eng::BrowserPage::keepFiles);
    // A phone or tablet takes the game's touch paths (SdlWindow follows the
    // device in use from then on).
    if (eng::BrowserPage::touchFirst()) eng::Input::setPlatform(eng::RuntimePlatform::Android);
    const Baizen::Options& o = g_options;
    if (!o.writeIcon.empty() || !o.describeTable.empty() || o.headless) {
        eng::BrowserPage::ended(runAsAsked(o));
        return;
    }
    g_runner = new Baizen::WindowRunner(o);
    g_runner->setPassWatch([](const Baizen::WindowRunner::Pass& p) {
        if (p.drew) eng::BrowserPage::frameDrawn();
    });
    if (!g_runner->start()) {
        const int status = g_runner->finish();
        delete g_runner;
        g_runner = nullptr;
        eng::BrowserPage::ended(status);
        return;
    }
    emscripten_set_main_loop_arg(browserPass, nullptr, 0, false);
}
#endif
} // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // The page's address gives the arguments; a refusal is shown on the page.
    int status = Baizen::parseCommandLine(argc, argv, g_options);
    if (status >= 0) {
        eng::BrowserPage::ended(status);
        return status;
    }
    eng::BrowserPage::openStorage(startInBrowser);
    return 0;
#else
    Baizen::Options options;
    int status = Baizen::parseCommandLine(argc, argv, options);
    if (status >= 0) return status;
    // Before SDL starts, so that its own handlers never replace these.
    Baizen::StopSignal::install();
    status = runAsAsked(options);
    if (Baizen::StopSignal::received()) Baizen::StopSignal::endProcess();
    return status;
#endif
}
