#pragma once

#include "engine/assets/Fields.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"

// Sample receiver for swipe events: each method gives the object's body a quick hop along one
// ground direction (forward is world +z, right world +x), so a swipe shows at once on screen.
class SwipeHop : public engine::Behaviour {
public:
    void HopForward() { Hop(engine::Vector3::forward()); }
    void HopBack() { Hop(engine::Vector3::back()); }
    void HopLeft() { Hop(engine::Vector3::left()); }
    void HopRight() { Hop(engine::Vector3::right()); }

    void Reflect(engine::Fields& f) override;

private:
    void Hop(const engine::Vector3& direction);

    float m_speed = 4.0f;
};
