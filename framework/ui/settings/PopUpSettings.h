#pragma once

#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/core/ui/PopUpBase.h"
#include "framework/core/ui/UIAnimator.h"

namespace PXUserInterface {

// The settings pop-up: switches sound effects and haptic feedback through the framework's
// services and shows each switch with its toggle's animation states. It keeps no state of its own.
class PopUpSettings : public PXCore::UI::PopUpBase {
public:
    static constexpr const char* PREFAB_NAME = "Prefabs/Popups/PopUpSettings";
    static constexpr const char* ANIM_ON = "On";
    static constexpr const char* ANIM_OFF = "Off";
    static constexpr const char* ANIM_SLIDEON = "SlideOn";
    static constexpr const char* ANIM_SLIDEOFF = "SlideOff";

    // Shows both switches as they stand, hides the rows this game does not offer and clicks.
    void Start() override;

    // Button handlers.
    void OnSoundTogglePressed();
    void OnHapticTogglePressed();
    void OnClosePressed();
    void OnEmailPressed();
    // There is no privacy policy page to show.
    void OnPrivacyPolicyPressed() {}

    void Reflect(engine::Fields& f) override;

private:
    static void PlayState(PXCore::UI::UIAnimator* toggle, bool on, const char* onState, const char* offState);
    static void PlayButtonSound(bool positive);

    engine::Ref<PXCore::UI::UIAnimator> m_soundToggle;
    engine::Ref<engine::GameObject> m_hapticToggleGroup;
    engine::Ref<PXCore::UI::UIAnimator> m_hapticToggle;
    engine::Ref<engine::GameObject> m_feedbackButton;
    engine::Ref<engine::GameObject> m_privacyPolicyButton;
};

}  // namespace PXUserInterface
