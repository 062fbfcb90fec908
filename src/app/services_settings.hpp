#pragma once

#include <optional>

#include "app/settings.hpp"
#include "platform/services/device.hpp"
#include "platform/services/game_config.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/online_game_services.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/simulated_host_activity.hpp"

namespace platform {
class Engine;
}

namespace tolvane {
class ConquistasManager;
}

namespace app {

// What the settings in force say about the services, read the same way by the desktop's and the
// browser's wiring.

// "none", "carrier" or "lan" (the setting "network_reachability").
platform::NetworkReachability ReachabilityFrom(const std::string& name);
platform::LocalGameServicesSettings GameServicesSettings(const Settings& settings);
// The online game services' settings when "game_services.url" names a server (http or https);
// nullopt, the local services, when it is empty or names something else (logged).
std::optional<platform::OnlineGameServicesSettings> OnlineGameServicesSettingsOf(const Settings& settings);
platform::SimulatedHostSettings HostSettings(const Settings& settings);
// Every setting of the table, as the game's logic reads them.
std::shared_ptr<platform::GameConfig> ConfigFrom(const Settings& settings);

// What the local game services know of the game, as a game network's console would: the
// achievements (the run's own definitions, read once) and the boards, under the codes the game
// reports to.
platform::GameServicesCatalog GameServicesCatalogOf(const tolvane::ConquistasManager& achievements,
                                                    const platform::GameConfig& config);

// Once the engine runs: the local game services' views and the simulated host's adverts are drawn
// over the current scene.
void ShowLocalServicesInGame(platform::Engine& engine);

}  // namespace app
