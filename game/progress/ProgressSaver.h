#pragma once

#include "engine/scene/ComponentBase.h"

// Writes the save store to the device whenever a level is completed, so a killed process loses at
// most the level in progress.
class ProgressSaver : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void HandleLevelCompleted();
};
