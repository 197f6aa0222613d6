/*
 * Turns an exception caught around a listener into one log line, or throws it on when the world is
 * set to rethrow.
 */
#include "engine/scene/GuardedCall.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

void ReportListenerException(const std::string& where, std::exception_ptr error) {
    if (World::Get().rethrowExceptions()) std::rethrow_exception(error);
    std::string what = "unknown exception";
    // Rethrowing recovers the type; anything not derived from std::exception keeps the default
    // text.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Exception in " + where + ": " + what);
}

}  // namespace engine
