/*
 * Treats an unreachable internet as airplane mode, asking the engine at each call.
 */
#include "framework/core/services/NetworkSettingsManager.h"

#include "engine/net/Web.h"

namespace PXCore {

bool NetworkSettingsManager::IsAirplaneMode() {
    return engine::Web::Reachability() == engine::NetworkReachability::NotReachable;
}

}  // namespace PXCore
