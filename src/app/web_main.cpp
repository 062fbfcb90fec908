// The browser program: the page passes the query's parameters as command-line arguments
// (Module.arguments), and the game runs from the browser's frame callback until the page goes.

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/web_page.hpp"
#include "app/web_program.hpp"
#include "platform/core/log.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParsedCommandLine parsed = app::ParseCommandLine(args);
    std::string error = parsed.error;
    std::unique_ptr<app::WebProgram> program;
    if (error.empty()) program = app::WebProgram::Prepare(parsed.options, error);
    if (!program) {
        platform::Log::Write("Start failed: " + error);
        app::TellPageStartError(error, app::StartErrorKind::Parameters);
        return 2;
    }
    app::WebProgram::Run(std::move(program));
    return 0;
}
