#pragma once

#include "framework/core/save/SaveDataInterface.h"

namespace PXCore::SaveData {

// This game's save configuration: the gameplay-submodule bucket, then the gameplay bucket.
class ProjectSaveDataInterface final : public SaveDataInterface {
public:
    void CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& buckets) override;
};

}  // namespace PXCore::SaveData
