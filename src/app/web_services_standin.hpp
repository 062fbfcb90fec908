#pragma once

#include <memory>

#include "app/settings.hpp"
#include "platform/services/services.hpp"

namespace platform {
class Engine;
}

namespace app {

// Temporary: memory-only services until the browser's own are wired.
std::unique_ptr<platform::Services> MakeWebServices(const Settings& settings);
void ShowWebServicesInGame(platform::Engine& engine);

}  // namespace app
