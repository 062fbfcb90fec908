#pragma once

#include <atomic>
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
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::string> headers;  // extra lines such as "Location: ..."
        bool announceLength = true;        // false: no Content-Length, the body ends at the close
        bool endless = false;              // streams bytes until the client hangs up (bounded)
        bool holdUntilStopped = false;     // answers only when the server stops (bounded)
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool Running() const { return listener_ >= 0; }
    void Route(std::string path, Reply reply);
    std::string Url(const std::string& path) const;
    // How many bytes the endless routes have sent so far.
    std::size_t StreamedBytes() const { return streamed_; }

  private:
    void Accept();
    void Serve(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> streamed_{0};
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
