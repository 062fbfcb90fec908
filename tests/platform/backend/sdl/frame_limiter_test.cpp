#ifdef TOLVANE_HAS_WINDOW

#include "platform/backend/sdl/frame_limiter.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "sdl_test_support.hpp"

namespace platform {
namespace {

using namespace std::chrono_literals;
using sdl_test::ManualClock;

constexpr auto kSixtieth = std::chrono::nanoseconds{1'000'000'000 / 60};

class FrameLimiterTest : public ::testing::Test {
  protected:
    // One frame: `work` passes, then the limiter ends the frame.
    double Frame(std::chrono::nanoseconds work, int fps) {
        clock.now += work;
        return limiter.EndFrame(fps);
    }

    ManualClock clock;
    FrameLimiter limiter{clock};
};

TEST_F(FrameLimiterTest, AQuickFrameWaitsOutTheRestOfItsSlot) {
    const double seconds = Frame(5ms, 60);
    EXPECT_EQ(clock.slept, kSixtieth - 5ms);
    EXPECT_NEAR(seconds, 1.0 / 60.0, 1e-9);
    EXPECT_DOUBLE_EQ(limiter.LastFrameSeconds(), seconds);
}

TEST_F(FrameLimiterTest, ZeroOrNegativeRatesRunFreely) {
    for (const int fps : {0, -1}) {
        const double seconds = Frame(3ms, fps);
        EXPECT_EQ(clock.sleeps, 0);
        EXPECT_NEAR(seconds, 0.003, 1e-9);
    }
}

TEST_F(FrameLimiterTest, FramesSlightlyOverTheirSlotKeepTheAverageRate) {
    // 17 ms and 5 ms frames in turn: the short ones make up for the long ones.
    for (int i = 0; i < 60; ++i) Frame(i % 2 == 0 ? 17ms : 5ms, 60);
    EXPECT_NEAR(std::chrono::duration<double>(clock.now - 1s).count(), 1.0, 1e-6);
}

TEST_F(FrameLimiterTest, AStallStartsAFreshScheduleInsteadOfRushingToCatchUp) {
    Frame(5ms, 60);
    const double stalled = Frame(200ms, 60);
    EXPECT_NEAR(stalled, 0.2, 1e-9);
    const auto before = clock.slept;
    const double next = Frame(5ms, 60);
    EXPECT_EQ(clock.slept - before, kSixtieth - 5ms) << "the frame after a stall is a whole slot again";
    EXPECT_NEAR(next, 1.0 / 60.0, 1e-9);
}

TEST_F(FrameLimiterTest, OversleepingDoesNotDriftTheRate) {
    clock.oversleep = 2ms;  // every wait lasts 2 ms longer than asked
    for (int i = 0; i < 30; ++i) Frame(1ms, 30);
    // 30 frames at 30 per second: one second and the last frame's oversleep, never 30 of them.
    EXPECT_NEAR(std::chrono::duration<double>(clock.now - 1s).count(), 1.0 + 0.002, 1e-6);
}

TEST_F(FrameLimiterTest, ANewRateTakesEffectAtTheNextFrame) {
    Frame(1ms, 60);
    const double slow = Frame(1ms, 20);
    EXPECT_NEAR(slow, 1.0 / 20.0, 1e-9);
    const double free = Frame(1ms, 0);
    EXPECT_NEAR(free, 0.001, 1e-9);
}

// The window paces itself with the engine's target rate and reports the frame's time.
class SdlFramePacingTest : public sdl_test::SdlFixture {};

TEST_F(SdlFramePacingTest, PresentKeepsToTheEnginesTargetRate) {
    engine->GetTime().SetTargetFrameRate(30);
    Step();
    const auto start = clock.now;
    Step(3);
    EXPECT_EQ(clock.now - start, 3 * std::chrono::nanoseconds{1'000'000'000 / 30});
    EXPECT_NEAR(backend->NextFrameTime(), 1.0f / 30.0f, 1e-6f);
    engine->GetTime().SetTargetFrameRate(0);
    const int sleeps = clock.sleeps;
    Step(3);
    EXPECT_EQ(clock.sleeps, sleeps);
}

}  // namespace
}  // namespace platform

#endif  // TOLVANE_HAS_WINDOW
