#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace platform {
class AudioSource;
}

namespace tolvane {

// Father Christmas in the background: greets with one random line when the scene starts.
class Noel : public platform::Component {
  public:
    platform::AudioSource* aSource = nullptr;
    std::vector<std::shared_ptr<const platform::AudioClip>> sons;

    void Falar();

  protected:
    void Start() override;
};

}  // namespace tolvane
