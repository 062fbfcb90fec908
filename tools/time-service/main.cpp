// tolvane-time-service: the small HTTP server the game's daily gift asks for today's day key.

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "static_site.hpp"
#include "time_service.hpp"

namespace {

// SIGINT and SIGTERM are blocked in every thread from the start (the server's threads start later
// and inherit the mask) and taken by StopOnSignal with sigwait, so stopping runs as ordinary code
// instead of inside a signal handler.
void BlockStopSignals(sigset_t& signals) {
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// Stops `server` when a stop signal comes, raising `stopping` first. Made once the server is bound,
// so that its thread starts after the listening socket exists.
class StopOnSignal {
  public:
    StopOnSignal(httplib::Server& server, const sigset_t& signals, std::atomic<bool>& stopping)
        : server_(server), signals_(signals), stopping_(stopping) {
        waiter_ = std::thread([this] {
            int taken = 0;
            sigwait(&signals_, &taken);
            // A signal between binding and listening would find nothing to stop yet.
            while (!finishing_ && !server_.is_running()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (finishing_) return;
            stopping_ = true;
            server_.stop();
        });
    }
    // The server stopped on its own: wake the waiter with a signal of our own.
    ~StopOnSignal() {
        finishing_ = true;
        pthread_kill(waiter_.native_handle(), SIGTERM);
        waiter_.join();
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

  private:
    httplib::Server& server_;
    sigset_t signals_;
    std::atomic<bool>& stopping_;
    std::atomic<bool> finishing_{false};
    std::thread waiter_;
};

// A client's path, as one log line: anything but printable ASCII (a decoded line break could
// forge a line of its own) shows as '?'.
std::string Printable(std::string text) {
    for (char& c : text) {
        if (c < 0x20 || c > 0x7e) c = '?';
    }
    return text;
}

// Where the pre-routing handler keeps the client's Accept-Encoding, away from the library.
constexpr const char* kAcceptedHeader = "X-Tolvane-Accept-Encoding";

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    if (!in && !in.eof()) return std::nullopt;
    return std::move(contents).str();
}

// A file of the site, compressed when the client takes it, with how long it may be kept; a file
// asked for again unchanged (its ETag) is a bodiless 304.
void ServeFile(const std::string& root, const httplib::Request& request, httplib::Response& response) {
    const auto chosen =
        time_service::ChooseStaticFile(root, request.path, request.get_header_value(kAcceptedHeader));
    // Every answer depends on Accept-Encoding: a shared cache must keep one per encoding.
    response.set_header("Vary", "Accept-Encoding");
    if (!chosen) {
        response.status = 404;
        response.set_content("not found\n", "text/plain");
        return;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(chosen->file, error);
    const auto changed = std::filesystem::last_write_time(chosen->file, error);
    std::string tag = "\"";
    tag += std::to_string(size);
    tag += '-';
    tag += std::to_string(changed.time_since_epoch().count());
    tag += '"';
    response.set_header("Cache-Control", chosen->cacheControl);
    response.set_header("ETag", tag);
    if (request.get_header_value("If-None-Match") == tag) {
        response.status = 304;
        return;
    }
    auto contents = ReadWhole(chosen->file);
    if (!contents) {
        response.status = 500;
        response.set_content("cannot read the file\n", "text/plain");
        return;
    }
    if (!chosen->contentEncoding.empty()) response.set_header("Content-Encoding", chosen->contentEncoding);
    response.set_content(std::move(*contents), chosen->contentType);
}

}  // namespace

int main(int argc, char** argv) {
    sigset_t stopSignals;
    BlockStopSignals(stopSignals);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const time_service::ParsedArguments parsed = time_service::ParseArguments(args);
    if (!parsed.options) {
        std::cerr << "time-service: " << parsed.error << " (--help lists the flags)\n";
        return 2;
    }
    const time_service::Options& options = *parsed.options;
    if (options.help) {
        std::cout << time_service::Usage();
        return 0;
    }

    // A client that hangs up mid-reply, or a reader of our output that goes away, must not end
    // the service.
    signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    // Raised at a stop: the server waits for its handlers to return before it ends.
    std::atomic<bool> stopping{false};
    // The library's default also sets SO_REUSEPORT, which would let a second service bind a port
    // that one already listens on and quietly share it; a port in use must be an error instead.
    // SO_REUSEADDR alone still allows a restart right after a stop.
    server.set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // One request per connection, and a connection that sends nothing is dropped after 2 seconds:
    // the game asks once per run, and a stop must not wait on idle connections.
    server.set_keep_alive_max_count(1);
    server.set_keep_alive_timeout(2);
    server.Get(
        time_service::kPath, [&options, &stopping](const httplib::Request&, httplib::Response& response) {
            // A slow answer waits in small steps, so that a stop does not wait for it.
            const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.slowMs);
            while (std::chrono::steady_clock::now() < due && !stopping) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (options.down) {
                response.status = 503;
                response.set_content("the time service is down\n", "text/plain");
                return;
            }
            response.set_content(time_service::ReplyText(std::chrono::system_clock::now(), options.day),
                                 "text/plain");
        });
    if (!options.staticDir.empty()) {
        std::error_code folderError;
        if (!std::filesystem::is_directory(options.staticDir, folderError)) {
            std::cerr << "time-service: --static " << options.staticDir << ": not a folder\n";
            return 2;
        }
        // The site's files go as the build compressed them (the .br and .gz copies beside each
        // one): the library's own compression would do it again for every request, which on
        // loopback held back the page's script by a quarter of a second. So the library never
        // sees what the client accepts; the handler does.
        server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
            auto& headers = const_cast<httplib::Request&>(request).headers;
            const auto accepted = headers.find("Accept-Encoding");
            if (accepted != headers.end()) {
                headers.emplace(kAcceptedHeader, accepted->second);
                headers.erase("Accept-Encoding");
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.Get(".*", [&options](const httplib::Request& request, httplib::Response& response) {
            ServeFile(options.staticDir, request, response);
        });
    }

    // One line per answered request, so whoever started the service can see what the game asked.
    std::mutex outputMutex;
    server.set_logger([&outputMutex](const httplib::Request& request, const httplib::Response& response) {
        const std::lock_guard lock(outputMutex);
        std::cout << "time-service: " << Printable(request.method) << " " << Printable(request.path) << " "
                  << response.status;
        // The time answer's text; a file's size as sent (its encoding), for the figures.
        if (response.status == 200 && request.path == time_service::kPath) {
            std::cout << " " << response.body;
        } else if (response.status == 200) {
            const std::string encoding = response.get_header_value("Content-Encoding");
            std::cout << " " << response.body.size() << " bytes" << (encoding.empty() ? "" : " " + encoding);
        }
        std::cout << std::endl;
    });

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
    const StopOnSignal stopper(server, stopSignals, stopping);
    std::cout << time_service::ListeningLine(options.host, port) << std::endl;
    if (!server.listen_after_bind()) {
        std::cerr << "time-service: the server stopped with an error\n";
        return 1;
    }
    return 0;
}
