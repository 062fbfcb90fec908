#include <chrono>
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
#include "platform/core/log.hpp"

#if defined(TOLVANE_HAS_WINDOW)
#include "app/window_run.hpp"
#endif

namespace {

// Standard error gets what is queued for it, unless its reader has stopped reading.
int Finished(int code) {
    platform::Log::Drain(std::chrono::seconds(2));
    return code;
}

}  // namespace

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
        return Finished(app::RunPrefsCommand(options.commandArgs, app::ChooseDataDir(options.dataDir),
                                             std::cout, std::cerr));
    }
    if (options.command == "services") {
        return Finished(app::RunServicesCommand(options.commandArgs, app::ChooseDataDir(options.dataDir),
                                                std::cout, std::cerr));
    }
#if defined(TOLVANE_HAS_WINDOW)
    return Finished(app::RunGame(options, {app::StartWindowSystem, app::RunInWindow}, &report));
#else
    return Finished(app::RunGame(options, {}, &report));
#endif
}
