#pragma once

#include <string_view>

#include "engine/assets/Fields.h"
#include "framework/audio/AudioClipReference.h"

namespace PXAudio {

// The project's named clips, a config asset of type "AudioSoundList".
struct AudioSoundList {
    AudioClipReference Example;
    AudioClipReference ButtonPositive;
    AudioClipReference ButtonNegative;
    AudioClipReference AutoButton;
    AudioClipReference UpgradeButton;
    AudioClipReference Talk;
    AudioClipReference NewRecord;
    AudioClipReference PrizeBoxCoins;
    AudioClipReference PrizeBoxTopReward;
    AudioClipReference PrizeBoxKeyUnlocked;
    AudioClipReference ProgressRewardTargetHit;
    AudioClipReference MusicMain;
    AudioClipReference MusicMenu;

    void Reflect(engine::Fields& f);

    // The entry of that name, or nullptr when the list has none.
    const AudioClipReference* Find(std::string_view name) const;
};

}  // namespace PXAudio
