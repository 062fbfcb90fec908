#pragma once

#include "platform/services/host_activity.hpp"
#include "platform/services/local_game_services.hpp"

namespace platform {
class Engine;
}

namespace content {

// Shows `view` over whatever scene is loaded, until closed by its button "btFecharServicos", the Escape key
// or the gamepad (joystick button 0 or 1). It survives scene loads only until closed; opening another view
// replaces it. While shown, the game below gets no keys, no gamepad and no presses.
void ShowServicesView(platform::Engine& engine, platform::ServicesView view);

// The simulated host's adverts: an interstitial or a video covers the screen (objects named
// "anuncioSimulado") for `seconds` of unscaled time and then goes; the banner is a strip at the bottom edge
// ("bannerSimulado") that takes no input and stays until HideHostBanner.
void ShowHostAdvert(platform::Engine& engine, platform::HostAdvertKind kind, double seconds);
void HideHostBanner(platform::Engine& engine);

}  // namespace content
