#pragma once

#include <string>

#include "platform/core/component.hpp"

namespace platform {
class Engine;
class GameObject;
class Text;
}  // namespace platform

namespace content {

// Tells the player when progress is not being kept: a strip across the top of the screen, over
// the menu and the match, for a few seconds after each save that failed and at the start of a run
// whose store could not be read. It watches the preference store's status; presses go through it.
class SaveNotice final : public platform::Component {
  public:
    static constexpr double kSeconds = 6.0;

    platform::GameObject* strip = nullptr;
    platform::Text* text = nullptr;

  protected:
    void Update() override;

  private:
    // `cause`, when given, is what the store said: for the log only.
    void Show(std::string message, const std::string& cause = {});

    int failuresSeen_ = 0;
    bool savingOffShown_ = false;
    double hideAt_ = 0.0;  // unscaled time
};

// Puts the notice in place for the whole run; it survives scene loads.
void WatchSaving(platform::Engine& engine);

}  // namespace content
