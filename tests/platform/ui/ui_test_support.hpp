#pragma once

#include <string>
#include <vector>

#include "platform/core/backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"

namespace platform::test {

// Feeds scripted input at step 1 of the next frame, as a window backend would. Tapped keys and
// the axis go back up on the frame after, so the same key can be tapped again.
class ScriptedBackend final : public Backend {
  public:
    void Tap(Key key) { taps_.push_back(key); }
    void PushAxis(float value) { axis_ = value; }
    void Pointer(PointerPhase phase, Vec2 windowPoint, int pointerId = 0) {
        pointers_.push_back(PointerEvent{phase, windowPoint, pointerId});
    }

    void PollInput(Engine& engine) override {
        Input& input = engine.GetInput();
        for (Key key : held_) input.SetKey(key, false);
        held_.clear();
        input.SetHorizontalAxis(axis_);
        axis_ = 0.0f;
        for (Key key : taps_) input.SetKey(key, true);
        held_.swap(taps_);
        for (const PointerEvent& event : pointers_) input.AddPointerEvent(event);
        pointers_.clear();
    }
    void RenderCamera(Engine&, Camera&) override {}
    void RenderUi(Engine&) override {}
    void Present(Engine&) override {}

  private:
    std::vector<Key> taps_;
    std::vector<Key> held_;
    float axis_ = 0.0f;
    std::vector<PointerEvent> pointers_;
};

// Collects log lines for the life of a test and keeps them off the console.
class LogCapture {
  public:
    LogCapture() {
        Log::SetQuiet(true);
        Log::SetCapture([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        Log::SetCapture({});
        Log::SetQuiet(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view line) const {
        for (const std::string& l : lines) {
            if (l == line) return true;
        }
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace platform::test
