#pragma once

#include <cstdint>
#include <vector>

struct _SDL_GameController;

namespace engine::platform {

// Keeps the connected game controllers open and, while it lives, answers the OS bridge's rumble
// hook with a rumble on the first of them that can rumble. Without a controller a pulse does nothing.
class SdlControllerRumble {
public:
    SdlControllerRumble();
    ~SdlControllerRumble();
    SdlControllerRumble(const SdlControllerRumble&) = delete;
    SdlControllerRumble& operator=(const SdlControllerRumble&) = delete;

    // SDL device index of a newly attached controller.
    void DeviceAdded(int deviceIndex);
    // SDL instance id of a detached controller.
    void DeviceRemoved(std::int32_t instanceId);
    void Rumble(int durationMs);

private:
    std::vector<_SDL_GameController*> m_controllers;
};

}  // namespace engine::platform
