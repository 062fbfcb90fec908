#pragma once

#include <functional>

namespace platform {

// Class-wide state of the game (single instances, run-long flags) belongs to the class that owns
// it; each such class registers how to put it back, and every new engine starts a new run, so a
// test or a restart never sees the last run's leftovers.
//   const bool Scoreboard::resetRegistered = ApplicationRun::OnNewRun([] { instance.Reset(); });
class ApplicationRun {
  public:
    // Returns true, so it can initialise a static at namespace scope.
    static bool OnNewRun(std::function<void()> reset);
    // Runs every registered reset, in registration order. The engine calls it when it is made.
    static void Begin();
};

}  // namespace platform
