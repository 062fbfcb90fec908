#pragma once

namespace platform {
class Engine;
}

namespace content {

// The match's heads-up display, registered as the template "HUD/HUDGame": a canvas with every
// widget of the match HUD, each object named after the HUD field that holds it.
void RegisterMatchHud(platform::Engine& engine);

}  // namespace content
