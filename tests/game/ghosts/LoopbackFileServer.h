#pragma once

#include <cstdint>
#include <string>
#include <thread>

namespace ghost_testing {

// Serves one HTTP GET on 127.0.0.1 (ephemeral port) with a fixed status and body, then closes.
class LoopbackFileServer {
public:
    LoopbackFileServer(int status, std::string body);
    ~LoopbackFileServer();
    LoopbackFileServer(const LoopbackFileServer&) = delete;
    LoopbackFileServer& operator=(const LoopbackFileServer&) = delete;

    std::string rootUrl() const;
    // The request line the client sent ("GET /path HTTP/1.1"); read it after the transfer finished.
    std::string requestLine();

private:
    void ServeOnce();

    int m_socket = -1;
    std::uint16_t m_port = 0;
    int m_status;
    std::string m_body;
    std::string m_requestLine;
    std::thread m_thread;
};

}  // namespace ghost_testing
