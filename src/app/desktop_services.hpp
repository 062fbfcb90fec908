#pragma once

#include <filesystem>
#include <memory>

#include "app/services_settings.hpp"
#include "app/settings.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/services.hpp"

namespace platform {
class Engine;
}

namespace app {

// The services a desktop player's game uses, wired from the settings in force.
std::unique_ptr<platform::Services> MakeDesktopServices(const std::filesystem::path& dataDir,
                                                        const Settings& settings);

// Once the engine runs: the local game services' views and the simulated host's adverts are drawn
// over the current scene.
void ShowDesktopServicesInGame(platform::Engine& engine);

}  // namespace app
