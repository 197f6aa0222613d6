// Web requests in the browser build, on Emscripten's fetch API (the page's own fetch).
//
// Limits of this platform: the browser runs a transfer between frames and reports it through a
// callback, which only marks the request finished; Web::Poll hands finished requests to their
// callbacks once per frame, as on the desktop. The browser follows redirects itself and refuses
// requests its cross-origin rules forbid (that arrives as a network error). The body limit is
// checked when the body is complete, not while it arrives. Reachability is the browser's
// navigator.onLine.
#include "engine/net/Web.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/scene/PlayerLoop.h"

namespace engine {

namespace {

// Requests advance once per frame, just before routines waiting on them resume.
[[maybe_unused]] const bool s_networkStage = (PlayerLoop::SetSystem(FrameStage::Network, &Web::Poll), true);

struct WebState {
    std::vector<std::shared_ptr<WebRequest>> pending;
    std::vector<std::shared_ptr<WebRequest>> running;
    // Fetches the browser has reported as ended (answered, failed or timed out).
    std::unordered_set<const emscripten_fetch_t*> ended;
    std::optional<NetworkReachability> reachabilityOverride;
};

WebState& State() {
    static WebState state;
    return state;
}

// The browser's callback for every way a fetch ends; Poll does the rest in frame order.
void FetchEnded(emscripten_fetch_t* fetch) { State().ended.insert(fetch); }

// clang-format off
EM_JS(int, BrowserOnline, (), { return (typeof navigator === 'undefined' || navigator.onLine) ? 1 : 0; });
// clang-format on

}  // namespace

NetworkReachability DetectNetworkReachability() {
    return BrowserOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void* WebRequest::Start() {
    m_started = true;
    // Name, value, ..., null: the browser copies them while the fetch starts.
    std::vector<const char*> headers;
    for (const auto& [name, value] : m_headers) {
        headers.push_back(name.c_str());
        headers.push_back(value.c_str());
    }
    headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, m_method == Method::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(m_timeout.count());
    attr.requestHeaders = headers.data();
    attr.userData = this;
    attr.onsuccess = &FetchEnded;
    attr.onerror = &FetchEnded;
    m_easy = emscripten_fetch(&attr, m_url.c_str());
    return m_easy;
}

void WebRequest::Finish(int httpStatus) {
    const auto* fetch = static_cast<const emscripten_fetch_t*>(m_easy);
    m_result.httpStatus = httpStatus;
    if (httpStatus == 0) {
        // No answer at all. The browser does not say why (its status text is not about this).
        m_result.networkError = true;
        m_result.errorText = "no response from " + m_url + " (offline, refused, timed out or blocked by the browser)";
    } else if (fetch->numBytes > m_maxBodyBytes) {
        m_result.networkError = true;
        m_result.errorText = "response body larger than " + std::to_string(m_maxBodyBytes) + " bytes";
    } else {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(fetch->data);
        m_result.body.assign(bytes, bytes + fetch->numBytes);
    }
    m_done = true;
    ReleaseTransfer();
}

void WebRequest::ReleaseTransfer() {
    if (m_easy != nullptr) {
        auto* fetch = static_cast<emscripten_fetch_t*>(m_easy);
        // Closing an unfinished fetch aborts it, which reports it ended: forget it after that.
        emscripten_fetch_close(fetch);
        State().ended.erase(fetch);
        m_easy = nullptr;
    }
}

std::shared_ptr<WebRequest> Web::Enqueue(std::shared_ptr<WebRequest> request) {
    State().pending.push_back(request);
    return request;
}

void Web::Forget(WebRequest& request) {
    WebState& state = State();
    std::erase_if(state.pending, [&](const auto& entry) { return entry.get() == &request; });
    std::erase_if(state.running, [&](const auto& entry) { return entry.get() == &request; });
}

void Web::Poll() {
    WebState& state = State();
    std::vector<std::shared_ptr<WebRequest>> finished;
    for (auto& request : std::exchange(state.pending, {})) {
        if (request->Start() == nullptr) {
            request->FinishWithError("could not start a transfer to " + request->url());
            finished.push_back(std::move(request));
            continue;
        }
        state.running.push_back(std::move(request));
    }
    std::erase_if(state.running, [&](std::shared_ptr<WebRequest>& request) {
        const auto* fetch = static_cast<const emscripten_fetch_t*>(request->m_easy);
        if (!state.ended.contains(fetch)) return false;
        request->Finish(fetch->status);
        finished.push_back(std::move(request));
        return true;
    });
    // Callbacks run last, so they may start or abort other requests freely.
    for (const auto& request : finished) {
        request->NotifyDone();
    }
}

bool Web::WaitAll(std::chrono::milliseconds) {
    // The browser delivers answers only between frames, so waiting inside one would never end.
    Poll();
    return ActiveCount() == 0;
}

void Web::Shutdown() {
    WebState& state = State();
    std::vector<std::shared_ptr<WebRequest>> unfinished = std::exchange(state.pending, {});
    for (auto& request : std::exchange(state.running, {})) {
        unfinished.push_back(std::move(request));
    }
    for (const auto& request : unfinished) {
        request->MarkAborted();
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
