#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `tolvane services list [--data-dir DIR]`: prints the local game services' store (the player,
// each achievement with its state, each board's best scores) as plain lines. `args` are the words
// after "services". Without --data-dir the default data folder is read. The store is only read,
// never created. Results go to `out`, problems to `err`; returns the process exit code.
int RunServicesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The same with the data folder already chosen by the caller (`args`: just the verb, "list").
int RunServicesCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                       std::ostream& out, std::ostream& err);

}  // namespace app
