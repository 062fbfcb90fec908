#pragma once

// What the browser program tells the page around it (web/loader.js), and what the page asks it:
// the exported tolvane_page_state() answers {"scene": NAME, "inMatch": BOOL, "paused": BOOL},
// which the page reads to keep the screen awake during a match and to hold an update back until
// the match is over.
#include <string>

namespace app {

// Why a start could not go on, for the page to say it in the player's language (its own detail,
// in English, goes to the log).
enum class StartErrorKind {
    Parameters,  // the address's parameters: a value the game does not take, an unknown scene
    NoWebGl2,    // the browser gives no WebGL 2 context the game can draw with
};

// The start cannot go on: the page shows why instead of the game.
void TellPageStartError(const std::string& detail, StartErrorKind kind);

// The start is done: the game's first frame comes next, and the page's loading screen can go.
void TellPageGameStarted();

// The game has ended (the player quit): the page shows so, with a button that starts it again.
// The runtime stays (the build does not exit it), so its own exit handler never runs.
void TellPageGameEnded(int status);

}  // namespace app
