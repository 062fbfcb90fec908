// tolvane-services: the game network's HTTP/1.1 JSON server. Settings come from the environment
// (TOLVANE_SERVICES_*, see the README); the schema is brought up to date at start.
#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "database.hpp"
#include "migrations.hpp"
#include "platform/core/log.hpp"
#include "service.hpp"
#include "settings.hpp"

namespace {

// A signal handler receives only the signal's number, so it reaches the server through this
// pointer, which stays null until main is ready to listen.
httplib::Server* runningServer = nullptr;

void Stop(int) {
    // Stopping makes listen_after_bind return, so main runs on to its normal end and its locals
    // are destroyed in order.
    if (runningServer != nullptr) runningServer->stop();
}

void Send(httplib::Response& res, const services::Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body.dump(), "application/json");
}

}  // namespace

int main() {
    services::Settings settings;
    const auto problem = services::ReadSettings(
        [](const std::string& name) -> std::optional<std::string> {
            const char* value = std::getenv(name.c_str());
            if (value == nullptr) return std::nullopt;
            return std::string(value);
        },
        settings);
    if (problem) {
        std::cerr << "tolvane-services: " << *problem << '\n';
        // Exit code 2 means bad settings; a database or port that cannot be used ends with 1.
        return 2;
    }
    // The game's own diagnostic lines (a replay's scene) stay out of the server's log.
    platform::Log::SetQuiet(true);

    // The schema is migrated on a connection of its own, closed at the end of this block, before
    // the pool exists and before the first request can arrive.
    try {
        services::Connection setup(settings.database);
        if (!setup.Ok()) {
            std::cerr << "tolvane-services: cannot reach the database\n";
            return 1;
        }
        services::Migrate(setup);
    } catch (const services::DatabaseError& error) {
        std::cerr << "tolvane-services: migrating the schema failed: " << error.message << '\n';
        return 1;
    }

    services::Pool pool(settings.database, settings.threads);
    services::Service service(settings, pool);
    httplib::Server server;
    const int threads = settings.threads;
    // The same number sizes the worker threads and the pool, so a request that borrows one
    // connection does not wait for another request's. The server takes ownership of the returned
    // queue.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server.set_payload_max_length(settings.maxBody);
    // Replies go out whole at once: with Nagle's delay a reply in two writes waits for an ack.
    server.set_tcp_nodelay(true);

    const std::vector<std::string> origins = settings.allowedOrigins;
    // Runs before the routes are matched. The origins are captured by reference, so the list must
    // live as long as the server listens, as it does here in main.
    server.set_pre_routing_handler([&origins](const httplib::Request& req, httplib::Response& res) {
        const std::string origin = req.get_header_value("Origin");
        const bool allowed =
            !origin.empty() && std::find(origins.begin(), origins.end(), origin) != origins.end();
        // The header can name only one origin, so the caller's own is echoed when it is on the
        // list. Vary keeps a cache from giving one origin's reply to another.
        if (allowed) {
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
        }
        // A browser's preflight is answered here and never reaches the service: 204 for a listed
        // origin, 403 otherwise. The browser may reuse the permission for 600 seconds.
        if (req.method == "OPTIONS") {
            if (allowed) {
                res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
                res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
                res.set_header("Access-Control-Max-Age", "600");
            }
            res.status = allowed ? 204 : 403;
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Copies what the service needs into its own Request, so the service does not depend on the
    // HTTP library's types.
    auto handle = [&service](const httplib::Request& req, httplib::Response& res) {
        services::Request request;
        request.method = req.method;
        request.path = req.path;
        for (const auto& [key, value] : req.params) request.query.emplace(key, value);
        request.body = req.body;
        request.authorization = req.get_header_value("Authorization");
        request.address = req.remote_addr;
        Send(res, service.Handle(request));
    };
    server.Get(R"(/v1/.*)", handle);
    server.Post(R"(/v1/.*)", handle);
    server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        // httplib also calls this handler for the service's own error replies; those already have
        // a body, which must be kept. Only bare errors, such as an unmatched path or an oversized
        // body, get one here.
        if (!res.body.empty()) return;
        const std::string reason =
            res.status == 413 ? "the request is larger than the limit" : "no such call";
        if (res.status == 413)
            std::cerr << "refused " << req.method << " " << req.path << " from " << req.remote_addr
                      << ": 413\n";
        res.set_content(nlohmann::json{{"error", reason}}.dump(), "application/json");
    });

    // Set before the handlers are installed, so a signal that arrives at once already finds the
    // server.
    runningServer = &server;
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    // Binding apart from listening lets a taken port be reported, and the line below is printed
    // only once the port is held.
    if (!server.bind_to_port(settings.address, settings.port)) {
        std::cerr << "tolvane-services: cannot listen on " << settings.address << ":" << settings.port
                  << '\n';
        return 1;
    }
    std::cout << "tolvane-services: listening on http://" << settings.address << ":" << settings.port
              << std::endl;
    // Blocks here, serving requests, until Stop is called.
    server.listen_after_bind();
    std::cout << "tolvane-services: stopped" << std::endl;
    return 0;
}
