#pragma once

#include "app/command_line.hpp"

namespace app {

// Plays the game as the options say; returns the process exit code.
int RunGame(const Options& options);

// The scene a run starts in: the requested one, else the boot scene, else (while the boot scene
// does not exist) the empty scene.
inline constexpr const char* kBootScene = "Splash";
inline constexpr const char* kEmptyScene = "Empty";

}  // namespace app
