/*
 * Provides real loopback sockets for the web tests: a server that answers one request, a listener
 * that never answers, and a port nobody listens on. The server is already listening when its
 * constructor returns, so a client may connect at once, while Serve accepts, reads and replies on
 * a separate thread. That thread fills m_request without a lock, so it may be read only after the
 * join in receivedRequest.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace engine::testing {

namespace {

// The caller owns the returned descriptor and must close it; on failure it is closed here before
// the throw.
int BindLoopback(std::uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        throw std::runtime_error("socket() failed");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back, so parallel test
    // runs do not clash over a fixed number.
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        throw std::runtime_error("bind() failed");
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

int ListenLoopback(std::uint16_t& port) {
    const int fd = BindLoopback(port);
    // From here on the system completes incoming connections by itself, up to the backlog, even if
    // nobody calls accept. SilentListener depends on that.
    if (listen(fd, 4) != 0) {
        close(fd);
        throw std::runtime_error("listen() failed");
    }
    return fd;
}

// Bounded waits so a broken client cannot hang the test process.
constexpr int IO_TIMEOUT_MS = 10'000;

bool WaitReadable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    // A time-out gives 0 and an error -1, and both count as not readable. A closed connection
    // counts as readable, and recv then reports it.
    return poll(&entry, 1, IO_TIMEOUT_MS) > 0;
}

std::size_t ContentLength(const std::string& head) {
    // The leading line break makes the name match only at the start of a header line. Lowercasing
    // keeps the length, so a position found in the copy is also valid in the original; without the
    // header the length is 0.
    const std::string key = "\r\ncontent-length:";
    std::string lower = head;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const auto at = lower.find(key);
    return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + key.size(), nullptr, 10);
}

}  // namespace

LocalHttpServer::LocalHttpServer(std::string response) : m_response(std::move(response)) {
    m_listener = ListenLoopback(m_port);
    // Started last, because Serve uses the listener and the response, which must be in place by
    // then.
    m_thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // Wakes a Serve that is still waiting for a client, so the join need not sit out the time-out.
    // The descriptor is closed only after the join, since the thread uses it until then.
    shutdown(m_listener, SHUT_RDWR);
    if (m_thread.joinable()) {
        m_thread.join();
    }
    close(m_listener);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

// Blocks until Serve has ended, so call it once a client has made its request. The joinable check
// allows repeated calls.
std::string LocalHttpServer::receivedRequest() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return m_request;
}

std::string LocalHttpServer::Response(int status, const std::string& reason, const std::string& body,
                                      const std::string& contentType) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void LocalHttpServer::Serve() {
    if (!WaitReadable(m_listener)) {
        return;
    }
    const int client = accept(m_listener, nullptr, nullptr);
    if (client < 0) {
        return;
    }
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    while (WaitReadable(client)) {
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        m_request.append(buffer, static_cast<std::size_t>(got));
        headEnd = m_request.find("\r\n\r\n");
        // A request can arrive in several pieces, so reading goes on until the headers, the 4
        // bytes of the blank line and the announced body are all there. The header part is passed
        // on with its last line break, hence the + 2.
        if (headEnd != std::string::npos &&
            m_request.size() >= headEnd + 4 + ContentLength(m_request.substr(0, headEnd + 2))) {
            break;
        }
    }
    std::size_t sent = 0;
    while (sent < m_response.size()) {
        // MSG_NOSIGNAL turns a vanished client into an error return; otherwise SIGPIPE could end
        // the whole test process. One send may take only part of the data, so the loop continues
        // from what was sent.
        const ssize_t put = send(client, m_response.data() + sent, m_response.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(put);
    }
    close(client);
}

SilentListener::SilentListener() { m_listener = ListenLoopback(m_port); }

SilentListener::~SilentListener() { close(m_listener); }

std::uint16_t ClosedPort() {
    std::uint16_t port = 0;
    close(BindLoopback(port));
    return port;
}

}  // namespace engine::testing
