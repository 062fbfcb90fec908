#include "content/ui_audio_helper_template.hpp"

#include <memory>
#include <vector>

#include "base/ui_audio_helper.hpp"
#include "content/background_work.hpp"
#include "content/synth.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"

namespace content {
namespace {

using Tone = Synth::Tone;
using Wave = Synth::Wave;
using Note = Synth::Note;

// The default music's volume; a level's theme fades back to whatever this source holds.
constexpr float kVolumeTrilha = 0.5f;

// One bright blip of the coin count-up, `index` tenths of a second in.
Tone CoinBlip(int index) {
    const bool high = index % 2 == 1;
    return Tone{.wave = Wave::Square,
                .startHz = high ? 1760.0f : 1318.5f,
                .endHz = high ? 1760.0f : 1318.5f,
                .seconds = 0.08f,
                .volume = 0.22f,
                .attack = 0.002f,
                .decay = 30.0f,
                .delay = 0.1f * static_cast<float>(index)};
}

std::shared_ptr<const platform::AudioClip> MakeDefaultMusic() {
    // A light loop in C major: 32 beats of melody over a walking bass.
    const std::vector<Note> melody = {
        {7, 1}, {10, 1}, {12, 1}, {10, 1}, {7, 1},  {3, 1},       {5, 2},  //
        {7, 1}, {5, 1},  {3, 1},  {0, 1},  {-2, 2}, {0, 2, true},          //
        {3, 1}, {7, 1},  {10, 1}, {12, 1}, {10, 1}, {7, 1},       {5, 2},  //
        {3, 1}, {5, 1},  {7, 1},  {5, 1},  {3, 4},                         //
    };
    const std::vector<Note> bass = {
        {-21, 4}, {-24, 4}, {-28, 4}, {-26, 4}, {-21, 4}, {-24, 4}, {-26, 4}, {-21, 4},
    };
    return Synth::Tune("TrilhaSonora", 120.0f, melody, bass, Wave::Triangle, 0.6f);
}

UiSounds MakeUiSounds() {
    UiSounds helper;
    helper.clickBotao = Synth::Single("ClickBotao", Tone{.wave = Wave::Square,
                                                         .startHz = 900.0f,
                                                         .endHz = 620.0f,
                                                         .seconds = 0.06f,
                                                         .volume = 0.3f,
                                                         .attack = 0.002f,
                                                         .decay = 45.0f});
    helper.ganharEstrela = Synth::Mix("GanharEstrela", {Tone{.wave = Wave::Sine,
                                                             .startHz = 880.0f,
                                                             .endHz = 1320.0f,
                                                             .seconds = 0.22f,
                                                             .volume = 0.45f,
                                                             .decay = 9.0f},
                                                        Tone{.wave = Wave::Triangle,
                                                             .startHz = 1320.0f,
                                                             .endHz = 1760.0f,
                                                             .seconds = 0.3f,
                                                             .volume = 0.35f,
                                                             .decay = 8.0f,
                                                             .delay = 0.08f}});
    helper.sequenciaMoedas =
        Synth::Mix("SequenciaMoedas", {CoinBlip(0), CoinBlip(1), CoinBlip(2), CoinBlip(3), CoinBlip(4),
                                       CoinBlip(5), CoinBlip(6), CoinBlip(7), CoinBlip(8), CoinBlip(9)});
    helper.maosInstrutivas = Synth::Single("MaosInstrutivas", Tone{.wave = Wave::Triangle,
                                                                   .startHz = 520.0f,
                                                                   .endHz = 640.0f,
                                                                   .seconds = 0.15f,
                                                                   .volume = 0.4f,
                                                                   .decay = 14.0f});
    helper.pausar = Synth::Single("Pausar", Tone{.wave = Wave::Sine,
                                                 .startHz = 660.0f,
                                                 .endHz = 440.0f,
                                                 .seconds = 0.2f,
                                                 .volume = 0.5f,
                                                 .decay = 10.0f});
    helper.retomar = Synth::Single("Retomar", Tone{.wave = Wave::Sine,
                                                   .startHz = 440.0f,
                                                   .endHz = 660.0f,
                                                   .seconds = 0.2f,
                                                   .volume = 0.5f,
                                                   .decay = 10.0f});
    helper.alternarBotoesUI = Synth::Single("AlternarBotoesUI", Tone{.wave = Wave::Triangle,
                                                                     .startHz = 1200.0f,
                                                                     .endHz = 1200.0f,
                                                                     .seconds = 0.04f,
                                                                     .volume = 0.3f,
                                                                     .attack = 0.002f,
                                                                     .decay = 60.0f});
    helper.music = MakeDefaultMusic();
    return helper;
}

void BuildUiAudioHelper(platform::GameObject& root) {
    platform::Engine& engine = root.engine();
    auto& helper = root.AddComponent<tolvane::UIAudioHelper>();
    const UiSounds& sounds = UiSoundBank::Get();
    helper.clickBotao = sounds.clickBotao;
    helper.ganharEstrela = sounds.ganharEstrela;
    helper.sequenciaMoedas = sounds.sequenciaMoedas;
    helper.maosInstrutivas = sounds.maosInstrutivas;
    helper.pausar = sounds.pausar;
    helper.retomar = sounds.retomar;
    helper.alternarBotoesUI = sounds.alternarBotoesUI;

    auto& sfx = engine.CreateObject("audioSrc", &root.transform()).AddComponent<platform::AudioSource>();
    sfx.playOnAwake = false;
    helper.audioSrc = &sfx;

    // The default music starts as soon as the helper exists and loops for the whole run.
    auto& music =
        engine.CreateObject("trilhaSonora", &root.transform()).AddComponent<platform::AudioSource>();
    music.clip = sounds.music;
    music.loop = true;
    music.playOnAwake = true;
    music.SetVolume(kVolumeTrilha);
    helper.trilhaSonora = &music;
}

}  // namespace

std::optional<UiSounds> UiSoundBank::made_;
std::future<UiSounds> UiSoundBank::making_;
const bool UiSoundBank::resetRegistered_ = platform::ApplicationRun::OnNewRun([] {
    made_.reset();
    making_ = {};
});

void UiSoundBank::StartMaking() {
    if (!made_ && !making_.valid()) making_ = StartInBackground(MakeUiSounds);
}

const UiSounds& UiSoundBank::Get() {
    if (!made_) made_ = making_.valid() ? making_.get() : MakeUiSounds();
    return *made_;
}

void RegisterUiAudioHelper(platform::Engine& engine) {
    engine.RegisterTemplate(tolvane::UIAudioHelper::kTemplatePath,
                            platform::Template("UIAudioHelper", BuildUiAudioHelper));
}

}  // namespace content
