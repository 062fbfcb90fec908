#pragma once

#include "platform/render/picture_table.hpp"

namespace platform {
class Engine;
}

namespace content {

// The game's UI pictures drawn by code (the pointing hand, stars, arrows, icons), under the names
// the HUDs use ("hud/mao", "hud/estrela", ...).
platform::PictureBatch DrawHudPictures();
// Starts drawing them on another thread (see StartInBackground); the engine's picture table takes them when
// they are done, or waits for them when one is asked for earlier.
void RegisterPictures(platform::Engine& engine);

}  // namespace content
