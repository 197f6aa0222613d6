/*
 * Registers the cosmetic item as an asset type and binds its members to fields of the same names.
 */
#include "framework/gameplay/cosmetics/CosmeticData.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Fields.h"

ENGINE_REGISTER_ASSET(PXGameplay::CosmeticData, "CosmeticData");

namespace PXGameplay {

void CosmeticData::Reflect(engine::Fields& f) {
    f("clientID", clientID);
    f("localKey", localKey);
    f("gameObject", gameObject);
    f("displayImage", displayImage);
}

}  // namespace PXGameplay
