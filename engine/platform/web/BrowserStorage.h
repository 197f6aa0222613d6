#pragma once

#include <filesystem>
#include <functional>

// Persistent files in a web page: a folder of the in-memory file system kept in the browser's
// IndexedDB (Emscripten's IDBFS).
//
// Limits of this platform: the browser may refuse storage (a private window, storage turned off,
// quota); the game then plays on with files that live only as long as the page, and says so once.
// IndexedDB is reached asynchronously, so loading finishes in a later turn of the event loop and
// a flush completes after the frame that asked for it.
namespace engine::platform::web {

class BrowserStorage {
public:
    // Mounts `folder`, copies what the browser kept into it and then calls `ready` (from the
    // browser's event loop) with whether the files will be kept.
    static void Mount(const std::filesystem::path& folder, std::function<void(bool kept)> ready);

    // Sends the folder's files to IndexedDB when `watched` (the preferences file) was written
    // since the last flush. Each file goes whole; a flush asked for while one runs follows it.
    static void FlushIfChanged(const std::filesystem::path& watched);
    // Sends the folder's files now (the page is going away or hidden).
    static void Flush();
};

}  // namespace engine::platform::web
