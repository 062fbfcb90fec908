// Score reports with replay against tolvane-services on 127.0.0.1, in two steps around the
// script that ages the tickets (a real match takes its game time on the clock; these are played
// headless in a moment):
//   tolvane_services_reports PORT prepare CLIENTS PER_CLIENT FILE   signs in CLIENTS devices, asks
//       PER_CLIENT tickets each and plays each ticket's match with the game's own code, one line a
//       report in FILE;
//   tolvane_services_reports PORT send FILE                          each device on its own
//       keep-alive connection posts its reports back to back; prints reports per second and the
//       median and 99th percentile latency (each report is replayed by the server).
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/match_log.hpp"
#include "support/recorded_match.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
constexpr const char* kBoard = "CgkI9tKpx7oUEAIQFg";  // the port's board

std::string Secret(int client) {
    return "report-device-" + std::to_string(client) + "-0123456789abcdefghijklmnopqrstuv";
}

std::string SignIn(httplib::Client& client, int device) {
    const auto r = client.Post("/v1/sign-in", json{{"device_secret", Secret(device)}}.dump(), "application/json");
    if (!r || r->status != 200) return {};
    return json::parse(r->body, nullptr, false).value("token", "");
}

int Prepare(int port, int clients, int perClient, const std::string& file) {
    std::ofstream out(file, std::ios::trunc);
    httplib::Client client("127.0.0.1", port);
    for (int c = 0; c < clients; ++c) {
        const std::string token = SignIn(client, c);
        if (token.empty()) return 1;
        const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
        for (int k = 0; k < perClient; ++k) {
            const auto r = client.Post("/v1/tickets", auth, json{{"board", kBoard}}.dump(), "application/json");
            if (!r || r->status != 200) return 1;
            const json ticket = json::parse(r->body);
            const auto played = content::test_support::PlayRecorded(
                ticket.value("level", ""), std::stoull(ticket.value("seed", "0")),
                static_cast<std::uint64_t>(c * 1000 + k), 15);
            out << json{{"client", c},
                        {"ticket", ticket.value("ticket", "")},
                        {"score", played.score},
                        {"log", tolvane::EncodeBase64(played.log.Encode())}}
                       .dump()
                << '\n';
        }
    }
    return out ? 0 : 1;
}

int Send(int port, const std::string& file) {
    std::map<int, std::vector<json>> reports;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        json report = json::parse(line, nullptr, false);
        if (report.is_object()) reports[report.value("client", 0)].push_back(std::move(report));
    }
    std::vector<std::vector<double>> latencies(reports.size());
    std::vector<int> failures(reports.size(), 0);
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    std::size_t slot = 0;
    for (auto& [device, list] : reports) {
        threads.emplace_back([&, slot, device = device, list = &list] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(60, 0);
            const httplib::Headers auth = {{"Authorization", "Bearer " + SignIn(client, device)}};
            for (const json& report : *list) {
                const json body{{"ticket", report["ticket"]}, {"score", report["score"]}, {"log", report["log"]}};
                const auto sent = Clock::now();
                const auto r = client.Post("/v1/scores", auth, body.dump(), "application/json");
                latencies[slot].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (!r || r->status != 200) ++failures[slot];
            }
        });
        ++slot;
    }
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    if (all.empty()) return 1;
    int failed = 0;
    for (const int f : failures) failed += f;
    std::printf("report clients=%zu calls=%zu per_s=%.1f median_ms=%.2f p99_ms=%.2f failures=%d\n", reports.size(),
                all.size(), static_cast<double>(all.size()) / seconds, all[all.size() / 2],
                all[all.size() * 99 / 100], failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 5 && args[1] == "prepare")
        return Prepare(std::stoi(args[0]), std::stoi(args[2]), std::stoi(args[3]), args[4]);
    if (args.size() == 3 && args[1] == "send") return Send(std::stoi(args[0]), args[2]);
    std::fprintf(stderr, "usage: %s PORT prepare CLIENTS PER_CLIENT FILE | PORT send FILE\n", argv[0]);
    return 2;
}
