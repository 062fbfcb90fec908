#include "content/menu_sounds.hpp"

#include "content/background_work.hpp"
#include "content/synth.hpp"
#include "platform/core/application_run.hpp"

namespace content {
namespace {

using Tone = Synth::Tone;
using Wave = Synth::Wave;

MenuSounds MakeMenuSounds() {
    MenuSounds sounds;
    // A soft whoosh up: the camera glides to the next theme.
    sounds.selectionMove = Synth::Mix(
        "AlterarTema", {Tone{.wave = Wave::Triangle,
                             .startHz = 520.0f,
                             .endHz = 880.0f,
                             .seconds = 0.12f,
                             .volume = 0.35f,
                             .decay = 14.0f},
                        Tone{.wave = Wave::Noise, .seconds = 0.1f, .volume = 0.06f, .decay = 25.0f}});
    // Two rising notes and a chord: off we go.
    sounds.levelChosen = Synth::Mix("SelecionarNivel", {Tone{.wave = Wave::Square,
                                                             .startHz = 523.3f,
                                                             .endHz = 523.3f,
                                                             .seconds = 0.1f,
                                                             .volume = 0.25f,
                                                             .decay = 12.0f},
                                                        Tone{.wave = Wave::Square,
                                                             .startHz = 784.0f,
                                                             .endHz = 784.0f,
                                                             .seconds = 0.25f,
                                                             .volume = 0.25f,
                                                             .decay = 7.0f,
                                                             .delay = 0.09f},
                                                        Tone{.wave = Wave::Triangle,
                                                             .startHz = 1046.5f,
                                                             .endHz = 1046.5f,
                                                             .seconds = 0.3f,
                                                             .volume = 0.3f,
                                                             .decay = 6.0f,
                                                             .delay = 0.09f}});
    // A lock clicks open, then a bright arpeggio.
    sounds.unlock = Synth::Mix(
        "DesbloquearNivel",
        {Tone{.wave = Wave::Noise, .seconds = 0.05f, .volume = 0.25f, .attack = 0.001f, .decay = 60.0f},
         Tone{.wave = Wave::Sine,
              .startHz = 659.3f,
              .endHz = 659.3f,
              .seconds = 0.15f,
              .volume = 0.4f,
              .decay = 10.0f,
              .delay = 0.06f},
         Tone{.wave = Wave::Sine,
              .startHz = 830.6f,
              .endHz = 830.6f,
              .seconds = 0.15f,
              .volume = 0.4f,
              .decay = 10.0f,
              .delay = 0.14f},
         Tone{.wave = Wave::Sine,
              .startHz = 987.8f,
              .endHz = 987.8f,
              .seconds = 0.35f,
              .volume = 0.4f,
              .decay = 6.0f,
              .delay = 0.22f}});
    // Sparkles: a run of high bells.
    sounds.gift = Synth::Mix("GanharPresente", {Tone{.wave = Wave::Sine,
                                                     .startHz = 1318.5f,
                                                     .endHz = 1318.5f,
                                                     .seconds = 0.3f,
                                                     .volume = 0.35f,
                                                     .decay = 9.0f},
                                                Tone{.wave = Wave::Sine,
                                                     .startHz = 1568.0f,
                                                     .endHz = 1568.0f,
                                                     .seconds = 0.3f,
                                                     .volume = 0.35f,
                                                     .decay = 9.0f,
                                                     .delay = 0.1f},
                                                Tone{.wave = Wave::Sine,
                                                     .startHz = 2093.0f,
                                                     .endHz = 2093.0f,
                                                     .seconds = 0.5f,
                                                     .volume = 0.35f,
                                                     .decay = 5.0f,
                                                     .delay = 0.2f},
                                                Tone{.wave = Wave::Triangle,
                                                     .startHz = 523.3f,
                                                     .endHz = 523.3f,
                                                     .seconds = 0.6f,
                                                     .volume = 0.25f,
                                                     .decay = 4.0f}});
    sounds.checkboxOn = Synth::Single("CheckboxLigado", Tone{.wave = Wave::Square,
                                                             .startHz = 700.0f,
                                                             .endHz = 1100.0f,
                                                             .seconds = 0.07f,
                                                             .volume = 0.25f,
                                                             .attack = 0.002f,
                                                             .decay = 35.0f});
    sounds.checkboxOff = Synth::Single("CheckboxDesligado", Tone{.wave = Wave::Square,
                                                                 .startHz = 900.0f,
                                                                 .endHz = 500.0f,
                                                                 .seconds = 0.07f,
                                                                 .volume = 0.25f,
                                                                 .attack = 0.002f,
                                                                 .decay = 35.0f});
    return sounds;
}

}  // namespace

std::optional<MenuSounds> MenuSoundBank::made_;
std::future<MenuSounds> MenuSoundBank::making_;
const bool MenuSoundBank::resetRegistered_ = platform::ApplicationRun::OnNewRun([] {
    made_.reset();
    making_ = {};
});

void MenuSoundBank::StartMaking() {
    if (!made_ && !making_.valid()) making_ = StartInBackground(MakeMenuSounds);
}

const MenuSounds& MenuSoundBank::Get() {
    if (!made_) made_ = making_.valid() ? making_.get() : MakeMenuSounds();
    return *made_;
}

}  // namespace content
