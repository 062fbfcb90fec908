#pragma once

#include <filesystem>
#include <memory>

#include "app/services_settings.hpp"
#include "app/settings.hpp"
#include "platform/services/data_folder_lock.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/services.hpp"

namespace platform {
class Engine;
}

namespace tolvane {
class ConquistasManager;
}

namespace app {

// The desktop's lock on a data folder, held while the returned object lives.
std::unique_ptr<platform::DataFolderLock> LockDesktopDataFolder(const std::filesystem::path& dataDir);

// The services a desktop player's game uses, wired from the settings in force; the game services
// come once the engine runs (AttachGameServices). With `folderLock` (which must outlive them)
// the preference store reads and writes only while that lock holds the folder.
std::unique_ptr<platform::Services> MakeDesktopServices(const std::filesystem::path& dataDir,
                                                        const Settings& settings,
                                                        platform::DataFolderLock* folderLock = nullptr);

// The game services given to the running engine: the online ones where "game_services.url" names
// a server, else the local ones in the data folder. Their catalog comes
// from the run's own achievements manager, so the definitions are read (and a bad one logged)
// once a run.
void AttachGameServices(platform::Engine& engine, const std::filesystem::path& dataDir,
                        const Settings& settings);

// Once the engine runs: the local game services' views and the simulated host's adverts are drawn
// over the current scene.
void ShowDesktopServicesInGame(platform::Engine& engine);

}  // namespace app
