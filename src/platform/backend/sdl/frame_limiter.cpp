#include "platform/backend/sdl/frame_limiter.hpp"

#include <thread>

namespace platform {

std::chrono::nanoseconds SteadyFrameClock::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyFrameClock::SleepFor(std::chrono::nanoseconds duration) {
    if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

FrameLimiter::FrameLimiter(FrameClock& clock) : clock_(clock), last_(clock.Now()), deadline_(last_) {}

double FrameLimiter::EndFrame(int targetFrameRate) {
    std::chrono::nanoseconds now = clock_.Now();
    if (targetFrameRate > 0) {
        const std::chrono::nanoseconds period{1'000'000'000LL / targetFrameRate};
        deadline_ += period;
        if (deadline_ > now) {
            clock_.SleepFor(deadline_ - now);
            now = clock_.Now();
        } else if (now - deadline_ >= period) {
            // More than a frame late: start over from now rather than hurrying to catch up.
            deadline_ = now;
        }
    } else {
        deadline_ = now;
    }
    lastFrameSeconds_ = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return lastFrameSeconds_;
}

}  // namespace platform
