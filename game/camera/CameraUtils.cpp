/*
 * Tells tall screens from others by float division: 1920 over 1080 gives 1.78, so false.
 */
#include "game/camera/CameraUtils.h"

#include "engine/input/Screen.h"

namespace PXGameplay {

bool CameraUtils::PlayingOnLargeDevice() {
    return static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width()) > STANDARD_ASPECT;
}

}  // namespace PXGameplay
