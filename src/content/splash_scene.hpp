#pragma once

namespace platform {
class Engine;
}

namespace content {

// The boot scene: a splash picture, the game's name, the loading bar and the TV prompt, with the
// boot controller (`Splash`) that fills the bar, warms up the services and loads "Menu".
void BuildSplash(platform::Engine& engine);

}  // namespace content
