#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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
    // `--set KEY=VALUE`, in order: each overrides the settings file.
    std::vector<std::pair<std::string, std::string>> settingOverrides;
    bool printSettings = false;
    // `--screenshot-every S DIR`: a picture of the window every S seconds, numbered, into DIR.
    std::optional<double> screenshotEvery;
    std::string screenshotDir;

    // `--bot DELAY[,MISS]`: a player answering the front entry after DELAY seconds, wrong with
    // chance MISS per press. `--bot-replay`: it also plays again whenever a match ends.
    std::optional<float> botDelay;
    float botMiss = 0.0f;
    bool botReplay = false;
    // `--bot-target N`: the bot taps the wrong gate once the score has reached N.
    std::optional<int> botTarget;

    // `tolvane prefs VERB ARGS...` or `tolvane services VERB ARGS...`: a command on the data folder
    // instead of a game.
    std::string command;
    std::vector<std::string> commandArgs;
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the line was understood
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
