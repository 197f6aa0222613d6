#pragma once

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/gameplay/input/TouchArea.h"

// The showcase's touch hint: it leaves while a finger is down, comes back when it lifts and goes
// away for good at completion.
class CPIFTUE : public engine::Behaviour {
public:
    static constexpr const char* ANIM_CPI_FTUE_IN = "CPI_FTUE_In";
    static constexpr const char* ANIM_CPI_FTUE_OUT = "CPI_FTUE_Out";

    void Event_Input(PXGameplay::TouchArea::PressType press);

    void Awake() override;
    void OnDestroy() override;

private:
    void HandleLevelComplete();
    void PlayHint(const char* animation);

    engine::Ref<PXCore::UI::UIAnimator> m_uiAnimator;
};
