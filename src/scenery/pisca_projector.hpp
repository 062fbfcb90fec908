#pragma once

#include <cstdint>

#include "platform/core/component.hpp"

namespace platform {
class GameObject;
}

namespace tolvane {

// Two pairs of projector lights lit in turn, each pair for two frames: the blink counts frames,
// so it keeps going while the game is paused.
class PiscaProjector : public platform::Component {
  public:
    platform::GameObject* projectorA = nullptr;
    platform::GameObject* projectorB = nullptr;
    platform::GameObject* projectorC = nullptr;
    platform::GameObject* projectorD = nullptr;

  protected:
    void Start() override;
    void Update() override;

  private:
    void Acender(bool primeiroPar);

    // Frames are counted here rather than in a timed sequence: a background prop must not add to
    // the sequences a match runs, whose room is sized by its first match.
    std::uint64_t quadros_ = 0;
    bool primeiroPar_ = true;
};

}  // namespace tolvane
