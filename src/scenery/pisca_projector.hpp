#pragma once

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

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

  private:
    platform::Sequence Piscar();
    void Acender(bool primeiroPar);
};

}  // namespace tolvane
