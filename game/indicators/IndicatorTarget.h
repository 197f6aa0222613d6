#pragma once

#include "engine/scene/ComponentBase.h"

// Marks its object for the on-screen indicators while it exists (a key the player has yet to
// pick up shows an arrow at the screen border when it is out of view).
class IndicatorTarget : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

private:
    bool m_added = false;
};
