#pragma once

#include <optional>

namespace platform {
class Engine;
}

namespace app {

class BotPlayer;
class ScreenshotSeries;
class ScriptPlayer;
class StartReport;

// What a frame does besides the engine's own step, for the headless, the window and the browser
// drivers alike; the drivers keep only their pacing (how long a frame is, when the next one comes).
struct FrameDuties {
    ScriptPlayer& script;
    std::optional<BotPlayer>& bot;
    ScreenshotSeries* screenshots = nullptr;  // a picture every so many seconds (the window only)
    StartReport* startReport = nullptr;       // told of every presented frame
    bool (*stopSignal)() = nullptr;           // Ctrl-C and the like, where the program hears of them
};

// One frame, its duties in one order: the script's due input, its quit or a stop signal, the bot,
// a due screenshot, Engine::Step, the start report, the game's own quit. False when the run ends
// (before the step, for the script's quit and a signal; after it, for the game's quit).
bool RunFrame(platform::Engine& engine, FrameDuties& duties, float frameTime);

}  // namespace app
