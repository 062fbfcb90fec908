#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/game_run.hpp"
#include "app/prefs_command.hpp"
#include "app/services_command.hpp"
#include "app/settings.hpp"
#include "app/standard_streams.hpp"
#include "app/start_report.hpp"

#if defined(TOLVANE_HAS_WINDOW)
#include "app/window_run.hpp"
#endif

int main(int argc, char** argv) {
    app::ProtectStandardStreams();
    app::StartReport report =
        app::StartReport::FromEnvironment([](const char* name) { return std::getenv(name); });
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
    if (options.command == "prefs") {
        return app::RunPrefsCommand(options.commandArgs, app::ChooseDataDir(options.dataDir), std::cout,
                                    std::cerr);
    }
    if (options.command == "services") {
        return app::RunServicesCommand(options.commandArgs, app::ChooseDataDir(options.dataDir), std::cout,
                                       std::cerr);
    }
#if defined(TOLVANE_HAS_WINDOW)
    return app::RunGame(options, app::RunInWindow, &report);
#else
    return app::RunGame(options, {}, &report);
#endif
}
