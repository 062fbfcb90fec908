#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/services/curl_http_client.hpp"
#include "platform/services/local_http_server.hpp"
#include "platform/services/services.hpp"
#include "races/race_settings.hpp"
#include "support/test_support.hpp"

namespace platform::races {
namespace {

using namespace std::chrono_literals;
using test_support::LocalHttpServer;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::size_t kInFlight = 24;
constexpr const char* kText = "hello races";

enum class Route { Text, TooLarge, Missing, Slow };

struct Transfer {
    Route route;
    std::shared_ptr<WebRequest> request;
    int dropAfterFrames = -1;  // the caller lets go of it mid-way; -1: kept to the end
};

// What a finished request must say for its route; empty when it does.
std::string Wrong(const Transfer& transfer) {
    const WebRequest& request = *transfer.request;
    switch (transfer.route) {
        case Route::Text:
            if (request.Succeeded() && request.Text() == kText) return {};
            break;
        case Route::TooLarge:
            if (!request.Succeeded() && request.Error() == "reply too large") return {};
            break;
        case Route::Missing:
            if (!request.Succeeded() && request.StatusCode() == 404 && request.Error() == "HTTP 404")
                return {};
            break;
        case Route::Slow:
            if (!request.Succeeded() && request.Error() == "timeout") return {};
            break;
    }
    return std::string(request.Url()) + ": status " + std::to_string(request.StatusCode()) + ", error \"" +
           request.Error() + "\", " + std::to_string(request.Text().size()) + " bytes";
}

// Many transfers at once, by address and by name (the name lookup runs on libcurl's own thread),
// some dropped half-way, while the server's threads answer: every request changes only while the
// engine pumps the client on the main thread, and each ends the way its route says. Those still
// running when the engine goes end "cancelled".
TEST(RacesHttp, TransfersChangeOnlyWhileTheEnginePumpsAndEndAsTheirRouteSays) {
    const std::uint32_t seed = RaceSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    test_support::LogCapture log;
    LocalHttpServer server;
    ASSERT_TRUE(server.Running());
    LocalHttpServer::Reply text;
    text.body = kText;
    server.Route("/text", text);
    LocalHttpServer::Reply large;
    large.body = std::string(200'000, 'L');
    large.announceLength = false;  // the client finds out while reading
    server.Route("/large", large);
    LocalHttpServer::Reply slow;
    slow.body = "late";
    slow.holdUntilStopped = true;
    server.Route("/slow", slow);

    auto services = std::make_unique<Services>(MakeTestServices());
    services->http = std::make_shared<CurlHttpClient>();
    auto engine = std::make_unique<Engine>(std::move(services));
    HttpClient& client = *engine->GetServices().http;

    std::mt19937 draws(seed);
    const int total = std::max(RaceMessages() / 10, 40);
    int started = 0;
    int finished = 0;
    int dropped = 0;
    int changedOutsidePump = 0;
    std::vector<Transfer> running;
    std::vector<Transfer> kept;  // slow ones the engine's end must cancel
    while (finished + dropped < total) {
        while (running.size() < kInFlight && started < total) {
            ++started;
            const auto route = static_cast<Route>(draws() % 4);
            const char* path = route == Route::Text       ? "/text"
                               : route == Route::TooLarge ? "/large"
                               : route == Route::Missing  ? "/missing"
                                                          : "/slow";
            std::string url = server.Url(path);
            if (draws() % 2 == 0) url.replace(url.find("127.0.0.1"), 9, "localhost");
            HttpOptions options;
            if (route == Route::Slow) options.totalTimeout = 200ms;
            Transfer transfer{route, client.Get(url, options),
                              draws() % 6 == 0 ? static_cast<int>(draws() % 5) : -1};
            if (transfer.request->IsDone()) {
                ADD_FAILURE() << "finished before any pump: " << Wrong(transfer);
                ++finished;
                continue;
            }
            running.push_back(std::move(transfer));
        }
        std::this_thread::yield();  // the server and the lookups move meanwhile
        for (const Transfer& transfer : running) changedOutsidePump += transfer.request->IsDone() ? 1 : 0;
        engine->Step(kFrame);
        for (std::size_t i = running.size(); i-- > 0;) {
            Transfer& transfer = running[i];
            if (transfer.request->IsDone()) {
                EXPECT_EQ(Wrong(transfer), "");
                ++finished;
            } else if (transfer.dropAfterFrames == 0) {
                ++dropped;
            } else {
                if (transfer.dropAfterFrames > 0) --transfer.dropAfterFrames;
                continue;
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    EXPECT_EQ(changedOutsidePump, 0);

    // A last round the engine's end cuts short: slow ones, half of them still in their name lookup.
    for (int i = 0; i < 8; ++i) {
        std::string url = server.Url("/slow");
        if (i % 2 == 0) url.replace(url.find("127.0.0.1"), 9, "localhost");
        kept.push_back({Route::Slow, client.Get(url), -1});
    }
    engine->Step(kFrame);
    engine.reset();
    for (const Transfer& transfer : kept) {
        EXPECT_TRUE(transfer.request->IsDone());
        EXPECT_EQ(transfer.request->Error(), "cancelled");
    }
    ReportCount("http_transfers", finished + dropped + static_cast<long long>(kept.size()));
}

}  // namespace
}  // namespace platform::races
