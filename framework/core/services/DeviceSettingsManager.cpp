/*
 * Loads the stored vendor id or, when there is none, makes a random one and stores it.
 */
#include "framework/core/services/DeviceSettingsManager.h"

#include <random>

#include "framework/core/save/SaveDataManager.h"
#include "framework/core/services/StoredValueRead.h"

namespace PXCore {

namespace {

constexpr const char* kVendorId = "vendor_id";

// A version-4 style identifier from the OS's entropy, independent of the game's seeded generator.
std::string NewVendorId() {
    std::random_device entropy;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    constexpr char digits[] = "0123456789abcdef";
    for (char& c : id) {
        if (c == 'x') c = digits[nibble(entropy)];
        // The y becomes 8, 9, a or b: a draw of 6 gives 8 + 6 % 4 = 10, which is a.
        if (c == 'y') c = digits[8 + nibble(entropy) % 4];
    }
    return id;
}

}  // namespace

DeviceSettingsManager::DeviceSettingsManager(SaveData::SaveDataManager& store)
    : m_vendorId(ReadStoredValue(std::string(), [&] { return store.GetString(kVendorId, {}, ""); })) {
    // Also empty when the stored value is of another kind, and the new id then replaces it.
    if (m_vendorId.empty()) {
        m_vendorId = NewVendorId();
        store.SetString(kVendorId, {}, m_vendorId);
    }
}

}  // namespace PXCore
