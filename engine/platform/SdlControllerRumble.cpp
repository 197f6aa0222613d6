/*
 * Opens game controllers as they come, closes them as they go, and plays rumble requests from the
 * OS bridge on the first one that accepts them.
 */
#include "engine/platform/SdlControllerRumble.h"

#include <algorithm>

#include <SDL.h>

#include "engine/os/OsBridge.h"

namespace engine::platform {

namespace {

constexpr Uint16 kLowFrequency = 0x8000;
constexpr Uint16 kHighFrequency = 0xC000;

}  // namespace

SdlControllerRumble::SdlControllerRumble() {
    // Controllers present at start also arrive as "added" events; opening them here covers a
    // pulse asked for before the first frame's events are read.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) DeviceAdded(i);
    // The hook holds `this`, so it must be cleared before the object goes.
    os::SetRumbleHook([this](int durationMs) { Rumble(durationMs); });
}

SdlControllerRumble::~SdlControllerRumble() {
    os::SetRumbleHook(nullptr);
    for (SDL_GameController* controller : m_controllers) SDL_GameControllerClose(controller);
}

void SdlControllerRumble::DeviceAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index shifts as devices come and go; the instance id stays with the device, so
    // duplicates are matched by it.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    const bool known = std::any_of(m_controllers.begin(), m_controllers.end(), [id](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
    });
    if (known) return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) m_controllers.push_back(controller);
}

void SdlControllerRumble::DeviceRemoved(std::int32_t instanceId) {
    auto gone = std::find_if(m_controllers.begin(), m_controllers.end(), [instanceId](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instanceId;
    });
    // Not found is normal for a joystick that is no game controller or could not be opened.
    if (gone == m_controllers.end()) return;
    SDL_GameControllerClose(*gone);
    m_controllers.erase(gone);
}

void SdlControllerRumble::Rumble(int durationMs) {
    // SDL returns 0 on success, so a controller that cannot rumble passes the pulse on to the
    // next.
    for (SDL_GameController* controller : m_controllers)
        if (SDL_GameControllerRumble(controller, kLowFrequency, kHighFrequency, static_cast<Uint32>(durationMs)) == 0)
            return;
}

}  // namespace engine::platform
