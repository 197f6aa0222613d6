#pragma once

#include "engine/scene/ComponentBase.h"

namespace PXGameplay {

// When it starts, makes the reference aspect ratio the game view's (engine::Screen) and the camera
// on its object fill it: bars above and below on narrower screens and left and right on wider
// ones, following every later resize.
class CameraAutoFit : public engine::Behaviour {
public:
    // Width over height the game's views are laid out for.
    static constexpr float REFERENCE_ASPECT = 0.56097174f;

    void Start() override;
};

}  // namespace PXGameplay
