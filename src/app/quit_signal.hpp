#pragma once

#include <csignal>

namespace app {

// Ctrl-C, SIGTERM and SIGHUP (the terminal closing) ask the game loop to stop at the end of the
// frame, so the store is flushed.
class QuitSignal {
  public:
    static void Install();
    static bool Received() { return received_ != 0; }

  private:
    static void Handle(int);
    static volatile std::sig_atomic_t received_;
};

}  // namespace app
