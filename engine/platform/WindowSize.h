#pragma once

namespace engine::platform {

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The window a portrait game opens with when no size is asked for: `aspect` (width over height)
// at 80 % of the usable display height, narrowed to fit the display's width where that is the
// tighter limit. A display that reports no size gets a 540 x 960 window.
WindowSize PortraitWindowSize(int displayWidth, int displayHeight, float aspect);

// A size asked for on one side only keeps `aspect`; both sides asked for are taken as they are.
// Zero stands for "not asked for".
WindowSize CompleteWindowSize(int width, int height, float aspect);

}  // namespace engine::platform
