#pragma once

#include <string>

#include "platform/input/input.hpp"

namespace app {

// What a script does to the backend that drives the game: keys, the gamepad, screenshots. Both
// backends offer these under the same names; ControlsOf adapts either one.
class BackendControls {
  public:
    virtual ~BackendControls() = default;
    virtual void PressKey(platform::Key key) = 0;
    virtual void SetHorizontalAxis(float value) = 0;
    virtual void ConnectGamepad(std::string name) = 0;
    virtual void DisconnectGamepad() = 0;
    virtual void RequestScreenshot(const std::string& path) = 0;
};

template <typename Backend>
class ControlsOf final : public BackendControls {
  public:
    explicit ControlsOf(Backend& backend) : backend_(backend) {}
    void PressKey(platform::Key key) override { backend_.PressKey(key); }
    void SetHorizontalAxis(float value) override { backend_.SetHorizontalAxis(value); }
    void ConnectGamepad(std::string name) override { backend_.ConnectGamepad(std::move(name)); }
    void DisconnectGamepad() override { backend_.DisconnectGamepad(); }
    void RequestScreenshot(const std::string& path) override { backend_.RequestScreenshot(path); }

  private:
    Backend& backend_;
};

}  // namespace app
