/*
 * Takes requests from a pending list into a map of running transfers keyed by curl easy handle,
 * and from there to their completion callbacks. Poll, registered for the player loop's network
 * stage, does all of this in one pass; WaitAll repeats it until nothing is left or the time is up.
 * Both containers hold shared pointers, so a request stays alive in flight even if its creator
 * lets go of it. The shared state has no lock, so every call belongs on one thread.
 */
#include "engine/net/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/scene/GuardedCall.h"
#include "engine/scene/PlayerLoop.h"

namespace engine {

namespace {

// Requests advance once per frame, just before routines waiting on them resume.
[[maybe_unused]] const bool s_networkStage = (PlayerLoop::SetSystem(FrameStage::Network, &Web::Poll), true);

struct WebState {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<WebRequest>> pending;
    std::unordered_map<CURL*, std::shared_ptr<WebRequest>> running;
    std::optional<NetworkReachability> reachabilityOverride;

    // At exit without Shutdown: easy handles leave the multi handle before it goes.
    ~WebState() {
        for (const auto& [easy, request] : running) {
            curl_multi_remove_handle(multi, easy);
        }
        // Dropping these references can run the request's destructor, which cleans up its easy
        // handle; hence the detaching above.
        running.clear();
        if (multi != nullptr) {
            curl_multi_cleanup(multi);
        }
    }
};

WebState& State() {
    static WebState state;
    return state;
}

// Creates the multi handle on first use. Shutdown resets it to null, so a later request gets a new
// one without repeating curl's global setup.
CURLM* Multi() {
    WebState& state = State();
    if (state.multi == nullptr) {
        // Once per process; a failure shows up as a failed multi handle below.
        [[maybe_unused]] static const CURLcode globalInit = curl_global_init(CURL_GLOBAL_DEFAULT);
        state.multi = curl_multi_init();
    }
    return state.multi;
}

}  // namespace

std::shared_ptr<WebRequest> Web::Enqueue(std::shared_ptr<WebRequest> request) {
    State().pending.push_back(request);
    return request;
}

void Web::Forget(WebRequest& request) {
    WebState& state = State();
    std::erase_if(state.pending, [&](const auto& entry) { return entry.get() == &request; });
    auto* easy = static_cast<CURL*>(request.m_easy);
    // A pending request has no easy handle yet, and only a handle found in the map is detached.
    // The handle itself is not freed here; the request's own ReleaseTransfer does that.
    if (easy != nullptr && state.running.erase(easy) > 0) {
        curl_multi_remove_handle(state.multi, easy);
    }
}

void Web::Poll() {
    WebState& state = State();
    // Idle frames leave before Multi(), so curl is not set up until there is a request.
    if (state.pending.empty() && state.running.empty()) {
        return;
    }
    CURLM* multi = Multi();
    std::vector<std::shared_ptr<WebRequest>> finished;

    // The whole queue is taken out at once. Requests that callbacks create further down land in
    // the emptied list and start at the next Poll.
    for (auto& request : std::exchange(state.pending, {})) {
        auto* easy = static_cast<CURL*>(request->Start());
        if (easy == nullptr || multi == nullptr || curl_multi_add_handle(multi, easy) != CURLM_OK) {
            // This also releases an easy handle that Start made but the multi handle did not take.
            // The request still joins the finished ones, so its callback hears of the failure in
            // this same Poll.
            request->FinishWithError("could not start a transfer to " + request->url());
            finished.push_back(std::move(request));
            continue;
        }
        state.running.emplace(easy, std::move(request));
    }

    if (multi != nullptr) {
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            const auto found = state.running.find(message->easy_handle);
            if (found == state.running.end()) {
                continue;
            }
            // Moved out before the erase, because the map may hold the last reference.
            std::shared_ptr<WebRequest> request = std::move(found->second);
            state.running.erase(found);
            curl_multi_remove_handle(multi, message->easy_handle);
            request->Finish(message->data.result);
            finished.push_back(std::move(request));
        }
    }

    // Callbacks run last, so they may start or abort other requests freely; one that throws is
    // logged and the others still run.
    for (const auto& request : finished) {
        CallGuarded([&] { request->NotifyDone(); },
                    [&] { return "the completion of the web request to " + request->url(); });
    }
}

bool Web::WaitAll(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Runs even with a time-out of zero, so pending requests are at least started. Requests left
    // over when the time is up keep running; they are not aborted.
    Poll();
    while (ActiveCount() > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // One wait lasts at most 100 ms or the time left: 100 with 250 ms to go, 40 with 40 to go.
        // Socket activity ends it sooner.
        if (!State().running.empty()) {
            curl_multi_poll(State().multi, nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 100)),
                            nullptr);
        }
        Poll();
    }
    return true;
}

void Web::Shutdown() {
    WebState& state = State();
    std::vector<std::shared_ptr<WebRequest>> unfinished = std::exchange(state.pending, {});
    for (auto& [easy, request] : state.running) {
        curl_multi_remove_handle(state.multi, easy);
        unfinished.push_back(std::move(request));
    }
    state.running.clear();
    // Each request releases its easy handle here, so this has to follow the detaching above and
    // precede the cleanup of the multi handle.
    for (const auto& request : unfinished) {
        request->MarkAborted();
    }
    if (state.multi != nullptr) {
        curl_multi_cleanup(state.multi);
        state.multi = nullptr;
    }
}

std::size_t Web::ActiveCount() {
    const WebState& state = State();
    return state.pending.size() + state.running.size();
}

NetworkReachability Web::Reachability() {
    const auto& forced = State().reachabilityOverride;
    return forced ? *forced : DetectNetworkReachability();
}

void Web::OverrideReachability(std::optional<NetworkReachability> reachability) {
    State().reachabilityOverride = reachability;
}

}  // namespace engine
