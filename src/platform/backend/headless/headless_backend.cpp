#include "platform/backend/headless/headless_backend.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"

namespace platform {

void HeadlessBackend::PressKey(Key key) {
    scripted_.PressKey(key);
}

void HeadlessBackend::HoldKey(Key key) {
    scripted_.HoldKey(key);
}

void HeadlessBackend::ReleaseKey(Key key) {
    scripted_.ReleaseKey(key);
}

void HeadlessBackend::SetHorizontalAxis(float value) {
    scripted_.PushHorizontalAxis(value);
}

void HeadlessBackend::ConnectGamepad(std::string name) {
    const auto empty = std::find(gamepads_.begin(), gamepads_.end(), std::string{});
    if (empty != gamepads_.end()) {
        *empty = std::move(name);
    } else {
        gamepads_.push_back(std::move(name));
    }
    gamepadsChanged_ = true;
}

void HeadlessBackend::DisconnectGamepad() {
    const auto last =
        std::find_if(gamepads_.rbegin(), gamepads_.rend(), [](const std::string& n) { return !n.empty(); });
    if (last == gamepads_.rend()) return;
    last->clear();
    gamepadsChanged_ = true;
}

void HeadlessBackend::PointerPress(const Vec2& windowPixels, int pointerId) {
    scripted_.PointerPress(windowPixels, pointerId);
}

void HeadlessBackend::PointerSwipe(const Vec2& from, const Vec2& to, int pointerId) {
    scripted_.PointerSwipe(from, to, pointerId);
}

void HeadlessBackend::SetScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void HeadlessBackend::RequestScreenshot(const std::string& path) {
    Log::Write("Screenshot skipped in headless mode: " + path);
}

void HeadlessBackend::PollInput(Engine& engine) {
    Input& input = engine.GetInput();
    scripted_.ApplyTo(input);
    if (gamepadsChanged_) {
        input.SetJoystickNames(gamepads_);
        gamepadsChanged_ = false;
    }
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    for (Camera* camera : engine.Cameras()) camera->aspect = aspect;
    // Taps are in the pretend window's pixels, so the UI must lay out for that window too.
    engine.SetScreen(Screen{width_, height_, 96.0f, safeArea_});
}

void HeadlessBackend::RenderCamera(Engine& /*engine*/, Camera& /*camera*/) {
    ++camerasThisFrame_;
    ++camerasTotal_;
}

void HeadlessBackend::RenderUi(Engine& /*engine*/) {
    ++uiPasses_;
}

void HeadlessBackend::Present(Engine& /*engine*/) {
    ++framesPresented_;
    camerasLastFrame_ = camerasThisFrame_;
    camerasThisFrame_ = 0;
}

}  // namespace platform
