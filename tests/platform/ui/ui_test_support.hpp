#pragma once

#include <vector>

#include "platform/core/backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"

namespace platform::test {

// Feeds scripted input at step 1 of the next frame, as a window backend would. Tapped keys and
// the axis go back up on the frame after, so the same key can be tapped again.
// HeadlessBackend cannot stand in: its PointerPress puts Down and Up in two frames at one spot,
// while these tests need both in one frame, at different spots, or on their own.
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
    void RequestScreenshot(const std::string&) override {}
    void RenderUi(Engine&) override {}
    void Present(Engine&) override {}

  private:
    std::vector<Key> taps_;
    std::vector<Key> held_;
    float axis_ = 0.0f;
    std::vector<PointerEvent> pointers_;
};

}  // namespace platform::test
