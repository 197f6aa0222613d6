#include "game/camera/CameraAutoFit.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(CameraAutoFit, "CameraAutoFit");

void CameraAutoFit::Start() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (camera == nullptr) {
        throw std::logic_error("CameraAutoFit on '" + name() + "' needs a Camera on the same object");
    }
    // The game view keeps the reference aspect at every screen size, resizes included, so the camera
    // fills it; screen-space canvases lay themselves out in the same rectangle.
    engine::Screen::SetGameViewAspect(REFERENCE_ASPECT);
    camera->SetRect({0.0f, 0.0f, 1.0f, 1.0f});
}

}  // namespace PXGameplay
