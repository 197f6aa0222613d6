#pragma once

#include <memory>
#include <vector>

#include "framework/core/save/BucketBase.h"

namespace PXCore::SaveData {

// A project's save configuration: the buckets it adds after the framework's own.
class SaveDataInterface {
public:
    SaveDataInterface() = default;
    SaveDataInterface(const SaveDataInterface&) = delete;
    SaveDataInterface& operator=(const SaveDataInterface&) = delete;
    virtual ~SaveDataInterface() = default;

    // Appends the project's buckets; they are registered in the order they were appended.
    virtual void CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& buckets) = 0;
};

}  // namespace PXCore::SaveData
