#pragma once

#include <string>

// The parts of the web page the game talks to besides the canvas.
//
// Limits of this platform: sound may only start after the player has touched the page (or pressed
// a key), so audio is resumed on the first such gesture; vibration exists only where the browser
// has the Vibration API (most phones' browsers, no desktop ones); the browser's back gesture is
// caught through the page history and read as the back action.
namespace engine::platform::web {

// Starts listening for the back gesture and for the first gesture that may start sound.
void WatchPage();
// Back gestures since the last call.
int TakeBackGestures();
// A pulse of `durationMs` where the browser can vibrate; nothing elsewhere.
void Vibrate(int durationMs);
// Shows one line to the player over the game for a few seconds.
void ShowNotice(const std::string& text);
// Shows why the game cannot run, in place of the game, for good.
void ShowMessage(const std::string& text);

}  // namespace engine::platform::web
