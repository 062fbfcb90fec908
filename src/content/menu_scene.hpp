#pragma once

namespace platform {
class Engine;
}

namespace content {

// Registers the boot scene "Splash" and the menu scene "Menu".
void RegisterMenuScenes(platform::Engine& engine);

// What the boot makes for the whole run and the menu relies on (the interface sounds, the
// publisher bridge, the advert controller), made now if missing, so the menu started on its own
// works fully.
void EnsureMenuRunObjects(platform::Engine& engine);

}  // namespace content
