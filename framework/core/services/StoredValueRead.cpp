/*
 * Logs each distinct message once per process by keeping the reported ones in a static set.
 */
#include "framework/core/services/StoredValueRead.h"

#include <set>
#include <string>

#include "engine/core/Log.h"

namespace PXCore {

void ReportStoredValueOfAnotherKind(std::string_view what) {
    // std::less<> allows lookup by string_view without building a string.
    static std::set<std::string, std::less<>> reported;
    if (reported.contains(what)) return;
    reported.emplace(what);
    engine::Log::Error(std::string(what) + "; the default is read instead and the stored value kept");
}

}  // namespace PXCore
