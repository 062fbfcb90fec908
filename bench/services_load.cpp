// A load generator for tolvane-services on 127.0.0.1: CLIENTS threads, each with its own keep-alive
// connection, send one kind of call back to back for SECONDS; prints calls per second and the
// median and 99th percentile latency.
//   tolvane_services_load PORT KIND CLIENTS SECONDS     KIND: sign-in, top, around
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kBoard = "CgkI9tKpx7oUEAIQFg";

std::string Secret(int client, long long n) {
    return "load-device-" + std::to_string(client) + "-" + std::to_string(n) + "-0123456789abcdefghijklmnop";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s PORT sign-in|top|around CLIENTS SECONDS\n", argv[0]);
        return 2;
    }
    const int port = std::stoi(argv[1]);
    const std::string kind = argv[2];
    const int clients = std::stoi(argv[3]);
    const double seconds = std::stod(argv[4]);
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::atomic<int> failures{0};
    const auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::string token;
            if (kind == "around") {
                const auto r =
                    client.Post("/v1/sign-in", nlohmann::json{{"device_secret", Secret(c, -1)}}.dump(),
                                "application/json");
                if (r && r->status == 200) token = nlohmann::json::parse(r->body)["token"];
            }
            const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
            for (long long n = 0; Clock::now() < end; ++n) {
                const auto start = Clock::now();
                const httplib::Result r =
                    kind == "sign-in"
                        ? client.Post("/v1/sign-in", nlohmann::json{{"device_secret", Secret(c, n)}}.dump(),
                                      "application/json")
                    : kind == "top"
                        ? client.Get((std::string("/v1/boards/") + kBoard).c_str())
                        : client.Get((std::string("/v1/boards/") + kBoard + "/me?around=5").c_str(), auth);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (!r || r->status != 200) ++failures;
                latencies[static_cast<std::size_t>(c)].push_back(ms);
            }
        });
    }
    for (auto& t : threads) t.join();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    if (all.empty()) return 1;
    std::printf("%s clients=%d calls=%zu per_s=%.0f median_ms=%.2f p99_ms=%.2f failures=%d\n", kind.c_str(),
                clients, all.size(), static_cast<double>(all.size()) / seconds, all[all.size() / 2],
                all[all.size() * 99 / 100], failures.load());
    return failures.load() == 0 ? 0 : 1;
}
