#if defined(__EMSCRIPTEN__)

#include "app/web_page.hpp"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/web_program.hpp"
#include "match/game_manager.hpp"
#include "platform/core/engine.hpp"

namespace {

// clang-format off
EM_JS(void, CallPageGameEnded, (int status), {
    if (typeof Module !== 'undefined' && typeof Module['onGameEnded'] === 'function') Module['onGameEnded'](status);
});
EM_JS(void, CallPageStartError, (const char* detail, const char* kind), {
    const text = UTF8ToString(detail);
    if (typeof Module !== 'undefined' && typeof Module['onGameError'] === 'function') {
        Module['onGameError'](text, UTF8ToString(kind));
    } else {
        console.error('tolvane: ' + text);
    }
});
EM_JS(void, CallPageGameStarted, (), {
    if (typeof Module !== 'undefined' && typeof Module['onGameStarted'] === 'function') Module['onGameStarted']();
});
// clang-format on

}  // namespace

namespace app {

void TellPageStartError(const std::string& detail, StartErrorKind kind) {
    CallPageStartError(detail.c_str(), kind == StartErrorKind::NoWebGl2 ? "webgl" : "parameters");
}

void TellPageGameStarted() {
    CallPageGameStarted();
}

void TellPageGameEnded(int status) {
    CallPageGameEnded(status);
}

}  // namespace app

// A match is in play from the level's start until its end (the final screen); paused is the
// match's own pause (its panel), not the page's.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tolvane_page_state() {
    nlohmann::json state = {{"scene", ""}, {"inMatch", false}, {"paused", false}};
    if (app::WebProgram* program = app::WebProgram::Current()) {
        const tolvane::GameManager* match = tolvane::GameManager::GetInstance();
        state["scene"] = program->GetEngine().ActiveSceneName();
        state["inMatch"] = match != nullptr && !match->gameOver;
        state["paused"] = match != nullptr && tolvane::GameManager::JogoEmPausa();
    }
    // Read by the page at once, before the next call.
    static std::string answer;
    answer = state.dump();
    return answer.c_str();
}

#endif
