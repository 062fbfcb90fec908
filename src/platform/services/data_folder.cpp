#include "platform/services/data_folder.hpp"

#include <cstdlib>

#include "platform/core/log.hpp"

namespace platform {

std::filesystem::path DataFolderFromEnvironment(const std::function<const char*(const char*)>& lookup) {
    const char* dataHome = lookup("XDG_DATA_HOME");
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / "tolvane";
    }
    const char* home = lookup("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / "tolvane";
    Log::Write(
        "data folder: neither XDG_DATA_HOME nor HOME is set; using tolvane-data in the working folder");
    return "tolvane-data";
}

std::filesystem::path DefaultDataFolder() {
    return DataFolderFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace platform
