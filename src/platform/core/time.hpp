#pragma once

#include <cstdint>

namespace platform {

// The engine's clocks. Scaled values follow the time scale (0 freezes game time, while frames
// still count); unscaled values follow the real frame time.
class Time {
  public:
    // The longest frame the game clock takes in one step unless a game sets another.
    static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;

    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled game time since the run started, in seconds. Double, so long runs keep precision.
    double GameTime() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 1e-4f ? step : 1e-4f; }
    // Frames started since the run began; the first frame is 1.
    std::uint64_t FrameCount() const { return frameCount_; }
    // Frames per second the backend should aim for; 0 or less means as fast as it can.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // The longest frame the game clock takes in one step, so a stall does not run hundreds of
    // fixed steps; a longer frame is taken as this long (before the time scale applies).
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds > 1e-3f ? seconds : 1e-3f; }

    // Called by the engine at the start of every frame.
    void BeginFrame(float unscaledFrameTime) {
        const float frame = unscaledFrameTime > 0.0f ? unscaledFrameTime : 0.0f;
        unscaledDeltaTime_ = frame;
        deltaTime_ = (frame < maximumDeltaTime_ ? frame : maximumDeltaTime_) * timeScale_;
        unscaledTime_ += frame;
        time_ += deltaTime_;
        ++frameCount_;
    }

    void Reset() { *this = Time{}; }

  private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = kDefaultMaximumDeltaTime;
    std::uint64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
};

}  // namespace platform
