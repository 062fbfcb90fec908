#pragma once

#include <memory>

#include "app/settings.hpp"
#include "platform/services/services.hpp"

namespace platform {
class Engine;
}

namespace app {

// The services a browser player's game uses, wired from the settings in force: preferences and
// the local game services in the page's localStorage, requests through fetch, the simulated host
// answering from the page's timers, links in a new tab, and the local push notifications. The
// assets are the ones packed into the program (under TOLVANE_SOURCE_ASSETS). Browser build only.
std::unique_ptr<platform::Services> MakeWebServices(const Settings& settings);

// The local game services in the page's storage, given to the running engine. Their catalog comes
// from the run's own achievements manager, so the definitions are read once a run.
void AttachWebGameServices(platform::Engine& engine, const Settings& settings);

// Once the engine runs: the views and adverts over the current scene, as on the desktop.
void ShowWebServicesInGame(platform::Engine& engine);

}  // namespace app
