#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

// A floating name over a computer-controlled runner: deals a display name into the Text under it
// and keeps its world-space canvas above the target, turned like the main camera so it reads flat.
class GhostNameTag : public engine::Behaviour {
public:
    void Start() override;
    void LateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::GameObject> m_target;
    engine::Vector3 m_offset{0.0f, 1.8f, 0.0f};
    // Seeds the first shuffle of the names when positive.
    int m_shuffleSeed = -1;
    // The Latin-script list, for fonts without other scripts.
    bool m_restrictedNames = true;
};
