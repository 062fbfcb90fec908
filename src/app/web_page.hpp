#pragma once

// What the browser program tells the page around it (web/loader.js), and what the page asks it:
// the exported tolvane_page_state() answers {"scene": NAME, "inMatch": BOOL, "paused": BOOL},
// which the page reads to keep the screen awake during a match and to hold an update back until
// the match is over.
namespace app {

// The game has ended (the player quit): the page shows so, with a button that starts it again.
// The runtime stays (the build does not exit it), so its own exit handler never runs.
void TellPageGameEnded(int status);

}  // namespace app
