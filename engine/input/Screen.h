#pragma once

#include "engine/core/Rect.h"

namespace engine {

// Size of the drawable area in pixels (the window, or the headless resolution), and the game view
// inside it: the largest centred rectangle of the game's design aspect, where cameras and
// screen-space canvases lay themselves out. Without a design aspect the game view is the whole
// drawable.
class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    static float dpi() { return s_dpi; }
    static void SetSize(int width, int height) {
        s_width = width > 0 ? width : 1;
        s_height = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { s_dpi = dpi; }

    // Width over height the game is laid out for; 0 (or less) for none.
    static float gameViewAspect() { return s_gameViewAspect; }
    static void SetGameViewAspect(float widthOverHeight) {
        s_gameViewAspect = widthOverHeight > 0.0f ? widthOverHeight : 0.0f;
    }
    // The game view in pixels, origin bottom-left.
    static Rect gameView() {
        return FitAspect(static_cast<float>(s_width), static_cast<float>(s_height), s_gameViewAspect);
    }
    // The largest rectangle of `aspect` centred in width x height; all of it for no aspect.
    static Rect FitAspect(float width, float height, float aspect) {
        if (aspect <= 0.0f || width <= 0.0f || height <= 0.0f) return {0.0f, 0.0f, width, height};
        if (width / height > aspect) {
            const float fitted = height * aspect;
            return {(width - fitted) * 0.5f, 0.0f, fitted, height};
        }
        const float fitted = width / aspect;
        return {0.0f, (height - fitted) * 0.5f, width, fitted};
    }

private:
    static inline int s_width = 1280;
    static inline int s_height = 720;
    static inline float s_dpi = 96.0f;
    static inline float s_gameViewAspect = 0.0f;
};

}  // namespace engine
