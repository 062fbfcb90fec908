#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// The preference store's file inside a data folder.
std::filesystem::path PreferencesFile(const std::filesystem::path& dataDir);

// `tolvane prefs list | get KEY | set-int KEY N | set-string KEY TEXT | delete KEY`.
// Prints results to `out` and problems to `err`; returns the process exit code.
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace app
