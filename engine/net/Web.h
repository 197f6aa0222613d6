#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/NetworkReachability.h"
#include "engine/net/WebRequest.h"

namespace engine {

// Web requests on one libcurl multi handle. Everything happens on the main thread: the frame loop
// calls Poll() once per frame, which moves transfers along without blocking and runs completion
// callbacks. Requests start at the next Poll.
class Web {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    // A POST with an empty body. Throws std::invalid_argument for a malformed header.
    static std::shared_ptr<WebRequest> Post(std::string url, WebHeaders headers);

    static void Poll();
    // Polls, waiting on the sockets in between, until every request is done or the time-out passes.
    // Returns whether all were done. For tools and tests; the game never blocks on the web.
    static bool WaitAll(std::chrono::milliseconds timeout);
    // Aborts every request (without callbacks) and releases the multi handle.
    static void Shutdown();
    // Requests created or running and not yet done.
    static std::size_t ActiveCount();

    static NetworkReachability Reachability();
    // Replaces the detected answer until cleared with std::nullopt.
    static void OverrideReachability(std::optional<NetworkReachability> reachability);

private:
    friend class WebRequest;

    static std::shared_ptr<WebRequest> Enqueue(std::shared_ptr<WebRequest> request);
    // Takes an unfinished request off the pending list or the multi handle.
    static void Forget(WebRequest& request);
};

}  // namespace engine
