/*
 * Shows and flips the sound-effect and haptic switches held by the framework's services. Start
 * puts each toggle straight into its resting state; a press changes the service first, then plays
 * the sliding animation and a click that tells on from off. PlayState and PlayButtonSound are
 * shared by these paths and tolerate a missing toggle or sound list.
 */
#include "framework/ui/settings/PopUpSettings.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "framework/audio/AudioSoundList.h"
#include "framework/core/services/Pallix.h"

ENGINE_REGISTER_COMPONENT(PXUserInterface::PopUpSettings, "PopUpSettings");
ENGINE_REGISTER_METHOD(PXUserInterface::PopUpSettings, OnSoundTogglePressed);
ENGINE_REGISTER_METHOD(PXUserInterface::PopUpSettings, OnHapticTogglePressed);
ENGINE_REGISTER_METHOD(PXUserInterface::PopUpSettings, OnClosePressed);
ENGINE_REGISTER_METHOD(PXUserInterface::PopUpSettings, OnEmailPressed);
ENGINE_REGISTER_METHOD(PXUserInterface::PopUpSettings, OnPrivacyPolicyPressed);

namespace PXUserInterface {

using PXCore::Pallix;

void PopUpSettings::Reflect(engine::Fields& f) {
    PopUpBase::Reflect(f);
    f("m_soundToggle", m_soundToggle);
    f("m_hapticToggleGroup", m_hapticToggleGroup);
    f("m_hapticToggle", m_hapticToggle);
    f("m_feedbackButton", m_feedbackButton);
    f("m_privacyPolicyButton", m_privacyPolicyButton);
}

void PopUpSettings::Start() {
    PopUpBase::Start();
    // Follows the effects switch alone; music is neither read nor changed in this pop-up.
    PlayState(m_soundToggle.Get(), Pallix::Audio().SFXEnabled(), ANIM_ON, ANIM_OFF);

    const PXCore::HapticsAccess& haptics = Pallix::Haptics();
    // The group's visibility must be settled before the next check, which asks whether the toggle
    // is active in the hierarchy. On a device without haptics, a toggle inside the group is then
    // skipped.
    if (m_hapticToggleGroup) m_hapticToggleGroup->SetActive(haptics.GetSupported());
    if (m_hapticToggle && m_hapticToggle->gameObject().activeInHierarchy())
        PlayState(m_hapticToggle.Get(), haptics.GetEnabled(), ANIM_ON, ANIM_OFF);

    // Neither a feedback mail nor a privacy page exists in this game.
    if (m_feedbackButton) m_feedbackButton->SetActive(false);
    if (m_privacyPolicyButton) m_privacyPolicyButton->SetActive(false);

    PlayButtonSound(true);
}

void PopUpSettings::OnSoundTogglePressed() {
    const PXCore::AudioAccess& audio = Pallix::Audio();
    const bool enabled = !audio.SFXEnabled();
    // Set before the click is requested, so the click is played under the new setting.
    audio.SetSFXEnabled(enabled);
    PlayState(m_soundToggle.Get(), enabled, ANIM_SLIDEON, ANIM_SLIDEOFF);
    PlayButtonSound(enabled);
}

void PopUpSettings::OnHapticTogglePressed() {
    const PXCore::HapticsAccess& haptics = Pallix::Haptics();
    haptics.SetEnabled(!haptics.GetEnabled());
    // Read back rather than assumed: without a haptics manager SetEnabled does nothing and
    // GetEnabled stays false, so the toggle slides to off instead of showing a change that did not
    // happen.
    const bool enabled = haptics.GetEnabled();
    PlayState(m_hapticToggle.Get(), enabled, ANIM_SLIDEON, ANIM_SLIDEOFF);
    PlayButtonSound(enabled);
}

void PopUpSettings::OnClosePressed() {
    Close();
    // Uses no member of the pop-up, so it does not depend on what Close did to it.
    PlayButtonSound(false);
}

void PopUpSettings::OnEmailPressed() {
    // In airplane mode an information pop-up and the negative click answer the press, and the
    // early return keeps the positive click from following.
    if (Pallix::IsInAirplaneMode()) {
        Pallix::ShowPopUpInfo(nullptr);
        PlayButtonSound(false);
        return;
    }
    PlayButtonSound(true);
}

void PopUpSettings::PlayState(PXCore::UI::UIAnimator* toggle, bool on, const char* onState, const char* offState) {
    if (toggle) toggle->PlayAnimation(on ? onState : offState);
}

void PopUpSettings::PlayButtonSound(bool positive) {
    const PXCore::AudioAccess& audio = Pallix::Audio();
    const PXAudio::AudioSoundList* sounds = audio.AudioSoundList();
    // With no sound list the buttons still work, only silently.
    if (!sounds) return;
    audio.PlaySFX(positive ? sounds->ButtonPositive : sounds->ButtonNegative);
}

}  // namespace PXUserInterface
