#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `tolvane services list [--data-dir DIR]`: prints the local game services' store in `dataDir`
// (the player, each achievement with its state, each board's best scores) as plain lines. `args`
// are the words after "services", the data folder already taken out by the command line. The store
// is only read, never created. Results go to `out`, problems to `err`; returns the exit code.
int RunServicesCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                       std::ostream& out, std::ostream& err);

}  // namespace app
