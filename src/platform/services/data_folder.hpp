#pragma once

#include <filesystem>
#include <functional>

namespace platform {

// Where the game keeps the player's files: $XDG_DATA_HOME/tolvane, else ~/.local/share/tolvane.
std::filesystem::path DefaultDataFolder();
// The same rule with the environment read through `lookup`. XDG_DATA_HOME counts only when it is
// an absolute path, as the XDG rules say; without HOME the folder is relative to the working one.
std::filesystem::path DataFolderFromEnvironment(const std::function<const char*(const char*)>& lookup);

}  // namespace platform
