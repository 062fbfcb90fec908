#pragma once

namespace platform {
class Engine;
}

namespace content {

// Draws the game's UI pictures by code (the pointing hand, stars, arrows, icons) and registers them
// in the engine's picture table under the names the HUDs use ("hud/mao", "hud/estrela", ...).
void RegisterPictures(platform::Engine& engine);

}  // namespace content
