#include "engine/web/WebStorage.h"

#include <emscripten/emscripten.h>

namespace {

void (*g_loaded)() = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void wisp_storage_loaded() {
    if (auto loaded = g_loaded) {
        g_loaded = nullptr;
        loaded();
    }
}

namespace {

// clang-format off
EM_JS(void, MountAndLoad, (const char* folder), {
    const path = UTF8ToString(folder);
    try { FS.mkdir(path); } catch (e) {}
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(error) {
        if (error) console.error("wisprun: the saved data cannot be read: " + error);
        Module["_wisp_storage_loaded"]();
    });
});

// Flushes run one at a time; writes during one are in memory already and go with the next.
// wispStorage.flushes counts the finished ones (the page's test hook reads it).
EM_JS(void, FlushToBrowser, (), {
    const state = Module.wispStorage || (Module.wispStorage = {running: false, again: false, flushes: 0});
    if (state.running) { state.again = true; return; }
    state.running = true;
    const run = function() {
        FS.syncfs(false, function(error) {
            if (error) console.error("wisprun: the data cannot be saved: " + error);
            else state.flushes++;
            if (state.again) { state.again = false; run(); return; }
            state.running = false;
        });
    };
    run();
});
// clang-format on

}  // namespace

namespace wisp {

void WebStorage::Load(void (*loaded)()) {
    g_loaded = loaded;
    MountAndLoad(kFolder);
}

void WebStorage::Flush() { FlushToBrowser(); }

}  // namespace wisp
