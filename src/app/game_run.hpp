#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "app/command_line.hpp"
#include "app/settings.hpp"

namespace platform {
class Engine;
}

namespace app {

struct RunLoop;
class StartReport;

// Opens a window, loads `scene` and plays until the player quits; returns the exit code. The
// program passes one when it is built with the window backend.
using WindowRunner = std::function<int(RunLoop& loop, const std::string& scene, const Settings& settings)>;

// A window for the run. `start`, when given, readies the window system before the run makes any
// thread of its own: that start may fork, and a fork beside a running thread can leave the child
// waiting forever on a lock the thread held. `run` then opens the window and plays.
struct WindowDriver {
    std::function<void()> start;
    WindowRunner run;
};

// Plays the game as the options say, in a window when one is given and not --headless; returns
// the process exit code. `report`, when given, hears of each presented frame.
int RunGame(const Options& options, const WindowDriver& window = {}, StartReport* report = nullptr);

// The settings the options put in force: the defaults, then the settings file, then `--set`,
// `--data-dir` and `--time-service`; or the first error, naming its file or flag and key.
std::variant<Settings, std::string> SettingsInForce(const Options& options);

// The engine made ready for a run: the seed and frame time the options ask for, the game's scenes.
void PrepareEngine(platform::Engine& engine, const Options& options);
// The scene the options start in; why it cannot be played, if it cannot.
std::string ChooseScene(const std::string& requested);
std::optional<std::string> SceneProblem(const platform::Engine& engine, const std::string& scene);

// The scene a run starts in unless --scene names another.
inline constexpr const char* kBootScene = "Splash";
// A scene with nothing in it, for runs that only need the engine.
inline constexpr const char* kEmptyScene = "Empty";

}  // namespace app
