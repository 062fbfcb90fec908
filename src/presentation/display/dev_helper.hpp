#pragma once

#include "platform/core/component.hpp"

namespace platform {
class AudioSource;
}

namespace tolvane {

// Keeps its object, and everything on it, alive across scene loads.
class DevHelper : public platform::Component {
  public:
    platform::AudioSource* musica = nullptr;

  protected:
    void Start() override;
};

}  // namespace tolvane
