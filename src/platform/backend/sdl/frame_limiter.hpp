#pragma once

#include <chrono>

namespace platform {

// Where the frame limiter reads the time and waits. The window uses the steady clock; tests give
// one they move by hand, so pacing is checked without a wall clock.
class FrameClock {
  public:
    virtual ~FrameClock() = default;
    virtual std::chrono::nanoseconds Now() = 0;
    virtual void SleepFor(std::chrono::nanoseconds duration) = 0;
};

class SteadyFrameClock final : public FrameClock {
  public:
    std::chrono::nanoseconds Now() override;
    void SleepFor(std::chrono::nanoseconds duration) override;
};

// Keeps frames at least 1/targetFrameRate apart. It paces from deadlines rather than from the end
// of the last wait, so oversleeping does not drift the rate, and a frame that ran late starts a
// fresh schedule instead of rushing the next frames to catch up. The display's refresh rate is never
// used: some drivers report 0 or a wrong value.
class FrameLimiter {
  public:
    explicit FrameLimiter(FrameClock& clock);

    // Called once per frame after the picture is shown. Waits when the frame came early; 0 or a
    // negative rate means no waiting. Returns the seconds since the previous call (the first call
    // measures from construction).
    double EndFrame(int targetFrameRate);
    // What the last EndFrame returned; before any, one frame at 60 per second.
    double LastFrameSeconds() const { return lastFrameSeconds_; }

  private:
    FrameClock& clock_;
    std::chrono::nanoseconds last_;
    std::chrono::nanoseconds deadline_;
    double lastFrameSeconds_ = 1.0 / 60.0;
};

}  // namespace platform
