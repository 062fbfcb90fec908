#include "local_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace platform::test_support {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kMaxStreamBytes = 64u * 1024 * 1024;
// A trickle or a delay never outlives this, so a client that never hangs up cannot hold a test.
constexpr auto kMaxStreamTime = 30s;

int BindLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The request's path, from a request line such as "GET /path?query HTTP/1.1"; empty if unreadable.
std::string ReadRequestPath(int fd) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16 * 1024) {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, 2000) <= 0) return {};
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) return {};
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t start = request.find(' ');
    const std::size_t end = request.find_first_of(" ?", start + 1);
    if (start == std::string::npos || end == std::string::npos) return {};
    return request.substr(start + 1, end - start - 1);
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = BindLoopback(port_);
    if (listener_ >= 0 && listen(listener_, 16) != 0) {
        close(listener_);
        listener_ = -1;
    }
    if (listener_ >= 0) acceptor_ = std::thread([this] { Accept(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    if (acceptor_.joinable()) acceptor_.join();
    for (auto& connection : connections_) connection.join();
    if (listener_ >= 0) close(listener_);
}

void LocalHttpServer::Route(std::string path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[std::move(path)] = std::move(reply);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Accept() {
    while (!stopping_) {
        pollfd wait{listener_, POLLIN, 0};
        if (poll(&wait, 1, 20) <= 0) continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        ++accepted_;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, connection] { Serve(connection); });
    }
}

void LocalHttpServer::Serve(int connection) {
    // A client that stops reading cannot block this thread, and with it the server's end.
    timeval sendLimit{1, 0};
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
    const std::string path = ReadRequestPath(connection);
    Reply reply;
    {
        std::unique_lock lock(mutex_);
        auto found = routes_.find(path);
        if (found != routes_.end()) {
            reply = found->second;
        } else {
            reply.status = 404;
            reply.body = "no route";
        }
        if (reply.holdUntilStopped) stopped_.wait_for(lock, 10s, [this] { return stopping_.load(); });
    }
    const bool streams = reply.endless || reply.trickle > 0ms || reply.endlessHead;
    bool sending =
        reply.delay <= 0ms || Sleep(std::min<std::chrono::milliseconds>(reply.delay, kMaxStreamTime));
    if (sending && reply.endlessHead) {
        sending = SendAll(connection, "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n");
    } else if (sending && !reply.raw) {
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\nConnection: close\r\n";
        if (reply.announceLength && !streams)
            head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        for (const auto& header : reply.headers) head += header + "\r\n";
        head += "\r\n";
        sending = SendAll(connection, head);
    }
    if (sending) {
        if (streams) {
            Stream(connection, reply);
        } else {
            SendAll(connection, reply.body);
        }
    }
    shutdown(connection, SHUT_WR);
    close(connection);
}

void LocalHttpServer::Stream(int connection, const Reply& reply) {
    const std::string pattern = reply.body.empty() ? std::string("x") : reply.body;
    if (reply.trickle > 0ms) {
        const auto until = std::chrono::steady_clock::now() + kMaxStreamTime;
        for (std::size_t i = 0; std::chrono::steady_clock::now() < until; ++i) {
            if (!SendAll(connection, pattern.substr(i % pattern.size(), 1))) {
                ++hungUp_;
                return;
            }
            ++streamed_;
            if (!Sleep(reply.trickle)) return;
        }
        return;
    }
    std::string chunk;
    while (chunk.size() < 16 * 1024) chunk += pattern;
    while (!stopping_ && streamed_ < kMaxStreamBytes) {
        if (!SendAll(connection, chunk)) {
            ++hungUp_;
            return;
        }
        streamed_ += chunk.size();
    }
}

bool LocalHttpServer::Sleep(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, time, [this] { return stopping_.load(); });
}

RefusingPort::RefusingPort() {
    socket_ = BindLoopback(port_);
}

RefusingPort::~RefusingPort() {
    if (socket_ >= 0) close(socket_);
}

}  // namespace platform::test_support
