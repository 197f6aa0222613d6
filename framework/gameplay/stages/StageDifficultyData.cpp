/*
 * Registers the difficulty table under the type name that StageAssetMenu writes into new assets.
 */
#include "framework/gameplay/stages/StageDifficultyData.h"

#include "engine/assets/Assets.h"

ENGINE_REGISTER_ASSET(PXGameplay::StageDifficultyData, "StageDifficultyData");
