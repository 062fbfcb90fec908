#pragma once

#include <optional>
#include <string>

#include "app/bot_player.hpp"
#include "app/command_line.hpp"
#include "app/script.hpp"
#include "app/settings.hpp"

namespace platform {
class Engine;
}

namespace app {

class StartReport;

// What both frame loops share: the engine with its scene chosen, the script, the bot and the
// options that say when to stop.
struct RunLoop {
    platform::Engine& engine;
    const Options& options;
    Script script;
    std::optional<BotPlayer>& bot;
    // Told of every presented frame, when a benchmark asked for it.
    StartReport* startReport = nullptr;
};

// Starts the bot the options ask for, if any, on the loaded scene; it pushes the pad while a game
// controller is connected.
void StartBot(RunLoop& loop);
// The game asked to quit (the back key on the menu, the window's close button).
bool DeviceQuit(platform::Engine& engine);
// The end of a run: the bot's tally, the preference store flushed, where the game stopped. The
// run's exit code: 0, or kLastSaveFailed when the last save (this final flush included) did not
// reach the disk.
int FinishRun(platform::Engine& engine, const std::optional<BotPlayer>& bot);

inline constexpr int kStartError = 2;
// Another game holds the data folder; this one stopped before its first frame.
inline constexpr int kFolderInUse = 3;
// The run ended with its last save failed: what changed since the last save that worked is lost.
inline constexpr int kLastSaveFailed = 4;

}  // namespace app
