#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct curl_slist;

namespace engine {

// Request headers in the order they are sent.
using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// Outcome of a finished request. A network error (no connection, name not resolved, refused,
// dropped, timed out, aborted) is kept apart from the HTTP status: an answer with status 500 is a
// successful transfer with httpStatus 500.
struct WebResult {
    bool networkError = false;
    std::string errorText;  // curl's own description when networkError is set
    long httpStatus = 0;    // 0 when no response arrived
    std::vector<std::uint8_t> body;

    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

// One HTTP(S) request, created by Web::Get / Web::Post and advanced by Web::Poll on the main thread.
// The request starts at the next Poll, so its options can still be set right after creation.
class WebRequest {
public:
    enum class Method { Get, Post };

    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{30'000};
    // Guards memory against a server that never stops sending.
    static constexpr std::size_t DEFAULT_MAX_BODY_BYTES = 64u * 1024u * 1024u;

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    const std::string& url() const { return m_url; }
    Method method() const { return m_method; }
    const WebHeaders& headers() const { return m_headers; }

    bool isDone() const { return m_done; }
    // Meaningful once isDone().
    const WebResult& result() const { return m_result; }

    // Whole-transfer limit (connection included). Throws std::logic_error once the request started.
    void SetTimeout(std::chrono::milliseconds timeout);
    // A larger body fails the request with a network error. Throws std::logic_error once started.
    void SetMaxBodyBytes(std::size_t maxBytes);

    // Called from Web::Poll when the transfer finishes; at once when the request is already done.
    // An aborted request does not call it.
    void OnDone(std::function<void(const WebRequest&)> callback);

    // Stops the transfer; the request is done with a network error "Request aborted".
    void Abort();

private:
    friend class Web;

    WebRequest(Method method, std::string url, WebHeaders headers);

    // Builds the curl easy handle; returns it for the multi handle.
    void* Start();
    // Records the transfer's outcome and releases the easy handle.
    void Finish(int curlCode);
    void FinishWithError(std::string text);
    void MarkAborted();
    void ReleaseTransfer();
    void NotifyDone() const;

    static std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* self);

    Method m_method;
    std::string m_url;
    WebHeaders m_headers;
    std::chrono::milliseconds m_timeout = DEFAULT_TIMEOUT;
    std::size_t m_maxBodyBytes = DEFAULT_MAX_BODY_BYTES;
    std::function<void(const WebRequest&)> m_onDone;

    WebResult m_result;
    bool m_started = false;
    bool m_done = false;
    bool m_aborted = false;
    bool m_bodyTooLarge = false;

    void* m_easy = nullptr;
    curl_slist* m_headerList = nullptr;
    std::vector<char> m_errorBuffer;
};

}  // namespace engine
