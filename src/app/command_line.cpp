#include "app/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/settings.hpp"
#include "match/game_manager.hpp"
#include "platform/core/number_text.hpp"

namespace app {
namespace {

// What --trace may name: the topics the game writes lines for.
constexpr std::string_view kTraceTopics[] = {tolvane::GameManager::kTopicoFila};

using Values = std::span<const std::string>;

constexpr float kMinimumFrameTime = 0.0001f;
// Said by a flag's reader, which does not know the flag's name; the parser names it.
constexpr std::string_view kEmptyName = " takes a name, not an empty one";

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = platform::FromChars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

std::string SetSeed(Options& o, Values v) {
    std::uint64_t seed = 0;
    if (!ParseNumber(v[0], seed)) return "--seed takes a whole number, not '" + v[0] + "'";
    o.seed = seed;
    return {};
}

std::string SetTrace(Options& o, Values v) {
    if (std::find(std::begin(kTraceTopics), std::end(kTraceTopics), v[0]) == std::end(kTraceTopics)) {
        std::string known;
        for (const std::string_view topic : kTraceTopics)
            known += (known.empty() ? "" : ", ") + std::string(topic);
        return "--trace takes a topic (" + known + "), not '" + v[0] + "'";
    }
    if (std::find(o.traceTopics.begin(), o.traceTopics.end(), v[0]) == o.traceTopics.end())
        o.traceTopics.push_back(v[0]);
    return {};
}

std::string SetFrameTime(Options& o, Values v) {
    float t = 0.0f;
    // Below the minimum a run of a few seconds would take more frames than anyone could wait for.
    if (!ParseNumber(v[0], t) || !std::isfinite(t) || t < kMinimumFrameTime || t > 1.0f)
        return "--frame-time takes seconds from 0.0001 to 1, not '" + v[0] + "'";
    o.frameTime = t;
    o.frameTimeGiven = true;
    return {};
}

std::string SetSeconds(Options& o, Values v) {
    double s = 0.0;
    if (!ParseNumber(v[0], s) || !std::isfinite(s) || s < 0.0)
        return "--seconds takes a number of seconds, not '" + v[0] + "'";
    o.seconds = s;
    return {};
}

std::string SetSetting(Options& o, Values v) {
    auto assignment = SplitAssignment(v[0]);
    if (!assignment) return "--set takes KEY=VALUE, not '" + v[0] + "'";
    o.settingOverrides.push_back(std::move(*assignment));
    return {};
}

std::string SetTimeService(Options& o, Values v) {
    if (v[0].empty()) return "--time-service takes an address such as http://127.0.0.1:47800/time.php";
    o.timeServiceUrl = v[0];
    return {};
}

std::string SetScreenshotEvery(Options& o, Values v) {
    double s = 0.0;
    if (!ParseNumber(v[0], s) || !std::isfinite(s) || s <= 0.0 || v[1].empty())
        return "--screenshot-every takes seconds above 0 and a folder, not '" + v[0] + " " + v[1] + "'";
    o.screenshotEvery = s;
    o.screenshotDir = v[1];
    return {};
}

std::string SetBot(Options& o, Values v) {
    const std::size_t comma = v[0].find(',');
    float delay = 0.0f;
    float miss = 0.0f;
    const bool delayOk =
        ParseNumber(v[0].substr(0, comma), delay) && std::isfinite(delay) && delay >= 0.0f && delay <= 60.0f;
    const bool missOk = comma == std::string::npos ||
                        (ParseNumber(v[0].substr(comma + 1), miss) && miss >= 0.0f && miss <= 1.0f);
    if (!delayOk || !missOk)
        return "--bot takes DELAY[,MISS]: seconds from 0 to 60 and a chance from 0 to 1, not '" + v[0] + "'";
    o.botDelay = delay;
    o.botMiss = miss;
    return {};
}

std::string SetBotTarget(Options& o, Values v) {
    int target = 0;
    if (!ParseNumber(v[0], target) || target <= 0)
        return "--bot-target takes a score above 0, not '" + v[0] + "'";
    o.botTarget = target;
    return {};
}

// A switch or a plain text value, stored as given.
template <bool Options::*field>
std::string Switch(Options& o, Values) {
    o.*field = true;
    return {};
}
// An empty name is an error, not "not given": an empty data folder would quietly be the default.
template <std::string Options::*field>
std::string Text(Options& o, Values v) {
    if (v[0].empty()) return std::string(kEmptyName);
    o.*field = v[0];
    return {};
}

using Flag = CommandLineFlag;

// In the order --help lists them.
const Flag kFlags[] = {
    {.name = "--headless",
     .help = "run without a window or sound",
     .desktopOnly = true,
     .set = Switch<&Options::headless>},
    {.name = "--fullscreen", .help = "play in full screen", .set = Switch<&Options::fullScreen>},
    {.name = "--offscreen",
     .help = "draw in a window even without a display (recordings, tests)",
     .set = Switch<&Options::offscreen>},
    {.name = "--scene",
     .argument = "NAME",
     .help = "start in this scene (default: the boot scene \"Splash\")",
     .values = 1,
     .set = Text<&Options::scene>},
    {.name = "--seed",
     .argument = "N",
     .help = "start the shared random generator from N (a run without it\n"
             "draws its own and logs it: \"Random seed: N\")",
     .values = 1,
     .set = SetSeed},
    {.name = "--frame-time",
     .argument = "S",
     .help = "fixed frame time in seconds (headless default 1/60; in a window\n"
             "the game otherwise follows the clock)",
     .values = 1,
     .set = SetFrameTime},
    {.name = "--seconds",
     .argument = "S",
     .help = "stop after S seconds of frames",
     .values = 1,
     .set = SetSeconds},
    {.name = "--script",
     .argument = "FILE",
     .help = "play timed inputs from FILE (lines: SECONDS VERB [ARGS])",
     .values = 1,
     .desktopOnly = true,
     .set = Text<&Options::scriptFile>},
    {.name = "--data-dir",
     .argument = "DIR",
     .help = "where the preference store and other files live",
     .values = 1,
     .alsoForCommands = true,
     .set = Text<&Options::dataDir>},
    {.name = "--settings",
     .argument = "FILE",
     .help = "read settings from FILE (JSON; see docs/SETTINGS.md)",
     .values = 1,
     .set = Text<&Options::settingsFile>},
    {.name = "--set",
     .argument = "KEY=VALUE",
     .help = "set one setting, over the settings file (repeatable)",
     .values = 1,
     .set = SetSetting},
    {.name = "--print-settings",
     .help = "print every setting in force, as a settings file, and stop",
     .desktopOnly = true,
     .set = Switch<&Options::printSettings>},
    {.name = "--print-page-texts",
     .help = "print the texts the browser's page shows, in the language in force,\nas its JSON file "
             "(web/page-texts.json), and stop",
     .desktopOnly = true,
     .set = Switch<&Options::printPageTexts>},
    {.name = "--log",
     .argument = "FILE",
     .help = "also write the diagnostic log to FILE",
     .values = 1,
     .desktopOnly = true,
     .set = Text<&Options::logFile>},
    {.name = "--record-match",
     .argument = "FILE",
     .help = "record the first match of the --scene level and write its log,\nseed and score to FILE "
             "as it ends",
     .values = 1,
     .desktopOnly = true,
     .set = Text<&Options::recordMatchFile>},
    {.name = "--trace",
     .argument = "TOPIC",
     .help = "also log the lines of a diagnostic topic (repeatable): queue,\n"
             "each side drawn for the match's queue",
     .values = 1,
     .set = SetTrace},
    {.name = "--time-service",
     .argument = "URL",
     .help = "where the daily gift asks for today's date (overrides the\nsetting time_service_url)",
     .values = 1,
     .set = SetTimeService},
    {.name = "--screenshot-every",
     .argument = "S DIR",
     .help = "write a PNG of the window every S seconds into DIR",
     .values = 2,
     .missing = "--screenshot-every takes seconds and a folder",
     .desktopOnly = true,
     .set = SetScreenshotEvery},
    {.name = "--bot",
     .argument = "DELAY[,MISS]",
     .help = "a player who answers the front entry after DELAY seconds,\nwrongly with chance MISS (0 to 1) "
             "per press",
     .values = 1,
     .set = SetBot},
    {.name = "--bot-replay",
     .help = "the bot also plays again whenever a match ends",
     .set = Switch<&Options::botReplay>},
    {.name = "--bot-target",
     .argument = "N",
     .help = "the bot answers wrongly once the score has reached N",
     .values = 1,
     .set = SetBotTarget},
    {.name = "--help",
     .shortName = "-h",
     .help = "show this text",
     .alsoForCommands = true,
     .set = Switch<&Options::help>},
};

const Flag* FindFlag(std::string_view arg) {
    for (const Flag& flag : kFlags) {
        if (arg == flag.name || (!flag.shortName.empty() && arg == flag.shortName)) return &flag;
    }
    return nullptr;
}

}  // namespace

std::span<const CommandLineFlag> CommandLineFlags() {
    return kFlags;
}

std::string UsageText() {
    // The flag and its argument fill a column of this width; a longer one has the help on the
    // lines below it.
    constexpr std::size_t kColumn = 20;
    const std::string indent(2 + kColumn, ' ');
    std::string text =
        "Usage: tolvane [options]\n"
        "       tolvane prefs list | get KEY | set-int KEY N | set-string KEY TEXT | delete KEY "
        "[--data-dir DIR]\n"
        "       tolvane services list [--data-dir DIR]\n"
        "\n"
        "Options:\n";
    for (const Flag& flag : kFlags) {
        std::string label(flag.name);
        if (!flag.argument.empty()) label.append(" ").append(flag.argument);
        text += "  " + label;
        if (label.size() + 2 <= kColumn) {
            text += std::string(kColumn - label.size(), ' ');
        } else {
            text += "\n" + indent;
        }
        for (const char c : flag.help) text += c == '\n' ? "\n" + indent : std::string(1, c);
        text += "\n";
    }
    return text;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    Options& o = result.options;
    std::size_t i = 0;
    if (!args.empty() && (args[0] == "prefs" || args[0] == "services")) {
        o.command = args[0];
        i = 1;
    }
    for (; i < args.size() && result.error.empty(); ++i) {
        const std::string& arg = args[i];
        const Flag* flag = FindFlag(arg);
        // After a command, only the flags that apply to commands are read; the rest are its words.
        if (!o.command.empty() && (flag == nullptr || !flag->alsoForCommands)) {
            o.commandArgs.push_back(arg);
            continue;
        }
        if (flag == nullptr) {
            result.error = "unknown option '" + arg + "'";
        } else if (args.size() - i - 1 < static_cast<std::size_t>(flag->values)) {
            result.error = flag->missing.empty() ? arg + " needs a value" : std::string(flag->missing);
        } else {
            const Values values{args.data() + i + 1, static_cast<std::size_t>(flag->values)};
            i += values.size();
            result.error = flag->set(o, values);
            if (result.error == kEmptyName) result.error = arg + result.error;
        }
    }
    if (result.error.empty() && o.botTarget && !o.botDelay) result.error = "--bot-target needs --bot";
    if (result.error.empty() && o.screenshotEvery && o.headless)
        result.error = "--screenshot-every pictures the window: it cannot go with --headless";
    return result;
}

}  // namespace app
