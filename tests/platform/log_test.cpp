#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/main_thread_queue.hpp"

namespace platform {
namespace {

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<int> ran;
    queue.Post([&] {
        ran.push_back(1);
        queue.Post([&] { ran.push_back(2); });
    });
    queue.Drain();
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_FALSE(queue.Empty());
    queue.Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(Log, EveryEntryIsExactlyOneLine) {
    std::vector<std::string> lines;
    Log::SetQuiet(true);
    Log::SetCapture([&](std::string_view line) { lines.emplace_back(line); });
    Log::Write("reply was: ok\r\nInjected line");
    Log::SetCapture({});
    Log::SetQuiet(false);
    EXPECT_EQ(lines, std::vector<std::string>{"reply was: ok  Injected line"});
}

}  // namespace
}  // namespace platform
