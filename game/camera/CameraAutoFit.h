#pragma once

#include "engine/core/Rect.h"
#include "engine/scene/ComponentBase.h"

namespace PXGameplay {

// Fits the viewport of the camera on its object to the reference aspect ratio once, when it starts,
// with bars above and below on narrower screens and left and right on wider ones.
class CameraAutoFit : public engine::Behaviour {
public:
    // Width over height the game's views are laid out for.
    static constexpr float REFERENCE_ASPECT = 0.56097174f;

    // The normalised viewport for a screen of width x height pixels.
    static engine::Rect FitViewport(int width, int height);

    void Start() override;
};

}  // namespace PXGameplay
