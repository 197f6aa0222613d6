#pragma once

#include <memory>
#include <vector>

#include "engine/scene/ComponentBase.h"
#include "framework/core/save/BucketBase.h"

namespace PXCore::SaveData {

// A project's save configuration, a component beside the bootstrap: the buckets it adds after
// the framework's own.
class SaveDataInterface : public engine::Behaviour {
public:
    // Appends the project's buckets; they are registered in the order they were appended.
    virtual void CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& buckets) = 0;
};

}  // namespace PXCore::SaveData
