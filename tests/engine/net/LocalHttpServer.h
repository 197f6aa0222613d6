#pragma once

#include <cstdint>
#include <string>
#include <thread>

namespace engine::testing {

// A one-shot HTTP server on 127.0.0.1: it accepts one connection on an ephemeral port, reads one
// request (headers and Content-Length body), answers with a canned response and closes.
class LocalHttpServer {
public:
    explicit LocalHttpServer(std::string response);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::uint16_t port() const { return m_port; }
    std::string url(const std::string& path = "/") const;
    // The raw request as received; valid after the request completed on the client side.
    std::string receivedRequest();

    static std::string Response(int status, const std::string& reason, const std::string& body,
                                const std::string& contentType = "application/json");

private:
    void Serve();

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::string m_response;
    std::string m_request;
    std::thread m_thread;
};

// A listening socket that never accepts: connections open but no answer ever comes.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::uint16_t port() const { return m_port; }

private:
    int m_listener = -1;
    std::uint16_t m_port = 0;
};

// A port on 127.0.0.1 that was just bound and released, so nothing listens there.
std::uint16_t ClosedPort();

}  // namespace engine::testing
