/*
 * Answers a single HTTP request on a background thread. The constructor has the socket listening
 * before it starts the thread, so a client may connect as soon as it returns. ServeOnce accepts
 * one client, stores the request line and sends the fixed answer; requestLine() and the destructor
 * join the thread.
 */
#include "game/ghosts/LoopbackFileServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace ghost_testing {

LoopbackFileServer::LoopbackFileServer(int status, std::string body) : m_status(status), m_body(std::move(body)) {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket < 0) throw std::runtime_error("loopback server: no socket");
    // The port stays 0, which asks the system for a free one; getsockname reads back the one it
    // chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_socket, 1) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_socket);
        // The destructor does not run when the constructor throws, so the socket has to be closed
        // before this.
        throw std::runtime_error("loopback server: cannot listen");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { ServeOnce(); });
}

LoopbackFileServer::~LoopbackFileServer() {
    // Unblocks accept() when no client ever came.
    ::shutdown(m_socket, SHUT_RDWR);
    if (m_thread.joinable()) m_thread.join();
    ::close(m_socket);
}

std::string LoopbackFileServer::rootUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/data"; }

std::string LoopbackFileServer::requestLine() {
    // Joining makes the thread's write to m_requestLine visible here. It blocks until ServeOnce
    // has ended, so call it only once a client has connected.
    if (m_thread.joinable()) m_thread.join();
    return m_requestLine;
}

void LoopbackFileServer::ServeOnce() {
    const int client = ::accept(m_socket, nullptr, nullptr);
    if (client < 0) return;
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    m_requestLine = request.substr(0, request.find("\r\n"));
    const std::string response = "HTTP/1.1 " + std::to_string(m_status) +
                                 " Canned\r\nContent-Length: " + std::to_string(m_body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + m_body;
    std::size_t sent = 0;
    while (sent < response.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a SIGPIPE, which would end the process.
        const ssize_t wrote = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) break;
        sent += static_cast<std::size_t>(wrote);
    }
    ::close(client);
}

}  // namespace ghost_testing
