#include "platform/input/scripted_input.hpp"

#include <algorithm>

#include "platform/core/log.hpp"

namespace platform {

std::vector<ScriptedInput::Change>& ScriptedInput::Frame(std::size_t ahead) {
    while (frames_.size() <= ahead) frames_.emplace_back();
    return frames_[ahead];
}

void ScriptedInput::PressKey(Key key) {
    Frame(0).push_back(KeyChange{key, true});
    Frame(1).push_back(KeyChange{key, false});
}

void ScriptedInput::HoldKey(Key key) {
    Frame(0).push_back(KeyChange{key, true});
}

void ScriptedInput::ReleaseKey(Key key) {
    Frame(0).push_back(KeyChange{key, false});
}

void ScriptedInput::PushHorizontalAxis(float value) {
    Frame(0).push_back(AxisChange{value});
    Frame(1).push_back(AxisChange{0.0f});
}

void ScriptedInput::PointerPress(const Vec2& windowPixels, int pointerId) {
    Frame(0).push_back(PointerEvent{PointerPhase::Down, windowPixels, pointerId});
    Frame(1).push_back(PointerEvent{PointerPhase::Up, windowPixels, pointerId});
}

void ScriptedInput::PointerSwipe(const Vec2& from, const Vec2& to, int pointerId) {
    Frame(0).push_back(PointerEvent{PointerPhase::Down, from, pointerId});
    Frame(1).push_back(PointerEvent{PointerPhase::Up, to, pointerId});
}

void ScriptedInput::ConnectGamepad(std::string name) {
    if (name.empty()) name = "Gamepad";  // an empty slot is one that went away
    Log::Write("Input: game controller connected: " + name);
    const auto empty = std::find(gamepads_.begin(), gamepads_.end(), std::string{});
    if (empty != gamepads_.end()) {
        *empty = std::move(name);
    } else {
        gamepads_.push_back(std::move(name));
    }
    gamepadsChanged_ = true;
}

void ScriptedInput::DisconnectGamepad() {
    const auto last =
        std::find_if(gamepads_.rbegin(), gamepads_.rend(), [](const std::string& n) { return !n.empty(); });
    if (last == gamepads_.rend()) return;
    Log::Write("Input: game controller disconnected: " + *last);
    last->clear();
    gamepadsChanged_ = true;
}

void ScriptedInput::ApplyTo(Input& input) {
    if (gamepadsChanged_) {
        input.SetScriptedJoystickNames(gamepads_);
        gamepadsChanged_ = false;
    }
    if (frames_.empty()) return;
    for (const Change& change : frames_.front()) {
        if (const auto* key = std::get_if<KeyChange>(&change)) {
            input.SetKey(key->key, key->down);
        } else if (const auto* axis = std::get_if<AxisChange>(&change)) {
            input.SetHorizontalAxis(axis->value);
        } else {
            input.AddPointerEvent(std::get<PointerEvent>(change));
        }
    }
    frames_.pop_front();
}

}  // namespace platform
