#pragma once

#include "content/level_catalog.hpp"

namespace platform {
class Engine;
}

namespace content {

// The level's background life and themed props: elves, reindeer and Father Christmas at Christmas,
// the ghost and the pumpkins at Halloween, blinking projectors where the level has stage lights.
void AddScenery(platform::Engine& engine, const LevelTheme& theme);

}  // namespace content
