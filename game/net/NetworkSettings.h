#pragma once

#include "framework/core/services/NetworkSettingsManager.h"

namespace PXCore::Network {

// NetworkSettings.IsAirplaneMode(): whether the device reaches the internet at all.
using NetworkSettings = PXCore::NetworkSettingsManager;

}  // namespace PXCore::Network
