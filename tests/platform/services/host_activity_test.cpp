#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/main_thread_queue.hpp"
#include "platform/services/doubles/fake_host_activity.hpp"
#include "platform/services/host_activity.hpp"
#include "support/test_support.hpp"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes which thread the host called it on, then hands over as the game's listener does.
class ThreadNotingListener final : public HostListener {
  public:
    explicit ThreadNotingListener(std::shared_ptr<HostListener> next) : next_(std::move(next)) {}
    void SendToKerno(std::string message) override {
        {
            std::lock_guard lock(mutex_);
            threads_.push_back(std::this_thread::get_id());
        }
        next_->SendToKerno(std::move(message));
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

  private:
    std::shared_ptr<HostListener> next_;
    mutable std::mutex mutex_;
    std::vector<std::thread::id> threads_;
};

TEST(HostFake, MessagesFromTheHostThreadReachTheGameOnTheMainThreadInOrder) {
    MainThreadQueue queue;
    std::vector<std::string> seen;
    std::vector<std::thread::id> seenOn;
    auto gameListener = std::make_shared<MainThreadHostListener>(queue, [&](std::string message) {
        seen.push_back(std::move(message));
        seenOn.push_back(std::this_thread::get_id());
    });
    auto noting = std::make_shared<ThreadNotingListener>(gameListener);
    FakeHostActivity host;
    host.SetListener(noting);

    host.SendFromHostThreadAndWait(R"({"event":"a"})");
    host.SendFromHostThread(R"({"event":"b"})");
    host.SendFromHostThreadAndWait(R"({"event":"c"})");
    EXPECT_THAT(seen, IsEmpty());  // nothing reaches the game before the main thread drains

    queue.Drain();
    EXPECT_THAT(seen, ElementsAre(R"({"event":"a"})", R"({"event":"b"})", R"({"event":"c"})"));
    for (const auto& id : seenOn) EXPECT_EQ(id, std::this_thread::get_id());
    const auto hostThreads = noting->Threads();
    ASSERT_EQ(hostThreads.size(), 3u);
    for (const auto& id : hostThreads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(HostFake, AMessageInFlightOutlivesTheListenerThatPostedIt) {
    MainThreadQueue queue;
    std::vector<std::string> seen;
    FakeHostActivity host;
    host.SetListener(std::make_shared<MainThreadHostListener>(
        queue, [&](std::string message) { seen.push_back(message); }));
    host.SendFromHostThreadAndWait("late");
    host.SetListener(nullptr);
    host.SendFromHostThreadAndWait("dropped: no listener");
    queue.Drain();
    EXPECT_THAT(seen, ElementsAre("late"));
}

TEST(HostFake, RecordsCommandsSentFromAnyThread) {
    FakeHostActivity host;
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&host, t] {
            for (int i = 0; i < 50; ++i) host.ReceiveKernoMessage("{\"from\":" + std::to_string(t) + "}");
        });
    }
    for (auto& sender : senders) sender.join();
    EXPECT_EQ(host.ReceivedMessages().size(), 200u);
}

TEST(HostNull, DropsEverythingQuietly) {
    test_support::LogCapture log;
    MainThreadQueue queue;
    NullHostActivity host;
    host.SetListener(std::make_shared<MainThreadHostListener>(queue, [](std::string) {}));
    host.ReceiveKernoMessage(R"({"command":"show-ad"})");
    EXPECT_TRUE(queue.Empty());
    EXPECT_THAT(log.Lines(), IsEmpty());
}

}  // namespace
}  // namespace platform
