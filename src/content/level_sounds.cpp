#include "content/level_sounds.hpp"

#include <string>
#include <vector>

#include "content/synth.hpp"
#include "platform/core/application_run.hpp"

namespace content {
namespace {

using Wave = Synth::Wave;
using Note = Synth::Note;

// A march for the base, a spooky waltz for Halloween and a jingle for Christmas; each loops.
Synth::Note N(int semitone, float beats = 1.0f) {
    return {.semitone = semitone, .beats = beats};
}

LevelSounds::Clip ThemeTune(std::string_view level) {
    const std::string name = std::string(level) + " theme";
    if (level == "Militar") {
        const std::vector<Note> melody = {N(-2), N(-2, 0.5f), N(-2, 0.5f), N(3), N(-2), N(3),   N(7, 2),
                                          N(5),  N(3, 0.5f),  N(2, 0.5f),  N(0), N(-2), N(0, 2)};
        const std::vector<Note> bass = {N(-26, 2), N(-19, 2), N(-26, 2), N(-19, 2),
                                        N(-26, 2), N(-21, 2), N(-26, 2)};
        return Synth::Tune(name, 120.0f, melody, bass, Wave::Square, 0.25f);
    }
    if (level == "Halloween") {
        const std::vector<Note> melody = {N(-9), N(-6), N(-2), N(-3, 2), N(-6), N(-9), N(-10), N(-9, 3),
                                          N(-9), N(-5), N(-2), N(1, 2),  N(-2), N(-5), N(-6),  N(-9, 3)};
        const std::vector<Note> bass = {N(-33, 3), N(-33, 3), N(-34, 3), N(-33, 3),
                                        N(-33, 3), N(-30, 3), N(-34, 3), N(-33, 3)};
        return Synth::Tune(name, 132.0f, melody, bass, Wave::Triangle, 0.3f);
    }
    if (level == "Natal") {
        const std::vector<Note> melody = {
            N(7),       N(7),       N(7, 2), N(7),  N(7),       N(7, 2),    N(7),   N(10), N(3, 1.5f),
            N(5, 0.5f), N(7, 4),    N(8),    N(8),  N(8, 1.5f), N(8, 0.5f), N(8),   N(7),  N(7),
            N(7, 0.5f), N(7, 0.5f), N(10),   N(10), N(8),       N(5),       N(3, 4)};
        const std::vector<Note> bass = {N(-21, 4), N(-21, 4), N(-16, 4), N(-21, 4),
                                        N(-16, 4), N(-21, 4), N(-14, 4), N(-21, 4)};
        return Synth::Tune(name, 150.0f, melody, bass, Wave::Sine, 0.3f);
    }
    return nullptr;
}

}  // namespace

LevelSounds MakeLevelSounds(const LevelTheme& theme) {
    LevelSounds s;
    s.gate = Synth::Mix(
        "gate",
        {{.wave = Wave::Noise, .startHz = 1, .endHz = 1, .seconds = 0.12f, .volume = 0.15f, .decay = 25.0f},
         {.wave = Wave::Square,
          .startHz = 180,
          .endHz = 260,
          .seconds = 0.25f,
          .volume = 0.2f,
          .decay = 8.0f}});
    s.coin = Synth::Mix("coin", {{.wave = Wave::Square,
                                  .startHz = 988,
                                  .endHz = 988,
                                  .seconds = 0.08f,
                                  .volume = 0.25f,
                                  .decay = 4.0f},
                                 {.wave = Wave::Square,
                                  .startHz = 1319,
                                  .endHz = 1319,
                                  .seconds = 0.3f,
                                  .volume = 0.25f,
                                  .decay = 8.0f,
                                  .delay = 0.08f}});
    s.wrongSide = Synth::Mix(
        "wrong side",
        {{.wave = Wave::Saw, .startHz = 220, .endHz = 110, .seconds = 0.5f, .volume = 0.4f, .decay = 3.0f},
         {.wave = Wave::Saw, .startHz = 233, .endHz = 116, .seconds = 0.5f, .volume = 0.3f, .decay = 3.0f}});
    s.timeOver = Synth::Mix("time over", {{.wave = Wave::Square,
                                           .startHz = 660,
                                           .endHz = 660,
                                           .seconds = 0.15f,
                                           .volume = 0.3f,
                                           .decay = 2.0f},
                                          {.wave = Wave::Square,
                                           .startHz = 440,
                                           .endHz = 440,
                                           .seconds = 0.15f,
                                           .volume = 0.3f,
                                           .decay = 2.0f,
                                           .delay = 0.2f},
                                          {.wave = Wave::Square,
                                           .startHz = 220,
                                           .endHz = 220,
                                           .seconds = 0.4f,
                                           .volume = 0.3f,
                                           .decay = 3.0f,
                                           .delay = 0.4f}});
    const float horn = 330.0f;
    s.horn = Synth::Mix("horn", {{.wave = Wave::Saw,
                                  .startHz = horn,
                                  .endHz = horn,
                                  .seconds = 0.35f,
                                  .volume = 0.3f,
                                  .attack = 0.02f,
                                  .decay = 1.5f},
                                 {.wave = Wave::Saw,
                                  .startHz = horn * 1.26f,
                                  .endHz = horn * 1.26f,
                                  .seconds = 0.35f,
                                  .volume = 0.25f,
                                  .attack = 0.02f,
                                  .decay = 1.5f}});
    s.freeze = Synth::Mix(
        "freeze",
        {{.wave = Wave::Sine, .startHz = 2000, .endHz = 800, .seconds = 0.6f, .volume = 0.3f, .decay = 4.0f},
         {.wave = Wave::Sine,
          .startHz = 3000,
          .endHz = 1500,
          .seconds = 0.5f,
          .volume = 0.15f,
          .decay = 5.0f,
          .delay = 0.05f}});
    s.autoplay = Synth::Single("autoplay", {.wave = Wave::Square,
                                            .startHz = 300,
                                            .endHz = 1200,
                                            .seconds = 0.45f,
                                            .volume = 0.25f,
                                            .decay = 2.0f});
    s.refill = Synth::Mix("refill", {{.wave = Wave::Triangle,
                                      .startHz = 523,
                                      .endHz = 523,
                                      .seconds = 0.12f,
                                      .volume = 0.35f,
                                      .decay = 3.0f},
                                     {.wave = Wave::Triangle,
                                      .startHz = 659,
                                      .endHz = 659,
                                      .seconds = 0.12f,
                                      .volume = 0.35f,
                                      .decay = 3.0f,
                                      .delay = 0.1f},
                                     {.wave = Wave::Triangle,
                                      .startHz = 784,
                                      .endHz = 784,
                                      .seconds = 0.3f,
                                      .volume = 0.35f,
                                      .decay = 4.0f,
                                      .delay = 0.2f}});
    s.revive = Synth::Mix(
        "revive",
        {{.wave = Wave::Sine, .startHz = 392, .endHz = 784, .seconds = 0.5f, .volume = 0.35f, .decay = 2.0f},
         {.wave = Wave::Sine,
          .startHz = 494,
          .endHz = 988,
          .seconds = 0.5f,
          .volume = 0.25f,
          .decay = 2.0f,
          .delay = 0.05f}});
    if (theme.themeMusic) s.theme = ThemeTune(theme.name);
    return s;
}

std::map<std::string, LevelSounds, std::less<>> LevelSoundBank::made_;
const bool LevelSoundBank::resetRegistered_ = platform::ApplicationRun::OnNewRun([] { made_.clear(); });

const LevelSounds& LevelSoundBank::For(const LevelTheme& theme) {
    auto found = made_.find(theme.name);
    if (found == made_.end()) found = made_.emplace(std::string(theme.name), MakeLevelSounds(theme)).first;
    return found->second;
}

}  // namespace content
