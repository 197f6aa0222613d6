#pragma once

#include "engine/render/FrameImage.h"

namespace engine {

// What the frame loop needs from a renderer. The OpenGL back-end implements it; headless programs
// never create one, so nothing outside the back-end needs a GPU.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Draws the scene as it stands (main camera, meshes, lines, canvases) into a drawable of the
    // given size in pixels.
    virtual void RenderFrame(int drawableWidth, int drawableHeight) = 0;
    // The frame drawn last, or an empty image before the first one.
    virtual FrameImage ReadLastFrame() = 0;
};

}  // namespace engine
