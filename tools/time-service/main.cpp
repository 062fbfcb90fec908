// tolvane-time-service: the small HTTP server the game's daily gift asks for today's day key.

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "time_service.hpp"

namespace {

// Stops `server` on SIGINT or SIGTERM. Both signals are blocked in every thread (the server's
// pool starts later and inherits the mask) and taken here with sigwait, so stopping runs as
// ordinary code instead of inside a signal handler.
class StopOnSignal {
  public:
    explicit StopOnSignal(httplib::Server& server) : server_(server) {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        waiter_ = std::thread([this] {
            int taken = 0;
            sigwait(&signals_, &taken);
            // A signal between binding and listening would find nothing to stop yet.
            while (!finishing_ && !server_.is_running()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (!finishing_) server_.stop();
        });
    }
    // The server stopped on its own (or never started): wake the waiter with a signal of our own.
    ~StopOnSignal() {
        finishing_ = true;
        pthread_kill(waiter_.native_handle(), SIGTERM);
        waiter_.join();
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

  private:
    httplib::Server& server_;
    sigset_t signals_{};
    std::atomic<bool> finishing_{false};
    std::thread waiter_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const time_service::ParsedArguments parsed = time_service::ParseArguments(args);
    if (!parsed.options) {
        std::cerr << "time-service: " << parsed.error << "\n" << time_service::Usage();
        return 2;
    }
    const time_service::Options& options = *parsed.options;
    if (options.help) {
        std::cout << time_service::Usage();
        return 0;
    }

    httplib::Server server;
    server.Get(time_service::kPath, [&options](const httplib::Request&, httplib::Response& response) {
        response.set_content(time_service::ReplyText(std::chrono::system_clock::now(), options.day),
                             "text/plain");
    });

    StopOnSignal stopper(server);
    int port = options.port;
    bool bound = false;
    if (port == 0) {
        port = server.bind_to_any_port(options.host);
        bound = port > 0;
    } else {
        bound = server.bind_to_port(options.host, port);
    }
    if (!bound) {
        std::cerr << "time-service: cannot listen on " << options.host << " port " << options.port
                  << ": the port is in use or the address is not one of this machine's\n";
        return 1;
    }
    std::cout << time_service::ListeningLine(options.host, port) << std::endl;
    if (!server.listen_after_bind()) {
        std::cerr << "time-service: the server stopped with an error\n";
        return 1;
    }
    return 0;
}
