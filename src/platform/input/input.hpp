#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.hpp"

namespace platform {

// Keys the game and its scripts can name. Names are case-insensitive ("Escape", "LeftArrow").
enum class Key : std::uint8_t {
    Escape,
    Pause,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Return,
    Space,
    Backspace,
    Tab,
    A,
    D,
    S,
    W,
    JoystickButton0,
    JoystickButton1,
    JoystickButton2,
    JoystickButton3,
    Count
};

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class PointerPhase : std::uint8_t { Down, Up };

// A mouse button or a finger, in window pixels (origin top left).
struct PointerEvent {
    PointerPhase phase;
    Vec2 position;
    int pointerId = 0;
};

// This frame's input. The backend writes it at the start of the frame (step 1); the game reads it.
class Input {
  public:
    // Backend side.
    void BeginFrame();  // clears this frame's went-down and went-up marks and pointer events
    void SetKey(Key key, bool down);
    // The "Horizontal" virtual axis, from a stick or pad: -1 left .. 1 right.
    void SetHorizontalAxis(float value);
    void AddPointerEvent(const PointerEvent& event);
    // The controllers the device has, and those a script or a test plugged in; the game sees the
    // device's first, then the script's.
    void SetJoystickNames(std::vector<std::string> names);
    void SetScriptedJoystickNames(std::vector<std::string> names);
    // Forgets every key (held, went down, went up) and the Horizontal axis, so the game sees none of
    // them; pointer events and the controllers' names stay.
    void ClearKeysAndAxis();

    // Game side.
    bool GetKey(Key key) const { return down_[Index(key)]; }
    bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
    bool GetKeyUp(Key key) const { return released_[Index(key)]; }
    float GetAxis(std::string_view axis) const;
    float GetAxisRaw(std::string_view axis) const;
    // The axis button went down this frame (the axis left its dead zone).
    bool GetButtonDown(std::string_view button) const;
    bool GetButton(std::string_view button) const;
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }
    // Names of connected game controllers; empty entries stand for ones that went away.
    const std::vector<std::string>& GetJoystickNames() const { return joysticks_; }
    bool AnyControllerConnected() const;
    bool AnyKeyDown() const;

  private:
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    static bool IsHorizontal(std::string_view name);
    void JoinJoystickNames();

    std::array<bool, kKeyCount> down_{};
    std::array<bool, kKeyCount> pressed_{};
    std::array<bool, kKeyCount> released_{};
    float horizontal_ = 0.0f;
    bool horizontalHeld_ = false;
    bool horizontalPressed_ = false;
    std::vector<PointerEvent> pointerEvents_;
    std::vector<std::string> deviceJoysticks_;
    std::vector<std::string> scriptedJoysticks_;
    std::vector<std::string> joysticks_;  // both, as the game sees them
};

// For backends reading game controllers. A stick's position (-1..1) with its resting wobble taken
// out: 0 near the centre, and rescaled past the dead zone so it still reaches every value to 1.
float StickValue(float raw);
// One controller's "Horizontal" push: a held d-pad side beats its stick.
float PadHorizontal(bool left, bool right, float stick);
// The "Horizontal" of several controllers: the one pushed furthest wins (each pad's push as
// PadHorizontal gives it). `pushOf(pad)` is that pad's push.
template <typename Pads, typename PushOf>
float FurthestPush(const Pads& pads, PushOf pushOf) {
    float axis = 0.0f;
    for (const auto& pad : pads) {
        const float value = pushOf(pad);
        if ((value < 0.0f ? -value : value) > (axis < 0.0f ? -axis : axis)) axis = value;
    }
    return axis;
}

}  // namespace platform
