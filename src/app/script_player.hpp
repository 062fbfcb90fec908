#pragma once

#include <cstddef>

#include "app/script.hpp"

namespace platform {
class Engine;
}  // namespace platform

namespace app {

// Plays a script's timed inputs into a running game, before the frames they are due in. Keys,
// pushes and controllers go into the engine's scripted input, clicks to the UI, screenshots to
// the engine's backend: the same way whichever backend drives the run.
class ScriptPlayer {
  public:
    ScriptPlayer(Script script, platform::Engine& engine);

    // Applies every action due at `now` (unscaled seconds since the start).
    void ApplyDue(double now);
    bool QuitRequested() const { return quit_; }

  private:
    void Apply(const ScriptAction& action);
    bool WaitOver(const ScriptAction& action) const;

    Script script_;
    platform::Engine& engine_;
    std::size_t next_ = 0;
    double shift_ = 0.0;  // seconds the waits so far have held the script
    bool quit_ = false;
};

}  // namespace app
