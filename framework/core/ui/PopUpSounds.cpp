/*
 * Keeps one replaceable player function and hands it the close clip's name; setting an empty
 * function silences the sound again.
 */
#include "framework/core/ui/PopUpSounds.h"

#include <utility>

namespace PXCore::UI {

namespace {

SoundEffectPlayer& Player() {
    static SoundEffectPlayer s_player;
    return s_player;
}

}  // namespace

void SetSoundEffectPlayer(SoundEffectPlayer player) { Player() = std::move(player); }

void PlayCloseSound() {
    if (const SoundEffectPlayer& player = Player()) player(CLOSE_SOUND);
}

}  // namespace PXCore::UI
