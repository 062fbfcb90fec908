#pragma once

namespace app {

// Run first in main. A standard stream that was closed at start is opened on /dev/null: otherwise
// the next file opened (the log, say) takes its number and receives what is meant for it. And a
// reader of standard error or of the log that goes away no longer ends the game with SIGPIPE: the
// write fails and the line is dropped.
void ProtectStandardStreams();

}  // namespace app
