#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {
class AudioSource;
}

namespace tolvane {

// A level's own theme music. When the level starts it fades the default music out and the theme
// in; when another scene loads it fades the theme out and the default music back, then removes
// itself. Replaying the same level keeps the theme playing.
class MusicaTematicaHelper : public platform::Component {
  public:
    // The default music source, taken from UIAudioHelper.
    platform::WeakRef<platform::AudioSource> audioSourceTrilha;
    float volumePadrao = 0.0f;
    std::string nomeCena;
    // The level's theme, set by the scene with its clip and volume; on this object or below it.
    platform::WeakRef<platform::AudioSource> trilhaTematica;

    // The live theme component; null once its object is destroyed.
    static MusicaTematicaHelper* GetInstance();

    platform::Sequence TrocarTrilha();
    platform::Sequence AtivarTrilhaPadrao();
    void SaiuDoTema(const std::string& scene);

  protected:
    void Start() override;

  private:
    Listening sceneLoaded_;
    platform::SequenceId trocarTrilha_ = 0;

    static platform::WeakRef<MusicaTematicaHelper> instance;
    static const bool resetRegistered;
};

}  // namespace tolvane
