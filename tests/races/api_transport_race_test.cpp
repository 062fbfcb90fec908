#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/curl_api_transport.hpp"
#include "platform/services/local_http_server.hpp"
#include "races/race_settings.hpp"
#include "support/test_support.hpp"

namespace platform::races {
namespace {

using namespace std::chrono_literals;
using test_support::LocalHttpServer;

// The game network's calls run on the transport's own thread while the main thread sends more and
// pumps: every completion runs on the main thread, inside Pump, once, with its route's answer; the
// transport's end stops a call still held by the server at once and runs no completion after it.
TEST(RacesApiTransport, CompletionsRunOnTheMainThreadInsidePumpEachOnceWithItsAnswer) {
    const std::uint32_t seed = RaceSeed();
    SCOPED_TRACE("seed " + std::to_string(seed));
    LocalHttpServer server;
    ASSERT_TRUE(server.Running());
    LocalHttpServer::Reply ok;
    ok.body = R"({"ok":true})";
    server.Route("/ok", ok);
    LocalHttpServer::Reply refused;
    refused.status = 409;
    refused.body = R"({"error":"the ticket was already used"})";
    server.Route("/refused", refused);
    LocalHttpServer::Reply held;
    held.holdUntilStopped = true;
    server.Route("/held", held);

    const std::thread::id main = std::this_thread::get_id();
    std::mt19937 draws(seed);
    const int total = std::max(RaceMessages() / 10, 40);
    int answered = 0;
    int wrong = 0;
    bool pumping = false;
    {
        CurlApiTransport transport;
        for (int sent = 0; sent < total; ++sent) {
            const bool good = draws() % 2 == 0;
            ApiCall call{draws() % 2 == 0 ? "POST" : "GET", server.Url(good ? "/ok" : "/refused"), "{}",
                         "token"};
            transport.Send(std::move(call), [&, good](ApiAnswer answer) {
                ++answered;
                if (std::this_thread::get_id() != main || !pumping) ++wrong;
                if (good ? !(answer.Ok() && answer.body == R"({"ok":true})") : answer.status != 409) ++wrong;
            });
            if (draws() % 3 == 0) {
                pumping = true;
                transport.Pump();
                pumping = false;
            }
        }
        const auto giveUp = std::chrono::steady_clock::now() + 60s;
        while (answered < total && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::yield();
            pumping = true;
            transport.Pump();
            pumping = false;
        }
        EXPECT_EQ(transport.Pending(), 0u);
        // One the server holds: the transport's end does not wait for it.
        transport.Send({"GET", server.Url("/held"), "", ""}, [&](ApiAnswer) { ++wrong; });
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(answered, total);
    EXPECT_EQ(wrong, 0);
    std::printf("races: api_calls %d\n", answered);
}

}  // namespace
}  // namespace platform::races
