#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "framework/core/save/SaveDataManager.h"

namespace PXCore {

// A read of a value the save store keeps on the device, through read(). A stored value of another
// kind than the read (left by another version, or edited by hand) must not stop whoever asked, as
// the start-up services and the game's managers do: it is logged and deleted, so the next save
// writes its bucket without it, and the read gives the default.
template <class T, class Read>
T ReadStoredValue(SaveData::SaveDataManager& store, std::string_view key, std::string_view subKey, T defaultValue,
                  Read read) {
    try {
        return read();
    } catch (const std::logic_error& wrongKind) {
        engine::Log::Error(std::string(wrongKind.what()) + "; the value is dropped and the default read instead");
        store.DeleteKey(key, subKey);
        return defaultValue;
    }
}

}  // namespace PXCore
