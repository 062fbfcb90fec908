#pragma once

#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "platform/input/input.hpp"

namespace platform {

// Input a script, the bot or a test injects into the game, queued frame by frame: a tap goes down
// in the next frame and comes up in the one after, as a real one would. The engine owns the one
// queue (Engine::GetScriptedInput) and applies it at step 1, after what the backend delivered, so
// it reaches the game the same way whichever backend drives the frame.
class ScriptedInput {
  public:
    // Down in the next frame, up in the one after: GetKeyDown is true for exactly one frame.
    void PressKey(Key key);
    void HoldKey(Key key);
    void ReleaseKey(Key key);
    // A pad pushed to `value` (-1..1) for the next frame, then let go.
    void PushHorizontalAxis(float value);
    // A tap in window pixels (origin top left): Down in the next frame, Up in the one after.
    void PointerPress(const Vec2& windowPixels, int pointerId = 0);
    // A finger put down at `from` in the next frame and lifted at `to` in the one after.
    void PointerSwipe(const Vec2& from, const Vec2& to, int pointerId = 0);
    // Fills the first empty controller slot (or a new one) with `name`, from the next frame on.
    void ConnectGamepad(std::string name);
    // Empties the last filled slot; the slot stays, as a player's joystick list keeps it.
    void DisconnectGamepad();

    // Applies the changes due in this frame (the engine does, at step 1).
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
    std::vector<std::string> gamepads_;
    bool gamepadsChanged_ = false;
};

}  // namespace platform
