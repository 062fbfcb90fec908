#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
    // `--record-match FILE`: the first match of the level started with --scene is recorded, and
    // its level, seed, score and log are written to FILE when it ends.
    std::string recordMatchFile;
    // `--trace TOPIC`: diagnostic topics whose lines the log gets too.
    std::vector<std::string> traceTopics;
    std::string timeServiceUrl;  // empty: the settings' "time_service_url"
    // `--set KEY=VALUE`, in order: each overrides the settings file.
    std::vector<std::pair<std::string, std::string>> settingOverrides;
    bool printSettings = false;
    bool printPageTexts = false;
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

// One flag of the command line: how it is written, what it takes, what it sets and what --help
// says of it. The table of them drives both the parsing and the help.
struct CommandLineFlag {
    std::string_view name{};       // "--seed"
    std::string_view shortName{};  // "-h", or empty
    std::string_view argument{};   // its values as --help shows them ("N", "S DIR"); empty for a switch
    std::string_view help{};       // the help's lines, '\n' between them
    int values = 0;                // arguments read after the flag
    std::string_view missing{};    // the error when they are missing; empty: "FLAG needs a value"
    bool alsoForCommands = false;  // read after `prefs` or `services` too, not passed to the command
    bool desktopOnly = false;      // needs a console, the file system or a window: the browser refuses it
    // Checks and stores the values; returns why they are refused, empty when they are good.
    std::string (*set)(Options&, std::span<const std::string>) = nullptr;
};

std::span<const CommandLineFlag> CommandLineFlags();
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
