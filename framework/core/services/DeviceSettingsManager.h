#pragma once

#include <string>

namespace PXCore {

namespace SaveData {
class SaveDataManager;
}

// The device's identity: a random vendor id made on the first launch and kept in "vendor_id".
class DeviceSettingsManager {
public:
    explicit DeviceSettingsManager(SaveData::SaveDataManager& store);
    const std::string& vendorId() const { return m_vendorId; }

private:
    std::string m_vendorId;
};

}  // namespace PXCore
