#include "engine/platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine::platform::web {

namespace {

struct StorageState {
    std::function<void(bool)> ready;
    bool kept = false;
    // Identity of the watched file as last flushed: a save writes a new file and renames it over
    // the old one, so the inode changes with every save.
    ino_t flushedInode = 0;
    time_t flushedTime = 0;
};

StorageState& State() {
    static StorageState state;
    return state;
}

// clang-format off
EM_JS(void, MountIdbfs, (const char* folder), {
    var path = UTF8ToString(folder);
    try { FS.mkdirTree(path); } catch (e) {}
    var loaded = function(error) {
        if (error) console.warn("cellbreak: browser storage unavailable: " + error);
        _cellbreak_storage_loaded(error ? 0 : 1);
    };
    // Without IndexedDB (some private windows) the folder stays in memory only.
    var hasIndexedDb = false;
    try { hasIndexedDb = typeof indexedDB !== "undefined" && !!indexedDB; } catch (e) {}
    if (!hasIndexedDb) { setTimeout(function() { loaded("no IndexedDB"); }, 0); return; }
    try {
        FS.mount(IDBFS, {}, path);
        FS.syncfs(true, loaded);
    } catch (e) {
        setTimeout(function() { loaded(e); }, 0);
    }
});

// One flush at a time; a request during one runs once it ends.
EM_JS(void, SyncToIdb, (), {
    var storage = Module.cellbreakStorage || (Module.cellbreakStorage = { running: false, again: false, failed: false });
    if (storage.running) { storage.again = true; return; }
    storage.running = true;
    FS.syncfs(false, function(error) {
        storage.running = false;
        if (error && !storage.failed) {
            storage.failed = true;
            console.error("cellbreak: saving to browser storage failed: " + error);
        }
        if (storage.again) { storage.again = false; _cellbreak_storage_flush_again(); }
    });
});
// clang-format on

}  // namespace

void BrowserStorage::Mount(const std::filesystem::path& folder, std::function<void(bool kept)> ready) {
    State().ready = std::move(ready);
    MountIdbfs(folder.c_str());
}

void BrowserStorage::FlushIfChanged(const std::filesystem::path& watched) {
    StorageState& state = State();
    struct stat info {};
    if (!state.kept || watched.empty() || stat(watched.c_str(), &info) != 0) return;
    if (info.st_ino == state.flushedInode && info.st_mtime == state.flushedTime) return;
    state.flushedInode = info.st_ino;
    state.flushedTime = info.st_mtime;
    Flush();
}

void BrowserStorage::Flush() {
    if (State().kept) SyncToIdb();
}

}  // namespace engine::platform::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void cellbreak_storage_loaded(int kept) {
    auto& state = engine::platform::web::State();
    state.kept = kept != 0;
    if (!state.kept) engine::Log::Warning("browser storage unavailable: progress lasts only while the page is open");
    if (auto ready = std::exchange(state.ready, nullptr)) ready(state.kept);
}

EMSCRIPTEN_KEEPALIVE void cellbreak_storage_flush_again() { engine::platform::web::BrowserStorage::Flush(); }

}  // extern "C"
