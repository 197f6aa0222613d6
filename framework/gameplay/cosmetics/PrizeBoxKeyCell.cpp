/*
 * Shows or hides one key by switching its whole game object, and plays its animations through the
 * UIAnimator held in m_anim. The play methods go through Animator(), so without that reference
 * they throw and a callback passed in is not run.
 */
#include "framework/gameplay/cosmetics/PrizeBoxKeyCell.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "framework/audio/AudioSoundList.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/ui/UIAnimator.h"

ENGINE_REGISTER_COMPONENT(PXGameplay::PrizeBoxKeyCell, "PrizeBoxKeyCell");

namespace PXGameplay {

void PrizeBoxKeyCell::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_anim", m_anim);
}

void PrizeBoxKeyCell::UseKey() { gameObject().SetActive(false); }

void PrizeBoxKeyCell::ShowKey() { gameObject().SetActive(true); }

void PrizeBoxKeyCell::PlayRewardedAnim(Callback callBack) {
    // The lambda owns the callback and does not capture this, so it uses nothing of the cell when
    // the animation ends. A missing sound list or clip only drops the sound; callBack still runs.
    Animator().PlayAnimation(ANIM_AWARDED, [callBack = std::move(callBack)] {
        const PXAudio::AudioSoundList* sounds = PXCore::Pallix::Audio().AudioSoundList();
        if (const PXAudio::AudioClipReference* clip = sounds ? sounds->Find(SOUND_UNLOCKED) : nullptr)
            PXCore::Pallix::PlayOneShotSFX(*clip, 1.0f, 2, 1.0f);
        if (callBack) callBack();
    });
}

void PrizeBoxKeyCell::PlayLockedAnim() { Animator().PlayAnimation(ANIM_LOCKED); }

void PrizeBoxKeyCell::PlayUnlockedAnim() { Animator().PlayAnimation(ANIM_UNLOCKED); }

PXCore::UI::UIAnimator& PrizeBoxKeyCell::Animator() const {
    PXCore::UI::UIAnimator* animator = m_anim.Get();
    if (!animator) throw std::logic_error("PrizeBoxKeyCell on '" + gameObject().name() + "': m_anim is not set");
    return *animator;
}

}  // namespace PXGameplay
