/*
 * Passes each per-finger press query to the Pallix core and returns its answer unchanged, keeping
 * no state of its own.
 */
#include "framework/gameplay/input/PXInput.h"

#include "framework/core/services/Pallix.h"

bool PXInput::GetMouseButtonDown(int fingerIndex) { return PXCore::Pallix::Core().GetMouseButtonDown(fingerIndex); }

bool PXInput::GetMouseButton(int fingerIndex) { return PXCore::Pallix::Core().GetMouseButton(fingerIndex); }

bool PXInput::GetMouseButtonUp(int fingerIndex) { return PXCore::Pallix::Core().GetMouseButtonUp(fingerIndex); }
