#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/game_run.hpp"
#include "app/prefs_command.hpp"
#include "platform/services/data_folder.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParsedCommandLine parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "tolvane: " << parsed.error << "\n\n" << app::UsageText();
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::cout << app::UsageText();
        return 0;
    }
    if (options.prefsCommand) {
        const std::filesystem::path dataDir =
            options.dataDir.empty() ? platform::DefaultDataFolder() : std::filesystem::path(options.dataDir);
        return app::RunPrefsCommand(options.prefsArgs, dataDir, std::cout, std::cerr);
    }
    return app::RunGame(options);
}
