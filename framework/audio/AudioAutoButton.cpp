/*
 * Gives UI controls a shared click sound by polling in LateUpdate, so the controls themselves need
 * no audio code. A chain of early returns checks the sound setting, the clip, the press and then
 * the selected object before the sound is played.
 */
#include "framework/audio/AudioAutoButton.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/services/Pallix.h"

namespace PXAudio {

ENGINE_REGISTER_COMPONENT(AudioAutoButton, "AudioAutoButton");

void AudioAutoButton::LateUpdate() {
    const PXCore::AudioAccess* audio = PXCore::Vavivaza::Instance().Audio();
    if (!audio || !audio->SFXEnabled()) return;
    const auto* soundList = audio->AudioSoundList();
    if (!soundList || !soundList->AutoButton.audioClip) return;
    // True only in the frame the button goes down, so holding it does not repeat the sound.
    if (!engine::Input::GetMouseButtonDown(0)) return;

    const engine::EventSystem* events = engine::EventSystem::current();
    const engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!selected || !selected->GetComponent<engine::Selectable>()) return;
    if (selected->CompareTag(DONT_TRIGGER_AUTO_SOUND_TAG)) return;
    PXCore::Pallix::PlayOneShotSFX(soundList->AutoButton, 1.0f, AudioManager::CHANNEL_SFX, 1.0f);
}

}  // namespace PXAudio
