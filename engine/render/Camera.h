#pragma once

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"

namespace engine {

// A half-line from a point; camera picking hands these to the physics queries.
struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking along its object's forward (+z) axis. Its viewport is a normalized
// rectangle of the game view (0..1 on both axes, origin bottom-left; the whole screen when the game
// sets no design aspect), so letterboxing is a matter of shrinking the rectangle.
//
// Coordinate spaces used below:
//  - viewport: x and y from 0 to 1 across the camera's rectangle, z = depth along the view
//    direction in metres (negative for points behind the camera);
//  - screen: pixels of the whole screen, origin bottom-left, z = the same depth.
class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // The first enabled camera on an active object tagged "MainCamera", in creation order; null
    // when there is none.
    static Camera* main();

    float fieldOfView() const { return m_fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return m_nearClipPlane; }
    float farClipPlane() const { return m_farClipPlane; }
    void SetClipPlanes(float nearPlane, float farPlane);
    const Rect& rect() const { return m_rect; }
    void SetRect(const Rect& normalizedViewport) { m_rect = normalizedViewport; }
    const Color& backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& colour) { m_backgroundColor = colour; }
    // Draw order among cameras: lower depths are drawn first.
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }

    // The viewport rectangle in screen pixels, clipped to the game view.
    Rect pixelRect() const;
    // Width over height of pixelRect (the screen's aspect when the rectangle is empty).
    float aspect() const;

    // For the renderer: world to view space (looking down -z) and the OpenGL projection.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // Rays start on the near plane and run away from the camera through the given point.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    void Reflect(Fields& f) override;

private:
    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float m_depth = 0.0f;
};

}  // namespace engine
