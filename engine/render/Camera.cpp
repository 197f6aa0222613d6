#include "engine/render/Camera.h"

#include <cmath>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera, "Camera");

namespace {

constexpr float MIN_FIELD_OF_VIEW = 0.001f;
constexpr float MAX_FIELD_OF_VIEW = 179.0f;
constexpr float MIN_NEAR_PLANE = 0.0001f;
// Points in the camera's own plane have no projection; dividing by a tiny depth of the right sign
// keeps them far off screen instead of producing infinities.
constexpr float MIN_PROJECTION_DEPTH = 1e-6f;

float TanHalfFov(float fieldOfView) {
    const float fov = Mathf::Clamp(fieldOfView, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
    return std::tan(fov * Mathf::Deg2Rad * 0.5f);
}

float SafeDepth(float depth) {
    if (std::fabs(depth) >= MIN_PROJECTION_DEPTH) return depth;
    return depth < 0.0f ? -MIN_PROJECTION_DEPTH : MIN_PROJECTION_DEPTH;
}

// Every camera in creation order, templates included, so that main() looks at a handful of cameras
// instead of every object of the world (indicators ask for it many times a frame).
std::vector<Camera*>& AllCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() { AllCameras().push_back(this); }

Camera::~Camera() { std::erase(AllCameras(), this); }

Camera* Camera::main() {
    for (Camera* camera : AllCameras()) {
        // Checked first: it also holds off cameras not yet attached to an object, and templates.
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

void Camera::SetFieldOfView(float degrees) {
    m_fieldOfView = Mathf::Clamp(degrees, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    m_nearClipPlane = Mathf::Max(nearPlane, MIN_NEAR_PLANE);
    m_farClipPlane = Mathf::Max(farPlane, m_nearClipPlane + MIN_NEAR_PLANE);
}

Rect Camera::pixelRect() const {
    const Rect view = Screen::gameView();
    const float xMin = Mathf::Clamp01(m_rect.xMin());
    const float yMin = Mathf::Clamp01(m_rect.yMin());
    const float xMax = Mathf::Clamp01(m_rect.xMax());
    const float yMax = Mathf::Clamp01(m_rect.yMax());
    return Rect::MinMaxRect(view.x + xMin * view.width, view.y + yMin * view.height,
                            view.x + Mathf::Max(xMin, xMax) * view.width,
                            view.y + Mathf::Max(yMin, yMax) * view.height);
}

float Camera::aspect() const {
    const Rect pixels = pixelRect();
    if (pixels.width > 0.0f && pixels.height > 0.0f) return pixels.width / pixels.height;
    const Rect view = Screen::gameView();
    return view.width / view.height;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::WorldToView(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    const float nearPlane = Mathf::Max(m_nearClipPlane, MIN_NEAR_PLANE);
    const float farPlane = Mathf::Max(m_farClipPlane, nearPlane + MIN_NEAR_PLANE);
    return Matrix4x4::Perspective(Mathf::Clamp(m_fieldOfView, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW), aspect(),
                                  nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 local = transform().InverseTransformDirection(world - transform().position());
    const float depth = SafeDepth(local.z);
    const float tanHalf = TanHalfFov(m_fieldOfView);
    // Dividing by the signed depth mirrors points behind the camera, as a projection does.
    const float ndcX = local.x / (depth * tanHalf * aspect());
    const float ndcY = local.y / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float tanHalf = TanHalfFov(m_fieldOfView);
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * viewport.z,
                        (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z, viewport.z};
    return transform().position() + transform().TransformDirection(local);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect pixels = pixelRect();
    // An empty rectangle has no inside; measure against one pixel rather than divide by zero.
    const float width = pixels.width > 0.0f ? pixels.width : 1.0f;
    const float height = pixels.height > 0.0f ? pixels.height : 1.0f;
    return {(screen.x - pixels.x) / width, (screen.y - pixels.y) / height, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const float nearPlane = Mathf::Max(m_nearClipPlane, MIN_NEAR_PLANE);
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearPlane});
    return {origin, (origin - transform().position()).normalized()};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("m_fieldOfView", m_fieldOfView);
    f("m_nearClipPlane", m_nearClipPlane);
    f("m_farClipPlane", m_farClipPlane);
    f("m_rect", m_rect);
    f("m_backgroundColor", m_backgroundColor);
    f("m_depth", m_depth);
}

}  // namespace engine
