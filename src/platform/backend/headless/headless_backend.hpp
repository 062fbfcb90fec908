#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/backend.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/math/math.hpp"

namespace platform {

// Runs the engine with no window and no sound: for tests, servers and scripted runs. Input is
// injected ahead of time and reaches the game at step 1 of the coming frames, just as a window's
// would; drawing only counts what would have been drawn.
class HeadlessBackend final : public Backend {
  public:
    HeadlessBackend() = default;
    HeadlessBackend(int width, int height) { SetScreenSize(width, height); }

    // --- Input for the coming frames. Each takes effect in the next frame's input.
    // Down in the next frame, up in the one after: GetKeyDown is true for exactly one frame.
    void PressKey(Key key);
    void HoldKey(Key key);
    void ReleaseKey(Key key);
    // A pad pushed to `value` (-1..1) for the next frame, then let go.
    void SetHorizontalAxis(float value);
    // Fills the first empty controller slot (or a new one) with `name`.
    void ConnectGamepad(std::string name);
    // Empties the last filled slot; the slot stays, as a player's joystick list keeps it.
    void DisconnectGamepad();
    // A tap in window pixels (origin top left): Down in the next frame, Up in the one after.
    void PointerPress(const Vec2& windowPixels, int pointerId = 0);
    // A finger down at `from` in the next frame, lifted at `to` in the one after.
    void PointerSwipe(const Vec2& from, const Vec2& to, int pointerId = 0);

    // --- The pretend window. Cameras' aspect and the UI's screen follow it from the next frame on.
    void SetScreenSize(int width, int height);
    // The pretend window's notch and bars, in pixels from each edge.
    void SetSafeArea(const Screen::Insets& insets) { safeArea_ = insets; }
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    // Nothing is drawn, so nothing is saved; says so in the log.
    void RequestScreenshot(const std::string& path);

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
    ScriptedInput scripted_;

    std::vector<std::string> gamepads_;
    bool gamepadsChanged_ = false;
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
