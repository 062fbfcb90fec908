// The browser program: the page passes the query's parameters as command-line arguments
// (Module.arguments), and the game runs from the browser's frame callback until the page goes.

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/web_program.hpp"
#include "platform/core/log.hpp"

namespace {

// A start that cannot go on is told to the page, which shows it to the player.
// clang-format off
EM_JS(void, ShowStartError, (const char* message), {
    const text = UTF8ToString(message);
    if (typeof Module !== 'undefined' && typeof Module['onGameError'] === 'function') {
        Module['onGameError'](text);
    } else {
        console.error('tolvane: ' + text);
    }
});
// clang-format on

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParsedCommandLine parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        ShowStartError(parsed.error.c_str());
        return 2;
    }
    std::string error;
    auto program = app::WebProgram::Start(parsed.options, error);
    if (!program) {
        platform::Log::Write("Start failed: " + error);
        ShowStartError(error.c_str());
        return 2;
    }
    app::WebProgram::Run(std::move(program));
    return 0;
}
