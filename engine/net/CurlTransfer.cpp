#include "engine/net/WebRequest.h"

#include <curl/curl.h>

// The desktop transfer of a request: one curl easy handle, run by Web's multi handle.
namespace engine {

namespace {

// Only the web is reachable through a request: a URL from outside must not read local files or
// talk other protocols, and neither may a redirect.
constexpr const char* ALLOWED_PROTOCOLS = "http,https";
constexpr long MAX_REDIRECTS = 10;

}  // namespace

void* WebRequest::Start() {
    m_started = true;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        return nullptr;
    }
    m_easy = easy;
    m_errorBuffer.assign(CURL_ERROR_SIZE, '\0');

    curl_easy_setopt(easy, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_timeout.count()));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "cellbreak/" CELLBREAK_VERSION);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorBuffer.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::CollectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);

    if (m_method == Method::Post) {
        // Without an explicit empty body curl would read the body from stdin.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, 0L);
    }
    for (const auto& [name, value] : m_headers) {
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        m_headerList = curl_slist_append(m_headerList, line.c_str());
    }
    if (m_headerList != nullptr) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headerList);
    }
    return easy;
}

std::size_t WebRequest::CollectBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const std::size_t bytes = size * count;
    if (request.m_result.body.size() + bytes > request.m_maxBodyBytes) {
        request.m_bodyTooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    request.m_result.body.insert(request.m_result.body.end(), data, data + bytes);
    return bytes;
}

void WebRequest::Finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(m_easy), CURLINFO_RESPONSE_CODE, &status);
    m_result.httpStatus = status;
    if (code != CURLE_OK) {
        m_result.networkError = true;
        if (m_bodyTooLarge) {
            m_result.errorText = "response body larger than " + std::to_string(m_maxBodyBytes) + " bytes";
        } else if (!m_errorBuffer.empty() && m_errorBuffer.front() != '\0') {
            m_result.errorText = m_errorBuffer.data();
        } else {
            m_result.errorText = curl_easy_strerror(code);
        }
    }
    m_done = true;
    ReleaseTransfer();
}

void WebRequest::ReleaseTransfer() {
    if (m_easy != nullptr) {
        curl_easy_cleanup(static_cast<CURL*>(m_easy));
        m_easy = nullptr;
    }
    if (m_headerList != nullptr) {
        curl_slist_free_all(m_headerList);
        m_headerList = nullptr;
    }
}

}  // namespace engine
