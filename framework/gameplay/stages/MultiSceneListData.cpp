/*
 * Registers the level and tier lists as an asset type.
 */
#include "framework/gameplay/stages/MultiSceneListData.h"

#include "engine/assets/Assets.h"

ENGINE_REGISTER_ASSET(PXGameplay::MultiSceneListData, "MultiSceneListData");
