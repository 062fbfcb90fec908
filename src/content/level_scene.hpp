#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "content/level_catalog.hpp"
#include "content/level_sounds.hpp"
#include "platform/core/engine.hpp"

namespace content {

// What a level is built from besides its theme's numbers and looks. Each part left empty is the
// shipped one, so a test swaps only what it must control and plays the rest as shipped.
struct LevelParts {
    std::optional<LevelSounds> sounds;                        // empty: the theme's own
    platform::Template vehicle;                               // empty: the theme's vehicle
    std::optional<std::vector<platform::Template>> powerUps;  // empty: the four shipped ones
    // The background life and themed props; empty: the theme's own scenery.
    std::function<void(platform::Engine&, const LevelTheme&)> scenery;
};

// Builds one level scene: the checkpoint and its gates, the match controller and the level
// configuration with the theme's numbers, the decorations and the scenery.
void BuildLevel(platform::Engine& engine, const LevelTheme& theme, const LevelParts& parts = {});

// Registers the five level scenes ("Porto", "Militar", "Shopping", "Halloween", "Natal").
void RegisterLevels(platform::Engine& engine);

// What the boot would have made for the whole run and a level relies on (the interface sounds and
// the publisher bridge), made now if missing, so a level started on its own works fully.
void EnsureRunObjects(platform::Engine& engine);

}  // namespace content
