#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/simulated_host_activity.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

struct Recorder final : HostListener {
    void SendToKerno(std::string message) override { messages.push_back(std::move(message)); }
    std::vector<std::string> messages;
};

struct Scheduled {
    SimulatedHostActivity::Clock::duration delay;
    std::function<void()> send;
};

// Where there are no threads (the browser), the host's answers go through the scheduler it is
// given, with the advert's time as the delay, and reach the listener only when the scheduler runs
// them.
TEST(SimulatedHostScheduler, AnswersThroughTheSchedulerAfterTheAdvertsTime) {
    test_support::LogCapture log;
    std::vector<Scheduled> scheduled;
    auto listener = std::make_shared<Recorder>();
    auto host = std::make_unique<SimulatedHostActivity>(
        SimulatedHostSettings{SimulatedHostSettings::Answer::Success, 1.5},
        [&](SimulatedHostActivity::Clock::duration delay, std::function<void()> send) {
            scheduled.push_back({delay, std::move(send)});
        });
    host->SetListener(listener);
    host->ReceiveKernoMessage(R"({"cmd":"7","name":"native"})");
    host->ReceiveKernoMessage(R"({"cmd":"6"})");
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].delay, std::chrono::duration_cast<SimulatedHostActivity::Clock::duration>(1500ms));
    EXPECT_THAT(listener->messages, IsEmpty());

    scheduled[0].send();
    EXPECT_THAT(listener->messages, ElementsAre(R"({"cmd":"9","flag":"1"})"));

    // An answer due after the host is gone is dropped.
    host.reset();
    scheduled[1].send();
    EXPECT_THAT(listener->messages, ElementsAre(R"({"cmd":"9","flag":"1"})"));
}

TEST(SimulatedHostScheduler, NeverSchedulesNothing) {
    test_support::LogCapture log;
    int scheduled = 0;
    SimulatedHostActivity host(
        SimulatedHostSettings{SimulatedHostSettings::Answer::Never, 1.0},
        [&](SimulatedHostActivity::Clock::duration, std::function<void()>) { ++scheduled; });
    host.ReceiveKernoMessage(R"({"cmd":"7","name":"native"})");
    EXPECT_EQ(scheduled, 0);
}

}  // namespace
}  // namespace platform
