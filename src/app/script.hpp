#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace app {

// One timed input of a script: at `seconds` of unscaled time since start, do `verb`.
struct ScriptAction {
    enum class Verb {
        Click,
        Toggle,
        Key,
        Axis,
        GamepadConnect,
        GamepadDisconnect,
        Background,
        Foreground,
        Screenshot,
        WaitScene,
        WaitButton,
        Quit
    };
    double seconds = 0.0;
    Verb verb = Verb::Quit;
    std::string argument;  // widget name, key name, scene name or screenshot path
    bool on = false;       // toggle
    float value = 0.0f;    // axis
    int line = 0;
};

struct Script {
    std::vector<ScriptAction> actions;  // in time order; equal times keep file order
};

struct ScriptError {
    std::string message;  // "FILE:LINE: reason"
};

// Lines: "SECONDS VERB [ARGS]"; blank lines and '#' comments are skipped. A wait ("wait scene NAME",
// "wait button NAME") holds the script until the scene is in front or the button can be pressed;
// the lines after it keep their spacing from it, as if the wait had taken no time.
std::variant<Script, ScriptError> ParseScript(const std::string& text, const std::string& fileName);
// Hours of timed input fit in a few MiB; a larger file, or one that is not a regular file (a
// device, a pipe, a folder), is refused by name.
inline constexpr std::size_t kMaxScriptFileBytes = std::size_t{64} << 20;
std::variant<Script, ScriptError> LoadScript(const std::string& path);

}  // namespace app
