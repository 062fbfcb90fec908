#include "platform/backend/headless/headless_backend.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"

namespace platform {

void HeadlessBackend::SetScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void HeadlessBackend::RequestScreenshot(const std::string& path) {
    Log::Write("Screenshot skipped in headless mode: " + path);
}

void HeadlessBackend::PollInput(Engine& engine) {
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
