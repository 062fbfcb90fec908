#include "platform/input/input.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {
namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames{"Escape",
                                                                                       "Pause",
                                                                                       "LeftArrow",
                                                                                       "RightArrow",
                                                                                       "UpArrow",
                                                                                       "DownArrow",
                                                                                       "Return",
                                                                                       "Space",
                                                                                       "Backspace",
                                                                                       "Tab",
                                                                                       "A",
                                                                                       "D",
                                                                                       "S",
                                                                                       "W",
                                                                                       "JoystickButton0",
                                                                                       "JoystickButton1",
                                                                                       "JoystickButton2",
                                                                                       "JoystickButton3"};

// A stick must leave this band before the axis counts as pressed, so drift is not a press.
constexpr float kDeadZone = 0.5f;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (EqualsIgnoringCase(kKeyNames[i], name)) return static_cast<Key>(i);
    }
    // Common spellings people write in scripts.
    if (EqualsIgnoringCase(name, "Left")) return Key::LeftArrow;
    if (EqualsIgnoringCase(name, "Right")) return Key::RightArrow;
    if (EqualsIgnoringCase(name, "Up")) return Key::UpArrow;
    if (EqualsIgnoringCase(name, "Down")) return Key::DownArrow;
    if (EqualsIgnoringCase(name, "Enter")) return Key::Return;
    if (EqualsIgnoringCase(name, "Esc")) return Key::Escape;
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    return kKeyNames[static_cast<std::size_t>(key)];
}

void Input::BeginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    horizontalPressed_ = false;
    pointerEvents_.clear();
}

void Input::SetKey(Key key, bool down) {
    const std::size_t i = Index(key);
    if (down && !down_[i]) pressed_[i] = true;
    if (!down && down_[i]) released_[i] = true;
    down_[i] = down;
}

void Input::SetHorizontalAxis(float value) {
    horizontal_ = Clamp(value, -1.0f, 1.0f);
    const bool held = horizontal_ <= -kDeadZone || horizontal_ >= kDeadZone;
    if (held && !horizontalHeld_) horizontalPressed_ = true;
    horizontalHeld_ = held;
}

void Input::AddPointerEvent(const PointerEvent& event) {
    pointerEvents_.push_back(event);
}

void Input::SetJoystickNames(std::vector<std::string> names) {
    deviceJoysticks_ = std::move(names);
    JoinJoystickNames();
}

void Input::SetScriptedJoystickNames(std::vector<std::string> names) {
    scriptedJoysticks_ = std::move(names);
    JoinJoystickNames();
}

void Input::JoinJoystickNames() {
    joysticks_ = deviceJoysticks_;
    joysticks_.insert(joysticks_.end(), scriptedJoysticks_.begin(), scriptedJoysticks_.end());
}

void Input::ClearKeysAndAxis() {
    down_.fill(false);
    pressed_.fill(false);
    released_.fill(false);
    horizontal_ = 0.0f;
    horizontalHeld_ = false;
    horizontalPressed_ = false;
}

bool Input::IsHorizontal(std::string_view name) {
    return name == "Horizontal";
}

float Input::GetAxis(std::string_view axis) const {
    return IsHorizontal(axis) ? horizontal_ : 0.0f;
}

float Input::GetAxisRaw(std::string_view axis) const {
    if (!IsHorizontal(axis)) return 0.0f;
    if (horizontal_ <= -kDeadZone) return -1.0f;
    if (horizontal_ >= kDeadZone) return 1.0f;
    return 0.0f;
}

bool Input::GetButtonDown(std::string_view button) const {
    return IsHorizontal(button) && horizontalPressed_;
}
bool Input::GetButton(std::string_view button) const {
    return IsHorizontal(button) && horizontalHeld_;
}

bool Input::AnyControllerConnected() const {
    return std::any_of(joysticks_.begin(), joysticks_.end(), [](const std::string& n) { return !n.empty(); });
}

bool Input::AnyKeyDown() const {
    return std::any_of(pressed_.begin(), pressed_.end(), [](bool b) { return b; }) || horizontalPressed_;
}

float StickValue(float raw) {
    constexpr float kStickDeadZone = 0.2f;
    const float value = Clamp(raw, -1.0f, 1.0f);
    if (std::abs(value) < kStickDeadZone) return 0.0f;
    return std::copysign((std::abs(value) - kStickDeadZone) / (1.0f - kStickDeadZone), value);
}

float PadHorizontal(bool left, bool right, float stick) {
    if (left != right) return left ? -1.0f : 1.0f;
    return stick;
}

}  // namespace platform
