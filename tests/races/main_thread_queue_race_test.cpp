#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/main_thread_queue.hpp"
#include "platform/services/host_activity.hpp"
#include "races/race_settings.hpp"

namespace platform::races {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPosters = 4;

// Threads post work to the engine while it plays frames: each piece runs once, on the main thread,
// during a frame, in the order its thread posted it; work that posts more from inside a drain sees
// it run in a later frame, never in the same one.
TEST(RacesMainThreadQueue, WorkFromManyThreadsRunsOnceOnTheMainThreadInPostingOrder) {
    const int perThread = RaceMessages();
    Engine engine(nullptr);
    const std::thread::id mainThread = std::this_thread::get_id();
    int frame = 0;
    bool stepping = false;
    int offMainThread = 0;
    int outsideFrames = 0;
    int sameFrameFollowUps = 0;
    int followUps = 0;
    std::vector<std::vector<int>> ran(kPosters);
    std::atomic<int> posted{0};

    auto note = [&] {
        if (std::this_thread::get_id() != mainThread) ++offMainThread;
        if (!stepping) ++outsideFrames;
    };
    std::vector<std::thread> posters;
    for (int t = 0; t < kPosters; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                engine.MainThread().Post([&, t, i] {
                    note();
                    // Only the main thread touches these; a run anywhere else is what the test finds.
                    if (std::this_thread::get_id() != mainThread) return;
                    ran[t].push_back(i);
                    if (i % 64 == 0) {
                        const int postedIn = frame;
                        engine.MainThread().Post([&, postedIn] {
                            note();
                            ++followUps;
                            if (frame == postedIn) ++sameFrameFollowUps;
                        });
                    }
                });
                ++posted;
                if (i % 16 == 0) std::this_thread::yield();
            }
        });
    }
    const auto allRan = [&] {
        std::size_t total = 0;
        for (const auto& each : ran) total += each.size();
        return total == static_cast<std::size_t>(kPosters * perThread);
    };
    const auto step = [&] {
        ++frame;
        stepping = true;
        engine.Step(kFrame);
        stepping = false;
    };
    while (posted.load() < kPosters * perThread) step();
    step();  // everything is posted, so this frame runs whatever is left
    EXPECT_TRUE(allRan());
    for (auto& poster : posters) poster.join();
    step();  // the last follow-ups

    EXPECT_EQ(offMainThread, 0);
    EXPECT_EQ(outsideFrames, 0);
    for (int t = 0; t < kPosters; ++t) {
        ASSERT_EQ(ran[t].size(), static_cast<std::size_t>(perThread)) << "thread " << t;
        for (int i = 0; i < perThread; ++i) ASSERT_EQ(ran[t][i], i) << "thread " << t;
    }
    EXPECT_EQ(followUps, kPosters * ((perThread + 63) / 64));
    EXPECT_EQ(sameFrameFollowUps, 0);
    EXPECT_TRUE(engine.MainThread().Empty());
    ReportCount("main_thread_queue_posts", posted.load() + followUps);
}

// Work still queued when the engine goes is dropped with it, never run; what it holds is released.
TEST(RacesMainThreadQueue, WorkQueuedAtShutdownIsDroppedNotRun) {
    for (int round = 0; round < 20; ++round) {
        auto engine = std::make_unique<Engine>(nullptr);
        std::atomic<int> runs{0};
        auto held = std::make_shared<int>(round);
        std::vector<std::thread> posters;
        for (int t = 0; t < kPosters; ++t) {
            posters.emplace_back([&] {
                for (int i = 0; i < 200; ++i) engine->MainThread().Post([&runs, held] { ++runs; });
            });
        }
        for (auto& poster : posters) poster.join();
        engine->Step(kFrame);
        const int ranInFrames = runs.load();
        for (int i = 0; i < 100; ++i) engine->MainThread().Post([&runs, held] { ++runs; });
        engine.reset();
        EXPECT_EQ(runs.load(), ranInFrames) << "round " << round;
        EXPECT_EQ(held.use_count(), 1) << "round " << round;
    }
}

// A thread may hold on to the game's host listener longer than the engine lives. Its messages go
// through a handle: they reach the queue while it lives and are dropped once it is gone.
TEST(RacesMainThreadQueue, AListenerThatOutlivesItsQueueDropsLaterMessages) {
    auto queue = std::make_unique<MainThreadQueue>();
    std::vector<std::string> seen;
    auto listener = std::make_shared<MainThreadHostListener>(
        *queue, [&](std::string message) { seen.push_back(std::move(message)); });
    listener->SendToKerno("in time");
    queue->Drain();
    listener->SendToKerno("queued when the queue went");
    const MainThreadQueue::Handle handle = queue->GetHandle();
    queue.reset();
    listener->SendToKerno("after the queue went");
    EXPECT_FALSE(handle.Post([&] { seen.push_back("never"); }));
    EXPECT_EQ(seen, std::vector<std::string>{"in time"});
}

}  // namespace
}  // namespace platform::races
