/*
 * Registers the set of feedback clips as a loadable asset and gives the feedback components one
 * shared, guarded way to play them.
 */
#include "game/feedback/FeedbackSounds.h"

#include "engine/assets/Assets.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/services/Vavivaza.h"

ENGINE_REGISTER_ASSET(FeedbackSounds, "FeedbackSounds");

void FeedbackSounds::Reflect(engine::Fields& f) {
    f("m_prisonerFreed", m_prisonerFreed);
    f("m_hit", m_hit);
    f("m_footstep", m_footstep);
    f("m_guardAlert", m_guardAlert);
    f("m_keyPickup", m_keyPickup);
    f("m_doorOpen", m_doorOpen);
}

void PlayFeedbackSound(const PXAudio::AudioClipReference& clip) {
    const PXCore::AudioAccess* audio = PXCore::Vavivaza::Instance().Audio();
    // The setting is read on every call, so switching effects off silences the next sound.
    if (!clip.audioClip || !audio || !audio->SFXEnabled()) return;
    audio->PlayOneShotSFX(clip, 1.0f, PXAudio::AudioManager::CHANNEL_SFX, 1.0f);
}
