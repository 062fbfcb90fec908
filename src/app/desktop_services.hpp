#pragma once

#include <filesystem>
#include <memory>

#include "app/settings.hpp"
#include "platform/services/services.hpp"

namespace app {

// The services a desktop player's game uses, wired from the settings in force.
std::unique_ptr<platform::Services> MakeDesktopServices(const std::filesystem::path& dataDir,
                                                        const Settings& settings);

}  // namespace app
