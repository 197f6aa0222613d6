/*
 * Spawns copies of an object along a spline, once, in Start. Each copy is placed in world space,
 * parented to this component's transform and, if asked, turned to follow the curve. Later changes
 * to the spline or the settings do not move or add copies.
 */
#include "framework/gameplay/splines/SplinePlacer.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(SplinePlacer, "SplinePlacer");

void SplinePlacer::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_spline", m_spline);
    f("m_density", m_density);
    f("m_objectToSpawn", m_objectToSpawn);
    f("m_faceDirection", m_faceDirection);
    f("m_rotationDirection", m_rotationDirection);
}

void SplinePlacer::Start() {
    if (!m_spline) {
        engine::Log::Error("Spline is null (" + gameObject().name() + ")");
        return;
    }
    if (!m_objectToSpawn) {
        engine::Log::Error("Object to spawn on spline is null (" + gameObject().name() + ")");
        return;
    }
    const Spline& spline = *m_spline;
    // A density of 3 gives t = 0, 1/3 and 2/3; 2.5 rounds up to three copies at 0, 0.4 and 0.8.
    // Since i stays below m_density, t never reaches 1. Zero or negative density spawns nothing
    // and avoids the division below.
    const int copies = m_density > 0.0f ? static_cast<int>(std::ceil(m_density)) : 0;
    for (int i = 0; i < copies; ++i) {
        const float t = static_cast<float>(i) / m_density;
        engine::GameObject* copy = engine::Instantiate(*m_objectToSpawn, spline.GetWorldPoint(t),
                                                       engine::Quaternion::identity(), &transform());
        if (m_faceDirection) {
            // Copies face along the spline where they sit, in world space.
            const engine::Vector3 velocity = spline.GetVelocity(t);
            const engine::Vector3 along =
                spline.IsInWorldSpace() ? velocity : spline.transform().TransformVector(velocity);
            copy->transform().SetRotation(
                engine::Quaternion::LookRotation(along, AxisOf(transform(), m_rotationDirection)));
        }
    }
}

}  // namespace PXGameplay
