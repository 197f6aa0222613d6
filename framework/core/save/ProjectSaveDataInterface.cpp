/*
 * Registers the component under its name and, when SaveDataManager creates its buckets, appends
 * two new ones whose ownership passes to the caller's vector.
 */
#include "framework/core/save/ProjectSaveDataInterface.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/core/save/ProjectBuckets.h"

namespace PXCore::SaveData {

ENGINE_REGISTER_COMPONENT(ProjectSaveDataInterface, "ProjectSaveDataInterface");

void ProjectSaveDataInterface::CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& buckets) {
    buckets.push_back(std::make_unique<BucketGameplaySubmodule>());
    buckets.push_back(std::make_unique<BucketGameplay>());
}

}  // namespace PXCore::SaveData
