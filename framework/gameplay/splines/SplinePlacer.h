/*
 * Declares the component that populates a spline with copies of one object. Only Start reads the
 * settings, so the setters have to be called before it runs.
 */
#pragma once

#include "engine/assets/Fields.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"
#include "framework/gameplay/splines/DirectionVector.h"
#include "framework/gameplay/splines/Spline.h"

namespace PXGameplay {

// Spawns ceil(m_density) copies of an object along a spline, evenly in t, under itself.
class SplinePlacer : public engine::Behaviour {
public:
    void SetSpline(Spline* spline) { m_spline.Reset(spline); }
    void SetObjectToSpawn(engine::GameObject* object) { m_objectToSpawn.Reset(object); }
    void SetDensity(float density) { m_density = density; }
    void SetFaceDirection(bool face) { m_faceDirection = face; }

    void Start() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<Spline> m_spline;
    // Copies per whole spline, not per unit of length: a longer spline spaces the same number
    // further apart.
    float m_density = 3.0f;
    engine::Ref<engine::GameObject> m_objectToSpawn;
    bool m_faceDirection = false;
    DirectionVector m_rotationDirection = DirectionVector::UP;
};

}  // namespace PXGameplay
