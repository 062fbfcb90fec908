#pragma once

#include <span>

#include "content/level_catalog.hpp"

namespace platform {
class Engine;
}

namespace content {

// Builds the menu scene: the carousel of `themes` in their order, the menu's HUD, the shop and the
// controller. The game shows every level of the catalog.
void BuildMenu(platform::Engine& engine, std::span<const LevelTheme> themes = LevelThemes());

// Registers the boot scene "Splash" and the menu scene "Menu".
void RegisterMenuScenes(platform::Engine& engine);

// What the boot makes for the whole run and the menu relies on (the interface sounds, the
// publisher bridge, the advert controller), made now if missing, so the menu started on its own
// works fully.
void EnsureMenuRunObjects(platform::Engine& engine);

}  // namespace content
