/*
 * Keeps the part of a request that does not depend on the transfer back-end: headers are checked
 * at construction, options freeze at the start, and errors and aborts end in FinishWithError. That
 * method fixes the result, sets m_done and releases the transfer, but calls no callback; Web does
 * so separately through NotifyDone.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <stdexcept>

#include "engine/net/Web.h"

namespace engine {

namespace {

// Accepts printable ASCII except space and the separators listed: "X-Id" passes as a name, "X Id"
// and "X:Id" do not.
bool IsTokenChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) {
        return false;
    }
    return std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

// A CR or LF in a caller's header would let it smuggle further headers into the request.
void CheckHeader(const std::string& name, const std::string& value) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) {
        throw std::invalid_argument("invalid HTTP header name \"" + name + "\"");
    }
    // The explicit length of 3 keeps the NUL in the searched set; without it the view would end
    // before that character.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        throw std::invalid_argument("HTTP header \"" + name + "\" has a line break or NUL in its value");
    }
}

}  // namespace

WebRequest::WebRequest(Method method, std::string url, WebHeaders headers)
    : m_method(method), m_url(std::move(url)), m_headers(std::move(headers)) {
    for (const auto& [name, value] : m_headers) {
        CheckHeader(name, value);
    }
}

WebRequest::~WebRequest() { ReleaseTransfer(); }

void WebRequest::SetTimeout(std::chrono::milliseconds timeout) {
    if (m_started) {
        throw std::logic_error("the time-out of a started request to " + m_url + " cannot change");
    }
    m_timeout = timeout;
}

void WebRequest::SetMaxBodyBytes(std::size_t maxBytes) {
    if (m_started) {
        throw std::logic_error("the body limit of a started request to " + m_url + " cannot change");
    }
    m_maxBodyBytes = maxBytes;
}

void WebRequest::OnDone(std::function<void(const WebRequest&)> callback) {
    m_onDone = std::move(callback);
    if (m_done && !m_aborted && m_onDone) {
        m_onDone(*this);
    }
}

void WebRequest::Abort() {
    if (m_done) {
        return;
    }
    // Must come before MarkAborted, which releases the transfer and clears m_easy: Forget needs
    // that handle to find the running transfer and detach it.
    Web::Forget(*this);
    MarkAborted();
}

void WebRequest::FinishWithError(std::string text) {
    m_result.networkError = true;
    m_result.errorText = std::move(text);
    m_done = true;
    ReleaseTransfer();
}

void WebRequest::MarkAborted() {
    m_aborted = true;
    FinishWithError("Request aborted");
}

void WebRequest::NotifyDone() const {
    if (m_onDone) {
        m_onDone(*this);
    }
}

}  // namespace engine
