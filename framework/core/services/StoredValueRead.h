#pragma once

#include <stdexcept>
#include <string_view>

namespace PXCore {

// Logs that a stored value could not be read as asked, once per distinct message: a value read
// every frame must not flood the log.
void ReportStoredValueOfAnotherKind(std::string_view what);

// A read of a value the save store keeps on the device, through read(). A stored value of another
// kind than the read (left by another version, or edited by hand) must not stop whoever asked, as
// the start-up services and the game's managers do: it is logged and the read gives the default.
// The stored entry stays as it is, as the store keeps whatever it cannot read; a later write of
// the key replaces it.
template <class T, class Read>
T ReadStoredValue(T defaultValue, Read read) {
    try {
        return read();
    } catch (const std::logic_error& wrongKind) {
        ReportStoredValueOfAnotherKind(wrongKind.what());
        return defaultValue;
    }
}

}  // namespace PXCore
