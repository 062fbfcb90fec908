#pragma once

#include "content/services_overlay.hpp"
#include "platform/core/component.hpp"
#include "platform/input/input.hpp"

namespace platform {
class Engine;
}

namespace content {

// The per-frame side of a services view: it closes on Escape or the gamepad's first two buttons,
// which reach it through the engine's modal input while the game below sees none of them.
class ServicesOverlayView final : public platform::Component {
  public:
    void TakeInput(const platform::Input& input);
    // Goes at the end of the frame and gives the keys back to the game (or to the next overlay).
    // Closing twice is harmless.
    void Close();

  protected:
    void OnDestroy() override;
};

// A simulated advert on screen: a full-screen one goes by itself once its time (unscaled, so a
// paused match does not hold it) is up; the banner stays until hidden.
class HostAdvertView final : public platform::Component {
  public:
    platform::HostAdvertKind kind = platform::HostAdvertKind::Interstitial;
    double endsAt = 0.0;  // unscaled time

    bool CoversScreen() const { return kind != platform::HostAdvertKind::Banner; }
    void Close();

  protected:
    void Update() override;
    void OnDestroy() override;
};

// Hands the engine's modal input to the topmost overlay still shown (a full-screen advert over a
// services view), or gives it back to the game when none is left.
void RefreshModalInput(platform::Engine& engine);

}  // namespace content
