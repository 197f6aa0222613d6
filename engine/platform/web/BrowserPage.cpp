/*
 * Bridges the game to the page through small JavaScript functions, each wrapped by a C++ function
 * of the namespace. WatchPage installs the listeners; back gestures are then counted on the Module
 * object until TakeBackGestures collects them, so the game polls and is never called from a
 * browser event.
 */
#include "engine/platform/web/BrowserPage.h"

#include <emscripten/emscripten.h>

namespace engine::platform::web {

namespace {

// clang-format off
EM_JS(void, WatchPageJs, (), {
    var page = Module.cellbreakPage = { backs: 0 };
    // An extra history entry absorbs the back gesture, which then stays inside the game.
    history.pushState({ cellbreak: true }, "");
    window.addEventListener('popstate', function() {
        page.backs += 1;
        // The gesture has used up the extra entry, so another is pushed; without it the next one
        // would leave the page.
        history.pushState({ cellbreak: true }, "");
    });
    // OpenAL's Web Audio contexts start suspended until a gesture.
    var resume = function() {
        // Looked up on each gesture, since the audio contexts may not exist yet when the listeners
        // are installed.
        if (typeof AL === 'undefined' || !AL.contexts) return;
        for (var id in AL.contexts) {
            var context = AL.contexts[id];
            if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
        }
    };
    ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(type) {
        // Capturing on the window sees the gesture before a handler further down can stop it.
        window.addEventListener(type, resume, { capture: true, passive: true });
    });
});

// Reads and clears the count together, so each gesture is reported once; before WatchPage the
// answer is 0.
EM_JS(int, TakeBackGesturesJs, (), {
    var page = Module.cellbreakPage;
    if (!page) return 0;
    var backs = page.backs;
    page.backs = 0;
    return backs;
});

EM_JS(void, VibrateJs, (int durationMs), {
    if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(durationMs);
});

EM_JS(void, ShowNoticeJs, (const char* text), {
    var line = UTF8ToString(text);
    var notice = document.getElementById("notice");
    if (!notice) return;
    notice.textContent = line;
    notice.hidden = false;
    setTimeout(function() { notice.hidden = true; }, 6000);
});
// Set as textContent, so markup in the text is shown literally.
EM_JS(void, ShowMessageJs, (const char* text), {
    var message = document.getElementById("message");
    if (!message) return;
    message.textContent = UTF8ToString(text);
    message.hidden = false;
});
// clang-format on

}  // namespace

void WatchPage() { WatchPageJs(); }
int TakeBackGestures() { return TakeBackGesturesJs(); }
void Vibrate(int durationMs) { VibrateJs(durationMs); }
void ShowNotice(const std::string& text) { ShowNoticeJs(text.c_str()); }
void ShowMessage(const std::string& text) { ShowMessageJs(text.c_str()); }

}  // namespace engine::platform::web
