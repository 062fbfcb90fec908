#pragma once

#include <functional>
#include <string>

#include "app/command_line.hpp"
#include "app/settings.hpp"

namespace app {

struct RunLoop;

// Opens a window, loads `scene` and plays until the player quits; returns the exit code. The
// program passes one when it is built with the window backend.
using WindowRunner = std::function<int(RunLoop& loop, const std::string& scene, const Settings& settings)>;

// Plays the game as the options say, in a window when one is given and not --headless; returns
// the process exit code.
int RunGame(const Options& options, const WindowRunner& window = {});

// The scene a run starts in: the requested one, else the boot scene, else (while the boot scene
// does not exist) the level a first run owns, else the empty scene.
inline constexpr const char* kBootScene = "Splash";
inline constexpr const char* kFirstLevel = "Shopping";
inline constexpr const char* kEmptyScene = "Empty";

}  // namespace app
