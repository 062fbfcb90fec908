#pragma once

#include <string>

#include "app/run_loop.hpp"
#include "app/settings.hpp"

namespace app {

// The window backend's frame loop (see WindowRunner). Built only into the program, so the game's
// library and its tests never need a display.
int RunInWindow(RunLoop& loop, const std::string& scene, const Settings& config);

// Starts the window system before the run makes any thread of its own (the log's writer, the sound
// makers, ...): its start may fork, and a fork beside a running thread can leave the child waiting
// on a lock forever. Call it first thing in a run that will open a window.
void StartWindowSystem();

}  // namespace app
