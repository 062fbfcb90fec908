#pragma once

#include <filesystem>
#include <memory>

#include "app/settings.hpp"
#include "platform/services/data_folder_lock.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/services.hpp"

namespace platform {
class Engine;
}

namespace app {

// What the local game services know of the game, as a game network's console would: the
// achievements (from the game's definitions) and the boards, under the codes the game reports to.
platform::GameServicesCatalog GameServicesCatalogOf(const platform::Resources& resources,
                                                    const platform::GameConfig& config);

// The desktop's lock on a data folder, held while the returned object lives.
std::unique_ptr<platform::DataFolderLock> LockDesktopDataFolder(const std::filesystem::path& dataDir);

// The services a desktop player's game uses, wired from the settings in force.
std::unique_ptr<platform::Services> MakeDesktopServices(const std::filesystem::path& dataDir,
                                                        const Settings& settings);

// Once the engine runs: the local game services' views and the simulated host's adverts are drawn
// over the current scene.
void ShowDesktopServicesInGame(platform::Engine& engine);

}  // namespace app
