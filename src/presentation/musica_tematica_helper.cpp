#include "presentation/musica_tematica_helper.hpp"

#include <algorithm>

#include "base/ui_audio_helper.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"

namespace tolvane {
namespace {

// Raises a volume towards its target by one frame's share, stopping exactly at the target: a fade
// that overshot would become the next fade's starting volume and drift the music louder.
void RaiseTowards(platform::AudioSource& source, float target, float step) {
    source.SetVolume(std::min(source.Volume() + step, target));
}

}  // namespace

platform::WeakRef<MusicaTematicaHelper> MusicaTematicaHelper::instance;
const bool MusicaTematicaHelper::resetRegistered =
    platform::ApplicationRun::OnNewRun([] { instance.Reset(); });

MusicaTematicaHelper* MusicaTematicaHelper::GetInstance() {
    MusicaTematicaHelper* live = instance.Get();
    return live != nullptr && !live->gameObject().DestroyRequested() ? live : nullptr;
}

void MusicaTematicaHelper::Start() {
    if (MusicaTematicaHelper* live = GetInstance(); live != nullptr && live != this) {
        // The same level again, or a theme still handing back: the running one goes on, and this
        // copy's theme is not heard even for the frame it has left.
        if (trilhaTematica) trilhaTematica->Stop();
        engine().Destroy(gameObject());
        return;
    }
    instance.Reset(this);
    gameObject().DontDestroyOnLoad();
    nomeCena = engine().ActiveSceneName();
    // The theme waits for the default music to fall silent, even if its source plays on awake.
    if (trilhaTematica) trilhaTematica->Stop();
    trocarTrilha_ = StartSequence(TrocarTrilha());
    sceneLoaded_ = Listen(engine().SceneLoaded, [this](const std::string& scene) { SaiuDoTema(scene); });
}

platform::Sequence MusicaTematicaHelper::TrocarTrilha() {
    audioSourceTrilha.Reset(UIAudioHelper::GetTrilhaAudioSource());
    if (audioSourceTrilha) volumePadrao = audioSourceTrilha->Volume();

    while (audioSourceTrilha && audioSourceTrilha->Volume() > 0.0f) {
        audioSourceTrilha->SetVolume(audioSourceTrilha->Volume() -
                                     volumePadrao * engine().GetTime().DeltaTime());
        co_await platform::WaitForEndOfFrame{};
    }
    if (audioSourceTrilha) {
        audioSourceTrilha->SetVolume(0.0f);
        audioSourceTrilha->Stop();
    }
    co_await platform::WaitForEndOfFrame{};

    if (!trilhaTematica) co_return;
    const float v = trilhaTematica->Volume();
    trilhaTematica->SetVolume(0.0f);
    trilhaTematica->Play();
    while (trilhaTematica && trilhaTematica->Volume() < v) {
        RaiseTowards(*trilhaTematica, v, v * engine().GetTime().DeltaTime());
        co_await platform::WaitForEndOfFrame{};
    }
}

void MusicaTematicaHelper::SaiuDoTema(const std::string& scene) {
    if (scene == nomeCena) return;
    StopListening(sceneLoaded_);
    // Leaving before the theme has taken over: the switch must not go on fading the default music
    // out (or the theme in) under the return, or the run would be left without music.
    StopSequence(trocarTrilha_);
    StartSequence(AtivarTrilhaPadrao());
}

platform::Sequence MusicaTematicaHelper::AtivarTrilhaPadrao() {
    if (trilhaTematica) {
        const float v = trilhaTematica->Volume();
        while (trilhaTematica && trilhaTematica->Volume() > 0.0f) {
            trilhaTematica->SetVolume(trilhaTematica->Volume() - 2.0f * v * engine().GetTime().DeltaTime());
            co_await platform::WaitForEndOfFrame{};
        }
        if (trilhaTematica) trilhaTematica->Stop();
    }
    co_await platform::WaitForEndOfFrame{};

    if (audioSourceTrilha) {
        // Left before the default music had stopped, it plays on from where it was.
        if (!audioSourceTrilha->IsPlaying()) audioSourceTrilha->Play();
        while (audioSourceTrilha && audioSourceTrilha->Volume() < volumePadrao) {
            RaiseTowards(*audioSourceTrilha, volumePadrao, volumePadrao * engine().GetTime().DeltaTime());
            co_await platform::WaitForEndOfFrame{};
        }
    }
    engine().Destroy(gameObject());
}

}  // namespace tolvane
