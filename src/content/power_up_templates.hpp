#pragma once

#include <vector>

#include "content/level_sounds.hpp"
#include "platform/core/engine.hpp"

namespace content {

// The four power-ups a level can place in its queue: freeze, automatic play, refill and revive,
// each with its own shape, colour, sound and scrolling aura.
std::vector<platform::Template> MakePowerUpTemplates(const LevelSounds& sounds);

}  // namespace content
