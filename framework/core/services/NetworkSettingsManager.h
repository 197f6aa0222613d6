#pragma once

namespace PXCore {

// What the framework needs to know about the network.
class NetworkSettingsManager {
public:
    // True exactly when the engine reports the internet as not reachable.
    static bool IsAirplaneMode();
};

}  // namespace PXCore
