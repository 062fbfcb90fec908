#pragma once

#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {
class AudioSource;
}

namespace tolvane {

// The interface sounds (click, star, coin count, pause and resume, gamepad selection, any clip a
// caller hands over) and the default music track. One lives for the whole run, made on first use
// from the template "Misc/UIAudioHelper", and survives scene loads.
class UIAudioHelper : public platform::Component {
  public:
    static constexpr const char* kTemplatePath = "Misc/UIAudioHelper";

    std::shared_ptr<const platform::AudioClip> clickBotao;
    std::shared_ptr<const platform::AudioClip> ganharEstrela;
    std::shared_ptr<const platform::AudioClip> sequenciaMoedas;
    std::shared_ptr<const platform::AudioClip> maosInstrutivas;
    std::shared_ptr<const platform::AudioClip> pausar;
    std::shared_ptr<const platform::AudioClip> retomar;
    // The one source for clicks, selection moves and handed-over clips.
    platform::AudioSource* audioSrc = nullptr;
    std::shared_ptr<const platform::AudioClip> alternarBotoesUI;
    // The default music; its clip, volume and looping come with the template.
    platform::AudioSource* trilhaSonora = nullptr;

    // The live instance, made from the template first if needed; null when the template is missing.
    static UIAudioHelper* GetInstance();

    // On the shared source, cutting short whatever it played.
    static void TocarClipe(std::shared_ptr<const platform::AudioClip> clip);
    static void ClickBotao();
    static void AlternarBotoesUI();
    // One-shots at the main camera, overlapping everything else.
    static void TocarClipeAtPoint(std::shared_ptr<const platform::AudioClip> clip);
    static void GanharEstrela();
    static void SequenciaMoedas();
    static void MaosInstrutivas();
    static void Pausar();
    static void Retomar();

    // The default music source, or null.
    static platform::AudioSource* GetTrilhaAudioSource();

  protected:
    void OnCreate() override;

  private:
    static void PlayOnSource(const std::shared_ptr<const platform::AudioClip>& clip, float volume);
    static void PlayAtCamera(const std::shared_ptr<const platform::AudioClip>& clip, float volume);
    static bool IsLive(const UIAudioHelper* helper);

    static platform::WeakRef<UIAudioHelper> instance;
    static const bool resetRegistered;
};

}  // namespace tolvane
