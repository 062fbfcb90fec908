#pragma once

#include <string>

#include "app/run_loop.hpp"
#include "app/settings.hpp"

namespace app {

// The window backend's frame loop (see WindowRunner). Built only into the program, so the game's
// library and its tests never need a display.
int RunInWindow(RunLoop& loop, const std::string& scene, const Settings& config);

// Starts the window system: the `start` of the program's WindowDriver.
void StartWindowSystem();

}  // namespace app
