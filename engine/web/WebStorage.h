#pragma once
// The player's data folder in the browser: Emscripten's IndexedDB file system. Files live in
// memory while the game runs; Load copies in what the browser kept, Flush copies the folder
// back. Preferences flush after every committed write, so a reload or a closed tab keeps
// every write that returned.
namespace wisp {

class WebStorage {
public:
    static constexpr const char* kFolder = "/wisprun";

    // Mounts the folder and loads it; `loaded` runs once that is done (or failed: then the
    // game plays with what it writes from now on, and the log says why).
    static void Load(void (*loaded)());
    // Copies the folder to IndexedDB; a flush asked while one runs follows it.
    static void Flush();
};

}  // namespace wisp
