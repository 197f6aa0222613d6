#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

// Keeps this UI element over a world object, every frame, at a fixed offset in canvas units.
class UIFollowWorldSpaceObject : public engine::Behaviour {
public:
    void SetCanvas(engine::Canvas* canvas);
    void SetTarget(engine::Transform* trans);
    void SetFollow(bool follow) { m_follow = follow; }
    void SetOffset(engine::Vector2 offset) { m_offset = offset; }

    // Without a canvas set, takes the screen stack's root canvas; then places the element once.
    void Start() override;
    void Update() override;
    // The element's local position becomes the target's canvas position plus the offset, z = 0.
    void SetPosition();

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Transform> m_followTarget;
    engine::Ref<engine::Canvas> m_canvas;
    bool m_follow = true;
    engine::Vector2 m_offset{0.0f, 0.0f};
};
