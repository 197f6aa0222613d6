#pragma once

namespace PXCore {

// Whether the application is shutting down. Every singleton type shares the one process-wide flag,
// so a quit seen by any live singleton also stops types that were never used from being created
// during shutdown.
class ApplicationQuitting {
public:
    bool quitting = false;

    static ApplicationQuitting& Process();
};

}  // namespace PXCore
