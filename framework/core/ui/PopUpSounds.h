#pragma once

#include <functional>
#include <string_view>

namespace PXCore::UI {

// The sound every pop-up makes when it closes, by its name in the named clip list.
inline constexpr std::string_view CLOSE_SOUND = "ButtonNegative";

// Plays a clip of the named clip list on the sound-effect channel.
using SoundEffectPlayer = std::function<void(std::string_view clipName)>;

// The bootstrap plugs the audio services in here; without them the close sound goes nowhere.
void SetSoundEffectPlayer(SoundEffectPlayer player);

void PlayCloseSound();

}  // namespace PXCore::UI
