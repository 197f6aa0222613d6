#pragma once

#include "engine/assets/Fields.h"
#include "framework/audio/AudioClipReference.h"

// The sounds of play, a config asset "FeedbackSounds" (assets/Audio/FeedbackSounds.asset.json).
struct FeedbackSounds {
    PXAudio::AudioClipReference m_prisonerFreed;
    PXAudio::AudioClipReference m_hit;
    PXAudio::AudioClipReference m_footstep;
    PXAudio::AudioClipReference m_guardAlert;
    PXAudio::AudioClipReference m_keyPickup;
    PXAudio::AudioClipReference m_doorOpen;

    void Reflect(engine::Fields& f);
};

// Plays `clip` once on the sound-effects channel while sound effects are on. Nothing happens
// without an audio manager (tests that build objects alone) or without a clip.
void PlayFeedbackSound(const PXAudio::AudioClipReference& clip);
