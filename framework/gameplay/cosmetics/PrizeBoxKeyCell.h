#pragma once

#include <functional>

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class Fields;
}

namespace PXCore::UI {
class UIAnimator;
}

namespace PXGameplay {

// One key of the prize box: shown or used up, and animated as locked, unlocked or awarded.
class PrizeBoxKeyCell : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    static constexpr const char* ANIM_IDLE = "PrizeChest-KeyIdle";
    static constexpr const char* ANIM_AWARDED = "PrizeChest-KeyAwarded";
    static constexpr const char* ANIM_LOCKED = "PrizeChest-KeyLocked";
    static constexpr const char* ANIM_UNLOCKED = "PrizeChest-KeyUnlocked";
    static constexpr const char* SOUND_UNLOCKED = "PrizeBoxKeyUnlocked";

    void UseKey();
    void ShowKey();
    // Plays the award; when it has finished, the unlock sound, then callBack.
    void PlayRewardedAnim(Callback callBack);
    void PlayLockedAnim();
    void PlayUnlockedAnim();

    void Reflect(engine::Fields& f) override;

private:
    PXCore::UI::UIAnimator& Animator() const;

    engine::Ref<PXCore::UI::UIAnimator> m_anim;
};

}  // namespace PXGameplay
