#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the player or a test asked for on the command line.
struct Options {
    bool headless = false;
    bool help = false;
    std::string scene;  // empty: the boot scene
    std::optional<std::uint64_t> seed;
    float frameTime = 1.0f / 60.0f;
    bool frameTimeGiven = false;  // a window run then steps by it instead of by the clock
    bool fullScreen = false;
    bool offscreen = false;  // a window run may draw without a display (recordings, tests)
    std::optional<double> seconds;
    std::string scriptFile;
    std::string dataDir;  // empty: the per-user data folder
    std::string settingsFile;
    std::string logFile;
    std::string timeServiceUrl;  // empty: the settings' "time_service_url"
    // `--screenshot-every S DIR`: a picture of the window every S seconds, numbered, into DIR.
    std::optional<double> screenshotEvery;
    std::string screenshotDir;

    // `--bot DELAY[,MISS]`: a player answering the front entry after DELAY seconds, wrong with
    // chance MISS per press. `--bot-replay`: it also plays again whenever a match ends.
    std::optional<float> botDelay;
    float botMiss = 0.0f;
    bool botReplay = false;

    // `tolvane prefs VERB ARGS...`
    bool prefsCommand = false;
    std::vector<std::string> prefsArgs;
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the line was understood
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
