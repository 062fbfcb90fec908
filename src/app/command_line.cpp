#include "app/command_line.hpp"

#include <charconv>
#include <cmath>

#include "app/settings.hpp"
#include "platform/core/number_text.hpp"

namespace app {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = platform::FromChars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

}  // namespace

std::string UsageText() {
    return "Usage: tolvane [options]\n"
           "       tolvane prefs list | get KEY | set-int KEY N | set-string KEY TEXT | delete KEY "
           "[--data-dir DIR]\n"
           "       tolvane services list [--data-dir DIR]\n"
           "\n"
           "Options:\n"
           "  --headless          run without a window or sound\n"
           "  --fullscreen        play in full screen\n"
           "  --offscreen         draw in a window even without a display (recordings, tests)\n"
           "  --scene NAME        start in this scene (default: the boot scene \"Splash\")\n"
           "  --seed N            seed the shared random generator\n"
           "  --frame-time S      fixed frame time in seconds (headless default 1/60; in a window\n"
           "                      the game otherwise follows the clock)\n"
           "  --seconds S         stop after S seconds of frames\n"
           "  --script FILE       play timed inputs from FILE (lines: SECONDS VERB [ARGS])\n"
           "  --data-dir DIR      where the preference store and other files live\n"
           "  --settings FILE     read settings from FILE (JSON; see docs/SETTINGS.md)\n"
           "  --set KEY=VALUE     set one setting, over the settings file (repeatable)\n"
           "  --print-settings    print every setting in force, as a settings file, and stop\n"
           "  --log FILE          also write the diagnostic log to FILE\n"
           "  --time-service URL  where the daily gift asks for today's date (overrides the\n"
           "                      setting time_service_url)\n"
           "  --screenshot-every S DIR\n"
           "                      write a PNG of the window every S seconds into DIR\n"
           "  --bot DELAY[,MISS]  a player who answers the front entry after DELAY seconds,\n"
           "                      wrongly with chance MISS (0 to 1) per press\n"
           "  --bot-replay        the bot also plays again whenever a match ends\n"
           "  --bot-target N      the bot answers wrongly once the score has reached N\n"
           "  --help              show this text\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    Options& o = result.options;
    std::size_t i = 0;
    if (!args.empty() && (args[0] == "prefs" || args[0] == "services")) {
        o.command = args[0];
        i = 1;
    }
    auto value = [&](const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            result.error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (; i < args.size() && result.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--data-dir") {
            if (const auto* v = value(arg)) o.dataDir = *v;
        } else if (!o.command.empty()) {
            o.commandArgs.push_back(arg);
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullScreen = true;
        } else if (arg == "--offscreen") {
            o.offscreen = true;
        } else if (arg == "--scene") {
            if (const auto* v = value(arg)) o.scene = *v;
        } else if (arg == "--seed") {
            if (const auto* v = value(arg); v != nullptr) {
                std::uint64_t seed = 0;
                if (ParseNumber(*v, seed)) {
                    o.seed = seed;
                } else {
                    result.error = "--seed takes a whole number, not '" + *v + "'";
                }
            }
        } else if (arg == "--frame-time") {
            if (const auto* v = value(arg); v != nullptr) {
                float t = 0.0f;
                if (ParseNumber(*v, t) && std::isfinite(t) && t > 0.0f && t <= 1.0f) {
                    o.frameTime = t;
                    o.frameTimeGiven = true;
                } else {
                    result.error = "--frame-time takes seconds above 0 and at most 1, not '" + *v + "'";
                }
            }
        } else if (arg == "--seconds") {
            if (const auto* v = value(arg); v != nullptr) {
                double s = 0.0;
                if (ParseNumber(*v, s) && std::isfinite(s) && s >= 0.0) {
                    o.seconds = s;
                } else {
                    result.error = "--seconds takes a number of seconds, not '" + *v + "'";
                }
            }
        } else if (arg == "--script") {
            if (const auto* v = value(arg)) o.scriptFile = *v;
        } else if (arg == "--settings") {
            if (const auto* v = value(arg)) o.settingsFile = *v;
        } else if (arg == "--set") {
            if (const auto* v = value(arg); v != nullptr) {
                if (auto assignment = SplitAssignment(*v)) {
                    o.settingOverrides.push_back(std::move(*assignment));
                } else {
                    result.error = "--set takes KEY=VALUE, not '" + *v + "'";
                }
            }
        } else if (arg == "--print-settings") {
            o.printSettings = true;
        } else if (arg == "--log") {
            if (const auto* v = value(arg)) o.logFile = *v;
        } else if (arg == "--time-service") {
            if (const auto* v = value(arg); v != nullptr) {
                if (v->empty()) {
                    result.error = "--time-service takes an address such as http://127.0.0.1:47800/time.php";
                } else {
                    o.timeServiceUrl = *v;
                }
            }
        } else if (arg == "--screenshot-every") {
            const std::string* every = value(arg);
            const std::string* dir = every != nullptr ? value(arg) : nullptr;
            double s = 0.0;
            if (dir == nullptr) {
                result.error = "--screenshot-every takes seconds and a folder";
            } else if (!ParseNumber(*every, s) || !std::isfinite(s) || s <= 0.0 || dir->empty()) {
                result.error = "--screenshot-every takes seconds above 0 and a folder, not '" + *every + " " +
                               *dir + "'";
            } else {
                o.screenshotEvery = s;
                o.screenshotDir = *dir;
            }
        } else if (arg == "--bot") {
            if (const auto* v = value(arg); v != nullptr) {
                const std::size_t comma = v->find(',');
                float delay = 0.0f;
                float miss = 0.0f;
                const bool delayOk = ParseNumber(v->substr(0, comma), delay) && std::isfinite(delay) &&
                                     delay >= 0.0f && delay <= 60.0f;
                const bool missOk = comma == std::string::npos ||
                                    (ParseNumber(v->substr(comma + 1), miss) && miss >= 0.0f && miss <= 1.0f);
                if (delayOk && missOk) {
                    o.botDelay = delay;
                    o.botMiss = miss;
                } else {
                    result.error =
                        "--bot takes DELAY[,MISS]: seconds from 0 to 60 and a chance from 0 to 1, not '" +
                        *v + "'";
                }
            }
        } else if (arg == "--bot-replay") {
            o.botReplay = true;
        } else if (arg == "--bot-target") {
            if (const auto* v = value(arg); v != nullptr) {
                int target = 0;
                if (ParseNumber(*v, target) && target > 0) {
                    o.botTarget = target;
                } else {
                    result.error = "--bot-target takes a score above 0, not '" + *v + "'";
                }
            }
        } else {
            result.error = "unknown option '" + arg + "'";
        }
    }
    if (result.error.empty() && o.botTarget && !o.botDelay) result.error = "--bot-target needs --bot";
    if (result.error.empty() && o.screenshotEvery && o.headless)
        result.error = "--screenshot-every pictures the window: it cannot go with --headless";
    return result;
}

}  // namespace app
