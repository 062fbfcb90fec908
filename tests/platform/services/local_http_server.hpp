#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::test_support {

// A small HTTP/1.1 server on 127.0.0.1 and a free port, for the HTTP client's tests: one thread
// accepts, each connection gets a thread, every reply closes its connection. Routes are exact paths.
class LocalHttpServer {
  public:
    // How a route answers; the fault-like forms are for checking how a client copes with them.
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::string> headers;  // extra lines such as "Location: ..."
        bool announceLength = true;        // false: no Content-Length, the body ends at the close
        // Streams `body` (or 'x's) over and over until the client hangs up (bounded).
        bool endless = false;
        bool holdUntilStopped = false;  // answers only when the server stops (bounded)
        // Waits this long before answering (cut short when the server stops).
        std::chrono::milliseconds delay{0};
        // Above zero: after the head, one byte of `body` (over and over) every this long, until
        // the client hangs up (bounded). The head announces no length.
        std::chrono::milliseconds trickle{0};
        bool raw = false;  // sends `body` alone: no status line, no headers
        // The head never ends: after the status line, `body` over and over as header text (bounded).
        bool endlessHead = false;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool Running() const { return listener_ >= 0; }
    void Route(std::string path, Reply reply);
    std::string Url(const std::string& path) const;
    int Port() const { return port_; }
    // How many bytes the endless and trickling routes have sent so far.
    std::size_t StreamedBytes() const { return streamed_; }
    // How many of those streams ended because the client hung up or stopped reading for a second
    // (rather than at the bound).
    std::size_t HungUpStreams() const { return hungUp_; }
    // Connections accepted so far.
    std::size_t Connections() const { return accepted_; }

  private:
    void Accept();
    void Serve(int connection);
    // Sends the reply's body over and over (or at a trickle) until the client hangs up, the server
    // stops or the bound is reached.
    void Stream(int connection, const Reply& reply);
    // Waits up to `time`; false if the server stopped meanwhile.
    bool Sleep(std::chrono::milliseconds time);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> streamed_{0};
    std::atomic<std::size_t> hungUp_{0};
    std::atomic<std::size_t> accepted_{0};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Reply> routes_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// A port on 127.0.0.1 bound but not listening while this lives, so connecting to it is refused.
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

  private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace platform::test_support
