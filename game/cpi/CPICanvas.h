#pragma once

#include "engine/assets/Fields.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

// Shows the showcase's level-complete panel, hidden until the completion notification.
class CPICanvas : public engine::Behaviour {
public:
    // Content set-up before the canvas is created (tests, tools).
    void SetLevelCompleteScreen(engine::GameObject* panel) { m_levelCompleteScreen.Reset(panel); }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    void HandleLevelComplete();

    engine::Ref<engine::GameObject> m_levelCompleteScreen;
};
