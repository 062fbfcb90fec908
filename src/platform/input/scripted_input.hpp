#pragma once

#include <deque>
#include <variant>
#include <vector>

#include "platform/input/input.hpp"

namespace platform {

// Input a script or a test injects into a backend, queued frame by frame: a tap goes down in the
// next frame and comes up in the one after, as a real one would. Both backends feed it into the
// engine's input at the start of their frame.
class ScriptedInput {
  public:
    void PressKey(Key key);
    void HoldKey(Key key);
    void ReleaseKey(Key key);
    // A push of the "Horizontal" axis for one frame.
    void PushHorizontalAxis(float value);
    void PointerPress(const Vec2& windowPixels, int pointerId);
    // A finger put down at `from` in the next frame and lifted at `to` in the one after.
    void PointerSwipe(const Vec2& from, const Vec2& to, int pointerId);

    // Applies the changes due in this frame; call at the start of each frame.
    void ApplyTo(Input& input);

  private:
    struct KeyChange {
        Key key;
        bool down;
    };
    struct AxisChange {
        float value;
    };
    using Change = std::variant<KeyChange, AxisChange, PointerEvent>;

    // frames_[0] goes into the next frame's input, frames_[1] into the one after, and so on.
    std::vector<Change>& Frame(std::size_t ahead);

    std::deque<std::vector<Change>> frames_;
};

}  // namespace platform
