#pragma once

#include "content/level_catalog.hpp"
#include "content/level_sounds.hpp"
#include "platform/core/engine.hpp"

namespace content {

// The vehicle template of a level: one model in many colours, several models, or the sleigh,
// each with its coin icon, headlights for the night and a horn.
platform::Template MakeVehicleTemplate(const LevelTheme& theme, const LevelSounds& sounds);

}  // namespace content
