#pragma once

#include <future>
#include <memory>
#include <optional>

#include "platform/audio/audio_clip.hpp"

namespace platform {
class Engine;
}

namespace content {

// The interface-sound helper, registered as the template "Misc/UIAudioHelper": its clips and the
// default music track, made by code.
void RegisterUiAudioHelper(platform::Engine& engine);

// The helper's clips and the default music, which plays from the splash on.
struct UiSounds {
    using Clip = std::shared_ptr<const platform::AudioClip>;
    Clip clickBotao;
    Clip ganharEstrela;
    Clip sequenciaMoedas;
    Clip maosInstrutivas;
    Clip pausar;
    Clip retomar;
    Clip alternarBotoesUI;
    Clip music;
};

// Made once a run: on another thread from StartMaking() on (the program starts it before its
// window opens, so the splash does not wait for the music), or else where they are first needed.
// Get() hands them over on the caller's thread, waiting for the making if it is not done.
class UiSoundBank {
  public:
    static void StartMaking();
    static const UiSounds& Get();

  private:
    static std::optional<UiSounds> made_;
    static std::future<UiSounds> making_;
    static const bool resetRegistered_;
};

}  // namespace content
