#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/backend.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/math/math.hpp"

namespace platform {

// Runs the engine with no window and no sound: for tests, servers and scripted runs. It has no
// input of its own: scripts and tests queue theirs on the engine (Engine::GetScriptedInput), which
// reaches the game at step 1 of the coming frames as on every backend; drawing only counts what
// would have been drawn.
class HeadlessBackend final : public Backend {
  public:
    HeadlessBackend() = default;
    HeadlessBackend(int width, int height) { SetScreenSize(width, height); }

    // --- The pretend window. Cameras' aspect and the UI's screen follow it from the next frame on.
    void SetScreenSize(int width, int height);
    // The pretend window's notch and bars, in pixels from each edge.
    void SetSafeArea(const Screen::Insets& insets) { safeArea_ = insets; }
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    // Nothing is drawn, so nothing is saved; says so in the log.
    void RequestScreenshot(const std::string& path) override;

    // --- What was drawn.
    std::uint64_t FramesPresented() const { return framesPresented_; }
    // Cameras drawn in the last presented frame.
    int CamerasDrawnLastFrame() const { return camerasLastFrame_; }
    std::uint64_t CamerasDrawnTotal() const { return camerasTotal_; }
    std::uint64_t UiPassesDrawn() const { return uiPasses_; }

    void PollInput(Engine& engine) override;
    void RenderCamera(Engine& engine, Camera& camera) override;
    void RenderUi(Engine& engine) override;
    void Present(Engine& engine) override;

  private:
    int width_ = 1280;
    int height_ = 720;
    Screen::Insets safeArea_{};
    int camerasThisFrame_ = 0;
    int camerasLastFrame_ = 0;
    std::uint64_t camerasTotal_ = 0;
    std::uint64_t framesPresented_ = 0;
    std::uint64_t uiPasses_ = 0;
};

}  // namespace platform
