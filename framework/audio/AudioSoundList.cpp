/*
 * Drives both loading and lookup of the named clips from a single table of names and member
 * pointers. Reflect walks the table to hand the fields to the engine, and Find walks it to turn a
 * name into a clip reference.
 */
#include "framework/audio/AudioSoundList.h"

#include <array>

#include "engine/assets/Assets.h"

namespace PXAudio {

ENGINE_REGISTER_ASSET(AudioSoundList, "AudioSoundList");

namespace {

// Adding a clip takes a field in the struct and an entry here; a field without an entry is neither
// loaded nor found.
struct Entry {
    const char* name;
    AudioClipReference AudioSoundList::*member;
};

// One list for both the content fields and the lookup by name, so the two never drift apart.
constexpr std::array ENTRIES{
    Entry{"Example", &AudioSoundList::Example},
    Entry{"ButtonPositive", &AudioSoundList::ButtonPositive},
    Entry{"ButtonNegative", &AudioSoundList::ButtonNegative},
    Entry{"AutoButton", &AudioSoundList::AutoButton},
    Entry{"UpgradeButton", &AudioSoundList::UpgradeButton},
    Entry{"Talk", &AudioSoundList::Talk},
    Entry{"NewRecord", &AudioSoundList::NewRecord},
    Entry{"PrizeBoxCoins", &AudioSoundList::PrizeBoxCoins},
    Entry{"PrizeBoxTopReward", &AudioSoundList::PrizeBoxTopReward},
    Entry{"PrizeBoxKeyUnlocked", &AudioSoundList::PrizeBoxKeyUnlocked},
    Entry{"ProgressRewardTargetHit", &AudioSoundList::ProgressRewardTargetHit},
    Entry{"MusicMain", &AudioSoundList::MusicMain},
    Entry{"MusicMenu", &AudioSoundList::MusicMenu},
};

}  // namespace

void AudioSoundList::Reflect(engine::Fields& f) {
    for (const Entry& entry : ENTRIES) f(entry.name, this->*entry.member);
}

const AudioClipReference* AudioSoundList::Find(std::string_view name) const {
    for (const Entry& entry : ENTRIES) {
        // The match is exact, including case. The pointer leads into this list, so it is valid
        // only as long as the list is.
        if (name == entry.name) return &(this->*entry.member);
    }
    return nullptr;
}

}  // namespace PXAudio
