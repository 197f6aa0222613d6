#include "game/camera/CameraAutoFit.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(CameraAutoFit, "CameraAutoFit");

engine::Rect CameraAutoFit::FitViewport(int width, int height) {
    const float aspect = (static_cast<float>(width) / static_cast<float>(height)) / REFERENCE_ASPECT;
    if (aspect < 1.0f) return {0.0f, (1.0f - aspect) / 2.0f, 1.0f, aspect};
    const float share = 1.0f / aspect;
    return {(1.0f - share) / 2.0f, 0.0f, share, 1.0f};
}

void CameraAutoFit::Start() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (camera == nullptr) {
        throw std::logic_error("CameraAutoFit on '" + name() + "' needs a Camera on the same object");
    }
    camera->SetRect(FitViewport(engine::Screen::width(), engine::Screen::height()));
}

}  // namespace PXGameplay
